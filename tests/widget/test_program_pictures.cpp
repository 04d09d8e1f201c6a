// The pictures compiled in as pixels show exactly what their files hold, as
// Qt's own readers would have shown them.
#include "widgets/ProgramPicture.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

TEST(ProgramPictures, EveryPackedPictureShowsItsFile)
{
    const QString resources = QStringLiteral(TAVREL_RESOURCES);
    int compared = 0;
    for (const QString folder :
         {QString(), QStringLiteral("frame"), QStringLiteral("toolbar"), QStringLiteral("buttons")}) {
        QDirIterator files(resources + u'/' + folder, {QStringLiteral("*.png"), QStringLiteral("*.jpg")}, QDir::Files);
        while (files.hasNext()) {
            const QFileInfo file(files.next());
            const QString name = folder.isEmpty() ? file.completeBaseName() : folder + u'/' + file.completeBaseName();
            const QImage expected = QPixmap::fromImage(QImage(file.filePath())).toImage();
            const QImage shown = ProgramPicture(name).toImage();
            ASSERT_FALSE(shown.isNull()) << name.toStdString();
            EXPECT_EQ(shown.format(), expected.format()) << name.toStdString();
            EXPECT_EQ(shown, expected) << name.toStdString();
            ++compared;
        }
    }
    // 15 frame parts, 10 tool bar buttons, 2 buttons, the logo and the splash,
    // and the 12 button pictures at twice the size.
    EXPECT_EQ(compared, 29 + 12);
}

TEST(ProgramPictures, AnUnknownNameIsNull)
{
    EXPECT_TRUE(ProgramPicture(u"frame/NoSuchImage").isNull());
    EXPECT_TRUE(ProgramImage(u"splash.jpg").isNull());
}

// A button shows its picture at the display's scale: the 16 x 16 picture at
// 1x, the 32 x 32 one drawn for 2x (not the small one stretched) at 2x.
TEST(ProgramPictures, ButtonPicturesComeAtTheDisplaysScale)
{
    for (const QString name : {QStringLiteral("toolbar/0"), QStringLiteral("toolbar/9"), QStringLiteral("buttons/colour"),
                               QStringLiteral("buttons/delete")}) {
        const QIcon icon = ProgramIcon(name);
        const QImage small = icon.pixmap(QSize(16, 16), 1.0).toImage();
        const QImage large = icon.pixmap(QSize(16, 16), 2.0).toImage();
        EXPECT_EQ(small.size(), QSize(16, 16)) << name.toStdString();
        EXPECT_EQ(large.size(), QSize(32, 32)) << name.toStdString();
        EXPECT_EQ(large.convertToFormat(QImage::Format_ARGB32),
                  ProgramImage(name + QStringLiteral("@2x")).convertToFormat(QImage::Format_ARGB32))
            << name.toStdString();
    }
}

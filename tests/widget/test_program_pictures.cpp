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
    EXPECT_EQ(compared, 29); // 15 frame parts, 10 tool bar buttons, 2 buttons, the logo and the splash
}

TEST(ProgramPictures, AnUnknownNameIsNull)
{
    EXPECT_TRUE(ProgramPicture(u"frame/NoSuchImage").isNull());
    EXPECT_TRUE(ProgramImage(u"splash.jpg").isNull());
}

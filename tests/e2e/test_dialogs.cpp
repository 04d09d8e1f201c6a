// Qt's dialogs inside the Chinese program: each opens centred over the
// window that opened it, and the file dialog's own texts and dates are
// Chinese, whatever the session's locale (the program runs with LANG=C.UTF-8).
#include "E2eTest.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>

#include <thread>

using namespace e2e;
using namespace e2e::tavrel;

namespace {

constexpr QPoint kOpenButton{33 + 11, 50 + 11};
constexpr QPoint kSaveAsButton{120, 60};
constexpr QPoint kFace{50, 120}; // a click opens the face colour's dialog
constexpr QPoint kField3{144 + 114 + 50, 80 + 16 + 24 * 2 + 10};

// What this machine draws for `text` in the interface font, as ink: the
// pixels darker than mid-grey, cut to their bounds.
QGuiApplication &painting()
{
    static int argc = 1;
    static char name[] = "e2e_test_dialogs";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *application;
}

QImage Ink(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
    QImage ink(bounds.size(), QImage::Format_RGB32);
    for (int y = 0; y < bounds.height(); ++y)
        for (int x = 0; x < bounds.width(); ++x)
            ink.setPixel(
                x, y, qGray(image.pixel(bounds.x() + x, bounds.y() + y)) < 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return ink;
}

QImage TextInk(const QString &text)
{
    painting();
    QFont font;
    font.setFamilies({QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW")});
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::PreferAntialias);
    QImage image(300, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(4, 4, 290, 22), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.end();
    return Ink(image);
}

// Whether `picture` shows the ink of `text` somewhere: the same pixels dark
// and light, but for a few that the smoothing may tip either way.
bool Shows(const QImage &picture, const QString &text)
{
    const QImage ink = TextInk(text);
    if (ink.isNull())
        return false;
    const int allowed = ink.width() * ink.height() / 25;
    for (int top = 0; top + ink.height() <= picture.height(); ++top) {
        for (int left = 0; left + ink.width() <= picture.width(); ++left) {
            int differing = 0;
            for (int y = 0; y < ink.height() && differing <= allowed; ++y)
                for (int x = 0; x < ink.width() && differing <= allowed; ++x)
                    differing += (qGray(picture.pixel(left + x, top + y)) < 128) != (qGray(ink.pixel(x, y)) < 128);
            if (differing <= allowed)
                return true;
        }
    }
    return false;
}

class DialogsTest : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        startToMainWindow();
        m_main = mainWindow();
        input().moveTo(OnMainWindow(kBareSurface));
        windows().focus(m_main);
    }

    // Opens a dialog with `open`, checks that it stands centred over the main
    // window, and closes it with `key`.
    void expectCentred(const char *title, const std::function<void()> &open, const char *key = "Escape")
    {
        open();
        const WindowId dialog = windows().waitForTitled(title, Visibility::Viewable, 5s);
        const QRect place = windows().geometry(dialog);
        const QPoint offset = place.center() - kMainWindowRect.center();
        EXPECT_LE(std::abs(offset.x()), 1) << title << " at " << place.x() << "," << place.y();
        EXPECT_LE(std::abs(offset.y()), 1) << title << " at " << place.x() << "," << place.y();
        screen().waitUntilSteady(place);
        input().moveTo(place.center());
        windows().focus(dialog);
        input().key(key);
        windows().waitUntilNotViewable(dialog);
        input().moveTo(OnMainWindow(kBareSurface));
        windows().focus(m_main);
    }

    WindowId m_main = 0;
};

TEST_F(DialogsTest, EveryDialogOpensCentredOverTheMainWindow)
{
    expectCentred("打开", [&] { input().click(OnMainWindow(kOpenButton)); });
    expectCentred("另存为方案", [&] { input().click(OnMainWindow(kSaveAsButton)); });
    expectCentred("选择颜色", [&] { input().click(OnMainWindow(kFace)); });
    // A message box: the error of a colour text that cannot be converted.
    expectCentred(
        kApplicationTitle,
        [&] {
            input().click(OnMainWindow(kField3));
            input().typeText("12345G");
        },
        "Return");
}

TEST_F(DialogsTest, FileDialogWritesItsTypesAndDatesInChinese)
{
    // The program folder, the dialog's first folder, holds the folder "preview".
    input().click(OnMainWindow(kOpenButton));
    const WindowId dialog = windows().waitForTitled("打开", Visibility::Viewable, 5s);
    const QRect place = windows().geometry(dialog);
    std::this_thread::sleep_for(500ms); // the folder is read in the background
    screen().waitUntilSteady(place);
    const QImage picture = screen().grab(place);
    saveScreenshot("file-dialog-chinese");

    const QDateTime modified = QFileInfo(QString::fromStdString((copy().folder() / "preview").string())).lastModified();
    const QString date = QLocale(QLocale::Chinese, QLocale::China).toString(modified, QLocale::ShortFormat);
    EXPECT_TRUE(Shows(picture, QStringLiteral("文件夹"))) << "the type of a folder";
    EXPECT_FALSE(Shows(picture, QStringLiteral("Folder")));
    EXPECT_TRUE(Shows(picture, date)) << "the date " << date.toStdString();
    EXPECT_FALSE(Shows(picture, QLocale::c().toString(modified, QLocale::ShortFormat)));

    input().moveTo(place.center());
    windows().focus(dialog);
    input().key("Escape");
    windows().waitUntilNotViewable(dialog);
}

} // namespace

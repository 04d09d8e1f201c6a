// The page that 在浏览器中预览 opens, in today's browsers at the size of an
// ordinary window: the window's own bars and the box's bars are there and
// drawn in the scheme's colours.
#include "HeadlessBrowser.h"
#include "ScrollbarPage.h"

#include "base/Gbk.h"
#include "output/BrowserPage.h"
#include "output/Contrast.h"
#include "output/Stylesheet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using headless::Browser;

// Seven colours, no two alike, so a part of the bar drawn in another part's colour shows up as a
// mismatch.
SlotTexts Scheme()
{
    SlotTexts fields;
    const char *const texts[] = {"FFFF00", "FF0000", "000080", "3366CC", "00FFFF", "008000", "FF00FF"};
    // Slots count from 1 and the array from 0: slot 1 takes texts[0], "FFFF00", and slot 7 takes
    // texts[6], "FF00FF".
    for (int slot = 1; slot <= 7; ++slot)
        fields[slot] = QString::fromLatin1(texts[slot - 1]);
    return fields;
}

class BrowserPreviewPage : public testing::Test {
protected:
    // Uses EXPECT and not ASSERT because gtest's ASSERT macros need a function returning void. The
    // file closes as `file` goes out of scope, so the page is flushed to disk before a caller
    // starts the browser.
    QString writePage()
    {
        EXPECT_TRUE(m_folder.isValid());
        const QString page = BrowserPreviewPagePath(m_folder.filePath(QStringLiteral("preview.htm")));
        QFile file(page);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ToGbk(JoinLines(BrowserPreviewLines(Scheme(), StylesheetForm::Modern))));
        return page;
    }
    // Saves outside m_folder, which is deleted with the fixture, so the picture can be looked at
    // after the run; the next run overwrites it.
    static void keep(const QImage &shot, const char *name)
    {
        const QString dir = QDir::tempPath() + QStringLiteral("/tavrel-browser-shots");
        QDir().mkpath(dir);
        shot.save(QStringLiteral("%1/browser-preview-%2.png").arg(dir, QLatin1String(name)));
    }

    QTemporaryDir m_folder;
};

TEST_F(BrowserPreviewPage, ChromiumDrawsTheWindowsBarsAndTheBoxsInTheSchemesColours)
{
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    const QString page = writePage();
    std::string log;
    // An ordinary window, smaller than the page both ways.
    const QImage shot = headless::Screenshot(Browser::Chromium, page, {1024, 700}, &log);
    ASSERT_FALSE(shot.isNull()) << log;
    keep(shot, "chromium");
    const ClassicScrollbarColours c = ResolveSlotColours(Scheme());
    // The values must stand in the order of BarColours' fields: six are plain integers, so a swap
    // would still compile. The track is passed with [] to keep it optional.
    const headless::BarColours colours{c.At(ColourPart::Face), c.At(ColourPart::Highlight), c.At(ColourPart::Shadow), c.At(ColourPart::Light3d), c.At(ColourPart::Arrow), c.At(ColourPart::DarkShadow), c[ColourPart::Track]};
    // The window's vertical bar, above the corner its horizontal bar makes.
    EXPECT_EQ(
        headless::ClassicBarMismatches(shot, {shot.width() - 16, 0}, shot.height() - 16, colours).join(u'\n'),
        QString());
    // The horizontal bar is there: its track runs along the bottom.
    int track = 0;
    // Row height - 8 lies in the middle of the 16 pixel bar, and the last 16 columns are the
    // corner. In a shot 1024 wide that is x 0 to 1007, of which 512 must be track; the rest is
    // left for buttons and thumb.
    for (int x = 0; x < shot.width() - 16; ++x)
        track += (shot.pixel(x, shot.height() - 8) & 0xFFFFFF) == *c[ColourPart::Track];
    EXPECT_GE(track, shot.width() / 2);
    // QRect::right() and bottom() name the last pixel inside, so right() - 15 is the first of the
    // bar's 16 columns and bottom() + 1 the exclusive edge, less 16 for the horizontal bar.
    const QRect box = BrowserPreviewBox;
    EXPECT_EQ(
        headless::ClassicBarMismatches(shot, {box.right() - 15, box.top()}, box.bottom() + 1 - 16, colours).join(u'\n'),
        QString());
}

TEST_F(BrowserPreviewPage, FirefoxDrawsTheBoxsBarInTheTwoColours)
{
    SKIP_WITHOUT_BROWSER(Browser::Firefox);
    const QString page = writePage();
    std::string log;
    const QImage shot = headless::Screenshot(Browser::Firefox, page, {1024, 700}, &log);
    ASSERT_FALSE(shot.isNull()) << log;
    keep(shot, "firefox");
    const ClassicScrollbarColours c = ResolveSlotColours(Scheme());
    const QRect box = BrowserPreviewBox;
    const headless::TwoColourCount count = headless::CountTwoColours(
        shot, QRect(box.right() - 15, box.top(), 16, box.height() - 16), c.At(ColourPart::Face), FlatTrackColour(c));
    EXPECT_GE(count.thumb, 20) << "thumb in " << headless::HexText(c.At(ColourPart::Face)).toStdString();
    EXPECT_GE(count.track, 400) << "track in " << headless::HexText(FlatTrackColour(c)).toStdString();
}

} // namespace

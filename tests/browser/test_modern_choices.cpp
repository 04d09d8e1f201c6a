// The modern style's choices in today's browsers: hover and pressed faces
// under a real pointer (Chromium's DevTools protocol), the thinner bars, a
// scope with a matching and a non-matching box, the kept gutter by the
// content's width, and forced colours giving the browser's own bar back.
#include "HeadlessBrowser.h"
#include "ScrollbarPage.h"

#include "output/Contrast.h"
#include "output/Stylesheet.h"
#include "tests/PartTexts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>

namespace {

using headless::WriteFile;
using headless::Differences;
using headless::PixelAt;

using headless::Browser;

// At one image pixel to a CSS pixel, a 16 pixel page bar covers columns 384 to 399 of this window.
// The probes below count from that edge, so another size moves them, and a much lower window would
// also bring the thumb down to the rows where the tests expect bare track.
constexpr QSize Viewport{400, 300};

// Every colour its own, so that each pixel says which part it belongs to.
const SlotTexts Vivid =
    LinesOf(SchemeFileParts, {"FFFF00", "FF0000", "000080", "3366CC", "00FFFF", "008000", "FF00FF"});
// A dark scheme, which forced colours used to turn into a bar without a thumb.
const SlotTexts Dark = LinesOf(SchemeFileParts, {"505050", "E0E0E0", "000000", "303030", "404040", "202020", "101010"});
// Hover and Pressed occur in neither Vivid nor Dark, so a pixel in one of them can only come from
// a state rule.
constexpr Rgb Hover = 0x44AA44;
constexpr Rgb Pressed = 0xAA4444;

// Colours are compared as text so that a failed check prints hex digits. The digits are upper case
// and have no prefix, as the literals "FFFFFF" and "303030" below expect.
std::string Hex(Rgb colour)
{
    return headless::HexText(colour).toStdString();
}


// Shared ground for the tests: Css turns slot texts and a style into a sheet, page or
// scrollingPage writes it beside an HTML file that links it, and the returned path goes to a
// browser. The expected colours come from ResolveSlotColours on the same slot texts, not from
// reading the sheet back. Each test gets a fixture of its own, hence an empty folder.
class ModernChoices : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test writes pages into a
    // folder that was not created.
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // A page linking the exported file of `fields` in `style`; `css` empty
    // for the same page without the stylesheet.
    QString page(const QString &name, const QString &body, const QByteArray &css)
    {
        // The link in the page is this bare file name, so sheet and page have to lie in the same
        // folder. An empty css still gives a file, and the link then leads to a sheet without
        // rules.
        const QString sheet = name + QStringLiteral(".css");
        EXPECT_TRUE(WriteFile(m_folder.filePath(sheet), css));
        const QString path = m_folder.filePath(name + QStringLiteral(".html"));
        // Both places are filled by one arg call, so a %1 or %2 inside body is left as it is. The
        // zero margin matters to the gutter test, which reads the body's width as the room left
        // beside the page's bar.
        EXPECT_TRUE(WriteFile(path, QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset='utf-8'>"
                                                   "<link rel='stylesheet' href='%1'></head>\n"
                                                   "<body style='margin:0;background:#FFFFFF'>\n%2</body></html>\n")
                                        .arg(sheet, body)
                                        .toUtf8()));
        // The path depends on the name alone: a second page of the same name takes the place of
        // the first, which must have been rendered by then. The checks above are EXPECT because
        // ASSERT cannot be used in a function that returns a value.
        return path;
    }
    // Like page, but with the common body of headless::ScrollbarPage, which has a scrolling box at
    // headless::ScrollBox besides the page's own bar.
    QString scrollingPage(const QString &name, const QByteArray &css)
    {
        const QString path = m_folder.filePath(name + QStringLiteral(".html"));
        EXPECT_TRUE(WriteFile(m_folder.filePath(name + QStringLiteral(".css")), css));
        EXPECT_TRUE(WriteFile(path, headless::ScrollbarPage(name + QStringLiteral(".css")).toUtf8()));
        return path;
    }
    // Hover, pressed, corner, width, scope, gutter and dark twin all travel in the style; the
    // fields hold only the seven texts of the scheme.
    static QByteArray Css(const SlotTexts &fields, const ModernStyle &style)
    {
        return JoinLines(ExportLines(fields, StylesheetForm::Modern, style)).toLatin1();
    }
    // The shots go outside m_folder, so they are still there to look at after the test. Names are
    // fixed, and a later run writes over them.
    static void keep(const QImage &shot, const QString &name)
    {
        const QString dir = QDir::tempPath() + QStringLiteral("/tavrel-browser-shots");
        QDir().mkpath(dir);
        shot.save(QStringLiteral("%1/choices-%2.png").arg(dir, name));
    }

    // Removed with its contents when the fixture is destroyed, so a page's path is of use only
    // within its own test.
    QTemporaryDir m_folder;
};

// --- Hover and pressed --------------------------------------------------------

TEST_F(ModernChoices, ThumbAndButtonsTakeTheStateFacesUnderARealPointerInChromium)
{
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    ModernStyle style;
    style.colours[ColourPart::Hover] = Hover;
    style.colours[ColourPart::Pressed] = Pressed;
    // Resolved from the slots alone, without the style, so At(Face) is the face at rest and never
    // the hover or pressed one.
    const ClassicScrollbarColours c = ResolveSlotColours(Vivid);
    headless::DevToolsSession chromium;
    ASSERT_TRUE(chromium.Open(scrollingPage(QStringLiteral("states"), Css(Vivid, style)), Viewport)) << chromium.log();

    // The page's own bar at the right edge: up button 0-15, the thumb below.
    const int bar = Viewport.width() - 16;
    // With the bar at column 384 these are (392, 24) and (392, 8): the button ends at row 15 and
    // the thumb starts at row 16. The last point lies on the page, clear of the bar.
    const QPoint onThumb(bar + 8, 24), onButton(bar + 8, 8), away(100, 100);
    const QImage rest = chromium.Capture();
    ASSERT_FALSE(rest.isNull()) << chromium.log();
    // One image pixel to one CSS pixel: the pointer's positions and the pixels read below share
    // the same coordinates only if this holds.
    ASSERT_EQ(rest.size(), Viewport);
    keep(rest, QStringLiteral("state-rest"));
    // Track comes through operator[], whose result the width test has to dereference; the other
    // parts come from At as plain colours.
    const headless::BarColours colours{c.At(ColourPart::Face), c.At(ColourPart::Highlight), c.At(ColourPart::Shadow), c.At(ColourPart::Light3d), c.At(ColourPart::Arrow), c.At(ColourPart::DarkShadow), c[ColourPart::Track]};
    // The bar at rest must be right in full before single pixels are probed in the other states.
    // Joining the mismatches makes a failure print the whole list.
    EXPECT_EQ(headless::ClassicBarMismatches(rest, {bar, 0}, rest.height(), colours).join(u'\n').toStdString(), "");

    // The thumb's face changes, its bevel stays; the button is not touched.
    auto expectThumb = [&](const QImage &shot, Rgb face, const char *state) {
        // The thumb's top is row 16, so row 20 crosses its face at column 389 and its two right
        // bevel lines at 399 and 398. The top-left bevel is read at its corners, (384, 16) and
        // (385, 17).
        EXPECT_EQ(Hex(PixelAt(shot, bar + 5, 20)), Hex(face)) << state << ": thumb face";
        EXPECT_EQ(Hex(PixelAt(shot, bar + 15, 20)), Hex(c.At(ColourPart::DarkShadow))) << state << ": thumb's outer right";
        EXPECT_EQ(Hex(PixelAt(shot, bar + 14, 20)), Hex(c.At(ColourPart::Shadow))) << state << ": thumb's inner right";
        EXPECT_EQ(Hex(PixelAt(shot, bar, 16)), Hex(c.At(ColourPart::Light3d))) << state << ": thumb's outer top-left";
        EXPECT_EQ(Hex(PixelAt(shot, bar + 1, 17)), Hex(c.At(ColourPart::Highlight))) << state << ": thumb's inner top-left";
    };
    // The pointer stays where it is put, so the capture that follows shows the hovered bar, and
    // the press further down lands on a thumb already hovered.
    ASSERT_TRUE(chromium.MouseMoved(onThumb)) << chromium.log();
    const QImage hovered = chromium.Capture();
    keep(hovered, QStringLiteral("state-thumb-hover"));
    expectThumb(hovered, Hover, "hovered");
    EXPECT_EQ(Hex(PixelAt(hovered, bar + 3, 3)), Hex(c.At(ColourPart::Face))) << "the button is not under the pointer";

    // Pressed without moving, so the thumb is held but not dragged, and the same probes still meet
    // it.
    ASSERT_TRUE(chromium.MousePressed(onThumb)) << chromium.log();
    const QImage held = chromium.Capture();
    keep(held, QStringLiteral("state-thumb-pressed"));
    expectThumb(held, Pressed, "pressed");
    // Released before the pointer moves on: with the button still down, the move to the up button
    // would drag the thumb instead of hovering over the button.
    ASSERT_TRUE(chromium.MouseReleased(onThumb));

    // The up button: its face under the pointer, the arrow and bevel kept.
    ASSERT_TRUE(chromium.MouseMoved(onButton));
    const QImage buttonHovered = chromium.Capture();
    keep(buttonHovered, QStringLiteral("state-button-hover"));
    EXPECT_EQ(Hex(PixelAt(buttonHovered, bar + 3, 3)), Hex(Hover)) << "button face";
    // Column bar + 7 is the middle of the arrow at rest, whose tip is at row 5. The pressed
    // drawing shifts it by one each way, which is why the later probe is at (bar + 8, 6).
    EXPECT_EQ(Hex(PixelAt(buttonHovered, bar + 7, 7)), Hex(c.At(ColourPart::Arrow))) << "arrow";
    EXPECT_EQ(Hex(PixelAt(buttonHovered, bar + 15, 15)), Hex(c.At(ColourPart::DarkShadow))) << "button's outer bottom-right";
    EXPECT_EQ(Hex(PixelAt(buttonHovered, bar + 5, 20)), Hex(c.At(ColourPart::Face))) << "the thumb left alone";

    // Pressed: today's flat pressed drawing in the pressed face.
    ASSERT_TRUE(chromium.MousePressed(onButton));
    // The page is at its top, so holding the up button cannot scroll it. The thumb therefore stays
    // at row 16, and the last comparison with the shot at rest can ask for no difference at all.
    const QImage buttonHeld = chromium.Capture();
    keep(buttonHeld, QStringLiteral("state-button-pressed"));
    EXPECT_EQ(Hex(PixelAt(buttonHeld, bar + 3, 3)), Hex(Pressed)) << "button face";
    EXPECT_EQ(Hex(PixelAt(buttonHeld, bar, 0)), Hex(c.At(ColourPart::Shadow))) << "the flat frame";
    EXPECT_EQ(Hex(PixelAt(buttonHeld, bar + 8, 6)), Hex(c.At(ColourPart::Arrow))) << "the arrow's tip, one pixel right and down";
    ASSERT_TRUE(chromium.MouseReleased(onButton));

    // The pointer gone, the bar is the one at rest again.
    ASSERT_TRUE(chromium.MouseMoved(away));
    const QImage after = chromium.Capture();
    // The full height of the bar is compared, so a state left behind on the thumb, the track or
    // either button would show.
    EXPECT_EQ(Differences(rest, after, QRect(bar, 0, 16, Viewport.height())), 0);
}

// Two pages that differ only in the state colours are drawn with no pointer over them. Any pixel
// that differs means a state rule reaches the bar at rest, or reaches Firefox.
TEST_F(ModernChoices, StatesChangeNothingAtRestInChromiumNorAnythingInFirefox)
{
    ModernStyle states;
    states.colours[ColourPart::Hover] = Hover;
    states.colours[ColourPart::Pressed] = Pressed;
    const QString plain = scrollingPage(QStringLiteral("plain"), Css(Vivid, {}));
    const QString withStates = scrollingPage(QStringLiteral("with-states"), Css(Vivid, states));
    for (Browser browser : {Browser::Chromium, Browser::Firefox}) {
        // Passed over rather than skipped, so that the other browser is still compared.
        if (headless::Missing(browser))
            continue;
        std::string log;
        const QImage a = headless::Screenshot(browser, plain, Viewport, &log);
        ASSERT_FALSE(a.isNull()) << log;
        const QImage b = headless::Screenshot(browser, withStates, Viewport, &log);
        ASSERT_FALSE(b.isNull()) << log;
        EXPECT_EQ(Differences(a, b, a.rect()), 0) << headless::Name(browser);
    }
    // Firefox still gets its two colours, and only them.
    if (!headless::Missing(Browser::Firefox)) {
        std::string log;
        const QImage shot = headless::Screenshot(Browser::Firefox, withStates, Viewport, &log);
        const ClassicScrollbarColours c = ResolveSlotColours(Vivid);
        // QRect::right() is the last column inside the box, so right() - 15 is the first of the 16
        // columns counted. The height stops 16 rows short to leave out the corner where the
        // horizontal bar passes.
        const QRect box = headless::ScrollBox;
        const headless::TwoColourCount count = headless::CountTwoColours(
            shot, QRect(box.right() - 15, box.top(), 16, box.height() - 16), c.At(ColourPart::Face), FlatTrackColour(c));
        // Lower bounds, not exact counts: Firefox takes the colours but draws its own shapes.
        EXPECT_GE(count.thumb, 40);
        EXPECT_GE(count.track, 400);
        // The same counter, asked for the state colours in place of thumb and track. Over the
        // whole shot neither may appear once.
        EXPECT_EQ(headless::CountTwoColours(shot, shot.rect(), Hover, Pressed).thumb, 0);
        EXPECT_EQ(headless::CountTwoColours(shot, shot.rect(), Hover, Pressed).track, 0);
    }
}

// --- Width --------------------------------------------------------------------

TEST_F(ModernChoices, ThinnerBarsAreThatThickInChromiumAtOneAndTwoTimesScale)
{
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    const ClassicScrollbarColours c = ResolveSlotColours(Vivid);
    // 16 is left out here; the other Chromium tests measure it. These two widths are drawn
    // differently, 12 with buttons and 8 without.
    for (int width : {12, 8}) {
        ModernStyle style;
        style.width = width;
        const QString page = scrollingPage(QStringLiteral("width-%1").arg(width), Css(Vivid, style));
        for (int scale : {1, 2}) {
            std::string log;
            const QImage shot = headless::Screenshot(
                Browser::Chromium, page, Viewport,
                headless::Settings{{QStringLiteral("--force-device-scale-factor=%1").arg(scale)}, {}}, &log);
            ASSERT_FALSE(shot.isNull()) << log;
            keep(shot, QStringLiteral("width-%1-at-%2x").arg(width).arg(scale));
            // Shows that the scale switch took effect: 800 columns at 2x. Without it the columns
            // below would be counted at the wrong scale.
            ASSERT_EQ(shot.width(), Viewport.width() * scale);
            // Down the track, well below the thumb: the track colour exactly
            // `width` device-independent pixels wide, the page beside it.
            const int y = shot.height() / 2, thick = width * scale;
            for (int x = shot.width() - thick; x < shot.width(); ++x)
                EXPECT_EQ(Hex(PixelAt(shot, x, y)), Hex(*c[ColourPart::Track])) << width << " at " << scale << "x, column " << x;
            // The loop above catches a bar that is too thin, this one column a bar that is too
            // thick.
            EXPECT_EQ(Hex(PixelAt(shot, shot.width() - thick - 1, y)), "FFFFFF") << width << " at " << scale << "x";
        }
        // At 1x: where the parts lie.
        std::string log;
        // Taken again without the scale switch, so the offsets below are plain pixels.
        const QImage shot = headless::Screenshot(Browser::Chromium, page, Viewport, &log);
        // The bar's first column, 388 for width 12 and 392 for width 8.
        const int bar = Viewport.width() - width;
        if (width == 12) {
            // A 12 x 12 button with the classic bevel and a smaller arrow,
            // the thumb below it.
            EXPECT_EQ(Hex(PixelAt(shot, bar, 0)), Hex(c.At(ColourPart::Light3d)));
            EXPECT_EQ(Hex(PixelAt(shot, bar + 11, 11)), Hex(c.At(ColourPart::DarkShadow)));
            // The tip is column 5 of row 4, with face beside it at column 4. Two rows further down
            // the arrow has spread two columns to the left, to column 3.
            EXPECT_EQ(Hex(PixelAt(shot, bar + 5, 4)), Hex(c.At(ColourPart::Arrow))) << "the arrow's tip";
            EXPECT_EQ(Hex(PixelAt(shot, bar + 4, 4)), Hex(c.At(ColourPart::Face)));
            EXPECT_EQ(Hex(PixelAt(shot, bar + 3, 6)), Hex(c.At(ColourPart::Arrow))) << "the arrow's base";
            EXPECT_EQ(Hex(PixelAt(shot, bar, 12)), Hex(c.At(ColourPart::Light3d))) << "the thumb's top-left";
            EXPECT_EQ(Hex(PixelAt(shot, bar + 11, 14)), Hex(c.At(ColourPart::DarkShadow))) << "the thumb's right";
        } else {
            // No buttons: the thumb from the top, one line of bevel a side.
            EXPECT_EQ(Hex(PixelAt(shot, bar, 3)), Hex(c.At(ColourPart::Highlight)));
            EXPECT_EQ(Hex(PixelAt(shot, bar + 7, 3)), Hex(c.At(ColourPart::DarkShadow)));
            EXPECT_EQ(Hex(PixelAt(shot, bar + 3, 3)), Hex(c.At(ColourPart::Face)));
            // Row 0 is already bevel here, where the 12 pixel bar has its button and starts the
            // thumb at row 12 only.
            EXPECT_EQ(Hex(PixelAt(shot, bar + 3, 0)), Hex(c.At(ColourPart::Highlight))) << "the thumb starts at the top";
        }
    }
}

// Firefox decides for itself how thick its bars are, so the test asks only that 12 and 8 come out
// thinner than 16, not that they measure 12 and 8.
TEST_F(ModernChoices, FirefoxDrawsThinBarsForTwelveAndEight)
{
    SKIP_WITHOUT_BROWSER(Browser::Firefox);
    const ClassicScrollbarColours c = ResolveSlotColours(Vivid);
    const QRect box = headless::ScrollBox;
    // Across the box's vertical bar, below its thumb: how many columns have
    // the track's colour.
    auto thickness = [&](int width) {
        // Everything but the width stays at its default, so the three calls differ in nothing
        // else.
        ModernStyle style;
        style.width = width;
        std::string log;
        const QImage shot = headless::Screenshot(
            Browser::Firefox, scrollingPage(QStringLiteral("firefox-width-%1").arg(width), Css(Vivid, style)), Viewport,
            &log);
        // EXPECT, since the lambda returns a number and ASSERT would need a void one.
        EXPECT_FALSE(shot.isNull()) << log;
        keep(shot, QStringLiteral("firefox-width-%1").arg(width));
        int columns = 0;
        // Thirty rows above the box's last row: above the horizontal bar, and far enough down to
        // be below the thumb of an unscrolled box.
        const int y = box.bottom() - 30;
        // 31 columns up to the box's last, so a 16 pixel bar fits with room to spare. Each
        // comparison adds 1 or 0, and the thumb or the page adds nothing.
        for (int x = box.right() - 30; x <= box.right(); ++x)
            columns += PixelAt(shot, x, y) == FlatTrackColour(c);
        return columns;
    };
    const int classic = thickness(16);
    // Makes sure the reference is a full bar in the track's colour before the others are compared
    // with it.
    EXPECT_GE(classic, 10);
    for (int width : {12, 8}) {
        const int thin = thickness(width);
        // A bar that vanished or lost its colour would count 0 columns, which alone would pass as
        // thinner.
        EXPECT_GT(thin, 0) << width;
        EXPECT_LT(thin, classic) << width;
    }
}

// --- Scope --------------------------------------------------------------------

TEST_F(ModernChoices, OnlyTheScopesBoxesGetTheBarAndThePageKeepsTheBrowsersOwn)
{
    // Two boxes alike but for their class, and a tall block that makes the page itself scroll, so
    // there are three vertical bars: one in scope and two out of it.
    const QString body = QStringLiteral(
        "<div class='box' style='position:absolute;left:20px;top:20px;width:150px;height:150px;overflow:scroll'>"
        "<div style='width:1200px;height:1200px'></div></div>\n"
        "<div class='other' style='position:absolute;left:200px;top:20px;width:150px;height:150px;overflow:scroll'>"
        "<div style='width:1200px;height:1200px'></div></div>\n"
        "<div style='width:10px;height:4000px'></div>\n");
    ModernStyle style;
    style.scope = QStringLiteral(".box");
    const QString scoped = page(QStringLiteral("scoped"), body, Css(Vivid, style));
    // Same body, empty sheet: what the browser draws on its own, for the parts the scope must not
    // reach.
    const QString bare = page(QStringLiteral("bare"), body, QByteArray());
    const ClassicScrollbarColours c = ResolveSlotColours(Vivid);
    // The rectangles repeat the left, top, width and height written in the body above; change both
    // together.
    const QRect box(20, 20, 150, 150), other(200, 20, 150, 150);

    if (!headless::Missing(Browser::Chromium)) {
        std::string log;
        const QImage shot = headless::Screenshot(Browser::Chromium, scoped, Viewport, &log);
        ASSERT_FALSE(shot.isNull()) << log;
        const QImage plain = headless::Screenshot(Browser::Chromium, bare, Viewport, &log);
        ASSERT_FALSE(plain.isNull()) << log;
        keep(shot, QStringLiteral("scope-chromium"));
        const headless::BarColours colours{c.At(ColourPart::Face), c.At(ColourPart::Highlight), c.At(ColourPart::Shadow), c.At(ColourPart::Light3d), c.At(ColourPart::Arrow), c.At(ColourPart::DarkShadow), c[ColourPart::Track]};
        // box.right() - 15 is 154, the bar's first column. box.bottom() + 1 - 16 is also 154, the
        // row at which the corner starts, so the bar is checked from row 20 to row 153.
        EXPECT_EQ(headless::ClassicBarMismatches(shot, {box.right() - 15, box.top()}, box.bottom() + 1 - 16, colours)
                      .join(u'\n')
                      .toStdString(),
                  "");
        // Compared over the box's whole area, so its horizontal bar and its corner count as well.
        EXPECT_EQ(Differences(shot, plain, other), 0) << "the other box";
        EXPECT_EQ(Differences(shot, plain, QRect(Viewport.width() - 16, 0, 16, Viewport.height())), 0)
            << "the page's own bar";
    }
    if (!headless::Missing(Browser::Firefox)) {
        std::string log;
        const QImage shot = headless::Screenshot(Browser::Firefox, scoped, Viewport, &log);
        ASSERT_FALSE(shot.isNull()) << log;
        const QImage plain = headless::Screenshot(Browser::Firefox, bare, Viewport, &log);
        ASSERT_FALSE(plain.isNull()) << log;
        keep(shot, QStringLiteral("scope-firefox"));
        // Columns 154 to 169 and rows 20 to 153, the scoped box's vertical bar without the corner.
        const headless::TwoColourCount count = headless::CountTwoColours(
            shot, QRect(box.right() - 15, box.top(), 16, box.height() - 16), c.At(ColourPart::Face), FlatTrackColour(c));
        EXPECT_GE(count.thumb, 40);
        EXPECT_GE(count.track, 400);
        EXPECT_EQ(Differences(shot, plain, other), 0) << "the other box";
    }
}

// --- Corner -------------------------------------------------------------------

// Where the two bars of a box meet: the face while no corner colour is
// chosen, the chosen colour once it is.
TEST_F(ModernChoices, TheCornerIsTheFaceUntilItsOwnColourIsChosen)
{
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    // The content overflows both ways, so both bars are there and leave a corner. The box ends at
    // pixel 169 each way, which puts the corner at 154 to 169.
    const QString body = QStringLiteral(
        "<div style='position:absolute;left:20px;top:20px;width:150px;height:150px;overflow:scroll'>"
        "<div style='width:1200px;height:1200px'></div></div>\n");
    ModernStyle cornered;
    cornered.colours[ColourPart::Corner] = 0x123456;
    const ClassicScrollbarColours c = ResolveSlotColours(Vivid);
    // The tuples' types are deduced from their members, and the list needs both to be the same
    // type; hence the written-out ModernStyle{} and Rgb(...).
    for (const auto &[name, style, expected] :
         {std::tuple{"corner-unset", ModernStyle{}, c.At(ColourPart::Face)}, std::tuple{"corner-set", cornered, Rgb(0x123456)}}) {
        std::string log;
        const QImage shot = headless::Screenshot(Browser::Chromium, page(QLatin1String(name), body, Css(Vivid, style)),
                                                 Viewport, &log);
        ASSERT_FALSE(shot.isNull()) << log;
        keep(shot, QLatin1String(name));
        // The corner square is the box's last 16 x 16 pixels.
        for (const QPoint at : {QPoint(155, 155), QPoint(162, 162), QPoint(169, 169)})
            EXPECT_EQ(Hex(PixelAt(shot, at.x(), at.y())), Hex(expected)) << name << " at " << at.x() << "," << at.y();
    }
}

// --- Gutter -------------------------------------------------------------------

TEST_F(ModernChoices, TheGutterKeepsTheBarsRoomWithAndWithoutOverflow)
{
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    // The page's and a box's content width, with content that fits and
    // with content that overflows, once the page has loaded.
    auto widths = [&](const QString &name, const ModernStyle &style, bool overflow) {
        // The two numbers are the body's width, which with no margin is the window less the page's
        // bar or gutter, and the box's clientWidth, which leaves out its bar or gutter. Heights of
        // 10 fit; 1000 and 4000 overflow the box and the page.
        const QString body =
            QStringLiteral("<div class='box' style='width:150px;height:150px;overflow:auto'><div style='height:%1px'>"
                           "</div></div><div style='height:%2px'></div><pre id='out'></pre><script>"
                           "onload = function () { document.getElementById('out').textContent ="
                           " Math.round(document.body.getBoundingClientRect().width) + ' '"
                           " + document.querySelector('.box').clientWidth; };</script>\n")
                .arg(overflow ? 1000 : 10)
                .arg(overflow ? 4000 : 10);
        std::string log;
        const QString dom = headless::DumpDom(page(name, body, Css(Vivid, style)), &log);
        // The dumped document is written out anew by the browser, with attributes in double
        // quotes, so the pattern has id="out" where the source has single quotes.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("<pre id=\"out\">(\\d+) (\\d+)</pre>")).match(dom);
        EXPECT_TRUE(m.hasMatch()) << log << dom.toStdString();
        return std::pair{m.captured(1).toInt(), m.captured(2).toInt()};
    };
    // Declared after the lambda, in which page still means the fixture's method.
    ModernStyle page, box;
    page.gutter = true;
    box.gutter = true;
    box.scope = QStringLiteral(".box");
    for (bool overflow : {false, true}) {
        // The names are used again in the second round. That works because widths has dumped the
        // document before it returns.
        const auto [rootWidth, boxWidth] = widths(QStringLiteral("no-gutter"), {}, overflow);
        const auto [rootKept, boxOfPage] = widths(QStringLiteral("page-gutter"), page, overflow);
        const auto [rootOfBox, boxKept] = widths(QStringLiteral("box-gutter"), box, overflow);
        // The whole page's gutter is on the root; the scope's on the box.
        EXPECT_EQ(rootKept, overflow ? rootWidth : rootWidth - 16) << overflow;
        // The gutter does not pass down from the root: the box is as wide as with no gutter asked
        // for.
        EXPECT_EQ(boxOfPage, boxWidth) << overflow;
        // 134 in both rounds: the gutter holds the room while the content fits, and the bar takes
        // that same room once it overflows.
        EXPECT_EQ(boxKept, 150 - 16) << overflow;
        // (With overflow the page's own bar is then the browser's, 15 wide.)
        EXPECT_EQ(rootOfBox, overflow ? rootWidth + 1 : rootWidth) << overflow;
        // The case without a gutter, where the content jumps from 150 to 134 as the bar appears.
        EXPECT_EQ(boxWidth, overflow ? 150 - 16 : 150) << overflow;
    }
}

// --- Forced colours -----------------------------------------------------------

// In forced-colours mode the page with the stylesheet, every choice set,
// looks exactly as the page without it: the browser's own bars.
TEST_F(ModernChoices, ForcedColoursGiveTheBrowsersOwnBarPixelForPixel)
{
    struct Run {
        Browser browser;
        headless::Settings settings;
    };
    // The first list of the settings holds command-line switches, the second Firefox preferences,
    // each a quoted name and its value. Each browser fills only the one it uses.
    const Run runs[] = {
        {Browser::Chromium, {{QStringLiteral("--force-high-contrast")}, {}}},
        {Browser::Firefox, {{}, {QStringLiteral("\"browser.display.document_color_use\", 2")}}},
    };
    // Every width in BarWidths is tried, with the state colours set too, since each of them adds
    // rules that have to give way.
    for (int width : BarWidths) {
        ModernStyle style;
        style.colours[ColourPart::Hover] = Hover;
        style.colours[ColourPart::Pressed] = Pressed;
        style.width = width;
        const QString styled = scrollingPage(QStringLiteral("forced-%1").arg(width), Css(Dark, style));
        // Written anew for each width with the same content; only the styled page changes between
        // rounds.
        const QString bare = scrollingPage(QStringLiteral("forced-bare"), QByteArray());
        for (const Run &run : runs) {
            if (headless::Missing(run.browser))
                continue;
            std::string log;
            const QImage shot = headless::Screenshot(run.browser, styled, Viewport, run.settings, &log);
            ASSERT_FALSE(shot.isNull()) << log;
            const QImage plain = headless::Screenshot(run.browser, bare, Viewport, run.settings, &log);
            ASSERT_FALSE(plain.isNull()) << log;
            keep(shot, QStringLiteral("forced-%1-%2").arg(width).arg(QLatin1String(headless::Name(run.browser))));
            // The whole shot is compared, so the box's bars and the layout beside them must match
            // too: a bar of another thickness would shift the content.
            EXPECT_EQ(Differences(shot, plain, shot.rect()), 0) << headless::Name(run.browser) << " at " << width;
        }
    }
    // Without forced colours the dark scheme is drawn as designed.
    if (!headless::Missing(Browser::Chromium)) {
        std::string log;
        const QImage shot = headless::Screenshot(Browser::Chromium,
                                                 scrollingPage(QStringLiteral("dark"), Css(Dark, {})), Viewport, &log);
        // Column 389, row 20 is the thumb's face, and 303030 is the fourth text of Dark.
        EXPECT_EQ(Hex(PixelAt(shot, Viewport.width() - 16 + 5, 20)), "303030");
    }
}

// --- The dark twin -------------------------------------------------------------

TEST_F(ModernChoices, TheDarkTwinIsDrawnWhereTheReaderAsksForDarkPagesAndOnlyThere)
{
    ModernStyle style;
    style.dark = Dark;
    // One page serves all the runs below. Only the browser's setting changes, so the choice
    // between the two schemes is made by the sheet.
    const QString page = scrollingPage(QStringLiteral("twin"), Css(Vivid, style));
    // The full set of bar colours for a scheme, so that a bar mixing parts of the light and the
    // dark one is caught.
    auto bar = [](const SlotTexts &fields) {
        const ClassicScrollbarColours c = ResolveSlotColours(fields);
        return headless::BarColours{c.At(ColourPart::Face), c.At(ColourPart::Highlight), c.At(ColourPart::Shadow), c.At(ColourPart::Light3d), c.At(ColourPart::Arrow), c.At(ColourPart::DarkShadow), c[ColourPart::Track]};
    };
    const QRect box = headless::ScrollBox;
    if (!headless::Missing(Browser::Chromium)) {
        // Each setting is paired with the scheme it must bring out. The light run is the "only
        // there" of the test's name: the dark colours are in the sheet but must not be drawn.
        for (const auto &[settings, fields, name] :
             {std::tuple{headless::Settings{}, Vivid, "light"},
              std::tuple{headless::Settings{{QStringLiteral("--force-dark-mode")}, {}}, Dark, "dark"}}) {
            std::string log;
            const QImage shot = headless::Screenshot(Browser::Chromium, page, Viewport, settings, &log);
            ASSERT_FALSE(shot.isNull()) << log;
            keep(shot, QStringLiteral("twin-chromium-%1").arg(QLatin1String(name)));
            EXPECT_EQ(headless::ClassicBarMismatches(shot, {shot.width() - 16, 0}, shot.height(), bar(fields))
                          .join(u'\n')
                          .toStdString(),
                      "")
                << name << ": the page's own bar";
            // The box's bar is checked apart from the page's, down to the row where its corner
            // starts.
            EXPECT_EQ(
                headless::ClassicBarMismatches(shot, {box.right() - 15, box.top()}, box.bottom() + 1 - 16, bar(fields))
                    .join(u'\n')
                    .toStdString(),
                "")
                << name << ": the box's bar";
        }
    }
    if (!headless::Missing(Browser::Firefox)) {
        for (const auto &[settings, fields, name] :
             {std::tuple{headless::Settings{}, Vivid, "light"},
              std::tuple{headless::Settings{{}, {QStringLiteral("\"ui.systemUsesDarkTheme\", 1")}}, Dark, "dark"}}) {
            std::string log;
            const QImage shot = headless::Screenshot(Browser::Firefox, page, Viewport, settings, &log);
            ASSERT_FALSE(shot.isNull()) << log;
            keep(shot, QStringLiteral("twin-firefox-%1").arg(QLatin1String(name)));
            const ClassicScrollbarColours c = ResolveSlotColours(fields);
            // Firefox draws only the face and the flat track colour, so these two have to tell the
            // schemes apart.
            const headless::TwoColourCount count = headless::CountTwoColours(
                shot, QRect(box.right() - 15, box.top(), 16, box.height() - 16), c.At(ColourPart::Face), FlatTrackColour(c));
            EXPECT_GE(count.thumb, 40) << name << ": thumb in " << Hex(c.At(ColourPart::Face));
            EXPECT_GE(count.track, 400) << name << ": track in " << Hex(FlatTrackColour(c));
        }
    }
}

} // namespace

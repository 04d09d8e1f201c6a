// The screen picker's loupe, its pixel steps and its way back, with real
// pointer and key events over a window of known pixels.
#include "E2eTest.h"

#include <QPainter>

#include <set>
#include <thread>

using namespace e2e;
using namespace e2e::tavrel;

namespace {

// The loupe: 11 x 11 cells of 11 pixels inside a one-pixel border.
constexpr QSize kLoupeSize{123, 142};
QPoint CellCentre(QRect loupe, int column, int row)
{
    return loupe.topLeft() + QPoint(1 + column * 11 + 5, 1 + row * 11 + 5);
}
QRect BlockAround(QPoint p)
{
    return {p - QPoint(5, 5), QSize(11, 11)};
}

// The pattern: four quadrants of 200 x 200 and a vertical line one pixel
// wide in the first, at x = 100.
constexpr QPoint kPatternAt{700, 200};
constexpr QRgb kA = 0xff204060, kB = 0xff60A020, kC = 0xffA02060, kD = 0xff20A0A0, kLine = 0xffE01010;
QImage Pattern()
{
    QImage image(400, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 200, 200, QColor(kA));
    painter.fillRect(200, 0, 200, 200, QColor(kB));
    painter.fillRect(0, 200, 200, 200, QColor(kC));
    painter.fillRect(200, 200, 200, 200, QColor(kD));
    painter.fillRect(100, 0, 1, 200, QColor(kLine));
    return image;
}
QPoint onPattern(int x, int y)
{
    return kPatternAt + QPoint(x, y);
}

void Pause(std::chrono::milliseconds time)
{
    std::this_thread::sleep_for(time);
}

class PickerLoupeTest : public E2eTest {
protected:
    void startProgram()
    {
        m_pattern = std::make_unique<PatternWindow>(x(), kPatternAt, Pattern());
        startToMainWindow();
        input().moveTo(OnMainWindow({138, 200}));
        windows().focus(mainWindow());
    }

    void TearDown() override
    {
        m_pattern.reset(); // before the connection it was made on closes
        E2eTest::TearDown();
    }

    QRgb pixel(QPoint windowPoint) { return screen().pixel(OnMainWindow(windowPoint)); }
    bool waitForPixel(QPoint windowPoint, QRgb colour, std::chrono::milliseconds timeout = 3s)
    {
        return waitUntil([&] { return pixel(windowPoint) == colour; }, timeout);
    }
    QRgb fieldColour() { return pixel(FieldBackground(1)); }

    std::optional<QRect> loupe()
    {
        for (const WindowInfo &w : windows().all())
            if (w.viewable && w.geometry.size() == kLoupeSize)
                return w.geometry;
        return std::nullopt;
    }
    // Waits until the loupe stands beside `pointer` and shows its pixels.
    std::optional<QRect> waitForLoupeAt(QPoint pointer, QRgb centre)
    {
        std::optional<QRect> found;
        waitUntil(
            [&] {
                found = loupe();
                return found && !found->intersects(BlockAround(pointer)) && found->top() - pointer.y() == 24
                       && screen().pixel(CellCentre(*found, 5, 5)) == centre;
            },
            5s);
        return found;
    }

    void pressOnSwatchAndMoveTo(QPoint point)
    {
        input().moveTo(OnMainWindow(kSwatch));
        input().press(Button::Left);
        input().moveTo(point);
    }

    std::unique_ptr<PatternWindow> m_pattern;
};

TEST_F(PickerLoupeTest, LoupeBesideThePointerShowsTheSampledPixelsAndGoesAtTheRelease)
{
    startProgram();
    // Two columns of the block lie right of the quadrant border.
    const QPoint pointer = onPattern(196, 120);
    pressOnSwatchAndMoveTo(pointer);
    ASSERT_TRUE(waitUntil([&] { return fieldColour() == kA; }, 3s)) << "the field takes the pixel under the pointer";
    const std::optional<QRect> shown = waitForLoupeAt(pointer, kA);
    ASSERT_TRUE(shown) << windows().describe();
    EXPECT_FALSE(shown->contains(pointer));
    EXPECT_EQ(shown->topLeft(), pointer + QPoint(24, 24)) << "below right of the pointer";
    EXPECT_EQ(screen().pixel(CellCentre(*shown, 5, 5)), fieldColour()) << "its centre is the field's colour";
    EXPECT_EQ(screen().pixel(CellCentre(*shown, 8, 5)), kA);
    EXPECT_EQ(screen().pixel(CellCentre(*shown, 9, 5)), kB) << "each cell is one screen pixel";
    EXPECT_EQ(screen().pixel(CellCentre(*shown, 0, 0)), kA);
    // The centre's frame lies between the centre and its neighbours.
    const QRgb frame = screen().pixel(CellCentre(*shown, 5, 5) + QPoint(-6, 0));
    EXPECT_NE(frame, kA);
    saveScreenshot("loupe");

    // At the screen's bottom right corner it turns to the other side.
    const QPoint corner(1275, 1018);
    input().moveTo(corner);
    std::optional<QRect> flipped;
    // Waits for the loupe to reach the corner: until then it still stands at its old place, also above the corner.
    waitUntil([&] { return (flipped = loupe()) && flipped->bottomRight() == corner - QPoint(25, 25); }, 3s);
    ASSERT_TRUE(flipped) << windows().describe();
    EXPECT_EQ(flipped->bottomRight(), corner - QPoint(25, 25)) << "above left of the pointer";
    EXPECT_TRUE(screen().rect().contains(*flipped));

    input().release(Button::Left);
    EXPECT_TRUE(waitUntil([&] { return !loupe(); }, 3s)) << "the loupe stays after the release";
}

TEST_F(PickerLoupeTest, PointerJumpingOntoTheLoupeSamplesTheScreenBeneathIt)
{
    startProgram();
    // A right press released away keeps the picking going with no motion
    // events at all: the tick, not a move, is the first to see the jump.
    const QPoint first = onPattern(196, 120);
    input().moveTo(OnMainWindow(kSwatch));
    input().press(Button::Right);
    input().moveTo(first);
    input().release(Button::Right);
    const std::optional<QRect> shown = waitForLoupeAt(first, kA);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(waitUntil([&] { return fieldColour() == kA; }, 3s));

    // Straight onto the loupe's centre, which shows A; the pattern there is D.
    const QPoint target = CellCentre(*shown, 5, 5);
    ASSERT_EQ(screen().pixel(target), kA);
    input().moveTo(target);
    std::set<QRgb> seen;
    const bool reached = waitUntil(
        [&] {
            seen.insert(fieldColour());
            return fieldColour() == kD;
        },
        3s);
    EXPECT_TRUE(reached) << "the field never took the pattern's pixel beneath the loupe";
    EXPECT_EQ(seen, (std::set<QRgb>{kA, kD})) << "a colour of the loupe reached the field";
    const std::optional<QRect> moved = waitForLoupeAt(target, kD);
    ASSERT_TRUE(moved);
    EXPECT_FALSE(moved->intersects(BlockAround(target)));

    input().moveTo(OnMainWindow(kSwatch));
    Pause(300ms);
    input().click(Button::Right);
    EXPECT_TRUE(waitUntil([&] { return !loupe(); }, 3s));
}

// The loupe is sent only what changed from one block to the next: after
// each one-pixel step every cell must still be the screen's pixel, and the
// digits must follow the centre.
TEST_F(PickerLoupeTest, EveryCellAndTheDigitsFollowOnePixelSteps)
{
    startProgram();
    const QImage pattern = Pattern();
    // Every cell of the loupe beside `pointer` shows the pattern's pixel there.
    auto showsBlockAround = [&](QPoint pointer) {
        const std::optional<QRect> shown = loupe();
        if (!shown || shown->topLeft() != pointer + QPoint(24, 24))
            return false;
        const QImage picture = screen().grab(*shown);
        for (int row = 0; row < 11; ++row)
            for (int column = 0; column < 11; ++column) {
                const QPoint on = pointer - kPatternAt + QPoint(column - 5, row - 5);
                const QPoint cell = CellCentre(*shown, column, row) - shown->topLeft();
                if (picture.pixel(cell) != pattern.pixel(on))
                    return false;
            }
        return true;
    };
    auto digits = [&] {
        const std::optional<QRect> shown = loupe();
        return shown ? screen().grab(QRect(shown->topLeft() + QPoint(1, 123), QSize(121, 18))) : QImage();
    };

    // The line at x = 100 crosses the block from its right edge to its left.
    pressOnSwatchAndMoveTo(onPattern(94, 50));
    ASSERT_TRUE(waitUntil([&] { return showsBlockAround(onPattern(94, 50)); }, 5s)) << windows().describe();
    const QImage digitsOfA = digits();
    for (int x = 95; x <= 106; ++x) {
        input().key("Right");
        EXPECT_TRUE(waitUntil([&] { return showsBlockAround(onPattern(x, 50)); }, 5s)) << "at " << x;
        if (x == 100)
            EXPECT_NE(digits(), digitsOfA) << "the line's digits";
        else
            EXPECT_EQ(digits(), digitsOfA) << "at " << x;
    }
    input().release(Button::Left);
    EXPECT_TRUE(waitUntil([&] { return !loupe(); }, 3s));
}

TEST_F(PickerLoupeTest, ArrowKeysStepOnePixelAndEscapeGoesBack)
{
    startProgram();
    input().click(OnMainWindow(FieldPoint(1)));
    input().typeText("3366CC");
    ASSERT_TRUE(waitUntil([&] { return fieldColour() == 0xff3366CC; }, 3s));

    const QPoint start = onPattern(97, 50);
    pressOnSwatchAndMoveTo(start);
    ASSERT_TRUE(waitUntil([&] { return fieldColour() == kA; }, 3s));

    struct Step {
        const char *keys;
        int x;
        QRgb colour;
    };
    // Up to the line, onto it, past it; then ten at a time.
    const Step steps[] = {{"Right", 98, kA},           {"Right", 99, kA},       {"Right", 100, kLine},
                          {"Right", 101, kA},          {"Left", 100, kLine},    {"shift+Left", 90, kA},
                          {"shift+Right", 100, kLine}, {"shift+Right", 110, kA}};
    for (const Step &step : steps) {
        input().key(step.keys);
        EXPECT_TRUE(waitUntil([&] { return input().pointer() == onPattern(step.x, 50); }, 3s))
            << step.keys << " to " << step.x << ", pointer at " << input().pointer().x() - kPatternAt.x();
        EXPECT_TRUE(waitUntil([&] { return fieldColour() == step.colour; }, 3s)) << step.keys << " to " << step.x;
        if (step.colour == kA)
            Pause(250ms); // would a stray sample of the line come late?
        EXPECT_EQ(fieldColour(), step.colour) << step.keys << " to " << step.x;
    }

    input().key("Escape");
    EXPECT_TRUE(waitUntil([&] { return fieldColour() == 0xff3366CC; }, 3s)) << "the text from before the press";
    EXPECT_TRUE(waitForPixel(kSwatch, 0xffFFFFFF)) << "the swatch from before the press";
    EXPECT_TRUE(waitUntil([&] { return !loupe(); }, 3s));
    // The picking is over although the button is still held.
    input().moveTo(onPattern(300, 300));
    Pause(400ms);
    EXPECT_EQ(fieldColour(), 0xff3366CC);
    input().release(Button::Left);
    Pause(200ms);
    // The keyboard is the field's again.
    input().click(OnMainWindow(FieldPoint(2)));
    input().typeText("A1B2C3");
    EXPECT_TRUE(waitForPixel(FieldBackground(2), 0xffA1B2C3));
}

} // namespace

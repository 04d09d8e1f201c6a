// The program on a display at twice the scale (QT_SCALE_FACTOR=2) on a
// 1280 x 1024 screen: the main window is moved in just enough to be whole,
// and the button pictures are the ones drawn for 2x, crisp to the device
// pixel, not the 16 x 16 ones stretched soft.
#include "E2eTest.h"

using namespace e2e;
using namespace e2e::tavrel;

namespace {

constexpr int kScale = 2;
// The outline of the "new" picture (a sheet) and the grid of the colour
// buttons' picture, as resources/artgen draws them.
constexpr QRgb kPageLine = 0xff5b6678;
constexpr QRgb kSwatchGrid = 0xff343840;

class DoubleScaleTest : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        StartOptions options;
        options.environment["QT_SCALE_FACTOR"] = std::to_string(kScale);
        startToMainWindow(options);
        m_main = windows().geometry(mainWindow());
    }

    // A rectangle of the main window (in its own pixels) on the screen.
    QRect onScreen(const QRect &windowRect) const
    {
        return QRect(m_main.topLeft() + windowRect.topLeft() * kScale, windowRect.size() * kScale);
    }

    QRect m_main;
};

// The columns of `picture` in which `colour` appears, as runs: a line one
// picture pixel wide drawn for 2x is a run of exactly two device columns,
// with no blended column beside it.
std::vector<std::pair<int, int>> ColumnRuns(const QImage &picture, QRgb colour, int row)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < picture.width(); ++x) {
        if (picture.pixel(x, row) != colour)
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

TEST_F(DoubleScaleTest, MainWindowIsWholeOnTheScreen)
{
    // At (238, 88) it would reach past the 640 x 512 of the screen at this
    // scale, by 7 and 14 of its pixels: it moves in by just that.
    EXPECT_EQ(m_main, QRect(QPoint(231, 74) * kScale, QSize(409, 438) * kScale));
    saveScreenshot("double-scale");
}

TEST_F(DoubleScaleTest, ButtonPicturesAreDrawnForTheScale)
{
    // The first tool bar button ("新建": a sheet of paper), 23 x 22 at (8, 50).
    const QImage button = screen().grab(onScreen(QRect(8, 50, 23, 22)));
    // A row across the middle of the sheet: its left and right edges.
    const int row = 11 * kScale;
    const auto sheet = ColumnRuns(button, kPageLine, row);
    ASSERT_EQ(sheet.size(), 2u) << "the sheet's two side lines, each in the line's own colour";
    for (const auto &[from, to] : sheet)
        EXPECT_EQ(to - from + 1, kScale) << "a side line of the sheet at " << from;
    EXPECT_EQ(sheet[1].first - sheet[0].first, 11 * kScale) << "the sheet is 12 pixels wide";

    // The colour button of slot 1: the grid lines of its swatches.
    const QImage colour = screen().grab(onScreen(QRect(144 + 208, 80 + 16, 23, 22)));
    const auto grid = ColumnRuns(colour, kSwatchGrid, 11 * kScale);
    ASSERT_EQ(grid.size(), 4u) << "four upright grid lines";
    for (const auto &[from, to] : grid)
        EXPECT_EQ(to - from + 1, kScale) << "a grid line at " << from;
}

} // namespace

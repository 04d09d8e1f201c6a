// The skinned frame: its layout, the size limits, resizing by the six border
// pictures, moving by the caption, the window buttons and the title pictures
// of the active and the inactive window. Driven by real mouse events through
// the window system layer of Qt's offscreen platform.
#include "frame/FrameImage.h"
#include "frame/Label.h"
#include "frame/NeoWin.h"
#include "frame/SpeedButton.h"

#include <QApplication>
#include <QMoveEvent>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Shows TNeoForm windows built from two designs and works them with mouse events, comparing
// geometry, visibility, cursors and pictures with expected values. ShownFrame supplies a window
// that is already on screen, Drag plays a press, moves and a release, and Moved computes the
// bounds a border drag should leave. Most expected numbers follow from the fixed sizes of the
// frame's pictures and the window size in the design. The two PrintTo overloads make failed
// comparisons readable.
void PrintTo(const QRect &r, std::ostream *out)
{
    *out << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}
// gtest finds this overload through the namespace of its argument type, so it has to stay outside
// the unnamed namespace below.
void PrintTo(const QPoint &p, std::ostream *out)
{
    *out << "QPoint(" << p.x() << ", " << p.y() << ")";
}

namespace {

// A sizeable frame window like the preview window, and one like the main
// window, which is not.
const FormDesign sizeableDesign{QStringLiteral("预览效果"), QPoint(120, 90), QSize(435, 272), 0};
// The leading spaces belong to the caption and are compared as they stand. There is no biMaximize
// here, so the maximise and restore buttons stay hidden.
const FormDesign mainDesign{QStringLiteral("              Tavrel 1.5"), QPoint(238, 88), QSize(409, 438),
                            biSystemMenu | biMinimize};

// The caller owns the window. Sizeable is set before showing, and the wait for exposure lets the
// tests send mouse events to a window that is really up. The check is an EXPECT because gtest's
// ASSERT macros cannot be used in a function that returns a value.
std::unique_ptr<TNeoForm> ShownFrame(const FormDesign &design, bool sizeable = true)
{
    auto window = std::make_unique<TNeoForm>(design);
    window->SetSizeable(sizeable);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

// Press inside `part` at `at`, move the pointer by `by` (as the screen counts
// it), release there. With `steps` > 1 the pointer stops on the way.
void Drag(QWidget *part, QPoint at, QPoint by, Qt::MouseButton button = Qt::LeftButton, int steps = 2)
{
    QTest::mousePress(part, button, Qt::NoModifier, at);
    // Positions are given relative to where the part is now, as it may have moved.
    const QPoint screenStart = part->mapToGlobal(at);
    // The stops are fractions of the whole way, rounded to whole pixels: (-30, 17) in two steps
    // goes to (-15, 9) and then to exactly (-30, 17). The last stop is the full distance whatever
    // the rounding before it.
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(part, part->mapFromGlobal(screenStart + by * step / steps));
    const QPoint screenEnd = screenStart + by;
    QTest::mouseRelease(part, button, Qt::NoModifier, part->mapFromGlobal(screenEnd));
}

QRect Moved(QRect r, int dLeft, int dTop, int dRight, int dBottom)
{
    // Works on the corners, because right() and bottom() of a QRect are the last pixels inside it.
    // With left 120 and width 435 the right is 554; dLeft of -30 gives 90 to 554, a width of 465,
    // and the right edge stays put.
    return QRect(QPoint(r.left() + dLeft, r.top() + dTop), QPoint(r.right() + dRight, r.bottom() + dBottom));
}

// --- Layout -------------------------------------------------------------------

TEST(FrameLayout, PartsSitWhereTheBandsPutThem)
{
    auto window = ShownFrame(mainDesign, false);
    ASSERT_EQ(window->size(), QSize(409, 438));
    // The numbers follow from the window size of 409 x 438. The side pictures are 438 - 49 - 12 =
    // 377 high, the right one starts at 409 - 13 = 396 and the top right one at 409 - 94 = 315.
    // The caption is 409 - 81 - 94 = 234 wide. Menu buttons stand 52 apart from x 81, so the
    // twelfth is at 81 + 11 * 52 = 653, beyond the window's edge.
    const struct {
        const char *name;
        QWidget *part;
        QRect bounds; // in its parent
    } rows[] = {
        {"LeftImage", window->LeftImage, {0, 49, 10, 377}},
        {"RightImage", window->RightImage, {396, 49, 13, 377}},
        {"TopPanel", window->TopPanel, {0, 0, 409, 49}},
        {"CaptionLabel", window->CaptionLabel, {85, 11, 234, 31}},
        {"TopCenterImage", window->TopCenterImage, {81, 0, 1024, 49}},
        {"MenuButton1", window->MenuButtons[0], {81, 25, 52, 16}},
        {"MenuButton3", window->MenuButtons[2], {185, 25, 52, 16}},
        {"MenuButton12", window->MenuButtons[11], {653, 25, 52, 16}},
        {"TopLeftImage", window->TopLeftImage, {0, 0, 81, 49}},
        {"ControlBoxImage", window->ControlBoxImage, {9, 5, 26, 21}},
        {"TopImage", window->TopImage, {0, 0, 409, 6}},
        {"TopRightImage", window->TopRightImage, {315, 0, 94, 49}},
        {"MinImage", window->MinImage, {349, 5, 17, 19}},
        {"RestoreImage", window->RestoreImage, {368, 5, 17, 19}},
        {"MaxImage", window->MaxImage, {368, 5, 17, 19}},
        {"CloseImage", window->CloseImage, {387, 5, 17, 19}},
        {"BottomPanel", window->BottomPanel, {0, 426, 409, 12}},
        {"BottomLeftImage", window->BottomLeftImage, {0, 0, 10, 12}},
        {"BottomCenterImage", window->BottomCenterImage, {10, 0, 1024, 12}},
        {"BottomRightImage", window->BottomRightImage, {396, 0, 13, 12}},
    };
    // Hidden parts are checked too: RestoreImage and MaxImage share one place, and neither is
    // visible in this window.
    for (const auto &row : rows)
        EXPECT_EQ(row.part->geometry(), row.bounds) << row.name;

    // Minimise only where the border icons have it; nobody has maximise.
    EXPECT_TRUE(window->MinImage->isVisible());
    EXPECT_FALSE(window->MaxImage->isVisible());
    EXPECT_FALSE(window->RestoreImage->isVisible());
    EXPECT_TRUE(window->CloseImage->isVisible());
    EXPECT_EQ(window->MinImage->toolTip(), QStringLiteral("最小化"));
    EXPECT_EQ(window->CloseImage->toolTip(), QStringLiteral("关闭"));
    EXPECT_EQ(window->CaptionLabel->text(), mainDesign.caption);
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(207, 207, 207));

    // The caption lies in front of the title's middle picture only.
    const QObjectList &band = window->TopPanel->children();
    // The children of a widget are listed from the bottom of the stack to the top, so index 0 is
    // the rearmost part and whatever follows the caption is drawn over it.
    EXPECT_EQ(band.indexOf(window->TopCenterImage), 0);
    EXPECT_EQ(band.indexOf(window->CaptionLabel), 1);
}

TEST(FrameLayout, BandsFollowTheWindowSize)
{
    auto window = ShownFrame(sizeableDesign);
    // The same sums with 300 x 200: caption width 300 - 81 - 94 = 125, close button at 300 - 22 =
    // 278, side height 200 - 49 - 12 = 139, bottom band at 200 - 12 = 188.
    window->SetBounds(QRect(window->pos(), QSize(300, 200)));
    EXPECT_EQ(window->CaptionLabel->geometry(), QRect(85, 11, 125, 31));
    EXPECT_EQ(window->TopRightImage->x(), 206);
    EXPECT_EQ(window->CloseImage->x(), 278);
    EXPECT_EQ(window->BottomRightImage->x(), 287);
    EXPECT_EQ(window->RightImage->geometry(), QRect(287, 49, 13, 139));
    EXPECT_EQ(window->BottomPanel->y(), 188);
}

TEST(FrameLayout, PictureIsDrawnAtNaturalSizeAndClipped)
{
    QWidget parent;
    parent.resize(60, 60);
    // A filled background of a known colour lets a pixel the picture leaves alone be told from a
    // drawn one.
    parent.setAutoFillBackground(true);
    QPalette colours = parent.palette();
    colours.setColor(QPalette::Window, QColor(207, 207, 207));
    parent.setPalette(colours);
    QPixmap picture(20, 10);
    picture.fill(Qt::red);
    auto *larger = new TFrameImage(&parent);
    larger->setGeometry(0, 0, 40, 30);
    larger->SetPicture(picture);
    auto *smaller = new TFrameImage(&parent);
    smaller->setGeometry(0, 40, 8, 5);
    smaller->SetPicture(picture);

    // The pixels are picked at the edges. The 20 x 10 picture ends at (19, 9), so (20, 5) and (5,
    // 10) lie just outside it within the larger part. The smaller part covers x 0 to 7 and y 40 to
    // 44, so (7, 44) is its last pixel and (8, 44) belongs to the parent.
    const QImage shot = parent.grab().toImage();
    EXPECT_EQ(shot.pixelColor(19, 9), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(20, 5), QColor(207, 207, 207)) << "not stretched";
    EXPECT_EQ(shot.pixelColor(5, 10), QColor(207, 207, 207)) << "not tiled";
    EXPECT_EQ(shot.pixelColor(7, 44), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(8, 44), QColor(207, 207, 207)) << "clipped";
}

// --- Size limits ----------------------------------------------------------------

TEST(FrameSizeLimits, TooSmallIsRefusedWholeAndTooLargeIsCutToTheWorkArea)
{
    auto window = ShownFrame(sizeableDesign);
    const QRect area = window->GetWorkArea();
    ASSERT_FALSE(area.isEmpty());
    const QPoint at(30, 20);
    const struct {
        const char *name;
        QSize asked;
        // The {} in the rows is a default QSize, -1 x -1, which isValid() reports as false.
        QSize result; // an invalid size: refused, the bounds stay as they were
    } rows[] = {
        {"width 199", {199, 150}, {}},
        {"width 200", {200, 150}, {200, 150}},
        {"height 59", {300, 59}, {}},
        {"height 60", {300, 60}, {300, 60}},
        {"both too small", {10, 10}, {}},
        {"wider than the work area", {area.width() + 50, 150}, {area.width(), 150}},
        {"taller than the work area", {300, area.height() + 1}, {300, area.height()}},
        {"too small beats too large", {199, area.height() + 100}, {}},
    };
    for (const auto &row : rows) {
        // Each row starts again from the same bounds, which differ from the asked ones in position
        // as well. A refused call must therefore leave the position at (100, 100) too, not just
        // the size.
        window->SetBounds(QRect(QPoint(100, 100), QSize(435, 272)));
        const QRect before = window->geometry();
        window->SetBounds(QRect(at, row.asked));
        if (row.result.isValid())
            EXPECT_EQ(window->geometry(), QRect(at, row.result)) << row.name;
        else
            EXPECT_EQ(window->geometry(), before) << row.name;
    }
}

TEST(FrameSizeLimits, SizeChangesFromOutsideTheFrameAreHeldToTheLimitsToo)
{
    auto window = ShownFrame(sizeableDesign);
    // Unlike SetBounds, which refuses a size that is too small, a plain resize is raised to the
    // minimum: 50 x 20 becomes 200 x 60.
    window->resize(50, 20);
    EXPECT_EQ(window->size(), QSize(200, 60));
    window->resize(5000, 5000);
    EXPECT_EQ(window->size(), window->GetWorkArea().size());
}

// --- Resizing by the border pictures ------------------------------------------------

struct BorderDrag {
    const char *name;
    // A pointer to member, because the table of rows is built before any window exists; the test
    // applies it to its own window.
    TFrameImage *TNeoForm::*part;
    QPoint press; // inside the picture
    QPoint by;
    Qt::MouseButton button;
    // Signed screen pixels, positive to the right and down. The South row moves the pointer by
    // (-8, 33) but expects only dBottom = 33, since that border ignores the sideways part.
    int dLeft, dTop, dRight, dBottom; // expected change of each edge
};

class FrameBorderDrag : public ::testing::TestWithParam<BorderDrag> {};

TEST_P(FrameBorderDrag, MovesOnlyItsOwnEdges)
{
    const BorderDrag &row = GetParam();
    auto window = ShownFrame(sizeableDesign);
    const QRect before = window->geometry();
    // std::unique_ptr has no ->* operator, hence the get().
    TFrameImage *part = window.get()->*row.part;
    Drag(part, row.press, row.by, row.button);
    EXPECT_EQ(window->geometry(), Moved(before, row.dLeft, row.dTop, row.dRight, row.dBottom));
    // The release has to end the resizing whichever button started it.
    EXPECT_FALSE(window->Resizing);
}

// The moves take the pointer well outside the pressed picture, which keeps
// receiving them while the button is held.
INSTANTIATE_TEST_SUITE_P(
    EachBorder, FrameBorderDrag,
    ::testing::Values(
        BorderDrag{"West", &TNeoForm::LeftImage, {4, 60}, {-30, 17}, Qt::LeftButton, -30, 0, 0, 0},
        BorderDrag{"WestShrinking", &TNeoForm::LeftImage, {4, 60}, {45, 0}, Qt::LeftButton, 45, 0, 0, 0},
        BorderDrag{"East", &TNeoForm::RightImage, {6, 30}, {40, -9}, Qt::LeftButton, 0, 0, 40, 0},
        BorderDrag{"EastWithRightButton", &TNeoForm::RightImage, {6, 30}, {-25, 3}, Qt::RightButton, 0, 0, -25, 0},
        BorderDrag{"North", &TNeoForm::TopImage, {200, 2}, {13, -20}, Qt::LeftButton, 0, -20, 0, 0},
        BorderDrag{"NorthWithMiddleButton", &TNeoForm::TopImage, {200, 2}, {0, 30}, Qt::MiddleButton, 0, 30, 0, 0},
        BorderDrag{"South", &TNeoForm::BottomCenterImage, {100, 5}, {-8, 33}, Qt::LeftButton, 0, 0, 0, 33},
        BorderDrag{"SouthWest", &TNeoForm::BottomLeftImage, {3, 3}, {-20, 25}, Qt::LeftButton, -20, 0, 0, 25},
        BorderDrag{"SouthEast", &TNeoForm::BottomRightImage, {9, 9}, {35, -40}, Qt::LeftButton, 0, 0, 35, -40},
        BorderDrag{
            "SouthEastWithRightButton", &TNeoForm::BottomRightImage, {9, 9}, {12, 14}, Qt::RightButton, 0, 0, 12, 14}),
    [](const ::testing::TestParamInfo<BorderDrag> &info) { return std::string(info.param.name); });

TEST(FrameBorderLimits, EastBorderStopsAtTwoHundredAndAtTheWorkArea)
{
    auto window = ShownFrame(sizeableDesign);
    // A known start makes the sums below exact: 435 - 236 = 199 falls one short of the minimum
    // width, while 435 - 235 = 200 just meets it. With the default two steps, the first stop of
    // the refused drag would ask for 435 - 118 = 317, an allowed width, and the window would not
    // stay at 435.
    window->SetBounds(QRect(10, 100, 435, 272));
    const QRect area = window->GetWorkArea();

    // One move each, so that no stop on the way is taken.
    Drag(window->RightImage, {6, 30}, {-236, 0}, Qt::LeftButton, 1); // to 199: refused
    EXPECT_EQ(window->geometry(), QRect(10, 100, 435, 272));
    Drag(window->RightImage, {6, 30}, {-235, 0}, Qt::LeftButton, 1); // to 200: accepted
    EXPECT_EQ(window->geometry(), QRect(10, 100, 200, 272));

    // The same pair for the height: 272 - 213 = 59 is refused and 272 - 212 = 60 is taken.
    Drag(window->BottomCenterImage, {100, 5}, {0, -213}, Qt::LeftButton, 1); // height 59
    EXPECT_EQ(window->height(), 272);
    Drag(window->BottomCenterImage, {100, 5}, {0, -212}, Qt::LeftButton, 1); // height 60
    EXPECT_EQ(window->height(), 60);

    // Pulled far to the left, the west edge makes the window wider than the
    // work area: it gets exactly the work area's width, from the new left.
    Drag(window->LeftImage, {4, 5}, {-(area.width() + 300), 0}, Qt::LeftButton, 1);
    EXPECT_EQ(window->width(), area.width());
    // The left edge follows the pointer the whole way even though the width is cut, so the right
    // edge does not stay where it was. From x 10 and width 200 it moves from 210 to 10 - 300 =
    // -290.
    EXPECT_EQ(window->x(), 10 - area.width() - 300);
}

TEST(FrameBorderLimits, NotSizeableWindowIgnoresBorderDragsAndShowsTheDefaultCursor)
{
    auto window = ShownFrame(mainDesign, false);
    const QRect before = window->geometry();
    for (TFrameImage *part : {window->LeftImage, window->RightImage, window->TopImage, window->BottomLeftImage,
                              window->BottomCenterImage, window->BottomRightImage}) {
        // The attribute is tested rather than the cursor shape, because a widget without a cursor
        // of its own reports an inherited one.
        EXPECT_FALSE(part->testAttribute(Qt::WA_SetCursor)) << part->metaObject()->className();
        Drag(part, {2, 2}, {25, 25});
        EXPECT_EQ(window->geometry(), before);
    }
    // ...and it still moves by its caption.
    Drag(window->CaptionLabel, {40, 10}, {-31, 22});
    // Being sizeable governs the borders only; moving by the caption does not depend on it.
    EXPECT_EQ(window->geometry(), before.translated(-31, 22));
}

TEST(FrameBorderLimits, SizeableBordersShowSizingCursors)
{
    auto window = ShownFrame(sizeableDesign);
    EXPECT_EQ(window->TopImage->cursor().shape(), Qt::SizeVerCursor);
    EXPECT_EQ(window->BottomCenterImage->cursor().shape(), Qt::SizeVerCursor);
    EXPECT_EQ(window->LeftImage->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_EQ(window->RightImage->cursor().shape(), Qt::SizeHorCursor);
    // SizeBDiagCursor slopes like a slash and SizeFDiagCursor like a backslash, each along the
    // line its corner is pulled.
    EXPECT_EQ(window->BottomLeftImage->cursor().shape(), Qt::SizeBDiagCursor);
    EXPECT_EQ(window->BottomRightImage->cursor().shape(), Qt::SizeFDiagCursor);
}

// --- Moving by the caption ---------------------------------------------------------------

class MoveRecorder : public QObject {
public:
    QList<QPoint> positions;
    // Returning false passes the event on, so the window handles its moves as usual while they are
    // being recorded.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move)
            positions.append(static_cast<QMoveEvent *>(event)->pos());
        return false;
    }
};

TEST(FrameCaption, DragMovesTheWindowTopFirstThenLeftWithAnyButton)
{
    auto window = ShownFrame(sizeableDesign);
    const QPoint start = window->pos();
    MoveRecorder moves;
    window->installEventFilter(&moves);
    QTest::mousePress(window->CaptionLabel, Qt::RightButton, Qt::NoModifier, {50, 12});
    EXPECT_TRUE(window->Moving);
    // The grab point is held in window coordinates: the label sits at (85, 11) and was pressed at
    // (50, 12), which gives (135, 23).
    EXPECT_EQ(QPoint(window->GrabX, window->GrabY), QPoint(135, 23));
    QTest::mouseMove(window->CaptionLabel, {50 + 40, 12 + 25});
    QTest::mouseRelease(window->CaptionLabel, Qt::RightButton, Qt::NoModifier, {90, 37});
    EXPECT_FALSE(window->Moving);
    window->removeEventFilter(&moves);

    EXPECT_EQ(window->pos(), start + QPoint(40, 25));
    // ASSERT stops the test here if there are fewer than two moves, so the indexing below stays in
    // range.
    ASSERT_GE(moves.positions.size(), 2);
    // A single pointer move makes two window moves: first the top changes by 25 with the left
    // untouched, then the left by 40.
    EXPECT_EQ(moves.positions[0], start + QPoint(0, 25)) << "top first";
    EXPECT_EQ(moves.positions[1], start + QPoint(40, 25));
}

TEST(FrameCaption, DoubleClickDoesNothingWithoutMaximise)
{
    auto window = ShownFrame(sizeableDesign);
    const QRect before = window->geometry();
    QTest::mouseDClick(window->CaptionLabel, Qt::LeftButton, Qt::NoModifier, {30, 10});
    // Gives a late change of window state time to arrive, so that the checks do not pass merely by
    // looking too early.
    QTest::qWait(20);
    EXPECT_EQ(window->windowState(), Qt::WindowNoState);
    EXPECT_EQ(window->geometry(), before);
}

TEST(FrameCaption, DoubleClickTogglesMaximisedWhenTheWindowHasMaximise)
{
    FormDesign design = sizeableDesign;
    // The sizeable design has no border icons, and a caption double click maximises only when
    // biMaximize is set.
    design.borderIcons = biSystemMenu | biMinimize | biMaximize;
    auto window = ShownFrame(design);
    ASSERT_TRUE(window->MaxImage->isVisible());

    QTest::mouseDClick(window->CaptionLabel, Qt::LeftButton, Qt::NoModifier, {30, 10});
    QTRY_VERIFY(window->isMaximized());
    EXPECT_FALSE(window->MaxImage->isVisible());
    EXPECT_TRUE(window->RestoreImage->isVisible());
    // While maximised the borders lose their own cursors; after the restore, the last check of
    // this test finds the sizing cursor again.
    EXPECT_FALSE(window->RightImage->testAttribute(Qt::WA_SetCursor));
    // A maximised window neither moves nor resizes.
    const QRect maximised = window->geometry();
    Drag(window->RightImage, {6, 30}, {-40, 0});
    Drag(window->CaptionLabel, {30, 10}, {10, 10});
    EXPECT_EQ(window->geometry(), maximised);

    QTest::mouseClick(window->RestoreImage, Qt::LeftButton);
    // The state may change only after some events have been handled, so the test polls for it
    // before looking at the buttons.
    QTRY_VERIFY(!window->isMaximized());
    EXPECT_TRUE(window->MaxImage->isVisible());
    EXPECT_FALSE(window->RestoreImage->isVisible());
    EXPECT_EQ(window->RightImage->cursor().shape(), Qt::SizeHorCursor);
}

// --- Window buttons ------------------------------------------------------------------------

TEST(FrameButtons, CloseButtonEndsAModalShowing)
{
    TNeoForm window(sizeableDesign);
    QSignalSpy closed(&window, &TForm::Closed);
    // ShowModal does not return until the window closes, so the click has to be queued beforehand;
    // the timer fires inside the modal event loop.
    QTimer::singleShot(0, &window, [&] {
        QTRY_VERIFY(window.isVisible());
        QTest::mouseClick(window.CloseImage, Qt::LeftButton);
    });
    window.ShowModal();
    EXPECT_FALSE(window.isVisible());
    // Closing must be reported once, not once for the click and again for the end of the modal
    // showing.
    EXPECT_EQ(closed.count(), 1);
}

TEST(FrameButtons, DoubleClickOnTheControlBoxCloses)
{
    auto window = ShownFrame(sizeableDesign);
    QTest::mouseClick(window->ControlBoxImage, Qt::LeftButton);
    EXPECT_TRUE(window->isVisible()) << "a single click does nothing";
    // Only the left button double-clicks.
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseDClick(window->ControlBoxImage, button);
        EXPECT_TRUE(window->isVisible()) << button;
    }
    QTest::mouseDClick(window->ControlBoxImage, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

// A modal window hands the activation back when it goes, so the window that
// was active takes keys and shows tool tips again without a click.
TEST(FrameButtons, ModalWindowGivesTheActivationBack)
{
    auto owner = ShownFrame(sizeableDesign);
    owner->activateWindow();
    // The owner must really be active before the modal window opens, or finding it active at the
    // end would prove nothing.
    QTRY_COMPARE(QApplication::activeWindow(), owner.get());
    TNeoForm modal(sizeableDesign);
    QTimer::singleShot(0, &modal, [&] {
        // Closing waits until the modal window has taken the activation, so that there is
        // something to give back.
        QTRY_COMPARE(QApplication::activeWindow(), &modal);
        modal.Close();
    });
    modal.ShowModal();
    QTRY_COMPARE(QApplication::activeWindow(), owner.get());
}

TEST(FrameButtons, MinimiseOfAWindowOtherThanTheMainWindowMinimisesItAlone)
{
    FormDesign design = sizeableDesign;
    // The design this is copied from has no border icons, so the minimise button has to be
    // switched on before it can be clicked.
    design.borderIcons = biSystemMenu | biMinimize;
    auto window = ShownFrame(design);
    QTest::mouseClick(window->MinImage, Qt::LeftButton);
    QTRY_VERIFY(window->isMinimized());
}

// --- Active and inactive title ------------------------------------------------------------

TEST(FrameTitle, PicturesAreEmptyUntilTheFirstActivationAndFollowIt)
{
    // Built directly rather than through ShownFrame, since the title pictures must be looked at
    // before the window has ever been shown or activated.
    TNeoForm window(sizeableDesign);
    EXPECT_TRUE(window.TopCenterImage->Picture().isNull());
    EXPECT_TRUE(window.TopLeftImage->Picture().isNull());
    EXPECT_TRUE(window.TopRightImage->Picture().isNull());

    window.show();
    QApplication::setActiveWindow(&window);
    QTRY_VERIFY(window.isActiveWindow());
    // The active middle picture is 1024 wide, the inactive one 1025.
    EXPECT_EQ(window.TopCenterImage->Picture().width(), 1024);
    // QPixmap has no comparison by content, so the pictures are compared as images. The GetF parts
    // hold the pictures for the active title and the LostF parts those for the inactive one.
    EXPECT_EQ(window.TopLeftImage->Picture().toImage(), window.GetFTopLeftImage->Picture().toImage());
    EXPECT_EQ(window.TopRightImage->Picture().toImage(), window.GetFTopRightImage->Picture().toImage());

    // A second window is needed to take the activation away while the first one stays open.
    TNeoForm other(sizeableDesign);
    other.show();
    QApplication::setActiveWindow(&other);
    QTRY_VERIFY(!window.isActiveWindow());
    EXPECT_EQ(window.TopCenterImage->Picture().width(), 1025);
    EXPECT_EQ(window.TopLeftImage->Picture().toImage(), window.LostFTopLeftImage->Picture().toImage());
    EXPECT_EQ(window.TopRightImage->Picture().toImage(), window.LostFTopRightImage->Picture().toImage());
    // Guards the comparisons above: if both sets held the same picture, they would pass without
    // any switch.
    EXPECT_NE(window.LostFTopLeftImage->Picture().toImage(), window.GetFTopLeftImage->Picture().toImage());

    // Activating the first window again shows that the pictures follow every change in this
    // sequence, not just the first activation.
    QApplication::setActiveWindow(&window);
    QTRY_VERIFY(window.isActiveWindow());
    EXPECT_EQ(window.TopCenterImage->Picture().width(), 1024);
}

} // namespace

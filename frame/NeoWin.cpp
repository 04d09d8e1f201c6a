/*
 * Builds a borderless window out of picture parts and runs its layout, dragging, title buttons and
 * active or inactive look. The constructor creates the parts, then connects them, then sets the
 * bounds and lays them out, since each step uses the pointers CreateParts has filled. A press on a
 * border picture stores a grab point, and the moves after it go through DragBorder to SetBounds,
 * which applies the size limits; the resize event then lets AlignParts refit the bands. The
 * caption drags the window with a flag and grab point of its own. Activation and state events swap
 * the title pictures and the maximise and restore buttons.
 */
#include "frame/NeoWin.h"

#include "frame/FrameAccess.h"
#include "frame/FrameGeometry.h"
#include "frame/FrameImage.h"
#include "frame/Label.h"
#include "frame/SpeedButton.h"
#include "platform/Platform.h"
#include "widgets/Application.h"
#include "widgets/ProgramPicture.h"

#include <QGuiApplication>
#include <QPalette>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

namespace {

// The frame's layout. Heights of the bands and widths of the side borders
// are those of their pictures.
constexpr int TitleHeight = 49;
constexpr int BottomHeight = 12;
constexpr int LeftWidth = 10;
constexpr int RightWidth = 13;
constexpr int NorthBorderHeight = 6;
constexpr int TitleLeftWidth = 81;
constexpr int TitleRightWidth = 94;
constexpr int TitleCenterWidth = 1024;
constexpr int BottomLeftWidth = 10;
constexpr int BottomRightWidth = 13;
constexpr int BottomCenterWidth = 1024;
constexpr QRect CaptionBox{85, 11, 0, 31}; // width: window width less CaptionMargin
// The 85 pixels left of the caption plus 90 kept free at the right. In a window 400 wide the
// caption is 225 wide and ends at 310, clear of the minimise button at 340.
constexpr int CaptionMargin = 175;
constexpr QRect ControlBoxBounds{9, 5, 26, 21};
constexpr QSize WindowButtonSize{17, 19};
constexpr int WindowButtonTop = 5;
// Measured from the band's right edge to the button's left edge. With buttons 17 wide, 60, 41 and
// 22 leave gaps of 2 pixels between them and 5 after the last.
constexpr int MinButtonFromRight = 60;
constexpr int MaxButtonFromRight = 41;
constexpr int CloseButtonFromRight = 22;
constexpr int MenuTimerInterval = 100;
const QColor FrameColour(207, 207, 207); // 13619151
const QColor CaptionColour(255, 255, 255);

QPixmap Picture(const char *part)
{
    return ProgramPicture(QLatin1String("frame/") + QLatin1String(part));
}

// The parent owns the new part. Empty bounds suit parts that are sized later, and a part made
// without a picture can be given one later through SetPicture.
TFrameImage *MakePicture(QWidget *parent, const QRect &bounds, const char *picture = nullptr)
{
    auto *image = new TFrameImage(parent);
    image->setGeometry(bounds);
    if (picture)
        image->SetPicture(Picture(picture));
    return image;
}

} // namespace

int TNeoForm::MenuState = 1;

TNeoForm::TNeoForm(const FormDesign &design, QWidget *owner)
    : TForm(owner, Qt::Window | Qt::FramelessWindowHint)
    , m_borderIcons(design.borderIcons)
{
    // Before any part exists, so that each is described as the frame's own.
    InstallFrameAccessibility();
    // The frame's own design, then the derived window's.
    setFont(SongFont());
    setWindowTitle(design.caption);
    CreateParts();
    BindParts();
    // Qt gets limits as well, for size changes that do not pass through SetBounds, such as
    // showMaximized. Without a screen the work area is empty and no maximum is set.
    setMinimumSize(frame::MinimumWidth, frame::MinimumHeight);
    const QRect area = GetWorkArea();
    if (!area.isEmpty())
        setMaximumSize(area.size());
    SetBounds(QRect(design.position, design.clientSize));
    // Qt holds back the resize event of a window that is not yet shown, so the parts are placed by
    // a direct call.
    AlignParts();

    SetSizeable(true);
    OpenMenuIndex = -1;
    LastMenuIndex = -1;
    Resizing = false;
    Moving = false;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, FrameColour);
    setPalette(colours);
    setAutoFillBackground(true);
    // Copied once: a later change of the window title is not shown.
    CaptionLabel->setText(design.caption);
    // The visible caption keeps any spaces around the text; screen readers get it without them.
    CaptionLabel->setAccessibleName(design.caption.trimmed());
    // A hidden button keeps its place in the band. The default icons are 1 | 2 = 3, so the
    // minimise button shows (3 & 2) and the maximise button does not (3 & 4 is 0).
    MinImage->setVisible(m_borderIcons & biMinimize);
    MaxImage->setVisible(m_borderIcons & biMaximize);
}

// Among siblings, a part made later lies above those made earlier, so this order is also the
// stacking order. The top strip, for example, covers the control box in the one row they share,
// while the window buttons made after it cover the strip there.
void TNeoForm::CreateParts()
{
    LeftImage = MakePicture(this, {}, "LeftImage");
    RightImage = MakePicture(this, {}, "RightImage");
    RightImage->AutoSize = true;
    struct Hidden {
        TFrameImage *TNeoForm::*part;
        const char *picture;
    };
    // These parts stay hidden and only store pictures: one set for the inactive window, one for
    // the active. ShowTitleSet copies from them into the visible title parts.
    const Hidden titleSets[] = {
        {&TNeoForm::LostFTopLeftImage, "LostFTopLeftImage"},   {&TNeoForm::LostFTopCenterImage, "LostFTopCenterImage"},
        {&TNeoForm::LostFTopRightImage, "LostFTopRightImage"}, {&TNeoForm::GetFTopLeftImage, "GetFTopLeftImage"},
        {&TNeoForm::GetFTopCenterImage, "GetFTopCenterImage"}, {&TNeoForm::GetFTopRightImage, "GetFTopRightImage"},
    };
    for (const Hidden &set : titleSets) {
        TFrameImage *image = MakePicture(this, {}, set.picture);
        // The part was made with empty bounds, so it takes its size from the loaded picture.
        image->resize(image->Picture().size());
        image->hide();
        this->*set.part = image;
    }

    TopPanel = new QWidget(this);
    CaptionLabel = new TLabel(TopPanel);
    // A caption containing markup characters is shown as written, not read as rich text.
    CaptionLabel->setTextFormat(Qt::PlainText);
    CaptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette captionColours = CaptionLabel->palette();
    captionColours.setColor(QPalette::WindowText, CaptionColour);
    CaptionLabel->setPalette(captionColours);
    // The visible title pictures start empty; a change of activation fills them through
    // ShowTitleSet.
    TopCenterImage = MakePicture(TopPanel, {TitleLeftWidth, 0, TitleCenterWidth, TitleHeight});
    // Called here so that the menu buttons lie above the centre picture; it needs TopPanel to
    // exist.
    CreateMenuBar();
    TopLeftImage = MakePicture(TopPanel, {0, 0, TitleLeftWidth, TitleHeight});
    TopLeftImage->AutoSize = true;
    ControlBoxImage = MakePicture(TopPanel, ControlBoxBounds);
    TopImage = MakePicture(TopPanel, {});
    TopRightImage = MakePicture(TopPanel, {0, 0, TitleRightWidth, TitleHeight});
    const QRect button({0, WindowButtonTop}, WindowButtonSize);
    MinImage = MakePicture(TopPanel, button, "MinImage");
    MinImage->setToolTip(QStringLiteral("最小化"));
    // Shares the maximise button's place, so the two must not be shown together;
    // WindowStateChanged swaps them.
    RestoreImage = MakePicture(TopPanel, button, "RestoreImage");
    RestoreImage->hide();
    MaxImage = MakePicture(TopPanel, button, "MaxImage");
    CloseImage = MakePicture(TopPanel, button, "CloseImage");
    CloseImage->setToolTip(QStringLiteral("关闭"));

    BottomPanel = new QWidget(this);
    BottomLeftImage = MakePicture(BottomPanel, {0, 0, BottomLeftWidth, BottomHeight}, "BottomLeftImage");
    BottomCenterImage =
        MakePicture(BottomPanel, {BottomLeftWidth, 0, BottomCenterWidth, BottomHeight}, "BottomCenterImage");
    BottomRightImage = MakePicture(BottomPanel, {0, 0, BottomRightWidth, BottomHeight}, "BottomRightImage");

    // Only prepared here. The click of a menu button starts it.
    MenuTimer = new QTimer(this);
    MenuTimer->setInterval(MenuTimerInterval);
}

void TNeoForm::BindParts()
{
    // One row per border: the picture and the three handlers its signals go to, held as member
    // pointers so that one loop can connect them all.
    struct Border {
        TFrameImage *image;
        void (TNeoForm::*down)(Qt::MouseButton, QPoint);
        void (TNeoForm::*move)(QPoint);
        void (TNeoForm::*up)(Qt::MouseButton);
    };
    const Border borders[] = {
        {LeftImage, &TNeoForm::LeftImageMouseDown, &TNeoForm::LeftImageMouseMove, &TNeoForm::LeftImageMouseUp},
        {RightImage, &TNeoForm::RightImageMouseDown, &TNeoForm::RightImageMouseMove, &TNeoForm::RightImageMouseUp},
        {TopImage, &TNeoForm::TopImageMouseDown, &TNeoForm::TopImageMouseMove, &TNeoForm::TopImageMouseUp},
        {BottomLeftImage, &TNeoForm::BottomLeftImageMouseDown, &TNeoForm::BottomLeftImageMouseMove,
         &TNeoForm::BottomLeftImageMouseUp},
        {BottomCenterImage, &TNeoForm::BottomCenterImageMouseDown, &TNeoForm::BottomCenterImageMouseMove,
         &TNeoForm::BottomCenterImageMouseUp},
        {BottomRightImage, &TNeoForm::BottomRightImageMouseDown, &TNeoForm::BottomRightImageMouseMove,
         &TNeoForm::BottomRightImageMouseUp},
    };
    for (const Border &border : borders) {
        connect(border.image, &TFrameImage::MouseDown, this, Guarded(this, border.down));
        // The handler gets the screen position, since the local one shifts whenever the drag moves
        // the picture. The member pointer is copied into the lambda because the table is gone once
        // this function returns.
        connect(border.image, &TFrameImage::MouseMove, this,
                Guarded([this, move = border.move](QPoint, QPoint screen) { (this->*move)(screen); }));
        connect(border.image, &TFrameImage::MouseUp, this,
                Guarded([this, up = border.up](Qt::MouseButton button, QPoint) { (this->*up)(button); }));
    }
    connect(CaptionLabel, &TLabel::MouseDown, this, Guarded(this, &TNeoForm::CaptionLabelMouseDown));
    connect(CaptionLabel, &TLabel::MouseMove, this,
            Guarded([this](QPoint, QPoint screen) { CaptionLabelMouseMove(screen); }));
    connect(CaptionLabel, &TLabel::MouseUp, this,
            Guarded([this](Qt::MouseButton button, QPoint) { CaptionLabelMouseUp(button); }));
    connect(CaptionLabel, &TLabel::DblClick, this, Guarded(this, &TNeoForm::CaptionLabelDblClick));
    connect(MinImage, &TFrameImage::Click, this, Guarded(this, &TNeoForm::MinImageClick));
    connect(MaxImage, &TFrameImage::Click, this, Guarded(this, &TNeoForm::MaxImageClick));
    connect(RestoreImage, &TFrameImage::Click, this, Guarded(this, &TNeoForm::RestoreImageClick));
    connect(CloseImage, &TFrameImage::Click, this, Guarded(this, &TNeoForm::CloseImageClick));
    connect(ControlBoxImage, &TFrameImage::DblClick, this, Guarded(this, &TNeoForm::CloseImageClick));
    connect(MenuTimer, &QTimer::timeout, this, Guarded(this, &TNeoForm::MenuTimerTimer));
}

// --- Layout -------------------------------------------------------------------

void TNeoForm::resizeEvent(QResizeEvent *event)
{
    Guard([&] {
        TForm::resizeEvent(event);
        AlignParts();
    });
}

void TNeoForm::AlignParts()
{
    // The bands take the full width at the top and the bottom; the side
    // borders fill the height between them.
    const int w = width();
    const int h = height();
    // At 400 x 300 the sides are 300 - 49 - 12 = 239 high. At a height of 60 the bands alone need
    // 61, and the result is held at 0 instead of -1.
    const int sideHeight = std::max(0, h - TitleHeight - BottomHeight);
    const QSize titleSize(w, TitleHeight);
    const QSize bottomSize(w, BottomHeight);
    // Compared before the geometry is set, as afterwards the sizes would always match. The bands
    // have fixed heights, so a change of window height alone skips their layout and repaint.
    const bool titleResized = TopPanel->size() != titleSize;
    const bool bottomResized = BottomPanel->size() != bottomSize;
    TopPanel->setGeometry(0, 0, w, TitleHeight);
    BottomPanel->setGeometry(0, h - BottomHeight, w, BottomHeight);
    LeftImage->setGeometry(0, TitleHeight, LeftWidth, sideHeight);
    RightImage->setGeometry(w - RightWidth, TitleHeight, RightWidth, sideHeight);
    TopImage->setGeometry(0, 0, w, NorthBorderHeight);
    if (titleResized)
        TopPanelResize();
    if (bottomResized)
        BottomPanelResize();
}

void TNeoForm::TopPanelResize()
{
    const int band = TopPanel->width();
    CaptionLabel->setGeometry(CaptionBox.left(), CaptionBox.top(), std::max(0, width() - CaptionMargin),
                              CaptionBox.height());
    // The caption covers rows 11 to 41, and the menu buttons lie within them at 25 to 40. Put at
    // the bottom, the caption leaves the mouse to the buttons where they overlap.
    CaptionLabel->lower();
    TopRightImage->move(band - TopRightImage->width(), 0);
    // Lowered after the caption, so that it lies behind the caption.
    TopCenterImage->lower();
    TopCenterImage->move(TopLeftImage->x() + TopLeftImage->width(), 0);
    MinImage->move(band - MinButtonFromRight, WindowButtonTop);
    MaxImage->move(band - MaxButtonFromRight, WindowButtonTop);
    RestoreImage->move(band - MaxButtonFromRight, WindowButtonTop);
    CloseImage->move(band - CloseButtonFromRight, WindowButtonTop);
    // Painted at once instead of queued, so that the band keeps up with the border during a drag.
    if (TopPanel->isVisible())
        TopPanel->repaint();
}

void TNeoForm::BottomPanelResize()
{
    BottomRightImage->move(BottomPanel->width() - BottomRightImage->width(), 0);
    if (BottomPanel->isVisible())
        BottomPanel->repaint();
}

// --- Size limits and bounds -----------------------------------------------------

QRect TNeoForm::GetWorkArea() const
{
    QScreen *display = screen();
    if (!display)
        display = QGuiApplication::primaryScreen();
    // An empty rectangle stands for no screen; the constructor and SetBounds then leave the
    // maximum size alone.
    return display ? display->availableGeometry() : QRect();
}

// Both arguments are input and output: they may come back cut to the allowed size, and they are
// left untouched when the answer is false.
bool TNeoForm::FormCanResize(int &newWidth, int &newHeight)
{
    const std::optional<QSize> allowed = frame::AllowedSize(QSize(newWidth, newHeight), GetWorkArea().size());
    if (!allowed)
        return false;
    newWidth = allowed->width();
    newHeight = allowed->height();
    return true;
}

void TNeoForm::SetBounds(const QRect &bounds)
{
    QRect wanted = bounds;
    // A pure move skips the size check and the update of the maximum.
    if (wanted.size() != size()) {
        int w = wanted.width();
        int h = wanted.height();
        // A refused size drops the new position too. Dragging the left border changes both, and
        // taking the position alone would push the whole window along.
        if (!FormCanResize(w, h))
            return;
        wanted.setSize(QSize(w, h));
        // The work area may have changed since the limit was last given to
        // the window system.
        const QRect area = GetWorkArea();
        if (!area.isEmpty() && maximumSize() != area.size())
            setMaximumSize(area.size());
    }
    // Comes after the maximum is renewed, because Qt cuts the geometry to the limits in force at
    // the time of the call.
    setGeometry(wanted);
}

// --- Resizing by the borders -------------------------------------------------------

void TNeoForm::SetSizeable(bool on)
{
    // Remembered apart from the cursors: these go away while the window is maximised, and
    // WindowStateChanged reads this flag to bring them back.
    Sizeable = on;
    SetBorderCursors(on);
}

// An unset cursor falls back to that of the parent widget.
void TNeoForm::SetBorderCursors(bool on)
{
    const std::pair<TFrameImage *, Qt::CursorShape> shapes[] = {
        {TopImage, Qt::SizeVerCursor},          {BottomCenterImage, Qt::SizeVerCursor},
        {LeftImage, Qt::SizeHorCursor},         {RightImage, Qt::SizeHorCursor},
        {BottomLeftImage, Qt::SizeBDiagCursor}, {BottomRightImage, Qt::SizeFDiagCursor},
    };
    for (const auto &[image, shape] : shapes) {
        if (on)
            image->setCursor(shape);
        else
            image->unsetCursor();
    }
}

// The position is relative to the pressed picture, not to the window.
void TNeoForm::BorderImageMouseDown(QPoint position)
{
    Resizing = true;
    DownX = position.x();
    DownY = position.y();
}

void TNeoForm::BorderImageMouseUp()
{
    Resizing = false;
}

void TNeoForm::DragBorder(frame::BorderPart part, const TFrameImage *picture, QPoint screen)
{
    // A maximised window keeps its bounds, and moves count only between press and release.
    if (!Sizeable || isMaximized() || !Resizing)
        return;
    // Starts from the window's present bounds at each move, not from those at the press, so a
    // refused step does no harm to the next one.
    SetBounds(frame::DraggedBounds(part, geometry(), screen, QPoint(DownX, DownY), picture->size()));
}

// The handlers of the borders differ only in the part and picture they pass on. One flag and one
// grab point serve them all, since Qt sends the moves of a drag to the widget that was pressed.
void TNeoForm::LeftImageMouseDown(Qt::MouseButton, QPoint position)
{
    BorderImageMouseDown(position);
}
void TNeoForm::LeftImageMouseMove(QPoint screen)
{
    DragBorder(frame::BorderPart::Left, LeftImage, screen);
}
void TNeoForm::LeftImageMouseUp(Qt::MouseButton)
{
    BorderImageMouseUp();
}
void TNeoForm::RightImageMouseDown(Qt::MouseButton, QPoint position)
{
    BorderImageMouseDown(position);
}
void TNeoForm::RightImageMouseMove(QPoint screen)
{
    DragBorder(frame::BorderPart::Right, RightImage, screen);
}
void TNeoForm::RightImageMouseUp(Qt::MouseButton)
{
    BorderImageMouseUp();
}
// This strip starts at the window's top left corner, so its grab point is also a position in the
// window.
void TNeoForm::TopImageMouseDown(Qt::MouseButton, QPoint position)
{
    BorderImageMouseDown(position);
}
void TNeoForm::TopImageMouseMove(QPoint screen)
{
    DragBorder(frame::BorderPart::Top, TopImage, screen);
}
void TNeoForm::TopImageMouseUp(Qt::MouseButton)
{
    BorderImageMouseUp();
}
void TNeoForm::BottomLeftImageMouseDown(Qt::MouseButton, QPoint position)
{
    BorderImageMouseDown(position);
}
void TNeoForm::BottomLeftImageMouseMove(QPoint screen)
{
    DragBorder(frame::BorderPart::BottomLeft, BottomLeftImage, screen);
}
void TNeoForm::BottomLeftImageMouseUp(Qt::MouseButton)
{
    BorderImageMouseUp();
}
void TNeoForm::BottomCenterImageMouseDown(Qt::MouseButton, QPoint position)
{
    BorderImageMouseDown(position);
}
void TNeoForm::BottomCenterImageMouseMove(QPoint screen)
{
    DragBorder(frame::BorderPart::BottomCenter, BottomCenterImage, screen);
}
void TNeoForm::BottomCenterImageMouseUp(Qt::MouseButton)
{
    BorderImageMouseUp();
}
void TNeoForm::BottomRightImageMouseDown(Qt::MouseButton, QPoint position)
{
    BorderImageMouseDown(position);
}
void TNeoForm::BottomRightImageMouseMove(QPoint screen)
{
    DragBorder(frame::BorderPart::BottomRight, BottomRightImage, screen);
}
void TNeoForm::BottomRightImageMouseUp(Qt::MouseButton)
{
    BorderImageMouseUp();
}

// --- Moving by the caption ------------------------------------------------------------

void TNeoForm::CaptionLabelMouseDown(Qt::MouseButton, QPoint position)
{
    Moving = true;
    // Adding the label's offset turns the point into window coordinates, as TopPanel sits at the
    // window's origin. A press at (20, 5) in the label gives (105, 16).
    GrabX = position.x() + CaptionLabel->x();
    GrabY = position.y() + CaptionLabel->y();
}

void TNeoForm::CaptionLabelMouseMove(QPoint screen)
{
    // A double click is followed by a press signal that sets Moving again; the second test keeps a
    // window it has just maximised from being dragged.
    if (!Moving || isMaximized())
        return;
    // The window's corner is the pointer less the grab point: with (105, 16) grabbed and the
    // pointer at (505, 216), it goes to (400, 200). The second call reads back the y set by the
    // first.
    move(x(), screen.y() - GrabY);
    move(screen.x() - GrabX, y());
}

void TNeoForm::CaptionLabelMouseUp(Qt::MouseButton)
{
    Moving = false;
}

void TNeoForm::CaptionLabelDblClick()
{
    // Without the maximise icon a double click changes nothing, in line with the missing button.
    if (!(m_borderIcons & biMaximize))
        return;
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

// --- Window buttons --------------------------------------------------------------------

void TNeoForm::MinImageClick()
{
    // The main form leaves minimising to Application; other windows, or a form without that
    // object, minimise themselves.
    if (Application && Application->MainForm() == this)
        Application->Minimize();
    else
        showMinimized();
}

// The buttons are not swapped here but in WindowStateChanged, which also hears of changes made by
// the window system.
void TNeoForm::MaxImageClick()
{
    showMaximized();
}

void TNeoForm::RestoreImageClick()
{
    showNormal();
}

void TNeoForm::CloseImageClick()
{
    Close();
}

// --- Window procedure -------------------------------------------------------------------

bool TNeoForm::event(QEvent *event)
{
    return Guard(true, [&] {
        // TForm sees the event first, and its answer is returned whatever the cases below do.
        const bool handled = TForm::event(event);
        switch (event->type()) {
        case QEvent::Show:
            // A window comes up active, ready for the keyboard; without a window
            // manager nothing else would give it the focus.
            if (!event->spontaneous())
                activateWindow();
            break;
        case QEvent::WindowStateChange: WindowStateChanged(); break;
        case QEvent::WindowDeactivate:
            // Once the window is inactive, pointing at its bar should not go on switching menus.
            MenuTimer->stop();
            ShowTitleSet(LostFTopLeftImage, LostFTopCenterImage, LostFTopRightImage);
            break;
        case QEvent::WindowActivate:
            ShowTitleSet(GetFTopLeftImage, GetFTopCenterImage, GetFTopRightImage);
            if (TopPanel->isVisible())
                TopPanel->repaint();
            break;
        default: break;
        }
        return handled;
    });
}

void TNeoForm::WindowStateChanged()
{
    const Qt::WindowStates state = windowState();
    // A minimised window can still carry the maximised flag. Leaving early keeps buttons and
    // cursors as they were until it comes back.
    if (state & Qt::WindowMinimized)
        return;
    const bool maximised = state & Qt::WindowMaximized;
    if (m_borderIcons & biMaximize) {
        MaxImage->setVisible(!maximised);
        RestoreImage->setVisible(maximised);
    }
    // Borders do not resize a maximised window, so they show no resize cursors then. Sizeable
    // itself stays unchanged.
    SetBorderCursors(maximised ? false : Sizeable);
}

// Only the pictures are copied; the source parts stay hidden and can be used again at the next
// change of activation.
void TNeoForm::ShowTitleSet(const TFrameImage *left, const TFrameImage *center, const TFrameImage *right)
{
    TopLeftImage->SetPicture(left->Picture());
    TopCenterImage->SetPicture(center->Picture());
    TopRightImage->SetPicture(right->Picture());
}

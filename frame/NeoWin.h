#pragma once
// The skinned frame window: borderless, with a title band, borders and
// window buttons drawn from pictures, moved by its caption and resized by
// its border pictures, and a menu bar of up to twelve buttons.

#include "widgets/Form.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

class QMenu;
class QTimer;
class TFrameImage;
class TLabel;
class TSpeedButton;

namespace frame {
enum class BorderPart;
}

enum BorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

// What a derived window's design gives the frame before the frame's own
// construction steps run: caption, border icons, first place and size.
struct FormDesign {
    QString caption;
    QPoint position;
    QSize clientSize;
    int borderIcons = biSystemMenu | biMinimize;
};

class TNeoForm : public TForm {
    Q_OBJECT
public:
    static constexpr int MenuButtonCount = 12;

    explicit TNeoForm(const FormDesign &design, QWidget *owner = nullptr);

    int BorderIcons() const { return m_borderIcons; }

    // --- Parts, in the order in which they are created ---------------------
    TFrameImage *LeftImage = nullptr;
    TFrameImage *RightImage = nullptr;
    TFrameImage *LostFTopLeftImage = nullptr;
    TFrameImage *LostFTopCenterImage = nullptr;
    TFrameImage *LostFTopRightImage = nullptr;
    TFrameImage *GetFTopLeftImage = nullptr;
    TFrameImage *GetFTopCenterImage = nullptr;
    TFrameImage *GetFTopRightImage = nullptr;
    QWidget *TopPanel = nullptr;
    TLabel *CaptionLabel = nullptr;
    TFrameImage *TopCenterImage = nullptr;
    // MenuButtons[k - 1] is MenuButtonk; they are created from 12 down to 1.
    std::array<TSpeedButton *, MenuButtonCount> MenuButtons{};
    TFrameImage *TopLeftImage = nullptr;
    TFrameImage *ControlBoxImage = nullptr;
    TFrameImage *TopImage = nullptr;
    TFrameImage *TopRightImage = nullptr;
    TFrameImage *MinImage = nullptr;
    TFrameImage *RestoreImage = nullptr;
    TFrameImage *MaxImage = nullptr;
    TFrameImage *CloseImage = nullptr;
    QWidget *BottomPanel = nullptr;
    TFrameImage *BottomLeftImage = nullptr;
    TFrameImage *BottomCenterImage = nullptr;
    TFrameImage *BottomRightImage = nullptr;
    QTimer *MenuTimer = nullptr;

    // --- The frame's state --------------------------------------------------
    bool Sizeable = true;
    std::array<QMenu *, MenuButtonCount> Menus{};
    int OpenMenuIndex = -1;
    int LastMenuIndex = -1;
    bool Resizing = false;
    int DownX = 0;
    int DownY = 0;
    bool Moving = false;
    int GrabX = 0;
    int GrabY = 0;
    // The menu bar's switch state, one for all frame windows: 1 watching,
    // 2 the open menu has been told to close and the menu of the button
    // under the pointer opens at the next tick.
    static int MenuState;

    void SetSizeable(bool on);
    void SetBorderCursors(bool on);
    // The screen less the task bar, asked afresh at each call.
    QRect GetWorkArea() const;

    // The one way this class changes the window's bounds: the size goes
    // through FormCanResize first (the position alone does not).
    void SetBounds(const QRect &bounds);
    // Refuses a size below 200 x 60; cuts one larger than the work area.
    bool FormCanResize(int &newWidth, int &newHeight);

    // --- Menu bar -----------------------------------------------------------
    TSpeedButton *FindMenuButton(int tag) const;
    void AddMenu(int index, QMenu *menu, const QString &caption);
    void MenuButtonClick(TSpeedButton *button);
    void MenuTimerTimer();
    // Opens the menu of `index` as its button's key does: the button's click,
    // with the menu's first item active (F10, Alt+letter, Left and Right).
    void OpenMenuByKey(int index);

    // --- Handlers -----------------------------------------------------------
    void TopPanelResize();
    void BottomPanelResize();
    void LeftImageMouseDown(Qt::MouseButton button, QPoint position);
    void LeftImageMouseMove(QPoint screen);
    void LeftImageMouseUp(Qt::MouseButton button);
    void RightImageMouseDown(Qt::MouseButton button, QPoint position);
    void RightImageMouseMove(QPoint screen);
    void RightImageMouseUp(Qt::MouseButton button);
    void TopImageMouseDown(Qt::MouseButton button, QPoint position);
    void TopImageMouseMove(QPoint screen);
    void TopImageMouseUp(Qt::MouseButton button);
    void BottomLeftImageMouseDown(Qt::MouseButton button, QPoint position);
    void BottomLeftImageMouseMove(QPoint screen);
    void BottomLeftImageMouseUp(Qt::MouseButton button);
    void BottomCenterImageMouseDown(Qt::MouseButton button, QPoint position);
    void BottomCenterImageMouseMove(QPoint screen);
    void BottomCenterImageMouseUp(Qt::MouseButton button);
    void BottomRightImageMouseDown(Qt::MouseButton button, QPoint position);
    void BottomRightImageMouseMove(QPoint screen);
    void BottomRightImageMouseUp(Qt::MouseButton button);
    void CaptionLabelMouseDown(Qt::MouseButton button, QPoint position);
    void CaptionLabelMouseMove(QPoint screen);
    void CaptionLabelMouseUp(Qt::MouseButton button);
    void CaptionLabelDblClick();
    void MinImageClick();
    void MaxImageClick();
    void RestoreImageClick();
    void CloseImageClick();

protected:
    // The window procedure: activation and window-state changes.
    bool event(QEvent *event) override;
    // Left and Right in an open menu move to the neighbouring menu.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateParts();
    void CreateMenuBar();
    void BindParts();
    void AlignParts();
    void BorderImageMouseDown(QPoint position);
    void BorderImageMouseUp();
    void DragBorder(frame::BorderPart part, const TFrameImage *picture, QPoint screen);
    void ShowTitleSet(const TFrameImage *left, const TFrameImage *center, const TFrameImage *right);
    void WindowStateChanged();

    int NeighbourMenu(int index, int step) const;

    int m_borderIcons = 0;
    // The next click of a menu button opens its menu with the first item active.
    bool m_openFirstItem = false;
    // The menu to open by key once the open one has closed; -1 none.
    int m_switchToMenu = -1;
};

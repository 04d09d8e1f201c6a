#pragma once
// A flat button that stays down or up as its owner says, drawn to sit on the
// frame's title band: the buttons of the frame's menu bar.

#include <QToolButton>

class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget *parent);

    int Tag = 0;
    // Each button has a group of its own in which all may be up, so it stays
    // down or up by itself; a click never toggles it.
    int GroupIndex = 0;
    bool AllowAllUp = true;

    bool Down() const { return m_down; }
    void SetDown(bool down);
    bool Hot() const { return m_hot; }
    // Whether the click being handled came from the button's key (its
    // Alt+letter) rather than the mouse; reading it clears it.
    bool TakeKeyClick();

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool m_down = false;
    // The pointer highlight. Enabling or disabling the button looks again
    // where the pointer is, so that a highlight left over from a popup's
    // grab (which hides the pointer's leaving) can be cleared.
    bool m_hot = false;
    bool m_keyClick = false;
};

#pragma once
// The ring that shows which control has the keyboard focus: a dark line
// round the control's edge and a light one just inside it. Whatever colour
// lies beside the ring, the window's grey outside or a field's slot colour
// inside, one of the two lines stands out from it by more than 3:1.
//
// It shows once the keyboard is in use and goes when the mouse is pressed,
// so a user who points and clicks sees the controls as they were. It is a
// focus frame to Qt, which leaves it out of what screen readers are told.

#include <QColor>
#include <QFocusFrame>
#include <QPointer>

class TFocusRing : public QFocusFrame {
public:
    static constexpr QRgb Dark = 0xff000000;
    static constexpr QRgb Light = 0xffffffff;

    // From now on the ring follows the application's focus.
    static void Install();
    // The ring of the moment, if one is shown; for tests.
    static TFocusRing *Shown();

    // Inside `around`, over its edge; made by Install's keeper.
    explicit TFocusRing(QWidget *around);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

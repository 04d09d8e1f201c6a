/*
 * Two inputs decide whether a ring is shown: the application's focus changes, and an
 * application-wide event filter that notes whether a key or a mouse button was pressed last. Both
 * lead to RingKeeper::Update, which hides the ring or lays it over the focused control. Install
 * needs an existing QApplication, since the keeper is its child and its filter.
 */
#include "widgets/FocusRing.h"

#include "base/Guard.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace {

// Follows the focus and whether the keyboard or the mouse was used last.
class RingKeeper : public QObject {
public:
    using QObject::QObject;

    void Follow(QWidget *now)
    {
        m_target = now;
        Update();
    }
    TFocusRing *Ring() const { return m_ring; }
    void SetRing(TFocusRing *ring) { m_ring = ring; }

    bool eventFilter(QObject *, QEvent *event) override
    {
        return Guard(false, [&] {
            const QEvent::Type type = event->type();
            // The filter sees events for the whole application, so the flag limits Update to the
            // press that switches between mouse and keyboard. Returning false lets the event go on
            // to its receiver.
            if (type == QEvent::KeyPress && !m_keyboard) {
                m_keyboard = true;
                Update();
            } else if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && m_keyboard) {
                m_keyboard = false;
                Update();
            }
            return false;
        });
    }

    void Update();

private:
    // Both pointers turn null when their widget is destroyed, the ring's too when it goes with its
    // control.
    QPointer<QWidget> m_target;
    QPointer<TFocusRing> m_ring;
    bool m_keyboard = false;
};

RingKeeper *keeper = nullptr;

// Controls inside popups (a drop-down list, a menu) show their own choice.
bool WantsRing(const QWidget *w)
{
    return w && !w->isWindow() && !(w->window()->windowType() == Qt::Popup) && w->isVisible();
}

} // namespace

TFocusRing::TFocusRing(QWidget *around)
    : QFocusFrame(around)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    around->installEventFilter(this);
}

void RingKeeper::Update()
{
    QWidget *target = m_keyboard && WantsRing(m_target) ? m_target.data() : nullptr;
    if (!target) {
        if (m_ring)
            m_ring->hide();
        return;
    }
    if (!m_ring || m_ring->parentWidget() != target) {
        delete m_ring;
        // Made anew inside each control it marks, so that it goes with it.
        m_ring = new TFocusRing(target);
    }
    m_ring->setGeometry(target->rect());
    m_ring->raise();
    m_ring->show();
}

void TFocusRing::Install()
{
    if (keeper)
        return;
    keeper = new RingKeeper(qApp);
    qApp->installEventFilter(keeper);
    QObject::connect(qApp, &QApplication::focusChanged, keeper,
                     Guarded([](QWidget *, QWidget *now) { keeper->Follow(now); }));
}

TFocusRing *TFocusRing::Shown()
{
    return keeper && keeper->Ring() && keeper->Ring()->isVisible() ? keeper->Ring() : nullptr;
}

bool TFocusRing::eventFilter(QObject *watched, QEvent *event)
{
    return Guard(false, [&] {
        // Update runs on focus and input changes only, so a control resized while it keeps the
        // focus needs this to stay framed.
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    });
}

void TFocusRing::paintEvent(QPaintEvent *)
{
    Guard([&] {
        QPainter painter(this);
        // A one-pixel pen reaches one pixel past the rectangle's width and height. For a 100 by 20
        // control outer is 99 by 19, so the dark line runs on columns 0 to 99 and the light one on
        // columns 1 to 98.
        const QRect outer = rect().adjusted(0, 0, -1, -1);
        painter.setPen(QColor::fromRgb(Dark));
        painter.drawRect(outer);
        painter.setPen(QColor::fromRgb(Light));
        painter.drawRect(outer.adjusted(1, 1, -1, -1));
    });
}

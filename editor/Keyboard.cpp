// The main window by keys alone. The colour buttons and the speed buttons
// take no focus and the scheme box is no tab stop, so they have paths of
// their own: F4 or Alt+Down in a colour field opens its colour dialog, as
// in a combo box, and F6 moves between the two panes of the window, the
// colour fields and the selection box (scheme box, delete button, swatch),
// as in any window with panes. On the swatch, Enter or Space starts the
// picker (see ColourPicker.cpp).
#include "editor/Unit1.h"

#include "base/Guard.h"
#include "editor/SlotDesigns.h"
#include "widgets/Edit.h"
#include "widgets/Shape.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <QToolButton>

namespace {

// Runs `disabled` when the control it watches is disabled.
class DisabledUnderFocus : public QObject {
public:
    DisabledUnderFocus(QWidget *control, std::function<void()> disabled)
        : QObject(control)
        , m_disabled(std::move(disabled))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return Guard(false, [&] {
            if (event->type() == QEvent::EnabledChange && !static_cast<QWidget *>(watched)->isEnabled())
                m_disabled();
            return false;
        });
    }

private:
    std::function<void()> m_disabled;
};

} // namespace

void TForm1::BindKeys()
{
    for (const SlotDesign &design : SlotDesigns) {
        TEdit *field = this->*design.field;
        for (const QKeySequence &keys : {QKeySequence(Qt::Key_F4), QKeySequence(Qt::ALT | Qt::Key_Down)}) {
            // Only while this field has the focus: the field's own keys.
            auto *open = new QShortcut(keys, field, nullptr, nullptr, Qt::WidgetShortcut);
            connect(open, &QShortcut::activated, this, Guarded(this, design.chooseColour));
        }
    }
    // The delete button goes disabled under the focus once its scheme is
    // gone (often while the question box still has the keyboard); the focus
    // stays in the selection box, on the scheme box, not wherever Qt's tab
    // chain would take it.
    connect(qApp, &QApplication::focusChanged, this, Guarded([this](QWidget *, QWidget *now) {
                if (now && now->window() == this)
                    m_deleteFocused = now == SpeedButton9;
            }));
    SpeedButton9->installEventFilter(new DisabledUnderFocus(SpeedButton9, [this] {
        if (!m_deleteFocused)
            return;
        m_deleteFocused = false;
        if (ComboBox1->isEnabled())
            ComboBox1->setFocus(Qt::OtherFocusReason);
        else
            Shape1->setFocus(Qt::OtherFocusReason);
    }));
    auto *next = new QShortcut(QKeySequence(Qt::Key_F6), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(next, &QShortcut::activated, this, Guarded([this] { MovePane(true); }));
    auto *back = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(back, &QShortcut::activated, this, Guarded([this] { MovePane(false); }));
}

std::vector<QWidget *> TForm1::SelectionPane() const
{
    std::vector<QWidget *> stops;
    for (QWidget *stop : {static_cast<QWidget *>(ComboBox1), static_cast<QWidget *>(SpeedButton9),
                          static_cast<QWidget *>(Shape1)})
        if (stop->isEnabled())
            stops.push_back(stop);
    return stops;
}

void TForm1::MovePane(bool forward)
{
    // While picking the keys belong to the picker.
    if (Timer1->isActive())
        return;
    const std::vector<QWidget *> stops = SelectionPane();
    QWidget *focus = QApplication::focusWidget();
    const auto at = std::find(stops.begin(), stops.end(), focus);
    const bool inSelection = focus == ComboBox1 || focus == SpeedButton9 || focus == Shape1;
    if (!inSelection) {
        // From the fields (or the base colour's check box): remember where to
        // come back to.
        if (focus && focus->window() == this)
            m_paneReturn = focus;
        if (!stops.empty())
            (forward ? stops.front() : stops.back())->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    if (at != stops.end()) {
        const auto index = at - stops.begin();
        const auto to = index + (forward ? 1 : -1);
        if (to >= 0 && to < qsizetype(stops.size())) {
            stops[size_t(to)]->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
    ReturnFromSelection();
}

void TForm1::ReturnFromSelection()
{
    QWidget *to = m_paneReturn;
    if (!to || !to->isEnabled() || !to->isVisible()) {
        to = nullptr;
        for (int k = 1; k <= SlotCount && !to; ++k)
            if (Field(k)->isEnabled())
                to = Field(k);
    }
    if (to)
        to->setFocus(Qt::ShortcutFocusReason);
}

int TForm1::PaneReturnSlot() const
{
    for (int k = 1; k <= SlotCount; ++k)
        if (m_paneReturn == Field(k))
            return k;
    return 0;
}

// The frame's menu bar: up to twelve flat buttons in the title band that
// behave like a menu bar. A click drops the button's menu below it; while a
// menu is open, the menu timer watches the pointer, and pointing at another
// button closes the open menu and opens that button's menu at the next tick.

#include "frame/NeoWin.h"

#include "base/Guard.h"
#include "frame/SpeedButton.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

#include <stdexcept>

namespace {

constexpr QLatin1StringView MenuButtonPrefix("MenuButton");
constexpr int FirstMenuButtonLeft = 81;
constexpr int MenuButtonTop = 25;
constexpr QSize MenuButtonSize{52, 16};
constexpr int MenuGap = 2; // between a button's bottom edge and its menu

// Key presses meant for whatever popup holds the keyboard when they are
// handled, as a menu loop takes them from the queue: the first Escape may
// close a submenu, so the second has to go to the menu below it.
class PopupKeyRelay : public QObject {
public:
    bool event(QEvent *event) override
    {
        return Guard(true, [&] {
            if (event->type() != QEvent::KeyPress)
                return QObject::event(event);
            if (QWidget *popup = QApplication::activePopupWidget())
                QCoreApplication::sendEvent(popup, event);
            return true;
        });
    }
};

QObject *KeyRelay()
{
    // Owned by the application, so that it goes before the application does.
    static QPointer<PopupKeyRelay> relay;
    if (!relay) {
        relay = new PopupKeyRelay;
        relay->setParent(QCoreApplication::instance());
    }
    return relay;
}

bool Inside(const QWidget *widget, QPoint screen)
{
    return widget->rect().contains(widget->mapFromGlobal(screen));
}

// A menu opened from the keyboard starts on its first item, so that the
// keys go on from there and a screen reader says where they are.
void ActivateFirstItem(QMenu *menu)
{
    for (QAction *item : menu->actions()) {
        if (!item->isSeparator() && item->isVisible() && item->isEnabled()) {
            menu->setActiveAction(item);
            return;
        }
    }
}

} // namespace

void TNeoForm::CreateMenuBar()
{
    // From the last to the first, so that a button lies above its right-hand
    // neighbour.
    for (int k = MenuButtonCount; k >= 1; --k) {
        auto *button = new TSpeedButton(TopPanel);
        button->setObjectName(MenuButtonPrefix + QString::number(k));
        button->Tag = k - 1;
        button->GroupIndex = k;
        button->AllowAllUp = true;
        button->setGeometry(
            QRect(QPoint(FirstMenuButtonLeft + MenuButtonSize.width() * (k - 1), MenuButtonTop), MenuButtonSize));
        button->hide();
        connect(button, &TSpeedButton::clicked, this, Guarded([this, button] { MenuButtonClick(button); }));
        MenuButtons[k - 1] = button;
    }
}

TSpeedButton *TNeoForm::FindMenuButton(int tag) const
{
    // The window owns every component made for it, its own controls
    // included, so the search goes through all of them in creation order.
    const QList<QObject *> components = findChildren<QObject *>();
    for (QObject *component : components) {
        if (qstrcmp(component->metaObject()->className(), "TSpeedButton") != 0)
            continue;
        if (!component->objectName().startsWith(MenuButtonPrefix))
            continue;
        auto *button = static_cast<TSpeedButton *>(component);
        if (button->Tag == tag)
            return button;
    }
    return nullptr;
}

void TNeoForm::AddMenu(int index, QMenu *menu, const QString &caption)
{
    if (index < 0 || index >= MenuButtonCount)
        throw std::out_of_range("AddMenu: menu index out of range");
    Menus[index] = menu;
    TSpeedButton *button = FindMenuButton(index);
    button->setText(caption);
    button->show();
    if (menu)
        menu->installEventFilter(this);
    // F10 opens the first menu, in a window that has one.
    if (index == 0 && !findChild<QShortcut *>(QStringLiteral("MenuBarKey"), Qt::FindDirectChildrenOnly)) {
        auto *key = new QShortcut(QKeySequence(Qt::Key_F10), this);
        key->setObjectName(QStringLiteral("MenuBarKey"));
        connect(key, &QShortcut::activated, this, Guarded([this] {
                    if (Menus[0] && !FindMenuButton(0)->isHidden())
                        OpenMenuByKey(0);
                }));
    }
}

void TNeoForm::OpenMenuByKey(int index)
{
    TSpeedButton *button = FindMenuButton(index);
    if (!button || button->isHidden() || !Menus[index])
        return;
    m_openFirstItem = true;
    MenuButtonClick(button);
}

int TNeoForm::NeighbourMenu(int index, int step) const
{
    for (int n = 1; n <= MenuButtonCount; ++n) {
        const int i = ((index + step * n) % MenuButtonCount + MenuButtonCount) % MenuButtonCount;
        const TSpeedButton *button = FindMenuButton(i);
        if (Menus[i] && button && !button->isHidden())
            return i;
    }
    return index;
}

bool TNeoForm::eventFilter(QObject *watched, QEvent *event)
{
    return Guard(false, [&] {
        if (event->type() != QEvent::KeyPress || OpenMenuIndex < 0 || watched != Menus[OpenMenuIndex])
            return TForm::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        auto *menu = static_cast<QMenu *>(watched);
        int step = 0;
        if (key->key() == Qt::Key_Left)
            step = -1;
        // Right on an item with a menu of its own opens that one instead.
        else if (key->key() == Qt::Key_Right && !(menu->activeAction() && menu->activeAction()->menu()))
            step = 1;
        if (step == 0 || key->modifiers() & ~Qt::KeypadModifier)
            return TForm::eventFilter(watched, event);
        const int next = NeighbourMenu(OpenMenuIndex, step);
        if (next == OpenMenuIndex)
            return true;
        m_switchToMenu = next;
        menu->close();
        return true;
    });
}

void TNeoForm::MenuButtonClick(TSpeedButton *button)
{
    const int t = button->Tag;
    QMenu *menu = Menus[t];
    const bool byKey = button->TakeKeyClick() || m_openFirstItem;
    m_openFirstItem = false;
    if (LastMenuIndex == t) {
        // The menu of this button closed while the pointer rested on it: this
        // click only raises the button.
        LastMenuIndex = -1;
        button->SetDown(false);
        return;
    }
    OpenMenuIndex = t;
    LastMenuIndex = t;
    const QPoint at = button->mapToGlobal(QPoint(0, button->height() + MenuGap));
    // Starting the timer anew also lets it tick inside the menu's loop when
    // this click comes from one of its own ticks.
    MenuTimer->start();
    button->SetDown(true);
    if (menu && byKey)
        QTimer::singleShot(0, menu, Guarded([menu] { ActivateFirstItem(menu); }));
    if (menu)
        menu->exec(at);
    OpenMenuIndex = -1;
    // No other menu is waiting to open, so nothing is left to watch: the
    // timer would otherwise wake the program ten times a second until the
    // pointer next crossed the bar.
    if (MenuState == 1)
        MenuTimer->stop();

    // Left or Right closed the menu: the bar moves on to the neighbour, and
    // this button comes up as after any menu that another replaces.
    if (m_switchToMenu >= 0) {
        const int next = m_switchToMenu;
        m_switchToMenu = -1;
        button->SetDown(false);
        button->repaint();
        LastMenuIndex = -1;
        QMetaObject::invokeMethod(this, Guarded([this, next] { OpenMenuByKey(next); }), Qt::QueuedConnection);
        return;
    }
    // The keyboard is back where it was before the menu; a popup's closing
    // does not tell screen readers so by itself.
    if (MenuState == 1 && isActiveWindow()) {
        if (QWidget *focused = focusWidget()) {
            QAccessibleEvent back(focused, QAccessible::Focus);
            QAccessible::updateAccessibility(&back);
        }
    }

    if (Inside(button, QCursor::pos()))
        return;
    // Disabling and enabling again clears the pointer highlight, which the
    // menu's grab kept the button from losing.
    button->setEnabled(false);
    button->setEnabled(true);
    button->SetDown(false);
    button->repaint();
    LastMenuIndex = -1;
}

void TNeoForm::MenuTimerTimer()
{
    const QPoint cursor = QCursor::pos();
    for (int i = 0; i < MenuButtonCount; ++i) {
        TSpeedButton *button = FindMenuButton(i);
        if (!button || button->isHidden())
            continue;
        if (!Inside(button, cursor))
            continue;
        if (i == OpenMenuIndex)
            continue;
        if (MenuState == 1) {
            if (OpenMenuIndex == -1) {
                MenuTimer->stop();
                return;
            }
            // Two presses, as a submenu may be open above the menu.
            for (int n = 0; n < 2; ++n)
                QCoreApplication::postEvent(KeyRelay(),
                                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            // A full interval before the next tick opens the new menu.
            MenuTimer->stop();
            MenuTimer->start();
            MenuState = 2;
            return;
        }
        MenuState = 1;
        MenuButtonClick(button);
        return;
    }
}

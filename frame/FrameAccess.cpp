/*
 * Builds the nodes that Qt's accessibility layer hands to screen readers for the frame's windows.
 * The factory at the end chooses a node class by a widget's type and its place under the form, and
 * leaves other widgets to Qt. The menu bar has no widget, so the title band asks for its node and
 * puts it where the first menu button stands, while the menu buttons name that same node as their
 * parent. Nodes that need the form hold it in a QPointer and test it, because a reader can keep a
 * node longer than the window lives. Actions are queued, never run inside the reader's call.
 */
#include "frame/FrameAccess.h"

#include "base/Guard.h"
#include "frame/FrameImage.h"
#include "frame/NeoWin.h"
#include "frame/SpeedButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMenu>
#include <QPointer>

namespace {

// A window's title as a screen reader should say it: the frame's captions
// are padded with blanks to sit where the title band wants them.
class WindowAccess : public QAccessibleWidget {
public:
    explicit WindowAccess(QWidget *window)
        : QAccessibleWidget(window, QAccessible::Window)
    {}
    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the window wins and goes through the base class; otherwise a
        // title such as "  Editor  " is read as "Editor".
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->windowTitle().trimmed();
        return QAccessibleWidget::text(t);
    }
};

TNeoForm *FormOfTitleBandPart(const QWidget *part)
{
    QWidget *band = part->parentWidget();
    // The part must sit directly in the band and the band directly in the form. The last test then
    // refuses pictures in any other panel of the form. `part` itself must not be null.
    auto *form = band ? qobject_cast<TNeoForm *>(band->parentWidget()) : nullptr;
    return form && form->TopPanel == band ? form : nullptr;
}

// The caption buttons: pictures that act on a click. Pressing them for a
// screen reader clicks them, after the reader's call has returned (closing
// a modal window would otherwise hold the reply).
class CaptionButtonAccess : public QAccessibleWidget {
public:
    CaptionButtonAccess(TFrameImage *picture, QString name)
        : QAccessibleWidget(picture, QAccessible::Button)
        , m_name(std::move(name))
    {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return m_name;
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action != pressAction())
            return;
        auto *picture = static_cast<TFrameImage *>(widget());
        // The picture is also the context object of the queued call, so Qt drops the call if the
        // picture is destroyed first, and the captured pointer is not used after that. Emitting
        // the signal directly needs no mouse press before it.
        QMetaObject::invokeMethod(picture, Guarded([picture] { emit picture->Click(); }), Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QString m_name;
};

// The menu bar itself has no widget: its buttons sit in the title band with
// the other parts. This node stands for it, between the band and the buttons.
class MenuBarAccess : public QAccessibleInterface {
public:
    explicit MenuBarAccess(TNeoForm *form)
        : m_form(form)
    {}
    bool isValid() const override { return m_form; }
    // With no object behind the node, Qt cannot find or delete it through a widget; MenuBarOf
    // registers it and keeps its id for that reason.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_form ? m_form->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_form ? QAccessible::queryAccessibleInterface(m_form->TopPanel) : nullptr;
    }
    int childCount() const override { return int(Buttons().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<TSpeedButton *> buttons = Buttons();
        // The index counts the buttons listed now, not their places in MenuButtons: with the first
        // button hidden, child 0 is the second one.
        if (index < 0 || index >= buttons.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(buttons[index]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        // A child that is no speed button casts to null, and since Buttons() holds no null the
        // answer is -1.
        return int(Buttons().indexOf(qobject_cast<TSpeedButton *>(child->object())));
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (TSpeedButton *button : Buttons()) {
            if (QRect(button->mapToGlobal(QPoint(0, 0)), button->size()).contains(x, y))
                return QAccessible::queryAccessibleInterface(button);
        }
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? QStringLiteral("菜单栏") : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        // Uniting with a null rectangle gives the other one, so the box starts at the first
        // button; without buttons it stays null.
        QRect box;
        for (TSpeedButton *button : Buttons())
            box |= QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        return box;
    }
    QAccessible::Role role() const override { return QAccessible::MenuBar; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_form || !m_form->isVisible())
            s.invisible = true;
        return s;
    }

    // The buttons that have a menu, left to right.
    QList<TSpeedButton *> Buttons() const
    {
        QList<TSpeedButton *> buttons;
        if (!m_form)
            return buttons;
        for (int i = 0; i < TNeoForm::MenuButtonCount; ++i) {
            TSpeedButton *button = m_form->MenuButtons[std::size_t(i)];
            // isHidden() is true just for a button hidden on its own account. Testing isVisible()
            // instead would empty the bar whenever the whole window is not showing.
            if (button && m_form->Menus[std::size_t(i)] && !button->isHidden())
                buttons.append(button);
        }
        return buttons;
    }

private:
    QPointer<TNeoForm> m_form;
};

// One bar node for each window, registered once so that it keeps its id.
QAccessibleInterface *MenuBarOf(TNeoForm *form)
{
    const char *const key = "tavrelMenuBarAccess";
    const QVariant known = form->property(key);
    // The form carries the id as a dynamic property. An id whose node no longer exists finds
    // nothing, and a new node is then made and its id stored over the old one.
    if (known.isValid()) {
        if (QAccessibleInterface *bar = QAccessible::accessibleInterface(known.value<QAccessible::Id>()))
            return bar;
    }
    auto *bar = new MenuBarAccess(form);
    // Registering passes ownership of the node to Qt's accessibility cache. It has to be deleted
    // by id when the form goes, as no widget's end would do it; the handler captures the id alone
    // and so touches neither form nor node.
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(bar);
    form->setProperty(key, QVariant::fromValue(id));
    QObject::connect(form, &QObject::destroyed, Guarded([id] { QAccessible::deleteAccessibleInterface(id); }));
    return bar;
}

// The title band: its children as Qt finds them, except that the menu
// buttons are reached through the menu bar, which takes their place.
class TitleBandAccess : public QAccessibleWidget {
public:
    TitleBandAccess(QWidget *band, TNeoForm *form)
        : QAccessibleWidget(band, QAccessible::Client)
        , m_form(form)
    {}
    int childCount() const override { return int(Children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QAccessibleInterface *> children = Children();
        return index >= 0 && index < children.size() ? children[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // The cast serves a pointer comparison only. It can match because Qt caches one interface
        // for each object and MenuBarOf returns the same bar each time.
        return int(Children().indexOf(const_cast<QAccessibleInterface *>(child)));
    }

private:
    QList<QAccessibleInterface *> Children() const
    {
        QList<QAccessibleInterface *> children;
        if (!m_form)
            return children;
        bool barPlaced = false;
        for (QObject *object : widget()->children()) {
            auto *part = qobject_cast<QWidget *>(object);
            // Layouts and other plain objects are children too, and so are popups with their own
            // window; none of them is a part of the band.
            if (!part || part->isWindow())
                continue;
            // The first speed button brings in the bar and the later ones are skipped. Children in
            // the order picture, button, button, picture thus give three nodes: picture, bar,
            // picture. Listing the buttons here as well would give them two parents.
            if (qobject_cast<TSpeedButton *>(part)) {
                if (!barPlaced) {
                    children.append(MenuBarOf(m_form));
                    barPlaced = true;
                }
                continue;
            }
            if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(part))
                children.append(iface);
        }
        return children;
    }

    QPointer<TNeoForm> m_form;
};

// A menu button, heard as the menu it drops: its items are its children, and
// pressing it opens the menu as its key does.
class MenuButtonAccess : public QAccessibleWidget {
public:
    MenuButtonAccess(TSpeedButton *button, TNeoForm *form)
        : QAccessibleWidget(button, QAccessible::PopupMenu)
        , m_form(form)
    {}
    QAccessibleInterface *parent() const override
    {
        return m_form ? MenuBarOf(m_form) : QAccessibleWidget::parent();
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            QString name = static_cast<TSpeedButton *>(widget())->text();
            // A text such as "文件(&F)" is read as "文件(F)".
            return name.remove(QLatin1Char('&'));
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.hasPopup = true;
        s.focusable = false;
        // Tag is the button's index in the form's menus, the same number that OpenMenuIndex holds
        // while its menu is open. Once the form is gone the node reports itself collapsed.
        if (m_form && m_form->OpenMenuIndex == Tag())
            s.expanded = true;
        else
            s.collapsed = true;
        return s;
    }
    int childCount() const override
    {
        // Count, child and index all come from the menu's own interface, so they agree with each
        // other; without a menu they are 0, null and -1.
        QAccessibleInterface *menu = MenuInterface();
        return menu ? menu->childCount() : 0;
    }
    QAccessibleInterface *child(int index) const override
    {
        QAccessibleInterface *menu = MenuInterface();
        return menu ? menu->child(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        QAccessibleInterface *menu = MenuInterface();
        return menu ? menu->indexOfChild(child) : -1;
    }
    QStringList actionNames() const override { return {pressAction(), showMenuAction()}; }
    void doAction(const QString &action) override
    {
        if (action != pressAction() && action != showMenuAction())
            return;
        TNeoForm *form = m_form;
        if (!form)
            return;
        // The index is read now because the button may be gone when the queued call runs. The form
        // is the call's context object, so its destruction cancels the call.
        const int index = Tag();
        // The menu runs its own loop: opened after the reader's call returns.
        QMetaObject::invokeMethod(form, Guarded([form, index] { form->OpenMenuByKey(index); }), Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString &action) const override
    {
        // The key comes from the ampersand in the text: "(&F)" gives Alt+F. A text without one
        // gives an empty sequence and no binding.
        const QKeySequence key = QKeySequence::mnemonic(static_cast<TSpeedButton *>(widget())->text());
        if (action != pressAction() || key.isEmpty())
            return {};
        return {key.toString(QKeySequence::NativeText)};
    }

private:
    int Tag() const { return static_cast<TSpeedButton *>(widget())->Tag; }
    QAccessibleInterface *MenuInterface() const
    {
        if (!m_form)
            return nullptr;
        const int tag = Tag();
        // The range is tested while the tag is still signed; a negative one cast to size_t would
        // become a huge index.
        if (tag < 0 || tag >= TNeoForm::MenuButtonCount)
            return nullptr;
        QMenu *menu = m_form->Menus[std::size_t(tag)];
        return menu ? QAccessible::queryAccessibleInterface(menu) : nullptr;
    }

    QPointer<TNeoForm> m_form;
};

// Qt may call this with the names of base classes too, so the name is ignored and the casts
// decide. Null means "not mine" and lets Qt try its other factories, ending with the standard
// widget node.
QAccessibleInterface *FrameAccessFactory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (auto *form = qobject_cast<TForm *>(widget))
        return new WindowAccess(form);
    if (auto *button = qobject_cast<TSpeedButton *>(widget)) {
        QWidget *band = button->parentWidget();
        auto *form = band ? qobject_cast<TNeoForm *>(band->parentWidget()) : nullptr;
        return form ? new MenuButtonAccess(button, form) : nullptr;
    }
    if (auto *picture = qobject_cast<TFrameImage *>(widget)) {
        TNeoForm *form = FormOfTitleBandPart(picture);
        if (!form)
            return nullptr;
        // The caption buttons are told apart by the form's own pointers, as they share one class.
        // Other pictures in the band fall through to null.
        if (picture == form->MinImage)
            return new CaptionButtonAccess(picture, QStringLiteral("最小化"));
        if (picture == form->MaxImage)
            return new CaptionButtonAccess(picture, QStringLiteral("最大化"));
        if (picture == form->RestoreImage)
            return new CaptionButtonAccess(picture, QStringLiteral("还原"));
        if (picture == form->CloseImage)
            return new CaptionButtonAccess(picture, QStringLiteral("关闭"));
        return nullptr;
    }
    if (QWidget *parent = widget->parentWidget()) {
        auto *form = qobject_cast<TNeoForm *>(parent);
        if (form && form->TopPanel == widget)
            return new TitleBandAccess(widget, form);
    }
    return nullptr;
}

} // namespace

void InstallFrameAccessibility()
{
    // Every window's constructor may call this, so the flag keeps it to one registration for the
    // process.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(FrameAccessFactory);
}

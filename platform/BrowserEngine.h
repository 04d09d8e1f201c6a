#pragma once
// The interface between the browser control and the browser engine library
// (engine/libtavrel_browser.so in the program folder). The engine costs hundreds of
// megabytes and several processes, so the program does not link it: the
// control loads the library when it is first shown and talks to it only
// through this header, which names no engine type.

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace browser {

// Raised whenever this header changes in a way that breaks a library built
// against an older one.
inline constexpr int InterfaceVersion = 1;

// The library's path in the program folder.
inline constexpr char EngineLibraryName[] = "engine/libtavrel_browser.so";

// What the engine asks of the program.
struct EngineHost {
    // A link or script that wants a new window (target '_blank'): the
    // address goes to the user's own web browser.
    std::function<void(const QUrl &address)> openNewWindow;
    // The extra stylesheet for the local page file about to load, drawing
    // its classic scroll-bar colours; empty for none.
    std::function<QString(const QString &localFile)> pageStyle;
    // A page load ended (false: it failed).
    std::function<void(bool ok)> loadFinished;
};

// One browser view, a widget that the control places inside itself.
class EngineView {
public:
    virtual ~EngineView() = default;
    virtual QWidget *Widget() = 0;
    virtual void Load(const QUrl &address) = 0;
    // Loads `address` again from its file, past any cache; loads it afresh
    // when the view has moved to another page.
    virtual void Reload(const QUrl &address) = 0;
};

// The library's one entry point. Returns nullptr when `version` is not the
// library's InterfaceVersion. The host must outlive the view.
using CreateEngineViewFunction = EngineView *(*)(int version, QWidget *parent, const EngineHost *host);
inline constexpr char CreateEngineViewSymbol[] = "TavrelCreateEngineView";

} // namespace browser

#include "FileDialog.h"

#include "Tavrel.h"
#include "Wait.h"

#include <thread>

namespace e2e {

void closeCompletionList(Windows &windows, Input &input, Screen &screen, WindowId dialog)
{
    std::this_thread::sleep_for(300ms);
    screen.waitUntilSteady(windows.geometry(dialog));
    for (int attempt = 0; attempt < 3 && completionListOpen(windows, dialog); ++attempt) {
        input.key("Escape");
        waitUntil([&] { return !completionListOpen(windows, dialog); }, 3s);
    }
}

bool completionListOpen(Windows &windows, WindowId dialog)
{
    const QRect frame = windows.geometry(dialog);
    for (const WindowInfo &window : windows.all()) {
        if (!window.viewable || window.id == dialog || window.title == tavrel::kApplicationTitle
            || window.title == tavrel::kMainWindowTitle)
            continue;
        // The list drops from the name field near the dialog's bottom; a tool
        // tip left over from the tool bar sits elsewhere.
        if (window.geometry.top() > frame.top() + frame.height() * 3 / 4 && window.geometry.left() > frame.left()
            && window.geometry.left() < frame.left() + frame.width() / 3 && window.geometry.width() > frame.width() / 3)
            return true;
    }
    return false;
}

void chooseInFileDialog(Windows &windows, Input &input, Screen &screen, const std::string &title,
                        const std::filesystem::path &path)
{
    const WindowId dialog = windows.waitForTitled(title, Visibility::Viewable);
    screen.waitUntilSteady(windows.geometry(dialog));
    input.moveTo(windows.geometry(dialog).center());
    windows.focus(dialog);
    input.typeText(path.string());
    for (int attempt = 0; attempt < 3; ++attempt) {
        closeCompletionList(windows, input, screen, dialog);
        input.key("Return");
        // Long enough for a loaded machine to close the dialog; only a Return
        // the completion list took leaves it open that long.
        if (waitUntil([&] { return !windows.isViewable(dialog); }, 15s))
            return;
    }
    windows.waitUntilNotViewable(dialog);
}

} // namespace e2e

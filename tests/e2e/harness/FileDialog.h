#pragma once

#include "Input.h"
#include "Screen.h"
#include "Windows.h"

#include <filesystem>
#include <string>

namespace e2e {

// Chooses `path` in the program's file dialog titled `title`: types the full
// path into the name field (which has the focus) and presses Return, then
// waits until the dialog has closed.
//
// The name field's completion list may pop up over the dialog at any moment
// while the folder is read, and a Return it receives only closes it. Escape
// is pressed only while the list is seen open, and Return is pressed again
// only while the dialog is still seen open after a long wait: a key sent
// after the dialog closed would go to whatever window comes next (a message
// box the choice brings up, say) and answer it unseen.
void chooseInFileDialog(Windows &windows, Input &input, Screen &screen, const std::string &title,
                        const std::filesystem::path &path);

// Whether the completion list of `dialog`'s name field is showing: a window
// of the program dropped from the bottom of the dialog, not a titled window
// of its own (a message box).
bool completionListOpen(Windows &windows, WindowId dialog);

// Closes the completion list of `dialog` if it shows, allowing it a moment
// to appear after typing.
void closeCompletionList(Windows &windows, Input &input, Screen &screen, WindowId dialog);

} // namespace e2e

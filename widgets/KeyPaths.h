#pragma once
// Ways out by key that Qt's controls lack.

#include <functional>

class QWidget;

// Ctrl+Tab and Ctrl+Shift+Tab move the focus on and back from `textBox`, a
// multi-line box in which Tab types a tab (Qt moves the focus only on a Tab
// without Ctrl).
void LeaveByCtrlTab(QWidget *textBox);

// Escape in `window`, wherever its focus is, runs `close`.
void CloseOnEscape(QWidget *window, std::function<void()> close);

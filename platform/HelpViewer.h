#pragma once
// The help viewer: shows a help document (HTML) in a window of its own. Like
// a system help viewer it is given a file name without a folder and finds the
// file by its own rules: the current folder first, then the program's folder.
// When it finds nothing it says so itself, in a message box.

#include <QString>

class QTextBrowser;
class QWidget;

// Opens the document at its contents (its beginning) and brings the help
// window forward. The window is made on first use and reused afterwards.
void ShowHelpContents(const QString &fileName);

// Where ShowHelpContents would find the file; empty when it finds none.
QString FindHelpFile(const QString &fileName);

// The help window and its browser, or nullptr before the first showing.
QWidget *HelpWindow();
QTextBrowser *HelpBrowser();

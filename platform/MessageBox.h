#pragma once
// Message boxes with the flags and results the program's windows use, and
// Chinese button captions.

#include <QString>

class QWidget;

enum : unsigned {
    MB_OK = 0x0,
    MB_YESNO = 0x4,
    MB_ICONSTOP = 0x10,
    MB_ICONERROR = MB_ICONSTOP,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};

enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Modal to the whole program; returns IDOK, IDYES or IDNO.
int MessageBox(const QString &text, const QString &caption, unsigned flags, QWidget *owner = nullptr);

#pragma once
// Text in the Windows code page for Simplified Chinese (GBK), the program's
// "ANSI" code page: the settings file, the list file and scheme files hold it.

#include <QByteArray>
#include <QString>

// The GBK bytes of a text. A character GBK cannot hold (and a lone surrogate)
// is written as "?", the way the Windows conversion fills in its default
// character, and *ok is set to false; otherwise *ok is true.
QByteArray ToGbk(const QString &text, bool *ok = nullptr);

// The text of GBK bytes. Never fails: each byte that does not start a valid
// GBK character (a stray trail byte, a lead byte without its trail, a lead
// byte at the end) becomes one U+FFFD and decoding goes on with the next
// byte, so the cost stays linear and the valid text around it is kept.
// NUL bytes decode to U+0000.
QString FromGbk(const QByteArray &bytes);

// Whether every character of the text has a GBK form.
bool IsGbkEncodable(const QString &text);

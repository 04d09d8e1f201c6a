#pragma once
// The settings file as the Windows profile-string services see it: an INI
// file of [sections] and key=value lines, read and written one key at a time.
//
// Section and key names compare without regard to case; a missing file,
// section or key reads as the default. A value reads without the blanks
// around it and without one pair of matching quotes (" or ') around it.
// When a section or key occurs twice, the first one counts. Text is GBK on
// disk. Section and key names are the program's own and hold no line break,
// "]" or "=".

#include <QByteArray>
#include <QString>

struct FileFault;

// The value of section/key in the bytes of an INI file, or `def` (less its
// trailing blanks) when there is none.
QString ReadProfileString(const QByteArray &file, const QString &section, const QString &key, const QString &def);

// The INI file with section/key set to value. Only that key's line changes
// (its first occurrence); every other byte stays as it was. A missing key is
// added after the last line of its section, a missing section at the end of
// the file; lines the function adds end in CR LF. So that the value reads
// back as written, a value with blanks at either end or with matching quotes
// around it is written in double quotes, and a line break in it becomes a
// space (it would otherwise start a line of its own). A character GBK
// cannot hold is written as "?".
QByteArray WriteProfileString(const QByteArray &file, const QString &section, const QString &key, const QString &value);

// ReadProfileString on the file at `path`; a file that cannot be read reads
// as missing.
QString GetProfileString(const QString &path, const QString &section, const QString &key, const QString &def);

// WriteProfileString on the file at `path`, replaced as a whole so that a
// failure never leaves half a file. The first write creates the file. Throws
// EPlatformError "Unable to write to <path>" when the file cannot be read
// (its other keys would be lost) or written; the file is then unchanged.
void SetProfileString(const QString &path, const QString &section, const QString &key, const QString &value,
                      const FileFault *fault = nullptr);

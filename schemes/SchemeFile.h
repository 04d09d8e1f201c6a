#pragma once
// Scheme files (".tvf"): the texts of slots 1 to 7, one to a line, each line
// ended by CR LF, in GBK. No name, no header, no base colour.

#include "editor/SlotTexts.h"

#include <QByteArray>
#include <QString>
#include <array>

// The seven lines of a scheme file: each text without the spaces and control
// characters at either end, cut to six characters; an empty text gives an
// empty line. A line break inside a text is written as a space, so the file
// always holds seven lines.
QByteArray SchemeFileBytes(const std::array<QString, 7> &texts);
QByteArray SchemeFileBytes(const SlotTexts &texts); // slots 1 to 7

// The texts of slots 1 to 7 in a scheme file: line k gives slot k, cut to its
// first six characters; lines after the seventh are ignored and slots that
// the file does not reach are empty. Lines end in CR LF or LF.
std::array<QString, 7> ParseSchemeFile(const QByteArray &bytes);

// The scheme file at `path` as the open command reads it: only its start, up
// to the end of the seventh line, so that a large file picked by mistake is
// not read whole. EPlatformError "Cannot open file %s" when it cannot be read
// (a folder included).
std::array<QString, 7> ReadSchemeFile(const QString &path);

#pragma once
// Scheme files (".tvf"): the texts of SchemeFileParts (slots 1 to 7), one to
// a line in table order, each line ended by CR LF, in GBK. No name, no
// header, no base colour.

#include "base/ColourParts.h"

#include <QByteArray>
#include <QString>

// The lines of a scheme file: each text without the spaces and control
// characters at either end, cut to six characters; an empty text gives an
// empty line. A line break inside a text is written as a space, so the file
// always holds one line a part. Only the parts of SchemeFileParts count.
QByteArray SchemeFileBytes(const SlotTexts &texts);

// The texts of SchemeFileParts in a scheme file: line k gives the k-th part,
// cut to its first six characters; lines after the last part are ignored
// and parts that the file does not reach are empty, as are the parts that
// scheme files do not keep. Lines end in CR LF or LF.
SlotTexts ParseSchemeFile(const QByteArray &bytes);

// A scheme file is seven short lines; a file beyond this is none.
inline constexpr qint64 MaxSchemeFileBytes = qint64(1) << 20;

// The scheme file at `path` as the open command reads it: only a regular
// file (a pipe would wait for a writer, a device never end), and none beyond
// MaxSchemeFileBytes, each with a message naming it; EPlatformError "Cannot
// open file %s" when it cannot be read (a folder included).
SlotTexts ReadSchemeFile(const QString &path);

#pragma once
// The stylesheet block in its four variants, made afresh from the eight field
// texts each time a command runs. Each variant is a list of lines; JoinLines
// turns one into the text that goes to the clipboard, a file or a page.

#include "base/SlotTexts.h"
#include "base/Website.h"

#include <QString>
#include <QStringList>

// "<!--" + WebsiteAddress() + "-->".
QString WebsiteCommentLine();

// The start and end markers that frame a block inserted into a page.
inline constexpr char StartMarker[] = "<!--start insert tavrel-->";
inline constexpr char EndMarker[] = "<!--end insert tavrel-->";

// The code window's text: the STYLE element with the base colour, ";" after
// every property, rows present from six characters on.
QStringList CodeViewLines(const SlotTexts &texts);

// The stylesheet file: the bare rule, no base colour, the comment line last.
QStringList ExportLines(const SlotTexts &texts);

// The whole preview page (ASCII apart from a Chinese note, meant to be written
// as GB2312/GBK). Any non-empty field gives its row; the base colour is the
// last declaration and has no ";". In this variant and the insertion block a
// "<" of a field text is written as the CSS escape "\3C ", so that no text
// can end the STYLE element.
QStringList PreviewLines(const SlotTexts &texts);

// The block written into a page, between the markers, no base colour;
// withHeadTag puts a "<head>" line first.
QStringList InsertionLines(const SlotTexts &texts, bool withHeadTag);

// Every line followed by CR LF, the last one too.
QString JoinLines(const QStringList &lines);

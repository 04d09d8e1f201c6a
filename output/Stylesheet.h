#pragma once
// The stylesheet block in its four variants, made afresh from the eight field
// texts each time a command runs. Each variant is a list of lines; JoinLines
// turns one into the text that goes to the clipboard, a file or a page.

#include "base/ColourParts.h"
#include "base/StylesheetForm.h"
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

// The modern part's CSS lines, the same in every variant: the colours come
// from ResolveSlotColours (base colour and system colours included), so no
// field text reaches them as it stands.
QStringList ModernRuleLines(const SlotTexts &texts);

// The comment line below the modern rules.
QString ContrastCommentLine(const SlotTexts &texts);

// Whether the two-colour thumb fails the contrast rule against the track.
bool ThumbContrastTooLow(const SlotTexts &texts);

// The variants in either form; Classic gives exactly the one-argument
// forms above. In the code view and the insertion the modern part is a
// second STYLE element after the first (in the insertion, inside the
// markers); the stylesheet file carries its rules after the classic rule
// and an empty block that ends the rule a CSS parser reads in the file's
// comment line;
// the preview page carries the second STYLE element before its body, whose
// note then says what today's browsers show.
QStringList CodeViewLines(const SlotTexts &texts, StylesheetForm form);
QStringList ExportLines(const SlotTexts &texts, StylesheetForm form);
QStringList PreviewLines(const SlotTexts &texts, StylesheetForm form);
QStringList InsertionLines(const SlotTexts &texts, bool withHeadTag, StylesheetForm form);

// Every line followed by CR LF, the last one too.
QString JoinLines(const QStringList &lines);

#pragma once
// The stylesheet block in its four variants, made afresh from the eight field
// texts each time a command runs. Each variant is a list of lines; JoinLines
// turns one into the text that goes to the clipboard, a file or a page.

#include "base/ColourParts.h"
#include "base/InsertMarkers.h"
#include "base/StylesheetForm.h"
#include "base/Website.h"
#include "output/Contrast.h"
#include "base/ModernStyle.h"
#include "output/ScrollbarStyle.h"

#include <QString>
#include <QStringList>

// "<!--" + WebsiteAddress() + "-->".
QString WebsiteCommentLine();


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
// The style's choices change the drawing (states, thickness), where it
// applies (the scope, and for Firefox its elements) and what follows it (the
// gutter, a contrast line for each state). The pseudo-elements sit inside
// "@media (forced-colors: none)", so that in forced-colours mode the browser
// draws its own bar. A dark twin adds, after everything else, the same
// drawing of its colours inside "@media (prefers-color-scheme: dark)" and
// its contrast lines, each beginning "Dark scheme, ".
QStringList ModernRuleLines(const SlotTexts &texts, const ModernStyle &style = {});

// A modern style resolved once: the drawing of the field texts and that of
// the dark twin, each part and state to its colour. The rules, their
// contrast comments, the check and the formats all read it.
struct ModernDrawing {
    BarDrawing main;
    std::optional<BarDrawing> dark;
    // The named themes, in the style's order: where each applies, and its drawing.
    struct Theme {
        QString selector;
        BarDrawing drawing;
    };
    QList<Theme> themes;

    // Every scheme's drawing: the main one, the twin, the themes.
    QList<const BarDrawing *> Schemes() const;
};
ModernDrawing ResolveModernDrawing(const SlotTexts &texts, const ModernStyle &style);

// The same rules for a resolved drawing; the style gives the scope, the
// gutter and where the twin applies. They are three runs of lines: the
// schemes' custom properties (the main scheme's on the root, the twin's
// under its condition, each named theme's on its selector), the drawing
// that reads them (the pseudo-elements inside the forced-colours guard,
// Firefox's colours, the gutter), and the contrast comments of every scheme.
QStringList ModernRuleLines(const ModernDrawing &drawing, const ModernStyle &style);
QStringList ModernPropertyLines(const ModernDrawing &drawing, const ModernStyle &style);
QStringList ModernDrawingLines(const ModernDrawing &drawing, const ModernStyle &style);
QStringList ModernCommentLines(const ModernDrawing &drawing);
// The contrast comment lines of one scheme's drawing that end those rules:
// the thumb's, then one for each state face the drawing has.
QStringList ModernCommentLines(const BarDrawing &drawing);

// The comment line below the modern rules.
QString ContrastCommentLine(const SlotTexts &texts);

// Whether the two-colour thumb fails the contrast rule against the track.
bool ThumbContrastTooLow(const SlotTexts &texts);

// The drawing's pairs (DrawingContrastPairs), then each state face that is
// set, named by the colour table:
//   thumb-hover    the hovered thumb's face against the track
//   thumb-pressed  the pressed thumb's face against the track
// and, with a dark twin, the same for the twin, each name after "dark-";
// then each named theme's, after "theme ", its selector and a blank
// ("theme [data-theme=forest] thumb-hover").
QList<ContrastPair> ModernContrastPairs(const SlotTexts &texts, const ModernStyle &style);
QList<ContrastPair> ModernContrastPairs(const ModernDrawing &drawing);

// For a bar whose buttons or thumb are under the 24 CSS pixels of a pointer
// target (WCAG 2.5.8; every width offered is): the line that says so in the
// check's report. Information only: it fails nothing and no stylesheet
// holds it.
QString TargetSizeLine(int width);
inline constexpr int TargetSize = 24;

// The variants in either form; Classic gives exactly the one-argument
// forms above. In the code view and the insertion the modern part is a
// second STYLE element after the first (in the insertion, inside the
// markers); the stylesheet file carries its rules after the classic rule
// and an empty block that ends the rule a CSS parser reads in the file's
// comment line;
// the preview page carries the second STYLE element before its body, whose
// note then says what today's browsers show.
// A modern style changes nothing of the Classic form.
QStringList CodeViewLines(const SlotTexts &texts, StylesheetForm form, const ModernStyle &style = {});
QStringList ExportLines(const SlotTexts &texts, StylesheetForm form, const ModernStyle &style = {});
QStringList PreviewLines(const SlotTexts &texts, StylesheetForm form, const ModernStyle &style = {});
QStringList InsertionLines(const SlotTexts &texts, bool withHeadTag, StylesheetForm form,
                           const ModernStyle &style = {});

// Every line followed by CR LF, the last one too.
QString JoinLines(const QStringList &lines);

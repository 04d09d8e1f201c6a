#pragma once
// The choices of the modern form beyond the classic bar: the colours of the
// modern style window's parts (the thumb's and the arrow buttons' faces
// under the pointer and while pressed ...), a thinner bar,
// the elements whose bars are drawn, and the room kept for the bar. The main
// window keeps them, the command-line tool reads them from its options, and
// every modern output draws them. A default ModernStyle is today's bar.

#include "base/ColourParts.h"
#include "base/HexColour.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The bar's thickness in pixels: 16 is the classic bar.
inline constexpr int ClassicBarWidth = 16;
inline constexpr int BarWidths[] = {16, 12, 8};
bool IsBarWidth(int width);
// Below this thickness the bar has no arrow buttons.
inline constexpr int ThinnestWithButtons = 12;

// Where the dark twin applies: where the reader's desktop is dark (the
// default), where the element's own colour scheme is dark (a page's
// `color-scheme`), or on the elements a selector list matches and all
// inside them, whatever the desktop says.
enum class DarkWhen { Os, ColorScheme, Selector };

// A named theme of the command-line tool: a second scheme's colours drawn
// on the elements `selector` matches and all inside them, the nearest
// themed ancestor deciding; its state colours are the main scheme's where
// `colours` leaves them unset.
struct SiteTheme {
    QString selector; // a selector list CheckScope accepts
    SlotTexts texts;
    PartColours colours; // its own states, unset for the main scheme's
    QString source; // the list name or file it came from, for messages
    bool operator==(const SiteTheme &) const = default;
};

// At most this many named themes: each adds a block of properties, and a
// site with more has lost track of them.
inline constexpr int MaxSiteThemes = 64;

struct ModernStyle {
    // The colours of ModernStyleParts, unset where not chosen; the other
    // parts stay unset.
    PartColours colours;
    int width = ClassicBarWidth; // one of BarWidths
    QString scope; // a selector list ScopeProblem accepts; empty: the whole page
    bool gutter = false; // scrollbar-gutter: stable on the scope
    // The dark twin: the colour texts of the scheme drawn where the reader
    // asks for dark pages (resolved as the main colours are), and the list
    // name it came from, for the settings; empty for none.
    std::optional<SlotTexts> dark;
    QString darkName;
    DarkWhen darkWhen = DarkWhen::Os;
    QString darkSelector; // with DarkWhen::Selector
    // The twin's own state colours (hover, pressed); unset, the twin takes
    // the main scheme's.
    PartColours darkColours;
    // The command line's named themes, in the order given.
    QList<SiteTheme> themes;

    bool operator==(const ModernStyle &) const = default;
};

// Why a scope text cannot go into a STYLE element of a page, or nothing when
// it is a selector list of type, class, id, attribute and pseudo-class
// selectors with combinators and commas (or empty).
struct ScopeProblem {
    enum Kind {
        Character, // a character no selector list needs: `text` names it
        Comment, // "/*"
        OpenQuote, // a quote that does not close: `text` is the quote
        Unbalanced, // a bracket or parenthesis without its partner: `text`
        EmptySelector, // nothing between two commas, or at either end
        Combinator, // a selector that begins or ends with a combinator: `text`
        PseudoElement, // "::"
    };
    Kind kind = Character;
    QString text;
    qsizetype at = 0; // where in the scope, from 0
};
std::optional<ScopeProblem> CheckScope(const QString &scope);

// The problem in one English sentence for the command line, naming the
// character: `"{" at 7 cannot stand in a scope` ...
QString ScopeProblemText(const ScopeProblem &problem);

// The selectors of an accepted scope list, each trimmed, commas inside
// brackets, parentheses and quotes left alone; empty for an empty scope.
QStringList ScopeSelectors(const QString &scope);

// The style in the settings file, section [Modern]: the colour of each of
// ModernSettingsParts at its key (Hover, Pressed ...) as six upper-case
// digits or empty, Width 16, 12 or 8, Scope the selector list,
// Gutter 1 or 0, Dark the twin's list name (the twin's colours are the
// list's; `dark` stays empty here). A value that is missing or that the window would refuse
// reads as the default.
ModernStyle ReadModernStyle(const QByteArray &settings);

// The settings with the style's keys written, each only when its value
// differs from the default or the key is there already: a file that never
// had other values stays byte for byte as it was.
QByteArray WriteModernStyle(const QByteArray &settings, const ModernStyle &style);

// The section and the keys beyond the table's colours.
inline constexpr char ModernSection[] = "Modern";
inline constexpr char WidthKey[] = "Width";
inline constexpr char ScopeKey[] = "Scope";
inline constexpr char GutterKey[] = "Gutter";
inline constexpr char DarkKey[] = "Dark";
inline constexpr char DarkWhenKey[] = "DarkWhen";
inline constexpr char DarkSelectorKey[] = "DarkSelector";
// The twin's state colours are kept at "Dark" + the part's own key
// ("DarkHover", "DarkPressed").
inline constexpr char DarkStatePrefix[] = "Dark";

// "os", "color-scheme", "selector": the settings' and the command line's
// names; nothing for another text.
const char *DarkWhenName(DarkWhen when);
std::optional<DarkWhen> DarkWhenNamed(QStringView name);

// The parts a twin or a named theme may give its own colour: the states.
bool IsStatePart(ColourPart part);

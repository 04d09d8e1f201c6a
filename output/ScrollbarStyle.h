#pragma once
// The styles that make a browser engine draw a page's scroll bars the way
// the classic browser drew its colour properties: 16-pixel bars whose
// buttons and thumb are raised boxes with a two-pixel bevel, arrow triangles
// in the arrow colour and a plain or checkered track, in the engine's own
// "::-webkit-scrollbar" pseudo-elements.

#include "base/ModernStyle.h"
#include "output/ScrollbarColours.h"

#include <QString>
#include <QStringList>

// The rules that draw the scroll bars of the elements `selectors` match
// ("html", "body *" ...; an empty selector for every element) in `colours`,
// one rule a line. Only colours go into them, so they are valid CSS
// whatever the colours came from.
QStringList ScrollbarStyleRuleLines(const QStringList &selectors, const ClassicScrollbarColours &colours);

// The drawing resolved: how thick the bar is and every part to its colour,
// the one value that the rules, the contrast notes, the check and the
// formats read. The default is the classic bar in no colours. At 12 pixels
// the buttons shrink with their arrows; at 8 the bar drops its buttons and
// keeps a one-pixel bevel (highlight top-left, dark shadow bottom-right).
// The state faces (hover, pressed) colour the thumb and the buttons.
struct BarDrawing {
    int thickness = ClassicBarWidth; // one of BarWidths
    // The classic parts as resolved; the modern style window's parts where
    // they are chosen.
    ClassicScrollbarColours colours;

    // The colour the part is drawn in: its own, or while unset the colour
    // of the part the table draws it as; nothing for a checkered track and
    // for a state that is not chosen.
    std::optional<Rgb> Drawn(ColourPart part) const;
    bool operator==(const BarDrawing &) const = default;
};

// The drawing of field texts in a style: the classic parts resolved as
// ResolveSlotColours does, the style's own parts and width.
BarDrawing ResolveDrawing(const SlotTexts &texts, const ModernStyle &style);

QStringList ScrollbarStyleRuleLines(const QStringList &selectors, const BarDrawing &drawing);

// The modern drawing written once for every scheme it serves: the same
// rules, with every colour read from a custom property (PartProperty), so
// that a scheme, a theme or a site's own later rule sets the colours by
// setting the properties, and the nearest ancestor that sets them decides.
// What the schemes ask of it beyond the thickness: whether one of them
// checkers its track (the rules then read TrackPatternProperty, a pattern
// over the track colour), whether one gives the corner a colour of its own,
// and which states one of them colours.
struct VariableDrawing {
    int thickness = ClassicBarWidth;
    bool checker = false;
    bool corner = false;
    QList<ColourPart> states; // in table order
    bool operator==(const VariableDrawing &) const = default;
};
VariableDrawing VariablesOf(const QList<const BarDrawing *> &schemes);

// "--tavrel-" + the part's variable.
QString PartProperty(ColourPart part);
inline constexpr char TrackPatternProperty[] = "--tavrel-track-pattern";

QStringList VariableRuleLines(const QStringList &selectors, const VariableDrawing &drawing);

// One scheme's values of the properties those rules read, name and value,
// in FormatPartOrder, the pattern after the track: the classic parts as
// drawn (a checkered track's colour the even mix of highlight and face, as
// the two-colour form has it), the corner and each state as drawn, the
// face where the scheme leaves them unset.
struct PropertyValue {
    QString name;
    QString value;
};
QList<PropertyValue> PropertyValues(const BarDrawing &scheme, const VariableDrawing &drawing);

// The same rules as one text, each ended by a line feed.
QString ScrollbarStyleRules(const QStringList &selectors, const ClassicScrollbarColours &colours);

// The extra stylesheet for a page (its bytes, and the address that its
// relative links start from): the page's own scroll bars in the colours of
// the ruling element (BODY in quirks mode, HTML otherwise), and the bars
// inside the body in the body's colours. Empty when the page sets none of
// the properties, so that it keeps the engine's ordinary scroll bars, and
// empty when one of its own stylesheets (inline or linked) already draws the
// bars through the pseudo-elements.
QString PageScrollbarStyle(const QByteArray &page, const QUrl &address, const StylesheetReader &readLinked);

// The same for the page file at `path`; linked stylesheets are read when
// they are local files.
QString PageScrollbarStyleForFile(const QString &path);

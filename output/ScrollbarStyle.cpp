#include "output/ScrollbarStyle.h"

#include "output/Contrast.h"
#include "output/PageEncoding.h"

#include <QAnyStringView>
#include <QFile>

#include <type_traits>

namespace {

// A bar is 16 pixels thick and each arrow button 16 x 16 (the rules below
// write it out); the shortest thumb the classic bar draws is 8 pixels.
constexpr int BarThickness = 16;
// Pages and stylesheets larger than this are not read for colours.
constexpr qint64 MaxReadBytes = 8 * 1024 * 1024;

// Inside a data address "#" would start the fragment.
const QLatin1String SvgHash("%23");

QString SvgImage(int width, int height, const QString &body)
{
    // Built by concatenation: the escapes "%3C" and "%3E" would read as
    // QString::arg() markers.
    return QLatin1String("url(\"data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' width='")
           + QString::number(width) + QLatin1String("' height='") + QString::number(height)
           + QLatin1String("' shape-rendering='crispEdges'%3E") + body + QLatin1String("%3C/svg%3E\")");
}

struct Row {
    int x, y, w, h;
};

// The arrow triangles in a 16 x 16 button: rows (or columns) of 1, 3, 5 and 7
// pixels, the up arrow's tip at (7, 5); the other three are its mirror
// images and turns about the button's centre.
constexpr Row UpArrow[] = {{7, 5, 1, 1}, {6, 6, 3, 1}, {5, 7, 5, 1}, {4, 8, 7, 1}};
constexpr Row DownArrow[] = {{4, 7, 7, 1}, {5, 8, 5, 1}, {6, 9, 3, 1}, {7, 10, 1, 1}};
constexpr Row LeftArrow[] = {{5, 7, 1, 1}, {6, 6, 1, 3}, {7, 5, 1, 5}, {8, 4, 1, 7}};
constexpr Row RightArrow[] = {{7, 4, 1, 7}, {8, 5, 1, 5}, {9, 6, 1, 3}, {10, 7, 1, 1}};
// The same in a 12 x 12 button: rows of 1, 3 and 5 pixels, the tip at (5, 4),
// so the arrow sits in its smaller button as the classic one does.
constexpr Row UpArrow12[] = {{5, 4, 1, 1}, {4, 5, 3, 1}, {3, 6, 5, 1}};
constexpr Row DownArrow12[] = {{3, 5, 5, 1}, {4, 6, 3, 1}, {5, 7, 1, 1}};
constexpr Row LeftArrow12[] = {{4, 5, 1, 1}, {5, 4, 1, 3}, {6, 3, 1, 5}};
constexpr Row RightArrow12[] = {{5, 3, 1, 5}, {6, 4, 1, 3}, {7, 5, 1, 1}};

// The path of one arrow's rows, the same for every colour.
template <std::size_t N> QString ArrowPath(const Row (&rows)[N])
{
    QString path;
    for (const Row &r : rows)
        path += QStringLiteral("M%1 %2h%3v%4h-%3z").arg(r.x).arg(r.y).arg(r.w).arg(r.h);
    return path;
}

QString ArrowImage(int size, const QString &path, Rgb colour)
{
    return SvgImage(size, size,
                    QLatin1String("%3Cpath fill='") + HexColourText(colour, SvgHash) + QLatin1String("' d='") + path
                        + QLatin1String("'/%3E"));
}

// The track without a colour of its own: highlight and face in a 2 x 2
// checkerboard, highlight in the top-left pixel.
QString CheckerImage(Rgb highlight, Rgb face)
{
    return SvgImage(2, 2,
                    QLatin1String("%3Crect width='2' height='2' fill='") + HexColourText(face, SvgHash)
                        + QLatin1String("'/%3E%3Cpath fill='") + HexColourText(highlight, SvgHash)
                        + QLatin1String("' d='M0 0h1v1H0zM1 1h1v1H1z'/%3E"));
}

// The raised box. The first shadow is painted on top, so the bottom-right
// lines own the shared corners: the outer bottom-right line in dark shadow,
// the outer top-left in 3D light, the inner bottom-right in shadow and the
// inner top-left in highlight.
QString Bevel(const ClassicScrollbarColours &c)
{
    return QLatin1String("inset -1px -1px ") + HexColourText(c.At(ColourPart::DarkShadow)) + QLatin1String(",inset 1px 1px ")
           + HexColourText(c.At(ColourPart::Light3d)) + QLatin1String(",inset -2px -2px ") + HexColourText(c.At(ColourPart::Shadow))
           + QLatin1String(",inset 2px 2px ") + HexColourText(c.At(ColourPart::Highlight));
}

// A thin thumb has room for one line a side: the lightest and the darkest of
// the four, so that it still reads as raised.
QString ThinBevel(const ClassicScrollbarColours &c)
{
    return QLatin1String("inset -1px -1px ") + HexColourText(c.At(ColourPart::DarkShadow)) + QLatin1String(",inset 1px 1px ")
           + HexColourText(c.At(ColourPart::Highlight));
}


// A pseudo-element after the selectors, in up to three pieces
// ("::-webkit-scrollbar-button:single-button", ":vertical:decrement",
// ":active"), joined only inside the rule.
struct Pseudo {
    QLatin1String element, more = {}, state = {};

    qsizetype size() const { return element.size() + more.size() + state.size(); }
};

void Append(QString &text, QAnyStringView piece)
{
    piece.visit([&text](auto view) {
        if constexpr (std::is_same_v<decltype(view), QUtf8StringView>)
            text += QString::fromUtf8(view.data(), view.size());
        else
            text += view;
    });
}

// One rule a line: every selector before each pseudo-element, then the
// declarations, given as the pieces they are written from. Each rule is
// one string of its final size: a stylesheet holds some forty of them and
// is made afresh at every command. The selectors' length is counted once
// for all the rules.
class RuleWriter {
public:
    explicit RuleWriter(const QStringList &selectors)
        : m_selectors(selectors)
    {
        for (const QString &selector : selectors)
            m_selectorsSize += selector.size() + 1;
    }

    QString operator()(std::initializer_list<Pseudo> pseudos, std::initializer_list<QAnyStringView> declarations) const
    {
        qsizetype size = 2;
        for (const Pseudo &pseudo : pseudos)
            size += m_selectorsSize + pseudo.size() * m_selectors.size();
        for (QAnyStringView piece : declarations)
            size += piece.size();
        QString text;
        text.reserve(size);
        for (const Pseudo &pseudo : pseudos) {
            for (const QString &selector : m_selectors) {
                if (!text.isEmpty())
                    text += u',';
                text += selector;
                text += pseudo.element;
                text += pseudo.more;
                text += pseudo.state;
            }
        }
        text += u'{';
        for (QAnyStringView piece : declarations)
            Append(text, piece);
        text += u'}';
        return text;
    }

private:
    const QStringList &m_selectors;
    qsizetype m_selectorsSize = 0;
};

const QLatin1String Button("::-webkit-scrollbar-button:single-button");
const QLatin1String Thumb("::-webkit-scrollbar-thumb");

} // namespace

std::optional<Rgb> BarDrawing::Drawn(ColourPart part) const
{
    if (colours[part])
        return colours[part];
    if (const std::optional<ColourPart> as = InfoOf(part).unsetDrawnAs)
        return colours[*as];
    return std::nullopt;
}

BarDrawing ResolveDrawing(const SlotTexts &texts, const ModernStyle &style)
{
    BarDrawing drawing{style.width, ResolveSlotColours(texts)};
    for (ColourPart part : ModernStyleParts)
        drawing.colours[part] = style.colours[part];
    return drawing;
}

QStringList ScrollbarStyleRuleLines(const QStringList &selectors, const ClassicScrollbarColours &colours)
{
    BarDrawing drawing;
    drawing.colours = colours;
    return ScrollbarStyleRuleLines(selectors, drawing);
}

QStringList ScrollbarStyleRuleLines(const QStringList &selectors, const BarDrawing &drawing)
{
    const ClassicScrollbarColours &c = drawing.colours;
    const QString face = HexColourText(c.At(ColourPart::Face));
    const QString track = c[ColourPart::Track] ? HexColourText(*c[ColourPart::Track])
                                               : CheckerImage(c.At(ColourPart::Highlight), c.At(ColourPart::Face))
                                                     + QLatin1String(" repeat");
    const RuleWriter rule(selectors);
    const int size = drawing.thickness;
    const QString px = QString::number(size) + QLatin1String("px");
    const bool buttons = size >= ThinnestWithButtons;
    static const QString upPath = ArrowPath(UpArrow), downPath = ArrowPath(DownArrow), leftPath = ArrowPath(LeftArrow),
                         rightPath = ArrowPath(RightArrow);
    static const QString upPath12 = ArrowPath(UpArrow12), downPath12 = ArrowPath(DownArrow12),
                         leftPath12 = ArrowPath(LeftArrow12), rightPath12 = ArrowPath(RightArrow12);
    const bool classic = size == BarThickness;
    QStringList lines;
    lines.reserve(20);
    auto arrow = [&](const char *direction, const QString &path) {
        lines << rule({{Button, QLatin1String(direction)}},
                      {QLatin1String("background-image:"), ArrowImage(size, path, c.At(ColourPart::Arrow))});
    };

    lines << rule({{QLatin1String("::-webkit-scrollbar")}},
                  {QLatin1String("width:"), px, QLatin1String(";height:"), px, QLatin1String(";background-color:"), face})
          << rule({{QLatin1String("::-webkit-scrollbar-track")}}, {QLatin1String("background:"), track})
          << rule({{QLatin1String("::-webkit-scrollbar-track-piece")}}, {QLatin1String("background:transparent")})
          // The classic bar darkens the piece of track held down; the dark
          // shadow stands in for its inverted pattern.
          << rule({{QLatin1String("::-webkit-scrollbar-track-piece:active")}},
                  {QLatin1String("background:"), HexColourText(c.At(ColourPart::DarkShadow))});
    if (buttons) {
        // Thumb and buttons are the same raised box.
        lines << rule({{Thumb}, {Button}}, {QLatin1String("background-color:"), face, QLatin1String(";box-shadow:"), Bevel(c)})
              << rule({{Thumb}}, {QLatin1String("min-width:8px;min-height:8px")})
              << rule({{Button}}, {QLatin1String("display:block;width:"), px, QLatin1String(";height:"), px,
                                   QLatin1String(";background-repeat:no-repeat")});
        arrow(":vertical:decrement", classic ? upPath : upPath12);
        arrow(":vertical:increment", classic ? downPath : downPath12);
        arrow(":horizontal:decrement", classic ? leftPath : leftPath12);
        arrow(":horizontal:increment", classic ? rightPath : rightPath12);
        // A pressed button goes flat: a one-pixel frame in the shadow colour
        // and the arrow one pixel to the right and down.
        lines << rule({{Button, QLatin1String(":active")}},
                      {QLatin1String("box-shadow:inset 0 0 0 1px "), HexColourText(c.At(ColourPart::Shadow)),
                       QLatin1String(";background-position:1px 1px")})
              << rule({{QLatin1String("::-webkit-scrollbar-button:double-button")}}, {QLatin1String("display:none")});
    } else {
        lines << rule({{Thumb}}, {QLatin1String("background-color:"), face, QLatin1String(";box-shadow:"), ThinBevel(c)})
              << rule({{Thumb}}, {QLatin1String("min-width:8px;min-height:8px")});
    }
    lines << rule({{QLatin1String("::-webkit-scrollbar-corner")}},
                  {QLatin1String("background:"), HexColourText(drawing.Drawn(ColourPart::Corner).value_or(0))});
    // The states come last, so that they win over the faces above; pressed
    // after hover, as a pressed part is under the pointer as well.
    for (const ColourPartInfo &info : ColourParts) {
        if (!info.statePseudoClass || !c[info.part])
            continue;
        const QLatin1String name(info.statePseudoClass);
        const QString colour = HexColourText(*c[info.part]);
        lines << (buttons ? rule({{Thumb, name}, {Button, name}}, {QLatin1String("background-color:"), colour})
                          : rule({{Thumb, name}}, {QLatin1String("background-color:"), colour}));
    }
    return lines;
}

namespace {

// Made once, as PartProperty's names are: the rules read them many times over.
const QString &Var(ColourPart part)
{
    static const PartSet<QString> vars = [] {
        PartSet<QString> made;
        for (const ColourPartInfo &info : ColourParts)
            made[info.part] = QLatin1String("var(") + PartProperty(info.part) + u')';
        return made;
    }();
    return vars[part];
}

// Rows of arrow pixels as background layers: each row a layer of the
// arrow colour, sized and placed as the row; `shift` moves them all, as a
// pressed button moves its arrow one pixel right and down.
template <std::size_t N> QString ArrowSizes(const Row (&rows)[N])
{
    QString text;
    for (const Row &r : rows)
        text += (text.isEmpty() ? QString() : QStringLiteral(",")) + QStringLiteral("%1px %2px").arg(r.w).arg(r.h);
    return text;
}

template <std::size_t N> QString ArrowPositions(const Row (&rows)[N], int shift)
{
    QString text;
    for (const Row &r : rows)
        text += (text.isEmpty() ? QString() : QStringLiteral(","))
                + QStringLiteral("%1px %2px").arg(r.x + shift).arg(r.y + shift);
    return text;
}

// One arrow's layers, the same for every drawing: made once.
struct ArrowLayers {
    QString sizes, at, pressedAt;
};

template <std::size_t N> ArrowLayers LayersOf(const Row (&rows)[N])
{
    return {ArrowSizes(rows), ArrowPositions(rows, 0), ArrowPositions(rows, 1)};
}

QString TrackPattern(const QString &a, const QString &b)
{
    QString text;
    text.reserve(40 + 2 * (a.size() + b.size()));
    text += QLatin1String("conic-gradient(");
    text += a;
    text += QLatin1String(" 25%,");
    text += b;
    text += QLatin1String(" 0 50%,");
    text += a;
    text += QLatin1String(" 0 75%,");
    text += b;
    text += QLatin1String(" 0)");
    return text;
}

} // namespace

QString PartProperty(ColourPart part)
{
    // Made once: the rules name these properties many times over.
    static const PartSet<QString> names = [] {
        PartSet<QString> made;
        for (const ColourPartInfo &info : ColourParts) {
            if (info.variable)
                made[info.part] = QLatin1String("--tavrel-") + QLatin1String(info.variable);
        }
        return made;
    }();
    const QString &name = names[part];
    return name.isNull() ? QLatin1String("--tavrel-") + QLatin1String(InfoOf(part).variable) : name;
}

VariableDrawing VariablesOf(const QList<const BarDrawing *> &schemes)
{
    VariableDrawing drawing;
    if (!schemes.isEmpty())
        drawing.thickness = schemes.first()->thickness;
    for (const BarDrawing *scheme : schemes) {
        drawing.checker = drawing.checker || !scheme->colours[ColourPart::Track];
        drawing.corner = drawing.corner || scheme->colours[ColourPart::Corner].has_value();
    }
    for (const ColourPartInfo &info : ColourParts) {
        if (!info.statePseudoClass)
            continue;
        for (const BarDrawing *scheme : schemes) {
            if (scheme->colours[info.part]) {
                drawing.states << info.part;
                break;
            }
        }
    }
    return drawing;
}

QList<PropertyValue> PropertyValues(const BarDrawing &scheme, const VariableDrawing &drawing)
{
    const ClassicScrollbarColours &c = scheme.colours;
    QList<PropertyValue> values;
    values.reserve(qsizetype(std::size(FormatPartOrder)) + 1);
    for (ColourPart part : FormatPartOrder) {
        const ColourPartInfo &info = InfoOf(part);
        if (!info.variable)
            continue;
        std::optional<Rgb> colour;
        if (info.window == PartWindow::Main) {
            colour = part == ColourPart::Track ? FlatTrackColour(c) : c.At(part);
        } else if (part == ColourPart::Corner) {
            if (drawing.corner)
                colour = scheme.Drawn(part);
        } else if (drawing.states.contains(part)) {
            colour = c[part].value_or(c.At(ColourPart::Face));
        }
        if (!colour)
            continue;
        values << PropertyValue{PartProperty(part), HexColourText(*colour)};
        if (part == ColourPart::Track && drawing.checker) {
            // A track of its own colour shows through a clear pattern.
            const bool checkered = !c[ColourPart::Track];
            const QString a = checkered ? HexColourText(c.At(ColourPart::Face)) : QStringLiteral("transparent");
            const QString b = checkered ? HexColourText(c.At(ColourPart::Highlight)) : QStringLiteral("transparent");
            values << PropertyValue{QLatin1String(TrackPatternProperty), TrackPattern(a, b)};
        }
    }
    return values;
}

QStringList VariableRuleLines(const QStringList &selectors, const VariableDrawing &drawing)
{
    const RuleWriter rule(selectors);
    const QString &face = Var(ColourPart::Face);
    static const QString checkerTrack = QLatin1String("var(") + QLatin1String(TrackPatternProperty)
                                        + QLatin1String(") 0 0/2px 2px,") + Var(ColourPart::Track);
    const QString &track = drawing.checker ? checkerTrack : Var(ColourPart::Track);
    const int size = drawing.thickness;
    const QString px = QString::number(size);
    const bool buttons = size >= ThinnestWithButtons;
    const bool classic = size == BarThickness;

    QStringList lines;
    lines.reserve(20 + drawing.states.size());
    lines << rule({{QLatin1String("::-webkit-scrollbar")}},
                  {QLatin1String("width:"), px, QLatin1String("px;height:"), px, QLatin1String("px;background-color:"),
                   face})
          << rule({{QLatin1String("::-webkit-scrollbar-track")}}, {QLatin1String("background:"), track})
          << rule({{QLatin1String("::-webkit-scrollbar-track-piece")}}, {QLatin1String("background:transparent")})
          << rule({{QLatin1String("::-webkit-scrollbar-track-piece:active")}},
                  {QLatin1String("background:"), Var(ColourPart::DarkShadow)});
    if (buttons) {
        static const QString bevel = QLatin1String("inset -1px -1px ") + Var(ColourPart::DarkShadow)
                                     + QLatin1String(",inset 1px 1px ") + Var(ColourPart::Light3d)
                                     + QLatin1String(",inset -2px -2px ") + Var(ColourPart::Shadow)
                                     + QLatin1String(",inset 2px 2px ") + Var(ColourPart::Highlight);
        // The arrow is rows of plain colour: a gradient from the arrow's
        // colour to itself, one background layer a row.
        auto layersOf = [](int rows) {
            const QString layer = QLatin1String("linear-gradient(") + Var(ColourPart::Arrow) + u','
                                  + Var(ColourPart::Arrow) + u')';
            QString layers;
            for (int i = 0; i < rows; ++i)
                layers += (i ? QStringLiteral(",") : QString()) + layer;
            return layers;
        };
        static const QString layers16 = layersOf(int(std::size(UpArrow))),
                             layers12 = layersOf(int(std::size(UpArrow12)));
        static const ArrowLayers up = LayersOf(UpArrow), down = LayersOf(DownArrow), left = LayersOf(LeftArrow),
                                 right = LayersOf(RightArrow);
        static const ArrowLayers up12 = LayersOf(UpArrow12), down12 = LayersOf(DownArrow12),
                                 left12 = LayersOf(LeftArrow12), right12 = LayersOf(RightArrow12);
        lines << rule({{Thumb}, {Button}}, {QLatin1String("background-color:"), face, QLatin1String(";box-shadow:"), bevel})
              << rule({{Thumb}}, {QLatin1String("min-width:8px;min-height:8px")})
              << rule({{Button}}, {QLatin1String("display:block;width:"), px, QLatin1String("px;height:"), px,
                                   QLatin1String("px;background-repeat:no-repeat;background-image:"),
                                   classic ? layers16 : layers12})
              // A pressed button goes flat: a one-pixel frame in the shadow
              // colour, and the arrow one pixel to the right and down.
              << rule({{Button, QLatin1String(":active")}},
                      {QLatin1String("box-shadow:inset 0 0 0 1px "), Var(ColourPart::Shadow)});
        auto arrow = [&](const char *direction, const ArrowLayers &layers) {
            const QLatin1String place(direction);
            lines << rule({{Button, place}}, {QLatin1String("background-size:"), layers.sizes,
                                              QLatin1String(";background-position:"), layers.at})
                  << rule({{Button, place, QLatin1String(":active")}},
                          {QLatin1String("background-position:"), layers.pressedAt});
        };
        arrow(":vertical:decrement", classic ? up : up12);
        arrow(":vertical:increment", classic ? down : down12);
        arrow(":horizontal:decrement", classic ? left : left12);
        arrow(":horizontal:increment", classic ? right : right12);
        lines << rule({{QLatin1String("::-webkit-scrollbar-button:double-button")}}, {QLatin1String("display:none")});
    } else {
        lines << rule({{Thumb}}, {QLatin1String("background-color:"), face, QLatin1String(";box-shadow:inset -1px -1px "),
                                  Var(ColourPart::DarkShadow), QLatin1String(",inset 1px 1px "),
                                  Var(ColourPart::Highlight)})
              << rule({{Thumb}}, {QLatin1String("min-width:8px;min-height:8px")});
    }
    lines << rule({{QLatin1String("::-webkit-scrollbar-corner")}},
                  {QLatin1String("background:"), drawing.corner ? Var(ColourPart::Corner) : face});
    // The states come last, so that they win over the faces above; pressed
    // after hover, as a pressed part is under the pointer as well.
    for (ColourPart part : drawing.states) {
        const QLatin1String name(InfoOf(part).statePseudoClass);
        lines << (buttons ? rule({{Thumb, name}, {Button, name}}, {QLatin1String("background-color:"), Var(part)})
                          : rule({{Thumb, name}}, {QLatin1String("background-color:"), Var(part)}));
    }
    return lines;
}

QString ScrollbarStyleRules(const QStringList &selectors, const ClassicScrollbarColours &colours)
{
    QString css;
    for (const QString &line : ScrollbarStyleRuleLines(selectors, colours))
        css += line + u'\n';
    return css;
}

QString PageScrollbarStyle(const QByteArray &page, const QUrl &address, const StylesheetReader &readLinked)
{
    const QString html = DecodePage(page, DetectPageCodec(page));
    const QList<PageStylesheet> sheets = FindPageStylesheets(html);
    // A page that draws its bars through the pseudo-elements itself (our
    // modern stylesheet does) is shown as today's engines show it.
    const QLatin1String pseudo("::-webkit-scrollbar");
    for (const PageStylesheet &sheet : sheets) {
        if (sheet.href.isEmpty()) {
            if (sheet.text.contains(pseudo, Qt::CaseInsensitive))
                return QString();
        } else if (readLinked) {
            // An address that does not resolve names no sheet to read, as the cascade below finds too.
            const QUrl linkedAddress = address.resolved(QUrl(sheet.href));
            if (!linkedAddress.isValid())
                continue;
            const std::optional<QByteArray> linked = readLinked(linkedAddress);
            if (linked && linked->contains(pseudo.data()))
                return QString();
        }
    }
    ScrollbarCascade cascade(readLinked);
    for (const PageStylesheet &sheet : sheets) {
        if (sheet.href.isEmpty())
            cascade.AddStylesheet(sheet.text, address);
        else
            cascade.AddLinkedStylesheet(sheet.href, address);
    }
    const ScrollbarProperties htmlOwn = cascade.Html();
    const ScrollbarProperties body = Inherit(cascade.Body(), htmlOwn);
    const ScrollbarProperties ruling = IsQuirksMode(html) ? body : htmlOwn;

    QString css;
    if (!ruling.Empty()) {
        // Newer engines turn the pseudo-elements off under a scrollbar-color
        // or scrollbar-width other than auto.
        css += QStringLiteral("html,body{scrollbar-color:auto;scrollbar-width:auto}\n");
        // The engine draws the page's own bars from whichever of the two
        // elements carries these pseudo-elements, BODY first.
        css += ScrollbarStyleRules({QStringLiteral("html"), QStringLiteral("body")}, ResolveScrollbarColours(ruling));
    }
    // The properties inherit, so the bars of boxes inside the body (a text
    // area, a scrolling block) take the body's colours.
    if (!body.Empty())
        css += ScrollbarStyleRules({QStringLiteral("body *")}, ResolveScrollbarColours(body));
    return css;
}

namespace {

std::optional<QByteArray> ReadLocalFile(const QUrl &address)
{
    if (!address.isLocalFile())
        return std::nullopt;
    QFile file(address.toLocalFile());
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxReadBytes)
        return std::nullopt;
    QByteArray bytes = file.read(MaxReadBytes);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

QString PageScrollbarStyleForFile(const QString &path)
{
    const QUrl address = QUrl::fromLocalFile(path);
    const std::optional<QByteArray> page = ReadLocalFile(address);
    if (!page)
        return QString();
    return PageScrollbarStyle(*page, address, ReadLocalFile);
}

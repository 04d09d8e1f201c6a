#include "output/ScrollbarStyle.h"

#include "output/PageEncoding.h"

#include <QFile>
// The rules are joined with % (QStringBuilder): each text is allocated once,
// not once a piece, as the rules are made at every change of a colour.
#include <QStringBuilder>

namespace {

// A bar is 16 pixels thick and each arrow button 16 x 16 (the rules below
// write it out); the shortest thumb the classic bar draws is 8 pixels.
constexpr int BarThickness = 16;
// Pages and stylesheets larger than this are not read for colours.
constexpr qint64 MaxReadBytes = 8 * 1024 * 1024;

// Six upper-case digits after `prefix`; built by hand, as the stylesheet
// holds some thirty of them and is made at every command.
QString HexAfter(QLatin1String prefix, Rgb colour)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    char text[6];
    for (int i = 0; i < 6; ++i)
        text[i] = Digits[(colour >> (20 - 4 * i)) & 0xF];
    return prefix + QLatin1String(text, 6);
}

QString Hex(Rgb colour)
{
    return HexAfter(QLatin1String("#"), colour);
}

// Inside a data address "#" would start the fragment.
QString SvgHex(Rgb colour)
{
    return HexAfter(QLatin1String("%23"), colour);
}

QString SvgImage(int width, int height, const QString &body)
{
    // Built by concatenation: the escapes "%3C" and "%3E" would read as
    // QString::arg() markers.
    return QLatin1String("url(\"data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' width='")
           % QString::number(width) % QLatin1String("' height='") % QString::number(height)
           % QLatin1String("' shape-rendering='crispEdges'%3E") % body % QLatin1String("%3C/svg%3E\")");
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
                    QLatin1String("%3Cpath fill='") % SvgHex(colour) % QLatin1String("' d='") % path
                        % QLatin1String("'/%3E"));
}

// The track without a colour of its own: highlight and face in a 2 x 2
// checkerboard, highlight in the top-left pixel.
QString CheckerImage(Rgb highlight, Rgb face)
{
    return SvgImage(2, 2,
                    QLatin1String("%3Crect width='2' height='2' fill='") + SvgHex(face)
                        + QLatin1String("'/%3E%3Cpath fill='") + SvgHex(highlight)
                        + QLatin1String("' d='M0 0h1v1H0zM1 1h1v1H1z'/%3E"));
}

// The raised box. The first shadow is painted on top, so the bottom-right
// lines own the shared corners: the outer bottom-right line in dark shadow,
// the outer top-left in 3D light, the inner bottom-right in shadow and the
// inner top-left in highlight.
QString Bevel(const ClassicScrollbarColours &c)
{
    return QLatin1String("inset -1px -1px ") % Hex(c.darkShadow) % QLatin1String(",inset 1px 1px ") % Hex(c.light3d)
           % QLatin1String(",inset -2px -2px ") % Hex(c.shadow) % QLatin1String(",inset 2px 2px ") % Hex(c.highlight);
}

// A thin thumb has room for one line a side: the lightest and the darkest of
// the four, so that it still reads as raised.
QString ThinBevel(const ClassicScrollbarColours &c)
{
    return QLatin1String("inset -1px -1px ") % Hex(c.darkShadow) % QLatin1String(",inset 1px 1px ") % Hex(c.highlight);
}

// Below this thickness the bar has no arrow buttons.
constexpr int ThinnestWithButtons = 12;

} // namespace

QStringList ScrollbarStyleRuleLines(const QStringList &selectors, const ClassicScrollbarColours &colours)
{
    return ScrollbarStyleRuleLines(selectors, colours, BarDrawing{});
}

QStringList ScrollbarStyleRuleLines(const QStringList &selectors, const ClassicScrollbarColours &c,
                                    const BarDrawing &drawing)
{
    const QString face = Hex(c.face);
    const QString track = c.track ? Hex(*c.track) : CheckerImage(c.highlight, c.face) + QLatin1String(" repeat");
    const QString button = QStringLiteral("::-webkit-scrollbar-button:single-button");
    const QString thumb = QStringLiteral("::-webkit-scrollbar-thumb");
    qsizetype selectorsSize = 0;
    for (const QString &selector : selectors)
        selectorsSize += selector.size() + 1;
    // The declarations come as a QString or as the % expression that makes
    // one, written straight into the rule.
    auto rule = [&selectors, selectorsSize](std::initializer_list<QString> pseudos, const auto &declarations) {
        QString text;
        qsizetype size = declarations.size() + 2;
        for (const QString &pseudo : pseudos)
            size += selectorsSize + pseudo.size() * selectors.size();
        text.reserve(size);
        for (const QString &pseudo : pseudos) {
            for (const QString &selector : selectors) {
                if (!text.isEmpty())
                    text += u',';
                text += selector;
                text += pseudo;
            }
        }
        text += u'{';
        text += declarations;
        text += u'}';
        return text;
    };
    const int size = drawing.thickness;
    const QString px = QString::number(size) % QLatin1String("px");
    const bool buttons = size >= ThinnestWithButtons;
    static const QString upPath = ArrowPath(UpArrow), downPath = ArrowPath(DownArrow), leftPath = ArrowPath(LeftArrow),
                         rightPath = ArrowPath(RightArrow);
    static const QString upPath12 = ArrowPath(UpArrow12), downPath12 = ArrowPath(DownArrow12),
                         leftPath12 = ArrowPath(LeftArrow12), rightPath12 = ArrowPath(RightArrow12);
    const bool classic = size == BarThickness;
    auto arrow = [&](const char *direction, const QString &path) {
        return rule({button % QLatin1String(direction)},
                    QLatin1String("background-image:") % ArrowImage(size, path, c.arrow));
    };

    QStringList lines{
        rule({QStringLiteral("::-webkit-scrollbar")},
             QLatin1String("width:") % px % QLatin1String(";height:") % px % QLatin1String(";background-color:") % face),
        rule({QStringLiteral("::-webkit-scrollbar-track")}, QLatin1String("background:") % track),
        rule({QStringLiteral("::-webkit-scrollbar-track-piece")}, QStringLiteral("background:transparent")),
        // The classic bar darkens the piece of track held down; the dark
        // shadow stands in for its inverted pattern.
        rule({QStringLiteral("::-webkit-scrollbar-track-piece:active")},
             QLatin1String("background:") % Hex(c.darkShadow)),
    };
    if (buttons) {
        // Thumb and buttons are the same raised box.
        lines << rule({thumb, button}, QLatin1String("background-color:") % face % QLatin1String(";box-shadow:") % Bevel(c))
              << rule({thumb}, QStringLiteral("min-width:8px;min-height:8px"))
              << rule({button}, QLatin1String("display:block;width:") % px % QLatin1String(";height:") % px
                                    % QLatin1String(";background-repeat:no-repeat"))
              << arrow(":vertical:decrement", classic ? upPath : upPath12)
              << arrow(":vertical:increment", classic ? downPath : downPath12)
              << arrow(":horizontal:decrement", classic ? leftPath : leftPath12)
              << arrow(":horizontal:increment", classic ? rightPath : rightPath12)
              // A pressed button goes flat: a one-pixel frame in the shadow colour
              // and the arrow one pixel to the right and down.
              << rule({button % QLatin1String(":active")}, QLatin1String("box-shadow:inset 0 0 0 1px ") % Hex(c.shadow)
                                                               % QLatin1String(";background-position:1px 1px"))
              << rule({QStringLiteral("::-webkit-scrollbar-button:double-button")}, QStringLiteral("display:none"));
    } else {
        lines << rule({thumb}, QLatin1String("background-color:") % face % QLatin1String(";box-shadow:") % ThinBevel(c))
              << rule({thumb}, QStringLiteral("min-width:8px;min-height:8px"));
    }
    lines << rule({QStringLiteral("::-webkit-scrollbar-corner")}, QLatin1String("background:") % face);
    // The states come last, so that they win over the faces above; pressed
    // after hover, as a pressed part is under the pointer as well.
    auto state = [&](const char *pseudoClass, Rgb colour) {
        const QString declaration = QLatin1String("background-color:") % Hex(colour);
        const QLatin1String name(pseudoClass);
        return buttons ? rule({thumb % name, button % name}, declaration) : rule({thumb % name}, declaration);
    };
    if (drawing.hover)
        lines << state(":hover", *drawing.hover);
    if (drawing.pressed)
        lines << state(":active", *drawing.pressed);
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
            // An address that does not resolve is not asked for, as in the cascade.
            const QUrl linkedAddress = address.resolved(QUrl(sheet.href));
            const std::optional<QByteArray> linked =
                linkedAddress.isValid() ? readLinked(linkedAddress) : std::nullopt;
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

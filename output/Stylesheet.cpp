#include "output/Stylesheet.h"

#include "base/HexColour.h"
#include "output/Contrast.h"
#include "output/ScrollbarStyle.h"

#include <algorithm>

namespace {

enum class Presence { Complete, NonEmpty };

bool Present(const QString &text, Presence presence)
{
    return presence == Presence::Complete ? IsComplete(text) : !text.isEmpty();
}

// Where a variant ends up. In a page the STYLE element ends at the first
// "</style", so a field text that came from a file could otherwise end it and
// put markup of its own (a script, say, or a fake marker) into the page.
enum class Target { Stylesheet, Page };

// The field text as it goes into a declaration. For a page, "<" is written as
// the CSS escape "\3C ", which CSS reads as the same character, so the
// declaration means what it did (no colour holds a "<") and the markup
// cannot end.
QString Value(const QString &text, Target target)
{
    if (target == Target::Stylesheet || !text.contains(u'<'))
        return text;
    QString escaped = text;
    return escaped.replace(u'<', QStringLiteral("\\3C "));
}

QString PropertyLine(ColourPart part, const SlotTexts &texts, Target target, const char *terminator)
{
    const QLatin1String property(InfoOf(part).propertyText), end(terminator);
    const QString value = Value(texts[part], target);
    QString line;
    line.reserve(property.size() + value.size() + end.size());
    line += property;
    line += value;
    line += end;
    return line;
}

// Every row but the base colour's, each ended by ";", in the rule's order.
void AppendColourRows(QStringList &lines, const SlotTexts &texts, Presence presence, Target target)
{
    for (ColourPart part : ClassicPropertyOrder) {
        if (part != ColourPart::Base && Present(texts[part], presence))
            lines << PropertyLine(part, texts, target, ";");
    }
}

// The base colour's row comes last, whatever its place in the table.
void AppendBaseRow(QStringList &lines, const SlotTexts &texts, Presence presence, Target target, const char *terminator)
{
    if (Present(texts[ColourPart::Base], presence))
        lines << PropertyLine(ColourPart::Base, texts, target, terminator);
}

QString Repeated(const char *piece, int times)
{
    return QString::fromLatin1(piece).repeated(times);
}

QString MakePreviewBodyLine(StylesheetForm form)
{
    const QString note = form == StylesheetForm::Classic
                             ? QStringLiteral("注意：只有IE5.5以上版本浏览器才能看到效果！")
                             : QStringLiteral("注意：IE5.5及现代浏览器都能看到效果（Firefox只有两色）！");
    return QStringLiteral("</head><body bgcolor='#FFFFFF' text='#000000'>") + Repeated("<br>", 1)
           + QStringLiteral("<font color='#FF0000' size='+2'>") + note + QStringLiteral("</font>") + Repeated("<br>", 4)
           + Repeated("&nbsp;", 16) + QStringLiteral("<img src='1.GIF' width='170' height='40'>") + Repeated("<br>", 2)
           + Repeated("&nbsp;", 19) + QStringLiteral("<a href='") + WebsiteAddress()
           + QStringLiteral("' target='_blank'><img src='ad.GIF' border='0' alt='Pelowa'></a>") + Repeated("<br>", 13)
           + QStringLiteral("</body></html>");
}

// The body line is the same at every command: made once for each form.
QString PreviewBodyLine(StylesheetForm form)
{
    static const QString classic = MakePreviewBodyLine(StylesheetForm::Classic),
                         modern = MakePreviewBodyLine(StylesheetForm::Modern);
    return form == StylesheetForm::Classic ? classic : modern;
}

// The modern part as a STYLE element of its own.
QStringList ModernStyleElement(const SlotTexts &texts, const ModernStyle &style, const QString &openTag)
{
    return QStringList{openTag} + ModernRuleLines(texts, style) + QStringList{QStringLiteral("</STYLE>")};
}

} // namespace

QString WebsiteCommentLine()
{
    static const QString line = QStringLiteral("<!--") + WebsiteAddress() + QStringLiteral("-->");
    return line;
}

QStringList CodeViewLines(const SlotTexts &texts)
{
    QStringList lines;
    lines.reserve(4 + SlotCount + 3);
    lines << WebsiteCommentLine() << QStringLiteral("<STYLE type=text/css>") << QStringLiteral("<!--")
          << QStringLiteral("BODY {");
    AppendColourRows(lines, texts, Presence::Complete, Target::Stylesheet);
    AppendBaseRow(lines, texts, Presence::Complete, Target::Stylesheet, ";");
    lines << QStringLiteral("}") << QStringLiteral("-->") << QStringLiteral("</STYLE>");
    return lines;
}

QStringList ExportLines(const SlotTexts &texts)
{
    QStringList lines;
    lines.reserve(1 + SlotCount + 2);
    lines << QStringLiteral("BODY {");
    AppendColourRows(lines, texts, Presence::Complete, Target::Stylesheet);
    lines << QStringLiteral("}") << WebsiteCommentLine();
    return lines;
}

QStringList PreviewLines(const SlotTexts &texts)
{
    QStringList lines;
    lines.reserve(3 + SlotCount + 2);
    lines << QStringLiteral("<html><head><meta http-equiv='Content-Type' content='text/html; charset=gb2312'>")
          << QStringLiteral("<STYLE>") << QStringLiteral("BODY {");
    AppendColourRows(lines, texts, Presence::NonEmpty, Target::Page);
    AppendBaseRow(lines, texts, Presence::NonEmpty, Target::Page, "");
    lines << QStringLiteral("}</STYLE>") << PreviewBodyLine(StylesheetForm::Classic);
    return lines;
}

QStringList InsertionLines(const SlotTexts &texts, bool withHeadTag)
{
    QStringList lines;
    lines.reserve(4 + SlotCount + 4);
    if (withHeadTag)
        lines << QStringLiteral("<head>");
    lines << QLatin1String(StartMarker) << QStringLiteral("<STYLE>") << QStringLiteral("BODY {");
    AppendColourRows(lines, texts, Presence::Complete, Target::Page);
    lines << QStringLiteral("}") << QStringLiteral("</STYLE>") << WebsiteCommentLine() << QLatin1String(EndMarker);
    return lines;
}

QString JoinLines(const QStringList &lines)
{
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    QString text;
    text.reserve(size);
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

namespace {

QString ContrastComment(const ClassicScrollbarColours &colours)
{
    const Rgb track = FlatTrackColour(colours);
    const double ratio = ContrastRatio(colours.At(ColourPart::Face), track);
    QString line;
    line.reserve(160);
    line += QLatin1String("/* Thumb against track, two-colour form: ");
    line += ContrastText(ratio);
    if (ratio < MinimumNonTextContrast) {
        line += QLatin1String(", under 3:1: the thumb is hard to see in Firefox");
        if (const auto edge = PassingEdgeColour(colours))
            line += QLatin1String("; the ") + QLatin1String(edge->name) + u' ' + HexColourText(edge->colour)
                    + QLatin1String(" would pass (") + ContrastText(edge->ratio) + u')';
        else
            line += QLatin1String("; none of the four edge colours would pass");
    }
    line += QLatin1String(" */");
    return line;
}

// A state's face against the track, by the same rule as the thumb's.
QString StateContrastComment(const char *state, Rgb face, Rgb track)
{
    const double ratio = ContrastRatio(face, track);
    QString line = QLatin1String("/* ") + QLatin1String(state) + QLatin1String(" thumb against track: ")
                   + ContrastText(ratio);
    if (ratio < MinimumNonTextContrast)
        line += QLatin1String(", under 3:1: the ") + QLatin1String(state).toString().toLower()
                + QLatin1String(" thumb is hard to see");
    return line + QLatin1String(" */");
}

// The selectors the rules apply to: the scope's, or for the whole page none
// before the pseudo-elements (they then match every scrolling element, the
// root with the page's own bars included, as the inherited classic
// properties reached every bar of the page) and the root for the standard
// properties (only there do they reach the page's own bar).
struct Targets {
    QStringList pseudoPrefixes;
    QString elements;
};

Targets ScopeTargets(const QString &scope)
{
    const QStringList selectors = ScopeSelectors(scope);
    if (selectors.isEmpty())
        return {{QString()}, QStringLiteral(":root")};
    return {selectors, selectors.join(u',')};
}

} // namespace

namespace {

QString Declarations(const QList<PropertyValue> &values)
{
    qsizetype size = 0;
    for (const PropertyValue &v : values)
        size += v.name.size() + v.value.size() + 2;
    QString text;
    text.reserve(size);
    for (const PropertyValue &v : values) {
        if (!text.isEmpty())
            text += u';';
        text += v.name;
        text += u':';
        text += v.value;
    }
    return text;
}

// The twin's values where the element's used colour scheme picks them:
// light-dark() of the main value and the twin's, for each that differs
// (a pattern picks its colours one by one).
QString LightDarkDeclarations(const QList<PropertyValue> &light, const QList<PropertyValue> &dark)
{
    QString text;
    for (qsizetype i = 0; i < light.size() && i < dark.size(); ++i) {
        QString value = light[i].value;
        if (light[i].value != dark[i].value) {
            if (light[i].name == QLatin1String(TrackPatternProperty)) {
                // conic-gradient(A 25%,B 0 50%,A 0 75%,B 0): the colours are
                // the texts before the first blank of each stop.
                const QString head = QStringLiteral("conic-gradient(");
                const QStringList lightStops = light[i].value.mid(head.size()).chopped(1).split(u',');
                const QStringList darkStops = dark[i].value.mid(head.size()).chopped(1).split(u',');
                QStringList stops;
                for (qsizetype k = 0; k < lightStops.size(); ++k) {
                    const qsizetype cut = lightStops[k].indexOf(u' ');
                    const QString a = lightStops[k].left(cut), b = darkStops[k].left(darkStops[k].indexOf(u' '));
                    stops << (a == b ? a : QLatin1String("light-dark(") + a + u',' + b + u')') + lightStops[k].mid(cut);
                }
                value = head + stops.join(u',') + u')';
            } else {
                value = QLatin1String("light-dark(") + light[i].value + u',' + dark[i].value + u')';
            }
        }
        text += (text.isEmpty() ? QString() : QStringLiteral(";")) + light[i].name + u':' + value;
    }
    return text;
}

// A comment of a scheme other than the main one, "/* Thumb against ..."
// made "/* <label>, thumb against ...". A selector's "*/" would end the
// comment early.
QString LabelledComment(QString line, const QString &label)
{
    line[3] = line[3].toLower();
    QString safe = label;
    safe.replace(QLatin1String("*/"), QLatin1String("* /"));
    return line.insert(3, safe + QLatin1String(", "));
}

} // namespace

QList<const BarDrawing *> ModernDrawing::Schemes() const
{
    QList<const BarDrawing *> schemes{&main};
    if (dark)
        schemes << &*dark;
    for (const Theme &theme : themes)
        schemes << &theme.drawing;
    return schemes;
}

ModernDrawing ResolveModernDrawing(const SlotTexts &texts, const ModernStyle &style)
{
    ModernDrawing drawing{ResolveDrawing(texts, style), std::nullopt, {}};
    // A second scheme takes the main scheme's state colours and corner
    // (ResolveDrawing gives it the style's), unless it has states of its own.
    auto ownStates = [](BarDrawing scheme, const PartColours &colours) {
        for (ColourPart part : ModernStyleParts) {
            if (IsStatePart(part) && colours[part])
                scheme.colours[part] = colours[part];
        }
        return scheme;
    };
    if (style.dark)
        drawing.dark = ownStates(ResolveDrawing(*style.dark, style), style.darkColours);
    for (const SiteTheme &theme : style.themes)
        drawing.themes << ModernDrawing::Theme{ScopeSelectors(theme.selector).join(u','),
                                               ownStates(ResolveDrawing(theme.texts, style), theme.colours)};
    return drawing;
}

QStringList ModernCommentLines(const BarDrawing &drawing)
{
    QStringList lines{ContrastComment(drawing.colours)};
    const Rgb track = FlatTrackColour(drawing.colours);
    for (const ColourPartInfo &info : ColourParts) {
        if (info.contrastWord && drawing.colours[info.part])
            lines << StateContrastComment(info.contrastWord, *drawing.colours[info.part], track);
    }
    return lines;
}

QStringList ModernPropertyLines(const ModernDrawing &drawing, const ModernStyle &style)
{
    const VariableDrawing variables = VariablesOf(drawing.Schemes());
    const QList<PropertyValue> main = PropertyValues(drawing.main, variables);

    // The colours are properties: the main scheme's on the root, each
    // other scheme's where it applies; the elements inherit them, so the
    // nearest ancestor that sets them decides.
    QStringList lines{QLatin1String(":root{") + Declarations(main) + u'}'};
    if (drawing.dark) {
        const QList<PropertyValue> dark = PropertyValues(*drawing.dark, variables);
        switch (style.darkWhen) {
        case DarkWhen::Os:
            lines << QLatin1String("@media (prefers-color-scheme: dark){:root{") + Declarations(dark)
                         + QLatin1String("}}");
            break;
        case DarkWhen::ColorScheme:
            // Engines without light-dark() keep the main scheme.
            lines << QLatin1String("@supports (color:light-dark(#000,#FFF)){:root{")
                         + LightDarkDeclarations(main, dark) + QLatin1String("}}");
            break;
        case DarkWhen::Selector:
            lines << ScopeSelectors(style.darkSelector).join(u',') + u'{' + Declarations(dark) + u'}';
            break;
        }
    }
    for (const ModernDrawing::Theme &theme : drawing.themes)
        lines << theme.selector + u'{' + Declarations(PropertyValues(theme.drawing, variables)) + u'}';
    return lines;
}

QStringList ModernDrawingLines(const ModernDrawing &drawing, const ModernStyle &style)
{
    const Targets targets = ScopeTargets(style.scope);
    const VariableDrawing variables = VariablesOf(drawing.Schemes());
    QStringList lines;
    // In forced-colours mode the browser's own bar must show; Chromium still
    // draws pseudo-elements there, with the bevel dropped and the arrows
    // kept, which can leave no thumb to see.
    lines << QStringLiteral("@media (forced-colors: none){");
    lines += VariableRuleLines(targets.pseudoPrefixes, variables);
    lines << QStringLiteral("}");
    // Engines that draw the pseudo-elements know the thumb's selector, and a
    // scrollbar-color or scrollbar-width other than auto would switch their
    // drawing off. Firefox inherits the colour scrollbar-color computes, not
    // the properties behind it, so every element of the page (or of the
    // scope) reads them itself. The thin width stays off in forced-colours
    // mode, as the pseudo-elements do.
    const bool wholePage = style.scope.trimmed().isEmpty();
    const QString elements = wholePage ? QStringLiteral("*") : targets.elements;
    QString guarded = elements + QLatin1String("{scrollbar-color:var(") + PartProperty(ColourPart::Face)
                      + QLatin1String(") var(") + PartProperty(ColourPart::Track) + QLatin1String(")}");
    // scrollbar-width is not inherited: for the whole page every element
    // takes it, as every element takes the pseudo-elements.
    if (drawing.main.thickness != ClassicBarWidth)
        guarded += QLatin1String("@media (forced-colors: none){") + elements + QLatin1String("{scrollbar-width:thin}}");
    lines << QLatin1String("@supports not selector(::-webkit-scrollbar-thumb){") + guarded + u'}';
    // The room is kept in every engine; it switches no drawing off.
    if (style.gutter)
        lines << targets.elements + QLatin1String("{scrollbar-gutter:stable}");
    return lines;
}

QStringList ModernCommentLines(const ModernDrawing &drawing)
{
    QStringList lines = ModernCommentLines(drawing.main);
    if (drawing.dark) {
        for (const QString &line : ModernCommentLines(*drawing.dark))
            lines << LabelledComment(line, QStringLiteral("Dark scheme"));
    }
    for (const ModernDrawing::Theme &theme : drawing.themes) {
        for (const QString &line : ModernCommentLines(theme.drawing))
            lines << LabelledComment(line, QLatin1String("Theme ") + theme.selector);
    }
    return lines;
}

QStringList ModernRuleLines(const ModernDrawing &drawing, const ModernStyle &style)
{
    return ModernPropertyLines(drawing, style) + ModernDrawingLines(drawing, style) + ModernCommentLines(drawing);
}

QStringList ModernRuleLines(const SlotTexts &texts, const ModernStyle &style)
{
    return ModernRuleLines(ResolveModernDrawing(texts, style), style);
}

QString ContrastCommentLine(const SlotTexts &texts)
{
    return ContrastComment(ResolveSlotColours(texts));
}

bool ThumbContrastTooLow(const SlotTexts &texts)
{
    const ClassicScrollbarColours colours = ResolveSlotColours(texts);
    return ContrastRatio(colours.At(ColourPart::Face), FlatTrackColour(colours)) < MinimumNonTextContrast;
}

QList<ContrastPair> ModernContrastPairs(const ModernDrawing &drawing)
{
    auto pair = [](const QString &name, Rgb first, Rgb second) {
        return ContrastPair{name, first & 0xFFFFFF, second & 0xFFFFFF, ContrastRatio(first, second)};
    };
    auto pairsOf = [&pair](const BarDrawing &scheme, const QString &prefix) {
        const ClassicScrollbarColours &c = scheme.colours;
        const Rgb track = FlatTrackColour(c);
        const Rgb face = c.At(ColourPart::Face);
        QList<ContrastPair> pairs = DrawingContrastPairs(c, scheme.thickness);
        for (const ColourPartInfo &info : ColourParts) {
            if (const std::optional<Rgb> state = c[info.part]; info.contrastPair && state)
                pairs << pair(QLatin1String(info.contrastPair), *state, track);
        }
        for (const ColourPartInfo &info : ColourParts) {
            if (const std::optional<Rgb> page = c[info.part]; info.backdropName && page) {
                pairs << pair(QLatin1String("thumb-") + QLatin1String(info.backdropName), face, *page)
                      << pair(QLatin1String("track-") + QLatin1String(info.backdropName), track, *page);
            }
        }
        for (ContrastPair &named : pairs)
            named.name.prepend(prefix);
        return pairs;
    };
    QList<ContrastPair> pairs = pairsOf(drawing.main, QString());
    if (drawing.dark)
        pairs += pairsOf(*drawing.dark, QStringLiteral("dark-"));
    for (const ModernDrawing::Theme &theme : drawing.themes)
        pairs += pairsOf(theme.drawing, QLatin1String("theme ") + theme.selector + u' ');
    return pairs;
}

QList<ContrastPair> ModernContrastPairs(const SlotTexts &texts, const ModernStyle &style)
{
    return ModernContrastPairs(ResolveModernDrawing(texts, style));
}

QString TargetSizeLine(int width)
{
    const QString size = QString::number(width);
    const QString parts = width < ThinnestWithButtons
                              ? QLatin1String("the ") + size + QLatin1String("-pixel thumb is")
                              : QLatin1String("the ") + size + QLatin1String("-pixel arrow buttons and thumb are");
    return QLatin1String("target-size: ") + parts
           + QLatin1String(" under the 24 CSS pixels of WCAG 2.5.8, next to the track (information, not a failure)");
}

QStringList CodeViewLines(const SlotTexts &texts, StylesheetForm form, const ModernStyle &style)
{
    QStringList lines = CodeViewLines(texts);
    if (form == StylesheetForm::Modern)
        lines += ModernStyleElement(texts, style, QStringLiteral("<STYLE type=text/css>"));
    return lines;
}

QStringList ExportLines(const SlotTexts &texts, StylesheetForm form, const ModernStyle &style)
{
    QStringList lines = ExportLines(texts);
    if (form == StylesheetForm::Modern) {
        // The classic file ends in an HTML comment line, which a CSS parser
        // reads as the start of a rule's selector; without a block of its
        // own that rule would swallow the first modern one.
        lines << QStringLiteral("{}/* ends the rule that CSS reads in the line above */");
        lines += ModernRuleLines(texts, style);
    }
    return lines;
}

QStringList PreviewLines(const SlotTexts &texts, StylesheetForm form, const ModernStyle &style)
{
    QStringList lines = PreviewLines(texts);
    if (form == StylesheetForm::Modern) {
        // The second element goes into the head, before the body line, whose
        // note says what today's browsers show.
        lines.removeLast();
        lines += ModernStyleElement(texts, style, QStringLiteral("<STYLE>"));
        lines << PreviewBodyLine(form);
    }
    return lines;
}

QStringList InsertionLines(const SlotTexts &texts, bool withHeadTag, StylesheetForm form, const ModernStyle &style)
{
    QStringList lines = InsertionLines(texts, withHeadTag);
    if (form == StylesheetForm::Modern) {
        // Inside the markers, before the comment line, so that the next
        // insertion replaces both elements.
        const QStringList modern = ModernStyleElement(texts, style, QStringLiteral("<STYLE>"));
        const qsizetype at = lines.size() - 2;
        for (qsizetype i = 0; i < modern.size(); ++i)
            lines.insert(at + i, modern[i]);
    }
    return lines;
}

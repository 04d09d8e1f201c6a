/*
 * Turns colour text into a slot's digits or a message for the user, and cuts comma-separated lists
 * into such texts. ColourArgument takes plain digits itself and leaves other text to
 * ParseCssColour, whose reason is quoted only where ReasonHelps finds it useful.
 */
#include "cli/ColourArgument.h"

#include "base/CssColour.h"
#include "base/HexColour.h"
#include "output/ScrollbarStyle.h"

namespace {

bool SixDigits(const QString &text)
{
    if (text.size() != CompleteLength)
        return false;
    for (QChar c : text) {
        if (HexDigitValue(c.unicode(), true) < 0)
            return false;
    }
    return true;
}

QString Quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The parser's reason helps where the text was meant as CSS; for a mistyped
// name or digits it would only repeat the text.
bool ReasonHelps(const QString &text, const QString &reason)
{
    if (text.contains(u'#') || text.contains(u'('))
        return true;
    // These phrases must match the wording of ParseCssColour's errors; a change there changes
    // which message the user sees.
    return !reason.contains(QLatin1String("is not a colour name")) && !reason.contains(QLatin1String("begins with"))
           && !reason.contains(QLatin1String("empty colour"));
}

} // namespace

ColourArgumentResult ColourArgument(const QString &text, bool mayBeEmpty, const QString &what)
{
    ColourArgumentResult result;
    // Comes before the CSS parser so that digits without "#" count as a colour. Empty text passes
    // only with mayBeEmpty and otherwise goes on to the parser.
    if ((text.isEmpty() && mayBeEmpty) || SixDigits(text)) {
        result.ok = true;
        result.text = text.toUpper();
        return result;
    }
    const CssColourResult css = ParseCssColour(text);
    if (css.ok) {
        result.ok = true;
        // The slot's own text form: six digits without "#".
        result.text = HexColourText(css.colour.rgb, QLatin1String());
        if (css.colour.mapped)
            result.warning = QStringLiteral("%1: %2 lies outside sRGB; %3 is used, the nearest colour inside it")
                                 .arg(what, Quoted(text), HexColourText(css.colour.rgb));
        return result;
    }
    // One arg call fills the markers in a single pass, so a "%3" inside the user's text stays as
    // typed.
    if (ReasonHelps(text, css.error))
        result.error = QStringLiteral("%1: %2 is not a colour: %3").arg(what, Quoted(text), css.error);
    else
        result.error = QStringLiteral("%1: %2 is not a colour; give six hexadecimal digits RRGGBB or a CSS colour%3")
                           .arg(what, Quoted(text), mayBeEmpty ? QStringLiteral(", or nothing") : QString());
    return result;
}

// Only commas outside brackets split: "rgb(1,2,3),red" gives "rgb(1,2,3)" and "red". Empty parts
// are kept, so empty text gives one empty part, and after an unclosed "(" the rest stays whole.
QStringList SplitColourList(const QString &text)
{
    QStringList parts;
    int depth = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'(')
            ++depth;
        else if (c == u')' && depth > 0)
            --depth;
        else if (c == u',' && depth == 0) {
            parts << text.mid(from, i - from);
            from = i + 1;
        }
    }
    parts << text.mid(from);
    return parts;
}

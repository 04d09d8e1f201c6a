/*
 * Works out the colours of a page's classic scrollbars, from HTML and CSS text down to one colour
 * per drawn part. The HTML scanner gives the page's sheets in source order, and ScrollbarCascade
 * has to be fed in that same order, because a later declaration wins a tie. The cascade follows
 * @import and @media and keeps one winning declaration per property for HTML and, apart from it,
 * one for BODY. Inherit fills the gaps of one property set from another, and the resolver lays the
 * result over the system colours, deriving shades from the base colour through HSV. The scanners
 * work on indices and treat whatever is left unclosed as running to the end of the text.
 */
#include "output/ScrollbarColours.h"

#include "output/PageEncoding.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Nested @import and @media end here; a real page never comes near.
constexpr int MaxDepth = 8;

// Linear search, blind to case as CSS property names are; Apply drops a declaration whose name
// gives nothing here.
std::optional<ColourPart> PropertyNamed(QStringView name)
{
    for (ColourPart part : ClassicPropertyOrder) {
        if (name.compare(QLatin1String(InfoOf(part).cssProperty), Qt::CaseInsensitive) == 0)
            return part;
    }
    return std::nullopt;
}

bool StartsWithAt(QStringView text, qsizetype at, QLatin1String what)
{
    // The length test comes first, so an index at the end of the text is allowed and gives false;
    // IsQuirksMode relies on that for an empty page.
    return text.size() - at >= what.size() && text.mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// --- CSS text --------------------------------------------------------------

// The text without its comments; strings are kept as they are, so a "/*"
// inside quotes does not start one.
QString StripComments(QStringView css)
{
    QString out;
    out.reserve(css.size());
    QChar quote;
    for (qsizetype i = 0; i < css.size(); ++i) {
        const QChar c = css[i];
        if (!quote.isNull()) {
            out += c;
            // A backslash takes the next character along with it, so an escaped quote does not end
            // the string.
            if (c == u'\\' && i + 1 < css.size())
                out += css[++i];
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            out += c;
        } else if (c == u'/' && i + 1 < css.size() && css[i + 1] == u'*') {
            const qsizetype end = css.indexOf(QLatin1String("*/"), i + 2);
            // On an unclosed comment the index jumps to the end and the rest of the sheet is
            // dropped; otherwise it stops on the final slash and the loop's increment steps past
            // it.
            i = end < 0 ? css.size() : end + 1;
            out += u' ';
        } else {
            out += c;
        }
    }
    return out;
}

// Index of the string's closing quote, or of the text's end.
qsizetype SkipString(QStringView text, qsizetype open)
{
    const QChar quote = text[open];
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        if (text[i] == u'\\')
            ++i;
        else if (text[i] == quote)
            return i;
    }
    return text.size();
}

// The first of `stops` at nesting depth 0 from `from` on (strings and
// brackets skipped), or the text's end.
qsizetype ScanUntil(QStringView text, qsizetype from, QLatin1String stops)
{
    int depth = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            i = SkipString(text, i);
        } else if (c == u'\\') {
            // An escaped character is neither a stop nor a bracket.
            ++i;
        } else if (depth == 0 && stops.contains(c)) {
            // Stops are tested before brackets, so a bracket can itself be a stop: ImportAddress
            // looks for ")" from just inside "url(". At a greater depth the same character only
            // closes its bracket.
            return i;
        } else if (c == u'(' || c == u'[') {
            ++depth;
        } else if ((c == u')' || c == u']') && depth > 0) {
            // A closing bracket without an opening one is ignored, so the depth cannot go below
            // zero and hide the stops that follow.
            --depth;
        }
    }
    return text.size();
}

// The index of the brace that closes the block opened at `open`, or the
// text's end for a block the sheet never closes (CSS closes it there).
qsizetype MatchingBrace(QStringView text, qsizetype open)
{
    // `open` must be the index of the brace itself: counting it brings the depth to 1, and the
    // brace that brings it back to 0 is the match.
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            i = SkipString(text, i);
        } else if (c == u'\\') {
            ++i;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}' && --depth == 0) {
            return i;
        }
    }
    return text.size();
}

// Splits at commas or, for any other separator given, at semicolons, leaving those inside strings
// and brackets alone: "url(a;b);c" gives two parts. Parts are trimmed views into `text`, so the
// text must outlive them.
QList<QStringView> SplitTopLevel(QStringView text, QChar separator)
{
    QList<QStringView> parts;
    const QLatin1String stops(separator == u',' ? "," : ";");
    qsizetype start = 0;
    // The test is <= so that what follows the last separator is a part too, even when empty: "a,"
    // gives "a" and "", and an empty text gives one empty part. Callers have to cope with empty
    // parts.
    while (start <= text.size()) {
        const qsizetype end = ScanUntil(text, start, stops);
        parts << text.mid(start, end - start).trimmed();
        start = end + 1;
    }
    return parts;
}

// Whether a media list ("screen, print", "all", "") covers the screen.
bool MediaApplies(QStringView media)
{
    media = media.trimmed();
    if (media.isEmpty())
        return true;
    // Takes the leading word of a query, past an "only". For "only screen" that is "screen"; for
    // "not print" it is "not", which matches neither accepted type.
    static const QRegularExpression word(QStringLiteral("^\\s*(?:only\\s+)?([a-z]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (QStringView query : SplitTopLevel(media, u',')) {
        const QRegularExpressionMatch m = word.match(query);
        if (!m.hasMatch())
            continue;
        const QString type = m.captured(1).toLower();
        if (type == QLatin1String("all") || type == QLatin1String("screen"))
            return true;
    }
    return false;
}

// Bits, so that one selector can reach both elements. Apply also uses the values as indices into
// its specificity array, which has to grow if a target is added.
enum Target { TargetHtml = 1, TargetBody = 2 };

// Which elements a selector of a rule reaches, and how specific it is.
std::optional<std::pair<int, int>> SelectorTarget(QStringView selector)
{
    // Brings case and blanks to one form, so that the plain comparisons below suffice: "HTML  >
    // Body" becomes "html>body".
    QString s = selector.toString().toLower().simplified();
    s.replace(QLatin1String(" > "), QLatin1String(">"));
    s.replace(QLatin1String("> "), QLatin1String(">"));
    s.replace(QLatin1String(" >"), QLatin1String(">"));
    if (s == QLatin1String("html"))
        return std::pair{int(TargetHtml), 1};
    if (s == QLatin1String("body"))
        return std::pair{int(TargetBody), 1};
    // The second number counts the element names in the selector: the universal selector has 0 and
    // loses to "body" with 1, which in turn loses to "html body" with 2.
    if (s == QLatin1String("*"))
        return std::pair{TargetHtml | TargetBody, 0};
    if (s == QLatin1String("html body") || s == QLatin1String("html>body"))
        return std::pair{int(TargetBody), 2};
    // Any other selector, such as one with a class or an id, is not taken to reach either element,
    // and Apply passes over it.
    return std::nullopt;
}

// The value less a trailing "!important"; *important says whether it was there.
QStringView WithoutImportant(QStringView value, bool *important)
{
    // Blanks are allowed on both sides of the word, so "#fff ! important " is recognised as well.
    static const QRegularExpression mark(QStringLiteral("!\\s*important\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = mark.match(value);
    *important = m.hasMatch();
    return *important ? value.left(m.capturedStart()).trimmed() : value.trimmed();
}

// The address inside "url(...)" or a quoted string, and what follows it.
std::pair<QString, QStringView> ImportAddress(QStringView rest)
{
    rest = rest.trimmed();
    auto unquote = [](QStringView s) {
        s = s.trimmed();
        // Two characters at least, so that a lone quote is not taken for both the opening and the
        // closing one.
        if (s.size() >= 2 && (s.front() == u'"' || s.front() == u'\'') && s.back() == s.front())
            s = s.mid(1, s.size() - 2);
        return s.toString();
    };
    if (StartsWithAt(rest, 0, QLatin1String("url("))) {
        const qsizetype close = ScanUntil(rest, 4, QLatin1String(")"));
        // Without a closing bracket `close` is the text's size; the min keeps the start of the
        // remainder, which is the media list, within the text.
        return {unquote(rest.mid(4, close - 4)), rest.mid(std::min(close + 1, rest.size()))};
    }
    if (!rest.isEmpty() && (rest.front() == u'"' || rest.front() == u'\'')) {
        const qsizetype close = SkipString(rest, 0);
        return {unquote(rest.left(close + 1)), rest.mid(std::min(close + 1, rest.size()))};
    }
    return {QString(), rest};
}

// --- HTML text -------------------------------------------------------------

struct Tag {
    QString name; // lower case
    QList<std::pair<QString, QString>> attributes;
    qsizetype end = 0; // index after '>'

    QString Attribute(QLatin1String key, bool *present = nullptr) const
    {
        // The first attribute of a name wins, as in HTML, where a repeated one is ignored. `key`
        // must be lower case, because ReadTag stores the names that way.
        for (const auto &[k, v] : attributes) {
            if (k == key) {
                if (present)
                    *present = true;
                return v;
            }
        }
        if (present)
            *present = false;
        return QString();
    }
};

bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

QString DecodeAttribute(QString value)
{
    // Enough for the addresses and media lists the preview reads.
    value.replace(QLatin1String("&amp;"), QLatin1String("&"));
    value.replace(QLatin1String("&quot;"), QLatin1String("\""));
    value.replace(QLatin1String("&#39;"), QLatin1String("'"));
    return value;
}

// The start tag that begins at `lt` (a '<' followed by a letter).
Tag ReadTag(QStringView html, qsizetype lt)
{
    Tag tag;
    qsizetype i = lt + 1;
    const qsizetype n = html.size();
    while (i < n && !html[i].isSpace() && html[i] != u'>' && html[i] != u'/')
        tag.name += html[i++].toLower();
    while (i < n) {
        // A slash between attributes counts as a blank, so "<link/>" and "<br />" end like any
        // other tag.
        while (i < n && (html[i].isSpace() || html[i] == u'/'))
            ++i;
        if (i >= n || html[i] == u'>')
            break;
        QString key;
        while (i < n && !html[i].isSpace() && html[i] != u'=' && html[i] != u'>' && html[i] != u'/')
            key += html[i++].toLower();
        while (i < n && html[i].isSpace())
            ++i;
        QString value;
        if (i < n && html[i] == u'=') {
            ++i;
            while (i < n && html[i].isSpace())
                ++i;
            if (i < n && (html[i] == u'"' || html[i] == u'\'')) {
                const QChar quote = html[i++];
                const qsizetype close = html.indexOf(quote, i);
                // A quoted value without its closing quote runs to the end of the page.
                const qsizetype stop = close < 0 ? n : close;
                value = html.mid(i, stop - i).toString();
                i = stop + 1;
            } else {
                // A slash does not end an unquoted value, unlike a name, so href=css/a.css is read
                // whole.
                while (i < n && !html[i].isSpace() && html[i] != u'>')
                    value += html[i++];
            }
        }
        // A stray "=" gives an empty name; it has been consumed above, so the loop still advances,
        // and it is not stored.
        if (!key.isEmpty())
            tag.attributes.append({key, DecodeAttribute(value)});
    }
    // The index stands on the ">" or at or past the end of the page; the min keeps the result a
    // valid place to go on from.
    tag.end = std::min(i + 1, n);
    return tag;
}

// Where the raw text of an element ends: the start of "</name", or the end.
qsizetype RawTextEnd(QStringView html, qsizetype from, const QString &name)
{
    // The search ignores case and looks for no ">". The result is the start of the end tag, which
    // the caller's next round passes over because "/" is not a letter.
    const QString close = QLatin1String("</") + name;
    const qsizetype at = html.indexOf(close, from, Qt::CaseInsensitive);
    return at < 0 ? html.size() : at;
}

// A missing or empty type counts as CSS, which is the default for both STYLE and LINK.
bool IsCssType(const Tag &tag)
{
    const QString type = tag.Attribute(QLatin1String("type")).trimmed();
    return type.isEmpty() || type.compare(QLatin1String("text/css"), Qt::CaseInsensitive) == 0;
}

// rel is a list of words, so "preload stylesheet" counts. A sheet that is also "alternate" is left
// out, since browsers do not apply it until the user picks it.
bool RelHasStylesheet(const QString &rel)
{
    const QStringList tokens = rel.toLower().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return tokens.contains(QLatin1String("stylesheet")) && !tokens.contains(QLatin1String("alternate"));
}

// The public identifiers that put a page into quirks mode, as prefixes in lower case.
constexpr const char *QuirksPublicPrefixes[] = {
    "+//silmaril//dtd html pro v0r11 19970101//",
    "-//as//dtd html 3.0 aswedit + extensions//",
    "-//advasoft ltd//dtd html 3.0 aswedit + extensions//",
    "-//ietf//dtd html",
    "-//metrius//dtd metrius presentational//",
    "-//microsoft//dtd internet explorer",
    "-//netscape comm. corp.//dtd",
    "-//o'reilly and associates//dtd html",
    "-//softquad",
    "-//spyglass//dtd html 2.0 extended//",
    "-//sq//dtd html 2.0 hotmetal + extensions//",
    "-//sun microsystems corp.//dtd hotjava",
    "-//w3c//dtd html 3",
    "-//w3c//dtd html 4.0 frameset//",
    "-//w3c//dtd html 4.0 transitional//",
    "-//w3c//dtd html experimental",
    "-//w3c//dtd w3 html//",
    "-//w3o//dtd w3 html",
    "-//webtechs//dtd mozilla html",
    "-/w3c/dtd html 4.0 transitional/en",
};

// --- Colours ---------------------------------------------------------------

struct Hsv {
    // Stays 0 for greys, which have no hue.
    double h = 0; // degrees
    double s = 0; // 0..1
    double v = 0; // 0..1
};

// The largest channel gives the value, and its distance to the smallest gives the saturation.
// #4080C0 has blue on top: value 192/255, saturation 128/192, hue 60 * (-0.5 + 4) = 210.
Hsv ToHsv(Rgb c)
{
    const double r = RedOfRgb(c) / 255.0, g = GreenOfRgb(c) / 255.0, b = BlueOfRgb(c) / 255.0;
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    const double delta = max - min;
    Hsv hsv;
    hsv.v = max;
    // Black has no largest channel to divide by, so its saturation is set to 0.
    hsv.s = max > 0 ? delta / max : 0;
    if (delta > 0) {
        // Adding 6 before the remainder keeps the hue from going negative when blue exceeds green:
        // -0.5 becomes 5.5, which is 330 degrees.
        if (max == r)
            hsv.h = 60 * std::fmod((g - b) / delta + 6, 6);
        else if (max == g)
            hsv.h = 60 * ((b - r) / delta + 2);
        else
            hsv.h = 60 * ((r - g) / delta + 4);
    }
    return hsv;
}

// The reverse of ToHsv: c is the spread between the largest and the smallest channel, x the middle
// channel's share of it, and m, added at the end, the smallest channel.
Rgb FromHsv(const Hsv &hsv)
{
    const double c = hsv.v * hsv.s;
    const double hh = hsv.h / 60;
    const double x = c * (1 - std::fabs(std::fmod(hh, 2) - 1));
    double r = 0, g = 0, b = 0;
    // One case for each 60 degrees of hue; the remainder folds a hue of 360 back onto 0.
    switch (int(hh) % 6) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    const double m = hsv.v - c;
    // Rounds to the nearest step, and the clamp keeps a channel from spilling into its neighbour's
    // bits when they are joined.
    auto channel = [m](double part) { return Rgb(std::clamp(std::lround((part + m) * 255), 0L, 255L)); };
    return channel(r) << 16 | channel(g) << 8 | channel(b);
}

} // namespace

bool ScrollbarProperties::Empty() const
{
    return std::none_of(value.begin(), value.end(), [](const auto &v) { return v.has_value(); });
}

ScrollbarProperties Inherit(const ScrollbarProperties &own, const ScrollbarProperties &parent)
{
    // Works property by property: a value of its own always wins over the parent's, and what
    // neither has stays unset.
    ScrollbarProperties out = own;
    for (std::size_t i = 0; i < out.value.size(); ++i) {
        if (!out.value[i])
            out.value[i] = parent.value[i];
    }
    return out;
}

// One pass over the page. An entry carries either the text of a STYLE element or the address of a
// LINK, and the list keeps page order, which the cascade needs to settle ties.
QList<PageStylesheet> FindPageStylesheets(QStringView html)
{
    // Tags inside these elements do not count as the page's own: a script may hold "<style>" in a
    // string. noscript belongs here because a browser with scripting on takes its content as text.
    static const QString rawTextElements[] = {QStringLiteral("script"),   QStringLiteral("textarea"),
                                              QStringLiteral("title"),    QStringLiteral("xmp"),
                                              QStringLiteral("noscript"), QStringLiteral("iframe")};
    QList<PageStylesheet> sheets;
    qsizetype i = 0;
    const qsizetype n = html.size();
    while (i < n) {
        const qsizetype lt = html.indexOf(u'<', i);
        // A "<" as the very last character starts nothing, and stopping here lets the tests below
        // read the character after it.
        if (lt < 0 || lt + 1 >= n)
            break;
        if (StartsWithAt(html, lt, QLatin1String("<!--"))) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), lt + 4);
            // An unclosed comment hides the rest of the page, sheets included.
            i = end < 0 ? n : end + 3;
            continue;
        }
        if (html[lt + 1] == u'!' || html[lt + 1] == u'?') {
            const qsizetype end = html.indexOf(u'>', lt);
            i = end < 0 ? n : end + 1;
            continue;
        }
        // End tags, and a "<" that merely stands in text, are passed one character at a time.
        if (!IsAsciiLetter(html[lt + 1])) {
            i = lt + 1;
            continue;
        }
        const Tag tag = ReadTag(html, lt);
        i = tag.end;
        if (tag.name == QLatin1String("style")) {
            const qsizetype end = RawTextEnd(html, tag.end, tag.name);
            if (IsCssType(tag) && MediaApplies(tag.Attribute(QLatin1String("media"))))
                sheets.append({html.mid(tag.end, end - tag.end).toString(), QString()});
            // Done even when the sheet was refused, so that its CSS is not scanned as HTML.
            i = end;
        } else if (std::find(std::begin(rawTextElements), std::end(rawTextElements), tag.name)
                   != std::end(rawTextElements)) {
            i = RawTextEnd(html, tag.end, tag.name);
        } else if (tag.name == QLatin1String("link")) {
            const QString href = tag.Attribute(QLatin1String("href")).trimmed();
            if (RelHasStylesheet(tag.Attribute(QLatin1String("rel"))) && !href.isEmpty() && IsCssType(tag)
                && MediaApplies(tag.Attribute(QLatin1String("media"))))
                sheets.append({QString(), href});
        }
    }
    return sheets;
}

// True when the page has no document type, one that is not "html", or one of the old public
// identifiers. The plain "<!DOCTYPE html>" has no public identifier, passes every test and gives
// false.
bool IsQuirksMode(QStringView html)
{
    qsizetype i = 0;
    const qsizetype n = html.size();
    // What may stand before the document type: a byte order mark, blanks,
    // comments and an XML declaration.
    for (;;) {
        while (i < n && (html[i].isSpace() || html[i] == QChar(0xFEFF)))
            ++i;
        if (StartsWithAt(html, i, QLatin1String("<!--"))) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            if (end < 0)
                return true;
            i = end + 3;
        } else if (StartsWithAt(html, i, QLatin1String("<?"))) {
            const qsizetype end = html.indexOf(u'>', i);
            if (end < 0)
                return true;
            i = end + 1;
        } else {
            break;
        }
    }
    if (!StartsWithAt(html, i, QLatin1String("<!doctype")))
        return true;
    const qsizetype end = html.indexOf(u'>', i);
    // 9 is the length of "<!doctype"; the view covers what stands between it and the ">".
    const QStringView doctype = html.mid(i + 9, (end < 0 ? n : end) - i - 9);

    // name [PUBLIC "public id" ["system id"] | SYSTEM "system id"]
    static const QRegularExpression grammar(
        QStringLiteral("^\\s*([^\\s>]+)(?:\\s+(public|system)\\s*(?:([\"'])(.*?)\\3)?\\s*(?:([\"'])(.*?)\\5)?)?"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Groups 1 and 2 are the name and the keyword, 4 and 6 the quoted strings; 3 and 5 hold the
    // opening quote, so that the same one must close the string.
    const QRegularExpressionMatch m = grammar.match(doctype);
    if (!m.hasMatch() || m.captured(1).compare(QLatin1String("html"), Qt::CaseInsensitive) != 0)
        return true;
    const bool isPublic = m.captured(2).compare(QLatin1String("public"), Qt::CaseInsensitive) == 0;
    const QString publicId = isPublic ? m.captured(4).toLower() : QString();
    // After SYSTEM the first string is already the system identifier, after PUBLIC it is the
    // second. The start is tested rather than the text, so that an empty identifier still counts
    // as present.
    const bool hasSystemId = isPublic ? m.capturedStart(6) >= 0 : m.capturedStart(4) >= 0;
    if (publicId == QLatin1String("html") || publicId == QLatin1String("-//w3o//dtd w3 html strict 3.0//en//"))
        return true;
    for (const char *prefix : QuirksPublicPrefixes) {
        if (publicId.startsWith(QLatin1String(prefix)))
            return true;
    }
    // These two depend on the system identifier: HTML 4.01 Transitional without one means quirks
    // mode, with one it does not.
    if (!hasSystemId
        && (publicId.startsWith(QLatin1String("-//w3c//dtd html 4.01 frameset//"))
            || publicId.startsWith(QLatin1String("-//w3c//dtd html 4.01 transitional//"))))
        return true;
    return false;
}

// --- Cascade -----------------------------------------------------------------

ScrollbarCascade::ScrollbarCascade(StylesheetReader reader)
    : m_reader(std::move(reader))
{}

// `base` is the address that the sheet's own imports are resolved against. Calls add up, so sheets
// must be added in page order.
void ScrollbarCascade::AddStylesheet(QStringView css, const QUrl &base)
{
    ReadRules(css, base, 0);
}

void ScrollbarCascade::AddLinkedStylesheet(const QString &href, const QUrl &base)
{
    ReadLinked(href, base, 0);
}

// Reduces the winners to their colours; a property that no declaration set stays unset.
ScrollbarProperties ScrollbarCascade::Pick(const Winners &winners)
{
    ScrollbarProperties out;
    for (std::size_t i = 0; i < out.value.size(); ++i) {
        if (winners.value[i])
            out.value[i] = winners.value[i]->colour;
    }
    return out;
}

void ScrollbarCascade::ReadRules(QStringView css, const QUrl &base, int depth)
{
    // Depth grows by one for each import and each @media block, and a sheet or block at MaxDepth
    // itself is still read.
    if (depth > MaxDepth)
        return;
    // This string owns the characters that every view below points into, including the block
    // handed to the recursive call.
    const QString text = StripComments(css);
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n)
            break;
        // The markers that hide a style element's text from old browsers.
        if (StartsWithAt(text, i, QLatin1String("<!--"))) {
            i += 4;
            continue;
        }
        if (StartsWithAt(text, i, QLatin1String("-->"))) {
            i += 3;
            continue;
        }
        // Leftover closers are skipped, so one brace too many does not become part of the next
        // selector.
        if (text[i] == u'}' || text[i] == u';') {
            ++i;
            continue;
        }
        const bool atRule = text[i] == u'@';
        // Only an at-rule may end at a semicolon without having a block; for an ordinary rule the
        // scan goes on to its brace.
        const qsizetype stop = ScanUntil(text, i, QLatin1String(atRule ? "{;" : "{"));
        const QStringView prelude = QStringView(text).mid(i, stop - i).trimmed();
        if (stop >= n)
            break;
        if (text[stop] == u';') {
            // The import is read on the spot, so its declarations get lower order numbers than the
            // rules after it, and those win at equal rank.
            if (StartsWithAt(prelude, 0, QLatin1String("@import")))
                ReadImport(prelude.mid(7), base, depth);
            i = stop + 1;
            continue;
        }
        const qsizetype close = MatchingBrace(text, stop);
        const QStringView block = QStringView(text).mid(stop + 1, close - stop - 1);
        i = close + 1;
        if (!atRule) {
            Apply(prelude, block);
        } else if (StartsWithAt(prelude, 0, QLatin1String("@media"))) {
            if (MediaApplies(prelude.mid(6)))
                ReadRules(block, base, depth + 1);
        }
        // Other at-rules (@font-face, @page, @keyframes ...) hold no rules for elements.
    }
}

void ScrollbarCascade::ReadImport(QStringView prelude, const QUrl &base, int depth)
{
    const auto [href, media] = ImportAddress(prelude);
    if (!href.isEmpty() && MediaApplies(media))
        ReadLinked(href, base, depth + 1);
}

void ScrollbarCascade::ReadLinked(const QString &href, const QUrl &base, int depth)
{
    // Without a reader, linked and imported sheets are passed over and only the text handed in
    // counts.
    if (!m_reader || depth > MaxDepth)
        return;
    const QUrl address = base.resolved(QUrl(href));
    // m_reading holds the sheets now being read, from the outermost to the innermost. A sheet that
    // imports itself, directly or through another, is stopped here, yet it may be read again once
    // it is finished.
    if (!address.isValid() || m_reading.contains(address))
        return;
    const std::optional<QByteArray> bytes = m_reader(address);
    if (!bytes)
        return;
    m_reading.append(address);
    // The sheet's own address becomes the base, so x.css imported by css/main.css is looked for as
    // css/x.css.
    ReadRules(DecodePage(*bytes, DetectPageCodec(*bytes)), address, depth);
    m_reading.removeLast();
}

// Works in two steps: the selector list settles which elements are reached and with what
// specificity, then each usable declaration is weighed against the present winner of every element
// reached.
void ScrollbarCascade::Apply(QStringView selectors, QStringView block)
{
    int targets = 0;
    int specificity[3] = {0, 0, 0};
    for (QStringView selector : SplitTopLevel(selectors, u',')) {
        const auto target = SelectorTarget(selector);
        if (!target)
            continue;
        for (int t : {int(TargetHtml), int(TargetBody)}) {
            if (target->first & t) {
                // Of several selectors that reach the same element the most specific counts:
                // "body, html body" gives BODY 2, while "*, html" gives HTML 1 and BODY 0.
                specificity[t] = (targets & t) ? std::max(specificity[t], target->second) : target->second;
                targets |= t;
            }
        }
    }
    if (!targets)
        return;
    for (QStringView declaration : SplitTopLevel(block, u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        // Skips the empty part after a last semicolon, and text with no name before the colon.
        if (colon <= 0)
            continue;
        const auto property = PropertyNamed(declaration.left(colon).trimmed());
        if (!property)
            continue;
        bool important = false;
        const auto colour = ParseHexColour(WithoutImportant(declaration.mid(colon + 1), &important));
        // A value that is not read as a colour leaves the earlier winner in place, as CSS does
        // with an invalid declaration.
        if (!colour)
            continue;
        // One counter runs through all sheets of the cascade, so no two declarations share a
        // number and a tie in rank cannot happen between them.
        const int order = ++m_order;
        for (int t : {int(TargetHtml), int(TargetBody)}) {
            if (!(targets & t))
                continue;
            std::optional<Declaration> &winner = (t == TargetHtml ? m_html : m_body)[*property];
            const Declaration candidate{*colour, important, specificity[t], order};
            // Compared from left to right: importance outranks specificity, and specificity
            // outranks order. "body" with !important therefore beats a later "html body" without
            // it.
            auto rank = [](const Declaration &d) { return std::tuple(d.important, d.specificity, d.order); };
            if (!winner || rank(candidate) > rank(*winner))
                winner = candidate;
        }
    }
}

// --- Colours -------------------------------------------------------------------

ClassicScrollbarColours SystemScrollbarColours()
{
    ClassicScrollbarColours c;
    for (const ColourPartInfo &info : ColourParts)
        c[info.part] = info.unsetColour;
    return c;
}

// Three layers, each over the one before: system colours, shades of the base colour, then the
// properties set by name. For a base of #C0C0C0 the highlight is #FFFFFF, the shadow #808080 and
// the dark shadow #606060.
ClassicScrollbarColours ResolveScrollbarColours(const ScrollbarProperties &p)
{
    ClassicScrollbarColours c = SystemScrollbarColours();
    if (const auto base = p[ColourPart::Base]) {
        c[ColourPart::Face] = *base;
        c[ColourPart::Light3d] = c[ColourPart::Highlight] = Lighter(*base, 150);
        c[ColourPart::Shadow] = Darker(*base, 150);
        c[ColourPart::DarkShadow] = Darker(*base, 200);
        // Picks the arrow by the base's brightest channel, to stand out from the face: black on
        // #C0C0C0 (192), white on #404040 (64).
        c[ColourPart::Arrow] = ToHsv(*base).v * 255 > 128 ? 0x000000 : 0xFFFFFF;
        // With a base colour the track has no colour of its own, not even the system's, unless the
        // loop below sets one.
        c[ColourPart::Track].reset();
    }
    // The base colour only stands in for the others.
    for (ColourPart part : ClassicPropertyOrder) {
        if (part != ColourPart::Base && p[part])
            c[part] = p[part];
    }
    return c;
}


ClassicScrollbarColours ResolveSlotColours(const SlotTexts &texts)
{
    ScrollbarProperties properties;
    for (ColourPart part : ClassicPropertyOrder)
        properties[part] = SlotColour(texts[part]);
    return ResolveScrollbarColours(properties);
}

// `factor` is a percentage: 150 multiplies the HSV value by 1.5, 100 changes nothing, and zero or
// less returns the colour as it is.
Rgb Lighter(Rgb colour, int factor)
{
    if (factor <= 0)
        return colour;
    // Below 100 the request is turned around: 50 becomes Darker by 200. The quotient is above 100
    // for every such factor, so the two functions do not call each other back and forth.
    if (factor < 100)
        return Darker(colour, 10000 / factor);
    Hsv hsv = ToHsv(colour);
    hsv.v = hsv.v * factor / 100;
    if (hsv.v > 1) {
        // What goes beyond full brightness is taken from the saturation, so a bright colour moves
        // towards white: #FF0000 at 150 reaches 1.5, loses 0.5 of saturation and becomes #FF8080.
        hsv.s = std::max(0.0, hsv.s - (hsv.v - 1));
        hsv.v = 1;
    }
    return FromHsv(hsv);
}

Rgb Darker(Rgb colour, int factor)
{
    if (factor <= 0)
        return colour;
    if (factor < 100)
        return Lighter(colour, 10000 / factor);
    Hsv hsv = ToHsv(colour);
    // Only the value shrinks, hue and saturation stay: #4080C0 at 200 becomes #204060. With a
    // factor of 100 or more it cannot exceed 1, so no clamp is needed.
    hsv.v = hsv.v * 100 / factor;
    return FromHsv(hsv);
}

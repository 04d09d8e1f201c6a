/*
 * Finds places in pages and style sheets where scroll-bar styling fails or cancels itself, and
 * turns them into findings. Site reads a page or a sheet, follows its links and imports, and hands
 * the CSS it meets to one Checker. The Checker keeps a stack of open rules and at-rules, reads
 * selectors late, and collects uses, drawings and colours that its Finish judges together. With a
 * page, the elements in a PageTree and the cascade decide; for a sheet alone, selectors are only
 * compared with each other. So the tree must be set before the first declaration is read, and
 * Finish must come after the last file. A separate Outliner writes a sheet's rules and scroll-bar
 * properties as plain lines.
 */
#include "web/CssLint.h"

#include "base/ContrastRatio.h"
#include "base/FileNames.h"
#include "web/CssRules.h"
#include "web/HtmlReader.h"
#include "web/LintReport.h"
#include "web/PageTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_view_literals;

namespace {

using Type = CssTokenType;

// Links and imports are followed this deep, as the preview follows them.
constexpr int MaxLinkDepth = 8;

// Appended to both kinds of switches-off message, so it starts with the semicolon that continues
// their sentence. It goes through QLatin1String and must stay plain ASCII.
const char *const GuardAdvice = "; keep it for Firefox inside @supports not selector(::-webkit-scrollbar-thumb)";

// Folds only A to Z, whatever the locale, and leaves the bytes of UTF-8 names alone. The length
// never changes, so an offset found in the folded copy is also valid in the original;
// AnalyseSelector depends on that.
std::string LowerAscii(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    return text;
}

// A text shorter than the prefix gives a shorter substr and compares unequal, so no length check
// is needed before the call.
bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// A token as CSS text, blanks as one space.
void AppendToken(std::string &text, const CssToken &t)
{
    switch (t.type) {
    case Type::Ident:
    case Type::Delim:
    case Type::Number: text += t.text; break;
    case Type::Whitespace: text += ' '; break;
    case Type::Colon: text += ':'; break;
    case Type::Comma: text += ','; break;
    case Type::OpenParen: text += '('; break;
    case Type::CloseParen: text += ')'; break;
    // A function token's text lacks its bracket, so the bracket is added here; the closing one
    // arrives later as a token of its own.
    case Type::Function:
        text += t.text;
        text += '(';
        break;
    default: text += CssTokenText(t); break;
    }
}

// The result serves both as message text and as input for the selector code below, which therefore
// only has to know the plain space as a blank. The reserve is a rough guess at four bytes a token;
// a longer text simply grows.
std::string Serialise(const std::vector<CssToken> &tokens)
{
    std::string text;
    text.reserve(tokens.size() * 4);
    for (const CssToken &t : tokens)
        AppendToken(text, t);
    return text;
}

// Lets callers look at fixed positions: in "( scrollbar-color : auto )" the name is then at 1 and
// the colon at 2, however the author spaced it.
std::vector<CssToken> WithoutBlanks(const std::vector<CssToken> &tokens)
{
    std::vector<CssToken> out;
    for (const CssToken &t : tokens)
        if (t.type != Type::Whitespace)
            out.push_back(t);
    return out;
}

// --- Colours ---------------------------------------------------------------

std::optional<Rgb> NamedColour(const std::string &name)
{
    // Only common names are listed. An unlisted name gives no colour, and the contrast checks then
    // stay silent instead of judging a guessed value. The map is built once, on the first call.
    static const std::map<std::string, Rgb> Named{
        {"black", 0x000000},  {"white", 0xFFFFFF}, {"red", 0xFF0000},     {"green", 0x008000},  {"blue", 0x0000FF},
        {"gray", 0x808080},   {"grey", 0x808080},  {"silver", 0xC0C0C0},  {"maroon", 0x800000}, {"navy", 0x000080},
        {"yellow", 0xFFFF00}, {"orange", 0xFFA500}, {"purple", 0x800080}, {"teal", 0x008080},   {"aqua", 0x00FFFF},
        {"fuchsia", 0xFF00FF}, {"lime", 0x00FF00}, {"olive", 0x808000},   {"darkgray", 0xA9A9A9},
        {"lightgray", 0xD3D3D3}, {"dimgray", 0x696969}, {"whitesmoke", 0xF5F5F5}, {"gainsboro", 0xDCDCDC},
    };
    const auto it = Named.find(LowerAscii(name));
    if (it == Named.end())
        return std::nullopt;
    return it->second;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Setting bit 0x20 turns a capital into its small letter: "F" (0x46) becomes "f" (0x66) and
    // gives 15. Digits have been answered above, so the change cannot disturb them.
    c = char(c | 0x20);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// One opaque colour written plainly: #rgb, #rrggbb (with an opaque alpha),
// rgb() with numbers, or a common name. Anything else (a gradient, an
// image, a variable, transparency) is no plain colour.
std::optional<Rgb> PlainColour(const std::vector<CssToken> &value)
{
    const std::vector<CssToken> v = WithoutBlanks(value);
    if (v.empty())
        return std::nullopt;
    if (v.size() == 1 && v[0].type == Type::Hash) {
        const std::string &h = v[0].text;
        // Checked before any arithmetic, because HexDigit answers -1 for other characters and the
        // sum below would take that as a digit.
        if (!std::all_of(h.begin(), h.end(), [](char c) { return HexDigit(c) >= 0; }))
            return std::nullopt;
        // Short forms are widened to six digits by doubling each one: "#0F8" becomes "00FF88" and
        // then 0x00FF88. With four or eight digits the alpha must be "f" or "ff" and is then
        // dropped; other lengths are no colour.
        std::string six;
        if (h.size() == 3 || (h.size() == 4 && (h[3] | 0x20) == 'f'))
            six = {h[0], h[0], h[1], h[1], h[2], h[2]};
        else if (h.size() == 6 || (h.size() == 8 && LowerAscii(h.substr(6)) == "ff"sv))
            six = h.substr(0, 6);
        else
            return std::nullopt;
        Rgb rgb = 0;
        for (char c : six)
            rgb = rgb * 16 + Rgb(HexDigit(c));
        return rgb;
    }
    if (v.size() == 1 && v[0].type == Type::Ident)
        return NamedColour(v[0].text);
    if (v[0].type == Type::Function && (LowerAscii(v[0].text) == "rgb"sv || LowerAscii(v[0].text) == "rgba"sv)
        && v.back().type == Type::CloseParen) {
        // Collects the numbers between the function token and the closing bracket. Commas and a
        // slash are skipped, so "rgb(1, 2, 3)" and "rgb(1 2 3 / 1)" give the same channels.
        // Another kind of token, such as a nested var(), ends the attempt without a colour.
        std::vector<double> channels;
        for (std::size_t i = 1; i + 1 < v.size(); ++i) {
            const CssToken &t = v[i];
            if (t.type == Type::Comma)
                continue;
            if (t.type == Type::Delim && t.text == "/"sv)
                continue;
            // A percentage is scaled to the 0 to 255 range of the plain numbers: 50% becomes
            // 127.5, which the rounding below makes 128.
            if (t.type == Type::Number)
                channels.push_back(std::stod(t.text));
            else if (t.type == Type::Percentage)
                channels.push_back(std::stod(t.text) * 2.55);
            else
                return std::nullopt;
        }
        // A fourth number below 1, as in rgba(0, 0, 0, 0.5), lets what lies behind show through,
        // so there is no single colour to compare.
        if (channels.size() == 4 && channels[3] < 1 - 1e-9)
            return std::nullopt;
        if (channels.size() != 3 && channels.size() != 4)
            return std::nullopt;
        // Each channel is rounded, held within 0 to 255 and shifted in from the right: 255, 128, 0
        // builds 0xFF8000. A channel of 300 counts as 255.
        Rgb rgb = 0;
        for (int i = 0; i < 3; ++i)
            rgb = rgb * 256 + Rgb(std::clamp(int(channels[std::size_t(i)] + 0.5), 0, 255));
        return rgb;
    }
    return std::nullopt;
}

// --- Selectors -------------------------------------------------------------

enum class Subject { Universal, Root, Body, Other };

// What the checks need to know of one selector of a list, or of one style attribute.
// AnalyseSelector fills the first group of fields, and Checker::AnalyseElement fills subject, kind
// and the element fields.
struct SelectorFacts {
    std::string subject; // the compound that carries the pseudo-element, or the last one
    Subject kind = Subject::Universal;
    bool drawing = false; // a ::-webkit-scrollbar pseudo-element
    std::string pseudo; // "-webkit-scrollbar-thumb"
    // Empty for the part in its normal state. NoteDrawnColours compares only those, so a ":hover"
    // colour never mixes with the resting one.
    std::string after; // what follows the pseudo-element, ":hover"
    bool buttonWithoutKind = false;
    // The selector of the elements whose bar a drawing rule draws (the part
    // before the pseudo-element; empty for every element).
    std::string drawnElements;
    // A style attribute's: the one element, by its tag, id and classes.
    bool element = false;
    int elementIndex = -1; // in the page's tree
    std::string id;
    std::vector<std::string> classes;
};

// Whether a compound selector ("div.box", "#main", ".a.b", "*") can match the
// element a style attribute stands on; anything but a type, an id and
// classes (attributes, pseudo-classes) is taken to match.
bool CompoundCanMatch(const std::string &compound, const SelectorFacts &element)
{
    // Reads the optional type name first, then one ".", "#", "[" or ":" part after another. For a
    // div with the classes box and wide, "div.box" passes both tests, "td.box" fails at the type
    // and "div.tall" at the class. The type is folded to small letters, so element.subject must
    // already be in small letters.
    std::size_t i = 0;
    const std::string c = compound;
    auto name = [&] {
        const std::size_t from = i;
        while (i < c.size() && c[i] != '.' && c[i] != '#' && c[i] != '[' && c[i] != ':')
            ++i;
        return c.substr(from, i - from);
    };
    const std::string type = name();
    if (!type.empty() && type != "*"sv && LowerAscii(type) != element.subject)
        return false;
    while (i < c.size()) {
        const char kind = c[i++];
        // Attributes and pseudo-classes are not evaluated. What stood before them has matched by
        // now, so the answer is the cautious yes.
        if (kind == '[' || kind == ':')
            return true;
        const std::string n = name();
        if (kind == '#' && n != element.id)
            return false;
        if (kind == '.' && std::find(element.classes.begin(), element.classes.end(), n) == element.classes.end())
            return false;
    }
    return true;
}

// Sorts a compound by how far a property set on it can spread. An empty compound counts as every
// element, which is what remains before a bare "::-webkit-scrollbar".
Subject KindOf(const std::string &compound)
{
    const std::string c = LowerAscii(compound);
    if (c.empty() || c == "*"sv)
        return Subject::Universal;
    // The name must end where the type ends: "body.wide" and "body:hover" are body, but
    // "bodyguard" and "body-x" are not.
    auto typeIs = [&](std::string_view type) {
        if (!StartsWith(c, type))
            return false;
        if (c.size() == type.size())
            return true;
        const unsigned char next = static_cast<unsigned char>(c[type.size()]);
        return !std::isalnum(next) && next != '-';
    };
    if (typeIs("html") || c.find(":root") != std::string::npos)
        return Subject::Root;
    if (typeIs("body"))
        return Subject::Body;
    // A star followed by a class, an id or an attribute, such as "*.box", picks out some elements
    // only and falls through to Other.
    if (c[0] == '*') {
        // "*:hover" and the like still match every element.
        if (c.find_first_of(".#[", 1) == std::string::npos)
            return Subject::Universal;
    }
    return Subject::Other;
}

// Splits at the commas outside brackets.
std::vector<std::string> SplitSelectors(const std::string &list)
{
    // ":is(a, b), p" gives the two parts ":is(a, b)" and "p". There is always at least one part,
    // and it may be empty. Trimming looks for plain spaces only, because Serialise writes every
    // blank as one.
    std::vector<std::string> parts;
    int depth = 0;
    std::string current;
    for (char c : list) {
        // A closing bracket without a partner is ignored; a negative depth would stop later commas
        // from splitting.
        if (c == '(' || c == '[')
            ++depth;
        else if ((c == ')' || c == ']') && depth > 0)
            --depth;
        if (c == ',' && depth == 0) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    for (std::string &p : parts) {
        const auto first = p.find_first_not_of(' ');
        const auto last = p.find_last_not_of(' ');
        p = first == std::string::npos ? std::string() : p.substr(first, last - first + 1);
    }
    return parts;
}

// Where the compound that ends at `end` starts: after the last combinator.
std::size_t CompoundStart(const std::string &s, std::size_t end)
{
    // Walks backwards, so a closing bracket raises the depth and an opening one lowers it; blanks
    // inside ":not(.a .b)" are then passed over. For "ul > li" with end 7 the walk stops at the
    // blank before "li" and returns 5. If a combinator stands directly before end, the result is
    // end itself: an empty compound.
    int depth = 0;
    for (std::size_t i = end; i > 0; --i) {
        const char c = s[i - 1];
        if (c == ')' || c == ']')
            ++depth;
        else if ((c == '(' || c == '[') && depth > 0)
            --depth;
        else if (depth == 0 && (c == ' ' || c == '>' || c == '+' || c == '~'))
            return i;
    }
    return 0;
}

// Splits one selector around its pseudo-element. ".box::-webkit-scrollbar-thumb:hover" gives the
// subject ".box", the pseudo "-webkit-scrollbar-thumb" and the after ":hover". Without a
// scroll-bar pseudo-element the subject is the last compound and drawing stays false.
SelectorFacts AnalyseSelector(const std::string &selector)
{
    SelectorFacts facts;
    // The folded copy is for searching. Subject and drawnElements are cut from the selector as
    // written, because class names and ids keep their case.
    const std::string lower = LowerAscii(selector);
    const std::size_t pseudoAt = lower.find("::-webkit-scrollbar");
    std::size_t end = selector.size();
    if (pseudoAt != std::string::npos) {
        facts.drawing = true;
        end = pseudoAt;
        // The name starts after the two colons and runs over letters, digits and hyphens, so
        // ":hover" or ":vertical" is left for facts.after.
        std::size_t nameEnd = pseudoAt + 2;
        while (nameEnd < lower.size() && (std::isalnum(static_cast<unsigned char>(lower[nameEnd])) || lower[nameEnd] == '-'))
            ++nameEnd;
        facts.pseudo = lower.substr(pseudoAt + 2, nameEnd - pseudoAt - 2);
        facts.after = lower.substr(nameEnd);
        // Concerns the button part alone; either of the two kinds anywhere behind it is enough to
        // clear the flag.
        facts.buttonWithoutKind = facts.pseudo == "-webkit-scrollbar-button"sv
                                  && facts.after.find(":single-button") == std::string::npos
                                  && facts.after.find(":double-button") == std::string::npos;
    }
    const std::size_t start = CompoundStart(selector, end);
    facts.subject = selector.substr(start, end - start);
    if (facts.drawing)
        facts.drawnElements = selector.substr(0, end);
    facts.kind = KindOf(facts.subject);
    return facts;
}

// Selectors Chromium cannot read drop their whole rule.
bool ChromiumDropsSelector(const std::string &list)
{
    // At each ":", without copying the list in small letters.
    auto foldedAt = [&](std::size_t at, std::string_view word) {
        if (list.size() - at < word.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            char c = list[at + i];
            if (c >= 'A' && c <= 'Z')
                c = char(c + ('a' - 'A'));
            if (c != word[i])
                return false;
        }
        return true;
    };
    // "::-moz-x" is found at its second colon, so one test serves both single and double colons.
    for (std::size_t at = list.find(':'); at != std::string::npos; at = list.find(':', at + 1))
        if (foldedAt(at, ":-moz-") || foldedAt(at, ":-ms-"))
            return true;
    return false;
}

// Whether a prelude may name a -moz- or -ms- thing: in its text such a name
// lies within one token, never across two.
bool MayNameVendor(const std::vector<CssToken> &prelude)
{
    // Runs for each style rule, so it only scans token texts; Serialise and ChromiumDropsSelector
    // follow when it says yes. Four characters is the length of "-ms-", the shorter of the two
    // prefixes.
    const auto names = [](const std::string &text) {
        if (text.size() < 4)
            return false;
        for (std::size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 1)) {
            const std::string_view rest = std::string_view(text).substr(at);
            if (StartsWith(rest, "-moz-") || StartsWith(rest, "-ms-"))
                return true;
        }
        return false;
    };
    return std::any_of(prelude.begin(), prelude.end(),
                       [&](const CssToken &t) { return names(t.text) || names(t.unit); });
}

// Whether a selector list can be read at all, as browsers read it: every
// token one that selectors are made of, a "." or ":" followed by a name,
// strings and numbers only inside brackets or functions. A list that
// cannot be read drops its whole rule.
bool ReadableSelector(const std::vector<CssToken> &prelude)
{
    const std::vector<CssToken> &t = prelude; // trimmed by the parser
    if (t.empty())
        return false;
    // State of a single pass over the tokens. lastComma starts true and means that the current
    // list entry is still empty, which refuses a leading comma, a double one and, through the
    // final test, a trailing one: ", a", "a,,b" and "a,".
    int nesting = 0; // inside () or []
    bool expectName = false; // after "." or ":"
    bool lastComma = true;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const CssToken &k = t[i];
        // Inside brackets only the balance is followed, and tokens that break the whole rule are
        // refused. Whether the arguments make sense is not asked.
        if (nesting > 0) {
            if (k.type == Type::OpenParen || k.type == Type::Function || k.type == Type::OpenSquare)
                ++nesting;
            else if (k.type == Type::CloseParen || k.type == Type::CloseSquare)
                --nesting;
            else if (k.type == Type::BadString || k.type == Type::BadUrl || k.type == Type::OpenCurly)
                return false;
            continue;
        }
        if (expectName) {
            // Accepts the second colon of "::" and keeps waiting for the name. The look two tokens
            // back refuses a third colon. The access at i - 1 is valid because expectName can only
            // have been set by an earlier token.
            if (k.type == Type::Colon && t[i - 1].type == Type::Colon && (i < 2 || t[i - 2].type != Type::Colon))
                continue; // "::"
            // A blank is no name either, so ". box" is refused.
            if (k.type != Type::Ident && k.type != Type::Function)
                return false;
            expectName = false;
            if (k.type == Type::Function)
                ++nesting;
            lastComma = false;
            continue;
        }
        switch (k.type) {
        case Type::Whitespace: break;
        case Type::Ident: lastComma = false; break;
        case Type::Hash:
            if (!k.hashIsId)
                return false;
            lastComma = false;
            break;
        case Type::Colon: expectName = true; break;
        case Type::OpenSquare:
            ++nesting;
            lastComma = false;
            break;
        case Type::Comma:
            if (lastComma)
                return false;
            lastComma = true;
            break;
        case Type::Delim: {
            // A delimiter is one byte.
            const char d = k.text.size() == 1 ? k.text[0] : '\0';
            if (d == '.') {
                expectName = true;
            } else if (d == '*' || d == '&' || d == '|') {
                // "*", "&" and "|" count as content of the entry. The combinators below leave
                // lastComma as it is, so "> a" is readable but ">" alone is not.
                lastComma = false;
            } else if (d != '>' && d != '+' && d != '~') {
                return false;
            }
            break;
        }
        default: return false;
        }
    }
    return nesting == 0 && !expectName && !lastComma;
}

// Whether a selector names a ::-webkit-scrollbar pseudo-element.
bool MayDraw(const std::vector<CssToken> &prelude)
{
    // Starts at 1 because the token before must be a colon, which tells "::-webkit-scrollbar" from
    // an element of that name. The 17 characters are the length of "-webkit-scrollbar", so the
    // thumb, track and button parts match too. It works on tokens to stay cheap for the many rules
    // that draw nothing.
    for (std::size_t i = 1; i < prelude.size(); ++i) {
        const CssToken &t = prelude[i];
        if ((t.type == Type::Ident || t.type == Type::Function) && prelude[i - 1].type == Type::Colon
            && t.text.size() >= 17 && LowerAscii(t.text.substr(0, 17)) == "-webkit-scrollbar"sv)
            return true;
    }
    return false;
}

// --- Conditions ------------------------------------------------------------

// How Chromium and Safari answer an @supports condition, and what of ours
// it tests.
struct SupportsFacts {
    bool chromium = true;
    bool negatesStandard = false; // not (scrollbar-color: ...)
    bool asksWebkitSelector = false; // selector(::-webkit-scrollbar), not negated
};

// A small recursive reader: Condition handles "not", "and" and "or", InParens one operand, and
// both move the shared position m_i forward. The answer is the return value, while what the
// condition asks about is noted in m_facts on the way. One reader serves for one Read, since the
// position is not set back.
class SupportsReader {
public:
    explicit SupportsReader(const std::vector<CssToken> &prelude)
        : m_t(WithoutBlanks(prelude))
    {}

    SupportsFacts Read()
    {
        SupportsFacts facts;
        // The pointer leads to a local variable and is good only while Condition runs.
        m_facts = &facts;
        facts.chromium = Condition(false);
        return facts;
    }

private:
    bool AtIdent(const char *word) const
    {
        return m_i < m_t.size() && m_t[m_i].type == Type::Ident && LowerAscii(m_t[m_i].text) == word;
    }

    // The flag negated says whether an odd number of "not" surrounds this place. It does not alter
    // the returned value, only what InParensAt notes. "not (scrollbar-color: auto)" reads its
    // operand as true with negated set, so negatesStandard is noted and the condition itself is
    // false.
    bool Condition(bool negated)
    {
        if (AtIdent("not")) {
            ++m_i;
            return !InParens(!negated);
        }
        bool value = InParens(negated);
        while (AtIdent("and") || AtIdent("or")) {
            const bool isAnd = AtIdent("and");
            ++m_i;
            // Read before it is combined, not inside the && or ||: a short circuit would leave m_i
            // in front of the operand and lose what it tests.
            const bool next = InParens(negated);
            value = isAnd ? value && next : value || next;
        }
        return value;
    }

    // Steps over one bracketed group, returning the tokens inside.
    std::vector<CssToken> Group()
    {
        // Expects m_i on the opening bracket or function token. That token and its closing bracket
        // are left out, nested ones are kept, and m_i ends behind the group.
        // "selector(::-webkit-scrollbar)" gives the tokens of "::-webkit-scrollbar".
        std::vector<CssToken> inside;
        int depth = 0;
        for (; m_i < m_t.size(); ++m_i) {
            const CssToken &t = m_t[m_i];
            if (t.type == Type::OpenParen || t.type == Type::Function)
                ++depth;
            else if (t.type == Type::CloseParen)
                --depth;
            if (depth == 0) {
                ++m_i;
                break;
            }
            if (!(depth == 1 && (t.type == Type::OpenParen || t.type == Type::Function)))
                inside.push_back(t);
        }
        return inside;
    }

    bool InParens(bool negated)
    {
        // Conditions nested deeper than any sheet needs read as false, so
        // that no input can exhaust the stack.
        if (m_i >= m_t.size() || m_depth > 32)
            return false;
        ++m_depth;
        const bool value = InParensAt(negated);
        --m_depth;
        return value;
    }

    bool InParensAt(bool negated)
    {
        const CssToken &t = m_t[m_i];
        if (t.type == Type::Function) {
            const std::string name = LowerAscii(t.text);
            const std::string inside = LowerAscii(Serialise(Group()));
            if (name == "selector"sv) {
                // A selector is taken as known unless it names something with a -moz- or -ms-
                // prefix; there is no list of the selectors that exist.
                const bool known = inside.find("-moz-") == std::string::npos && inside.find("-ms-") == std::string::npos;
                // Only the bare pseudo-element counts as this guard. A longer name such as
                // "::-webkit-scrollbar-thumb" is a different question and is not noted.
                if (!negated && inside == "::-webkit-scrollbar"sv)
                    m_facts->asksWebkitSelector = true;
                return known;
            }
            return name == "font-tech"sv || name == "font-format"sv;
        }
        // Neither a function nor a bracket: the token is stepped over, so that the reader still
        // moves on, and the operand is false.
        if (t.type != Type::OpenParen) {
            ++m_i;
            return false;
        }
        // "(condition)" or "(property: value)".
        const std::size_t open = m_i;
        // A name and a colon right after the bracket mark a declaration test. Its value is not
        // examined: the property counts as supported unless it has a -moz- or -ms- prefix.
        if (m_i + 2 < m_t.size() && m_t[m_i + 1].type == Type::Ident && m_t[m_i + 2].type == Type::Colon) {
            const std::string property = LowerAscii(m_t[m_i + 1].text);
            Group();
            if (negated && (property == "scrollbar-color"sv || property == "scrollbar-width"sv))
                m_facts->negatesStandard = true;
            return !StartsWith(property, "-moz-") && !StartsWith(property, "-ms-");
        }
        ++m_i;
        const bool value = Condition(negated);
        // Step to the matching ")".
        int depth = 1;
        // The inner condition may stop early, at tokens it cannot read or at the depth limit.
        // Counting on from the one bracket already open puts m_i behind this group, so the caller
        // goes on at the right place.
        for (; m_i < m_t.size() && depth > 0; ++m_i) {
            if (m_t[m_i].type == Type::OpenParen || m_t[m_i].type == Type::Function)
                ++depth;
            else if (m_t[m_i].type == Type::CloseParen)
                --depth;
        }
        (void)open;
        return value;
    }

    std::vector<CssToken> m_t;
    std::size_t m_i = 0;
    int m_depth = 0;
    SupportsFacts *m_facts = nullptr;
};

// What a media list means for the drawing. AND and OR run in opposite ways here: one query that
// may apply on a screen is enough for chromium, while givesUpForced needs every query to exclude
// forced colours.
struct MediaFacts {
    bool chromium = true; // may apply on a screen in Chromium
    bool givesUpForced = false; // (forced-colors: none) or not (forced-colors: active)
};

MediaFacts ReadMedia(const std::vector<CssToken> &prelude)
{
    MediaFacts facts;
    // "not (forced-colors:active), screen and (x:y)": blanks only where
    // words meet.
    std::string text;
    // The type of the last token that was not blank. It puts the blank back in "screen and ("
    // while "( forced-colors : none )" closes up to "(forced-colors:none)", the one spelling the
    // searches below look for.
    Type previous = Type::End;
    for (const CssToken &t : prelude) {
        if (t.type == Type::Whitespace)
            continue;
        if (previous == Type::Ident
            && (t.type == Type::Ident || t.type == Type::OpenParen || t.type == Type::Function))
            text += ' ';
        AppendToken(text, t);
        previous = t.type;
    }
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    bool anyScreen = false;
    bool allGiveUp = true;
    // Judges one query. For "(forced-colors: none), print" the first gives up forced colours but
    // the second does not, so the list as a whole does not. "not print" starts with "not" and is
    // therefore counted as a screen query.
    auto query = [&](std::string_view query) {
        const bool print = StartsWith(query, "print") || StartsWith(query, "only print");
        const bool moz = query.find("(-moz-") != std::string::npos;
        if (!print && !moz)
            anyScreen = true;
        const bool negated = StartsWith(query, "not ");
        const bool none = query.find("(forced-colors:none)") != std::string::npos;
        const bool active = query.find("(forced-colors:active)") != std::string::npos;
        if (!((none && !negated) || (active && negated)))
            allGiveUp = false;
    };
    // The queries, split at the commas outside brackets, without copies.
    int depth = 0;
    std::size_t start = 0;
    // Runs one step past the end, where a made-up comma closes the last query even if a bracket is
    // still open. An empty prelude so yields one empty query, which applies everywhere and gives
    // up nothing.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ',';
        if (c == '(' || c == '[') {
            ++depth;
        } else if ((c == ')' || c == ']') && depth > 0) {
            --depth;
        } else if (c == ',' && (depth == 0 || i == text.size())) {
            std::string_view part(text.data() + start, i - start);
            while (!part.empty() && part.front() == ' ')
                part.remove_prefix(1);
            while (!part.empty() && part.back() == ' ')
                part.remove_suffix(1);
            query(part);
            start = i + 1;
        }
    }
    facts.chromium = anyScreen;
    facts.givesUpForced = allGiveUp;
    return facts;
}

// --- The checker -----------------------------------------------------------

struct Place {
    // An index into Checker::files, not a name, so that places stay small while files are being
    // added.
    int file = 0;
    CssPosition position;
};

// One scrollbar-color or scrollbar-width value other than auto, for one selector. A list of three
// selectors makes three uses that share a place and an order number.
struct StandardUse {
    Place place;
    std::string property; // scrollbar-color or scrollbar-width
    std::string value;
    SelectorFacts selector;
    bool chromium = true; // Chromium and Safari apply it
    // For the cascade between uses of one selector: the selector as
    // written and the at-rules around it, the order met, !important.
    std::string key;
    std::size_t order = 0;
    bool important = false;
};

struct DrawnElement {
    SelectorFacts selector;
    Place place;
};

// The colours met for one scope's thumb and track in one set of conditions.
struct DrawnColours {
    // The colour and its plain flag answer different questions: thumbPlain turns false when a
    // border or shadow is drawn as well, and trackPlain when the track's background is no single
    // colour. In both cases a ratio of two colours would say too little.
    std::optional<Rgb> thumb;
    bool thumbPlain = true;
    std::optional<Rgb> track;
    bool trackPlain = true;
    std::optional<Rgb> bar;
    Place place;
};

// Receives the parser's events for all files of one check. Each open rule, at-rule or style
// attribute has a frame that inherits from the one around it, and Declaration files what it finds
// under the top frame. Checks that need the whole input wait for Finish; the others add their
// findings at once.
class Checker : public CssRuleVisitor {
public:
    std::vector<LintFinding> findings;
    std::vector<QString> files;

    // Follows an @import: (address, base sheet index).
    std::function<void(const QString &, int, CssPosition)> followImport;

    void SetFile(int file) { m_file = file; }
    int File() const { return m_file; }

    // A style attribute: its declarations apply to the element itself.
    void BeginElement(const HtmlTag &tag, int index)
    {
        // Parsed with no other frame open, the attribute starts from the defaults. The tag is kept
        // by address, so it must live until EndElement.
        Frame &frame = PushInherited();
        frame.isRule = true;
        // Read as a selector only if a scroll-bar property turns up.
        frame.elementTag = &tag;
        frame.elementIndex = index;
    }
    void EndElement() { m_frames.pop_back(); }

    // A style attribute's frame as a rule for its one element.
    void AnalyseElement(std::size_t frameIndex)
    {
        auto &frame = m_frames[frameIndex];
        const HtmlTag &tag = *frame.elementTag;
        const int index = frame.elementIndex;
        SelectorFacts facts;
        facts.subject = tag.name;
        facts.kind = KindOf(tag.name);
        facts.element = true;
        facts.elementIndex = index;
        // With the page's tree the element is known by its index; without
        // it, by its id and classes.
        if (m_tree) {
        } else if (const HtmlAttribute *id = tag.Attribute("id"))
            facts.id = id->value;
        if (m_tree) {
        } else if (const HtmlAttribute *classes = tag.Attribute("class")) {
            std::string word;
            // The added blank ends the last word: "a b" stores "a" at its own blank and "b" at the
            // added one. Several blanks in a row store nothing, since the word is then empty.
            for (const char ch : classes->value + ' ') {
                if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f') {
                    if (!word.empty())
                        facts.classes.push_back(std::move(word));
                    word.clear();
                } else {
                    word += ch;
                }
            }
        }
        frame.selectorTexts = {tag.name};
        frame.selectors = {facts};
        frame.analysed = true;
    }

    void BeginStyleRule(const std::vector<CssToken> &prelude, CssPosition position) override
    {
        // Any drawing rule at all counts, also one a guard hides.
        const bool mayDraw = MayDraw(prelude);
        // Set before any of the returns below. ReportIeOnly relies on it to stay silent as soon as
        // a drawing is written anywhere.
        if (mayDraw)
            m_sawDrawing = true;
        Frame &frame = PushInherited();
        frame.isRule = true;
        frame.position = position;
        // Written out only when the selectors are read (the parser keeps
        // the prelude until the rule's end).
        frame.prelude = &prelude;
        if (MayNameVendor(prelude) && ChromiumDropsSelector(Serialise(prelude)))
            frame.chromium = false;
        // The frame is still pushed, because EndStyleRule will pop one. Rules nested inside
        // inherit both flags and so count for nothing as well, and being marked as analysed
        // without selectors it is never read again.
        if (!ReadableSelector(prelude)) {
            // Dropped by every browser: neither its drawing nor its properties count.
            frame.chromium = false;
            frame.print = true;
            frame.analysed = true;
            return;
        }
        // Most rules draw nothing; their selectors are read only if a
        // scroll-bar property turns up in them.
        if (mayDraw) {
            Analyse(m_frames.size() - 1);
            if (m_frames.back().drawing)
                NoteDrawing(m_frames.back());
        }
    }

    // The selectors of the rule frame at `index`: a nested rule stands for
    // its parent's elements with "&", or for elements inside them.
    void Analyse(std::size_t index)
    {
        // May be asked for several times for the same frame, by its own declarations and by rules
        // nested in it; the work is done once.
        if (m_frames[index].analysed)
            return;
        if (m_frames[index].elementTag)
            return AnalyseElement(index);
        std::vector<std::string> selectors = SplitSelectors(Serialise(*m_frames[index].prelude));
        // Looks outward past at-rules for the nearest rule and stops there, since the call for
        // that one has already taken in its own parents. Inside ".box", "&:hover" becomes
        // ".box:hover" and "p" becomes ".box p".
        for (std::size_t i = index; i-- > 0;) {
            if (!m_frames[i].isRule)
                continue;
            Analyse(i);
            if (!m_frames[i].selectorTexts.empty()) {
                const std::string base = m_frames[i].selectorTexts.front();
                for (std::string &s : selectors) {
                    const std::size_t amp = s.find('&');
                    if (amp != std::string::npos)
                        s.replace(amp, 1, base);
                    else
                        s = base + ' ' + s;
                }
            }
            break;
        }
        Frame &frame = m_frames[index];
        frame.analysed = true;
        for (const std::string &text : selectors) {
            SelectorFacts facts = AnalyseSelector(text);
            frame.drawing = frame.drawing || facts.drawing;
            if (facts.buttonWithoutKind)
                frame.buttonWithoutKind = true;
            frame.selectors.push_back(std::move(facts));
        }
        frame.selectorTexts = std::move(selectors);
    }

    void EndStyleRule() override
    {
        // Whether the rule draws anything is only known once its declarations have been read, so
        // forced colours are judged here and not at the start. Only the first such rule to end is
        // kept for each file; ReportForcedColours writes it out later.
        const Frame &frame = m_frames.back();
        if (frame.drawsSomething && !frame.givenUpForced && !frame.print && frame.chromium
            && !m_forcedReported.count(m_file)) {
            m_forcedReported.insert(m_file);
            m_forced.push_back(Place{m_file, frame.position});
        }
        if (frame.buttonWithoutKind && frame.styledButton)
            Add(frame.position, LintSeverity::Warning,
                QStringLiteral("::-webkit-scrollbar-button styled without :single-button or :double-button: the arrow "
                               "buttons show twice or not at all; add :single-button (and hide :double-button)"),
                "button-pseudo");
        m_frames.pop_back();
    }

    void BeginAtRule(const std::string &name, const std::vector<CssToken> &prelude, CssPosition position) override
    {
        Frame &frame = PushInherited();
        frame.isRule = false;
        frame.position = position;
        // Written out only where a declaration inside needs them.
        frame.outerConditions = frame.conditionsFrame;
        frame.conditionsFrame = int(m_frames.size()) - 1;
        frame.atName = name;
        frame.prelude = &prelude;
        if (name == "supports"sv) {
            const SupportsFacts facts = SupportsReader(prelude).Read();
            // Joined with the inherited answer: inside an at-rule that Chromium skips, a condition
            // that holds cannot bring the rules back.
            frame.chromium = frame.chromium && facts.chromium;
            frame.negatesStandard = facts.negatesStandard;
            frame.asksWebkitSelector = facts.asksWebkitSelector;
        } else if (name == "media"sv) {
            const MediaFacts facts = ReadMedia(prelude);
            frame.chromium = frame.chromium && facts.chromium;
            frame.givenUpForced = frame.givenUpForced || facts.givesUpForced;
            frame.print = !facts.chromium;
        } else if (name == "document"sv || name == "-moz-document"sv) {
            frame.chromium = false;
        }
    }

    void EndAtRule() override { m_frames.pop_back(); }

    void AtStatement(const std::string &name, const std::vector<CssToken> &prelude, CssPosition position) override
    {
        if (name != "import"sv || !followImport)
            return;
        const std::vector<CssToken> v = WithoutBlanks(prelude);
        if (v.empty())
            return;
        std::string address;
        // The address comes as a bare string, as an unquoted url() token, or as a url function
        // with a string inside. What follows it in the prelude, such as a media list, is not read.
        if (v[0].type == Type::String || v[0].type == Type::Url)
            address = v[0].text;
        else if (v[0].type == Type::Function && LowerAscii(v[0].text) == "url"sv && v.size() > 1
                 && v[1].type == Type::String)
            address = v[1].text;
        if (!address.empty())
            followImport(QString::fromStdString(address), m_file, position);
    }

    // Outside a drawing rule only the scroll-bar properties count.
    bool WantsDeclaration(const std::string &name) override
    {
        if (m_frames.empty() || !m_frames.back().isRule)
            return false;
        // "scrollbar-color" and "scrollbar-width" both have 15 characters, and no shorter
        // scroll-bar name is looked for. Inside a drawing rule every declaration is wanted, since
        // backgrounds, borders and display matter there too.
        return m_frames.back().drawing || (name.size() >= 15 && name.compare(0, 10, "scrollbar-") == 0);
    }

    void Declaration(const CssDeclaration &d) override
    {
        Frame *frame = m_frames.empty() ? nullptr : &m_frames.back();
        const bool inRule = frame && frame->isRule;
        if (!inRule)
            return;
        const std::string &name = d.name;
        // For drawing rules only. The colours are noted just where Chromium applies the rule,
        // while an unescaped "#" in an image is reported in any case.
        if (frame->drawing) {
            if (!IsDisplayNone(d))
                frame->drawsSomething = true;
            if (frame->buttonWithoutKind && !IsDisplayNone(d))
                frame->styledButton = true;
            CheckSvgHash(d);
            if (frame->chromium)
                NoteDrawnColours(*frame, d);
        }
        if (name.size() < 15 || name.compare(0, 10, "scrollbar-") != 0)
            return;
        if (IsClassicProperty(name)) {
            if (!m_firstClassic)
                m_firstClassic = Place{m_file, d.position};
            return;
        }
        if (name != "scrollbar-color"sv && name != "scrollbar-width"sv)
            return;
        // Set before the print test, so even a use for print keeps ReportIeOnly from saying that
        // only the old properties are there.
        m_anyStandard = true;
        if (frame->print)
            return;
        const bool autoValue = IsAutoValue(d.value);
        // Without the page's elements an auto value only takes back an
        // earlier value of its selector: with none yet, the selectors need
        // not be read (unless reading them would find a drawing).
        const bool unneeded = autoValue && !m_tree && m_standard.empty() && !UnreadSelectorsMayDraw();
        if (!unneeded)
            Analyse(m_frames.size() - 1);
        frame = &m_frames.back();
        // Counts declarations, not selectors, in the order they are read. It runs on across files,
        // so a later sheet wins over an earlier one in Winner and in Restored.
        ++m_order;
        for (std::size_t i = 0; !unneeded && i < frame->selectors.size(); ++i) {
            const SelectorFacts &selector = frame->selectors[i];
            if (selector.drawing)
                continue;
            // The key joins the conditions, the property and the folded selector: scrollbar-width
            // on ".Box" outside any at-rule gives "|scrollbar-width|.box". A later auto takes a
            // value back only if the keys are equal, so one inside an @media does not cancel one
            // outside it.
            const std::string &conditions = Conditions(frame->conditionsFrame);
            std::string key;
            key.reserve(conditions.size() + name.size() + 2
                        + (i < frame->selectorTexts.size() ? frame->selectorTexts[i].size() : 0));
            key += conditions;
            key += '|';
            key += name;
            key += '|';
            if (i < frame->selectorTexts.size()) {
                for (char ch : frame->selectorTexts[i]) {
                    if (ch == ' ')
                        continue;
                    if (ch >= 'A' && ch <= 'Z')
                        ch = char(ch + ('a' - 'A'));
                    key += ch;
                }
            }
            if (m_tree && frame->chromium) {
                CascadeEntry entry;
                entry.width = name == "scrollbar-width"sv;
                entry.autoValue = autoValue;
                entry.important = d.important;
                entry.element = selector.element ? selector.elementIndex : -1;
                entry.order = m_order;
                // Read at the end, and only where the page has drawn elements.
                if (!selector.element && i < frame->selectorTexts.size())
                    entry.selector = frame->selectorTexts[i];
                // The index the use will have once it is pushed at the end of this loop body.
                // Nothing else may be added to m_standard in between, and an applied value that is
                // not auto must not be skipped on the way. An auto value has no use, hence -1.
                entry.use = autoValue ? -1 : int(m_standard.size());
                m_cascade.push_back(std::move(entry));
            }
            // Auto values end here and never become a use. A style attribute is left out of the
            // restores because its text is only the tag name: it would take back a rule written
            // for all elements of that name.
            if (autoValue) {
                // A later auto of the same selector takes the property back.
                if (frame->chromium && !selector.element)
                    m_restores.push_back({std::move(key), m_order, d.important});
                continue;
            }
            // Noted even where Chromium skips the rule: ReportBodyNotRoot asks whether the author
            // reached the root at all, for whichever browser.
            if (selector.kind == Subject::Root || selector.kind == Subject::Universal)
                m_standardOnRoot = true;
            const bool firstOnBody = selector.kind == Subject::Body && !m_standardOnBody;
            // Only what Chromium applies can switch its drawing off; the
            // rest is kept for the body rule's one place.
            if (!frame->chromium && !firstOnBody)
                continue;
            StandardUse use;
            use.place = {m_file, d.position};
            use.property = name;
            use.value = Serialise(d.value);
            use.selector = selector;
            use.chromium = frame->chromium;
            use.key = std::move(key);
            use.order = m_order;
            use.important = d.important;
            // A copy, and taken before the next step moves the use away.
            if (firstOnBody)
                m_standardOnBody = use;
            if (frame->chromium)
                m_standard.push_back(std::move(use));
        }
        if (frame->asksWebkitSelectorAbove && !GuardReported(*frame))
            ReportGuard(*frame, false);
        // Also done where Chromium does not apply the rule, for instance behind a guard that
        // leaves the property to Firefox: the two colours are then what is drawn there.
        if (name == "scrollbar-color"sv)
            CheckStandardContrast(d);
    }

    // A sheet that a page or a sheet names but that was not read.
    void Unread(int file, CssPosition at, const QString &message)
    {
        // Shares its rule name with Note below; only the severity tells a sheet that should have
        // been there from one that lies elsewhere.
        Add(Place{file, at}, LintSeverity::Warning, message, "sheet-not-read");
    }
    void Note(int file, CssPosition at, const QString &message)
    {
        Add(Place{file, at}, LintSeverity::Note, message, "sheet-not-read");
    }

    void TooDeep(CssPosition position) override
    {
        Add(position, LintSeverity::Warning,
            QStringLiteral("blocks or functions nested more than %1 deep: the rest of this rule is not checked")
                .arg(CssMaxNesting),
            "too-deep");
    }

    void TooLong(CssPosition position) override
    {
        Add(position, LintSeverity::Warning,
            QStringLiteral("selectors, conditions or a declaration longer than %1 tokens or %2 MiB: the rest of this "
                           "rule is not checked")
                .arg(CssMaxComponentTokens)
                .arg(CssMaxComponentBytes >> 20),
            "too-long");
    }

    // The page's elements: the rules are then judged on them.
    void UseTree(const PageTree *tree) { m_tree = tree; }

    // To be called once, after everything has been read, as each report appends to findings. The
    // order of the calls is the order in which findings of equal place and severity are listed
    // later.
    void Finish()
    {
        if (m_tree)
            ReportSwitchesOffInPage();
        else
            ReportSwitchesOff();
        ReportBodyNotRoot();
        ReportIeOnly();
        ReportForcedColours();
        ReportDrawnContrast();
    }

private:
    // What a frame holds besides its texts, cleared at once.
    struct FrameState {
        bool isRule = false;
        bool chromium = true;
        bool print = false;
        bool givenUpForced = false;
        bool negatesStandard = false; // this @supports
        bool asksWebkitSelector = false; // this @supports
        bool negatesStandardAbove = false; // this or an enclosing one
        bool asksWebkitSelectorAbove = false;
        // An index into the frame stack, or -1. It is the nearest enclosing @supports that tests
        // one of the two things above, so several rules inside one guard all lead to the same
        // place.
        int guardFrame = -1; // the @supports frame to report a wrong guard at
        // The at-rule frame whose conditions (with those around it) apply
        // here; for an at-rule, itself and the one around it.
        int conditionsFrame = -1;
        int outerConditions = -1;
        bool conditionsWritten = false; // into Frame::conditions
        // The prelude, which the parser keeps until the rule's end.
        const std::vector<CssToken> *prelude = nullptr;
        // A style attribute's tag and element, kept while it is read.
        const HtmlTag *elementTag = nullptr;
        int elementIndex = -1;

        CssPosition position;
        bool analysed = false; // selectorTexts and selectors read from it
        bool drawing = false;
        bool buttonWithoutKind = false;
        bool styledButton = false;
        // A drawing rule that sets more than display: none (a rule that only
        // hides a bar has nothing for forced colours to spoil).
        bool drawsSomething = false;
    };

    // Split in two so that Clear can reset the plain values with one assignment, while the strings
    // and vectors are emptied one by one and keep their memory.
    struct Frame : FrameState {
        std::string atName;
        // The enclosing at-rules as text, once asked for.
        std::string conditions;
        std::vector<std::string> selectorTexts;
        std::vector<SelectorFacts> selectors;

        // As new, keeping the storage of its texts.
        void Clear()
        {
            // A new field with a plain value belongs in FrameState, where this line resets it. One
            // with storage of its own needs its own clear here, or it carries old content into the
            // next rule.
            static_cast<FrameState &>(*this) = FrameState();
            atName.clear();
            conditions.clear();
            selectorTexts.clear();
            selectors.clear();
        }
    };

    // The open rules and at-rules; a frame's storage is used again.
    class FrameStack {
    public:
        bool empty() const { return m_count == 0; }
        std::size_t size() const { return m_count; }
        Frame &back() { return m_store[m_count - 1]; }
        const Frame &back() const { return m_store[m_count - 1]; }
        Frame &operator[](std::size_t i) { return m_store[i]; }
        const Frame &operator[](std::size_t i) const { return m_store[i]; }
        // Only lowers the count. The frame stays in the store and is cleared when push hands it
        // out again.
        void pop_back() { --m_count; }
        Frame &push()
        {
            // The store may move when it grows, so no reference to a frame may be used after a
            // push.
            if (m_count == m_store.size())
                m_store.emplace_back();
            Frame &frame = m_store[m_count++];
            frame.Clear();
            return frame;
        }

    private:
        std::vector<Frame> m_store;
        std::size_t m_count = 0;
    };

    // "@media COND|@supports COND|" for the at-rules around a frame.
    const std::string &Conditions(int frameIndex)
    {
        static const std::string None;
        if (frameIndex < 0)
            return None;
        Frame &frame = m_frames[std::size_t(frameIndex)];
        if (!frame.conditionsWritten) {
            // Written from the outside in: an @supports (display: grid) inside @media screen gives
            // "@media screen|@supports (display: grid)|". Each frame keeps its text, so many
            // declarations in one block pay for it once. The returned reference holds while the
            // frame stays open and none is pushed.
            std::string text = Conditions(frame.outerConditions);
            text += '@';
            text += frame.atName;
            text += ' ';
            text += Serialise(*frame.prelude);
            text += '|';
            frame.conditions = std::move(text);
            frame.conditionsWritten = true;
        }
        return frame.conditions;
    }

    // Whether a rule frame not yet analysed may name a ::-webkit-scrollbar
    // pseudo-element anywhere in its text (a name lies within one token).
    bool UnreadSelectorsMayDraw() const
    {
        // Looks at all open rules, not just the top one, because a nested selector takes in its
        // parents. Sixteen is the length of "webkit-scrollbar", and style attributes have no
        // prelude and are passed over.
        for (std::size_t i = 0; i < m_frames.size(); ++i) {
            const Frame &frame = m_frames[i];
            if (!frame.isRule || frame.analysed || !frame.prelude)
                continue;
            for (const CssToken &t : *frame.prelude)
                if (t.text.size() >= 16 && LowerAscii(t.text).find("webkit-scrollbar") != std::string::npos)
                    return true;
        }
        return false;
    }

    // A new frame on top with what it inherits, in storage used before.
    Frame &PushInherited()
    {
        const std::size_t below = m_frames.size();
        Frame &frame = m_frames.push();
        if (below == 0)
            return frame;
        // Fetched after the push, not before, since the push may have moved the frames.
        const Frame &top = m_frames[below - 1];
        frame.chromium = top.chromium;
        frame.print = top.print;
        frame.givenUpForced = top.givenUpForced;
        frame.conditionsFrame = top.conditionsFrame;
        // The frame below counts as "above" for this one, both with its own test and with what it
        // had inherited.
        frame.negatesStandardAbove = top.negatesStandardAbove || top.negatesStandard;
        frame.asksWebkitSelectorAbove = top.asksWebkitSelectorAbove || top.asksWebkitSelector;
        // With @supports at 0, @media at 1 and a rule at 2, the @media gets 0 from the frame below
        // it, and the rule gets the same 0 handed on.
        frame.guardFrame = (top.negatesStandard || top.asksWebkitSelector) ? int(below) - 1 : top.guardFrame;
        return frame;
    }

    void Add(CssPosition position, LintSeverity severity, const QString &message, const char *rule)
    {
        Add(Place{m_file, position}, severity, message, rule);
    }

    void Add(Place place, LintSeverity severity, const QString &message, const char *rule)
    {
        LintFinding finding;
        finding.file = files[std::size_t(place.file)];
        finding.line = place.position.line;
        finding.column = place.position.column;
        finding.severity = severity;
        finding.message = message;
        finding.rule = rule;
        findings.push_back(finding);
    }

    static bool IsClassicProperty(const std::string &name)
    {
        static constexpr std::array<const char *, 8> Names{
            "scrollbar-face-color",  "scrollbar-highlight-color", "scrollbar-shadow-color",     "scrollbar-3dlight-color",
            "scrollbar-arrow-color", "scrollbar-track-color",     "scrollbar-darkshadow-color", "scrollbar-base-color"};
        return std::any_of(Names.begin(), Names.end(), [&](const char *n) { return name == n; });
    }

    static bool IsAutoValue(const std::vector<CssToken> &value)
    {
        const std::vector<CssToken> v = WithoutBlanks(value);
        // A value without tokens counts as auto. Two tokens or a function never do, so "auto thin"
        // is taken as a real value.
        if (v.size() != 1 || v[0].type != Type::Ident)
            return v.empty();
        static constexpr std::array<const char *, 6> Words{"auto",  "initial", "unset",
                                                           "revert", "revert-layer", "inherit"};
        const std::string word = LowerAscii(v[0].text);
        return std::any_of(Words.begin(), Words.end(), [&](const char *w) { return word == w; });
    }

    static bool IsDisplayNone(const CssDeclaration &d)
    {
        const std::vector<CssToken> v = WithoutBlanks(d.value);
        return d.name == "display"sv && v.size() == 1 && v[0].type == Type::Ident && LowerAscii(v[0].text) == "none"sv;
    }

    bool GuardReported(const Frame &frame) const
    {
        // Keyed by file, line and column of the guard, so a guard around ten rules is reported
        // once. ReportGuard must build the key in the same way.
        return frame.guardFrame >= 0 && m_guardsReported.count({m_file, m_frames[std::size_t(frame.guardFrame)].position.line * 1000003
                                                                           + m_frames[std::size_t(frame.guardFrame)].position.column});
    }

    void ReportGuard(const Frame &frame, bool drawing)
    {
        if (frame.guardFrame < 0)
            return;
        const Frame &guard = m_frames[std::size_t(frame.guardFrame)];
        m_guardsReported.insert({m_file, guard.position.line * 1000003 + guard.position.column});
        if (drawing)
            Add(guard.position, LintSeverity::Warning,
                QStringLiteral("::-webkit-scrollbar drawing inside @supports not (scrollbar-color: …), which every "
                               "current browser skips or draws in two flat colours; guard the standard properties "
                               "with @supports not selector(::-webkit-scrollbar-thumb) instead"),
                "wrong-guard");
        else
            Add(guard.position, LintSeverity::Warning,
                QStringLiteral("scrollbar-color or scrollbar-width inside @supports selector(::-webkit-scrollbar), "
                               "which Firefox answers with true too; use @supports not "
                               "selector(::-webkit-scrollbar-thumb) for the standard properties"),
                "wrong-guard");
    }

    void NoteDrawing(Frame &frame)
    {
        // Stands before the return below on purpose: "not (scrollbar-color: ...)" is false for
        // Chromium, so the rules this report is about are just the ones that return there.
        if (frame.negatesStandardAbove && !GuardReported(frame))
            ReportGuard(frame, true);
        if (!frame.chromium || frame.print)
            return;
        for (const SelectorFacts &s : frame.selectors) {
            if (!s.drawing)
                continue;
            // Kept once per subject for the wording of Reach, and below once per full selector for
            // matching. ".a .box" and ".b .box" share the subject ".box" but are two selectors to
            // match.
            if (m_drawnSubjects.insert(s.subject).second)
                m_drawn.push_back({s, Place{m_file, frame.position}});
            // A selector of nothing but blanks and stars draws the bars of every element, which
            // ReportSwitchesOffInPage treats apart from the others.
            if (m_tree && m_drawnSelectors.insert(s.drawnElements).second)
                m_drawnCompiled.push_back(
                    {CompileSelector(s.drawnElements), s.drawnElements.find_first_not_of(" *") == std::string::npos});
        }
    }

    void CheckSvgHash(const CssDeclaration &d)
    {
        for (std::size_t i = 0; i < d.value.size(); ++i) {
            const CssToken &t = d.value[i];
            std::string address;
            CssPosition at = t.position;
            if (t.type == Type::Url) {
                address = t.text;
            } else if (t.type == Type::Function && (LowerAscii(t.text) == "url"sv || LowerAscii(t.text) == "src"sv)) {
                std::size_t j = i + 1;
                while (j < d.value.size() && d.value[j].type == Type::Whitespace)
                    ++j;
                if (j < d.value.size() && d.value[j].type == Type::String)
                    address = d.value[j].text;
            }
            // Only the first 64 characters are folded, enough for the type and its parameters,
            // since the picture behind them can be very long. Base64 data is skipped: its alphabet
            // has no "#".
            const std::string lower = LowerAscii(address.substr(0, 64));
            if (!StartsWith(lower, "data:image/svg+xml") || lower.find(";base64,") != std::string::npos)
                continue;
            if (address.find('#') != std::string::npos)
                Add(at, LintSeverity::Error,
                    QStringLiteral("an unescaped \"#\" in a data:image/svg+xml address ends the image there: the "
                                   "picture is not drawn; write \"#\" as %23"),
                    "svg-hash");
        }
    }

    void NoteDrawnColours(const Frame &frame, const CssDeclaration &d)
    {
        const bool background = d.name == "background"sv || d.name == "background-color"sv;
        const bool edge = d.name == "box-shadow"sv || d.name == "border"sv || StartsWith(d.name, "border-")
                          || d.name == "outline"sv;
        if (!background && !edge)
            return;
        for (const SelectorFacts &s : frame.selectors) {
            // Selectors with a state or a direction behind the pseudo-element are left out, so
            // only the resting colours are compared.
            if (!s.drawing || !s.after.empty())
                continue;
            // Thumb and track usually come from separate rules and meet here under the same
            // conditions and the same subject. A thumb inside an @media is never set against a
            // track outside it.
            DrawnColours &colours = m_colours[{Conditions(frame.conditionsFrame), s.subject}];
            if (!colours.place.position.line || colours.place.file != m_file)
                colours.place = Place{m_file, frame.position};
            if (s.pseudo == "-webkit-scrollbar-thumb"sv) {
                if (edge) {
                    // "border: none" leaves the thumb plain. Another value marks it for good, as a
                    // visible edge may carry the contrast that the fill lacks.
                    if (!IsNone(d.value))
                        colours.thumbPlain = false;
                } else if (const auto c = PlainColour(d.value)) {
                    colours.thumb = c;
                    // Moves the place to the rule that gives the thumb its colour, as that is the
                    // one to change.
                    colours.place = Place{m_file, frame.position};
                } else {
                    // A gradient or a variable takes back a colour noted earlier, so that no ratio
                    // is worked out for a fill that is no longer in use.
                    colours.thumb.reset();
                }
            } else if (s.pseudo == "-webkit-scrollbar-track"sv && background) {
                colours.track = PlainColour(d.value);
                // Unlike a track that is never set, one whose background is no plain colour stops
                // the check: ReportDrawnContrast must not fall back to the bar's colour behind it.
                colours.trackPlain = colours.track.has_value();
            } else if (s.pseudo == "-webkit-scrollbar"sv && background) {
                colours.bar = PlainColour(d.value);
            }
        }
    }

    static bool IsNone(const std::vector<CssToken> &value)
    {
        const std::vector<CssToken> v = WithoutBlanks(value);
        return v.size() == 1 && v[0].type == Type::Ident && LowerAscii(v[0].text) == "none"sv;
    }

    static QString ContrastMessage(Rgb thumb, Rgb track)
    {
        // The wording of the contrast check's lines.
        return QStringLiteral("thumb: %1 (%2 against %3), under 3:1")
            .arg(ContrastText(ContrastRatio(thumb, track)), HexColourText(thumb), HexColourText(track));
    }

    void CheckStandardContrast(const CssDeclaration &d)
    {
        // Two colours, thumb then track, each a single token or rgb(...).
        std::vector<std::vector<CssToken>> parts;
        int depth = 0;
        // Outside brackets each token starts a part of its own; inside, tokens and blanks join the
        // last one. "rgb(0, 0, 0) #fff" therefore gives two parts, the whole function and the
        // hash.
        for (const CssToken &t : d.value) {
            if (t.type == Type::Whitespace && depth == 0) {
                continue;
            }
            if (depth == 0)
                parts.emplace_back();
            parts.back().push_back(t);
            if (t.type == Type::Function || t.type == Type::OpenParen)
                ++depth;
            else if (t.type == Type::CloseParen && depth > 0)
                --depth;
        }
        // A single word such as auto, or a value with more or fewer than two parts, has no pair to
        // compare.
        if (parts.size() != 2)
            return;
        const auto thumb = PlainColour(parts[0]);
        const auto track = PlainColour(parts[1]);
        if (thumb && track && ContrastRatio(*thumb, *track) < MinimumNonTextContrast)
            Add(d.position, LintSeverity::Warning, ContrastMessage(*thumb, *track), "contrast");
    }

    void ReportDrawnContrast()
    {
        for (const auto &[key, colours] : m_colours) {
            if (!colours.thumb || !colours.thumbPlain || !colours.trackPlain)
                continue;
            const Rgb thumb = *colours.thumb;
            Rgb track = 0;
            // The track lies on top of the bar, so its colour comes first, and the bar's
            // background stands in where no track colour was given. With neither, what lies behind
            // the thumb is not known.
            if (colours.track)
                track = *colours.track;
            else if (colours.bar)
                track = *colours.bar;
            else
                continue;
            if (ContrastRatio(thumb, track) < MinimumNonTextContrast)
                Add(colours.place, LintSeverity::Warning, ContrastMessage(thumb, track), "contrast");
        }
    }

    // Whose drawing a standard property on `use` switches off, and how it
    // gets there; nothing when it cannot reach the drawn element.
    static std::optional<QString> Reach(const StandardUse &use, const DrawnElement &drawn)
    {
        // scrollbar-color is inherited and scrollbar-width is not. Most of the branches below turn
        // on that: a width reaches only the elements its own selector names.
        const bool inherited = use.property == "scrollbar-color"sv;
        const QString on = QString::fromStdString(use.selector.subject.empty() ? "*" : use.selector.subject);
        const QString target = QString::fromStdString(drawn.selector.subject);
        const Subject from = use.selector.kind;
        const Subject to = drawn.selector.kind;
        if (from == Subject::Universal)
            return QStringLiteral("of every element");
        // Inherited from the root, it reaches every bar there is.
        if (inherited && from == Subject::Root)
            return QStringLiteral("of every element, inherited from %1").arg(on);
        // The page's own bar takes its drawing from html when body has none:
        // body's scrollbar-width changes no bar (body draws none of its own).
        if (!inherited && from == Subject::Body && to == Subject::Universal)
            return std::nullopt;
        // Compares one known element with the drawn compound. If they do not fit, a colour can
        // still come down to elements inside this one, but a width cannot.
        if (use.selector.element) {
            // A style attribute: the one element it stands on.
            if (CompoundCanMatch(drawn.selector.subject, use.selector))
                return QStringLiteral("of %1 itself (its style attribute)").arg(target.isEmpty() ? on : target);
            if (!inherited)
                return std::nullopt;
            return QStringLiteral("of %1, inherited from a %2 element's style attribute wherever it is an ancestor")
                .arg(target, on);
        }
        // The same text, or two spellings of one element: "html" and ":root" are both Root,
        // although their texts differ.
        const bool same = use.selector.subject == drawn.selector.subject
                          || (from == to && (from == Subject::Root || from == Subject::Body));
        if (same)
            return QStringLiteral("of %1 itself").arg(target);
        if (to == Subject::Universal) {
            if (!inherited)
                return QStringLiteral("of %1 itself").arg(on);
            if (from == Subject::Root)
                return QStringLiteral("of every element, inherited from %1").arg(on);
            return QStringLiteral("of %1 and, inherited, of every element inside it").arg(on);
        }
        if (!inherited)
            return std::nullopt;
        if (from == Subject::Root || (from == Subject::Body && to != Subject::Root))
            return QStringLiteral("of %1, inherited from %2").arg(target, on);
        // A colour on body is not handed to html, as inheritance only runs downward.
        if (from == Subject::Body)
            return std::nullopt;
        return QStringLiteral("of %1, inherited from %2 wherever %2 matches an ancestor").arg(target, on);
    }

    // One standard declaration for one selector or style attribute, auto values included, because
    // they can win the cascade too. The selector is compiled late, by ReportSwitchesOffInPage.
    struct CascadeEntry {
        bool width = false; // else scrollbar-color
        bool autoValue = false;
        bool important = false;
        int element = -1; // a style attribute's element
        std::size_t order = 0;
        std::string selector;
        CompiledSelector compiled;
        int use = -1; // into m_standard, for a value that switches off
    };
    struct DrawnSelector {
        CompiledSelector compiled;
        bool everyElement = false;
    };

    TreeMatch EntryMatches(const CascadeEntry &e, int element) const
    {
        // A style attribute matches its own element and no other. A selector that could not be
        // compiled might match anything, so it answers Maybe and can lead to a warning at most.
        if (e.element >= 0 || !e.compiled.valid)
            return e.element == element ? TreeMatch::Yes : e.element >= 0 ? TreeMatch::No : TreeMatch::Maybe;
        return m_tree->Matches(element, e.compiled);
    }

    // Which entry sets the property on the element (-1: none), and whether
    // that is sure (a Maybe entry that would win makes it unsure).
    struct Won {
        int entry = -1;
        TreeMatch sure = TreeMatch::Yes;
        bool any = false; // an entry matches, or may
    };

    // `matched`: per use, whether its selector matches an element at all.
    // `candidates`: the entries that can match the element (by the index).
    Won Winner(int element, bool width, std::vector<char> &matched, const std::vector<int> &candidates) const
    {
        auto beats = [&](const CascadeEntry &a, const CascadeEntry &b) {
            const auto key = [&](const CascadeEntry &e) {
                // Compared from left to right: !important first, then style attributes before
                // selectors, then specificity, then the later one. A style attribute so beats
                // "#main", but not an "#main" rule with !important.
                return std::tuple(e.important, e.element >= 0, e.compiled.specificity, e.order);
            };
            return key(a) > key(b);
        };
        Won won;
        int maybe = -1;
        for (const int c : candidates) {
            const std::size_t i = std::size_t(c);
            const CascadeEntry &e = m_cascade[i];
            if (e.width != width)
                continue;
            const TreeMatch m = EntryMatches(e, element);
            if (m == TreeMatch::No)
                continue;
            won.any = true;
            // Marked for losing entries too: a use that matches but is overridden must not be
            // reported as matching nothing.
            if (e.use >= 0)
                matched[std::size_t(e.use)] = 1;
            if (m == TreeMatch::Yes) {
                if (won.entry < 0 || beats(e, m_cascade[std::size_t(won.entry)]))
                    won.entry = int(i);
            } else if (maybe < 0 || beats(e, m_cascade[std::size_t(maybe)])) {
                maybe = int(i);
            }
        }
        // The best uncertain entry matters only if it would beat the best certain one. If it
        // switches off, it is taken; if it is an auto, the certain entry stays, and either way the
        // outcome becomes a Maybe. With no certain entry the uncertain one stands, whatever its
        // value.
        if (maybe >= 0 && (won.entry < 0 || beats(m_cascade[std::size_t(maybe)], m_cascade[std::size_t(won.entry)]))) {
            // What wins depends on the page's state: take the one that
            // switches off, as unsure.
            if (!m_cascade[std::size_t(maybe)].autoValue || won.entry < 0)
                won.entry = maybe;
            won.sure = TreeMatch::Maybe;
        }
        return won;
    }

    // The page's elements decide: an error only where an element whose bar
    // is drawn has it switched off by the use (on itself, or inherited for
    // scrollbar-color), the cascade deciding between uses; a use that
    // matches nothing in the page is at most a warning.
    void ReportSwitchesOffInPage()
    {
        const PageTree &tree = *m_tree;
        const int n = tree.Count();
        std::vector<std::string> keys;
        std::vector<TreeMatch> drawn(static_cast<std::size_t>(n), TreeMatch::No);
        // Selectors are filed under a key of their last compound, so an element is matched only
        // against those sharing one of its keys. Selectors without a key go to drawnAny and are
        // tried on every element.
        std::unordered_map<std::string, std::vector<int>> drawnIndex;
        std::vector<int> drawnAny;
        for (std::size_t i = 0; i < m_drawnCompiled.size(); ++i) {
            const DrawnSelector &d = m_drawnCompiled[i];
            if (d.everyElement) {
                // Of every element's bar, only the page's own is sure to
                // show; the others need an overflow the check does not follow.
                for (const int e : {tree.Root(), tree.Body()})
                    if (e >= 0)
                        drawn[std::size_t(e)] = TreeMatch::Yes;
                continue;
            }
            const std::string key = SubjectKey(d.compiled);
            (key.empty() ? drawnAny : drawnIndex[key]).push_back(int(i));
        }
        // The drawn elements first.
        for (int e = 0; e < n; ++e) {
            TreeMatch &m = drawn[std::size_t(e)];
            const auto drawnBy = [&](int d) {
                if (m != TreeMatch::Yes)
                    m = std::max(m, tree.Matches(e, m_drawnCompiled[std::size_t(d)].compiled));
            };
            for (const int d : drawnAny)
                drawnBy(d);
            if (drawnIndex.empty())
                continue;
            tree.Keys(e, keys);
            for (const std::string &key : keys)
                if (const auto it = drawnIndex.find(key); it != drawnIndex.end())
                    for (const int d : it->second)
                        drawnBy(d);
        }
        // Where no element is drawn, only the values that switch off are
        // matched (for what matches nothing); else the cascade is whole.
        const bool anyDrawn =
            std::any_of(drawn.begin(), drawn.end(), [](TreeMatch m) { return m != TreeMatch::No; });
        // The entries by the key of their subject; style attributes by
        // their element.
        std::unordered_map<std::string, std::vector<int>> index;
        std::unordered_map<int, std::vector<int>> byElement;
        std::vector<int> anyElement;
        for (std::size_t i = 0; i < m_cascade.size(); ++i) {
            CascadeEntry &e = m_cascade[i];
            if (!anyDrawn && e.autoValue)
                continue;
            // Compiled only now, when the whole page is known and it is clear whether auto values
            // are needed at all.
            if (e.element < 0)
                e.compiled = CompileSelector(e.selector);
            if (e.element >= 0) {
                byElement[e.element].push_back(int(i));
                continue;
            }
            const std::string key = SubjectKey(e.compiled);
            (key.empty() ? anyElement : index[key]).push_back(int(i));
        }
        std::vector<int> candidates;
        // Per use that switches off: the first element it switches, how
        // many, how sure.
        struct Effect {
            int first = -1;
            int count = 0;
            TreeMatch sure = TreeMatch::No;
            bool viewport = false;
        };
        std::vector<Effect> effects(m_standard.size());
        std::vector<char> matchedAny(m_standard.size(), 0);
        // scrollbar-color inherits: the entry each element has it from.
        std::vector<Won> colour(static_cast<std::size_t>(n));
        std::vector<Won> width(static_cast<std::size_t>(n));
        auto off = [&](const Won &w) {
            return w.entry >= 0 && !m_cascade[std::size_t(w.entry)].autoValue;
        };
        // Elements are taken in index order, and an inherited colour is copied from the parent's
        // finished entry, so a parent must have a lower index than its children.
        for (int e = 0; e < n && !m_cascade.empty(); ++e) {
            tree.Keys(e, keys);
            candidates.assign(anyElement.begin(), anyElement.end());
            for (const std::string &key : keys)
                if (const auto it = index.find(key); it != index.end())
                    candidates.insert(candidates.end(), it->second.begin(), it->second.end());
            if (const auto it = byElement.find(e); it != byElement.end())
                candidates.insert(candidates.end(), it->second.begin(), it->second.end());
            Won c = Winner(e, false, matchedAny, candidates);
            // A colour is inherited only if no entry matches the element, not even an auto or an
            // uncertain one. The copy carries its certainty along. Widths have no such step.
            if (!c.any && tree.Parent(e) >= 0)
                c = colour[std::size_t(tree.Parent(e))];
            colour[std::size_t(e)] = c;
            width[std::size_t(e)] = Winner(e, true, matchedAny, candidates);
        }
        // Books a lost drawing on the use that caused it. The certainty for one element is the
        // weaker of "is drawn" and "is switched off", and for the use the best of its elements:
        // one that is sure on both counts makes it an error.
        auto note = [&](const Won &w, int element, TreeMatch sure, bool viewport) {
            if (!off(w))
                return;
            Effect &effect = effects[std::size_t(m_cascade[std::size_t(w.entry)].use)];
            // The first element gives its name to the message, but the page's own bar takes that
            // place whenever it is hit.
            if (effect.first < 0 || (viewport && !effect.viewport)) {
                effect.first = element;
                effect.viewport = viewport;
            }
            ++effect.count;
            effect.sure = std::max(effect.sure, std::min(sure, w.sure));
        };
        const int html = tree.Root(), body = tree.Body();
        for (int e = 0; e < n; ++e) {
            const TreeMatch d = drawn[std::size_t(e)];
            // The root and body share the page's own bar and are judged together below.
            if (d == TreeMatch::No || e == html || e == body)
                continue;
            note(colour[std::size_t(e)], e, d, false);
            note(width[std::size_t(e)], e, d, false);
        }
        // The page's own bar: drawn from body's rules, or from html's where
        // body has none.
        auto custom = [&](int e) {
            return e >= 0 && drawn[std::size_t(e)] != TreeMatch::No && !off(colour[std::size_t(e)])
                   && !off(width[std::size_t(e)]);
        };
        const bool viewportDrawn = (html >= 0 && drawn[std::size_t(html)] != TreeMatch::No)
                                   || (body >= 0 && drawn[std::size_t(body)] != TreeMatch::No);
        // Lost only if neither of the two still supplies a drawing. With a colour on body alone
        // and a drawing on html that nothing switches off, the bar keeps its drawing and nothing
        // is noted.
        if (viewportDrawn && !custom(html) && !custom(body)) {
            for (const int e : {html, body}) {
                if (e < 0 || drawn[std::size_t(e)] == TreeMatch::No)
                    continue;
                note(colour[std::size_t(e)], e, drawn[std::size_t(e)], true);
                note(width[std::size_t(e)], e, drawn[std::size_t(e)], true);
            }
        }
        for (std::size_t i = 0; i < m_standard.size(); ++i) {
            const StandardUse &use = m_standard[i];
            if (!use.chromium)
                continue;
            const Effect &effect = effects[i];
            // The three-argument form of arg fills all places in one pass, so a "%1" within a
            // value or a selector is not taken as a place.
            const QString head = QStringLiteral("%1: %2 on %3 ")
                                     .arg(QString::fromStdString(use.property), QString::fromStdString(use.value),
                                          QString::fromStdString(use.selector.subject.empty() ? "*"
                                                                                                : use.selector.subject));
            if (effect.first >= 0) {
                const bool root = use.property == "scrollbar-color"sv && use.selector.kind == Subject::Root;
                QString whose = effect.viewport ? QStringLiteral("the page's own bar")
                                                : QString::fromStdString(tree.Describe(effect.first));
                if (root)
                    whose = QStringLiteral("every element (inherited from the root)");
                else if (effect.count > 1)
                    whose += QStringLiteral(" and %1 more element%2")
                                 .arg(effect.count - 1)
                                 .arg(effect.count > 2 ? QStringLiteral("s") : QString());
                const bool sure = effect.sure == TreeMatch::Yes;
                Add(use.place, sure ? LintSeverity::Error : LintSeverity::Warning,
                    head
                        + (sure ? QStringLiteral("switches off Chrome's and Safari's ::-webkit-scrollbar drawing of %1")
                                : QStringLiteral("may switch off Chrome's and Safari's ::-webkit-scrollbar drawing "
                                                 "of %1, as the page's state decides"))
                              .arg(whose)
                        + QLatin1String(GuardAdvice),
                    "switches-off-drawing");
                continue;
            }
            // A use that matches elements but does no harm there is dropped in silence, as is one
            // that a later auto takes back.
            if (matchedAny[i] || Restored(use))
                continue;
            // Nothing in the page: say what it would do where it matched.
            for (const DrawnElement &d : m_drawn) {
                const std::optional<QString> how = Reach(use, d);
                if (!how)
                    continue;
                Add(use.place, LintSeverity::Warning,
                    head + QStringLiteral("matches no element of this page; where it matches, it switches off Chrome's "
                                          "and Safari's ::-webkit-scrollbar drawing %1")
                               .arg(*how),
                    "switches-off-drawing");
                break;
            }
        }
    }

    bool Restored(const StandardUse &use) const
    {
        // Needs the same key and a later place. A plain auto does not take back an !important
        // value, while an !important one takes back either kind.
        return std::any_of(m_restores.begin(), m_restores.end(), [&](const Restore &r) {
            return r.key == use.key && r.order > use.order && (r.important || !use.important);
        });
    }

    void ReportSwitchesOff()
    {
        for (const StandardUse &use : m_standard) {
            if (!use.chromium || Restored(use))
                continue;
            // One finding for each use, worded for the first drawn selector it can reach; further
            // ones would repeat the same advice.
            for (const DrawnElement &drawn : m_drawn) {
                const std::optional<QString> how = Reach(use, drawn);
                if (!how)
                    continue;
                Add(use.place, LintSeverity::Error,
                    QStringLiteral("%1: %2 on %3 switches off Chrome's and Safari's ::-webkit-scrollbar drawing %4 "
                                   "(checked without a page, which elements there are is not known)")
                            .arg(QString::fromStdString(use.property), QString::fromStdString(use.value),
                                 QString::fromStdString(use.selector.subject.empty() ? "*" : use.selector.subject),
                                 *how)
                        + QLatin1String(GuardAdvice),
                    "switches-off-drawing");
                break;
            }
        }
    }

    void ReportBodyNotRoot()
    {
        // Either property on the root or on every element is enough to keep this quiet, even if
        // the one on body is the other.
        if (m_standardOnRoot || !m_standardOnBody)
            return;
        Add(m_standardOnBody->place, LintSeverity::Warning,
            QStringLiteral("%1 on body only never reaches the page's own scroll bar; put it on :root (html)")
                .arg(QString::fromStdString(m_standardOnBody->property)),
            "body-not-root");
    }

    void ReportIeOnly()
    {
        // Speaks up only when the old properties are all there is: no standard property and no
        // drawing rule in any file of this check.
        if (!m_firstClassic || m_anyStandard || m_anyDrawingAnywhere())
            return;
        Add(*m_firstClassic, LintSeverity::Warning,
            QStringLiteral("scrollbar-face-color and its seven sisters are drawn by no current browser; add "
                           "::-webkit-scrollbar rules and scrollbar-color (tavrel-css --modern writes both)"),
            "ie-only");
    }

    bool m_anyDrawingAnywhere() const { return m_sawDrawing; }

    void ReportForcedColours()
    {
        for (const Place &place : m_forced)
            Add(place, LintSeverity::Warning,
                QStringLiteral("the ::-webkit-scrollbar drawing is kept in forced-colours (high contrast) mode, where "
                               "Chrome forces its colours but not those of SVG arrows; put it inside @media "
                               "(forced-colors: none)"),
                "forced-colours");
    }

    // The file being read. Findings and places take it over, so it has to be switched before a
    // sheet is parsed and put back after an import.
    int m_file = 0;
    FrameStack m_frames;
    std::vector<StandardUse> m_standard; // those Chromium applies
    struct Restore {
        std::string key;
        std::size_t order;
        bool important;
    };
    std::vector<Restore> m_restores;
    std::size_t m_order = 0;
    // Not owned; it must outlive Finish. Without it m_cascade and m_drawnCompiled stay empty and
    // the selectors are judged alone.
    const PageTree *m_tree = nullptr;
    std::vector<CascadeEntry> m_cascade;
    std::set<std::string> m_drawnSelectors;
    std::vector<DrawnSelector> m_drawnCompiled;
    std::optional<StandardUse> m_standardOnBody; // the first on body
    bool m_standardOnRoot = false; // any on the root or every element
    std::vector<DrawnElement> m_drawn;
    std::set<std::string> m_drawnSubjects;
    std::vector<Place> m_forced;
    std::set<int> m_forcedReported;
    std::set<std::pair<int, qint64>> m_guardsReported;
    // By conditions and subject. The map is sorted by these, but the findings are put in file
    // order later, so its order does not show.
    std::map<std::pair<std::string, std::string>, DrawnColours> m_colours;
    std::optional<Place> m_firstClassic;
    bool m_anyStandard = false;
    bool m_sawDrawing = false;
};

bool IsCssType(const HtmlTag &tag)
{
    const HtmlAttribute *type = tag.Attribute("type");
    // Without a type attribute the content is CSS. Blanks in front are cut, and a type of blanks
    // alone is cut to nothing and counts as missing. "text/css; charset=utf-8" passes, as only the
    // start is compared.
    if (!type)
        return true;
    std::string t = LowerAscii(type->value);
    t.erase(0, t.find_first_not_of(" \t\n\r\f"));
    return t.empty() || StartsWith(t, "text/css");
}

bool RelIsStylesheet(const HtmlTag &tag)
{
    const HtmlAttribute *rel = tag.Attribute("rel");
    if (!rel)
        return false;
    // The blanks added at both ends let whole words be searched: " stylesheet " is found in first,
    // middle and last place, but not inside a longer word. Alternate sheets are left out.
    const std::string r = ' ' + LowerAscii(rel->value) + ' ';
    return r.find(" stylesheet ") != std::string::npos && r.find(" alternate ") == std::string::npos;
}

// Opens a file by its name's own bytes (a name need not be UTF-8), without
// waiting on a named pipe; only a regular file is read.
LintProblem OpenByName(QFile &file, const QString &path)
{
    // With O_NONBLOCK, opening a named pipe for reading returns at once instead of waiting for a
    // writer.
    const int fd = ::open(FileNameBytes(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return LintProblem::Unreadable;
    struct stat info {};
    // Asked of the open descriptor, not of the name, so the test is about the very file that will
    // be read even if the name is changed meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return LintProblem::NotRegular;
    }
    // From here on QFile closes the descriptor. Before that, each way out has to close it by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return LintProblem::Unreadable;
    }
    return LintProblem::None;
}

// A page and what it uses, checked as one.
class Site : public HtmlVisitor {
public:
    Site()
    {
        // The callback holds the address of this object, and the checker also points at the tree
        // inside it. A Site must therefore stay where it was made and not be copied or moved.
        m_checker.followImport = [this](const QString &address, int from, CssPosition at) {
            Follow(address, from, at);
        };
    }

    LintProblem AddPageFile(const QString &path)
    {
        QFile file(path);
        const LintProblem problem = Open(file, path);
        if (problem != LintProblem::None)
            return problem;
        const int index = NewFile(path);
        m_pageFile = index;
        // Set before reading, as Declaration builds cascade entries only while a tree is there.
        m_checker.UseTree(&Tree());
        CssInput input(&file);
        m_checker.SetFile(index);
        ReadHtml(input, *this);
        // Asked only after reading, because the input is read while the page is parsed. Findings
        // made until then stay in the checker, and LintFile does not fetch them after a problem.
        if (input.Failed())
            return LintProblem::Unreadable;
        return LintProblem::None;
    }

    // May be called more than once. The pages then share one tree, one checker and one cascade,
    // and the last one added becomes m_pageFile, to which a base address applies.
    void AddPage(QByteArrayView page, const QString &path)
    {
        const int index = NewFile(path);
        m_pageFile = index;
        m_checker.UseTree(&Tree());
        CssInput input(page);
        m_checker.SetFile(index);
        ReadHtml(input, *this);
    }

    LintProblem AddStylesheetFile(const QString &path)
    {
        QFile file(path);
        const LintProblem problem = Open(file, path);
        if (problem != LintProblem::None)
            return problem;
        // Entered as seen, so that a sheet importing it again, directly or in a circle, does not
        // read it twice.
        m_seen.insert(QFileInfo(path).canonicalFilePath());
        const int index = NewFile(path);
        CssInput input(&file);
        m_checker.SetFile(index);
        ParseCssStylesheet(input, m_checker);
        return input.Failed() ? LintProblem::Unreadable : LintProblem::None;
    }

    void AddStylesheet(QByteArrayView css, const QString &name)
    {
        const int index = NewFile(name);
        CssInput input(css);
        m_checker.SetFile(index);
        ParseCssStylesheet(input, m_checker);
    }

    QList<LintFinding> Finish()
    {
        m_checker.Finish();
        QList<LintFinding> out(m_checker.findings.begin(), m_checker.findings.end());
        // File order, then place; the rules' order where they meet.
        std::map<QString, int> order;
        for (std::size_t i = 0; i < m_checker.files.size(); ++i)
            order.emplace(m_checker.files[i], int(i));
        std::stable_sort(out.begin(), out.end(), [&](const LintFinding &a, const LintFinding &b) {
            const int fa = order[a.file], fb = order[b.file];
            if (fa != fb)
                return fa < fb;
            if (a.line != b.line)
                return a.line < b.line;
            if (a.column != b.column)
                return a.column < b.column;
            // At one place errors come before the rest. What is still equal keeps the order of
            // Checker::Finish, because the sort is stable.
            return a.severity == LintSeverity::Error && b.severity != LintSeverity::Error;
        });
        return out;
    }

    // HtmlVisitor. Links are placed for their findings, style attributes
    // for the findings in them; nothing else is.
    bool PlacesTag(const std::string &name) const override { return name == "link"sv; }
    bool PlacesAttribute(const std::string &name) const override { return name == "style"sv; }
    bool Tag(const HtmlTag &tag) override
    {
        // A template's contents are no part of the page until a script
        // puts them there.
        const int element = Tree().Tag(tag);
        if (tag.end || tag.place.inert)
            return true;
        if (const HtmlAttribute *style = tag.Attribute("style")) {
            // The start position lets findings point into the page, at the place within the
            // attribute. The view does not copy, so the tag must last until the parsing is done.
            CssInput input(QByteArrayView(style->value.data(), qsizetype(style->value.size())), style->valuePosition);
            m_checker.BeginElement(tag, element);
            ParseCssDeclarations(input, m_checker);
            m_checker.EndElement();
        }
        // Style attributes count in any namespace, as they were read above; base and link are
        // looked at only on HTML elements.
        if (tag.ns != HtmlNamespace::Html)
            return true;
        if (tag.name == "base"sv && !m_base) {
            // The first base with an address is the page's base for what follows.
            if (const HtmlAttribute *href = tag.Attribute("href"))
                m_base = PageAddress(m_checker.files[std::size_t(m_checker.File())]).resolved(Address(href->value));
        }
        if (tag.name == "link"sv && RelIsStylesheet(tag) && IsCssType(tag)) {
            if (const HtmlAttribute *href = tag.Attribute("href"))
                Follow(QString::fromStdString(href->value).trimmed(), m_checker.File(), tag.position);
        }
        return true;
    }

    bool StyleText(const HtmlTag &tag, CssInput &text) override
    {
        if (tag.place.inert || !IsCssType(tag))
            return true;
        if (const HtmlAttribute *media = tag.Attribute("media")) {
            const std::string m = LowerAscii(media->value);
            if (StartsWith(m, "print") || m == "speech"sv)
                return true;
        }
        ParseCssStylesheet(text, m_checker);
        return true;
    }

private:
    static LintProblem Open(QFile &file, const QString &path)
    {
        const LintProblem problem = OpenByName(file, path);
        // Checked on the open file, before anything is read. A file of exactly the limit is still
        // accepted.
        if (problem == LintProblem::None && file.size() > MaxLintFileBytes)
            return LintProblem::TooLarge;
        return problem;
    }

    int NewFile(const QString &path)
    {
        // Names and depths are two lists with the same index, and this is the only place where
        // they grow.
        m_checker.files.push_back(path);
        m_depth.push_back(m_currentDepth);
        return int(m_checker.files.size()) - 1;
    }

    static QUrl PageAddress(const QString &path) { return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()); }

    // An address as the browser's URL parser takes it in a file or web page:
    // "\" is "/".
    static QUrl Address(const std::string &href)
    {
        QString text = QString::fromStdString(href).trimmed();
        text.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return QUrl(text);
    }

    // A linked or imported sheet: local files only, relative to the sheet
    // or page that names it (or to the page's base); each once, and not
    // deeper than the preview goes. One that is missing or unreadable is a
    // warning, one elsewhere than on this computer a note.
    void Follow(const QString &href, int from, CssPosition at)
    {
        if (href.isEmpty())
            return;
        // The page or first sheet has depth 0, a sheet it names 1. Depth 8 is still read, and a
        // link from there is dropped without a finding.
        const int depth = m_depth[std::size_t(from)] + 1;
        if (depth > MaxLinkDepth)
            return;
        // A reference into the list of files, to which NewFile adds below; it must not be used
        // after that.
        const QString &fromPath = m_checker.files[std::size_t(from)];
        const bool fromPage = from == m_pageFile;
        // The page's base applies to addresses in the page itself. A sheet's imports are resolved
        // against the sheet's own place.
        const QUrl base = fromPage && m_base ? *m_base : PageAddress(fromPath);
        const QUrl address = base.resolved(Address(href.toStdString()));
        // A file address with a host names another machine, so it is treated like a web address:
        // noted, never opened. User name and password are cut from the address before it is shown.
        if (!address.isLocalFile() || !address.host().isEmpty()) {
            m_checker.Note(from, at,
                           QStringLiteral("%1 is not on this computer and was not checked")
                               .arg(address.toString(QUrl::RemoveUserInfo)));
            return;
        }
        const QString path = address.toLocalFile();
        // The canonical path follows symbolic links, so one sheet under two names is read once. It
        // is empty if the file does not exist.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (canonical.isEmpty()) {
            m_checker.Unread(from, at, QStringLiteral("%1 is missing: the sheet was not checked").arg(path));
            return;
        }
        if (m_seen.count(canonical))
            return;
        // Entered before the sheet is read, so two sheets importing each other come to an end, and
        // one that cannot be read is reported only for the first link to it.
        m_seen.insert(canonical);
        QFile file(path);
        if (const LintProblem problem = Open(file, path); problem != LintProblem::None) {
            // As the preview, a sheet that cannot be read adds nothing.
            m_checker.Unread(from, at,
                             problem == LintProblem::TooLarge
                                 ? QStringLiteral("%1 is larger than %2 MiB: the sheet was not checked")
                                       .arg(path)
                                       .arg(MaxLintFileBytes / (1024 * 1024))
                                 : QStringLiteral("%1 cannot be read: the sheet was not checked").arg(path));
            return;
        }
        const int saved = m_checker.File();
        const int savedDepth = m_currentDepth;
        // Raised only while NewFile records it. Imports inside the sheet take their depth from
        // m_depth, not from here.
        m_currentDepth = depth;
        const int index = NewFile(QDir::cleanPath(path));
        m_currentDepth = savedDepth;
        CssInput input(&file);
        m_checker.SetFile(index);
        ParseCssStylesheet(input, m_checker);
        // An import is followed in the middle of its parent sheet; without this the parent's
        // remaining findings would carry the wrong file name.
        m_checker.SetFile(saved);
    }

    // Made for a page only: a sheet alone has no elements to match.
    PageTree &Tree()
    {
        if (!m_tree)
            m_tree.emplace();
        return *m_tree;
    }
    std::optional<PageTree> m_tree;
    Checker m_checker;
    std::optional<QUrl> m_base; // the page's base element's address
    int m_pageFile = -1;
    std::set<QString> m_seen;
    std::vector<int> m_depth;
    int m_currentDepth = 0;
};

bool LooksLikePage(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm") || suffix == QLatin1String("xhtml"))
        return true;
    // The suffix settles it for css without opening the file; only other names are looked into.
    if (suffix == QLatin1String("css"))
        return false;
    // Another name: a page if it starts as markup.
    QFile file;
    // A file that cannot be opened is called a sheet here, and AddStylesheetFile then meets the
    // same problem and reports it.
    if (OpenByName(file, path) != LintProblem::None)
        return false;
    // The first 512 bytes are enough, with blanks cut off. A UTF-8 byte order mark may stand
    // before the "<".
    const QByteArray start = file.read(512).trimmed();
    return start.startsWith('<') || start.startsWith("\xEF\xBB\xBF<");
}

// Writes one line per rule, property and end. ".A{scrollbar-width:thin;.b{scrollbar-color:auto}}"
// gives "rule .a", "scrollbar-width=set", "rule &.b", "scrollbar-color=auto", "end", "end". The
// lists m_skip and m_open hold one entry for each open block and must grow and shrink together.
class Outliner : public CssRuleVisitor {
public:
    QStringList lines;

    void BeginStyleRule(const std::vector<CssToken> &prelude, CssPosition) override
    {
        std::string selector = Serialise(prelude);
        // The parent's properties so far are written before the nested rule starts, or they would
        // land after its lines.
        Flush();
        // Skipping is asked while the outer block is still on top, so everything inside a skipped
        // block is skipped too.
        m_skip.push_back(Skipping() || ChromiumDropsSelector(selector) || !ReadableSelector(prelude));
        // A nested selector without "&" is relative to its parent's.
        if (m_styleDepth > 0 && selector.find('&') == std::string::npos)
            selector = "& " + selector;
        ++m_styleDepth;
        if (!Skipping())
            lines << QStringLiteral("rule ") + Squeezed(selector);
        m_open.push_back({});
    }
    void EndStyleRule() override
    {
        --m_styleDepth;
        EndBlock();
    }
    void EndBlock()
    {
        // Written while the block is still on both lists. m_skip goes last, as the "end" line
        // still asks whether the block is shown.
        Flush();
        m_open.pop_back();
        if (!Skipping())
            lines << QStringLiteral("end");
        m_skip.pop_back();
    }
    void BeginAtRule(const std::string &name, const std::vector<CssToken> &prelude, CssPosition) override
    {
        // At-rules that are not in this list are left out with all they contain; the block is
        // still opened, so its end has something to close.
        const bool shown = name == "media"sv || name == "supports"sv || name == "layer"sv || name == "container"sv
                           || name == "scope"sv || name == "starting-style"sv;
        Flush();
        m_skip.push_back(Skipping() || !shown);
        if (!Skipping())
            lines << QStringLiteral("@") + QString::fromStdString(name) + u' ' + Squeezed(Serialise(prelude));
        m_open.push_back({});
    }
    void EndAtRule() override { EndBlock(); }
    void AtStatement(const std::string &, const std::vector<CssToken> &, CssPosition) override {}
    void Declaration(const CssDeclaration &d) override
    {
        if (m_open.empty() || (d.name != "scrollbar-color"sv && d.name != "scrollbar-width"sv))
            return;
        const std::vector<CssToken> v = WithoutBlanks(d.value);
        static constexpr std::array<const char *, 5> Keywords{"auto", "initial", "unset", "revert", "inherit"};
        const bool keyword = v.size() == 1 && v[0].type == Type::Ident
                             && std::any_of(Keywords.begin(), Keywords.end(),
                                            [&](const char *k) { return LowerAscii(v[0].text) == k; });
        // Only the kind of value is kept, not the value itself. A repeated property overwrites the
        // earlier one, until Flush writes them out sorted by name.
        m_open.back()[d.name] = keyword ? "auto" : "set";
    }

private:
    bool Skipping() const { return !m_skip.empty() && m_skip.back(); }
    // A rule's own properties, written before its first nested rule.
    void Flush()
    {
        if (m_open.empty())
            return;
        if (!Skipping())
            for (const auto &[name, value] : m_open.back())
                lines << QString::fromStdString(name + '=' + value);
        // Emptied so that the end of the block does not write the same properties again; those
        // that follow a nested rule are written later, on their own.
        m_open.back().clear();
    }
    static QString Squeezed(const std::string &text)
    {
        std::string out;
        // Drops every space and folds capitals, so two ways of writing one selector give the same
        // line.
        for (char c : LowerAscii(text))
            if (c != ' ')
                out += c;
        return QString::fromStdString(out);
    }

    std::vector<bool> m_skip;
    std::vector<std::map<std::string, std::string>> m_open;
    int m_styleDepth = 0;
};

} // namespace

QStringList LintOutline(QByteArrayView css)
{
    CssInput input(css);
    Outliner outliner;
    ParseCssStylesheet(input, outliner);
    return outliner.lines;
}

LintResult LintFile(const QString &path)
{
    Site site;
    LintResult result;
    result.problem = LooksLikePage(path) ? site.AddPageFile(path) : site.AddStylesheetFile(path);
    // After a problem the findings stay empty, even if part of the file had been read.
    if (result.problem == LintProblem::None)
        result.findings = site.Finish();
    return result;
}

QList<LintFinding> LintPage(QByteArrayView page, const QString &path)
{
    // The path is not opened. It names the page in its findings and is the place from which its
    // links are resolved.
    Site site;
    site.AddPage(page, path);
    return site.Finish();
}

QList<LintFinding> LintStylesheet(QByteArrayView css, const QString &file)
{
    // Without a page there is no tree, so switched-off drawings are judged by ReportSwitchesOff
    // from the selectors alone.
    Site site;
    site.AddStylesheet(css, file);
    return site.Finish();
}

QList<LintFinding> DrawingSwitchOffFindings(QByteArrayView page, const QString &path, const QString &block)
{
    Site site;
    site.AddPage(page, path);
    const QByteArray ours = block.toUtf8();
    // The block is read as more of the same page, so its drawing rules apply to the page's
    // elements and the page's properties compete with its own in one cascade. Its empty name marks
    // its findings, which are dropped below along with every other kind of finding.
    site.AddPage(ours, QString());
    QList<LintFinding> found = site.Finish();
    found.removeIf([](const LintFinding &f) {
        return f.file.isEmpty() || qstrcmp(f.rule, "switches-off-drawing") != 0;
    });
    return found;
}

QString LintFindingLine(const LintFinding &f)
{
    // Joined, not QString::arg: a file name may hold "%1" itself. The names
    // and selectors come from the site, so a terminal gets no control
    // character from them.
    return LintShownText(f.file) + u':' + QString::number(f.line) + u':' + QString::number(f.column) + QStringLiteral(": ")
           + QLatin1String(LintSeverityName(f.severity)) + QStringLiteral(": ") + LintShownText(f.message)
           + QStringLiteral(" [") + QLatin1String(f.rule) + u']';
}

QByteArray LintFindingsJson(const QList<LintFinding> &findings)
{
    // Strings go in as they are, since JSON escapes control characters itself. The output is one
    // compact line, and no findings give "[]" and a line end.
    QJsonArray array;
    for (const LintFinding &f : findings) {
        QJsonObject o;
        o.insert(QStringLiteral("file"), f.file);
        o.insert(QStringLiteral("line"), f.line);
        o.insert(QStringLiteral("column"), f.column);
        o.insert(QStringLiteral("severity"), QLatin1String(LintSeverityName(f.severity)));
        o.insert(QStringLiteral("rule"), QLatin1String(f.rule));
        o.insert(QStringLiteral("message"), f.message);
        array.append(o);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact) + '\n';
}

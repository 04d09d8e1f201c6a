/*
 * Turns CSS selector text into lists of compounds, builds an element tree from a stream of tags,
 * and tests one against the other with No, Maybe or Yes. CompileSelector runs SelectorParser and
 * hands the parsed list on behind an untyped pointer, which SubjectKey and PageTree::Matches cast
 * back. PageTree::Tag needs the tags in page order, since it keeps the open elements as a stack
 * and links each new element behind its parent's last child. Matcher then walks that tree from a
 * selector's rightmost compound to the left, and a selector that could not be read answers Maybe.
 */
#include "web/PageTree.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <unordered_set>

using namespace std::string_view_literals;

namespace {

// Attribute values longer than this are kept cut, and compare as Maybe.
constexpr std::size_t KeptValue = 256;
// A :has(), or a count of siblings of one type, looks at this many
// elements at most before it says Maybe (a page's size must not make the
// check quadratic).
constexpr int HasBudget = 1 << 12;

bool OneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return name == n; });
}

// A set of tag names, looked up at each tag.
class Names {
public:
    Names(std::initializer_list<const char *> names)
        : m_names(names.begin(), names.end())
    {}
    bool Has(std::string_view name) const { return m_names.count(name) != 0; }

private:
    // Views, not copies: the names passed in must outlive the set, which string literals do.
    std::unordered_set<std::string_view> m_names;
};

// Changes only the letters A to Z, byte for byte, so the length and each offset stay the same and
// UTF-8 bytes pass unchanged. PseudoArguments relies on this when it searches the lowered text and
// cuts the original.
std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    return out;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// "And" of three-valued answers. It is a plain minimum, so it depends on TreeMatch being declared
// in the order No, Maybe, Yes: Yes and Maybe give Maybe, and a No wins over both.
TreeMatch Both(TreeMatch a, TreeMatch b)
{
    return std::min(a, b);
}

// "Or" of three-valued answers, the maximum under the same order: a single Yes decides, and No
// with Maybe stays Maybe.
TreeMatch Either(TreeMatch a, TreeMatch b)
{
    return std::max(a, b);
}

// Maybe stays Maybe when negated, so :not(:hover) is as undecided as :hover.
TreeMatch Not(TreeMatch a)
{
    return a == TreeMatch::Yes ? TreeMatch::No : a == TreeMatch::No ? TreeMatch::Yes : TreeMatch::Maybe;
}

// --- Selectors -------------------------------------------------------------

struct Complex;

// One condition on one element. The list of Complex makes the type recursive, which is why Complex
// is declared ahead of it; std::vector accepts the incomplete type here as long as Complex is
// complete before the list is used.
struct Simple {
    enum Kind { Type, Id, Class, Attribute, Pseudo, Anchor } kind = Type;
    std::string name; // small letters for types, attributes and pseudo-classes
    std::string value;
    char op = 0; // attributes: 0 (present), '=', '~', '|', '^', '$', '*'
    bool caseless = false;
    std::vector<Complex> list; // :is(), :not(), :where(), :has(), nth-child's "of"
    int a = 0, b = 0; // nth-
};

// Simples that must all hold for the same element. An empty list is allowed: it comes from "*" and
// matches any element.
struct Compound {
    char combinator = 0; // to the compound on its left: ' ', '>', '+', '~'; 0 for the first
    std::vector<Simple> simples;
};

// Compounds in the order written, so the subject, the element the selector is about, is the last
// one. The parser never hands out an empty list, and Matcher and SubjectKey take the last compound
// without asking.
struct Complex {
    std::vector<Compound> compounds;
    int specificity = 0;
};

// Packs the three counts into one number that compares like the triple: 1, 2, 3 gives 10203. The
// cap at 99 keeps a large count from spilling into the next part, so a hundred classes never weigh
// as much as one id.
int Specificity(int a, int b, int c)
{
    return std::min(a, 99) * 10000 + std::min(b, 99) * 100 + std::min(c, 99);
}

class SelectorParser {
public:
    explicit SelectorParser(std::string_view text)
        : m_s(text)
    {}

    // Reads selectors parted by commas and appends them to the list. Success needs the reader to
    // stop exactly on the closing character, or at the very end of the text when close is 0, so
    // leftovers make the whole list fail. The list may hold some selectors after a failure.
    bool List(std::vector<Complex> &out, bool relative, char close)
    {
        for (;;) {
            Blanks();
            Complex complex;
            if (!ComplexSelector(complex, relative, close))
                return false;
            out.push_back(std::move(complex));
            Blanks();
            if (m_i < m_s.size() && m_s[m_i] == ',') {
                ++m_i;
                continue;
            }
            return close ? (m_i < m_s.size() && m_s[m_i] == close) : m_i == m_s.size();
        }
    }

private:
    void Blanks()
    {
        while (m_i < m_s.size() && IsBlank(m_s[m_i]))
            ++m_i;
    }

    bool AtEnd(char close) const
    {
        return m_i >= m_s.size() || m_s[m_i] == ',' || (close && m_s[m_i] == close);
    }

    // Reads one selector up to a comma, the closing character or the end. A relative one, as in
    // :has(), first gets an Anchor compound that stands for the element being tested: "> img"
    // becomes Anchor, then img with '>', and "img" becomes Anchor, then img with a blank.
    bool ComplexSelector(Complex &out, bool relative, char close)
    {
        if (relative) {
            Compound anchor;
            Simple s;
            s.kind = Simple::Anchor;
            anchor.simples.push_back(s);
            out.compounds.push_back(std::move(anchor));
        }
        char combinator = relative ? ' ' : 0;
        int a = 0, b = 0, c = 0;
        for (;;) {
            Blanks();
            if (m_i < m_s.size() && (m_s[m_i] == '>' || m_s[m_i] == '+' || m_s[m_i] == '~')) {
                // A combinator needs something on its left. In a relative selector the Anchor
                // already fills that place, so a leading '>' passes there and fails elsewhere.
                if (out.compounds.empty())
                    return false;
                combinator = m_s[m_i++];
                Blanks();
            }
            if (AtEnd(close)) {
                out.specificity = Specificity(a, b, c);
                // A combinator still pending here has nothing on its right, so "a >" fails; a
                // pending blank is only space.
                return !out.compounds.empty() && (combinator == 0 || combinator == ' ');
            }
            Compound compound;
            compound.combinator = out.compounds.empty() ? 0 : (combinator ? combinator : ' ');
            if (!CompoundSelector(compound, a, b, c))
                return false;
            out.compounds.push_back(std::move(compound));
            combinator = 0;
            const std::size_t before = m_i;
            Blanks();
            // Blanks between compounds mean "descendant" only until an explicit combinator shows
            // up: in "a > b" this sets a blank, and the next round replaces it with '>'.
            if (m_i > before && !AtEnd(close))
                combinator = ' ';
        }
        out.specificity = Specificity(a, b, c);
    }

    // Takes letters, digits, '-', '_' and all bytes from 0x80 up, so UTF-8 names stay whole. A
    // backslash ends the name, and since no compound can start with one, a selector with an escape
    // in a name comes out as unreadable and later as Maybe.
    std::string Name()
    {
        const std::size_t from = m_i;
        while (m_i < m_s.size()) {
            // The character functions of cctype are undefined for negative values, which a plain
            // char above 0x7f may be.
            const unsigned char c = static_cast<unsigned char>(m_s[m_i]);
            if (c >= 0x80 || std::isalnum(c) || c == '-' || c == '_')
                ++m_i;
            else
                break;
        }
        return std::string(m_s.substr(from, m_i - from));
    }

    // Up to the matching ")", for the arguments of a function.
    std::string_view Arguments()
    {
        const std::size_t from = m_i;
        int depth = 1;
        while (m_i < m_s.size()) {
            const char c = m_s[m_i];
            // Brackets inside a quoted string do not count towards the depth. An unclosed quote
            // runs to the end of the text, where the caller finds no ")" and gives up.
            if (c == '"') {
                const std::size_t end = m_s.find('"', m_i + 1);
                m_i = end == std::string_view::npos ? m_s.size() : end + 1;
                continue;
            }
            if (c == '(')
                ++depth;
            else if (c == ')' && --depth == 0)
                break;
            ++m_i;
        }
        return m_s.substr(from, m_i - from);
    }

    // Reads the an+b formula with blanks removed and letters lowered: "2n + 1" gives a 2 and b 1,
    // "-n+3" gives -1 and 3, "n" gives 1 and 0, and a bare "5" gives 0 and 5.
    static bool Nth(std::string_view text, int &a, int &b)
    {
        std::string t;
        for (const char c : text)
            if (!IsBlank(c))
                t += char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        // The two keywords go first because "even" holds an 'n' itself and would be split there as
        // if it were a formula.
        if (t == "odd"sv) {
            a = 2, b = 1;
            return true;
        }
        if (t == "even"sv) {
            a = 2, b = 0;
            return true;
        }
        const std::size_t n = t.find('n');
        // std::stoi throws both for text that is no number and for one too large for an int;
        // either makes the formula unreadable.
        try {
            if (n == std::string::npos) {
                a = 0;
                b = std::stoi(t);
                return true;
            }
            const std::string first = t.substr(0, n);
            a = first.empty() || first == "+"sv ? 1 : first == "-"sv ? -1 : std::stoi(first);
            const std::string rest = t.substr(n + 1);
            b = rest.empty() ? 0 : std::stoi(rest);
            return true;
        } catch (...) {
            return false;
        }
    }

    // Reads simples up to the first character that cannot start one, and counts ids, classes and
    // types into a, b and c for the specificity. It returns false when nothing was read, which is
    // also how stray characters between compounds are caught.
    bool CompoundSelector(Compound &out, int &a, int &b, int &c)
    {
        bool any = false;
        while (m_i < m_s.size()) {
            const char ch = m_s[m_i];
            Simple s;
            // Adds no Simple and no specificity, but marks the compound as present, so that "*"
            // alone is accepted.
            if (ch == '*' || ch == '|') {
                ++m_i;
                any = true;
                continue;
            }
            if (ch == '#') {
                ++m_i;
                s.kind = Simple::Id;
                s.name = Name();
                ++a;
            } else if (ch == '.') {
                ++m_i;
                s.kind = Simple::Class;
                s.name = Name();
                ++b;
            } else if (ch == '[') {
                ++m_i;
                if (!AttributeSelector(s))
                    return false;
                ++b;
            } else if (ch == ':') {
                ++m_i;
                if (m_i < m_s.size() && m_s[m_i] == ':') {
                    // The flag sets this failure apart from unreadable text: CompileSelector
                    // reports such a selector as valid but without parts, and Matches answers No.
                    // A parser for nested arguments has a flag of its own that is not passed up,
                    // so the outer selector is then just unreadable.
                    m_pseudoElement = true; // no element of the tree
                    return false;
                }
                s.kind = Simple::Pseudo;
                s.name = Lower(Name());
                if (m_i < m_s.size() && m_s[m_i] == '(') {
                    ++m_i;
                    const std::string_view args = Arguments();
                    // Arguments stops on the ")" without taking it; standing at the end means the
                    // bracket was never closed.
                    if (m_i >= m_s.size())
                        return false;
                    ++m_i;
                    if (!PseudoArguments(s, args, a, b, c))
                        return false;
                } else {
                    ++b;
                }
            } else if (std::isalpha(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-'
                       || static_cast<unsigned char>(ch) >= 0x80) {
                // A type name can only open a compound: ".a" followed directly by a name cannot
                // occur, since Name would have taken it, but "[x]p" and "*p" get here and fail.
                if (!out.simples.empty() || any)
                    return false;
                s.kind = Simple::Type;
                s.name = Lower(Name());
                ++c;
            } else {
                break;
            }
            if (s.kind != Simple::Pseudo && s.name.empty())
                return false;
            out.simples.push_back(std::move(s));
            any = true;
        }
        return any;
    }

    // Starts behind the "[" and on success leaves the position behind the "]". Without an operator
    // op stays 0, which asks only whether the attribute is there.
    bool AttributeSelector(Simple &s)
    {
        s.kind = Simple::Attribute;
        Blanks();
        s.name = Lower(Name());
        Blanks();
        if (m_i < m_s.size() && m_s[m_i] != ']') {
            // The operators other than '=' have two characters, so the one after the first must be
            // '='.
            if (m_s[m_i] != '=') {
                s.op = m_s[m_i++];
                if (!OneOf(std::string(1, s.op), {"~", "|", "^", "$", "*"}) || m_i >= m_s.size() || m_s[m_i] != '=')
                    return false;
            } else {
                s.op = '=';
            }
            ++m_i;
            Blanks();
            if (m_i < m_s.size() && m_s[m_i] == '"') {
                const std::size_t end = m_s.find('"', m_i + 1);
                if (end == std::string_view::npos)
                    return false;
                s.value = std::string(m_s.substr(m_i + 1, end - m_i - 1));
                m_i = end + 1;
            } else {
                s.value = Name();
            }
            Blanks();
            // A letter behind the value sets how case counts. 's' asks for an exact comparison,
            // which is the default, so it is taken and changes nothing.
            if (m_i < m_s.size() && (m_s[m_i] == 'i' || m_s[m_i] == 'I' || m_s[m_i] == 's' || m_s[m_i] == 'S')) {
                s.caseless = m_s[m_i] == 'i' || m_s[m_i] == 'I';
                ++m_i;
                Blanks();
            }
        }
        if (m_i >= m_s.size() || m_s[m_i] != ']' || s.name.empty())
            return false;
        ++m_i;
        return true;
    }

    // The highest specificity in the list, which is what :is(), :not() and :has() count for,
    // whichever entry matches in the end. An empty list gives 0.
    static int Largest(const std::vector<Complex> &list)
    {
        int best = 0;
        for (const Complex &c : list)
            best = std::max(best, c.specificity);
        return best;
    }

    bool PseudoArguments(Simple &s, std::string_view args, int &a, int &b, int &c)
    {
        const std::string &n = s.name;
        // Takes a packed specificity apart again: 10203 adds 1, 2 and 3. This is exact because
        // Specificity keeps each part below 100.
        auto addSpecificity = [&](int value) {
            a += value / 10000;
            b += value / 100 % 100;
            c += value % 100;
        };
        if (OneOf(n, {"is", "matches", "-webkit-any", "where", "not", "has"})) {
            // A fresh parser sees only the arguments and must use them up. Lists can nest to any
            // depth this way, and a failure inside fails the outer selector too.
            SelectorParser inner(args);
            // Forgiving lists (:is, :where) drop what they cannot read; a
            // list the reader cannot read is taken as not known.
            if (!inner.List(s.list, n == "has"sv, 0))
                return false;
            // :where() counts for nothing by definition.
            if (n != "where"sv)
                addSpecificity(Largest(s.list));
            return true;
        }
        if (OneOf(n, {"nth-child", "nth-last-child", "nth-of-type", "nth-last-of-type"})) {
            ++b;
            std::string_view formula = args;
            // Splits "2n+1 of .a" into the formula "2n+1" and the list ".a"; the 4 added below is
            // the length of " of ". Other nth- functions take no list, so there the words would
            // reach Nth and fail as a number.
            const std::size_t of = Lower(args).find(" of ");
            if (of != std::string::npos && (n == "nth-child"sv || n == "nth-last-child"sv)) {
                formula = args.substr(0, of);
                SelectorParser inner(args.substr(of + 4));
                if (!inner.List(s.list, false, 0))
                    return false;
                addSpecificity(Largest(s.list));
            }
            return Nth(formula, s.a, s.b);
        }
        // Another function (:lang(), :dir(), :host()...): its own, unknown.
        ++b;
        // The arguments are dropped, and SimpleMatch falls through to Maybe for such a name.
        return true;
    }

public:
    // Worth reading only after List has failed; it tells why.
    bool m_pseudoElement = false;

private:
    // Not a copy: the text must stay alive while the parser is in use.
    std::string_view m_s;
    std::size_t m_i = 0;
};

} // namespace

// Accepts exactly one selector. An empty text, or a list such as "a, b", comes back with valid
// false, and Matches then says Maybe for every element.
CompiledSelector CompileSelector(std::string_view text)
{
    CompiledSelector out;
    auto list = std::make_shared<std::vector<Complex>>();
    SelectorParser parser(text);
    if (!parser.List(*list, false, 0) || list->size() != 1) {
        // What a pseudo-element's rule sets is no element's own.
        out.valid = parser.m_pseudoElement;
        return out;
    }
    out.valid = true;
    out.specificity = list->front().specificity;
    // The shared pointer keeps the deleter of the real vector although its type is now const void.
    // The casts in SubjectKey and Matches must name the same type as the one stored here.
    out.parts = std::move(list);
    return out;
}

// --- The tree --------------------------------------------------------------

namespace {

// What the tree's rules need to know of an element's name, found once for
// each name met.
enum NameKind : std::uint8_t {
    InHeadKind = 1, // may stand in the head
    ClosesPKind = 2, // closes an open p
    VoidKind = 4, // has no contents
    StopsClosingKind = 8, // a start tag of p, li, dd... closes nothing past it
    StopsEndTagKind = 16, // an end tag closes nothing past it
};

// Looks the name up in each set and joins the answers as bits: "hr" closes a p and is void, giving
// 2 + 4 = 6, and "template" gives 1 + 8 + 16 = 25. Intern calls this once for each new text, so
// the rules in Tag and Close only test bits.
std::uint8_t KindOfName(std::string_view name)
{
    static const Names InHead{"base",     "basefont", "bgsound", "link",     "meta",    "title",
                              "noframes", "style",    "script",  "template", "noscript"};
    static const Names ClosesP{"p",       "div",   "ul",     "ol",     "dl",         "table",   "h1",
                               "h2",      "h3",    "h4",     "h5",     "h6",         "pre",     "section",
                               "article", "aside", "nav",    "header", "footer",     "main",    "form",
                               "blockquote", "hr", "figure", "details", "fieldset", "address", "menu",
                               "li",      "dd",    "dt"};
    static const Names Void{"area",  "base",  "br",     "col",   "embed",  "hr",       "img",     "input",  "link",
                            "meta",  "source", "track", "wbr",   "param",  "keygen",   "frame",   "basefont",
                            "bgsound"};
    // The elements a start tag of their like (or a block) closes stop at these.
    static const Names OpenBounds{"div", "section", "article", "ul", "ol", "table", "body", "svg", "math",
                                  "template", "td", "th"};
    // The end tags of the body's rules stop at these.
    static const Names EndBounds{"html", "body", "table", "td", "th", "template", "svg", "math", "foreignobject"};
    std::uint8_t kind = 0;
    if (InHead.Has(name))
        kind |= InHeadKind;
    if (ClosesP.Has(name))
        kind |= ClosesPKind;
    if (Void.Has(name))
        kind |= VoidKind;
    if (OpenBounds.Has(name))
        kind |= StopsClosingKind;
    if (EndBounds.Has(name))
        kind |= StopsEndTagKind;
    return kind;
}

// Names the tree's rules look for, interned first in this order.
enum KnownName : std::uint32_t { HtmlName = 1, HeadName, BodyName, BrName, PName, LiName, DdName, DtName,
                                 OptionName, TrName, TdName, ThName };

} // namespace

// Entry 0 of both vectors is a filler, so that real ids start at 1 and an id can index m_texts and
// m_kinds alike.
PageTree::PageTree()
{
    m_texts.emplace_back(); // 0: none
    m_kinds.push_back(0);
    // The order has to be that of KnownName: "html" gets 1 and "th" gets 12. A name put in between
    // here must be put in the enum at the same place, or the rules in Tag compare against the
    // wrong elements.
    for (const char *name : {"html", "head", "body", "br", "p", "li", "dd", "dt", "option", "tr", "td", "th"})
        Intern(name);
}

PageTree::~PageTree() = default;

// Gives equal texts the same number. Tags, classes and attribute names share one numbering, so a
// class called "table" has the id of the table element, kind bits included; this does no harm as
// the bits are read only for tags.
std::uint32_t PageTree::Intern(std::string_view text)
{
    if (const auto it = m_ids.find(text); it != m_ids.end())
        return it->second;
    // Taken before the vectors grow, so it is the index the new text is about to get in both; they
    // must grow together.
    const auto id = std::uint32_t(m_texts.size());
    m_ids.emplace(std::string(text), id);
    m_texts.emplace_back(text);
    m_kinds.push_back(KindOfName(text));
    return id;
}

// Appends an element and links it in as its parent's last child; parent -1 makes a root. The
// classes and attributes of an element lie side by side in the shared arrays, as start and count,
// because they are all added before the next element is made.
int PageTree::Make(const HtmlTag &tag, int parent, std::uint32_t name)
{
    Element e;
    e.parent = parent;
    e.tag = name;
    e.classes = std::uint32_t(m_classes.size());
    e.attributes = std::uint32_t(m_attributes.size());
    for (const HtmlAttribute &attribute : tag.attributes) {
        if (attribute.name == "style"sv)
            continue;
        const std::string_view kept = std::string_view(attribute.value).substr(0, KeptValue);
        // The offset of the value before it is appended. The id reuses these same bytes instead of
        // storing them twice.
        const std::uint32_t at = std::uint32_t(m_values.size());
        m_values.append(kept.data(), kept.size());
        if (attribute.name == "id"sv && !attribute.value.empty()) {
            e.id = at;
            e.idLength = std::uint32_t(kept.size());
        }
        if (attribute.name == "class"sv) {
            std::size_t i = 0;
            // Split from the whole value, not from the part kept, so classes far into a long
            // attribute are still found.
            const std::string &v = attribute.value;
            while (i < v.size()) {
                while (i < v.size() && IsBlank(v[i]))
                    ++i;
                const std::size_t from = i;
                while (i < v.size() && !IsBlank(v[i]))
                    ++i;
                // Blanks at the end of the value leave an empty word, which is no class.
                if (i > from) {
                    m_classes.push_back(Intern(std::string_view(v).substr(from, i - from)));
                    ++e.classCount;
                }
            }
        }
        const bool cut = attribute.value.size() > KeptValue;
        m_attributes.push_back({Intern(attribute.name), at, std::uint32_t(kept.size()), cut});
        ++e.attributeCount;
    }
    // The index the element will have once it is stored at the end. The links are set before that,
    // because the push may move the array and leave the reference to the parent dangling.
    const int index = int(m_elements.size());
    if (parent >= 0) {
        Element &p = m_elements[std::size_t(parent)];
        e.previous = p.lastChild;
        // Counts from 1, so the first child gets position 1 and the parent's count stays equal to
        // the position of its last child.
        e.position = ++p.children;
        if (p.lastChild >= 0)
            m_elements[std::size_t(p.lastChild)].next = index;
        else
            p.firstChild = index;
        p.lastChild = index;
    }
    m_elements.push_back(e);
    return index;
}

// Makes an element the page left out, from a tag with nothing but a name. It is not put on m_open;
// html, head and body never are, so that no end tag can close them.
int PageTree::Implied(const char *name, int parent)
{
    HtmlTag tag;
    tag.name = name;
    return Make(tag, parent, Intern(name));
}

// Drops the innermost open element of this name with all that is open inside it. A bound on the
// way stops the search: with div, table, tr and td open, a "</div>" meets the td and closes
// nothing.
void PageTree::Close(const std::string &name)
{
    // An end tag names an element by its interned name; one never met
    // closes nothing.
    const auto it = m_ids.find(name);
    if (it == m_ids.end())
        return;
    for (std::size_t i = m_open.size(); i-- > 0;) {
        const std::uint32_t open = m_elements[std::size_t(m_open[i])].tag;
        // Tested before the bound, since a td or a table is a bound itself and must still be
        // closed by its own end tag.
        if (open == it->second) {
            m_open.resize(i);
            return;
        }
        if (m_kinds[open] & StopsEndTagKind)
            return;
    }
}

int PageTree::Tag(const HtmlTag &tag)
{
    if (tag.place.inert)
        return -1;
    const std::string &name = tag.name;
    if (tag.end) {
        // These end tags change nothing, so elements that follow a "</body>" still go into the
        // body.
        if (OneOf(name, {"html", "body", "head", "br"}))
            return -1;
        Close(name);
        return -1;
    }
    const std::uint32_t id = Intern(name);
    if (m_html < 0) {
        if (id == HtmlName) {
            m_html = Make(tag, -1, id);
            return m_html;
        }
        // Any other first tag gets an html element made for it and then goes on to be placed
        // itself.
        m_html = Implied("html", -1);
    } else if (id == HtmlName) {
        return -1;
    }
    const std::uint8_t kind = m_kinds[id];
    if (id == HeadName) {
        if (m_head >= 0 || m_body >= 0)
            return -1;
        m_head = Make(tag, m_html, id);
        return m_head;
    }
    if (id == BodyName) {
        if (m_body >= 0)
            return -1;
        m_open.clear();
        m_body = Make(tag, m_html, id);
        return m_body;
    }
    int parent;
    if (m_body < 0 && (kind & InHeadKind)) {
        // A page that begins with a title gets html, head and title. "</head>" is ignored above,
        // so such elements go on landing in the head until a body exists.
        if (m_head < 0)
            m_head = Implied("head", m_html);
        parent = m_head;
    } else {
        if (m_body < 0) {
            // Made before the body so that the head is the earlier sibling, with position 1 to the
            // body's 2; sibling and nth-child selectors see this order.
            if (m_head < 0)
                m_head = Implied("head", m_html);
            m_open.clear();
            m_body = Implied("body", m_html);
        }
        if (tag.ns == HtmlNamespace::Html) {
            // The elements a start tag of their like (or a block) closes.
            const auto closeIfOpen = [&](std::initializer_list<std::uint32_t> closes) {
                // Searches from the innermost element outwards and closes at most one match with
                // its contents. The bound is tested after the match, so a new td can close an open
                // td although td is a bound. With ul, li and ul open, a new li stops at the inner
                // ul and leaves the outer li open.
                for (std::size_t i = m_open.size(); i-- > 0;) {
                    const std::uint32_t open = m_elements[std::size_t(m_open[i])].tag;
                    if (std::find(closes.begin(), closes.end(), open) != closes.end()) {
                        m_open.resize(i);
                        return;
                    }
                    if (m_kinds[open] & StopsClosingKind)
                        return;
                }
            };
            // Runs ahead of the rule for li: with ul, li and p open, a new li first closes the p,
            // then the li, and becomes a child of the ul.
            if (kind & ClosesPKind)
                closeIfOpen({PName});
            if (id == LiName)
                closeIfOpen({LiName});
            if (id == DdName || id == DtName)
                closeIfOpen({DdName, DtName});
            if (id == OptionName)
                closeIfOpen({OptionName});
            if (id == TrName)
                closeIfOpen({TrName, TdName, ThName});
            if (id == TdName || id == ThName)
                closeIfOpen({TdName, ThName});
        }
        parent = m_open.empty() ? m_body : m_open.back();
    }
    const int index = Make(tag, parent, id);
    // In HTML the slash of "<div/>" means nothing and the div stays open, while void elements
    // never open. In SVG and MathML the slash does close the element.
    const bool opens = tag.ns == HtmlNamespace::Html ? !(kind & VoidKind) : !tag.selfClosing;
    // Elements of the head are not kept open, so a meta after a title becomes its sibling and not
    // its child.
    if (opens && parent != m_head)
        m_open.push_back(index);
    return index;
}

// The index is not checked: it must be one that Tag returned, and not -1.
std::string PageTree::Describe(int element) const
{
    const Element &e = m_elements[std::size_t(element)];
    std::string out = m_texts[e.tag];
    if (e.idLength) {
        out += '#';
        out += Value(e.id, e.idLength);
    }
    for (std::uint32_t i = 0; i < e.classCount; ++i)
        out += '.' + m_texts[m_classes[e.classes + i]];
    return out;
}

// --- Matching --------------------------------------------------------------

struct PageTree::Matcher {
    const PageTree &tree;
    // The element a :has() is tested on. With -1 an Anchor matches nothing, since no element has
    // that index.
    int anchor = -1;
    // Shared by all the parts of one Matches call and counted down as siblings and descendants are
    // visited; mutable because the matching methods are const.
    mutable int budget = HasBudget;

    const Element &At(int i) const { return tree.m_elements[std::size_t(i)]; }
    const std::string &Text(std::uint32_t id) const { return tree.m_texts[id]; }

    // Tests compound i on the element, then looks to the left for an element that fits the
    // compounds before it. For "div p > a" the a is tested first, then its parent as p, then each
    // ancestor of that p as div. The answer is the weaker of the two halves, so a Maybe anywhere
    // in the chain keeps it from being Yes.
    TreeMatch Complex_(const Complex &c, std::size_t i, int element) const
    {
        const TreeMatch here = CompoundMatch(c.compounds[i], element);
        if (here == TreeMatch::No || i == 0)
            return here;
        const char combinator = c.compounds[i].combinator;
        TreeMatch left = TreeMatch::No;
        const Element &e = At(element);
        switch (combinator) {
        case '>':
            if (e.parent >= 0)
                left = Complex_(c, i - 1, e.parent);
            break;
        case '+':
            if (e.previous >= 0)
                left = Complex_(c, i - 1, e.previous);
            break;
        case '~':
            // Each earlier sibling is tried, since the nearest one that fits compound i - 1 may
            // still fail further left. Only a Yes ends the search; a Maybe is kept while a better
            // answer is sought.
            for (int s = e.previous; s >= 0 && left != TreeMatch::Yes; s = At(s).previous)
                left = Either(left, Complex_(c, i - 1, s));
            break;
        default:
            for (int p = e.parent; p >= 0 && left != TreeMatch::Yes; p = At(p).parent)
                left = Either(left, Complex_(c, i - 1, p));
            break;
        }
        return Both(here, left);
    }

    // The best answer of the list, each selector starting from its last compound. An empty list
    // gives No.
    TreeMatch List(const std::vector<Complex> &list, int element) const
    {
        TreeMatch best = TreeMatch::No;
        for (const Complex &c : list) {
            best = Either(best, Complex_(c, c.compounds.size() - 1, element));
            if (best == TreeMatch::Yes)
                break;
        }
        return best;
    }

    TreeMatch CompoundMatch(const Compound &compound, int element) const
    {
        TreeMatch result = TreeMatch::Yes;
        for (const Simple &s : compound.simples) {
            result = Both(result, SimpleMatch(s, element));
            if (result == TreeMatch::No)
                return result;
        }
        return result;
    }

    // The first attribute of that name decides; an element without it gives No, whatever the
    // operator.
    TreeMatch AttributeMatch(const Simple &s, const Element &e) const
    {
        for (std::uint32_t k = 0; k < e.attributeCount; ++k) {
            const Attribute &a = tree.m_attributes[e.attributes + k];
            if (Text(a.name) != s.name)
                continue;
            if (!s.op)
                return TreeMatch::Yes;
            std::string value(tree.Value(a.value, a.length)), wanted = s.value;
            if (s.caseless) {
                value = Lower(value);
                wanted = Lower(wanted);
            }
            bool match = false;
            switch (s.op) {
            case '=': match = value == wanted; break;
            // An empty wanted value matches nothing with '^', '$' and '*', as CSS has it; without
            // the test it would match every value.
            case '^': match = !wanted.empty() && value.compare(0, wanted.size(), wanted) == 0; break;
            case '$':
                // The size test also keeps the subtraction from wrapping below zero when the value
                // is the shorter one.
                match = !wanted.empty() && value.size() >= wanted.size()
                        && value.compare(value.size() - wanted.size(), wanted.size(), wanted) == 0;
                break;
            case '*': match = !wanted.empty() && value.find(wanted) != std::string::npos; break;
            // With "en" wanted, "en" and "en-US" match and "english" does not, because the first
            // three characters must be "en-".
            case '|': match = value == wanted || value.compare(0, wanted.size() + 1, wanted + '-') == 0; break;
            // Compares whole words between blanks, so a wanted value that is empty or holds a
            // blank never matches.
            case '~': {
                std::size_t i = 0;
                while (i < value.size() && !match) {
                    while (i < value.size() && IsBlank(value[i]))
                        ++i;
                    const std::size_t from = i;
                    while (i < value.size() && !IsBlank(value[i]))
                        ++i;
                    match = i > from && value.compare(from, i - from, wanted) == 0;
                }
                break;
            }
            default: break;
            }
            if (match)
                return TreeMatch::Yes;
            // What was cut off might have held the match, so a mismatch on a cut value is no
            // proof.
            return a.cut ? TreeMatch::Maybe : TreeMatch::No;
        }
        return TreeMatch::No;
    }

    // The element's place among its siblings (those `like` it), from the
    // first or from the last.
    int Position(int element, bool fromEnd, bool sameType, const std::vector<Complex> *of) const
    {
        const Element &e = At(element);
        if (!sameType && !of) {
            // The stored numbers spare the walk: the second of five children is 5 - 2 + 1 = 4th
            // from the end. The count covers the children met so far, so places from the end shift
            // while tags are still being added.
            const int siblings = e.parent >= 0 ? At(e.parent).children : 1;
            return fromEnd ? siblings - e.position + 1 : e.position;
        }
        int n = 1;
        const std::uint32_t type = At(element).tag;
        for (int s = fromEnd ? At(element).next : At(element).previous; s >= 0;
             s = fromEnd ? At(s).next : At(s).previous) {
            // The callers turn -1 into Maybe.
            if (--budget < 0)
                return -1;
            if (sameType && At(s).tag != type)
                continue;
            if (of && List(*of, s) != TreeMatch::Yes)
                continue;
            ++n;
        }
        return n;
    }

    // Whether n = a * k + b for some k from 0 up. For 2n+1 and 5, (5 - 1) / 2 is 2 and holds; for
    // -n+3, place 2 gives k = 1 and holds, while place 5 gives k = -2 and fails. The case a = 0
    // must come first, or the remainder would divide by zero.
    static bool NthHolds(int a, int b, int n)
    {
        if (a == 0)
            return n == b;
        return (n - b) % a == 0 && (n - b) / a >= 0;
    }

    TreeMatch HasMatch(const Simple &s, int element) const
    {
        // Has this element as its anchor and starts with what is left of the budget, so nested
        // :has() share one limit. The remainder is written back below.
        Matcher inner{tree, element, budget};
        TreeMatch best = TreeMatch::No;
        // Descendants, and the following siblings with theirs.
        std::vector<int> todo;
        for (int c = At(element).firstChild; c >= 0; c = At(c).next)
            todo.push_back(c);
        for (int sib = At(element).next; sib >= 0; sib = At(sib).next)
            todo.push_back(sib);
        // Uses the vector as a stack; the order of visits does not matter, since the answers are
        // joined by Either. Each popped element adds its own children, which reaches all
        // descendants without recursion.
        while (!todo.empty() && best != TreeMatch::Yes) {
            if (--inner.budget < 0)
                return TreeMatch::Maybe;
            const int x = todo.back();
            todo.pop_back();
            best = Either(best, inner.List(s.list, x));
            for (int c = At(x).firstChild; c >= 0; c = At(c).next)
                todo.push_back(c);
        }
        budget = inner.budget;
        return best;
    }

    // The tree alone decides types, ids, classes and anchors. Pseudo-classes are told apart by
    // name further down, and those not known there end as Maybe.
    TreeMatch SimpleMatch(const Simple &s, int element) const
    {
        const Element &e = At(element);
        switch (s.kind) {
        case Simple::Anchor: return element == anchor ? TreeMatch::Yes : TreeMatch::No;
        case Simple::Type: return Text(e.tag) == s.name ? TreeMatch::Yes : TreeMatch::No;
        case Simple::Id: return e.idLength && tree.Value(e.id, e.idLength) == s.name ? TreeMatch::Yes : TreeMatch::No;
        case Simple::Class:
            for (std::uint32_t k = 0; k < e.classCount; ++k)
                if (Text(tree.m_classes[e.classes + k]) == s.name)
                    return TreeMatch::Yes;
            return TreeMatch::No;
        case Simple::Attribute: return AttributeMatch(s, e);
        case Simple::Pseudo: break;
        }
        const std::string &n = s.name;
        // There is no scoping element here, so :scope means the root, the one element without a
        // parent.
        if (n == "root"sv || n == "scope"sv)
            return e.parent < 0 ? TreeMatch::Yes : TreeMatch::No;
        if (OneOf(n, {"is", "matches", "-webkit-any", "where"}))
            return List(s.list, element);
        if (n == "not"sv)
            return Not(List(s.list, element));
        if (n == "has"sv)
            return HasMatch(s, element);
        // Covers last-child, last-of-type and the nth-last- forms; this and the next flag matter
        // only to the names that count siblings.
        const bool fromEnd = n.find("last") != std::string::npos;
        const bool sameType = n.find("of-type") != std::string::npos;
        if (OneOf(n, {"first-child", "last-child", "first-of-type", "last-of-type"})) {
            const int p = Position(element, fromEnd, sameType, nullptr);
            return p < 0 ? TreeMatch::Maybe : p == 1 ? TreeMatch::Yes : TreeMatch::No;
        }
        if (OneOf(n, {"only-child", "only-of-type"})) {
            // Being the only one means being first from both ends, so both counts must be 1.
            const int first = Position(element, false, sameType, nullptr);
            const int last = Position(element, true, sameType, nullptr);
            if (first < 0 || last < 0)
                return TreeMatch::Maybe;
            return first == 1 && last == 1 ? TreeMatch::Yes : TreeMatch::No;
        }
        if (StartsWithNth(n)) {
            const int p = Position(element, fromEnd, sameType, s.list.empty() ? nullptr : &s.list);
            if (p < 0)
                return TreeMatch::Maybe;
            if (!s.list.empty() && List(s.list, element) != TreeMatch::Yes)
                return TreeMatch::No;
            return NthHolds(s.a, s.b, p) ? TreeMatch::Yes : TreeMatch::No;
        }
        if (n == "empty"sv)
            return e.firstChild >= 0 ? TreeMatch::No : TreeMatch::Maybe; // the text is not kept
        if (n == "defined"sv)
            return TreeMatch::Yes;
        // The pointer, the focus, a form's state, the address...: any time.
        return TreeMatch::Maybe;
    }

    // With 0 as the position, rfind can only match at the very start, so this is a prefix test
    // that does not search the rest.
    static bool StartsWithNth(const std::string &n) { return n.rfind("nth-", 0) == 0; }
};

// Replaces what the caller's vector held. The '#' and '.' in front keep an id or class from being
// taken for a tag of the same name, and SubjectKey must write its keys in the same form.
void PageTree::Keys(int element, std::vector<std::string> &keys) const
{
    keys.clear();
    const Element &e = m_elements[std::size_t(element)];
    if (e.idLength) {
        keys.emplace_back(1, '#');
        keys.back() += Value(e.id, e.idLength);
    }
    for (std::uint32_t i = 0; i < e.classCount; ++i)
        keys.push_back('.' + m_texts[m_classes[e.classes + i]]);
    keys.push_back(m_texts[e.tag]);
}

// Looks only at the last compound, as the element itself must meet it. An id wins at once, then
// the last class, then the type: "ul li.item.on" gives ".on" and "a#top.x" gives "#top". For "*"
// or ":is(.a, .b)" the key is empty, and an index has to try such a selector on every element.
std::string SubjectKey(const CompiledSelector &selector)
{
    if (!selector.valid || !selector.parts)
        return std::string();
    const auto &list = *static_cast<const std::vector<Complex> *>(selector.parts.get());
    const Compound &subject = list.front().compounds.back();
    std::string type;
    for (const Simple &s : subject.simples) {
        if (s.kind == Simple::Id)
            return '#' + s.name;
        if (s.kind == Simple::Class)
            type = '.' + s.name;
        else if (s.kind == Simple::Type && type.empty())
            type = s.name;
    }
    return type;
}

// Each call starts a new Matcher with the full budget, so one costly element does not turn the
// answers for the others into Maybe.
TreeMatch PageTree::Matches(int element, const CompiledSelector &selector) const
{
    if (!selector.valid)
        return TreeMatch::Maybe;
    if (!selector.parts)
        return TreeMatch::No; // a pseudo-element's
    const auto &list = *static_cast<const std::vector<Complex> *>(selector.parts.get());
    return Matcher{*this}.List(list, element);
}

#include "web/HtmlReader.h"

#include "base/InsertMarkers.h"
#include "base/Utf8.h"


#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <vector>

using namespace std::string_view_literals;

namespace {

// A comment's first bytes kept: more than either marker needs.
constexpr std::size_t CommentStartKept = 64;

bool IsAlpha(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

char Lower(int c)
{
    return char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
}

// The character references an attribute value of a style or a link
// plausibly holds; any other stays as written.
std::string ResolveReferences(const std::string &raw)
{
    if (raw.find('&') == std::string::npos)
        return raw;
    static constexpr std::array<std::pair<const char *, char32_t>, 6> Named{
        {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}, {"nbsp;", 0xA0}}};
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
        bool done = false;
        if (i + 2 < raw.size() && raw[i + 1] == '#') {
            const bool hex = raw[i + 2] == 'x' || raw[i + 2] == 'X';
            std::size_t j = i + (hex ? 3 : 2);
            char32_t value = 0;
            std::size_t digits = 0;
            for (; j < raw.size(); ++j, ++digits) {
                const char c = raw[j];
                int d = -1;
                if (c >= '0' && c <= '9')
                    d = c - '0';
                else if (hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f')
                    d = (c | 0x20) - 'a' + 10;
                if (d < 0)
                    break;
                value = std::min<char32_t>(value * (hex ? 16 : 10) + char32_t(d), 0x110000);
            }
            if (digits > 0) {
                if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
                    value = 0xFFFD;
                AppendUtf8(out, value);
                i = (j < raw.size() && raw[j] == ';') ? j : j - 1;
                done = true;
            }
        } else {
            for (const auto &[name, value] : Named) {
                const std::size_t length = std::strlen(name);
                if (raw.compare(i + 1, length, name) == 0) {
                    AppendUtf8(out, value);
                    i += length;
                    done = true;
                    break;
                }
            }
        }
        if (!done)
            out += '&';
    }
    return out;
}

// Whether "</name" followed by a blank, "/" or ">" stands at the input.
bool AtEndTag(CssInput &in, const std::string &name)
{
    if (in.Peek() != '<' || in.Peek(1) != '/')
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (Lower(in.Peek(qsizetype(i) + 2)) != name[i])
            return false;
    }
    const int after = in.Peek(qsizetype(name.size()) + 2);
    return IsSpace(after) || after == '/' || after == '>';
}

// Where the first end tag of `name` (small letters) starts in `bytes`; -1
// where there is none, or where telling one would take bytes past them.
qsizetype EndTagIn(QByteArrayView bytes, const std::string &name)
{
    const qsizetype n = bytes.size();
    const qsizetype length = qsizetype(name.size());
    for (qsizetype lt = bytes.indexOf('<'); lt >= 0; lt = bytes.indexOf('<', lt + 1)) {
        if (lt + 2 + length >= n)
            return -1;
        if (bytes[lt + 1] != '/')
            continue;
        bool same = true;
        for (qsizetype i = 0; i < length && same; ++i)
            same = Lower(static_cast<unsigned char>(bytes[lt + 2 + i])) == name[std::size_t(i)];
        const char after = bytes[lt + 2 + length];
        if (same && (IsSpace(after) || after == '/' || after == '>'))
            return lt;
    }
    return -1;
}

// A raw-text element's text as a device: the page's bytes up to the
// element's end tag, taken from the page's input as they are asked for.
class RawTextDevice : public QIODevice {
public:
    RawTextDevice(CssInput &page, std::string name)
        : m_page(page)
        , m_name(std::move(name))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        qint64 n = 0;
        while (n < max && !m_done) {
            const QByteArrayView ahead = m_page.Ahead();
            if (ahead.isEmpty()) {
                m_done = true;
                break;
            }
            const qsizetype lt = ahead.indexOf('<');
            const qsizetype run = std::min<qint64>(lt < 0 ? ahead.size() : lt, max - n);
            std::memcpy(data + n, ahead.data(), std::size_t(run));
            m_page.Advance(run);
            n += run;
            if (lt < 0 || run < lt || n >= max)
                continue;
            if (AtEndTag(m_page, m_name)) {
                m_done = true;
                break;
            }
            data[n++] = '<';
            m_page.Advance();
        }
        return n; // 0: the element's end
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    CssInput &m_page;
    const std::string m_name;
    bool m_done = false;
};

enum class TextKind { Markup, RawText, Script, Plaintext };

TextKind KindAfter(const std::string &name)
{
    // Most tags are none of them: tell by the first letter.
    if (name.empty() || std::strchr("sxinptx", name[0]) == nullptr)
        return TextKind::Markup;
    static constexpr std::array<std::string_view, 9> RawText{"style",    "xmp",   "iframe",   "noembed",  "noframes",
                                                         "noscript", "title", "textarea", "plaintext"};
    if (name == "script"sv)
        return TextKind::Script;
    if (name == "plaintext"sv)
        return TextKind::Plaintext;
    return std::any_of(RawText.begin(), RawText.end(), [&](std::string_view n) { return name == n; }) ? TextKind::RawText
                                                                                                 : TextKind::Markup;
}

bool OneOf(const std::string &name, std::initializer_list<std::string_view> names)
{
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return name == n; });
}

// Start tags that end foreign content: the HTML rules take them.
bool BreaksOutOfForeign(const HtmlTag &tag)
{
    if (tag.name == "font"sv)
        return tag.Attribute("color") || tag.Attribute("face") || tag.Attribute("size");
    return OneOf(tag.name, {"b",  "big", "blockquote", "body", "br",      "center", "code", "dd",    "div",  "dl",
                            "dt", "em",  "embed",      "h1",   "h2",      "h3",     "h4",   "h5",    "h6",   "head",
                            "hr", "i",   "img",        "li",   "listing", "menu",   "meta", "nobr",  "ol",   "p",
                            "pre", "ruby", "s",        "small", "span",   "strong", "strike", "sub", "sup",  "table",
                            "tt", "u",   "ul",         "var"});
}

// HTML start tags that open no element the reader needs to keep inside
// foreign content (void elements, and those the body's rules ignore).
bool OpensNoElement(const std::string &name)
{
    return OneOf(name, {"area", "base", "basefont", "bgsound", "br", "col", "embed", "hr", "img", "image", "input",
                        "keygen", "link", "meta", "param", "source", "track", "wbr", "html", "body", "head", "frame",
                        "caption", "colgroup", "tbody", "td", "tfoot", "th", "thead", "tr"});
}

// HTML start tags whose rules close other elements or build a table or a
// select, which the reader does not follow inside an integration point.
bool ClosesOthers(const std::string &name)
{
    return OneOf(name, {"table", "select", "frameset", "form", "li", "dd", "dt", "a", "nobr", "button", "option",
                        "optgroup", "rb", "rp", "rt", "rtc", "h1", "h2", "h3", "h4", "h5", "h6", "p", "math", "svg"});
}

// Elements that a following start tag may close.
bool ClosedByOthers(const std::string &name)
{
    return OneOf(name, {"p", "li", "dd", "dt", "option", "optgroup", "rb", "rp", "rt", "rtc", "h1", "h2", "h3", "h4",
                        "h5", "h6", "a", "nobr", "button"});
}

struct OpenElement {
    std::string name;
    HtmlNamespace ns = HtmlNamespace::Html;
    bool htmlPoint = false; // an HTML integration point
    bool textPoint = false; // a MathML text integration point
};

OpenElement ForeignElement(const HtmlTag &tag, HtmlNamespace ns)
{
    OpenElement e{tag.name, ns};
    if (ns == HtmlNamespace::Svg) {
        e.htmlPoint = OneOf(tag.name, {"foreignobject", "desc", "title"});
    } else if (ns == HtmlNamespace::MathMl) {
        e.textPoint = OneOf(tag.name, {"mi", "mo", "mn", "ms", "mtext"});
        if (tag.name == "annotation-xml"sv) {
            if (const HtmlAttribute *encoding = tag.Attribute("encoding")) {
                std::string value;
                for (const char c : encoding->value)
                    value += Lower(static_cast<unsigned char>(c));
                e.htmlPoint = value == "text/html"sv || value == "application/xhtml+xml"sv;
            }
        }
    }
    return e;
}

// Deeper than this the reader stops keeping elements, and what follows is
// a guess.
constexpr std::size_t MaxOpenElements = std::size_t(1) << 16;

class Reader {
public:
    Reader(CssInput &input, HtmlVisitor &visitor)
        : m_in(input)
        , m_visitor(visitor)
        , m_values(visitor.WantsAttributeValues())
    {}

    void Run()
    {
        while (SkipToTag()) {
            if (!AtLessThan())
                return;
        }
    }

private:
    // Steps to the next "<"; false at the end.
    bool SkipToTag()
    {
        const bool watch = !m_text && m_visitor.WantsTextSeen();
        for (;;) {
            const QByteArrayView ahead = m_in.Ahead();
            if (ahead.isEmpty())
                return false;
            const qsizetype lt = ahead.indexOf('<');
            const qsizetype run = lt < 0 ? ahead.size() : lt;
            if (watch && !m_text)
                m_text = std::any_of(ahead.begin(), ahead.begin() + run, [](char c) { return !IsSpace(c); });
            m_in.Advance(run);
            if (lt >= 0)
                return true;
        }
    }

    HtmlPlace Place(bool inert)
    {
        HtmlPlace place;
        place.inert = inert;
        place.inForeign = m_foreignOpen > 0;
        place.uncertain = m_uncertain;
        place.afterText = m_text;
        m_text = false;
        return place;
    }

    bool TopIsForeign() const { return !m_open.empty() && m_open.back().ns != HtmlNamespace::Html; }

    void Push(OpenElement e)
    {
        if (m_open.size() >= MaxOpenElements) {
            m_uncertain = true;
            return;
        }
        if (e.ns != HtmlNamespace::Html)
            ++m_foreignOpen;
        else if (e.name == "template"sv)
            ++m_templates;
        m_open.push_back(std::move(e));
    }

    void PopTo(std::size_t size)
    {
        while (m_open.size() > size) {
            const OpenElement &e = m_open.back();
            if (e.ns != HtmlNamespace::Html)
                --m_foreignOpen;
            else if (e.name == "template"sv)
                --m_templates;
            m_open.pop_back();
        }
    }

    // Pops foreign elements down to an HTML element or an integration point.
    void PopForeign()
    {
        std::size_t n = m_open.size();
        while (n > 0 && m_open[n - 1].ns != HtmlNamespace::Html && !m_open[n - 1].htmlPoint
               && !m_open[n - 1].textPoint)
            --n;
        PopTo(n);
    }

    // Whether the HTML rules take a start tag, as the tree builder's
    // dispatcher decides from the current node.
    bool HtmlRulesTake(const HtmlTag &tag) const
    {
        if (!TopIsForeign())
            return true;
        const OpenElement &top = m_open.back();
        if (top.textPoint && tag.name != "mglyph"sv && tag.name != "malignmark"sv)
            return true;
        if (top.ns == HtmlNamespace::MathMl && top.name == "annotation-xml"sv && tag.name == "svg"sv)
            return true;
        return top.htmlPoint;
    }

    // A start tag's step in the tree; true where the HTML rules took it (and
    // so the tokenizer's state follows an HTML element).
    bool StartStep(HtmlTag &tag)
    {
        if (!HtmlRulesTake(tag)) {
            if (!BreaksOutOfForeign(tag)) {
                tag.ns = m_open.back().ns;
                if (!tag.selfClosing)
                    Push(ForeignElement(tag, tag.ns));
                return false;
            }
            PopForeign();
        }
        tag.ns = HtmlNamespace::Html;
        if (tag.name == "svg"sv || tag.name == "math"sv) {
            const HtmlNamespace ns = tag.name == "svg"sv ? HtmlNamespace::Svg : HtmlNamespace::MathMl;
            if (m_foreignOpen > 0 && !m_open.empty() && m_open.back().ns == HtmlNamespace::Html
                && ClosedByOthers(m_open.back().name))
                m_uncertain = true;
            if (!tag.selfClosing)
                Push(ForeignElement(tag, ns));
            tag.ns = ns;
            return true;
        }
        if (tag.name == "template"sv) {
            Push(OpenElement{tag.name});
            return true;
        }
        if (m_foreignOpen > 0 && !OpensNoElement(tag.name) && KindAfter(tag.name) == TextKind::Markup) {
            // HTML content of an integration point: kept, so that its end
            // tags are told from those of the foreign elements around it.
            const bool topCloses =
                !m_open.empty() && m_open.back().ns == HtmlNamespace::Html && ClosedByOthers(m_open.back().name);
            if (ClosesOthers(tag.name) || topCloses)
                m_uncertain = true;
            Push(OpenElement{tag.name});
        }
        return true;
    }

    void EndStep(HtmlTag &tag)
    {
        if (TopIsForeign()) {
            if (tag.name == "br"sv || tag.name == "p"sv) {
                PopForeign();
                return; // the HTML rules make an element of it, which closes nothing
            }
            for (std::size_t i = m_open.size(); i-- > 0;) {
                if (m_open[i].ns == HtmlNamespace::Html)
                    return HtmlEndStep(tag);
                if (m_open[i].name == tag.name) {
                    tag.ns = m_open[i].ns;
                    PopTo(i);
                    return;
                }
            }
            // The HTML element below the foreign content is one the reader
            // does not keep: the end tag closes the foreign content where
            // it names an open element, which the reader cannot tell.
            if (tag.name != "body"sv && tag.name != "html"sv) {
                m_uncertain = true;
                PopTo(0);
            }
            return;
        }
        HtmlEndStep(tag);
    }

    void HtmlEndStep(const HtmlTag &tag)
    {
        if (tag.name == "template"sv) {
            for (std::size_t i = m_open.size(); i-- > 0;) {
                if (m_open[i].ns == HtmlNamespace::Html && m_open[i].name == "template"sv) {
                    PopTo(i);
                    return;
                }
            }
            return;
        }
        // HTML elements are kept only inside foreign content; an
        // integration point bounds the search as it bounds the scope of
        // the body's end tags.
        for (std::size_t i = m_open.size(); i-- > 0;) {
            const OpenElement &e = m_open[i];
            if (e.ns != HtmlNamespace::Html || e.name == "template"sv)
                return;
            if (e.name == tag.name) {
                if (i + 1 != m_open.size())
                    m_uncertain = true; // implied ends, or formatting elements put right
                PopTo(i);
                return;
            }
        }
    }

    bool Matches(qsizetype k, const char *lowerAscii)
    {
        for (qsizetype i = 0; lowerAscii[i]; ++i) {
            if (Lower(m_in.Peek(k + i)) != lowerAscii[i])
                return false;
        }
        return true;
    }

    // Steps through the first ">" (or to the end).
    void SkipPast(char c)
    {
        for (;;) {
            const QByteArrayView ahead = m_in.Ahead();
            if (ahead.isEmpty())
                return;
            const qsizetype at = ahead.indexOf(c);
            if (at >= 0) {
                m_in.Advance(at + 1);
                return;
            }
            m_in.Advance(ahead.size());
        }
    }

    // At "<". False when the visitor asks to stop.
    bool AtLessThan()
    {
        const qint64 offset = m_in.Offset();
        const int next = m_in.Peek(1);
        if (next == '!') {
            if (m_in.Peek(2) == '-' && m_in.Peek(3) == '-')
                return ReadComment(offset);
            if (TopIsForeign() && Matches(2, "[cdata[")) {
                m_in.Advance(9);
                SkipPastSequence("]]>");
                return true;
            }
            SkipPast('>'); // a document type or a bogus comment
            return true;
        }
        if (next == '?') {
            SkipPast('>');
            return true;
        }
        if (next == '/') {
            const int c = m_in.Peek(2);
            if (IsAlpha(c)) {
                m_in.Advance(2);
                return ReadTag(offset, true);
            }
            if (c == '>') {
                m_in.Advance(3);
                return true;
            }
            if (c == -1) {
                m_in.Advance(2);
                return true;
            }
            SkipPast('>');
            return true;
        }
        if (IsAlpha(next)) {
            m_in.Advance(1);
            return ReadTag(offset, false);
        }
        m_in.Advance(1); // a "<" of the text
        m_text = true;
        return true;
    }

    void SkipPastSequence(const char *sequence)
    {
        const qsizetype length = qsizetype(std::strlen(sequence));
        for (;;) {
            const QByteArrayView ahead = m_in.Ahead();
            if (ahead.isEmpty())
                return;
            const qsizetype at = ahead.indexOf(sequence[0]);
            if (at < 0) {
                m_in.Advance(ahead.size());
                continue;
            }
            m_in.Advance(at);
            if (Matches(0, sequence)) {
                m_in.Advance(length);
                return;
            }
            m_in.Advance(1);
        }
    }

    bool ReadComment(qint64 offset)
    {
        HtmlComment comment;
        comment.offset = offset;
        comment.inPre = m_pre > 0;
        comment.place = Place(m_templates > 0);
        m_in.Advance(4);
        // "<!-->" and "<!--->" are whole (empty) comments.
        if (m_in.Peek() == '>' || (m_in.Peek() == '-' && m_in.Peek(1) == '>')) {
            m_in.Advance(m_in.Peek() == '>' ? 1 : 2);
        } else {
            for (;;) {
                const int c = m_in.Peek();
                if (c == -1)
                    break;
                if (c == '-' && m_in.Peek(1) == '-'
                    && (m_in.Peek(2) == '>' || (m_in.Peek(2) == '!' && m_in.Peek(3) == '>'))) {
                    m_in.Advance(m_in.Peek(2) == '>' ? 3 : 4);
                    break;
                }
                if (comment.start.size() < CommentStartKept) {
                    comment.start += char(c);
                    m_in.Advance();
                    continue;
                }
                comment.whole = false;
                // Long comments are stepped over by the piece.
                const QByteArrayView ahead = m_in.Ahead();
                const qsizetype dash = ahead.indexOf('-');
                m_in.Advance(dash < 0 ? ahead.size() : std::max<qsizetype>(dash, 1));
            }
        }
        comment.length = m_in.Offset() - offset;
        return m_visitor.Comment(comment);
    }

    // After "<" or "</"; at the name's first letter.
    bool ReadTag(qint64 offset, bool end)
    {
        HtmlTag tag;
        tag.end = end;
        tag.offset = offset;
        tag.inPre = m_pre > 0;
        // The "<" stays in memory, its place not yet counted past, until
        // the name tells whether the tag is placed. Places in lines and
        // columns are for readers of the values.
        m_in.KeepFrom(offset);
        for (int c = m_in.Peek(); c != -1 && !IsSpace(c) && c != '/' && c != '>'; c = m_in.Peek()) {
            tag.name += Lower(c);
            m_in.Advance();
        }
        if (m_values && m_visitor.PlacesTag(tag.name))
            tag.position = m_in.At(offset);
        m_in.Release();
        // Attributes, as the tokenizer's attribute states read them.
        for (;;) {
            int c = m_in.Peek();
            while (IsSpace(c)) {
                m_in.Advance();
                c = m_in.Peek();
            }
            if (c == -1)
                return true; // a tag cut off by the end is no tag
            if (c == '>') {
                m_in.Advance();
                break;
            }
            if (c == '/') {
                m_in.Advance();
                if (m_in.Peek() == '>') {
                    m_in.Advance();
                    tag.selfClosing = true;
                    break;
                }
                continue;
            }
            HtmlAttribute attribute;
            // A "=" first belongs to the name.
            attribute.name += Lower(c);
            m_in.Advance();
            for (c = m_in.Peek(); c != -1 && !IsSpace(c) && c != '/' && c != '>' && c != '='; c = m_in.Peek()) {
                attribute.name += Lower(c);
                m_in.Advance();
            }
            while (IsSpace(m_in.Peek()))
                m_in.Advance();
            if (m_in.Peek() == '=') {
                m_in.Advance();
                while (IsSpace(m_in.Peek()))
                    m_in.Advance();
                const int quote = m_in.Peek();
                std::string raw;
                const bool keep = m_values || (tag.name == "annotation-xml"sv && attribute.name == "encoding"sv);
                if (quote == '"' || quote == '\'') {
                    m_in.Advance();
                    if (m_values && m_visitor.PlacesAttribute(attribute.name))
                        attribute.valuePosition = m_in.Here();
                    // To the closing quote, a piece at a time.
                    for (;;) {
                        const QByteArrayView ahead = m_in.Ahead();
                        if (ahead.isEmpty())
                            return true; // a tag cut off by the end is no tag
                        const qsizetype close = ahead.indexOf(char(quote));
                        const qsizetype run = close < 0 ? ahead.size() : close;
                        if (keep)
                            raw.append(ahead.data(), std::size_t(run));
                        m_in.Advance(run);
                        if (close >= 0)
                            break;
                    }
                    m_in.Advance();
                } else {
                    if (m_visitor.PlacesAttribute(attribute.name))
                        attribute.valuePosition = m_in.Here();
                    for (c = m_in.Peek(); c != -1 && !IsSpace(c) && c != '>'; c = m_in.Peek()) {
                        raw += char(c);
                        m_in.Advance();
                    }
                }
                if (keep)
                    attribute.value = ResolveReferences(raw);
            } else if (m_visitor.PlacesAttribute(attribute.name)) {
                attribute.valuePosition = m_in.Here();
            }
            if (!tag.Attribute(attribute.name))
                tag.attributes.push_back(std::move(attribute));
        }
        tag.length = m_in.Offset() - offset;
        bool html = true;
        if (tag.end) {
            EndStep(tag);
            tag.place = Place(m_templates > 0);
        } else {
            tag.place = Place(m_templates > 0);
            html = StartStep(tag);
            tag.place.uncertain = m_uncertain;
        }
        if (!m_visitor.Tag(tag))
            return false;
        if (!html && !tag.end && !tag.selfClosing && tag.ns == HtmlNamespace::Svg && tag.name == "style"sv
            && m_visitor.WantsStyleText())
            return SvgStyleText(tag);
        return !html || AfterTag(tag);
    }

    // An svg style element's text: no raw text, but the character data up
    // to its first tag (its end tag, as a rule), with character references,
    // CDATA sections and no comments. The tag is then read as usual.
    bool SvgStyleText(const HtmlTag &tag)
    {
        const CssPosition at = m_in.Here();
        std::string text, run;
        for (;;) {
            const QByteArrayView ahead = m_in.Ahead();
            if (ahead.isEmpty())
                break;
            const qsizetype lt = ahead.indexOf('<');
            run.append(ahead.data(), std::size_t(lt < 0 ? ahead.size() : lt));
            m_in.Advance(lt < 0 ? ahead.size() : lt);
            if (lt < 0)
                continue;
            // The markup around CDATA and comments becomes blanks (lines
            // kept), so that places in the text stay those of the page.
            if (Matches(1, "![cdata[")) {
                text += ResolveReferences(run);
                run.clear();
                text += "         ";
                m_in.Advance(9);
                for (;;) {
                    const int c = m_in.Peek();
                    if (c == -1 || (c == ']' && m_in.Peek(1) == ']' && m_in.Peek(2) == '>'))
                        break;
                    text += char(c);
                    m_in.Advance();
                }
                if (m_in.Peek() != -1) {
                    m_in.Advance(3);
                    text += "   ";
                }
                continue;
            }
            if (Matches(1, "!--")) {
                text += ResolveReferences(run);
                run.clear();
                text += "    ";
                m_in.Advance(4);
                for (;;) {
                    const int c = m_in.Peek();
                    if (c == -1)
                        break;
                    m_in.Advance();
                    text += c == '\n' ? '\n' : ' ';
                    if (c == '-' && m_in.Peek() == '-' && m_in.Peek(1) == '>') {
                        m_in.Advance(2);
                        text += "  ";
                        break;
                    }
                }
                continue;
            }
            break;
        }
        text += ResolveReferences(run);
        CssInput input(QByteArrayView(text.data(), qsizetype(text.size())), at);
        return m_visitor.StyleText(tag, input);
    }

    // After a tag that the HTML rules took: the tokenizer's state.
    bool AfterTag(const HtmlTag &tag)
    {
        if (tag.name.size() > 9)
            return true;
        if (tag.name == "pre"sv || tag.name == "listing"sv) {
            m_pre = tag.end ? std::max(0, m_pre - 1) : m_pre + 1;
            return true;
        }
        if (tag.end)
            return true;
        switch (KindAfter(tag.name)) {
        case TextKind::Markup: return true;
        case TextKind::Plaintext:
            while (!m_in.Ahead().isEmpty())
                m_in.Advance(m_in.Ahead().size());
            return true;
        case TextKind::RawText:
            if (tag.name == "style"sv && m_visitor.WantsStyleText()) {
                // A style element whole in the page's bytes in memory, as
                // most are, is read where it stands.
                const QByteArrayView ahead = m_in.Ahead();
                if (const qsizetype end = EndTagIn(ahead, tag.name); end >= 0) {
                    CssInput text(ahead.first(end), m_in.Here());
                    const bool more = m_visitor.StyleText(tag, text);
                    m_in.Advance(end);
                    return more;
                }
                RawTextDevice device(m_in, tag.name);
                CssInput text(&device, 64 * 1024, m_in.Here());
                const bool more = m_visitor.StyleText(tag, text);
                while (!text.Ahead().isEmpty())
                    text.Advance(text.Ahead().size());
                return more;
            }
            RawTextEnd(tag.name, nullptr);
            return true;
        case TextKind::Script: ScriptEnd(); return true;
        }
        return true;
    }

    bool AtEndTag(const std::string &name) { return ::AtEndTag(m_in, name); }

    // Steps to the element's end tag, keeping the text when asked.
    void RawTextEnd(const std::string &name, std::string *text)
    {
        for (;;) {
            const QByteArrayView ahead = m_in.Ahead();
            if (ahead.isEmpty())
                return;
            const qsizetype lt = ahead.indexOf('<');
            const qsizetype run = lt < 0 ? ahead.size() : lt;
            if (text)
                text->append(ahead.data(), std::size_t(run));
            m_in.Advance(run);
            if (lt < 0)
                continue;
            if (AtEndTag(name))
                return;
            if (text)
                *text += '<';
            m_in.Advance();
        }
    }

    // A script's text: "<!--" opens an escaped part, in which "<script"
    // opens a doubly escaped one where "</script>" does not end the script.
    void ScriptEnd()
    {
        enum { Plain, Escaped, DoubleEscaped } state = Plain;
        for (;;) {
            const QByteArrayView ahead = m_in.Ahead();
            if (ahead.isEmpty())
                return;
            qsizetype stop = 0;
            while (stop < ahead.size() && ahead[stop] != '<' && ahead[stop] != '-')
                ++stop;
            m_in.Advance(stop);
            if (stop == ahead.size())
                continue;
            if (m_in.Peek() == '-') {
                if (state != Plain && m_in.Peek(1) == '-' && m_in.Peek(2) == '>') {
                    state = Plain;
                    m_in.Advance(3);
                } else {
                    m_in.Advance();
                }
                continue;
            }
            // At "<".
            if (state == Plain && m_in.Peek(1) == '!' && m_in.Peek(2) == '-' && m_in.Peek(3) == '-') {
                state = Escaped;
                // "<!--" may end at once in "<!-->".
                m_in.Advance(4);
                continue;
            }
            if (AtEndTag("script")) {
                if (state != DoubleEscaped)
                    return;
                state = Escaped;
                m_in.Advance(8);
                continue;
            }
            if (state == Escaped && Matches(1, "script")) {
                const int after = m_in.Peek(7);
                if (IsSpace(after) || after == '/' || after == '>') {
                    state = DoubleEscaped;
                    m_in.Advance(7);
                    continue;
                }
            }
            m_in.Advance();
        }
    }

    CssInput &m_in;
    HtmlVisitor &m_visitor;
    const bool m_values;
    int m_pre = 0;
    // The elements a browser would have open that decide what is markup:
    // foreign ones, templates, and HTML ones inside foreign content.
    std::vector<OpenElement> m_open;
    int m_foreignOpen = 0;
    int m_templates = 0;
    bool m_uncertain = false;
    bool m_text = false; // text other than blanks since the last tag or comment
};

bool EqualsFolded(std::string_view text, std::string_view lowerAscii)
{
    return text.size() == lowerAscii.size()
           && std::equal(text.begin(), text.end(), lowerAscii.begin(),
                         [](char a, char b) { return Lower(static_cast<unsigned char>(a)) == b; });
}

// The insertion modes of the tree builder up to the end of the head.
enum class HeadPhase { BeforeHead, InHead, Past };

bool BelongsInHead(const std::string &name)
{
    return OneOf(name, {"base", "basefont", "bgsound", "link", "meta", "title", "noframes", "style", "script",
                        "template", "noscript"});
}

class MarkupFinder : public HtmlVisitor {
public:
    PageMarkup found;

    bool WantsAttributeValues() const override { return false; }
    bool WantsStyleText() const override { return false; }
    bool WantsTextSeen() const override { return m_phase != HeadPhase::Past; }

    bool Tag(const HtmlTag &tag) override
    {
        if (tag.place.inert)
            return true;
        Follow(tag.place);
        FollowTag(tag);
        if (tag.inPre || tag.name != "head"sv || !tag.attributes.empty() || tag.selfClosing)
            return true;
        // The command's tags are written exactly "<HEAD>" and "</HEAD>".
        if (!tag.end && found.head < 0 && tag.length == 6) {
            found.head = tag.offset;
            found.headPlaced = m_phase == HeadPhase::InHead && !tag.place.inForeign && !tag.place.uncertain;
        }
        if (tag.end && found.headEnd < 0 && tag.length == 7)
            found.headEnd = tag.offset;
        return !Done();
    }

    bool Comment(const HtmlComment &comment) override
    {
        if (comment.place.inert)
            return true;
        Follow(comment.place);
        if (comment.inPre || !comment.whole || comment.place.inForeign || comment.place.uncertain)
            return true;
        // "<!--start insert tavrel-->": the comment's text between the markers' dashes.
        static const std::string_view start = Inner(StartMarker);
        static const std::string_view end = Inner(EndMarker);
        const qint64 markerLength = qint64(start.size()) + 7;
        if (comment.length == markerLength && EqualsFolded(comment.start, start)) {
            if (found.start < 0)
                found.start = comment.offset;
            if (found.pairEnd < 0)
                m_lastStart = comment.offset;
        } else if (comment.length == qint64(end.size()) + 7 && EqualsFolded(comment.start, end)) {
            if (found.end < 0)
                found.end = comment.offset;
            if (found.pairEnd < 0 && m_lastStart >= 0) {
                found.pairEnd = comment.offset;
                found.pairStart = m_lastStart;
            }
        }
        return !Done();
    }

private:
    static std::string_view Inner(std::string_view marker) { return marker.substr(4, marker.size() - 7); }
    bool Done() const { return found.head >= 0 && found.headEnd >= 0 && found.pairEnd >= 0; }

    // Text before a tag or a comment: before the page's first one it is
    // taken for a server page's code (which the browser never gets);
    // after it, text opens the body.
    void Follow(const HtmlPlace &place)
    {
        if (place.afterText && m_seenMarkup)
            m_phase = HeadPhase::Past;
        m_seenMarkup = true;
    }

    void FollowTag(const HtmlTag &tag)
    {
        if (m_phase == HeadPhase::Past)
            return;
        if (tag.place.inForeign || tag.ns != HtmlNamespace::Html) {
            m_phase = HeadPhase::Past;
            return;
        }
        const std::string &name = tag.name;
        if (tag.end) {
            // Other end tags are dropped before the head and in it. After a
            // template in the head, parsers disagree on whether the head is
            // open again: the place is not certain.
            if (OneOf(name, {"head", "body", "html", "br", "template"}))
                m_phase = HeadPhase::Past;
            return;
        }
        if (name == "html"sv)
            return;
        if (name == "head"sv || BelongsInHead(name))
            m_phase = HeadPhase::InHead; // a second head tag in the head is dropped
        else
            m_phase = HeadPhase::Past;
    }

    qint64 m_lastStart = -1;
    HeadPhase m_phase = HeadPhase::BeforeHead;
    bool m_seenMarkup = false;
};

} // namespace

const HtmlAttribute *HtmlTag::Attribute(std::string_view attributeName) const
{
    for (const HtmlAttribute &attribute : attributes) {
        if (attribute.name == attributeName)
            return &attribute;
    }
    return nullptr;
}

void ReadHtml(CssInput &input, HtmlVisitor &visitor)
{
    Reader(input, visitor).Run();
}

PageMarkup FindPageMarkup(QByteArrayView page)
{
    CssInput input(page);
    MarkupFinder finder;
    ReadHtml(input, finder);
    return finder.found;
}

#include "web/HtmlReader.h"

#include "base/InsertMarkers.h"
#include "base/Utf8.h"


#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstring>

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
    static constexpr std::array<const char *, 9> RawText{"style",    "xmp",   "iframe",   "noembed",  "noframes",
                                                         "noscript", "title", "textarea", "plaintext"};
    if (name == "script")
        return TextKind::Script;
    if (name == "plaintext")
        return TextKind::Plaintext;
    return std::any_of(RawText.begin(), RawText.end(), [&](const char *n) { return name == n; }) ? TextKind::RawText
                                                                                                 : TextKind::Markup;
}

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
        for (;;) {
            const QByteArrayView ahead = m_in.Ahead();
            if (ahead.isEmpty())
                return false;
            const qsizetype lt = ahead.indexOf('<');
            if (lt >= 0) {
                m_in.Advance(lt);
                return true;
            }
            m_in.Advance(ahead.size());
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
        // Places in lines and columns are for readers of the values.
        const CssPosition position = m_values ? m_in.Here() : CssPosition{};
        const int next = m_in.Peek(1);
        if (next == '!') {
            if (m_in.Peek(2) == '-' && m_in.Peek(3) == '-')
                return ReadComment(offset);
            if (m_foreign > 0 && Matches(2, "[cdata[")) {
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
                return ReadTag(offset, position, true);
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
            return ReadTag(offset, position, false);
        }
        m_in.Advance(1); // a "<" of the text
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
    bool ReadTag(qint64 offset, CssPosition position, bool end)
    {
        HtmlTag tag;
        tag.end = end;
        tag.offset = offset;
        tag.position = position;
        tag.inPre = m_pre > 0;
        for (int c = m_in.Peek(); c != -1 && !IsSpace(c) && c != '/' && c != '>'; c = m_in.Peek()) {
            tag.name += Lower(c);
            m_in.Advance();
        }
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
                if (quote == '"' || quote == '\'') {
                    m_in.Advance();
                    if (m_values)
                        attribute.valuePosition = m_in.Here();
                    // To the closing quote, a piece at a time.
                    for (;;) {
                        const QByteArrayView ahead = m_in.Ahead();
                        if (ahead.isEmpty())
                            return true; // a tag cut off by the end is no tag
                        const qsizetype close = ahead.indexOf(char(quote));
                        const qsizetype run = close < 0 ? ahead.size() : close;
                        if (m_values)
                            raw.append(ahead.data(), std::size_t(run));
                        m_in.Advance(run);
                        if (close >= 0)
                            break;
                    }
                    m_in.Advance();
                } else {
                    attribute.valuePosition = m_in.Here();
                    for (c = m_in.Peek(); c != -1 && !IsSpace(c) && c != '>'; c = m_in.Peek()) {
                        raw += char(c);
                        m_in.Advance();
                    }
                }
                if (m_values)
                    attribute.value = ResolveReferences(raw);
            } else {
                attribute.valuePosition = m_in.Here();
            }
            if (!tag.Attribute(attribute.name))
                tag.attributes.push_back(std::move(attribute));
        }
        tag.length = m_in.Offset() - offset;
        if (!m_visitor.Tag(tag))
            return false;
        return AfterTag(tag);
    }

    bool AfterTag(const HtmlTag &tag)
    {
        if (tag.name.size() > 9)
            return true;
        if (tag.name == "pre" || tag.name == "listing") {
            m_pre = tag.end ? std::max(0, m_pre - 1) : m_pre + 1;
            return true;
        }
        if (tag.name == "svg" || tag.name == "math") {
            if (tag.end)
                m_foreign = std::max(0, m_foreign - 1);
            else if (!tag.selfClosing)
                ++m_foreign;
            return true;
        }
        if (tag.end || m_foreign > 0)
            return true;
        switch (KindAfter(tag.name)) {
        case TextKind::Markup: return true;
        case TextKind::Plaintext:
            while (!m_in.Ahead().isEmpty())
                m_in.Advance(m_in.Ahead().size());
            return true;
        case TextKind::RawText:
            if (tag.name == "style" && m_visitor.WantsStyleText()) {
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
    int m_foreign = 0;
};

bool EqualsFolded(std::string_view text, std::string_view lowerAscii)
{
    return text.size() == lowerAscii.size()
           && std::equal(text.begin(), text.end(), lowerAscii.begin(),
                         [](char a, char b) { return Lower(static_cast<unsigned char>(a)) == b; });
}

class MarkupFinder : public HtmlVisitor {
public:
    PageMarkup found;

    bool WantsAttributeValues() const override { return false; }
    bool WantsStyleText() const override { return false; }

    bool Tag(const HtmlTag &tag) override
    {
        if (tag.inPre || tag.name != "head" || !tag.attributes.empty() || tag.selfClosing)
            return true;
        // The command's tags are written exactly "<HEAD>" and "</HEAD>".
        if (!tag.end && found.head < 0 && tag.length == 6)
            found.head = tag.offset;
        if (tag.end && found.headEnd < 0 && tag.length == 7)
            found.headEnd = tag.offset;
        return !Done();
    }

    bool Comment(const HtmlComment &comment) override
    {
        if (comment.inPre || !comment.whole)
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

    qint64 m_lastStart = -1;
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

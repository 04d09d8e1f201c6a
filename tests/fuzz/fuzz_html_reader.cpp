// The page reader. Input: a page. Read in small pieces it sees the same
// tags, comments and style text as read whole; every tag and comment it
// reports starts with "<" and lies inside the page, in order; what it
// gives the insert command is markup of the right text; and the check over
// the page neither crashes nor follows anything.
#include "FuzzSupport.h"

#include "web/CssLint.h"
#include "web/HtmlReader.h"

#include <QBuffer>

#include <string>
#include <vector>

namespace {

class Recorder : public HtmlVisitor {
public:
    explicit Recorder(QByteArrayView page)
        : m_page(page)
    {}
    std::vector<std::string> events;
    bool Tag(const HtmlTag &tag) override
    {
        Check(tag.offset, tag.length);
        std::string line = (tag.end ? "/" : "") + tag.name;
        for (const HtmlAttribute &a : tag.attributes)
            line += ' ' + a.name + '=' + a.value;
        // Where the tree has it, too: the same in any pieces.
        line += ' ' + std::to_string(int(tag.ns)) + (tag.place.inert ? "T" : "") + (tag.place.inForeign ? "F" : "")
                + (tag.place.uncertain ? "?" : "");
        events.push_back(line + '@' + std::to_string(tag.offset));
        return true;
    }
    bool Comment(const HtmlComment &comment) override
    {
        Check(comment.offset, comment.length);
        FUZZ_CHECK(m_page.sliced(comment.offset).startsWith("<!--"), fuzz::Shown(m_page.toByteArray()));
        events.push_back("!" + comment.start + (comment.place.inert ? "T" : "") + (comment.place.inForeign ? "F" : "")
                         + '@' + std::to_string(comment.offset));
        return true;
    }
    bool StyleText(const HtmlTag &, CssInput &input) override
    {
        const CssPosition p = input.Here();
        std::string text;
        for (QByteArrayView ahead = input.Ahead(); !ahead.isEmpty(); ahead = input.Ahead()) {
            text.append(ahead.data(), std::size_t(ahead.size()));
            input.Advance(ahead.size());
        }
        events.push_back("style " + text + '@' + std::to_string(p.line) + ':' + std::to_string(p.column));
        return true;
    }

private:
    void Check(qint64 offset, qint64 length)
    {
        FUZZ_CHECK(offset >= m_last && offset >= 0 && length >= 2 && offset + length <= m_page.size()
                       && m_page[offset] == '<',
                   fuzz::Shown(m_page.toByteArray()) + " at " + std::to_string(offset));
        m_last = offset + length;
    }
    QByteArrayView m_page;
    qint64 m_last = 0;
};

bool AtFolded(const QByteArray &page, qsizetype at, const char *lower)
{
    return at >= 0 && page.mid(at, qsizetype(strlen(lower))).toLower() == lower;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray page(reinterpret_cast<const char *>(data), qsizetype(size));
    Recorder whole(page);
    {
        CssInput input(page);
        ReadHtml(input, whole);
    }
    for (qsizetype chunk : {1, 3}) {
        QBuffer buffer(&page);
        buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered); // each read reaches the buffer itself
        CssInput input(&buffer, chunk);
        Recorder pieces(page);
        ReadHtml(input, pieces);
        FUZZ_CHECK(pieces.events == whole.events, "in pieces of " + std::to_string(chunk) + ": " + fuzz::Shown(page));
    }

    const PageMarkup markup = FindPageMarkup(page);
    FUZZ_CHECK(markup.head < 0 || AtFolded(page, markup.head, "<head>"), fuzz::Shown(page));
    FUZZ_CHECK(markup.headEnd < 0 || AtFolded(page, markup.headEnd, "</head>"), fuzz::Shown(page));
    FUZZ_CHECK(markup.start < 0 || AtFolded(page, markup.start, "<!--start insert tavrel-->"), fuzz::Shown(page));
    FUZZ_CHECK(markup.end < 0 || AtFolded(page, markup.end, "<!--end insert tavrel-->"), fuzz::Shown(page));
    FUZZ_CHECK((markup.pairStart < 0) == (markup.pairEnd < 0)
                   && (markup.pairStart < 0
                       || (markup.pairStart >= markup.start && markup.pairEnd > markup.pairStart
                           && AtFolded(page, markup.pairStart, "<!--start insert tavrel-->")
                           && AtFolded(page, markup.pairEnd, "<!--end insert tavrel-->"))),
               fuzz::Shown(page));

    // Links are resolved from a folder that does not exist: nothing is read.
    (void)LintPage(page, QStringLiteral("/nonexistent-fuzz-folder/page.html"));
    return 0;
}

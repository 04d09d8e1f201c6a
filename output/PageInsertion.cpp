#include "output/PageInsertion.h"

#include "web/HtmlReader.h"
#include "output/Stylesheet.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// The five searches. Each pattern is ASCII; letter case is ignored.
enum Pattern { Scrollbar, Head, HeadEnd, Start, End, PatternCount };

// In small letters; the markers are written so already.
constexpr std::string_view Patterns[PatternCount] = {
    "scrollbar", "<head>", "</head>", StartMarker, EndMarker,
};

constexpr qsizetype Last(Pattern k)
{
    return qsizetype(Patterns[k].size()) - 1;
}

constexpr unsigned char AsciiLower(unsigned char b)
{
    return b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b;
}

bool MatchesAt(const unsigned char *p, qsizetype left, std::string_view pattern)
{
    if (left < qsizetype(pattern.size()))
        return false;
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        if (AsciiLower(p[k]) != static_cast<unsigned char>(pattern[k]))
            return false;
    }
    return true;
}

// The scan looks at sixteen window positions at a time. A window is a
// candidate only when two of its bytes agree with a pattern: "<" first and
// ">" where one of the four tag patterns ends, or "s" first and "r" ninth.
// Ordinary text rarely passes both, so the full compare runs seldom. The
// compiler's vector extensions make each step a handful of SIMD operations
// on any target.
static_assert(Patterns[Scrollbar].front() == 's' && Patterns[Scrollbar].back() == 'r');
static_assert(Patterns[Head].front() == '<' && Patterns[Head].back() == '>');
static_assert(Patterns[HeadEnd].front() == '<' && Patterns[HeadEnd].back() == '>');
static_assert(Patterns[Start].front() == '<' && Patterns[Start].back() == '>');
static_assert(Patterns[End].front() == '<' && Patterns[End].back() == '>');

using Bytes16 = unsigned char __attribute__((vector_size(16)));
constexpr qsizetype Step = 16;
// Bytes read from the first window position of a step.
constexpr qsizetype Reach = std::max({Last(Scrollbar), Last(Head), Last(HeadEnd), Last(Start), Last(End)}) + Step;

Bytes16 Load16(const unsigned char *p)
{
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// 0xFF in the bytes of v that equal b, 0 in the others.
Bytes16 Equal(Bytes16 v, unsigned char b)
{
    return reinterpret_cast<Bytes16>(v == b);
}

// The same for a small letter b in either case. OR-ing 0x20 folds capitals
// onto small letters (and some other bytes onto letters, which the full
// compare then rejects).
Bytes16 EqualFolded(Bytes16 v, unsigned char b)
{
    return reinterpret_cast<Bytes16>((v | 0x20) == b);
}

// Offsets of the flagged bytes, lowest address first. Candidates are rare,
// so a plain loop over a non-zero mask costs nothing that shows.
template <typename Visit> void ForEachFlagged(Bytes16 mask, Visit visit)
{
    std::uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof halves);
    if ((halves[0] | halves[1]) == 0)
        return;
    for (int k = 0; k < Step; ++k) {
        if (mask[k])
            visit(k);
    }
}

// Whether the byte at pos starts a character of a GBK page. In GBK a trail
// byte can be an ASCII letter (0x40-0x7E), so the "S" of a "SCROLLBAR" may be
// the second half of a Chinese character. A byte that cannot lead a pair
// always ends the character it belongs to; after it, lead-range bytes pair
// off from the start of their run, so pos starts a character exactly when
// the run of lead-range bytes before it has even length. ("<" can never be
// a trail byte, so only "SCROLLBAR" needs this.) UTF-8 needs no such care:
// its multi-byte characters hold no ASCII bytes.
bool StartsGbkCharacter(const unsigned char *p, qsizetype pos)
{
    qsizetype run = 0;
    while (run < pos && IsGbkLead(p[pos - run - 1]))
        ++run;
    return run % 2 == 0;
}

struct Found {
    qsizetype at[PatternCount] = {-1, -1, -1, -1, -1};
    // The first "SCROLLBAR" that also starts a character if the page is GBK
    // (at[Scrollbar] is the first at all, as in a UTF-8 page). Both are kept
    // so that the page's encoding, a pass over all of it, is read only when
    // they lead to different decisions.
    qsizetype scrollbarAtGbkStart = -1;
};

// First occurrences of the five patterns in one pass.
Found Search(QByteArrayView page)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(page.data());
    const qsizetype n = page.size();
    Found found;
    int missing = PatternCount;

    auto check = [&](qsizetype pos) {
        for (int k = 0; k < PatternCount; ++k) {
            if (k == Scrollbar) {
                if (found.scrollbarAtGbkStart < 0 && MatchesAt(p + pos, n - pos, Patterns[k])) {
                    if (found.at[k] < 0)
                        found.at[k] = pos;
                    if (StartsGbkCharacter(p, pos)) {
                        found.scrollbarAtGbkStart = pos;
                        --missing;
                    }
                }
            } else if (found.at[k] < 0 && MatchesAt(p + pos, n - pos, Patterns[k])) {
                found.at[k] = pos;
                --missing;
            }
        }
    };

    qsizetype i = 0;
    for (; i + Reach <= n && missing > 0; i += Step) {
        const unsigned char *q = p + i;
        const Bytes16 first = Load16(q);
        const Bytes16 candidates = (Equal(first, '<')
                                    & (Equal(Load16(q + Last(Head)), '>') | Equal(Load16(q + Last(HeadEnd)), '>')
                                       | Equal(Load16(q + Last(Start)), '>') | Equal(Load16(q + Last(End)), '>')))
                                   | (EqualFolded(first, 's') & EqualFolded(Load16(q + Last(Scrollbar)), 'r'));
        ForEachFlagged(candidates, [&](int offset) { check(i + offset); });
    }
    for (; i < n && missing > 0; ++i) {
        if (p[i] == '<' || AsciiLower(p[i]) == 's')
            check(i);
    }
    return found;
}

// Replaces page[from, from + length) by replacement in place: the buffer
// grows by realloc and the tail moves once, so a large page is neither
// copied nor held twice.
void ReplaceRange(QByteArray &page, qsizetype from, qsizetype length, const QByteArray &replacement)
{
    const qsizetype oldSize = page.size();
    const qsizetype tail = oldSize - from - length;
    const qsizetype newSize = oldSize - length + replacement.size();
    if (newSize > oldSize) {
        page.reserve(newSize);
        page.resize(newSize);
    }
    char *data = page.data();
    std::memmove(data + from + replacement.size(), data + from + length, tail);
    std::memcpy(data + from, replacement.constData(), replacement.size());
    if (newSize < oldSize)
        page.truncate(newSize);
}

bool IsHtmlSpace(unsigned char b)
{
    return b == ' ' || b == '\t' || b == '\r' || b == '\n' || b == '\f';
}

// Whether the text between a pair of markers could be a block this program
// wrote: blank space, STYLE elements whose rules hold no "<", and comments
// such as the website line, with no tag in them. Anything else is the page's
// own (a stray marker paired with ours, markers in a script), and replacing
// it would delete text the program did not write.
bool CouldBeOurBlock(QByteArrayView inner)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(inner.data());
    const qsizetype n = inner.size();
    qsizetype i = 0;
    while (true) {
        while (i < n && IsHtmlSpace(p[i]))
            ++i;
        if (i == n)
            return true;
        if (MatchesAt(p + i, n - i, "<style") && i + 6 < n && (p[i + 6] == '>' || IsHtmlSpace(p[i + 6]))) {
            // The start tag ends at its first ">"; the rules run to the next
            // "<", which must open the end tag.
            const qsizetype openEnd = inner.indexOf('>', i);
            const qsizetype nextTag = openEnd < 0 ? -1 : inner.indexOf('<', i + 1);
            if (openEnd < 0 || (nextTag >= 0 && nextTag < openEnd))
                return false;
            const qsizetype close = inner.indexOf('<', openEnd);
            if (close < 0 || !MatchesAt(p + close, n - close, "</style>"))
                return false;
            i = close + 8;
        } else if (MatchesAt(p + i, n - i, "<!--")) {
            const qsizetype close = inner.sliced(i + 4).indexOf("-->");
            if (close < 0)
                return false;
            const QByteArrayView text = inner.sliced(i + 4, close);
            if (text.contains('<') || text.contains('>'))
                return false;
            i += 4 + close + 3;
        } else {
            return false;
        }
    }
}

bool IsAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

PageInsertion PlanInsertion(QByteArrayView page, const SlotTexts &texts, StylesheetForm form,
                            const ModernStyle &style)
{
    PageInsertion result;
    if (const char *wide = WideUnicodeEncoding(page)) {
        result.insertionCase = InsertionCase::Refused;
        result.refusedEncoding = wide;
        return result;
    }
    const Found found = Search(page);
    // Telling UTF-8 from GBK reads every byte of the page; it is done only
    // where the answer changes what happens.
    auto codec = [&] {
        if (!result.codec)
            result.codec = DetectPageCodec(page);
        return *result.codec;
    };
    // The head tags and markers count only where they are markup: the same
    // text in a comment, a script or a title is the page's own.
    const PageMarkup markup = FindPageMarkup(page);
    const qsizetype start = markup.start;
    const qsizetype end = markup.end;
    const qsizetype startLength = qsizetype(Patterns[Start].size());
    const qsizetype pairEnd = markup.pairEnd;
    const qsizetype pairStart = markup.pairStart;
    // A marker's text that comes before the first real marker of its kind
    // stands in text that is no markup.
    auto hidden = [](qsizetype anywhere, qsizetype real) { return anywhere >= 0 && (real < 0 || anywhere < real); };
    const bool markersInText = hidden(found.at[Start], start) || hidden(found.at[End], end);
    const bool ours = pairStart >= 0
                      && CouldBeOurBlock(page.sliced(pairStart + startLength, pairEnd - pairStart - startLength));

    if (ours) {
        result.insertionCase = InsertionCase::Replace;
        result.replaceFrom = pairStart;
        result.replaceLength = pairEnd + qsizetype(Patterns[End].size()) - pairStart;
    } else if (pairStart >= 0) {
        // A pair around text of the page's own: the user places the block.
        result.insertionCase = InsertionCase::Manual;
        result.foreignPair = true;
        result.headAt = markup.head;
        result.headEndAt = markup.headEnd;
        codec();
    } else if (markersInText) {
        // Our markers written in a script, a comment or a title: the page
        // handles our block's text itself, and only the user can say how.
        result.insertionCase = InsertionCase::Manual;
        result.markersInText = true;
        result.headAt = markup.head;
        result.headEndAt = markup.headEnd;
        codec();
    } else {
        // In a GBK page a "SCROLLBAR" whose "S" is the second half of a
        // character does not count.
        const bool scrollbar = found.scrollbarAtGbkStart >= 0
                               || (found.at[Scrollbar] >= 0 && codec() == PageCodec::Utf8);
        if (!scrollbar && markup.head >= 0 && markup.headPlaced) {
            result.insertionCase = InsertionCase::HeadTag;
            result.replaceFrom = markup.head;
            result.replaceLength = qsizetype(Patterns[Head].size());
        } else {
            result.insertionCase = InsertionCase::Manual;
            // A head tag after the body began, or inside content that a
            // browser builds elsewhere: the block would not be in the head.
            result.headNotTheHead = !scrollbar && markup.head >= 0;
            result.headAt = markup.head;
            result.headEndAt = markup.headEnd;
            codec(); // the page is shown as text
        }
    }

    const bool withHeadTag =
        result.insertionCase == InsertionCase::HeadTag || (found.at[Start] < 0 && found.at[End] < 0);
    result.block = JoinLines(InsertionLines(texts, withHeadTag, form, style));
    // The block goes in the page's own encoding. It is ASCII unless a field
    // holds something odd, and ASCII is the same bytes in both.
    if (result.insertionCase == InsertionCase::Replace || result.insertionCase == InsertionCase::HeadTag)
        result.blockBytes = IsAscii(result.block) ? result.block.toLatin1() : EncodePage(result.block, codec());
    return result;
}

PageInsertion InsertIntoPage(QByteArray page, const SlotTexts &texts, StylesheetForm form, const ModernStyle &style)
{
    PageInsertion result = PlanInsertion(page, texts, form, style);
    if (result.insertionCase == InsertionCase::Replace || result.insertionCase == InsertionCase::HeadTag)
        ReplaceRange(page, result.replaceFrom, result.replaceLength, result.blockBytes);
    result.page = std::move(page);
    return result;
}

std::optional<PageInsertion> PlanPageInsertion(PageFile &page, const SlotTexts &texts, StylesheetForm form,
                                               const ModernStyle &style)
{
    PageInsertion plan = PlanInsertion(page.Bytes(), texts, form, style);
    // A pair of markers at the top settles the case; anything else depends
    // on the whole page (a "SCROLLBAR" further down, its encoding).
    const bool settled = plan.insertionCase == InsertionCase::Refused
                         || (plan.insertionCase == InsertionCase::Replace && !plan.codec);
    if (page.IsWhole() || settled)
        return plan;
    if (!page.ReadRest())
        return std::nullopt;
    return PlanInsertion(page.Bytes(), texts, form, style);
}

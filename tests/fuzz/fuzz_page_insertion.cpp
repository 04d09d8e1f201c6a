// The insert command's page edit. Input: a first line of field texts
// "t1|...|t8", then the page. In the replace and head-tag cases only the
// chosen range changes and the page holds both markers afterwards; a second
// insertion replaces the first block; in the manual case the page is left
// alone and the insertion window saves exactly what it shows.
#include "FuzzSupport.h"

#include "output/PageInsertion.h"
#include "output/PageText.h"
#include "output/Stylesheet.h"

namespace {

QByteArray Lower(QByteArray bytes)
{
    for (char &c : bytes)
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    return bytes;
}

// '<' is never the second byte of a GBK character, so a plain search finds
// the tags and markers where the page search does.
qsizetype First(const QByteArray &lowered, const char *pattern)
{
    return lowered.indexOf(pattern);
}

void CheckEdited(const QByteArray &page, const PageInsertion &ins)
{
    const QByteArray expected =
        page.left(ins.replaceFrom) + ins.blockBytes + page.mid(ins.replaceFrom + ins.replaceLength);
    FUZZ_CHECK(ins.page == expected, "page " + fuzz::Shown(page) + " became " + fuzz::Shown(ins.page));
    const QByteArray lowered = Lower(ins.page);
    FUZZ_CHECK(First(lowered, StartMarker) >= 0 && First(lowered, EndMarker) >= 0, fuzz::Shown(ins.page));

    // Left unread, the encoding did not matter: the block is ASCII.
    const PageCodec codec = ins.codec.value_or(PageCodec::Gbk);
    qsizetype unencodable = 0;
    EncodePage(ins.block, codec, &unencodable);
    if (unencodable == 0)
        FUZZ_CHECK(DecodePage(ins.blockBytes, codec) == ins.block, fuzz::Shown(ins.blockBytes));
    if (!ins.codec)
        FUZZ_CHECK(ins.blockBytes == EncodePage(ins.block, PageCodec::Utf8), fuzz::Shown(ins.blockBytes));
}

// The manual insertion window: the page as shown, the block pasted at the
// end tag (or at the start), and the text saved.
void CheckManual(const QByteArray &page, const PageInsertion &ins)
{
    FUZZ_CHECK(ins.page == page, fuzz::Shown(page));
    FUZZ_CHECK(ins.codec == DetectPageCodec(page), fuzz::Shown(page));
    const PageText text(page, *ins.codec);
    qsizetype unencodable = -1;
    FUZZ_CHECK(text.Edited(text.Shown(), &unencodable) == page && unencodable == 0,
               "an untouched page saves differently: " + fuzz::Shown(page));

    const qsizetype at = ins.headEndAt >= 0 ? text.ShownPosition(ins.headEndAt) : 0;
    FUZZ_CHECK(at >= 0 && at <= text.Shown().size(), std::to_string(at));
    QString pasted = ins.block;
    // The box shows every kind of line break as one.
    pasted.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QString edited = text.Shown();
    edited.insert(at, pasted);
    const QByteArray saved = text.Edited(edited, &unencodable);
    FUZZ_CHECK(fuzz::Diff(page, saved).removed.isEmpty(), fuzz::Shown(page) + " saved as " + fuzz::Shown(saved));
    if (unencodable == 0)
        FUZZ_CHECK(PageText(saved, *ins.codec).Shown() == edited, fuzz::Shown(saved));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::Parts parts = fuzz::SplitFirstLine(data, size);
    const SlotTexts texts = fuzz::FieldTexts(parts.head);
    const QByteArray &page = parts.rest;

    const PageInsertion plan = PlanInsertion(page, texts);
    const PageInsertion ins = InsertIntoPage(page, texts);
    FUZZ_CHECK(plan.insertionCase == ins.insertionCase && plan.replaceFrom == ins.replaceFrom
                   && plan.replaceLength == ins.replaceLength && plan.blockBytes == ins.blockBytes
                   && plan.headAt == ins.headAt && plan.headEndAt == ins.headEndAt,
               fuzz::Shown(page));
    // The encoding is read only when it counts, and then read right.
    FUZZ_CHECK(!ins.codec || *ins.codec == DetectPageCodec(page), fuzz::Shown(page));

    const QByteArray lowered = Lower(page);
    const qsizetype start = First(lowered, StartMarker);
    const qsizetype end = First(lowered, EndMarker);
    const qsizetype head = First(lowered, "<head>");
    switch (ins.insertionCase) {
    case InsertionCase::Replace: {
        // A start marker through the end marker after it, with no other
        // start marker inside: a pair of real markers, never one in text.
        const qsizetype markerLength = qsizetype(sizeof StartMarker - 1);
        const QByteArray replaced = lowered.mid(ins.replaceFrom, ins.replaceLength);
        FUZZ_CHECK(start >= 0 && ins.replaceFrom >= start && replaced.startsWith(StartMarker)
                       && replaced.endsWith(EndMarker) && First(replaced.mid(markerLength), StartMarker) < 0,
                   fuzz::Shown(page));
        FUZZ_CHECK(!ins.block.startsWith(QStringLiteral("<head>")), fuzz::Shown(ins.block));
        CheckEdited(page, ins);
        break;
    }
    case InsertionCase::HeadTag:
        // A "<head>" the page's first or a later one, where the first in
        // text (a comment, a script) does not count.
        FUZZ_CHECK(head >= 0 && ins.replaceFrom >= head && lowered.mid(ins.replaceFrom, 6) == "<head>"
                       && ins.replaceLength == 6,
                   fuzz::Shown(page));
        if (DetectPageCodec(page) == PageCodec::Utf8)
            FUZZ_CHECK(First(lowered, "scrollbar") < 0, fuzz::Shown(page));
        FUZZ_CHECK(ins.block.startsWith(QStringLiteral("<head>\r\n")), fuzz::Shown(ins.block));
        CheckEdited(page, ins);
        break;
    case InsertionCase::Refused: FUZZ_CHECK(WideUnicodeEncoding(page) != nullptr, fuzz::Shown(page)); return 0;
    case InsertionCase::Manual:
        FUZZ_CHECK((ins.headAt < 0 || (ins.headAt >= head && lowered.mid(ins.headAt, 6) == "<head>"))
                       && (ins.headEndAt < 0
                           || (ins.headEndAt >= First(lowered, "</head>")
                               && lowered.mid(ins.headEndAt, 7) == "</head>")),
                   fuzz::Shown(page));
        CheckManual(page, ins);
        break;
    }

    // A second insertion with the same colours replaces the first block and
    // leaves one more line end after it, as long as the page held no marker
    // of its own outside a replaced block (no field text can make one).
    const bool ownMarkers = ins.insertionCase == InsertionCase::Replace || (start < 0 && end < 0);
    if (ins.insertionCase != InsertionCase::Manual && ownMarkers) {
        const PageInsertion again = InsertIntoPage(ins.page, texts);
        FUZZ_CHECK(again.insertionCase == InsertionCase::Replace, fuzz::Shown(ins.page));
        const qsizetype blockAt = ins.replaceFrom + (ins.insertionCase == InsertionCase::HeadTag ? 8 : 0);
        FUZZ_CHECK(again.replaceFrom == blockAt, fuzz::Shown(ins.page));
        // The old block's bytes decide the encoding only when they held the
        // page's sole non-UTF-8 bytes.
        if (DetectPageCodec(ins.page) == DetectPageCodec(page)) {
            const qsizetype blockEnd = ins.replaceFrom + ins.blockBytes.size();
            const QByteArray expected = ins.page.left(blockEnd) + "\r\n" + ins.page.mid(blockEnd);
            FUZZ_CHECK(again.page == expected, fuzz::Shown(ins.page) + " became " + fuzz::Shown(again.page));
        }
    }
    return 0;
}

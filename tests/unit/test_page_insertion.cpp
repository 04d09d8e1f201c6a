/*
 * Checks how a scrollbar style block is put into the raw bytes of an HTML page, and the UTF-8 and
 * GBK conversion that goes with it. One table of pages drives the parameterised tests, which run
 * each page as it stands, inside padding, and as a plan that the test splices by hand. Separate
 * tests cover what a table row cannot show: inserting again into the result of an earlier insert,
 * wide encodings, matches at shifting offsets, and the encoding of the written block. The last
 * group checks that decoding and encoding a page returns its bytes, and that byte offsets
 * translate to positions in the decoded text.
 */
#include "output/PageEncoding.h"
#include "output/PageInsertion.h"
#include "tests/PrintBytes.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

#include <ostream>
#include <random>

// GoogleTest finds PrintTo by argument-dependent lookup, so this overload has to be in the global
// namespace, where QString lives. A failed comparison then shows readable text instead of a list
// of characters.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// The last arm takes whatever is not one of the three named values, so an enumerator added later
// would print as Refused until it gets an arm of its own.
void PrintTo(InsertionCase c, std::ostream *out)
{
    *out << (c == InsertionCase::Replace   ? "Replace"
             : c == InsertionCase::HeadTag ? "HeadTag"
             : c == InsertionCase::Manual  ? "Manual"
                                           : "Refused");
}

namespace {

// Fills one slot and leaves the others as constructed, so the block written from the result has a
// single colour line.
SlotTexts FaceOnly(const char *face)
{
    SlotTexts texts;
    // Index 4 is the slot that comes out as SCROLLBAR-FACE-COLOR. The "#" is not part of the text:
    // D4D0C8 here becomes "#D4D0C8" in Block.
    texts[4] = QString::fromUtf8(face);
    return texts;
}

const SlotTexts Colours = FaceOnly("D4D0C8");

// The exact bytes expected for Colours. Line ends are CRLF whatever the page uses, and the block
// ends in a CRLF of its own, which is why replacing a block that is already followed by a line end
// leaves an empty line. Any change to the written format has to be made here too.
const QByteArray Block = "<!--start insert tavrel-->\r\n"
                         "<STYLE>\r\n"
                         "BODY {\r\n"
                         "SCROLLBAR-FACE-COLOR:#D4D0C8;\r\n"
                         "}\r\n"
                         "</STYLE>\r\n"
                         "<!--" TAVREL_WEBSITE_ADDRESS "-->\r\n"
                         "<!--end insert tavrel-->\r\n";
// An insert at a head tag writes the tag again, in lower case and followed by CRLF, so <HEAD> and
// <HeAd> in a page both come out as <head>. Built from Block, it has to be defined after it, since
// these constants are initialised in order.
const QByteArray HeadBlock = "<head>\r\n" + Block;

// One page and the outcome it must have. The same row serves the plain, the padded and the plan
// test, so its offsets are relative to the page itself and each test adjusts them as it needs.
struct PageCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    QByteArray page;
    InsertionCase expectedCase;
    QByteArray expectedPage; // unchanged page for Manual
    // Whether the offered block text starts with the head tag. In the table it is true for every
    // HeadTag row and false for every Replace row; among Manual rows it is true just where the
    // page holds neither marker.
    bool blockWithHead = false;
    // Byte offset of the "<" of the head tag, or -1 where no plain one counts. A tag with
    // attributes gives -1, as in manual_head_tag_with_attributes.
    qsizetype headAt = -1; // Manual only
    // Byte offset of the "<" of the closing head tag, or -1. It is found independently of headAt:
    // the row whose head tag has attributes has -1 there and still 48 here, from 6 bytes of html
    // tag, 26 of head tag and 16 of title.
    qsizetype headEndAt = -1; // Manual only
};

// A placeholder for Manual rows. Its value is not compared with anything: the first test expects
// c.page itself in that case, and the other two skip the page comparison.
const QByteArray Unchanged;

// Offsets in the rows count bytes, not characters. In manual_utf8_scrollbar_after_chinese the
// closing tag is at 6 + 3 + 9 = 18; in the GBK row the Chinese character takes 2 bytes and the
// trailing 0xFF makes up the difference, again 18. When a page text changes, its offsets have to
// be counted anew.
std::vector<PageCase> PageCases()
{
    using enum InsertionCase;
    return {
        {"replace_crlf_old_block_with_scrollbar",
         "<html><HEAD>\r\n<!--start insert tavrel-->\r\n<STYLE>\r\nBODY {\r\n"
         "SCROLLBAR-FACE-COLOR:#000000;\r\n}\r\n</STYLE>\r\n<!--end insert tavrel-->\r\n"
         "<title>t</title></HEAD>\r\n",
         Replace, "<html><HEAD>\r\n" + Block + "\r\n<title>t</title></HEAD>\r\n"},
        {"replace_lone_lf",
         "<html><head>\n<!--start insert tavrel-->\n<STYLE>\nBODY {\n}\n</STYLE>\n<!--end insert tavrel-->\n</head>\n",
         Replace, "<html><head>\n" + Block + "\n</head>\n"},
        {"replace_markers_in_other_case",
         "<HEAD>\r\n<!--START Insert TAVREL--><style>x</style><!--End Insert Tavrel-->\r\n</HEAD>", Replace,
         "<HEAD>\r\n" + Block + "\r\n</HEAD>"},
        {"replace_only_first_of_two_blocks",
         "<!--start insert tavrel--><STYLE>A</STYLE><!--end insert tavrel-->\r\n"
         "<!--start insert tavrel--><STYLE>B</STYLE><!--end insert tavrel-->\r\n",
         Replace, Block + "\r\n<!--start insert tavrel--><STYLE>B</STYLE><!--end insert tavrel-->\r\n"},
        // One or more STYLE elements, with attributes, and comments: a block
        // of ours, older or newer.
        {"replace_block_of_two_style_elements_and_comment",
         "<head>\r\n<!--start insert tavrel-->\r\n<STYLE>\r\nBODY {\r\n}\r\n</STYLE>\r\n"
         "<style type=\"text/css\">\r\nhtml > body { scrollbar-color: #FFFFFF #000000; }\r\n</style>\r\n"
         "<!--http://elsewhere.example/-->\r\n<!--end insert tavrel-->\r\n</head>",
         Replace, "<head>\r\n" + Block + "\r\n</head>"},
        // An end marker pairs with the nearest start marker before it: a
        // stray one further up is no part of the block.
        {"replace_pairs_the_nearest_start_marker",
         "<!--start insert tavrel-->\r\n<html><head>\r\n<!--start insert tavrel--><STYLE>\r\n</STYLE>"
         "<!--end insert tavrel-->\r\n</head>",
         Replace, "<!--start insert tavrel-->\r\n<html><head>\r\n" + Block + "\r\n</head>"},
        {"replace_in_utf8_page",
         "<head><title>\xE4\xB8\xAD\xE6\x96\x87</title><!--start insert tavrel-->"
         "<!--end insert tavrel-->\xE6\x96\x87</head>",
         Replace, "<head><title>\xE4\xB8\xAD\xE6\x96\x87</title>" + Block + "\xE6\x96\x87</head>"},

        {"head_tag_lower_case", "<html><head><title>t</title></head><body></body></html>", HeadTag,
         "<html>" + HeadBlock + "<title>t</title></head><body></body></html>", true},
        {"head_tag_mixed_case_crlf", "<HTML>\r\n<HeAd>\r\n<TITLE>t</TITLE>\r\n</HEAD>\r\n", HeadTag,
         "<HTML>\r\n" + HeadBlock + "\r\n<TITLE>t</TITLE>\r\n</HEAD>\r\n", true},
        {"head_tag_lone_lf", "<html>\n<head>\n</head>\n", HeadTag, "<html>\n" + HeadBlock + "\n</head>\n", true},
        {"head_tag_lone_start_marker", "<head>\n<!--start insert tavrel-->\n</head>", HeadTag,
         HeadBlock + "\n<!--start insert tavrel-->\n</head>", true},
        {"head_tag_lone_end_marker", "<head>\n</head>\n<!--end insert tavrel-->", HeadTag,
         HeadBlock + "\n</head>\n<!--end insert tavrel-->", true},
        {"head_tag_markers_in_wrong_order", "<!--end insert tavrel--><head><!--start insert tavrel-->", HeadTag,
         "<!--end insert tavrel-->" + HeadBlock + "<!--start insert tavrel-->", true},
        {"head_tag_utf8_page", "<html><head><title>\xE4\xB8\xAD\xE6\x96\x87</title></head>\n", HeadTag,
         "<html>" + HeadBlock + "<title>\xE4\xB8\xAD\xE6\x96\x87</title></head>\n", true},
        // 0xB0 0x53 is one GBK character whose second byte is "S".
        {"head_tag_gbk_trail_byte_is_no_scrollbar", "<html><head><title>\xB0SCROLLBAR \xD6\xD0\xCE\xC4</title></head>",
         HeadTag, "<html>" + HeadBlock + "<title>\xB0SCROLLBAR \xD6\xD0\xCE\xC4</title></head>", true},
        // A lead byte without a trail byte is a character of its own.
        {"head_tag_gbk_stray_lead_before_tag", "\xD6\xD0\x81<head>\xFF", HeadTag, "\xD6\xD0\x81" + HeadBlock + "\xFF",
         true},

        {"manual_head_tag_with_attributes", "<html><HEAD profile=\"http://x/\"><title>t</title></HEAD></html>", Manual,
         Unchanged, true, -1, 48},
        {"manual_scrollbar_in_script", "<html><head><script>open('a.htm','w','scrollbars=yes')</script></head>", Manual,
         Unchanged, true, 6, 63},
        {"manual_scrollbar_with_lone_marker",
         "<head><style>body{Scrollbar-Face-Color:red}</style><!--start insert tavrel--></head>", Manual, Unchanged,
         false, 0, 77},
        {"manual_scrollbar_with_markers_in_wrong_order",
         "<!--end insert tavrel--><head>SCROLLBAR</head><!--start insert tavrel-->", Manual, Unchanged, false, 24, 39},
        {"manual_markers_in_wrong_order_no_head_tag", "<!--end insert tavrel--><!--start insert tavrel-->", Manual,
         Unchanged, false},
        {"manual_no_head_tag", "<html><body>text</body></html>", Manual, Unchanged, true},
        // Markers around text of the page's own are not replaced: the text
        // between them was not written by the program.
        {"manual_markers_in_a_script",
         "<head><script>var a='<!--start insert tavrel-->';run();var b='<!--end insert tavrel-->';</script></head>",
         Manual, Unchanged, false, 0, 97},
        {"manual_pair_around_page_structure",
         "<!--start insert tavrel-->\r\n<html><head>\r\n<!--end insert tavrel-->\r\n</head>", Manual, Unchanged, false,
         34, 68},
        {"manual_style_element_beside_a_tag",
         "<!--start insert tavrel--><STYLE>BODY {}</STYLE><b>x</b><!--end insert tavrel-->", Manual, Unchanged, false},
        {"manual_tag_inside_a_style_element",
         "<!--start insert tavrel--><STYLE>BODY {}<b>x</b></STYLE><!--end insert tavrel-->", Manual, Unchanged, false},
        {"manual_style_element_never_closed", "<!--start insert tavrel--><STYLE>BODY {}<!--end insert tavrel-->",
         Manual, Unchanged, false},
        {"manual_empty_page", "", Manual, Unchanged, true},
        {"manual_first_head_tags_only", "<b>x</b><HEAD></HEAD><head></head>scrollbar", Manual, Unchanged, true, 8, 14},
        // Read as GBK the "S" would pair with the last byte of the UTF-8 character.
        {"manual_utf8_scrollbar_after_chinese", "<head>\xE4\xB8\xADSCROLLBAR</head>", Manual, Unchanged, true, 0, 18},
        {"manual_gbk_scrollbar_after_chinese", "<head>\xD6\xD0SCROLLBAR\xFF</head>", Manual, Unchanged, true, 0, 18},

        // Hostile pages: text that only looks like markup is never the place.
        // A head tag in a comment, a title, a script or a style is skipped
        // for the real one after it.
        {"head_tag_after_one_in_a_comment",
         "<!-- layout: <head> holds only meta --><html><head><title>t</title></head>", HeadTag,
         "<!-- layout: <head> holds only meta --><html>" + HeadBlock + "<title>t</title></head>", true},
        {"head_tag_after_one_in_a_title", "<html><title>a <head> b</title><head></head>", HeadTag,
         "<html><title>a <head> b</title>" + HeadBlock + "</head>", true},
        {"head_tag_after_one_in_a_script", "<script>document.write(\"<head>\")</script><head></head>", HeadTag,
         "<script>document.write(\"<head>\")</script>" + HeadBlock + "</head>", true},
        {"head_tag_after_one_in_a_style", "<style>/* <head> */</style><head></head>", HeadTag,
         "<style>/* <head> */</style>" + HeadBlock + "</head>", true},
        {"replace_real_block_before_markers_in_a_script",
         "<head><!--start insert tavrel--><STYLE></STYLE><!--end insert tavrel-->"
         "<script>var m=\"<!--start insert tavrel-->\";</script></head>",
         Replace, "<head>" + Block + "<script>var m=\"<!--start insert tavrel-->\";</script></head>"},
        // Markers only in text: the manual window, never an edit inside it.
        {"manual_markers_in_a_script_string",
         "<html><head><script>var m=\"<!--start insert tavrel--><!--end insert tavrel-->\";</script></head>", Manual,
         Unchanged, false, 6, 88},
        {"manual_markers_in_a_title",
         "<html><head><title><!--start insert tavrel--><!--end insert tavrel--></title></head>", Manual, Unchanged,
         false, 6, 77},
        {"manual_block_in_a_textarea",
         "<html><head></head><body><textarea><!--start insert tavrel--><STYLE></STYLE><!--end insert tavrel-->"
         "</textarea>",
         Manual, Unchanged, false, 6, 12},
        // "<!--" then "<script" inside a script: its "</script>" ends nothing.
        {"manual_markers_in_a_doubly_escaped_script",
         "<html><head><script><!--<script></script><!--start insert tavrel--><!--end insert tavrel--></script></head>",
         Manual, Unchanged, false, 6, 100},
        {"manual_head_tag_only_in_pre", "<html><body><pre><head></pre></body>", Manual, Unchanged, true},
    };
}

// Placed in the unnamed namespace because lookup follows the type. It prints the name only, which
// identifies the row without dumping a whole page of bytes.
void PrintTo(const PageCase &c, std::ostream *out)
{
    *out << c.name;
}

// Holds no state: each test body runs once per row and reads its row through GetParam.
class Insertion : public testing::TestWithParam<PageCase> {};

TEST_P(Insertion, DecidesAndEditsPageBytes)
{
    const PageCase &c = GetParam();
    const PageInsertion result = InsertIntoPage(c.page, Colours);
    EXPECT_EQ(result.insertionCase, c.expectedCase);
    EXPECT_EQ(result.page, c.expectedCase == InsertionCase::Manual ? c.page : c.expectedPage);
    // The block text is filled in for Manual as well, where the page is left alone, because there
    // it is all the caller has to offer for pasting.
    EXPECT_EQ(result.block, QString::fromLatin1(c.blockWithHead ? HeadBlock : Block));
    EXPECT_EQ(result.headAt, c.headAt);
    EXPECT_EQ(result.headEndAt, c.headEndAt);
}

// Short pages are scanned byte by byte at their end; padded, each case goes
// through the sixteen-byte scan as well.
TEST_P(Insertion, SameInsidePadding)
{
    const PageCase &c = GetParam();
    // A dot is plain ASCII, is no markup, and at 0x2E lies below the range of GBK second bytes. So
    // the padding neither joins a character at the page's edge nor changes which encoding is
    // detected.
    const QByteArray pad(100, '.');
    const PageInsertion result = InsertIntoPage(pad + c.page + pad, Colours);
    EXPECT_EQ(result.insertionCase, c.expectedCase);
    if (c.expectedCase != InsertionCase::Manual)
        EXPECT_EQ(result.page, pad + c.expectedPage + pad);
    // Only a real offset moves with the padding: 6 becomes 106, while -1 has to stay -1 and must
    // not turn into 99.
    EXPECT_EQ(result.headAt, c.headAt < 0 ? -1 : c.headAt + pad.size());
    EXPECT_EQ(result.headEndAt, c.headEndAt < 0 ? -1 : c.headEndAt + pad.size());
}

// A writer that streams the unchanged parts of the file gets the same page.
TEST_P(Insertion, PlanDescribesTheSameEdit)
{
    const PageCase &c = GetParam();
    const PageInsertion plan = PlanInsertion(c.page, Colours);
    EXPECT_EQ(plan.insertionCase, c.expectedCase);
    // A plan carries the position, the length and the bytes to write, but no copy of the edited
    // page.
    EXPECT_TRUE(plan.page.isEmpty());
    if (c.expectedCase != InsertionCase::Manual) {
        // The edit is the bytes before replaceFrom, then blockBytes, then whatever follows the
        // replaced range. For head_tag_lower_case, 6 and 6 with HeadBlock would give the expected
        // page: the html tag stays, the 6 bytes of the head tag go, and the title follows. Both
        // offsets have to lie inside the page, as first and sliced require.
        const QByteArray edited =
            c.page.first(plan.replaceFrom) + plan.blockBytes + c.page.sliced(plan.replaceFrom + plan.replaceLength);
        EXPECT_EQ(edited, c.expectedPage);
    }
}

// The generator turns the row's name into the test's suffix, so a single row can be picked with a
// filter such as *manual_empty_page.
INSTANTIATE_TEST_SUITE_P(PageInsertion, Insertion, testing::ValuesIn(PageCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// The stray start marker before the head tag: the first insert goes in place
// of the tag, the second replaces only its own block, and nothing of the
// page is lost on the way.
TEST(PageInsertion, AStrayStartMarkerNeverPairsWithTheBlock)
{
    // The marker stands before the html tag and has no end marker in this page. After the first
    // insert there are two start markers and one end marker, and pairing the outer start with that
    // end would swallow the html and head tags.
    const QByteArray page =
        "<!--start insert tavrel-->\r\n<html lang=\"zh\">\r\n<HEAD>\r\n<title>t</title>\r\n</HEAD>\r\n";
    const PageInsertion first = InsertIntoPage(page, Colours);
    ASSERT_EQ(first.insertionCase, InsertionCase::HeadTag);
    // A different colour makes the second edit visible; with the same one, a replacement that
    // changed nothing in the block would be harder to tell apart.
    const PageInsertion second = InsertIntoPage(first.page, FaceOnly("3366CC"));
    ASSERT_EQ(second.insertionCase, InsertionCase::Replace);
    QByteArray expected = first.page;
    expected.replace("D4D0C8", "3366CC");
    // The end marker is 24 characters long, so this is the offset just past it, where the replaced
    // range stops.
    const qsizetype blockEnd = expected.indexOf("<!--end insert tavrel-->") + 24;
    // The CRLF that ended the first block lies after its end marker and survives the replacement,
    // while the new block brings its own. Skipping 2 bytes passes the one and adds the other, so
    // the expected page has one more line end than before.
    expected.insert(blockEnd + 2, "\r\n");
    EXPECT_EQ(second.page, expected);
    EXPECT_TRUE(second.page.startsWith("<!--start insert tavrel-->\r\n<html lang=\"zh\">\r\n<head>\r\n"));
}

// UTF-16 and UTF-32 pages are neither read nor written: bytes of another
// encoding written into them would break them.
TEST(PageInsertion, RefusesUtf16AndUtf32Pages)
{
    // Widens ASCII text by hand, without a byte order mark. Each character becomes one unit of the
    // given width, zero except for its lowest byte: "<" at width 2 gives 3C 00 in little-endian
    // order and 00 3C in big-endian.
    const auto wide = [](const QByteArray &ascii, int width, bool bigEndian) {
        QByteArray bytes;
        for (const char c : ascii) {
            QByteArray unit(width, '\0');
            unit[bigEndian ? width - 1 : 0] = c;
            bytes += unit;
        }
        return bytes;
    };
    const QByteArray html = "<html><head><title>t</title></head></html>";
    // The 3000 ideographs have no zero byte in UTF-16, so there the NULs come from the markup
    // alone and are a small share of the page. A check that merely counted NULs over the whole
    // page would miss it.
    const QString cjk = QStringLiteral("<html><head><title>中文标题：滚动条颜色的设计与预览</title>") + QString(3000, u'字')
                        + QStringLiteral("</head></html>");
    // The encoder is made without the flag that writes a byte order mark, which is what the no_bom
    // rows rely on. Its result is converted to a QByteArray at once, while the encoder it refers
    // to still exists.
    const auto Utf16 = [](const QString &text, QStringEncoder::Encoding encoding) {
        QStringEncoder encoder(encoding);
        return QByteArray(encoder(text));
    };
    const struct {
        const char *name;
        // Literals with a NUL inside are given with their length, since QByteArray would otherwise
        // stop at the first NUL: 12 + 1 + 7 = 20 for one_nul_byte. The UTF-32 little-endian mark
        // FF FE 00 00 begins with the UTF-16 one, so the utf32le_bom row fails if the shorter mark
        // is accepted first.
        QByteArray page;
        const char *encoding; // null: not refused
    } cases[] = {
        {"utf16le_bom", "\xFF\xFE" + wide(html, 2, false), "UTF-16"},
        {"utf16be_bom", "\xFE\xFF" + wide(html, 2, true), "UTF-16"},
        {"utf32le_bom", QByteArray("\xFF\xFE\0\0", 4) + wide(html, 4, false), "UTF-32"},
        {"utf32be_bom", QByteArray("\0\0\xFE\xFF", 4) + wide(html, 4, true), "UTF-32"},
        {"utf16le_no_bom", wide(html, 2, false), "UTF-16"},
        {"utf16be_no_bom", wide(html, 2, true), "UTF-16"},
        {"utf32le_no_bom", wide(html, 4, false), "UTF-32"},
        // Chinese text near the start: fewer NULs, the markup still shows.
        {"utf16le_cjk_no_bom", Utf16(cjk, QStringEncoder::Utf16LE), "UTF-16"},
        {"utf16be_cjk_no_bom", Utf16(cjk, QStringEncoder::Utf16BE), "UTF-16"},
        {"utf32le_cjk_no_bom", Utf16(cjk, QStringEncoder::Utf32LE), "UTF-32"},
        {"utf32be_cjk_no_bom", Utf16(cjk, QStringEncoder::Utf32BE), "UTF-32"},
        {"utf8_bom", "\xEF\xBB\xBF" + html, nullptr},
        {"gbk", "<html><head><title>\xD6\xD0\xCE\xC4</title></head>", nullptr},
        {"one_nul_byte", QByteArray("<html><head>\0</head>", 20), nullptr},
        // Wide-looking bytes count only where the page begins.
        {"wide_looking_tag_inside", QByteArray("<html><head>x<\0H\0</head>", 24), nullptr},
    };
    for (const auto &c : cases) {
        const PageInsertion result = InsertIntoPage(c.page, Colours);
        if (c.encoding) {
            EXPECT_EQ(result.insertionCase, InsertionCase::Refused) << c.name;
            // Compares the characters, not the pointers. The name leaves out the byte order, so
            // both orders of a width expect the same string.
            EXPECT_STREQ(result.refusedEncoding, c.encoding) << c.name;
            EXPECT_EQ(result.page, c.page) << c.name;
        } else {
            // These rows only state that the page is accepted; which of the other outcomes it gets
            // is covered by the table.
            EXPECT_NE(result.insertionCase, InsertionCase::Refused) << c.name;
        }
    }
}

TEST(PageInsertion, EachReinsertionAddsOneEmptyLine)
{
    // The text is split around the head tag so that the expected page can be put together from the
    // same two pieces.
    const QByteArray before = "<html>\r\n";
    const QByteArray after = "\r\n<title>t</title>\r\n</head>\r\n";
    PageInsertion result = InsertIntoPage(before + "<HEAD>" + after, FaceOnly("111111"));
    ASSERT_EQ(result.insertionCase, InsertionCase::HeadTag);

    // The old page is moved into the call and result is then assigned anew, so each step works on
    // the output of the one before. The colours differ each time, so a block left over from an
    // earlier step would show in the last comparison.
    result = InsertIntoPage(std::move(result.page), FaceOnly("222222"));
    ASSERT_EQ(result.insertionCase, InsertionCase::Replace);
    result = InsertIntoPage(std::move(result.page), Colours);
    ASSERT_EQ(result.insertionCase, InsertionCase::Replace);

    // The first insert adds no empty line: its block ends in CRLF and the page goes on with the
    // CRLF that followed the tag. Each of the two replacements leaves the old block's final CRLF
    // behind its own, hence exactly two more here.
    EXPECT_EQ(result.page, before + "<head>\r\n" + Block + "\r\n\r\n" + after);
}

// The search looks at sixteen positions per step; a match must be found
// wherever it falls within a step, in ASCII and in GBK text.
TEST(PageInsertion, FindsMatchesAtEveryAlignment)
{
    // Three full steps of sixteen bytes after the match, so it is met by the stepwise search and
    // not only by the byte-by-byte one at the end of the page.
    const QByteArray tail(48, '.');
    // Forty paddings pass through all sixteen offsets within a step more than twice, so matches
    // that straddle two steps are included.
    for (int pad = 0; pad < 40; ++pad) {
        SCOPED_TRACE(pad);
        const QByteArray filler(pad, 'x');
        PageInsertion result = InsertIntoPage(filler + "<HEAD>" + tail, Colours);
        EXPECT_EQ(result.page, filler + HeadBlock + tail);

        result = InsertIntoPage(filler + "scrollbar<head>" + filler + "</head>" + tail, Colours);
        EXPECT_EQ(result.insertionCase, InsertionCase::Manual);
        // The word before the tag has 9 letters. The closing tag follows after another 6 bytes of
        // head tag and the filler again: pad 3 gives 12 and 21.
        EXPECT_EQ(result.headAt, pad + 9);
        EXPECT_EQ(result.headEndAt, 2 * pad + 15);

        // Adds 2 * pad bytes in two-byte characters, so the search has to keep its place in the
        // text. Paired one byte off, the 0xB0 below would count as a second byte, the "S" would
        // stand free, and the page would wrongly become Manual.
        const QByteArray chinese = QByteArray("\xD6\xD0").repeated(pad);
        result = InsertIntoPage(chinese + "\xB0SCROLLBAR" + filler + "<head>" + tail, Colours);
        EXPECT_EQ(result.insertionCase, InsertionCase::HeadTag);

        // 0xFF starts no two-byte character and stands alone, so the word after it is found even
        // when pad is 0 and the two touch.
        result = InsertIntoPage(chinese + "\xFF" + filler + "scrollbar<head>" + tail, Colours);
        EXPECT_EQ(result.insertionCase, InsertionCase::Manual);
        // Counted in bytes: the Chinese text, the single 0xFF, the filler and the 9 letters. For
        // pad 2 that is 4 + 1 + 2 + 9 = 16.
        EXPECT_EQ(result.headAt, 2 * pad + 1 + pad + 9);
    }
}

TEST(PageInsertion, BlockIsWrittenInThePageEncoding)
{
    SlotTexts texts;
    texts[4] = QStringLiteral("中文中文中文");
    // The same six characters in both encodings, 12 bytes in GBK and 18 in UTF-8, so a block
    // written with the wrong one cannot match.
    const QByteArray gbkColour = "SCROLLBAR-FACE-COLOR:#" + QByteArray("\xD6\xD0\xCE\xC4").repeated(3) + ";";
    const QByteArray utf8Colour = "SCROLLBAR-FACE-COLOR:#" + QByteArray("\xE4\xB8\xAD\xE6\x96\x87").repeated(3) + ";";

    // The encoding is decided from the page's bytes alone: CE asks for a continuation byte and C4
    // is none, so this is not UTF-8. The three bytes of the page below form a valid UTF-8
    // character.
    const PageInsertion gbk = InsertIntoPage("\xCE\xC4<head>", texts);
    EXPECT_EQ(gbk.codec, PageCodec::Gbk);
    EXPECT_TRUE(gbk.page.contains(gbkColour)) << gbk.page.toStdString();

    const PageInsertion utf8 = InsertIntoPage("\xE6\x96\x87<head>", texts);
    EXPECT_EQ(utf8.codec, PageCodec::Utf8);
    EXPECT_TRUE(utf8.page.contains(utf8Colour)) << utf8.page.toStdString();
}

struct Utf8Case {
    const char *name;
    QByteArray bytes;
    bool valid;
};

TEST(PageEncoding, IsValidUtf8)
{
    // The invalid rows sit at the edges of the UTF-8 rules. Second bytes too low after E0 or F0
    // are overlong forms, ED A0 begins a surrogate, and F4 90 is the first value past U+10FFFF,
    // next to the valid F4 8F BF BF. The rows with 16 and 21 ASCII bytes put the error behind a
    // plain stretch, which a fast path for ASCII must not run past.
    const Utf8Case cases[] = {
        {"empty", "", true},
        {"ascii", "<html>plain</html>", true},
        {"two_three_four_bytes", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", true},
        {"highest_code_point", "\xF4\x8F\xBF\xBF", true},
        {"bom", "\xEF\xBB\xBFx", true},
        {"overlong_two_bytes", "\xC0\x80", false},
        {"overlong_three_bytes", "\xE0\x80\x80", false},
        {"overlong_four_bytes", "\xF0\x80\x80\x80", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above_10FFFF", "\xF4\x90\x80\x80", false},
        {"f5_lead", "\xF5\x80\x80\x80", false},
        {"lone_continuation", "a\x80", false},
        {"truncated_at_end", "\xE4\xB8", false},
        {"gbk_text", "\xD6\xD0\xCE\xC4", false},
        {"bad_byte_after_long_ascii_run", QByteArray(21, 'a') + "\xFF", false},
        {"bad_continuation_after_ascii_run", QByteArray(16, 'a') + "\xE4\x41\xAD", false},
    };
    for (const Utf8Case &c : cases)
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.name;
}

TEST(PageEncoding, GbkDecodesChineseAndEuro)
{
    // The single byte 0x80 stands for the euro sign, in both directions, so decoding and encoding
    // have to agree on it.
    EXPECT_EQ(DecodePage("a\xD6\xD0\xCE\xC4\x80", PageCodec::Gbk), QStringLiteral("a中文€"));
    EXPECT_EQ(EncodePage(QStringLiteral("a中文€"), PageCodec::Gbk), QByteArray("a\xD6\xD0\xCE\xC4\x80"));
}

// Whatever a page holds, reading it and writing it back unedited gives the
// same bytes, so the manual window never damages text the user left alone.
TEST(PageEncoding, EveryByteSequenceRoundTrips)
{
    // Gathers the 128 * 256 pairs in one array. Each is tested alone first, which makes a failure
    // easy to place.
    QByteArray everyPair;
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int second = 0; second <= 0xFF; ++second) {
            const char pair[2] = {char(lead), char(second)};
            const QByteArray bytes(pair, 2);
            ASSERT_EQ(EncodePage(DecodePage(bytes, PageCodec::Gbk), PageCodec::Gbk), bytes) << lead << " " << second;
            everyPair += bytes;
        }
    }
    // Joined together, the pairs split differently: a byte left over at the end of one may take
    // the first byte of the next as its second. This covers boundaries that the separate runs
    // cannot.
    EXPECT_EQ(EncodePage(DecodePage(everyPair, PageCodec::Gbk), PageCodec::Gbk), everyPair);

    // The fixed seed gives the same 65536 bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    QByteArray noise(1 << 16, Qt::Uninitialized);
    for (char &c : noise)
        c = char(random());
    // Starts at a value that no count can have, so the check for 0 also proves that the call wrote
    // it.
    qsizetype unencodable = -1;
    EXPECT_EQ(EncodePage(DecodePage(noise, PageCodec::Gbk), PageCodec::Gbk, &unencodable), noise);
    // Bytes that are no GBK character decode to something that encodes back to the same bytes, so
    // they do not count as unencodable.
    EXPECT_EQ(unencodable, 0);

    // A byte order mark and a NUL byte stay too.
    const char raw[] = "\xEF\xBB\xBF<html>\xE4\xB8\xAD\r\n\xF0\x9F\x98\x80\0</html>";
    // The size is taken from the array because the text holds a NUL; less one, it leaves out only
    // the terminator.
    const QByteArray utf8(raw, sizeof raw - 1);
    ASSERT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(EncodePage(DecodePage(utf8, PageCodec::Utf8), PageCodec::Utf8), utf8);
}

TEST(PageEncoding, EditKeepsBrokenBytesAroundIt)
{
    const QByteArray page = "\xFF\xD6\xD0<head>\xA2\x40\x81\r\n</head>\xFE";
    QString text = DecodePage(page, PageCodec::Gbk);
    // The byte offset just behind the tag is 3 + 6 = 9, but the two bytes D6 D0 are one character,
    // so the position in the text is 8. Inserting at 9 would put the new text one character too
    // far on.
    const qsizetype caret = TextPosition(page, PageCodec::Gbk, page.indexOf("<head>") + 6);
    text.insert(caret, QStringLiteral("插入"));
    EXPECT_EQ(EncodePage(text, PageCodec::Gbk),
              QByteArray("\xFF\xD6\xD0<head>\xB2\xE5\xC8\xEB\xA2\x40\x81\r\n</head>\xFE"));
}

TEST(PageEncoding, UnencodableCharactersAreCounted)
{
    qsizetype unencodable = -1;
    // The emoji is two UTF-16 units but one character, so it gives one question mark and counts
    // once. With the Hangul syllable that makes 2; the euro sign has its byte 0x80 and is not
    // counted.
    EXPECT_EQ(EncodePage(QStringLiteral("a😀b€\uAC00"), PageCodec::Gbk, &unencodable), QByteArray("a?b\x80?"));
    EXPECT_EQ(unencodable, 2);

    // Built from its number, since half of a surrogate pair is not a character that a literal
    // could hold. In UTF-8 it is replaced by a single byte, which with the "x" makes 2.
    const QChar loneSurrogate(char16_t(0xD800));
    EXPECT_EQ(EncodePage(QString("x") + loneSurrogate, PageCodec::Utf8, &unencodable).size(), 2);
    EXPECT_EQ(unencodable, 1);
    // A complete surrogate pair is encodable in UTF-8. The variable still holds 1 from the call
    // before, so 0 shows that the count is set anew and not added to.
    EncodePage(QStringLiteral("😀中"), PageCodec::Utf8, &unencodable);
    EXPECT_EQ(unencodable, 0);
}

TEST(PageEncoding, TextPositionOfMatches)
{
    const QByteArray gbk = "<p>\xD6\xD0\xA2\x40\xFF</p><HEAD>scrollbar";
    // The word at the end of the page makes the outcome Manual, the case in which headAt is
    // reported.
    const PageInsertion manual = InsertIntoPage(gbk, FaceOnly(""));
    ASSERT_EQ(manual.headAt, 12);
    // In bytes the parts are 3 + 2 + 2 + 1 + 4 = 12, in characters 11: D6 D0 is one character,
    // whereas A2 40 is no character and keeps one position for each byte, as does 0xFF.
    EXPECT_EQ(TextPosition(gbk, *manual.codec, manual.headAt), 3 + 1 + 2 + 1 + 4);
    EXPECT_EQ(DecodePage(gbk, *manual.codec).mid(11, 6), QStringLiteral("<HEAD>"));

    const QByteArray utf8 = "\xEF\xBB\xBF\xE4\xB8\xAD\xF0\x9F\x98\x80<HEAD>";
    // The 10 bytes are a mark of 3, a character of 3 and an emoji of 4. The text keeps the mark as
    // one position and the emoji takes two UTF-16 units, so 1 + 1 + 2 = 4.
    EXPECT_EQ(TextPosition(utf8, PageCodec::Utf8, 10), 4);
    EXPECT_EQ(DecodePage(utf8, PageCodec::Utf8).mid(4), QStringLiteral("<HEAD>"));
}

} // namespace

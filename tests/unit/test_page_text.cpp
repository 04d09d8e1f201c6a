// The manual insertion window's page: what the box shows and what goes back
// into the page after an edit.
#include "output/PageText.h"
#include "tests/PrintBytes.h"

#include <gtest/gtest.h>

namespace {

// The codec is detected from the same bytes that are converted, so each test runs detection and
// conversion together.
PageText Load(const QByteArray &page)
{
    return PageText(page, DetectPageCodec(page));
}

// Puts `inserted` into the shown text right after the first `after`.
QString InsertAfter(const PageText &page, const QString &after, const QString &inserted)
{
    QString shown = page.Shown();
    const qsizetype at = shown.indexOf(after);
    // An ASSERT cannot be used in a function that returns a value, so a missing `after` records a
    // failure and the test runs on.
    EXPECT_GE(at, 0);
    // Both strings are in shown form, where each line end is a single LF. A caller passes
    // "<HEAD>\n" even for a page that holds "<HEAD>\r\n".
    shown.insert(at + after.size(), inserted);
    return shown;
}

struct Page {
    const char *name;
    QByteArray bytes;
};

class UntouchedPage : public testing::TestWithParam<Page> {};

TEST_P(UntouchedPage, GoesBackByteForByte)
{
    const PageText page = Load(GetParam().bytes);
    // The shown text has no CR at all, so the page has to remember which line end stood at each LF
    // to pass the next check.
    EXPECT_FALSE(page.Shown().contains(u'\r'));
    EXPECT_EQ(page.Edited(page.Shown()), GetParam().bytes);
}

// The paragraph separator U+2029 must stay an ordinary character and not turn into a line end. Its
// literal is split because "\xA9b" would be read as one longer hex escape. In the GBK page, 0x7F
// cannot be a trail byte and 0xFF cannot be a lead byte, yet both must come back.
INSTANTIATE_TEST_SUITE_P(
    PageText, UntouchedPage,
    testing::Values(Page{"crlf", "<html>\r\n<head>\r\n</head>\r\n"}, Page{"lone_lf", "<html>\n<head>\n"},
                    Page{"mixed_line_ends", "a\r\nb\nc\rd\r\n\r\n\n\r"},
                    Page{"utf8_with_byte_order_mark", "\xEF\xBB\xBF<head>\xE4\xB8\xAD</head>"},
                    Page{"utf8_paragraph_separator", "a\xE2\x80\xA9"
                                                     "b\r\n"},
                    Page{"gbk_with_undecodable_bytes", "\xD6\xD0\xCE\xC4\r\n\x81\x7F\xFF<head>\x80"},
                    Page{"empty", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// The pasted text has bare LFs, which take the page's usual line end. "mixed" has two LFs against
// one CR and one CRLF, so LF is used; a page without line ends gets CRLF.
TEST(PageText, PasteKeepsEveryOtherByteAndUsesThePageLineEnd)
{
    struct Case {
        const char *name;
        QByteArray page;
        const char *after;
        QByteArray expected;
    } cases[] = {
        {"crlf", "<html>\r\n<HEAD>\r\n</HEAD>\r\n", "<HEAD>\n", "<html>\r\n<HEAD>\r\nA\r\nB\r\n</HEAD>\r\n"},
        {"lone_lf", "<html>\n<HEAD>\n</HEAD>\n", "<HEAD>\n", "<html>\n<HEAD>\nA\nB\n</HEAD>\n"},
        // The odd line ends elsewhere stay as they were.
        {"mixed", "x\r<HEAD>\n</HEAD>\ny\r\n", "<HEAD>\n", "x\r<HEAD>\nA\nB\n</HEAD>\ny\r\n"},
        {"no_line_ends", "<HEAD></HEAD>", "<HEAD>", "<HEAD>A\r\nB\r\n</HEAD>"},
    };
    for (const Case &c : cases) {
        const PageText page = Load(c.page);
        EXPECT_EQ(page.Edited(InsertAfter(page, QString::fromLatin1(c.after), QStringLiteral("A\nB\n"))), c.expected)
            << c.name;
    }
}

TEST(PageText, ChangedPartIsWrittenInThePageEncoding)
{
    // "中文" in GBK, then a byte GBK cannot decode, which must survive.
    const QByteArray gbk = "\xD6\xD0\xCE\xC4\xFF<HEAD></HEAD>";
    const PageText page = Load(gbk);
    ASSERT_EQ(page.Codec(), PageCodec::Gbk);
    // Starts at -1 so that the 0 expected below proves the count was written.
    qsizetype unencodable = -1;
    EXPECT_EQ(page.Edited(InsertAfter(page, QStringLiteral("<HEAD>"), QStringLiteral("文")), &unencodable),
              "\xD6\xD0\xCE\xC4\xFF<HEAD>\xCE\xC4</HEAD>");
    EXPECT_EQ(unencodable, 0);

    // The emoji is two UTF-16 units but one character: it gives a single "?" and a count of 1.
    EXPECT_EQ(page.Edited(InsertAfter(page, QStringLiteral("<HEAD>"), QStringLiteral("\U0001F600")), &unencodable),
              "\xD6\xD0\xCE\xC4\xFF<HEAD>?</HEAD>");
    EXPECT_EQ(unencodable, 1);

    const PageText utf8 = Load("<HEAD>\xE4\xB8\xAD</HEAD>");
    ASSERT_EQ(utf8.Codec(), PageCodec::Utf8);
    EXPECT_EQ(utf8.Edited(InsertAfter(utf8, QStringLiteral("<HEAD>"), QStringLiteral("文"))),
              "<HEAD>\xE6\x96\x87\xE4\xB8\xAD</HEAD>");
}

TEST(PageText, EditNextToACharacterOutsideThePlaneKeepsItWhole)
{
    // U+1F600 and U+1F601 share their first UTF-16 unit.
    const PageText page = Load("a\xF0\x9F\x98\x80z");
    QString edited = page.Shown();
    // D83D DE00 becomes D83D DE01. Comparing unit by unit finds only the second one changed, and
    // half a pair encoded alone would not give F0 9F 98 81.
    edited.replace(QStringLiteral("\U0001F600"), QStringLiteral("\U0001F601"));
    EXPECT_EQ(page.Edited(edited), "a\xF0\x9F\x98\x81z");
}

TEST(PageText, DeletingAcrossLinesTakesTheirLineEndsAlong)
{
    const PageText page = Load("1\r\n2\r\n3\r\n");
    // Removing the shown "2\n" must remove three bytes, "2\r\n"; taking only two would leave a
    // stray CR or LF.
    EXPECT_EQ(page.Edited(QStringLiteral("1\n3\n")), "1\r\n3\r\n");
    EXPECT_EQ(page.Edited(QString()), "");
}

TEST(PageText, ACrMeetingAnLfAtTheEditStaysTwoLineEnds)
{
    // Each page has line ends of two kinds; the edit puts a CR of one right
    // before an LF of the other, which would read back as one line end.
    struct Case {
        const char *name;
        QByteArray page;
        QString edited;
        QByteArray expected;
    } cases[] = {
        {"new_cr_before_kept_lf", "a\rb\rc\nd", QStringLiteral("a\nb\ncX\n\nd"), "a\rb\rcX\r\n\nd"},
        {"kept_cr_before_new_lf", "a\nb\nc\rd", QStringLiteral("a\nb\nc\n\nXd"), "a\nb\nc\r\r\nXd"},
        {"deletion_joins_cr_and_lf", "a\rX\nb\nc\n", QStringLiteral("a\n\nb\nc\n"), "a\r\n\nb\nc\n"},
    };
    for (const Case &c : cases) {
        const PageText page = Load(c.page);
        const QByteArray saved = page.Edited(c.edited);
        EXPECT_EQ(saved, c.expected) << c.name;
        // Reading the saved bytes again must show the same number of lines; a merged CR and LF
        // would show one fewer.
        EXPECT_EQ(Load(saved).Shown(), c.edited) << c.name;
    }
}

TEST(PageText, ShownPositionCountsEachLineEndAsOneCharacter)
{
    struct Case {
        const char *name;
        QByteArray page;
        qsizetype byteOffset;
        qsizetype shown;
    } cases[] = {
        {"crlf", "a\r\nb\r\n</HEAD>", 6, 4},
        {"lone_lf_and_cr", "a\nb\r</HEAD>", 4, 4},
        {"gbk_pairs_are_one_character", "\xD6\xD0\r\n\xCE\xC4</HEAD>", 6, 3},
        {"utf8", "\xE4\xB8\xAD\r\n<HEAD>", 5, 2},
        {"not_found", "x", -1, -1},
    };
    for (const Case &c : cases) {
        const PageText page = Load(c.page);
        EXPECT_EQ(page.ShownPosition(c.byteOffset), c.shown) << c.name;
        if (c.shown >= 0)
            EXPECT_EQ(page.Shown().mid(c.shown, 1), QStringLiteral("<")) << c.name;
    }
}

TEST(PageText, UsualLineEndIsTheMostCommonOne)
{
    EXPECT_EQ(Load("a\r\nb\nc\r\n").LineEnd(), "\r\n");
    EXPECT_EQ(Load("a\nb\nc\r\n").LineEnd(), "\n");
    EXPECT_EQ(Load("a\rb\rc\n").LineEnd(), "\r");
    // On a tie CRLF wins. The LF inside a CRLF is not counted as a lone LF, or LF would lead here
    // by two to one.
    EXPECT_EQ(Load("a\nb\r\n").LineEnd(), "\r\n");
    EXPECT_EQ(Load("abc").LineEnd(), "\r\n");
}

} // namespace

// The four stylesheet variants from any field texts (a settings file can put
// anything into a field): each keeps its fixed frame of lines, carries one
// property line per qualifying field in table order with the text unchanged
// (in the two variants that become pages, with "<" escaped for CSS so that
// no text adds markup), and joins every line with CR LF.
// An input frees at most some 0.7 MB (eight 500-character texts of "<").
#define FUZZ_QUARANTINE_MB 4
#include "FuzzSupport.h"

#include "output/Contrast.h"
#include "output/ScrollbarColours.h"
#include "output/Stylesheet.h"

#include <vector>

namespace {

// The property lines a variant must carry: the rows of the classic rule but
// the base colour's, then the base colour's when the variant has it.
enum class Into { Stylesheet, Page };

QStringList Properties(const SlotTexts &texts, bool anyText, bool withBase, const char *baseEnd,
                       Into into = Into::Stylesheet)
{
    QStringList lines;
    lines.reserve(SlotCount);
    std::vector<ColourPart> rows;
    for (ColourPart part : ClassicPropertyOrder) {
        if (part != ColourPart::Base)
            rows.push_back(part);
    }
    if (withBase)
        rows.push_back(ColourPart::Base);
    for (ColourPart part : rows) {
        const QString &text = texts[part];
        if (anyText ? text.isEmpty() : text.size() < 6)
            continue;
        // One string a line: the harness's own allocations are most of a
        // run's otherwise.
        const QLatin1String property(InfoOf(part).propertyText), end(part == ColourPart::Base ? baseEnd : ";");
        QString line;
        line.reserve(property.size() + 4 * text.size() + end.size());
        line += property;
        if (into == Into::Page && text.contains(u'<'))
            line += QString(text).replace(u'<', QStringLiteral("\\3C "));
        else
            line += text;
        line += end;
        lines << line;
    }
    return lines;
}

std::string Describe(const QStringList &lines)
{
    return fuzz::Shown(lines.join(QStringLiteral("\u2424")));
}

void CheckFramed(const char *variant, const QStringList &lines, const QStringList &before,
                 const QStringList &properties, const QStringList &after)
{
    FUZZ_CHECK(lines == before + properties + after, std::string(variant) + ": " + Describe(lines));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const SlotTexts texts = fuzz::FieldTexts(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QString comment = WebsiteCommentLine();
    // Each text is made once and checked in every way below.
    const QStringList classicCode = CodeViewLines(texts);
    const QStringList exported = ExportLines(texts);
    const QStringList preview = PreviewLines(texts);
    const QStringList classicInsert = InsertionLines(texts, true);

    CheckFramed("code view", classicCode,
                {comment, QStringLiteral("<STYLE type=text/css>"), QStringLiteral("<!--"), QStringLiteral("BODY {")},
                Properties(texts, false, true, ";"),
                {QStringLiteral("}"), QStringLiteral("-->"), QStringLiteral("</STYLE>")});
    CheckFramed("export", exported, {QStringLiteral("BODY {")}, Properties(texts, false, false, ""),
                {QStringLiteral("}"), comment});
    FUZZ_CHECK(preview.size() >= 5, Describe(preview));
    CheckFramed("preview", preview.first(preview.size() - 1),
                {QStringLiteral("<html><head><meta http-equiv='Content-Type' content='text/html; charset=gb2312'>"),
                 QStringLiteral("<STYLE>"), QStringLiteral("BODY {")},
                Properties(texts, true, true, "", Into::Page), {QStringLiteral("}</STYLE>")});
    FUZZ_CHECK(preview.last().startsWith(QStringLiteral("</head><body"))
                   && preview.last().endsWith(QStringLiteral("</body></html>")),
               Describe(preview));
    for (bool head : {false, true}) {
        QStringList before{QLatin1String(StartMarker), QStringLiteral("<STYLE>"), QStringLiteral("BODY {")};
        if (head)
            before.prepend(QStringLiteral("<head>"));
        CheckFramed("insertion", head ? classicInsert : InsertionLines(texts, false), before,
                    Properties(texts, false, false, "", Into::Page),
                    {QStringLiteral("}"), QStringLiteral("</STYLE>"), comment, QLatin1String(EndMarker)});
    }

    // The modern form: the classic text unchanged in front, and a modern part
    // that no unusable field text changes at all (the same as with those
    // fields empty), printable ASCII with balanced brackets and no "<".
    FUZZ_CHECK(CodeViewLines(texts, StylesheetForm::Classic) == classicCode, "classic code view");
    FUZZ_CHECK(ExportLines(texts, StylesheetForm::Classic) == exported, "classic export");
    FUZZ_CHECK(PreviewLines(texts, StylesheetForm::Classic) == preview, "classic preview");
    const QStringList modern = ModernRuleLines(texts);
    SlotTexts usable;
    for (int slot = 1; slot <= SlotCount; ++slot)
        usable[slot] = SlotColour(texts[slot]) ? texts[slot] : QString();
    // (With every text usable or empty there is nothing to leave out.)
    FUZZ_CHECK(usable == texts || modern == ModernRuleLines(usable), Describe(modern));
    // Brackets balance over the whole part (the forced-colours block spans
    // lines), parentheses and quotes on each line.
    int braces = 0;
    for (const QString &line : modern) {
        int parens = 0;
        for (QChar c : line) {
            FUZZ_CHECK(c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'<' && c != u'\\', Describe(modern));
            braces += c == u'{' ? 1 : c == u'}' ? -1 : 0;
            parens += c == u'(' ? 1 : c == u')' ? -1 : 0;
            FUZZ_CHECK(braces >= 0 && parens >= 0, fuzz::Shown(line));
        }
        FUZZ_CHECK(parens == 0 && line.count(u'"') % 2 == 0 && line.count(u'\'') % 2 == 0, fuzz::Shown(line));
    }
    FUZZ_CHECK(braces == 0, Describe(modern));
    FUZZ_CHECK(CodeViewLines(texts, StylesheetForm::Modern)
                   == classicCode + QStringList{QStringLiteral("<STYLE type=text/css>")} + modern
                          + QStringList{QStringLiteral("</STYLE>")},
               "modern code view");
    FUZZ_CHECK(InsertionLines(texts, true, StylesheetForm::Modern)
                   == classicInsert.mid(0, classicInsert.size() - 2) + QStringList{QStringLiteral("<STYLE>")} + modern
                          + QStringList{QStringLiteral("</STYLE>")} + classicInsert.mid(classicInsert.size() - 2),
               "modern insertion");

    // Joined: every line followed by CR LF, the last one too.
    const QString joined = JoinLines(classicCode);
    FUZZ_CHECK(joined == classicCode.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), fuzz::Shown(joined));
    return 0;
}

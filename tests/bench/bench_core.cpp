// The core's pure work, each beside an anchor measured in the same run:
//   list file of 99 schemes  read and written   anchor: split / join of the same lines
//   the four stylesheet variants                anchor: joining a list of as many lines
//   insertion into a 1 MB and a 100 MB page     anchor: one copy of the page in memory
//   the other formats (vars, dtcg, tailwind, gpl) with a dark twin, and CSS colour texts read
//   every variant and format with a twin and three named themes, every state set
// The insertion runs on two pages: one with an earlier block at the top (the
// search stops once every pattern is found) and one in which nothing is
// found, so that the whole page is searched.
#include "tests/DrawnColours.h"
#include "base/ColourParts.h"
#include "base/CssColour.h"
#include "base/Gbk.h"
#include "output/ColourFormats.h"
#include "output/PageInsertion.h"
#include "output/Stylesheet.h"
#include "schemes/SchemeListFile.h"
#include "tests/PartTexts.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

SlotTexts Colours()
{
    using P = ColourPart;
    return Parts({{P::Highlight, "FFFFFF"},
                  {P::Arrow, "000000"},
                  {P::DarkShadow, "000000"},
                  {P::Face, "D4D0C8"},
                  {P::Light3d, "D4D0C8"},
                  {P::Shadow, "808080"},
                  {P::Track, "C0C0C0"},
                  {P::Base, "FF0000"}});
}

// 99 schemes, as full as the table holds, with Chinese names of 4 characters.
QList<SchemeRecord> NinetyNine()
{
    QList<SchemeRecord> records;
    for (int i = 1; i <= 99; ++i)
        records.append(
            {QStringLiteral("方案%1").arg(i, 2, 10, QLatin1Char('0')),
             LinesOf(ListFileParts, {"FFFFFF", "000000", "(null)", "D4D0C8", "D4D0C8", "808080", "C0C0C0"})});
    return records;
}

void BM_ReadList99(benchmark::State &state)
{
    const QByteArray bytes = SerializeSchemeList(NinetyNine());
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseSchemeList(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadList99)->Unit(benchmark::kMicrosecond);

// Anchor: the least any reader does, the bytes cut into lines.
void BM_SplitList99Anchor(benchmark::State &state)
{
    const QByteArray bytes = SerializeSchemeList(NinetyNine());
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes.split('\n'));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_SplitList99Anchor)->Unit(benchmark::kMicrosecond);

void BM_WriteList99(benchmark::State &state)
{
    const QList<SchemeRecord> records = NinetyNine();
    for (auto _ : state)
        benchmark::DoNotOptimize(SerializeSchemeList(records));
}
BENCHMARK(BM_WriteList99)->Unit(benchmark::kMicrosecond);

// Save as: the 99th scheme appended to a list of 98.
void BM_AppendTo98(benchmark::State &state)
{
    QList<SchemeRecord> records = NinetyNine();
    const SchemeRecord last = records.takeLast();
    const QByteArray list = SerializeSchemeList(records);
    for (auto _ : state)
        benchmark::DoNotOptimize(AppendRecord(list, last.name, last.colours));
}
BENCHMARK(BM_AppendTo98)->Unit(benchmark::kMicrosecond);

// Anchor: the same 792 lines, already encoded, joined with CR LF.
void BM_JoinList99Anchor(benchmark::State &state)
{
    QList<QByteArray> lines;
    for (const SchemeRecord &r : NinetyNine()) {
        lines << ToGbk(r.name);
        for (ColourPart part : ListFileParts)
            lines << r.colours[part].toLatin1();
    }
    for (auto _ : state) {
        QByteArray bytes;
        for (const QByteArray &line : lines)
            bytes += "\r\n" + line;
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_JoinList99Anchor)->Unit(benchmark::kMicrosecond);

// Each variant as its command makes it: the lines from the fields, joined,
// and for the files encoded.
void BM_CodeView(benchmark::State &state)
{
    const SlotTexts texts = Colours();
    for (auto _ : state)
        benchmark::DoNotOptimize(JoinLines(CodeViewLines(texts)));
}
BENCHMARK(BM_CodeView)->Unit(benchmark::kMicrosecond);

void BM_Export(benchmark::State &state)
{
    const SlotTexts texts = Colours();
    for (auto _ : state)
        benchmark::DoNotOptimize(ToGbk(JoinLines(ExportLines(texts))));
}
BENCHMARK(BM_Export)->Unit(benchmark::kMicrosecond);

void BM_Preview(benchmark::State &state)
{
    const SlotTexts texts = Colours();
    for (auto _ : state)
        benchmark::DoNotOptimize(ToGbk(JoinLines(PreviewLines(texts))));
}
BENCHMARK(BM_Preview)->Unit(benchmark::kMicrosecond);

void BM_Insertion(benchmark::State &state)
{
    const SlotTexts texts = Colours();
    for (auto _ : state)
        benchmark::DoNotOptimize(JoinLines(InsertionLines(texts, true)));
}
BENCHMARK(BM_Insertion)->Unit(benchmark::kMicrosecond);

// The same four in the modern form: the classic text and the rules that
// today's engines draw. The sizes go with the figures as counters.
template <typename Make> void ModernVariant(benchmark::State &state, Make make)
{
    const SlotTexts texts = Colours();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray text = make(texts);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = double(bytes);
}
void BM_CodeViewModern(benchmark::State &state)
{
    ModernVariant(state,
                  [](const SlotTexts &t) { return JoinLines(CodeViewLines(t, StylesheetForm::Modern)).toLatin1(); });
}
BENCHMARK(BM_CodeViewModern)->Unit(benchmark::kMicrosecond);
void BM_ExportModern(benchmark::State &state)
{
    ModernVariant(state, [](const SlotTexts &t) { return ToGbk(JoinLines(ExportLines(t, StylesheetForm::Modern))); });
}
BENCHMARK(BM_ExportModern)->Unit(benchmark::kMicrosecond);
void BM_PreviewModern(benchmark::State &state)
{
    ModernVariant(state, [](const SlotTexts &t) { return ToGbk(JoinLines(PreviewLines(t, StylesheetForm::Modern))); });
}
BENCHMARK(BM_PreviewModern)->Unit(benchmark::kMicrosecond);
void BM_InsertionModern(benchmark::State &state)
{
    ModernVariant(state, [](const SlotTexts &t) {
        return JoinLines(InsertionLines(t, true, StylesheetForm::Modern)).toLatin1();
    });
}
BENCHMARK(BM_InsertionModern)->Unit(benchmark::kMicrosecond);

// The four with every choice of the modern style window set; the scope has
// three selectors, so every pseudo-element rule is written three times.
const ModernStyle EveryChoice =
    Style(0x3366CC, 0x112233, 12, QStringLiteral(".sidebar, pre, div[data-x='a,b'] > textarea"), true);
void BM_CodeViewModernEveryChoice(benchmark::State &state)
{
    ModernVariant(state, [](const SlotTexts &t) {
        return JoinLines(CodeViewLines(t, StylesheetForm::Modern, EveryChoice)).toLatin1();
    });
}
BENCHMARK(BM_CodeViewModernEveryChoice)->Unit(benchmark::kMicrosecond);
void BM_ExportModernEveryChoice(benchmark::State &state)
{
    ModernVariant(state, [](const SlotTexts &t) {
        return ToGbk(JoinLines(ExportLines(t, StylesheetForm::Modern, EveryChoice)));
    });
}
BENCHMARK(BM_ExportModernEveryChoice)->Unit(benchmark::kMicrosecond);
void BM_PreviewModernEveryChoice(benchmark::State &state)
{
    ModernVariant(state, [](const SlotTexts &t) {
        return ToGbk(JoinLines(PreviewLines(t, StylesheetForm::Modern, EveryChoice)));
    });
}
BENCHMARK(BM_PreviewModernEveryChoice)->Unit(benchmark::kMicrosecond);
void BM_InsertionModernEveryChoice(benchmark::State &state)
{
    ModernVariant(state, [](const SlotTexts &t) {
        return JoinLines(InsertionLines(t, true, StylesheetForm::Modern, EveryChoice)).toLatin1();
    });
}
BENCHMARK(BM_InsertionModernEveryChoice)->Unit(benchmark::kMicrosecond);
// Every choice and a dark twin: the drawing twice over.
void BM_ExportModernEveryChoiceWithTwin(benchmark::State &state)
{
    static const ModernStyle twin = [] {
        ModernStyle style = EveryChoice;
        SlotTexts dark;
        const char *colours[] = {"505050", "E0E0E0", "000000", "303030", "404040", "202020", "101010"};
        for (int k = 1; k <= 7; ++k)
            dark[k] = QLatin1String(colours[k - 1]);
        style.dark = dark;
        return style;
    }();
    ModernVariant(state,
                  [](const SlotTexts &t) { return ToGbk(JoinLines(ExportLines(t, StylesheetForm::Modern, twin))); });
}
BENCHMARK(BM_ExportModernEveryChoiceWithTwin)->Unit(benchmark::kMicrosecond);
void BM_PreviewModernEveryChoiceWithTwin(benchmark::State &state)
{
    static const ModernStyle twin = [] {
        ModernStyle style = EveryChoice;
        SlotTexts dark;
        dark[8] = QStringLiteral("303030");
        style.dark = dark;
        return style;
    }();
    ModernVariant(state,
                  [](const SlotTexts &t) { return ToGbk(JoinLines(PreviewLines(t, StylesheetForm::Modern, twin))); });
}
BENCHMARK(BM_PreviewModernEveryChoiceWithTwin)->Unit(benchmark::kMicrosecond);
// The thin bar without buttons, scoped to one selector.
void BM_ExportModernThinScoped(benchmark::State &state)
{
    static const ModernStyle thin = Style(0x3366CC, 0x112233, 8, QStringLiteral(".sidebar"), true);
    ModernVariant(state,
                  [](const SlotTexts &t) { return ToGbk(JoinLines(ExportLines(t, StylesheetForm::Modern, thin))); });
}
BENCHMARK(BM_ExportModernThinScoped)->Unit(benchmark::kMicrosecond);
// The classic sizes, for the table.
void BM_ClassicSizes(benchmark::State &state)
{
    const SlotTexts t = Colours();
    for (auto _ : state)
        benchmark::DoNotOptimize(t);
    state.counters["code_view"] = double(JoinLines(CodeViewLines(t)).toLatin1().size());
    state.counters["export"] = double(ToGbk(JoinLines(ExportLines(t))).size());
    state.counters["preview"] = double(ToGbk(JoinLines(PreviewLines(t))).size());
    state.counters["insertion"] = double(JoinLines(InsertionLines(t, true)).toLatin1().size());
}
BENCHMARK(BM_ClassicSizes)->Iterations(1);

// Anchor: a list of as many lines as the code window's joined the same way.
void BM_JoinLinesAnchor(benchmark::State &state)
{
    const QStringList lines = CodeViewLines(Colours());
    for (auto _ : state)
        benchmark::DoNotOptimize(lines.join(QStringLiteral("\r\n")));
}
BENCHMARK(BM_JoinLinesAnchor)->Unit(benchmark::kMicrosecond);

// A page of `size` bytes of ordinary text, some of it Chinese. With
// `earlierBlock` its head carries a block from an earlier insertion;
// without, it has no head tag and no marker, so nothing is found.
QByteArray Page(qsizetype size, bool earlierBlock)
{
    const QByteArray head =
        earlierBlock ? QByteArray("<html>\r\n<head>\r\n<!--start insert tavrel-->\r\n<STYLE>\r\nBODY {\r\n"
                                  "SCROLLBAR-FACE-COLOR:#000000;\r\n}\r\n</STYLE>\r\n<!--end insert tavrel-->\r\n"
                                  "<title>A long page</title>\r\n</head>\r\n<body>\r\n")
                     : QByteArray("<html>\r\n<body>\r\n");
    const QByteArray line = QStringLiteral("<p class=\"note\">Ordinary text of a long page, with a link "
                                           "<a href=\"next.htm\">onwards</a> and 一些中文文字。</p>\r\n")
                                .toUtf8();
    QByteArray page = head;
    page.reserve(size);
    while (page.size() + line.size() < size)
        page += line;
    page += QByteArray(size - page.size(), ' ');
    return page;
}

// The insert command's decision and edit on the page in memory. The copy it
// works on is made outside the timing.
void BM_InsertIntoPage(benchmark::State &state)
{
    const QByteArray page = Page(state.range(0), state.range(1) != 0);
    const SlotTexts texts = Colours();
    for (auto _ : state) {
        state.PauseTiming();
        QByteArray copy(page.constData(), page.size());
        state.ResumeTiming();
        benchmark::DoNotOptimize(InsertIntoPage(std::move(copy), texts));
    }
    state.SetBytesProcessed(state.iterations() * page.size());
}
BENCHMARK(BM_InsertIntoPage)
    ->ArgsProduct({{1 << 20, 100 << 20}, {1, 0}})
    ->ArgNames({"bytes", "earlier_block"})
    ->Unit(benchmark::kMillisecond);

// Anchor: one plain copy of the page in memory.
void BM_CopyPageAnchor(benchmark::State &state)
{
    const QByteArray page = Page(state.range(0), false);
    QByteArray target(page.size(), Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(target.data(), page.constData(), size_t(page.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * page.size());
}
BENCHMARK(BM_CopyPageAnchor)->Arg(1 << 20)->Arg(100 << 20)->ArgName("bytes")->Unit(benchmark::kMillisecond);

} // namespace

// The other formats, for a full scheme with a dark twin, as tavrel-css
// writes them (made, joined, UTF-8).
void FormatBench(benchmark::State &state, ColourFormat format, bool everyChoice)
{
    SlotTexts dark = Colours();
    for (int k = 1; k <= 7; ++k)
        dark[k] = QStringLiteral("%1%1%1").arg(k * 0x11, 2, 16, QLatin1Char('0'));
    ModernStyle style;
    if (everyChoice)
        style = Style(0x3366CC, 0x224488, 8, QStringLiteral(".sidebar, pre"), true);
    style.dark = dark;
    const FormatColours colours{Colours(), style, QStringLiteral("grey")};
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray text = ColourFormatText(format, colours);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK_CAPTURE(FormatBench, vars, ColourFormat::Vars, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FormatBench, dtcg, ColourFormat::Dtcg, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FormatBench, tailwind, ColourFormat::Tailwind, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FormatBench, gpl, ColourFormat::Gpl, false)->Unit(benchmark::kMicrosecond);
// With every choice of the modern form as well.
BENCHMARK_CAPTURE(FormatBench, vars_every_choice, ColourFormat::Vars, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FormatBench, tailwind_every_choice, ColourFormat::Tailwind, true)->Unit(benchmark::kMicrosecond);

// A site with a twin and three named themes, every state set in each: the
// main scheme's, the twin's own and each theme's own, under each condition
// of the twin.
ModernStyle ThemedStyle(DarkWhen when)
{
    ModernStyle style = Style(0x3366CC, 0x112233, 12, QStringLiteral(".sidebar, pre, div[data-x='a,b'] > textarea"), true);
    style.colours[ColourPart::Corner] = 0x445566;
    style.colours[ColourPart::Page] = 0xFFFFFF;
    SlotTexts dark = Colours();
    for (int k = 1; k <= 7; ++k)
        dark[k] = QStringLiteral("%1%1%1").arg(k * 0x11, 2, 16, QLatin1Char('0'));
    style.dark = dark;
    style.darkWhen = when;
    style.darkSelector = when == DarkWhen::Selector ? QStringLiteral(".dark, [data-bs-theme=dark]") : QString();
    style.darkColours[ColourPart::Hover] = 0x505050;
    style.darkColours[ColourPart::Pressed] = 0x606060;
    const char *selectors[] = {"[data-theme=forest]", "[data-theme=sea]", ".light-panel"};
    for (int i = 0; i < 3; ++i) {
        SiteTheme theme{QLatin1String(selectors[i]), Colours(), {}, {}};
        theme.texts[ColourPart::Face] = QStringLiteral("%1%1%1").arg(0x40 + i * 0x20, 2, 16, QLatin1Char('0'));
        theme.colours[ColourPart::Hover] = Rgb(0x102030 * (i + 1));
        theme.colours[ColourPart::Pressed] = Rgb(0x201000 * (i + 1));
        style.themes << theme;
    }
    return style;
}

void ThemedVariant(benchmark::State &state, int variant, DarkWhen when)
{
    const ModernStyle style = ThemedStyle(when);
    ModernVariant(state, [&](const SlotTexts &t) {
        switch (variant) {
        case 0: return JoinLines(CodeViewLines(t, StylesheetForm::Modern, style)).toLatin1();
        case 1: return ToGbk(JoinLines(ExportLines(t, StylesheetForm::Modern, style)));
        case 2: return ToGbk(JoinLines(PreviewLines(t, StylesheetForm::Modern, style)));
        default: return JoinLines(InsertionLines(t, true, StylesheetForm::Modern, style)).toLatin1();
        }
    });
}
BENCHMARK_CAPTURE(ThemedVariant, code_view, 0, DarkWhen::Os)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ThemedVariant, export_os, 1, DarkWhen::Os)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ThemedVariant, export_color_scheme, 1, DarkWhen::ColorScheme)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ThemedVariant, export_selector, 1, DarkWhen::Selector)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ThemedVariant, preview, 2, DarkWhen::Os)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ThemedVariant, insertion, 3, DarkWhen::Os)->Unit(benchmark::kMicrosecond);

void ThemedFormat(benchmark::State &state, ColourFormat format)
{
    const FormatColours colours{Colours(), ThemedStyle(DarkWhen::Os), QStringLiteral("grey")};
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray text = ColourFormatText(format, colours);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK_CAPTURE(ThemedFormat, vars, ColourFormat::Vars)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ThemedFormat, dtcg, ColourFormat::Dtcg)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ThemedFormat, tailwind, ColourFormat::Tailwind)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ThemedFormat, gpl, ColourFormat::Gpl)->Unit(benchmark::kMicrosecond);

// The check's pairs of every scheme and state.
void ThemedCheckPairs(benchmark::State &state)
{
    const ModernStyle style = ThemedStyle(DarkWhen::Os);
    const SlotTexts texts = Colours();
    qsizetype pairs = 0;
    for (auto _ : state) {
        const QList<ContrastPair> found = ModernContrastPairs(texts, style);
        pairs = found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["pairs"] = double(pairs);
}
BENCHMARK(ThemedCheckPairs)->Unit(benchmark::kMicrosecond);

// One CSS colour text to its six digits; the last two lie outside sRGB
// and go through the gamut mapping.
void CssColourBench(benchmark::State &state, const char *text)
{
    const QString colour = QString::fromLatin1(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseCssColour(colour));
}
BENCHMARK_CAPTURE(CssColourBench, hex, "#3366cc")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(CssColourBench, name, "cornflowerblue")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(CssColourBench, rgb, "rgb(51 102 204)")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(CssColourBench, hsl, "hsl(220deg 60% 50%)")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(CssColourBench, lab, "lab(44 10 -55)")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(CssColourBench, oklch, "oklch(0.55 0.15 260)")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(CssColourBench, p3, "color(display-p3 0.25 0.4 0.78)")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(CssColourBench, oklch_mapped, "oklch(0.7 0.4 150)")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(CssColourBench, p3_mapped, "color(display-p3 1 0 0)")->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();

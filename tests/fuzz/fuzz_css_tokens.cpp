// The CSS tokenizer and rule reader. Input: a stylesheet. Read from a
// device in small pieces it gives the same events, at the same places, as
// read whole from memory; rules and at-rules open and close in pairs;
// places only move forward; and the check over it neither crashes nor
// reports a place outside the text.
#include "FuzzSupport.h"

#include "output/CssLint.h"
#include "output/CssRules.h"

#include <QBuffer>

#include <string>
#include <vector>

namespace {

class Recorder : public CssRuleVisitor {
public:
    std::vector<std::string> events;
    int depth = 0;
    CssPosition last;
    bool backwards = false;

    void Note(CssPosition p)
    {
        if (p.line < last.line || (p.line == last.line && p.column < last.column))
            backwards = true;
        last = p;
    }
    static std::string At(CssPosition p) { return std::to_string(p.line) + ':' + std::to_string(p.column); }
    static std::string Text(const std::vector<CssToken> &tokens)
    {
        std::string text;
        for (const CssToken &t : tokens)
            text += CssTokenText(t) + '|';
        return text;
    }
    void BeginStyleRule(const std::vector<CssToken> &prelude, CssPosition p) override
    {
        Note(p);
        ++depth;
        events.push_back("rule " + Text(prelude) + At(p));
    }
    void EndStyleRule() override
    {
        --depth;
        events.push_back("end");
    }
    void BeginAtRule(const std::string &name, const std::vector<CssToken> &prelude, CssPosition p) override
    {
        Note(p);
        ++depth;
        events.push_back("at " + name + Text(prelude) + At(p));
    }
    void EndAtRule() override
    {
        --depth;
        events.push_back("end");
    }
    void AtStatement(const std::string &name, const std::vector<CssToken> &prelude, CssPosition p) override
    {
        Note(p);
        events.push_back("statement " + name + Text(prelude) + At(p));
    }
    void Declaration(const CssDeclaration &d) override
    {
        Note(d.position);
        events.push_back("decl " + d.name + Text(d.value) + (d.important ? "!" : "") + At(d.position));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray css(reinterpret_cast<const char *>(data), qsizetype(size));
    Recorder whole;
    {
        CssInput input(css);
        ParseCssStylesheet(input, whole);
    }
    FUZZ_CHECK(whole.depth == 0, fuzz::Shown(css));
    FUZZ_CHECK(!whole.backwards, fuzz::Shown(css));
    for (qsizetype chunk : {1, 5}) {
        QBuffer buffer(&css);
        buffer.open(QIODevice::ReadOnly);
        CssInput input(&buffer, chunk);
        Recorder pieces;
        ParseCssStylesheet(input, pieces);
        FUZZ_CHECK(pieces.events == whole.events, "in pieces of " + std::to_string(chunk) + ": " + fuzz::Shown(css));
    }
    const qint64 lines = css.count('\n') + css.count('\r') + 1;
    for (const LintFinding &f : LintStylesheet(css, QStringLiteral("f.css")))
        FUZZ_CHECK(f.line >= 1 && f.line <= lines && f.column >= 1 && f.column <= css.size() + 1,
                   fuzz::Shown(css) + " " + LintFindingLine(f).toStdString());
    return 0;
}

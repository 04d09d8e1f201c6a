// The CSS tokenizer and rule reader. Input: a stylesheet. Read from a
// device in small pieces it gives the same events, at the same places, as
// read whole from memory; rules and at-rules open and close in pairs;
// places only move forward; and the check over it neither crashes nor
// reports a place outside the text. A reader that wants only some
// properties gets the same events less the declarations it passed over.
#include "FuzzSupport.h"

#include "web/CssLint.h"
#include "web/CssRules.h"

#include <QBuffer>

#include <optional>
#include <string>
#include <vector>

namespace {

// The properties the choosy reader wants: short names such as "a" in
// "a:hover { }" are passed over, so rules that start like declarations
// are read again.
bool Wanted(const std::string &name)
{
    return name.size() % 2 == 0;
}

class Recorder : public CssRuleVisitor {
public:
    explicit Recorder(bool choosy = false)
        : m_choosy(choosy)
    {}
    std::vector<std::string> events;
    std::vector<std::string> wantedEvents; // without the declarations Wanted passes over
    int depth = 0;
    CssPosition last;
    bool backwards = false;

    void Note(CssPosition p)
    {
        if (p.line < last.line || (p.line == last.line && p.column < last.column))
            backwards = true;
        last = p;
    }
    void Push(std::string event, bool wanted = true)
    {
        if (wanted)
            wantedEvents.push_back(event);
        events.push_back(std::move(event));
    }
    bool WantsDeclaration(const std::string &name) override { return !m_choosy || Wanted(name); }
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
        Push("rule " + Text(prelude) + At(p));
    }
    void EndStyleRule() override
    {
        --depth;
        Push("end");
    }
    void BeginAtRule(const std::string &name, const std::vector<CssToken> &prelude, CssPosition p) override
    {
        Note(p);
        ++depth;
        Push("at " + name + Text(prelude) + At(p));
    }
    void EndAtRule() override
    {
        --depth;
        Push("end");
    }
    void AtStatement(const std::string &name, const std::vector<CssToken> &prelude, CssPosition p) override
    {
        Note(p);
        Push("statement " + name + Text(prelude) + At(p));
    }
    void Declaration(const CssDeclaration &d) override
    {
        Note(d.position);
        Push("decl " + d.name + Text(d.value) + (d.important ? "!" : "") + At(d.position), Wanted(d.name));
    }

private:
    bool m_choosy = false;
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
        buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered); // each read reaches the buffer itself
        CssInput input(&buffer, chunk);
        Recorder pieces;
        ParseCssStylesheet(input, pieces);
        FUZZ_CHECK(pieces.events == whole.events, "in pieces of " + std::to_string(chunk) + ": " + fuzz::Shown(css));
    }
    for (qsizetype chunk : {0, 1, 5}) {
        QBuffer buffer(&css);
        buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered); // each read reaches the buffer itself
        std::optional<CssInput> input;
        if (chunk == 0)
            input.emplace(css);
        else
            input.emplace(&buffer, chunk);
        Recorder choosy(true);
        ParseCssStylesheet(*input, choosy);
        FUZZ_CHECK(choosy.events == whole.wantedEvents,
                   "choosy, in pieces of " + std::to_string(chunk) + ": " + fuzz::Shown(css));
    }
    const qint64 lines = css.count('\n') + css.count('\r') + 1;
    for (const LintFinding &f : LintStylesheet(css, QStringLiteral("f.css")))
        FUZZ_CHECK(f.line >= 1 && f.line <= lines && f.column >= 1 && f.column <= css.size() + 1,
                   fuzz::Shown(css) + " " + LintFindingLine(f).toStdString());
    return 0;
}

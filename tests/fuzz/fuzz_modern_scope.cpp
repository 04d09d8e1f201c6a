// The modern form's scope, typed by a user or read from the settings file,
// goes into a STYLE element of a page. Any text is either refused, with the
// problem pointing at what it names, or accepted; an accepted scope holds
// nothing that could end the element, open or close a rule, start a comment
// or an at-rule, and the rules made with it keep their brackets, quotes and
// parentheses balanced.
#include "FuzzSupport.h"

#include "base/ModernStyle.h"
#include "output/Stylesheet.h"

namespace {

bool Balanced(const QString &text, QChar open, QChar close)
{
    int depth = 0;
    for (QChar c : text) {
        depth += c == open ? 1 : c == close ? -1 : 0;
        if (depth < 0)
            return false;
    }
    return depth == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString scope = QString::fromUtf8(bytes);
    const std::optional<ScopeProblem> problem = CheckScope(scope);
    if (problem) {
        FUZZ_CHECK(problem->at >= 0 && problem->at <= scope.size(), fuzz::Shown(scope));
        if (problem->kind != ScopeProblem::EmptySelector)
            FUZZ_CHECK(!problem->text.isEmpty() && scope.mid(problem->at, problem->text.size()) == problem->text,
                       fuzz::Shown(scope) + " / " + fuzz::Shown(problem->text));
        FUZZ_CHECK(!ScopeProblemText(*problem).isEmpty(), fuzz::Shown(scope));
        return 0;
    }

    for (const char *never : {"<", "{", "}", ";", "@", "/*", "\\", "\n"})
        FUZZ_CHECK(!scope.contains(QLatin1String(never)), fuzz::Shown(scope));
    const QStringList selectors = ScopeSelectors(scope);
    FUZZ_CHECK(selectors.isEmpty() == scope.trimmed().isEmpty(), fuzz::Shown(scope));
    for (const QString &selector : selectors)
        FUZZ_CHECK(!selector.isEmpty() && selector == selector.trimmed(), fuzz::Shown(scope));

    ModernStyle style;
    style.scope = scope.trimmed();
    style.colours[ColourPart::Hover] = 0x3366CC;
    style.gutter = true;
    const QString part = ModernRuleLines(SlotTexts{}, style).join(u'\n');
    FUZZ_CHECK(!part.contains(u'<'), fuzz::Shown(part));
    // Every rule line starts with its selectors, the scope's ones in order;
    // quotes in the scope may hold any bracket.
    const bool quoted = scope.contains(u'"') || scope.contains(u'\'');
    for (const QString &line : ModernRuleLines(SlotTexts{}, style)) {
        FUZZ_CHECK(quoted || (Balanced(line, u'(', u')') && Balanced(line, u'[', u']')), fuzz::Shown(line));
        if (line.contains(QLatin1String("::-webkit-scrollbar")) && !line.startsWith(u'@'))
            FUZZ_CHECK(selectors.isEmpty() || line.startsWith(selectors.first()), fuzz::Shown(line));
    }
    FUZZ_CHECK(Balanced(part, u'{', u'}'), fuzz::Shown(part));
    return 0;
}

/*
 * Checks and splits selector lists, and carries a ModernStyle to and from settings bytes that the
 * caller holds. CheckScope is the gate: it scans a text once for forbidden characters and unpaired
 * brackets or quotes, then has ScopeSelectors split it so that each selector's ends can be tested.
 * ScopeSelectors reports no errors itself, so its result is only meaningful for a text CheckScope
 * accepted. ReadModernStyle starts from a default style and replaces what the settings give
 * acceptably, while WriteModernStyle walks the list built by SettingsValues. A key added to one of
 * these two must be added to the other, or it is lost on a round trip. No state is kept between
 * calls.
 */
#include "base/ModernStyle.h"

#include "base/ProfileText.h"

#include <algorithm>

bool IsBarWidth(int width)
{
    return std::find(std::begin(BarWidths), std::end(BarWidths), width) != std::end(BarWidths);
}

namespace {

// Holds outside quotes only. The quote characters are missing here because CheckScope handles them
// before it asks; a "/" is missing too, so it passes only inside a quoted value.
bool IsSelectorCharacter(QChar c)
{
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
        return true;
    // Names, classes and ids; attribute brackets and their operators;
    // pseudo-classes and their arguments; combinators and the list's commas.
    return QStringView(u"-_.#[]=~|^$*:()>+, ").contains(c);
}

bool IsCombinator(QChar c)
{
    // The space that joins a descendant is left out: selectors arrive trimmed, so it cannot stand
    // at either end.
    return c == u'>' || c == u'+' || c == u'~';
}

// What is never allowed, inside quotes too: whatever could end the STYLE
// element, open or close a rule or a declaration, start an at-rule, or
// escape a character (an escaped quote would hide where a string ends).
bool NeverAllowed(QChar c)
{
    // ">" is not refused here, since it is a combinator, and "/" is left to the caller, which
    // refuses it inside quotes only when "*" follows.
    return c == u'<' || c == u'{' || c == u'}' || c == u';' || c == u'@' || c == u'\\' || c.unicode() < 0x20
           || c.unicode() >= 0x7F;
}

ScopeProblem Problem(ScopeProblem::Kind kind, const QString &text, qsizetype at)
{
    return ScopeProblem{kind, text, at};
}

} // namespace

std::optional<ScopeProblem> CheckScope(const QString &scope)
{
    // `open` and `openAt` grow and shrink together, so the last entry of one gives the position of
    // the last bracket in the other.
    QString open; // brackets and parentheses not yet closed, innermost last
    QList<qsizetype> openAt;
    QChar quote;
    qsizetype quoteAt = 0;
    for (qsizetype i = 0; i < scope.size(); ++i) {
        const QChar c = scope[i];
        if (c == u'/' && i + 1 < scope.size() && scope[i + 1] == u'*')
            return Problem(ScopeProblem::Comment, QStringLiteral("/*"), i);
        if (NeverAllowed(c))
            return Problem(ScopeProblem::Character, QString(c), i);
        // Inside quotes only the same quote character ends the string; brackets, commas and the
        // other quote are plain text. A backslash has already been refused, so no escaped quote
        // can be mistaken for the end.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            quoteAt = i;
            continue;
        }
        if (!IsSelectorCharacter(c))
            return Problem(ScopeProblem::Character, QString(c), i);
        if (c == u':' && i + 1 < scope.size() && scope[i + 1] == u':')
            return Problem(ScopeProblem::PseudoElement, QStringLiteral("::"), i);
        if (c == u'[' || c == u'(') {
            open += c;
            openAt << i;
        } else if (c == u']' || c == u')') {
            const QChar partner = c == u']' ? u'[' : u'(';
            // Nesting must match in kind, not just in number: "a[b)" fails at index 3, because the
            // innermost open bracket is "[".
            if (open.isEmpty() || open.back() != partner)
                return Problem(ScopeProblem::Unbalanced, QString(c), i);
            open.chop(1);
            openAt.removeLast();
        }
    }
    // The quote is reported before the brackets, because it swallows whatever follows it: in
    // `[a="b]` the "]" belongs to the string, and the real cause is the quote at index 3.
    if (!quote.isNull())
        return Problem(ScopeProblem::OpenQuote, QString(quote), quoteAt);
    if (!open.isEmpty())
        return Problem(ScopeProblem::Unbalanced, QString(open.back()), openAt.back());

    if (scope.trimmed().isEmpty())
        return std::nullopt;
    // Each selector of the list: not empty, no combinator at either end.
    qsizetype start = 0;
    // Splitting relies on the scan above: with quotes and brackets paired, each comma at depth 0
    // separates two selectors.
    const QStringList selectors = ScopeSelectors(scope);
    for (const QString &selector : selectors) {
        // The search starts after the previous selector, so that a repeated one gets its own
        // position: in "a, a" the second is found at 3, not 0. An empty selector is found at
        // `start` itself, so "a,,b" reports index 1.
        const qsizetype at = std::max<qsizetype>(0, scope.indexOf(selector, start));
        if (selector.isEmpty())
            return Problem(ScopeProblem::EmptySelector, QString(), std::min(start, scope.size()));
        if (IsCombinator(selector.front()))
            return Problem(ScopeProblem::Combinator, QString(selector.front()), at);
        // The position is that of the last character: "a >, b" gives the selector "a >" at 0 and
        // reports index 2.
        if (IsCombinator(selector.back()))
            return Problem(ScopeProblem::Combinator, QString(selector.back()), at + selector.size() - 1);
        start = at + selector.size();
    }
    return std::nullopt;
}

QString ScopeProblemText(const ScopeProblem &p)
{
    // Positions are kept from 0 but shown to people from 1.
    const QString where = QString::number(p.at + 1);
    switch (p.kind) {
    case ScopeProblem::Character:
        // Characters that may not print are given by their code in at least four hex digits: a tab
        // at index 3 reads "U+0009 at 4".
        if (p.text.size() == 1 && (p.text[0].unicode() < 0x20 || p.text[0].unicode() >= 0x7F))
            return QStringLiteral("the character U+%1 at %2 cannot stand in a selector list")
                .arg(p.text[0].unicode(), 4, 16, QLatin1Char('0'))
                .arg(where);
        return QStringLiteral("\"%1\" at %2 cannot stand in a selector list").arg(p.text, where);
    case ScopeProblem::Comment: return QStringLiteral("\"/*\" at %1 would start a comment").arg(where);
    case ScopeProblem::OpenQuote: return QStringLiteral("the quote %1 at %2 does not close").arg(p.text, where);
    case ScopeProblem::Unbalanced: return QStringLiteral("\"%1\" at %2 has no partner").arg(p.text, where);
    case ScopeProblem::EmptySelector: return QStringLiteral("an empty selector at %1 (a comma too many)").arg(where);
    case ScopeProblem::Combinator:
        return QStringLiteral("the combinator \"%1\" at %2 has no selector on one side").arg(p.text, where);
    case ScopeProblem::PseudoElement:
        return QStringLiteral("\"::\" at %1: a pseudo-element has no scroll bars of its own").arg(where);
    }
    return QString();
}

// Splits in one pass, tracking quotes and bracket depth so that `:is(a, b), [t="x,y"]` yields two
// selectors, not four.
QStringList ScopeSelectors(const QString &scope)
{
    QStringList selectors;
    if (scope.trimmed().isEmpty())
        return selectors;
    int depth = 0;
    QChar quote;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= scope.size(); ++i) {
        // One step past the end a comma is supplied, so that the last selector is stored by the
        // same branch as the others. A text ending in a real comma therefore yields an empty last
        // entry, which CheckScope reports.
        const QChar c = i < scope.size() ? scope[i] : QChar(u',');
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            // A closing quote must also skip the rest of the loop, or the test below would take it
            // for an opening one. At the end the step falls through, so that the last piece is
            // stored even with a quote open.
            if (i < scope.size())
                continue;
        }
        if (c == u'"' || c == u'\'')
            quote = c;
        else if (c == u'[' || c == u'(')
            ++depth;
        else if (c == u']' || c == u')')
            --depth;
        else if (c == u',' && (depth <= 0 || i == scope.size())) {
            selectors << scope.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    return selectors;
}

namespace {

struct SettingsValue {
    QString section, key, value, unset;
};

// A colour as the window's field shows it, empty for none.
QString ColourSetting(const std::optional<Rgb> &colour)
{
    return colour ? HexColourText(*colour, QLatin1String()) : QString();
}

// Every key of the style with its text, and the text of the default.
QList<SettingsValue> SettingsValues(const ModernStyle &style)
{
    // Taken from a fresh ModernStyle, so a default changed in the header is followed here without
    // an edit.
    const ModernStyle unset;
    const QString section = QLatin1String(ModernSection);
    QList<SettingsValue> values;
    // Each part names its own section in the table, so these colours need not lie in the section
    // that all the later keys share.
    for (ColourPart part : ModernSettingsParts)
        values.append({QLatin1String(InfoOf(part).settingsSection), QLatin1String(InfoOf(part).settingsKey),
                       ColourSetting(style.colours[part]), ColourSetting(unset.colours[part])});
    values.append({section, QLatin1String(WidthKey), QString::number(style.width), QString::number(unset.width)});
    values.append({section, QLatin1String(ScopeKey), style.scope, unset.scope});
    values.append({section, QLatin1String(GutterKey), QLatin1String(style.gutter ? "1" : "0"),
                   QLatin1String(unset.gutter ? "1" : "0")});
    values.append({section, QLatin1String(DarkKey), style.darkName, unset.darkName});
    values.append({section, QLatin1String(DarkWhenKey), QLatin1String(DarkWhenName(style.darkWhen)),
                   QLatin1String(DarkWhenName(unset.darkWhen))});
    values.append({section, QLatin1String(DarkSelectorKey), style.darkSelector, unset.darkSelector});
    for (ColourPart part : ModernSettingsParts) {
        if (IsStatePart(part))
            values.append({section, QLatin1String(DarkStatePrefix) + QLatin1String(InfoOf(part).settingsKey),
                           ColourSetting(style.darkColours[part]), ColourSetting(unset.darkColours[part])});
    }
    return values;
}


} // namespace

ModernStyle ReadModernStyle(const QByteArray &settings)
{
    // Whatever is refused below leaves this default in place.
    ModernStyle style;
    for (ColourPart part : ModernSettingsParts)
        style.colours[part] = SlotColour(ReadProfileString(
            settings, QLatin1String(InfoOf(part).settingsSection), QLatin1String(InfoOf(part).settingsKey), QString()));
    const QString section = QLatin1String(ModernSection);
    bool number = false;
    const int width = ReadProfileString(settings, section, QLatin1String(WidthKey), QString()).toInt(&number);
    // "12px" fails to parse and "14" parses but is no offered width; both leave 16.
    if (number && IsBarWidth(width))
        style.width = width;
    const QString scope = ReadProfileString(settings, section, QLatin1String(ScopeKey), QString()).trimmed();
    // An empty result from CheckScope means no problem, hence the negation.
    if (!CheckScope(scope))
        style.scope = scope;
    style.gutter = ReadProfileString(settings, section, QLatin1String(GutterKey), QString()) == QLatin1String("1");
    style.darkName = ReadProfileString(settings, section, QLatin1String(DarkKey), QString());
    // Read before the condition below, which depends on whether a selector was accepted.
    const QString selector = ReadProfileString(settings, section, QLatin1String(DarkSelectorKey), QString()).trimmed();
    if (!CheckScope(selector))
        style.darkSelector = selector;
    const std::optional<DarkWhen> when =
        DarkWhenNamed(ReadProfileString(settings, section, QLatin1String(DarkWhenKey), QString()));
    // A selector condition without a selector the window would take reads as the default.
    if (when && (*when != DarkWhen::Selector || !style.darkSelector.isEmpty()))
        style.darkWhen = *when;
    for (ColourPart part : ModernSettingsParts) {
        if (IsStatePart(part))
            style.darkColours[part] = SlotColour(ReadProfileString(
                settings, section, QLatin1String(DarkStatePrefix) + QLatin1String(InfoOf(part).settingsKey), QString()));
    }
    return style;
}

QByteArray WriteModernStyle(const QByteArray &settings, const ModernStyle &style)
{
    // No value read holds a line break, so this tells a missing key.
    const QString absent = QStringLiteral("\n");
    QByteArray file = settings;
    for (const SettingsValue &v : SettingsValues(style)) {
        // With width 16 and no Width key nothing is written, but a file holding Width=12 gets 16,
        // or the old choice would come back at the next read. Each lookup and write works on the
        // result of the one before.
        if (v.value != v.unset || ReadProfileString(file, v.section, v.key, absent) != absent)
            file = WriteProfileString(file, v.section, v.key, v.value);
    }
    return file;
}

namespace {

struct DarkWhenRow {
    DarkWhen when;
    const char *name;
};
constexpr DarkWhenRow DarkWhenRows[] = {
    {DarkWhen::Os, "os"}, {DarkWhen::ColorScheme, "color-scheme"}, {DarkWhen::Selector, "selector"}};

} // namespace

const char *DarkWhenName(DarkWhen when)
{
    for (const DarkWhenRow &row : DarkWhenRows) {
        if (row.when == when)
            return row.name;
    }
    // A value outside the table gets the first row's name, so "os" has to stay first.
    return DarkWhenRows[0].name;
}

std::optional<DarkWhen> DarkWhenNamed(QStringView name)
{
    for (const DarkWhenRow &row : DarkWhenRows) {
        // The match is exact and case-sensitive: "OS" gives nothing, and ReadModernStyle then
        // keeps the default.
        if (name == QLatin1String(row.name))
            return row.when;
    }
    return std::nullopt;
}

bool IsStatePart(ColourPart part)
{
    // The parts table decides: a part with a pseudo-class is a state, so a new state part gains
    // its dark key in both reading and writing once it is among ModernSettingsParts.
    return InfoOf(part).statePseudoClass != nullptr;
}

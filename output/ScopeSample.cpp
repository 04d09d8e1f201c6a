/*
 * Builds the pieces of the preview page that make a scoped stylesheet and its themes visible: a
 * sample box the scope applies to, and buttons that switch the html element between themes. Both
 * rest on one small selector parser, which turns a simple selector into the tag, classes, id and
 * attributes an element needs in order to match it. ScopedPreviewLines takes the ordinary preview
 * lines and puts the box at the top of the body, with extra style rules when the scope itself
 * cannot be met. ThemeSwitches works out what each theme asks of the html element, and
 * ThemeSwitchMarkup writes that list as script and buttons.
 */
#include "output/ScopeSample.h"

#include "output/Stylesheet.h"

namespace {

// Only ASCII names are read. A selector with an escaped or a Chinese name therefore fails in
// Compound instead of yielding a shortened name.
bool IsNameCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
}

// Elements that cannot be a box with its own scroll bars in the page's body.
bool IsBoxless(const QString &tag)
{
    // The names are in small letters and the lookup heeds case, so the tag must already be
    // lowered, as Compound leaves it.
    static const QStringList boxless{
        QStringLiteral("html"),     QStringLiteral("body"),     QStringLiteral("head"),     QStringLiteral("title"),
        QStringLiteral("style"),    QStringLiteral("script"),   QStringLiteral("meta"),     QStringLiteral("link"),
        QStringLiteral("base"),     QStringLiteral("img"),      QStringLiteral("input"),    QStringLiteral("br"),
        QStringLiteral("hr"),       QStringLiteral("wbr"),      QStringLiteral("area"),     QStringLiteral("col"),
        QStringLiteral("embed"),    QStringLiteral("source"),   QStringLiteral("track"),    QStringLiteral("param"),
        QStringLiteral("iframe"),   QStringLiteral("object"),   QStringLiteral("select"),   QStringLiteral("option"),
        QStringLiteral("optgroup"), QStringLiteral("svg"),      QStringLiteral("canvas"),   QStringLiteral("video"),
        QStringLiteral("audio"),    QStringLiteral("picture"),  QStringLiteral("template"), QStringLiteral("slot"),
        QStringLiteral("tr"),       QStringLiteral("td"),       QStringLiteral("th"),       QStringLiteral("tbody"),
        QStringLiteral("thead"),    QStringLiteral("tfoot"),    QStringLiteral("colgroup"), QStringLiteral("caption"),
        QStringLiteral("noscript"), QStringLiteral("frameset"), QStringLiteral("frame"),    QStringLiteral("textarea"),
        QStringLiteral("button"),   QStringLiteral("a"),        QStringLiteral("table")};
    return boxless.contains(tag);
}

// Reads the longest name at *i and leaves *i just past it. When no name starts there the result is
// empty and *i stays put, which the callers use as their error sign.
QString Name(const QString &text, qsizetype *i)
{
    const qsizetype start = *i;
    while (*i < text.size() && IsNameCharacter(text[*i]))
        ++*i;
    return text.mid(start, *i - start);
}

// The element for a compound that may stand on <html> as well as on a box.
std::optional<ElementMatch> Compound(const QString &selector)
{
    // For example, DIV.box#main[data-x="1"] gives tag div, class box, id main and the attribute
    // data-x with value 1. Only the tag is lowered; classes, ids and attributes keep their case.
    ElementMatch match;
    qsizetype i = 0;
    if (i < selector.size() && IsNameCharacter(selector[i]))
        match.tag = Name(selector, &i).toLower();
    while (i < selector.size()) {
        const QChar c = selector[i++];
        if (c == u'.' || c == u'#') {
            const QString name = Name(selector, &i);
            if (name.isEmpty())
                return std::nullopt;
            // The same id written twice, as in #a#a, still describes one element and passes.
            if (c == u'.')
                match.classes << name;
            else if (match.id.isEmpty() || match.id == name)
                match.id = name;
            else
                return std::nullopt; // two ids: no element has both
        } else if (c == u'[') {
            const QString name = Name(selector, &i);
            if (name.isEmpty() || i >= selector.size())
                return std::nullopt;
            QString value;
            // A bare [open] skips this and keeps an empty value. An operator such as ~= stops at
            // its first sign, which is neither "=" nor "]", so the check for the closing bracket
            // rejects it.
            if (selector[i] == u'=') {
                ++i;
                if (i < selector.size() && (selector[i] == u'"' || selector[i] == u'\'')) {
                    const QChar quote = selector[i++];
                    const qsizetype end = selector.indexOf(quote, i);
                    if (end < 0)
                        return std::nullopt;
                    value = selector.mid(i, end - i);
                    i = end + 1;
                } else {
                    value = Name(selector, &i);
                }
            }
            if (i >= selector.size() || selector[i] != u']')
                return std::nullopt;
            ++i;
            match.attributes.append({name, value});
        } else {
            return std::nullopt; // a combinator, a pseudo-class, "*", another operator
        }
    }
    // Reached with nothing collected only for an empty selector, which would otherwise count as
    // matching any element.
    if (match.tag.isEmpty() && match.classes.isEmpty() && match.id.isEmpty() && match.attributes.isEmpty())
        return std::nullopt;
    return match;
}

QString HtmlAttribute(const QString &text)
{
    // Qt's escaping leaves the apostrophe alone, but the attributes here are written between
    // apostrophes, so one in a value would end the attribute early.
    QString escaped = text.toHtmlEscaped();
    return escaped.replace(u'\'', QLatin1String("&#39;"));
}

QString Attributes(const ElementMatch &match)
{
    QString text;
    if (!match.classes.isEmpty())
        text += QStringLiteral(" class='%1'").arg(HtmlAttribute(match.classes.join(u' ')));
    if (!match.id.isEmpty())
        text += QStringLiteral(" id='%1'").arg(HtmlAttribute(match.id));
    for (const auto &[name, value] : match.attributes) {
        // Class and id are written above from their own fields, and SampleForScope adds the style
        // attribute itself; a second attribute of the same name would be ignored by the browser.
        if (name.compare(QLatin1String("class"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0)
            continue;
        // The name needs no escaping because Compound lets only letters, digits, "-" and "_" into
        // it.
        text += QStringLiteral(" %1='%2'").arg(name, HtmlAttribute(value));
    }
    return text;
}

// A JavaScript string literal: nothing in it can end the SCRIPT element.
QString Script(const QString &text)
{
    QString literal = QStringLiteral("'");
    for (QChar c : text) {
        if (IsNameCharacter(c) || c == u' ' || c == u'.' || c == u'#' || c == u',' || c == u'=' || c == u'['
            || c == u']' || c == u':')
            literal += c;
        else
            literal += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return literal + u'\'';
}

} // namespace

std::optional<ElementMatch> ElementFor(const QString &selector)
{
    // Stricter than Compound, since the result must be a box in the body. The theme switches call
    // Compound directly because they need html, which this rejects.
    std::optional<ElementMatch> match = Compound(selector.trimmed());
    if (match && !match->tag.isEmpty() && IsBoxless(match->tag))
        return std::nullopt;
    // A class, id or style attribute of its own would be lost beside ours.
    if (match) {
        for (const auto &attribute : match->attributes) {
            for (const char *own : {"class", "id", "style"}) {
                if (attribute.first.compare(QLatin1String(own), Qt::CaseInsensitive) == 0)
                    return std::nullopt;
            }
        }
    }
    return match;
}

std::optional<ScopeSample> SampleForScope(const SlotTexts &texts, const ModernStyle &style, const QString &boxStyle,
                                          const QString &content)
{
    // boxStyle and content go into the markup as they are, so the caller must pass finished CSS
    // without apostrophes and finished HTML.
    if (style.scope.isEmpty())
        return std::nullopt;
    ScopeSample sample;
    // Overflow has no effect on an inline element, so a scope such as span.box needs
    // display:block. boxStyle comes last and so wins over these two declarations.
    const QString boxCss = QStringLiteral("display:block;overflow:scroll;") + boxStyle;
    for (const QString &selector : ScopeSelectors(style.scope)) {
        // The first selector that can be built decides. For "ul li, .box" the first part fails at
        // the space, and the sample becomes a div with class box.
        if (const std::optional<ElementMatch> match = ElementFor(selector)) {
            const QString tag = match->tag.isEmpty() ? QStringLiteral("div") : match->tag;
            sample.matched = selector;
            // All four texts go through one arg call, so a "%1" inside the content or an attribute
            // value is not taken for a placeholder.
            sample.element = QStringLiteral("<%1%2 style='%3'>%4</%1>").arg(tag, Attributes(*match), boxCss, content);
            sample.note =
                QStringLiteral("示例框匹配作用范围中的“%1”，显示选定的滚动条；本页自己的滚动条不在作用范围内。")
                    .arg(selector.toHtmlEscaped());
            return sample;
        }
    }
    sample.element =
        QStringLiteral("<div id='%1' style='%2'>%3</div>").arg(QLatin1String(SampleBoxId), boxCss, content);
    sample.note = QStringLiteral("作用范围“%1”要求的元素本页做不出，选定的滚动条画在示例框上代替显示。")
                      .arg(style.scope.toHtmlEscaped());
    // No selector could be built, so the rules are produced again from a copy whose scope is the
    // sample box's own id. The caller's style is unchanged, and only this path fills styleLines.
    ModernStyle own = style;
    own.scope = u'#' + QLatin1String(SampleBoxId);
    own.gutter = false;
    sample.styleLines << QStringLiteral("<STYLE>") << ModernRuleLines(texts, own) << QStringLiteral("</STYLE>");
    return sample;
}

QList<ThemeSwitch> ThemeSwitches(const ModernStyle &style)
{
    if (!style.dark && style.themes.isEmpty())
        return {};
    QList<ThemeSwitch> switches;
    ThemeSwitch light;
    light.caption = QStringLiteral("浅色");
    // The light button must set the scheme outright: with the inline value merely cleared, the
    // page's own rules would decide it again.
    if (style.darkWhen == DarkWhen::ColorScheme)
        light.colorScheme = QStringLiteral("light");
    switches << light;
    // A selector list puts <html> into the theme by its first selector that
    // <html> can be given alone.
    const auto bySelector = [](ThemeSwitch &to, const QString &list) {
        // With "body.dark, .night" the first selector names another element and is passed over, so
        // the html element gets class night. If none fits, only the reason is stored.
        for (const QString &selector : ScopeSelectors(list)) {
            std::optional<ElementMatch> match = Compound(selector);
            if (match && (match->tag.isEmpty() || match->tag == QLatin1String("html"))) {
                to.classes = match->classes;
                to.id = match->id;
                to.attributes = match->attributes;
                return;
            }
        }
        to.cannot = QStringLiteral("“%1”不能只靠<html>自己的类名、id或属性匹配，本页无法切换到这个主题。").arg(list);
    };
    if (style.dark) {
        ThemeSwitch dark;
        dark.caption = QStringLiteral("深色");
        switch (style.darkWhen) {
        case DarkWhen::Os:
            // A page cannot make the desktop dark, and the colour scheme it
            // sets does not answer the desktop's question.
            dark.cannot = QStringLiteral("深色方案在系统为深色时生效：请把系统（或浏览器）切换到深色模式再看。");
            break;
        case DarkWhen::ColorScheme: dark.colorScheme = QStringLiteral("dark"); break;
        case DarkWhen::Selector: bySelector(dark, style.darkSelector); break;
        }
        switches << dark;
    }
    for (const SiteTheme &theme : style.themes) {
        ThemeSwitch named;
        named.caption = theme.selector;
        bySelector(named, theme.selector);
        switches << named;
    }
    return switches;
}

QString ThemeSwitchMarkup(const QList<ThemeSwitch> &switches)
{
    if (switches.isEmpty())
        return QString();
    // Each button first takes off what any button puts on, then puts on its own.
    QStringList off, entries;
    for (const ThemeSwitch &s : switches) {
        for (const QString &c : s.classes)
            off << QStringLiteral("r.classList.remove(%1);").arg(Script(c));
        // The id is taken off only if it is one a theme set, so another id on the html element
        // survives.
        if (!s.id.isEmpty())
            off << QStringLiteral("if(r.id==%1)r.removeAttribute('id');").arg(Script(s.id));
        for (const auto &attribute : s.attributes)
            off << QStringLiteral("r.removeAttribute(%1);").arg(Script(attribute.first));
    }
    // Themes often share a step: [data-theme=dark] and [data-theme=dim] both ask for the removal
    // of data-theme, which needs to run once.
    off.removeDuplicates();
    QString buttons;
    for (qsizetype i = 0; i < switches.size(); ++i) {
        const ThemeSwitch &s = switches[i];
        QString on;
        for (const QString &c : s.classes)
            on += QStringLiteral("r.classList.add(%1);").arg(Script(c));
        if (!s.id.isEmpty())
            on += QStringLiteral("r.id=%1;").arg(Script(s.id));
        for (const auto &attribute : s.attributes)
            on += QStringLiteral("r.setAttribute(%1,%2);").arg(Script(attribute.first), Script(attribute.second));
        if (!s.colorScheme.isEmpty())
            on += QStringLiteral("r.style.colorScheme=%1;").arg(Script(s.colorScheme));
        const QString said = s.cannot.isEmpty() ? QStringLiteral("现在显示：") + s.caption : s.cannot;
        // Every switch adds exactly one entry, null included, because the button's number is its
        // index in the script's array. A null entry makes a click show the reason and leave the
        // current theme in place.
        entries << (s.cannot.isEmpty() ? QStringLiteral("function(r){%1}").arg(on) : QStringLiteral("null"));
        // The number is filled in first and the two texts together, so a "%3" within a text stays
        // as written.
        buttons += QStringLiteral("<button type='button' id='tavrel-theme-%1' data-said='%2' "
                                  "onclick='tavrelTheme(%1,this)'>%3</button> ")
                       .arg(i)
                       .arg(HtmlAttribute(said), s.caption.toHtmlEscaped());
    }
    return QStringLiteral("<script>var tavrelThemes=[%1];"
                          "function tavrelTheme(i,b){var r=document.documentElement;"
                          "if(tavrelThemes[i]){%2r.style.colorScheme='';tavrelThemes[i](r);}"
                          "document.getElementById('tavrel-theme-said').textContent=b.getAttribute('data-said');}"
                          "</script>主题：%3<span id='tavrel-theme-said'></span>")
        .arg(entries.join(u','), off.join(QString()), buttons);
}

QStringList ScopedPreviewLines(const SlotTexts &texts, StylesheetForm form, const ModernStyle &style)
{
    // The code below relies on the list not being empty and on its last line holding the body's
    // start tag, written in small letters; without that tag the lines go back unchanged.
    QStringList lines = PreviewLines(texts, form, style);
    const std::optional<ScopeSample> sample =
        form == StylesheetForm::Modern
            ? SampleForScope(texts, style, QStringLiteral("width:300px;height:90px;margin:4px 16px;background:#FFFFFF"),
                             QStringLiteral("<span style='display:inline-block;width:600px;height:240px;padding:4px'>"
                                            "框的内容比框大，框有两条滚动条。</span>"))
            : std::nullopt;
    if (!sample)
        return lines;
    QString &body = lines.last();
    const qsizetype open = body.indexOf(QLatin1String("<body"));
    const qsizetype end = open < 0 ? -1 : body.indexOf(u'>', open);
    if (end < 0)
        return lines;
    body.insert(
        end + 1,
        QStringLiteral("<div style='font-size:12px;margin:4px 16px 0'>%1</div>%2").arg(sample->note, sample->element));
    // Each insertion moves the body line down by one, so size() - 1 keeps pointing just before it
    // and the style lines stay in order. This comes after the edit of the body because inserting
    // into the list can invalidate the reference to its last line.
    for (qsizetype i = 0; i < sample->styleLines.size(); ++i)
        lines.insert(lines.size() - 1, sample->styleLines[i]);
    return lines;
}

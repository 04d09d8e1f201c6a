/*
 * Builds a browser-sized variant of the preview page by keeping the lines PreviewLines returns and
 * replacing the last one with a body of its own. BrowserPreviewLines first obtains the scope
 * sample, then passes it with the theme buttons to Body, and finally adds the sample's style lines
 * to the head. Both extras belong to the modern form; the classic form gets neither.
 */
#include "output/BrowserPage.h"

#include "base/Website.h"
#include "output/ScopeSample.h"
#include "output/Stylesheet.h"

#include <QFileInfo>

namespace {

// Wider and taller than any screen, in CSS pixels.
constexpr int PageWidth = 4000;
// Only the empty last div of the body uses these sizes. It alone lies in normal flow, the other
// blocks being positioned absolutely, and it stretches the page.
constexpr int PageHeight = 3000;

QString Note(StylesheetForm form)
{
    return form == StylesheetForm::Classic
               ? QStringLiteral("注意：只有IE5.5以上版本浏览器才能看到效果！今天的浏览器要在“查看”菜单中勾选"
                                "“兼容现代浏览器”。")
               : QStringLiteral("注意：IE5.5及现代浏览器都能看到效果（Firefox只有两色）！");
}

// The sample of the scope beside the page's own box, its note below it.
QString ScopeBox(const std::optional<ScopeSample> &sample)
{
    // Without a sample the result is empty, so Body can insert it unconditionally.
    if (!sample)
        return QString();
    const QRect box = BrowserScopeBox;
    // QRect's bottom is the last row inside the box, hence the + 1: with top 120 and height 200 it
    // is 319, and the note starts at 328, 8 pixels below the box. Note and element go in through
    // one arg call, so a percent mark in the note is not taken for a placeholder.
    return QStringLiteral("<div style='position:absolute;left:%1px;top:%2px;width:%3px'>%4</div>%5")
        .arg(box.left())
        .arg(box.bottom() + 1 + 8)
        .arg(box.width())
        .arg(sample->note, sample->element);
}

QString Body(StylesheetForm form, const QString &themeRow, const std::optional<ScopeSample> &sample)
{
    const QRect box = BrowserPreviewBox;
    // The text opens with the closing head tag, so whatever precedes it in the list is still
    // inside the head. The pictures start at 319 + 1 + 24 = 344, clear of the scrolling box.
    QString body =
        QStringLiteral("</head><body bgcolor='#FFFFFF' text='#000000' style='margin:0'>"
                       "<div style='position:absolute;left:%1px;top:16px;width:900px'>"
                       "<font color='#FF0000' size='+2'>%2</font><br>"
                       "本页比屏幕更高、更宽，窗口有两条滚动条，下面还有一个滚动框。</div>"
                       "<div style='position:absolute;left:%1px;top:%3px;width:%4px;height:%5px;overflow:scroll;"
                       "background:#FFFFFF'><div style='width:1200px;height:900px;padding:8px'>"
                       "<div style='width:320px'>滚动框的内容比框大，框有两条滚动条。</div><br>"
                       "<img src='1.GIF' width='170' height='40'></div></div>"
                       "<div style='position:absolute;left:%1px;top:%6px'>"
                       "<img src='1.GIF' width='170' height='40'><br><br>"
                       "<a href='%7' target='_blank'><img src='ad.GIF' border='0' alt='Pelowa'></a></div>"
                       "<div style='width:%8px;height:%9px'></div></body></html>")
            .arg(box.left())
            .arg(Note(form))
            .arg(box.top())
            .arg(box.width())
            .arg(box.height())
            .arg(box.bottom() + 1 + 24)
            .arg(WebsiteAddress())
            .arg(PageWidth)
            .arg(PageHeight);
    // The theme row under the first lines, the scope's box after them.
    const qsizetype firstDiv = body.indexOf(QLatin1String("</div>"));
    // The 6 is the length of the closing div tag, which puts the sample after the first block.
    // This later position is filled first, so that firstDiv still holds for the theme row, which
    // goes inside that block.
    body.insert(firstDiv + 6, ScopeBox(sample));
    if (!themeRow.isEmpty())
        body.insert(firstDiv, QStringLiteral("<br>") + themeRow);
    return body;
}

} // namespace

QStringList BrowserPreviewLines(const SlotTexts &texts, StylesheetForm form, const ModernStyle &style)
{
    // The preview page's head as it is; only the body differs.
    QStringList lines = PreviewLines(texts, form, style);
    const bool modern = form == StylesheetForm::Modern;
    const QRect scopeBox = BrowserScopeBox;
    const std::optional<ScopeSample> sample =
        modern
            ? SampleForScope(texts, style,
                             QStringLiteral("position:absolute;left:%1px;top:%2px;width:%3px;height:%4px;"
                                            "background:#FFFFFF;margin:0")
                                 .arg(scopeBox.left())
                                 .arg(scopeBox.top())
                                 .arg(scopeBox.width())
                                 .arg(scopeBox.height()),
                             QStringLiteral("<span style='display:inline-block;width:1200px;height:900px;padding:8px'>"
                                            "框的内容比框大，框有两条滚动条。</span>"))
            : std::nullopt;
    // Relies on PreviewLines returning a non-empty list whose last line holds everything from the
    // end of the head onwards.
    lines.last() = Body(form, modern ? ThemeSwitchMarkup(ThemeSwitches(style)) : QString(), sample);
    // Each style line goes just before the body, which keeps their order: head, body becomes head,
    // s1, body and then head, s1, s2, body.
    if (sample) {
        for (const QString &line : sample->styleLines)
            lines.insert(lines.size() - 1, line);
    }
    return lines;
}

QString BrowserPreviewPagePath(const QString &previewPage)
{
    // Only the last suffix is dropped and the new one is fixed: "my.page.html" gives
    // "my.page-browser.htm".
    const QFileInfo page(previewPage);
    return page.path() + u'/' + page.completeBaseName() + QStringLiteral("-browser.htm");
}

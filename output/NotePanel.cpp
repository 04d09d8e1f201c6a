/*
 * Builds the note panel with its text lines, and words the notes on browser support and on slots
 * whose text is no colour. SlotsHoldingNoColour picks the slot numbers, and NoColourNote turns
 * them into captions through SlotName and joins them into one sentence. Nothing is kept between
 * calls.
 */
#include "output/NotePanel.h"

#include "base/HexColour.h"
#include "editor/SlotDesigns.h"
#include "widgets/Panel.h"

#include <QApplication>
#include <QLabel>

TPanel *NewNotePanel(QWidget *owner, const QRect &bounds)
{
    auto *panel = new TPanel(owner);
    panel->setGeometry(bounds);
    panel->SetBevelInner(TBevel::Lowered);
    panel->SetColor(QApplication::palette().color(QPalette::ToolTipBase));
    return panel;
}

QLabel *NewNoteLine(TPanel *panel, const QString &text, NoteColour colour)
{
    auto *line = new QLabel(text, panel);
    // Left to itself QLabel guesses the format, and a text that looks like markup would be
    // rendered as rich text.
    line->setTextFormat(Qt::PlainText);
    if (colour == NoteColour::Red) {
        QPalette red = line->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        line->setPalette(red);
    }
    return line;
}

QString BrowserNote(StylesheetForm form)
{
    return form == StylesheetForm::Classic ? QStringLiteral("注意只有IE5.5以上浏览器才能看到效果！")
                                           : QStringLiteral("注意：现代浏览器都能看到效果，Firefox只显示两色。");
}

QList<int> SlotsHoldingNoColour(const SlotTexts &texts, bool withBase)
{
    QList<int> found;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (slot == BaseSlot && !withBase)
            continue;
        // A text still too short is passed over: "12G" is not listed, while "12345G" is, having
        // six characters but a non-hexadecimal one.
        if (IsComplete(texts[slot]) && !SlotColour(texts[slot]))
            found << slot;
    }
    return found;
}

QString SlotName(int slot)
{
    // The base colour's caption is its check box's.
    const char16_t *caption = DesignOf(slot).captionText;
    QString name = caption ? QString::fromUtf16(caption) : QStringLiteral("基本颜色：");
    // Removes every full-width colon and ASCII blank, so the fallback gives "基本颜色" and fits inside
    // a sentence.
    name.remove(u'：').remove(u' ');
    return name;
}

QString NoColourNote(const QList<int> &noColour)
{
    if (noColour.isEmpty())
        return {};
    QStringList names;
    for (int slot : noColour)
        names << SlotName(slot);
    return QStringLiteral("以下框中的文字不是颜色，已照原样写进代码：%1。").arg(names.join(u'、'));
}

#include "output/NotePanel.h"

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

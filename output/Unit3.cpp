#include "output/Unit3.h"

#include "base/Guard.h"
#include "output/Contrast.h"
#include "output/NotePanel.h"
#include "platform/Platform.h"
#include "widgets/KeyPaths.h"
#include "widgets/Panel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace {

const FormDesign design{QStringLiteral("查看代码"), QPoint(257, 156), QSize(410, 335), 0};

// Places in the client area, in the order of the window's design.
const QRect panelBounds(10, 50, 385, 49);
const QRect label1Bounds(22, 9, 336, 13); // on the panel
const QRect label2Bounds(22, 24, 307, 13);
// With a third line the three move up to fit the panel.
const QRect label1Raised(22, 3, 336, 13);
// Raised, the lines start at 3, 18 and 33, and the third ends at 46 of the panel's 49 pixels.
// Unraised, the second would reach down to 37 and overlap the third.
const QRect label2Raised(22, 18, 307, 13);
const QRect label3Bounds(22, 33, 336, 13);
const QRect codeBounds(8, 104, 393, 177);
const QRect copyBounds(88, 290, 75, 25);
const QRect closeBounds(240, 290, 75, 25);

} // namespace

TForm3::TForm3(QWidget *owner)
    : TNeoForm(design, owner)
{
    setFont(SongFont(12));

    Panel1 = NewNotePanel(this, panelBounds);
    Label1 = NewNoteLine(Panel1, QStringLiteral("将下列代码拷贝到网页的<HEAD>与</HEAD>之间。"));
    Label1->setGeometry(label1Bounds);
    Label2 = NewNoteLine(Panel1, BrowserNote(StylesheetForm::Classic));
    Label2->setGeometry(label2Bounds);
    Label3 = NewNoteLine(Panel1, QString(), NoteColour::Red);
    Label3->setGeometry(label3Bounds);
    Label3->hide();
    Label4 = NewNoteLine(Panel1, QString(), NoteColour::Red);
    Label4->setWordWrap(true);
    Label4->hide();

    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setGeometry(codeBounds);
    RichEdit1->setFont(SansSerifFont(11));
    // Code lines stay whole; long ones scroll sideways.
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    Button1 = new QPushButton(QStringLiteral("拷贝"), this);
    Button1->setGeometry(copyBounds);
    Button2 = new QPushButton(QStringLiteral("关闭"), this);
    Button2->setGeometry(closeBounds);

    // Tab types a tab in the box; Ctrl+Tab leaves it. Escape does what the
    // close picture does.
    LeaveByCtrlTab(RichEdit1);
    CloseOnEscape(this, [this] { CloseImageClick(); });

    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm3::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TForm3::Button2Click));
}

void TForm3::ShowNotes(StylesheetForm form, std::optional<double> lowThumbContrast)
{
    Label2->setText(BrowserNote(form));
    Label3->setVisible(bool(lowThumbContrast));
    if (lowThumbContrast)
        Label3->setText(
            QStringLiteral("滑块与轨道对比度仅%1，在Firefox中难以看清。").arg(ContrastText(*lowThumbContrast)));
    LayOutNotes();
}

void TForm3::ShowNoColourNote(const QString &note)
{
    Label4->setText(note);
    Label4->setVisible(!note.isEmpty());
    LayOutNotes();
}

void TForm3::LayOutNotes()
{
    // Without a red line the design's places; with one, the lines move up and
    // each red one follows the last, the panel as tall as they need.
    const bool extra = !Label3->isHidden() || !Label4->isHidden();
    Label1->setGeometry(extra ? label1Raised : label1Bounds);
    Label2->setGeometry(extra ? label2Raised : label2Bounds);
    int bottom = label2Raised.bottom();
    const auto place = [&](QLabel *line, int height) {
        line->setGeometry(label3Bounds.left(), bottom + 3, label3Bounds.width(), height);
        bottom = line->geometry().bottom();
    };
    if (!Label3->isHidden())
        place(Label3, label3Bounds.height());
    if (!Label4->isHidden())
        place(Label4, Label4->heightForWidth(label3Bounds.width()));
    const int panelHeight = extra ? std::max(panelBounds.height(), bottom + 4) : panelBounds.height();
    Panel1->setGeometry(panelBounds.left(), panelBounds.top(), panelBounds.width(), panelHeight);
    const int codeTop = codeBounds.top() + panelHeight - panelBounds.height();
    RichEdit1->setGeometry(codeBounds.left(), codeTop, codeBounds.width(), codeBounds.bottom() + 1 - codeTop);
}

QString TForm3::Code() const
{
    QString code;
    // An empty box splits into one empty line and gives a single CR LF; "a\nb" gives "a\r\nb\r\n".
    const QStringList lines = RichEdit1->toPlainText().split(u'\n');
    for (const QString &line : lines)
        code += line + QLatin1String("\r\n");
    return code;
}

void TForm3::Button1Click()
{
    RichEdit1->setFocus(Qt::OtherFocusReason);
    RichEdit1->selectAll();
    // The selection is only for the eye: the clipboard gets Code's text with its CR LF line ends.
    SetClipboardText(Code());
}

void TForm3::Button2Click()
{
    Close();
}

#include "output/Unit5.h"

#include "base/Guard.h"
#include "base/SaveOrThrow.h"
#include "output/NotePanel.h"
#include "platform/Platform.h"
#include "widgets/KeyPaths.h"
#include "widgets/Panel.h"

#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

const FormDesign design{QStringLiteral("插入代码"), QPoint(242, 183), QSize(409, 328), 0};

// Places in the client area, in the order of the window's design.
const QRect panelBounds(8, 50, 390, 47);
const QRect label1Bounds(6, 9, 366, 12); // on the panel
const QRect label2Bounds(6, 24, 307, 13);
const QPoint label3Place(8, 40);
const QRect pageBounds(8, 104, 393, 177);
const QRect insertBounds(88, 288, 75, 25);
const QRect okBounds(248, 288, 75, 25);

constexpr int HeadTagLength = 6; // "<HEAD>"
constexpr int HeadEndTagLength = 7; // "</HEAD>"

QFont HighlightFont()
{
    QFont font = SongFont(12);
    font.setBold(true);
    return font;
}

} // namespace

void ShowInsertionSuccess(QWidget *owner)
{
    MessageBox(QStringLiteral("代码已成功插入到文件中。"), QStringLiteral("插入成功"), MB_OK | MB_ICONINFORMATION,
               owner);
}

TForm5::TForm5(QWidget *owner)
    : TNeoForm(design, owner)
{
    setFont(SansSerifFont(11));
    FontDialog1.Font = HighlightFont();

    Panel1 = NewNotePanel(this, panelBounds);
    Panel1->setFont(SongFont(12));
    Label1 = NewNoteLine(Panel1, QStringLiteral("无法确定插入点，请手动将代码插入到网页的<HEAD>与</HEAD>之间。"),
                         NoteColour::Red);
    Label1->setGeometry(label1Bounds);
    Label2 = NewNoteLine(Panel1, BrowserNote(StylesheetForm::Classic));
    Label2->setGeometry(label2Bounds);
    Label3 = NewNoteLine(Panel1, QString());
    Label3->move(label3Place);
    Label3->hide();

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setGeometry(pageBounds);
    RichEdit1->setFont(SansSerifFont(11));
    // The page is plain text: a paste brings no formatting along.
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    Button1 = new QPushButton(QStringLiteral("插入"), this);
    Button1->setGeometry(insertBounds);
    Button2 = new QPushButton(QStringLiteral("确定"), this);
    Button2->setGeometry(okBounds);

    // Tab types a tab in the box; Ctrl+Tab leaves it. Escape does what the
    // close picture does.
    LeaveByCtrlTab(RichEdit1);
    CloseOnEscape(this, [this] { CloseImageClick(); });

    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm5::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TForm5::Button2Click));
}

void TForm5::ShowNote(StylesheetForm form)
{
    Label2->setText(BrowserNote(form));
}

void TForm5::LoadPage(const QByteArray &page, PageCodec codec)
{
    m_stamp.reset();
    m_page = PageText(page, codec);
    RichEdit1->setPlainText(m_page.Shown());
    m_loaded = BoxText();
    RichEdit1->moveCursor(QTextCursor::Start);
}

void TForm5::MarkHeadTags(qsizetype headAt, qsizetype headEndAt)
{
    if (headAt >= 0)
        Mark(m_page.ShownPosition(headAt), HeadTagLength);
    if (headEndAt >= 0)
        Mark(m_page.ShownPosition(headEndAt), HeadEndTagLength);
}

void TForm5::Mark(qsizetype shownPosition, int length)
{
    QTextCharFormat highlight;
    highlight.setFont(FontDialog1.Font);
    highlight.setForeground(Qt::red);
    QTextCursor cursor(RichEdit1->document());
    cursor.setPosition(int(shownPosition));
    cursor.setPosition(int(shownPosition + length), QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(highlight);
}

QString TForm5::BoxText() const
{
    // The raw text keeps what the plain-text view would change (a no-break
    // space would become a blank); blocks end in U+2029.
    QString text = RichEdit1->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

QByteArray TForm5::EditedPage(qsizetype *unencodable) const
{
    return m_page.Edited(BoxText(), unencodable, &m_loaded);
}

void TForm5::Button1Click()
{
    // Pasted in the box's own font, not in the highlight of a tag beside the caret.
    QTextCharFormat plain;
    plain.setFont(RichEdit1->font());
    plain.setForeground(RichEdit1->palette().color(QPalette::Text));
    QTextCursor cursor = RichEdit1->textCursor();
    cursor.insertText(ClipboardText(), plain);
    RichEdit1->setTextCursor(cursor);
    RichEdit1->setFocus(Qt::OtherFocusReason);
}

QString PageChangedText(const QString &path)
{
    return QStringLiteral("网页“%1”在读入之后已被其他程序改动，没有写入。请重新打开网页再插入代码。").arg(path);
}

void TForm5::Button2Click()
{
    qsizetype unencodable = 0;
    const QByteArray page = EditedPage(&unencodable);
    if (unencodable > 0
        && MessageBox(
               QStringLiteral("有 %1 个字符无法按网页原有的编码保存，将被保存为“?”。\n是否仍然保存？").arg(unencodable),
               QStringLiteral("插入代码"), MB_YESNO | MB_ICONWARNING, this)
               != IDYES)
        return;
    // Another program may have changed the page since it was read; writing
    // the old copy back would undo that change.
    const QString path = Label3->text();
    if (m_stamp && StampOfFile(path) != m_stamp) {
        MessageBox(PageChangedText(path), QStringLiteral("插入代码"), MB_OK | MB_ICONWARNING, this);
        return;
    }
    // On a failure the error box shows and the window stays open with its text.
    SaveOrThrow(path, page, CannotCreateFile, SaveFault);
    ShowInsertionSuccess(this);
    Close();
}

#pragma once
// The manual insertion window: the page with its head tags marked, for the
// user to paste the block where it belongs and save the page.

#include "base/PageFile.h"
#include "frame/NeoWin.h"
#include "output/PageText.h"
#include "output/Stylesheet.h"

#include <QFont>

class QLabel;
class QPushButton;
class QTextEdit;
class TPanel;

// The report after a page was written, by the insert command or by this window.
void ShowInsertionSuccess(QWidget *owner);

class TForm5 : public TNeoForm {
    Q_OBJECT
public:
    explicit TForm5(QWidget *owner = nullptr);

    // The largest page the box is given. Qt's text layout crashes on a line
    // of some 130 to 160 million characters (measured: 128 MiB on one line
    // laid out, 160 MiB crashed) and takes over a minute on 64 MiB; half the
    // smallest crash keeps a page of any shape clear of it.
    static constexpr qint64 LargestPage = qint64(64) << 20;

    TPanel *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr; // hidden: the full path of the page
    QTextEdit *RichEdit1 = nullptr; // the page, edited as plain text
    QPushButton *Button1 = nullptr; // 插入
    QPushButton *Button2 = nullptr; // 确定
    // The design's font dialog is never shown; it carries the highlight font.
    struct {
        QFont Font;
    } FontDialog1;

    // The note under the red line, for the form of the block being placed.
    void ShowNote(StylesheetForm form);
    // Shows the page's text in the box, replacing what it held.
    void LoadPage(const QByteArray &page, PageCodec codec);
    // Sets the highlight font on the tags at these byte offsets of the page
    // (the first "<HEAD>" and the first "</HEAD>"); -1 marks nothing.
    void MarkHeadTags(qsizetype headAt, qsizetype headEndAt);

    // The box's text as the page's bytes.
    QByteArray EditedPage(qsizetype *unencodable = nullptr) const;

    // The page on disk as it was read: 确定 writes only while it is unchanged.
    void SetPageStamp(const PageStamp &stamp) { m_stamp = stamp; }

    // Failures that the window's save acts out: set by tests, null otherwise.
    const FileFault *SaveFault = nullptr;

    void Button1Click(); // paste the clipboard at the caret
    void Button2Click(); // write the page, report, close

private:
    void Mark(qsizetype shownPosition, int length);
    QString BoxText() const;

    PageText m_page;
    QString m_loaded; // BoxText() right after the page was loaded
    std::optional<PageStamp> m_stamp;
};

// The manual insertion window, from start-up to the end (made in app/Forms.cpp).
extern TForm5 *Form5;

// The report of a page that another program changed after it was read, so
// that it was not written.
QString PageChangedText(const QString &path);

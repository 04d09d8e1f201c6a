#pragma once
// The code window: the stylesheet to copy into a page.

#include "frame/NeoWin.h"
#include "output/Stylesheet.h"

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TPanel;

class TForm3 : public TNeoForm {
    Q_OBJECT
public:
    explicit TForm3(QWidget *owner = nullptr);

    TPanel *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr; // the thumb's contrast, shown only when it is too low
    QLabel *Label4 = nullptr; // the fields that hold no colour, shown only when there are
    QPlainTextEdit *RichEdit1 = nullptr; // the code, editable
    QPushButton *Button1 = nullptr; // 拷贝
    QPushButton *Button2 = nullptr; // 关闭

    // The box's current text, each line followed by CR LF, the last one too.
    QString Code() const;

    // The notes for the form shown; with a ratio, a third line says the
    // two-colour thumb is hard to see.
    void ShowNotes(StylesheetForm form, std::optional<double> lowThumbContrast);

    // A red line, wrapped as it needs, naming the fields whose text is not a
    // colour (NoColourNote); the panel grows over the code box to hold it.
    // An empty note hides it.
    void ShowNoColourNote(const QString &note);

    void Button1Click(); // copy the whole text and leave it selected
    void Button2Click(); // close

private:
    void LayOutNotes();
};

// The code window, from start-up to the end (made in app/Forms.cpp).
extern TForm3 *Form3;

// The code window: what the view-code command puts in it, the copy button
// and the ways to close it.
#include "ModalAnswers.h"

#include "editor/Unit1.h"
#include "output/Unit3.h"
#include "platform/Platform.h"
#include "widgets/Edit.h"
#include "widgets/Panel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Adjacent literals join at compile time, so the address macro must expand to a plain string
// literal. Each expected text below begins with this line.
const QString Comment = QStringLiteral("<!--" TAVREL_WEBSITE_ADDRESS "-->");

class CodeWindow : public ::testing::Test {
protected:
    CodeWindow() { Form3 = &code; }
    ~CodeWindow() override { Form3 = nullptr; }

    // Runs the view-code command; `whileShown` runs inside its modal showing
    // and must end it.
    void ViewCode(std::function<void()> whileShown)
    {
        // The answer has to be queued before the command runs, because the modal showing takes
        // place inside ToolButton5Click and ends before it returns.
        ModalAnswers answers;
        answers.Then([&](QWidget *modal) {
            EXPECT_EQ(modal, &code);
            whileShown();
        });
        main.ToolButton5Click();
        // Fails if `whileShown` came back without the window having been closed.
        EXPECT_FALSE(code.isVisible());
    }

    // Writes the texts into the fields as a file's reader does. A text with
    // no colour in its first six characters throws from the change handling
    // (to the application's one error box), and stays in its field.
    void SetFields(const std::vector<std::pair<int, QString>> &fields)
    {
        for (const auto &[slot, text] : fields) {
            try {
                main.Field(slot)->SetText(text);
            } catch (const EConvertError &) {
            }
            ASSERT_EQ(main.Field(slot)->Text(), text);
        }
    }

    TForm1 main;
    TForm3 code;
};

TEST_F(CodeWindow, ShowsTheCodeOfTheFieldsAsTheyStandAndClosesOnItsButton)
{
    // Entry k - 1 belongs to slot k, but the generated code has its own order: slot 4 (D4D0C8)
    // comes first as the face colour, slot 1 (FFFFFF) second as the highlight.
    const char *colours[7] = {"FFFFFF", "000000", "000000", "D4D0C8", "D4D0C8", "808080", "C0C0C0"};
    for (int k = 1; k <= 7; ++k)
        main.Field(k)->SetText(QString::fromLatin1(colours[k - 1]));
    // Line breaks are bare \n here because the text is read from the box; only the clipboard copy
    // carries CR LF.
    const QString expected = Comment
                             + QStringLiteral("\n<STYLE type=text/css>\n<!--\nBODY {\n"
                                              "SCROLLBAR-FACE-COLOR:#D4D0C8;\n"
                                              "SCROLLBAR-HIGHLIGHT-COLOR:#FFFFFF;\n"
                                              "SCROLLBAR-SHADOW-COLOR:#808080;\n"
                                              "SCROLLBAR-3DLIGHT-COLOR:#D4D0C8;\n"
                                              "SCROLLBAR-ARROW-COLOR:#000000;\n"
                                              "SCROLLBAR-TRACK-COLOR:#C0C0C0;\n"
                                              "SCROLLBAR-DARKSHADOW-COLOR:#000000;\n"
                                              "}\n-->\n</STYLE>");
    ViewCode([&] {
        EXPECT_TRUE(code.IsModalShowing());
        EXPECT_EQ(code.RichEdit1->toPlainText(), expected);
        QTest::mouseClick(code.Button2, Qt::LeftButton);
    });

    // The next showing reads the fields again.
    main.Edit4->SetText(QStringLiteral("112233"));
    ViewCode([&] {
        EXPECT_TRUE(code.RichEdit1->toPlainText().contains(QStringLiteral("SCROLLBAR-FACE-COLOR:#112233;")));
        code.Close();
    });
}

TEST_F(CodeWindow, CopyTakesTheEditedTextWithCrLfAndLeavesItSelected)
{
    // With only field 8 filled, the rule holds a single base-colour line, which has a space after
    // its colon, unlike the seven other properties.
    main.Edit8->SetText(QStringLiteral("FF0000"));
    // Known foreign text on the clipboard, so the check below cannot pass on something left by an
    // earlier copy.
    SetClipboardText(QStringLiteral("something else"));
    ViewCode([&] {
        QPlainTextEdit *box = code.RichEdit1;
        // Typing starts after </STYLE>, so Return opens a new last line for the added text.
        box->moveCursor(QTextCursor::End);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("/* mine */"));
        QTest::mouseClick(code.Button1, Qt::LeftButton);

        // The copy ends with a line break after the last line too, though the box text has none
        // there.
        EXPECT_EQ(ClipboardText(), Comment
                                       + QStringLiteral("\r\n<STYLE type=text/css>\r\n<!--\r\nBODY {\r\n"
                                                        "SCROLLBAR-BASE-COLOR: #FF0000;\r\n}\r\n-->\r\n"
                                                        "</STYLE>\r\n/* mine */\r\n"));
        EXPECT_TRUE(code.isVisible());
        EXPECT_EQ(code.focusWidget(), box);
        const QTextCursor selection = box->textCursor();
        EXPECT_EQ(selection.selectionStart(), 0);
        // characterCount() includes the paragraph separator that ends every QTextDocument, so one
        // less is the last cursor position: the whole text is selected.
        EXPECT_EQ(selection.selectionEnd(), box->document()->characterCount() - 1);
        // The frame's close control closes the window the same way.
        code.close();
    });

    // What the user typed lasts only until the next showing.
    ViewCode([&] {
        // The same window object is shown again, so the command must have replaced the box's
        // content.
        EXPECT_FALSE(code.RichEdit1->toPlainText().contains(QStringLiteral("mine")));
        code.close();
    });
}

TEST_F(CodeWindow, AllFieldsEmptyGiveSevenLines)
{
    ViewCode([&] {
        EXPECT_EQ(code.RichEdit1->toPlainText(),
                  Comment + QStringLiteral("\n<STYLE type=text/css>\n<!--\nBODY {\n}\n-->\n</STYLE>"));
        code.Button1Click();
        // Comment line, STYLE, comment opener, BODY, brace, comment closer and end tag make seven
        // lines. Each is ended by CR LF, the last included, hence seven and not six.
        EXPECT_EQ(ClipboardText().count(QStringLiteral("\r\n")), 7);
        code.close();
    });
}

TEST_F(CodeWindow, ControlsSitWhereTheDesignPutsThem)
{
    // The window is never shown here, so all these values must be in place once it is constructed.
    EXPECT_EQ(code.windowTitle(), QStringLiteral("查看代码"));
    EXPECT_EQ(code.size(), QSize(410, 335));
    EXPECT_EQ(code.Panel1->geometry(), QRect(10, 50, 385, 49));
    EXPECT_EQ(code.Panel1->BevelInner(), TBevel::Lowered);
    EXPECT_EQ(code.Panel1->palette().color(QPalette::Window), QApplication::palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(code.Label1->geometry(), QRect(22, 9, 336, 13));
    EXPECT_EQ(code.Label1->text(), QStringLiteral("将下列代码拷贝到网页的<HEAD>与</HEAD>之间。"));
    EXPECT_EQ(code.Label2->geometry(), QRect(22, 24, 307, 13));
    EXPECT_EQ(code.Label2->text(), QStringLiteral("注意只有IE5.5以上浏览器才能看到效果！"));
    EXPECT_EQ(code.RichEdit1->geometry(), QRect(8, 104, 393, 177));
    EXPECT_FALSE(code.RichEdit1->isReadOnly());
    EXPECT_EQ(code.RichEdit1->font().pixelSize(), 11);
    EXPECT_EQ(code.Button1->geometry(), QRect(88, 290, 75, 25));
    EXPECT_EQ(code.Button1->text(), QStringLiteral("拷贝"));
    EXPECT_EQ(code.Button2->geometry(), QRect(240, 290, 75, 25));
    EXPECT_EQ(code.Button2->text(), QStringLiteral("关闭"));
}

// A field that holds no colour still goes into the code as it stands; the
// note names each such field in red, and grows over the code box to do so.
TEST_F(CodeWindow, NamesEachFieldWhoseTextIsNoColourInRedAndKeepsItsLine)
{
    const QRect panel = code.Panel1->geometry();
    const QRect box = code.RichEdit1->geometry();
    struct Case {
        const char *what;
        std::vector<std::pair<int, QString>> fields;
        QString note; // empty: no red line
        QString line; // one the code carries
    };
    const QString prefix = QStringLiteral("以下框中的文字不是颜色，已照原样写进代码：");
    const Case cases[] = {
        {"a mistyped digit the field kept",
         {{2, QStringLiteral("FFFFFG")}, {4, QStringLiteral("3366CC")}},
         prefix + QStringLiteral("三角箭头颜色。"),
         QStringLiteral("SCROLLBAR-ARROW-COLOR:#FFFFFG;")},
        {"a page opened as a scheme, base colour too",
         {{1, QStringLiteral("<!DOCT")},
          {2, QStringLiteral("<HTML>")},
          {3, QStringLiteral("<HEAD>")},
          {4, QStringLiteral("<TITLE")},
          {5, QStringLiteral("<STYLE")},
          {6, QStringLiteral("BODY {")},
          {7, QStringLiteral("</STYL")},
          {8, QStringLiteral("BODY {")}},
         prefix
             + QStringLiteral(
                 "亮边颜色、三角箭头颜色、强阴影颜色、凸出部分颜色、空白部分颜色、暗边颜色、背景颜色、基本颜色。"),
         QStringLiteral("SCROLLBAR-BASE-COLOR: #BODY {;")},
        {"a longer text, six digits and more",
         {{7, QStringLiteral("C0C0C0FF")}},
         prefix + QStringLiteral("背景颜色。"),
         QStringLiteral("SCROLLBAR-TRACK-COLOR:#C0C0C0FF;")},
        {"a partly typed field writes no line and is not named",
         {{5, QStringLiteral("D4D")}, {6, QStringLiteral("808080")}},
         QString(),
         QStringLiteral("SCROLLBAR-SHADOW-COLOR:#808080;")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (int k = 1; k <= 8; ++k)
            main.Field(k)->SetText(QString());
        SetFields(c.fields);
        ViewCode([&] {
            EXPECT_TRUE(code.RichEdit1->toPlainText().split(u'\n').contains(c.line));
            EXPECT_EQ(code.Label4->isVisible(), !c.note.isEmpty());
            if (c.note.isEmpty()) {
                EXPECT_EQ(code.Panel1->geometry(), panel);
                EXPECT_EQ(code.RichEdit1->geometry(), box);
                EXPECT_EQ(code.Label1->geometry(), QRect(22, 9, 336, 13));
            } else {
                EXPECT_EQ(code.Label4->text(), c.note);
                EXPECT_EQ(code.Label4->palette().color(QPalette::WindowText), QColor(Qt::red));
                // Every wrapped line inside the panel, under the other two,
                // and the code box below the panel down to its own bottom.
                const QRect note = code.Label4->geometry();
                EXPECT_GE(note.height(), code.Label4->heightForWidth(note.width()));
                EXPECT_LT(code.Label2->geometry().bottom(), note.top());
                EXPECT_LE(note.bottom(), code.Panel1->height() - 2);
                EXPECT_LT(code.Panel1->geometry().bottom(), code.RichEdit1->geometry().top());
                EXPECT_EQ(code.RichEdit1->geometry().bottom(), box.bottom());
                EXPECT_EQ(code.Button1->geometry(), QRect(88, 290, 75, 25));
            }
            code.close();
        });
    }

    // With the thumb's contrast line too (the modern form), the note comes
    // under it; once the field holds a colour again, the contrast line alone
    // sits where it always did.
    main.N18->trigger();
    main.Edit8->SetText(QString());
    SetFields({{1, QStringLiteral("FFFFFF")},
               {2, QStringLiteral("FFFFFG")},
               {3, QStringLiteral("000000")},
               {4, QStringLiteral("D4D0C8")},
               {5, QStringLiteral("D4D0C8")},
               {6, QStringLiteral("808080")},
               {7, QStringLiteral("C0C0C0")}});
    ViewCode([&] {
        ASSERT_TRUE(code.Label3->isVisible());
        ASSERT_TRUE(code.Label4->isVisible());
        EXPECT_LT(code.Label3->geometry().bottom(), code.Label4->geometry().top());
        EXPECT_LE(code.Label4->geometry().bottom(), code.Panel1->height() - 2);
        code.close();
    });
    main.Edit2->SetText(QStringLiteral("000000"));
    ViewCode([&] {
        EXPECT_TRUE(code.Label3->isVisible());
        EXPECT_FALSE(code.Label4->isVisible());
        EXPECT_EQ(code.Panel1->geometry(), panel);
        EXPECT_EQ(code.Label3->geometry(), QRect(22, 33, 336, 13));
        EXPECT_EQ(code.RichEdit1->geometry(), box);
        code.close();
    });
    main.N18->trigger();
}

} // namespace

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

const QString Comment = QStringLiteral("<!--" TAVREL_WEBSITE_ADDRESS "-->");

class CodeWindow : public ::testing::Test {
protected:
    CodeWindow() { Form3 = &code; }
    ~CodeWindow() override { Form3 = nullptr; }

    // Runs the view-code command; `whileShown` runs inside its modal showing
    // and must end it.
    void ViewCode(std::function<void()> whileShown)
    {
        ModalAnswers answers;
        answers.Then([&](QWidget *modal) {
            EXPECT_EQ(modal, &code);
            whileShown();
        });
        main.ToolButton5Click();
        EXPECT_FALSE(code.isVisible());
    }

    TForm1 main;
    TForm3 code;
};

TEST_F(CodeWindow, ShowsTheCodeOfTheFieldsAsTheyStandAndClosesOnItsButton)
{
    const char *colours[7] = {"FFFFFF", "000000", "000000", "D4D0C8", "D4D0C8", "808080", "C0C0C0"};
    for (int k = 1; k <= 7; ++k)
        main.Field(k)->SetText(QString::fromLatin1(colours[k - 1]));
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
    main.Edit8->SetText(QStringLiteral("FF0000"));
    SetClipboardText(QStringLiteral("something else"));
    ViewCode([&] {
        QPlainTextEdit *box = code.RichEdit1;
        box->moveCursor(QTextCursor::End);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("/* mine */"));
        QTest::mouseClick(code.Button1, Qt::LeftButton);

        EXPECT_EQ(ClipboardText(), Comment
                                       + QStringLiteral("\r\n<STYLE type=text/css>\r\n<!--\r\nBODY {\r\n"
                                                        "SCROLLBAR-BASE-COLOR: #FF0000;\r\n}\r\n-->\r\n"
                                                        "</STYLE>\r\n/* mine */\r\n"));
        EXPECT_TRUE(code.isVisible());
        EXPECT_EQ(code.focusWidget(), box);
        const QTextCursor selection = box->textCursor();
        EXPECT_EQ(selection.selectionStart(), 0);
        EXPECT_EQ(selection.selectionEnd(), box->document()->characterCount() - 1);
        // The frame's close control closes the window the same way.
        code.close();
    });

    // What the user typed lasts only until the next showing.
    ViewCode([&] {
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
        EXPECT_EQ(ClipboardText().count(QStringLiteral("\r\n")), 7);
        code.close();
    });
}

TEST_F(CodeWindow, ControlsSitWhereTheDesignPutsThem)
{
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

} // namespace

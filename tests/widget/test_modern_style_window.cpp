// The modern style window: its item in the View menu, its controls in Tab
// order with the focus, default button and Escape, what it refuses, where
// its values go (every modern output, never the classic one), and the
// settings file, which keeps them only once they were taken.
#include "tests/DrawnColours.h"
#include "ColourEditorFixture.h"
#include "ModalAnswers.h"
#include "TempProgramFolder.h"

#include "app/Forms.h"
#include "base/ProfileText.h"
#include "editor/Unit1.h"
#include "output/Stylesheet.h"
#include "output/Unit3.h"
#include "output/Unit7.h"
#include "widgets/ComboBox.h"
#include "widgets/Edit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The main, code and modern style windows over one temporary program folder. A test opens the
// modern style window through Open, works its controls there, and then reads from the main window
// what was taken: ModernOptions for the values kept, CodeText for the style sheet they lead to, or
// the settings file after FormClose.
class ModernStyleWindow : public ::testing::Test {
protected:
    ModernStyleWindow()
    {
        // The main window's commands reach the other two windows through these globals, so both
        // have to be set before a test runs N20Click or ToolButton5Click.
        Form3 = &code;
        Form7 = &modern;
    }
    ~ModernStyleWindow() override
    {
        // Runs before the members are destroyed, so neither global is left pointing at a window
        // that is gone when the next test starts.
        Form3 = nullptr;
        Form7 = nullptr;
    }

    // The command, with `whileShown` acting in the shown window.
    void Open(const std::function<void()> &whileShown, ModalAnswers *more = nullptr)
    {
        // The local answers serve when the caller brings none. A caller's own object lets it queue
        // further boxes for the same command.
        ModalAnswers own;
        ModalAnswers &answers = more ? *more : own;
        // Queued before the command runs, because N20Click does not return until the window has
        // been closed.
        answers.Then([&](QWidget *shown) {
            EXPECT_EQ(shown, &modern);
            // QApplication::focusWidget() names a widget in the active window, so without this the
            // focus checks would find null.
            QApplication::setActiveWindow(&modern);
            whileShown();
            // A step that closed the window itself by OK, Return or Escape is left alone.
            // Otherwise Cancel closes it, also when an ASSERT has left the step early: it returns
            // from that lambda alone, and N20Click would still be waiting.
            if (modern.isVisible())
                modern.Button2Click();
        });
        window.N20Click();
    }
    void Type(QWidget *widget, const QString &text)
    {
        // Typing replaces the old text of a TEdit; for any other widget the keys are just sent.
        // With an empty text no key follows, so the field is simply emptied.
        if (auto *field = qobject_cast<TEdit *>(widget))
            field->clear();
        // Real key events, so the field's own filter and upper-casing work on the text as they
        // would for a user.
        QTest::keyClicks(widget, text);
    }
    QString CodeText()
    {
        // The text is copied while the code window is up; Button2Click then closes it so that
        // ToolButton5Click returns. What comes back depends on the form in force at the moment of
        // the call.
        QString text;
        ModalAnswers answers;
        answers.Then([&](QWidget *) {
            text = code.RichEdit1->toPlainText();
            code.Button2Click();
        });
        window.ToolButton5Click();
        return text;
    }

    // Declared before the windows, so the folder is there before they are built and goes after
    // them.
    TempProgramFolder folder;
    TForm1 window;
    TForm3 code;
    TForm7 modern;
};

TEST_F(ModernStyleWindow, TheViewMenuOpensItAfterTheBrowserPreview)
{
    const QList<QAction *> items = window.PopupMenu2->actions();
    // indexOf gives -1 for a missing item, and at + 1 would then be the first item of the menu;
    // the check stops the test before that. Past the end, value() gives null, so N19 as the last
    // item fails the comparison.
    const qsizetype at = items.indexOf(window.N19);
    ASSERT_GE(at, 0);
    ASSERT_EQ(items.value(at + 1), window.N20);
    EXPECT_EQ(window.N20->text(), QStringLiteral("现代样式设置(&T)..."));
    EXPECT_EQ(modern.windowTitle(), QStringLiteral("现代样式"));
}

TEST_F(ModernStyleWindow, ControlsInTabOrderFocusFirstReturnTakesEscapeCancels)
{
    Open([&] {
        EXPECT_EQ(QApplication::focusWidget(), modern.Field(ColourPart::Hover));
        EXPECT_EQ(modern.Caption(ColourPart::Hover)->text(), QStringLiteral("悬停颜色："));
        EXPECT_EQ(modern.Caption(ColourPart::Pressed)->text(), QStringLiteral("按下颜色："));
        EXPECT_EQ(modern.Label3->text(), QStringLiteral("宽度："));
        EXPECT_EQ(modern.Label4->text(), QStringLiteral("作用范围："));
        EXPECT_EQ(modern.CheckBox1->text(), QStringLiteral("预留滚动条位置"));
        EXPECT_EQ(modern.Button1->text(), QStringLiteral("确定"));
        EXPECT_EQ(modern.Button2->text(), QStringLiteral("取消"));
        EXPECT_TRUE(modern.Button1->isDefault());
        ASSERT_EQ(modern.ComboBox1->count(), 3);
        EXPECT_EQ(modern.ComboBox1->itemText(0), QStringLiteral("16（经典）"));
        EXPECT_EQ(modern.ComboBox1->itemText(1), QStringLiteral("12"));
        EXPECT_EQ(modern.ComboBox1->itemText(2), QStringLiteral("8（细）"));
        EXPECT_EQ(modern.Caption(ColourPart::Corner)->text(), QStringLiteral("角落颜色："));
        EXPECT_EQ(modern.Caption(ColourPart::Page)->text(), QStringLiteral("网页背景颜色："));
        // The twin's choices follow the gutter; its selector and colours are
        // disabled (and skipped) until chosen.
        const QList<QWidget *> order{modern.Field(ColourPart::Pressed), modern.Field(ColourPart::Corner),
                                     modern.ComboBox1, modern.Edit3, modern.ComboBox2, modern.Field(ColourPart::Page),
                                     modern.CheckBox1, modern.ComboBox3, modern.Button1, modern.Button2,
                                     modern.Field(ColourPart::Hover)};
        // The walk begins with the focus in the hover field, so the list starts with the control
        // after it and ends with the hover field again: the eleventh Tab wraps round. Tab goes to
        // whatever has the focus, so one wrong stop shows in the steps after it too.
        for (QWidget *next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
        }
        // The colour fields filter and upper-case as the main window's do.
        Type(modern.Field(ColourPart::Hover), QStringLiteral("3366ccxyz99"));
        // x, y and z are dropped as no hexadecimal digits, c is upper-cased, and 3366CC already
        // fills the six places, so 99 finds no room.
        EXPECT_EQ(modern.Field(ColourPart::Hover)->Text(), QStringLiteral("3366CC"));
        // Escape: nothing taken.
        QTest::keyClick(modern.Field(ColourPart::Hover), Qt::Key_Escape);
        EXPECT_FALSE(modern.isVisible());
    });
    // The hover field held 3366CC when Escape was pressed, yet the options still equal a style
    // made with its defaults.
    EXPECT_EQ(window.ModernOptions(), ModernStyle{});

    Open([&] {
        EXPECT_EQ(modern.Field(ColourPart::Hover)->Text(), QString()) << "a cancelled value is gone";
        Type(modern.Field(ColourPart::Hover), QStringLiteral("3366CC"));
        modern.ComboBox1->setCurrentIndex(2);
        // The leading blank is there to be trimmed: the style taken holds ".sidebar, pre", with
        // the blank after the comma kept.
        Type(modern.Edit3, QStringLiteral(" .sidebar, pre"));
        modern.CheckBox1->setChecked(true);
        // The key goes to the scope field, not to the button, so the window itself has to pass
        // Return on to its default button.
        QTest::keyClick(modern.Edit3, Qt::Key_Return);
        EXPECT_FALSE(modern.isVisible()) << "Return is the default button";
    });
    // Item 2 of the width list has become 8, the untouched pressed field std::nullopt, and the
    // ticked box the final true.
    EXPECT_EQ(window.ModernOptions(), (Style(0x3366CC, std::nullopt, 8, QStringLiteral(".sidebar, pre"), true)));
    // Shown again, the window holds the values taken.
    Open([&] {
        EXPECT_EQ(modern.Field(ColourPart::Hover)->Text(), QStringLiteral("3366CC"));
        EXPECT_EQ(modern.ComboBox1->currentIndex(), 2);
        EXPECT_EQ(modern.Edit3->Text(), QStringLiteral(".sidebar, pre"));
        EXPECT_TRUE(modern.CheckBox1->isChecked());
        QTest::keyClick(modern.CheckBox1, Qt::Key_Return);
        EXPECT_FALSE(modern.isVisible()) << "Return on the check box too";
    });
}

TEST_F(ModernStyleWindow, AnInvalidValueIsNamedAndTheWindowStaysOpen)
{
    // One bad field in each row. Positions in the messages count from 1 in the text as entered,
    // blanks included: in "  .a{" two blanks, the dot and the a come first, so the brace is
    // character 5, though a scope that is taken loses its leading blank. An open quote is reported
    // where it starts, character 9 of "a[title='x]". The colon of 12:456 gets past the typing
    // filter, so it is the check on OK that refuses it.
    const struct {
        const char *hover, *pressed, *scope;
        const char *message;
    } cases[] = {
        {"12:456", "", "", "悬停颜色“12:456”不是颜色，请输入六位十六进制数字RRGGBB，或者留空。"},
        {"", "ABC", "", "按下颜色“ABC”不是颜色，请输入六位十六进制数字RRGGBB，或者留空。"},
        {"", "", "pre</style>", "作用范围第4个字符“<”不能用在选择器列表中。"},
        {"", "", "  .a{", "作用范围第5个字符“{”不能用在选择器列表中。"},
        {"", "", ".a /* x", "作用范围第4个字符起的“/*”会开始一段注释。"},
        {"", "", "a[title='x]", "作用范围第9个字符的引号“'”没有闭合。"},
        {"", "", ".a,", "作用范围第3个字符处的选择器是空的（多了一个逗号）。"},
    };
    for (const auto &c : cases) {
        // Two answers that nest: the click on Button1 in the first waits while the message box is
        // up, the second reads and closes the box, and then the first goes on after the click.
        ModalAnswers answers;
        QString said;
        answers.Then([&](QWidget *) {
            QApplication::setActiveWindow(&modern);
            Type(modern.Field(ColourPart::Hover), QLatin1String(c.hover));
            Type(modern.Field(ColourPart::Pressed), QLatin1String(c.pressed));
            modern.Edit3->SetText(QString::fromUtf8(c.scope));
            modern.Button1->click();
            // After the message box: still open, nothing taken.
            EXPECT_TRUE(modern.isVisible()) << c.message;
            modern.Button2Click();
        });
        answers.Then([&](QWidget *box) {
            // Anything other than a message box leaves the text empty, so the comparison below
            // fails instead of a null pointer being used; it is closed either way, so that the
            // command can end.
            said = qobject_cast<QMessageBox *>(box) ? qobject_cast<QMessageBox *>(box)->text() : QString();
            box->close();
        });
        window.N20Click();
        EXPECT_EQ(said, QString::fromUtf8(c.message));
        // Checked after every row, so a refused value cannot slip into the next one: Cancel has to
        // leave the options at their defaults.
        EXPECT_EQ(window.ModernOptions(), ModernStyle{}) << c.message;
    }
}

TEST_F(ModernStyleWindow, TheValuesReachEveryModernOutputAndNoClassicOne)
{
    window.Edit4->SetText(QStringLiteral("3366CC"));
    // The baseline, taken with the modern form off and before the window has been used.
    const QString classic = CodeText();
    Open([&] {
        Type(modern.Field(ColourPart::Hover), QStringLiteral("FF0000"));
        modern.ComboBox1->setCurrentIndex(1);
        modern.Button1->click();
    });
    const ModernStyle style = window.ModernOptions();
    EXPECT_EQ(style.width, 12);
    EXPECT_EQ(CodeText(), classic) << "the classic form ignores the window";
    // ModernOptions is what the window has taken, OutputStyle what the outputs get. While the
    // modern form is off the second stays at the defaults, although the width 12 is already kept.
    EXPECT_EQ(window.OutputStyle(), ModernStyle{});

    window.N18->trigger();
    EXPECT_EQ(window.OutputStyle(), style);
    // toPlainText() separates lines with a plain line feed, hence the join with one.
    EXPECT_EQ(CodeText(), CodeViewLines(window.FieldTexts(), StylesheetForm::Modern, style).join(u'\n'));
    // The comparison above would also hold if CodeViewLines left the hover colour out on both
    // sides; this literal selector makes sure that the rule is there.
    EXPECT_TRUE(CodeText().contains(QLatin1String("::-webkit-scrollbar-thumb:hover")));
}

TEST_F(ModernStyleWindow, SettingsKeepTheValuesOnlyOnceTakenAndOnlyWhereTheyDifferOrAreThere)
{
    const QByteArray start = "[path]\r\npath=/x/p.htm\r\n";
    TempProgramFolder::Write(folder.SettingsPath(), start);
    // FormCreate reads the settings file and FormClose writes it. FormClose can be called
    // repeatedly here, each call writing the state as it is then.
    window.FormCreate();
    // A run that never opens the window, with the modern form off and on.
    window.FormClose();
    // The file as this program writes it without a [Modern] section. Later checks compare with
    // these bytes plus an ending, so they also show that the other sections stay as they were.
    const QByteArray colours = TempProgramFolder::Read(folder.SettingsPath());
    EXPECT_FALSE(colours.contains("Modern"));
    Open([&] { modern.Button1->click(); }); // defaults taken
    window.FormClose();
    EXPECT_EQ(TempProgramFolder::Read(folder.SettingsPath()), colours) << "defaults write no key";

    Open([&] {
        Type(modern.Field(ColourPart::Pressed), QStringLiteral("00ff00"));
        modern.Edit3->SetText(QStringLiteral("pre"));
        modern.Button1->click();
    });
    window.FormClose();
    const QByteArray taken = TempProgramFolder::Read(folder.SettingsPath());
    // Two keys for the two values that differ from the defaults, none for hover, width or gutter,
    // and the typed 00ff00 in its upper-case form.
    EXPECT_EQ(taken, colours + "[Modern]\r\nPressed=00FF00\r\nScope=pre\r\n");

    // Back to the defaults: the keys that are there follow, no new ones.
    Open([&] {
        modern.Field(ColourPart::Pressed)->SetText(QString());
        modern.Edit3->SetText(QString());
        modern.Button1->click();
    });
    window.FormClose();
    // A key already in the file is emptied rather than left alone; left alone, it would bring the
    // old colour and scope back at the next start.
    EXPECT_EQ(TempProgramFolder::Read(folder.SettingsPath()), colours + "[Modern]\r\nPressed=\r\nScope=\r\n");

    // The next run reads them back; a value the window would refuse reads
    // as the default.
    TempProgramFolder::Write(folder.SettingsPath(),
                             "[Modern]\r\nHover=3366cc\r\nWidth=8\r\nScope=.a{\r\nGutter=1\r\nPressed=12\r\n");
    TForm1 next;
    next.FormCreate();
    // Each key stands for itself: the lower-case hover colour, the width and the gutter are read,
    // while the scope with a brace and the two-digit pressed colour fall back to an empty text and
    // std::nullopt without spoiling the others.
    EXPECT_EQ(next.ModernOptions(), (Style(0x3366CC, std::nullopt, 8, QString(), true)));
}

// The dark twin: the list's schemes to choose from, the choice kept by name,
// its colours in the modern outputs, and a name the list lost.
TEST_F(ModernStyleWindow, TheDarkTwinIsChosenFromTheListAndKeptByName)
{
    // After an empty line each scheme is a name followed by seven colour lines, of which the
    // second is the arrow and the third the dark shadow. "night" brings a lower-case e0e0e0 and a
    // (null) for the two conversions checked below.
    TempProgramFolder::Write(folder.ListPath(), "\r\nday\r\nFFFFFF\r\n000000\r\n000000\r\nD4D0C8\r\nD4D0C8\r\n808080\r\nC0C0C0"
                                                "\r\nnight\r\n505050\r\ne0e0e0\r\n(null)\r\n303030\r\n404040\r\n202020"
                                                "\r\n101010");
    window.FormCreate();
    window.N18->trigger();
    Open([&] {
        // Two schemes and the leading "（无）" make three items, so a scheme's index is its place in
        // the list counted from 1: "night" is 2.
        ASSERT_EQ(modern.ComboBox2->count(), 3);
        EXPECT_EQ(modern.Label5->text(), QStringLiteral("深色方案："));
        EXPECT_EQ(modern.ComboBox2->itemText(0), QStringLiteral("（无）"));
        EXPECT_EQ(modern.ComboBox2->itemText(1), QStringLiteral("day"));
        EXPECT_EQ(modern.ComboBox2->itemText(2), QStringLiteral("night"));
        EXPECT_EQ(modern.ComboBox2->currentIndex(), 0);
        // After the scope in the Tab order.
        modern.Edit3->setFocus();
        // The page colour follows the list in the Tab order; here it is the step from the scope to
        // the list that counts.
        QTest::keyClick(modern.Edit3, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), modern.ComboBox2);
        modern.ComboBox2->setCurrentIndex(2);
        modern.Button1->click();
    });
    const ModernStyle style = window.OutputStyle();
    EXPECT_EQ(style.darkName, QStringLiteral("night"));
    // The name is the choice that is kept, the colours are looked up in the list and may be
    // missing, so they are tested before the dereferences below.
    ASSERT_TRUE(style.dark);
    // As choosing the scheme would fill the fields: upper case, "(null)" empty.
    EXPECT_EQ((*style.dark)[ColourPart::Arrow], QStringLiteral("E0E0E0"));
    EXPECT_EQ((*style.dark)[ColourPart::DarkShadow], QString());
    EXPECT_TRUE(CodeText().contains(QLatin1String("@media (prefers-color-scheme: dark){")));
    window.FormClose();
    EXPECT_TRUE(TempProgramFolder::Read(folder.SettingsPath()).contains("[Modern]\r\nDark=night\r\n"));

    // The next run's list has no "night": no twin, and the window says so once.
    TempProgramFolder::Write(folder.ListPath(), "\r\nday\r\nFFFFFF\r\n000000\r\n000000\r\nD4D0C8\r\nD4D0C8\r\n808080\r\nC0C0C0");
    TForm1 next;
    next.FormCreate();
    // With the modern form off, OutputStyle would be the defaults and have no twin anyway;
    // switching it on makes the next check depend on the lost name.
    next.N18->trigger();
    EXPECT_FALSE(next.OutputStyle().dark);
    QString said;
    {
        // The window and its message, in whichever order they reach the
        // answers; the window closes once the message is gone.
        ModalAnswers answers;
        bool windowSeen = false;
        // Both answers run this one function, and whichever comes second closes the window. Box
        // first: `said` is filled, windowSeen is still false, and the window's turn finds the text
        // and cancels. Window first: it stays open, and the box's turn finds windowSeen set and
        // cancels it.
        const auto answer = [&](QWidget *shown) {
            if (auto *box = qobject_cast<QMessageBox *>(shown)) {
                said = box->text();
                box->close();
                if (windowSeen)
                    modern.Button2Click();
                return;
            }
            windowSeen = true;
            EXPECT_EQ(modern.ComboBox2->currentIndex(), 0);
            if (!said.isEmpty())
                modern.Button2Click();
        };
        answers.Then(answer).Then(answer);
        next.N20Click();
    }
    EXPECT_EQ(said, QStringLiteral("深色方案“night”已不在方案列表中，现在为“（无）”。"));
    // The block above has ended and taken its answers with it, so this object works alone, with
    // one answer for the window and none for a message.
    ModalAnswers again;
    again.Then([&](QWidget *) { modern.Button2Click(); }); // no message this time
    next.N20Click();
}

// Each colour row of the window reaches its own part and no other, and a
// refused text is named by the row's own caption.
TEST_F(ModernStyleWindow, EachColourFieldSetsItsOwnPart)
{
    // The fields are emptied in every round because the window shows the values last taken:
    // without that, the colour of the round before would still be there and the style would have
    // two colours instead of the expected one.
    for (ColourPart part : ModernStyleParts) {
        // Field and Caption can give null for a part without a row, so both are tested before they
        // are used.
        ASSERT_TRUE(modern.Field(part)) << InfoOf(part).name;
        ASSERT_TRUE(modern.Caption(part)) << InfoOf(part).name;
        EXPECT_EQ(modern.Caption(part)->buddy(), modern.Field(part));
        Open([&] {
            for (ColourPart other : ModernStyleParts)
                modern.Field(other)->SetText(QString());
            Type(modern.Field(part), QStringLiteral("00ff80"));
            modern.Button1->click();
        });
        ModernStyle expected;
        // Comparing the whole style, not just this part, is what shows that the colour reached no
        // other part.
        expected.colours[part] = 0x00FF80;
        EXPECT_EQ(window.ModernOptions(), expected) << InfoOf(part).name;

        ModalAnswers answers;
        QString said;
        answers.Then([&](QWidget *) {
            QApplication::setActiveWindow(&modern);
            Type(modern.Field(part), QStringLiteral("12"));
            modern.Button1->click();
            modern.Button2Click();
        });
        answers.Then([&](QWidget *box) {
            said = qobject_cast<QMessageBox *>(box) ? qobject_cast<QMessageBox *>(box)->text() : QString();
            box->close();
        });
        window.N20Click();
        // chopped(1) takes the full-width colon off the caption: "悬停颜色：" becomes "悬停颜色", and the
        // message has to go on with the quoted 12.
        EXPECT_TRUE(said.startsWith(modern.Caption(part)->text().chopped(1) + QStringLiteral("“12”不是颜色")))
            << said.toStdString();
    }
}

// Every width offered is under the pointer target's 24 CSS pixels: the note
// says so for the width chosen, and no output carries it.
TEST_F(ModernStyleWindow, TheNoteTellsTheTargetSizeOfTheChosenWidth)
{
    Open([&] {
        EXPECT_EQ(modern.Label7->text(),
                  QStringLiteral("目标尺寸（WCAG 2.5.8）：16像素宽的箭头按钮和滑块小于24个CSS像素，又紧挨着轨道。"));
        // Choosing another width is enough to change the note, without OK. At 16 it speaks of the
        // arrow buttons and the thumb, at 8 of the thumb alone.
        modern.ComboBox1->setCurrentIndex(2);
        EXPECT_EQ(modern.Label7->text(),
                  QStringLiteral("目标尺寸（WCAG 2.5.8）：8像素宽的滑块小于24个CSS像素，又紧挨着轨道。"));
        modern.Button1->click();
    });
    window.N18->trigger();
    // The width 8 has been taken and the modern form is on, so this is the output in which the
    // note would turn up if it were passed on.
    EXPECT_FALSE(CodeText().contains(QLatin1String("2.5.8")));
}

// Where the twin applies and its own state colours: the choices after the
// gutter, each enabled only where it counts.
TEST_F(ModernStyleWindow, TheTwinsConditionAndColoursAreEnabledWhereTheyCount)
{
    // One scheme, so index 1 of the twin's list is "night" and index 0 no twin.
    TempProgramFolder::Write(folder.ListPath(),
                             "\r\nnight\r\n505050\r\ne0e0e0\r\n000000\r\n303030\r\n404040\r\n202020\r\n101010");
    window.FormCreate();
    Open([&] {
        EXPECT_EQ(modern.Label6->text(), QStringLiteral("深色方案生效于："));
        EXPECT_EQ(modern.Label6->buddy(), modern.ComboBox3);
        ASSERT_EQ(modern.ComboBox3->count(), 3);
        EXPECT_EQ(modern.ComboBox3->itemText(0), QStringLiteral("系统为深色时"));
        EXPECT_EQ(modern.ComboBox3->itemText(1), QStringLiteral("网页配色为深色时"));
        EXPECT_EQ(modern.ComboBox3->itemText(2), QStringLiteral("网页元素匹配选择器时"));
        EXPECT_EQ(modern.ComboBox3->currentIndex(), 0);
        EXPECT_EQ(modern.DarkCaption(ColourPart::Hover)->text(), QStringLiteral("深色悬停颜色："));
        EXPECT_EQ(modern.DarkCaption(ColourPart::Pressed)->text(), QStringLiteral("深色按下颜色："));
        EXPECT_FALSE(modern.DarkField(ColourPart::Corner)) << "the corner is no state";
        // Beside the choice, on its row, and right of the earlier controls.
        EXPECT_EQ(modern.Edit5->y(), modern.ComboBox3->y());
        EXPECT_GT(modern.Edit5->x(), modern.ComboBox3->geometry().right());
        EXPECT_GT(modern.ComboBox3->y(), modern.CheckBox1->y());

        // In this order: selector, hover field, pressed field, the pressed field's dialog button.
        // Two conditions work independently: the selector follows the third item of ComboBox3, the
        // other three follow a twin being chosen in ComboBox2.
        const auto enabled = [&] {
            return std::tuple{modern.Edit5->isEnabled(), modern.DarkField(ColourPart::Hover)->isEnabled(),
                              modern.DarkField(ColourPart::Pressed)->isEnabled(),
                              modern.DarkDialogButton(ColourPart::Pressed)->isEnabled()};
        };
        EXPECT_EQ(enabled(), std::tuple(false, false, false, false));
        modern.ComboBox3->setCurrentIndex(2);
        EXPECT_EQ(enabled(), std::tuple(true, false, false, false)) << "the selector only for the third";
        modern.ComboBox2->setCurrentIndex(1);
        EXPECT_EQ(enabled(), std::tuple(true, true, true, true)) << "the colours once a twin is chosen";
        modern.ComboBox3->setCurrentIndex(1);
        EXPECT_EQ(enabled(), std::tuple(false, true, true, true));

        // Back to the selector, since Tab passes over disabled controls and the walk below has to
        // stop at every one of them. It starts from the gutter box, the control before ComboBox3.
        modern.ComboBox3->setCurrentIndex(2);
        const QList<QWidget *> order{modern.ComboBox3, modern.Edit5, modern.DarkField(ColourPart::Hover),
                                     modern.DarkField(ColourPart::Pressed), modern.Button1};
        modern.CheckBox1->setFocus();
        for (QWidget *next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
        }
    });
}

TEST_F(ModernStyleWindow, TheTwinsInvalidValuesAreNamedAndTheWindowStaysOpen)
{
    TempProgramFolder::Write(folder.ListPath(),
                             "\r\nnight\r\n505050\r\ne0e0e0\r\n000000\r\n303030\r\n404040\r\n202020\r\n101010");
    window.FormCreate();
    // `when` is the index set in ComboBox3, and the selector is checked for index 2 alone: empty,
    // it is refused there but accepted with 0, and ".a{" in the last row passes with 1, so that
    // the pressed colour is what gets named. Positions count the blanks again, so the brace of "
    // .dark{" is character 8; an unpaired bracket is reported where it opens.
    const struct {
        int when;
        const char *selector, *hover, *pressed;
        const char *message;
    } cases[] = {
        {2, "  .dark{", "", "", "深色方案的选择器第8个字符“{”不能用在选择器列表中。"},
        {2, "[data-theme=dark", "", "", "深色方案的选择器第1个字符的“[”没有配对。"},
        {2, "", "", "", "深色方案的选择器是空的：请输入网页元素的选择器（如 .dark 或 [data-theme=dark]）。"},
        {0, "", "12", "", "深色悬停颜色“12”不是颜色，请输入六位十六进制数字RRGGBB，或者留空。"},
        {1, ".a{", "", "ABCDE:", "深色按下颜色“ABCDE:”不是颜色，请输入六位十六进制数字RRGGBB，或者留空。"},
    };
    for (const auto &c : cases) {
        ModalAnswers answers;
        QString said;
        QWidget *focused = nullptr;
        answers.Then([&](QWidget *) {
            QApplication::setActiveWindow(&modern);
            // Choosing a twin comes first because the dark colour fields are disabled without one,
            // and a disabled field ignores typed keys.
            modern.ComboBox2->setCurrentIndex(1);
            modern.ComboBox3->setCurrentIndex(c.when);
            // Set directly rather than typed: in the rows with 0 and 1 the selector field is
            // disabled and would take no keys.
            modern.Edit5->SetText(QString::fromUtf8(c.selector));
            Type(modern.DarkField(ColourPart::Hover), QLatin1String(c.hover));
            Type(modern.DarkField(ColourPart::Pressed), QLatin1String(c.pressed));
            modern.Button1->click();
            EXPECT_TRUE(modern.isVisible()) << c.message;
            // Read once the message box is gone and before Cancel, to catch the field that the
            // refusal put the focus in.
            focused = modern.focusWidget();
            modern.Button2Click();
        });
        answers.Then([&](QWidget *box) {
            said = qobject_cast<QMessageBox *>(box) ? qobject_cast<QMessageBox *>(box)->text() : QString();
            box->close();
        });
        window.N20Click();
        EXPECT_EQ(said, QString::fromUtf8(c.message));
        // The field expected is worked out from the row: the colour that has a text, or the
        // selector when both colours are empty.
        EXPECT_EQ(focused, c.hover[0]     ? modern.DarkField(ColourPart::Hover)
                           : c.pressed[0] ? modern.DarkField(ColourPart::Pressed)
                                          : static_cast<QWidget *>(modern.Edit5))
            << c.message;
        EXPECT_EQ(window.ModernOptions(), ModernStyle{}) << c.message;
    }
}

TEST_F(ModernStyleWindow, TheTwinsChoicesAreSavedInTheModernSectionAndShownAgain)
{
    TempProgramFolder::Write(folder.ListPath(),
                             "\r\nnight\r\n505050\r\ne0e0e0\r\n000000\r\n303030\r\n404040\r\n202020\r\n101010");
    window.FormCreate();
    Open([&] {
        modern.ComboBox2->setCurrentIndex(1);
        modern.ComboBox3->setCurrentIndex(2);
        // Stored without its leading blank, as the scope is; the lower-case 6a6a6a below is stored
        // in upper case.
        Type(modern.Edit5, QStringLiteral(" .dark, [data-theme=dark]"));
        Type(modern.DarkField(ColourPart::Hover), QStringLiteral("6a6a6a"));
        Type(modern.DarkField(ColourPart::Pressed), QStringLiteral("8A8A8A"));
        modern.Button1->click();
    });
    ModernStyle expected;
    expected.darkName = QStringLiteral("night");
    expected.darkWhen = DarkWhen::Selector;
    expected.darkSelector = QStringLiteral(".dark, [data-theme=dark]");
    expected.darkColours[ColourPart::Hover] = 0x6A6A6A;
    expected.darkColours[ColourPart::Pressed] = 0x8A8A8A;
    EXPECT_EQ(window.ModernOptions(), expected);
    window.FormClose();
    // The keys have to follow one another in just this order. The search is for a part of the
    // file, since FormClose writes other settings too; on a failure the whole file is printed.
    EXPECT_TRUE(TempProgramFolder::Read(folder.SettingsPath())
                    .contains("[Modern]\r\nDark=night\r\nDarkWhen=selector\r\nDarkSelector=.dark, [data-theme=dark]\r\n"
                              "DarkHover=6A6A6A\r\nDarkPressed=8A8A8A\r\n"))
        << TempProgramFolder::Read(folder.SettingsPath()).toStdString();

    // The next run shows them; the page's colour scheme instead keeps the
    // selector for later and takes no other key.
    TForm1 next;
    next.FormCreate();
    ModalAnswers answers;
    answers.Then([&](QWidget *) {
        EXPECT_EQ(modern.ComboBox3->currentIndex(), 2);
        EXPECT_EQ(modern.Edit5->Text(), QStringLiteral(".dark, [data-theme=dark]"));
        EXPECT_EQ(modern.DarkField(ColourPart::Hover)->Text(), QStringLiteral("6A6A6A"));
        EXPECT_TRUE(modern.DarkField(ColourPart::Hover)->isEnabled());
        // This disables the selector field, but its text is still taken with OK.
        modern.ComboBox3->setCurrentIndex(1);
        modern.Button1->click();
    });
    next.N20Click();
    // One member changes and the rest of the expected style stands, darkSelector included.
    expected.darkWhen = DarkWhen::ColorScheme;
    EXPECT_EQ(next.ModernOptions(), expected);
}

// The colour fields as the main window's: a dialog button each, the field's
// background showing its colour, and the usual editing keys.
TEST_F(ModernStyleWindow, EachColourFieldHasItsDialogASwatchAndTheEditingKeys)
{
    TempProgramFolder::Write(folder.ListPath(),
                             "\r\nnight\r\n505050\r\ne0e0e0\r\n000000\r\n303030\r\n404040\r\n202020\r\n101010");
    window.FormCreate();
    struct Row {
        TEdit *field;
        QToolButton *button;
    };
    // Rows for all parts of the window and for the twin's two state colours, so one body tests
    // both kinds.
    std::vector<Row> rows;
    for (ColourPart part : ModernStyleParts)
        rows.push_back({modern.Field(part), modern.DialogButton(part)});
    for (ColourPart part : {ColourPart::Hover, ColourPart::Pressed})
        rows.push_back({modern.DarkField(part), modern.DarkDialogButton(part)});
    for (const Row &row : rows) {
        ASSERT_TRUE(row.button);
        EXPECT_EQ(row.button->focusPolicy(), Qt::NoFocus) << "out of the Tab order";
        EXPECT_EQ(row.button->y(), row.field->y());
        ModalAnswers answers;
        int opened = 0;
        answers.Then([&](QWidget *) {
            QApplication::setActiveWindow(&modern);
            // Without a twin the dark rows' buttons are disabled, and click() on a disabled button
            // does nothing.
            modern.ComboBox2->setCurrentIndex(1);
            row.field->SetText(QStringLiteral("102030"));
            EXPECT_EQ(row.field->Color(), RGBColour(0x10, 0x20, 0x30)) << "the swatch";
            // Returns after the second answer has accepted the colour dialog, so `opened` and the
            // new text can be checked directly below. The leading zero of 0ABCDE has to survive
            // the way through QColor.
            row.button->click();
            EXPECT_EQ(opened, 1);
            EXPECT_EQ(row.field->Text(), QStringLiteral("0ABCDE"));
            EXPECT_EQ(row.field->Color(), RGBColour(0x0A, 0xBC, 0xDE));
            // Four digits make no colour, so the background goes back from the last swatch to the
            // normal window colour.
            row.field->SetText(QStringLiteral("0ABC"));
            EXPECT_EQ(row.field->Color(), colourtest::WindowColour()) << "no colour, no swatch";
            modern.Button2Click();
        });
        answers.Then([&](QWidget *shown) {
            auto *dialog = qobject_cast<QColorDialog *>(shown);
            ASSERT_TRUE(dialog);
            ++opened;
            EXPECT_EQ(dialog->currentColor(), QColor(0x10, 0x20, 0x30)) << "the field's colour offered";
            dialog->setCurrentColor(QColor(0x0A, 0xBC, 0xDE));
            dialog->accept();
        });
        window.N20Click();
    }

    Open([&] {
        TEdit *field = modern.DarkField(ColourPart::Hover);
        modern.ComboBox2->setCurrentIndex(1);
        field->setFocus();
        field->SetText(QStringLiteral("ABCDEF"));
        // Takes away any selection, so the six characters found selected below are the work of
        // Ctrl+A.
        field->deselect();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(field->selectedText(), QStringLiteral("ABCDEF")) << "Ctrl+A selects all";
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ABCDEF"));
        // ABCDEF is still selected, so the paste replaces it instead of meeting a full field.
        QGuiApplication::clipboard()->setText(QStringLiteral("ff8000 and more"));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field->Text(), QStringLiteral("FF8000")) << "pasted, cased and cut to six";
        // The selector field is enabled for this choice alone, and while disabled it could take
        // neither the focus nor the keys.
        modern.ComboBox3->setCurrentIndex(2);
        modern.Edit5->SetText(QStringLiteral(".dark"));
        modern.Edit5->setFocus();
        modern.Edit5->deselect();
        QTest::keyClick(modern.Edit5, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(modern.Edit5->selectedText(), QStringLiteral(".dark"));
    });
}

} // namespace

// The export command through its dialogs: which file is written, the replace
// question, cancel, and failures that leave every file as it was.
#include "ModalAnswers.h"
#include "ScratchFolder.h"

#include "editor/Unit1.h"
#include "platform/Platform.h"
#include "widgets/Edit.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The address macro is a string literal, joined to its neighbours by the compiler. This constant
// must stand above FaceOnly, which uses it, because constants in one file are initialised from top
// to bottom.
const QByteArray Comment = "<!--" TAVREL_WEBSITE_ADDRESS "-->\r\n";
// The whole stylesheet when only the fourth field is filled: the empty fields give no line.
const QByteArray FaceOnly = "BODY {\r\nSCROLLBAR-FACE-COLOR:#3366CC;\r\n}\r\n" + Comment;
// Its length is the point: a write over the old file without cutting it off would leave a tail,
// and the comparison with FaceOnly would fail.
const QByteArray Old = "old contents that are longer than the new stylesheet will be, by far\r\n";

class ExportCss : public ::testing::Test {
protected:
    // Members are built before the constructor's body runs, so `main` is ready here; each test
    // starts with this one colour set.
    ExportCss() { main.Edit4->SetText(QStringLiteral("3366CC")); }

    QString Path(const QString &name) const { return folder.Path(name); }
    void Write(const QString &name, const QByteArray &bytes) const { folder.Write(name, bytes); }
    QByteArray Read(const QString &name) const { return folder.Read(name); }
    QStringList Files() const { return folder.Files(); }

    TForm1 main;
    ScratchFolder folder;
};

TEST_F(ExportCss, NameWithoutExtensionGetsCssAndNoQuestion)
{
    ModalAnswers answers;
    // The answers are queued before the command, because ToolButton2Click returns only after its
    // dialogs have been answered.
    answers.Then(ChooseFile(Path(QStringLiteral("style"))));
    main.ToolButton2Click();
    EXPECT_EQ(main.SaveDialog1->Filter, QStringLiteral("Styls Sheet Files (*.css)|*.css"));
    EXPECT_EQ(Read(QStringLiteral("style.css")), FaceOnly);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("style.css")});
    EXPECT_TRUE(main.RichEdit1.isEmpty());
}

TEST_F(ExportCss, ExistingTargetIsReplacedOnYes)
{
    Write(QStringLiteral("style.css"), Old);
    SeenBox question;
    ModalAnswers answers;
    // Answers are used in the order they are queued: first the file dialog, then the question,
    // whose text, caption, icon and buttons are kept in `question`.
    answers.Then(ChooseFile(Path(QStringLiteral("style")))).Then(PressInBox(QStringLiteral("是(&Y)"), &question));
    main.ToolButton2Click();
    EXPECT_EQ(question.text, QStringLiteral("文件已存在，是否替换？"));
    EXPECT_EQ(question.caption, QStringLiteral("文件已存在"));
    EXPECT_EQ(question.icon, QMessageBox::NoIcon);
    EXPECT_EQ(question.buttons, (QStringList{QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}));
    EXPECT_EQ(Read(QStringLiteral("style.css")), FaceOnly);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("style.css")});
}

TEST_F(ExportCss, NoKeepsTheFileAndWritesTheDoubledNameOnlyForANameEndingInCss)
{
    // "a" becomes a.css, and No ends it. "b.css" is asked about as b.css, and No leads to
    // b.css.css. For "c.css" the doubled name exists too, so nothing is written.
    struct Case {
        const char *chosen;
        QStringList existing;
        const char *written; // nullptr: nothing
    } cases[] = {
        {"a", {"a.css"}, nullptr},
        {"b.css", {"b.css"}, "b.css.css"},
        {"c.css", {"c.css", "c.css.css"}, nullptr},
    };
    for (const Case &c : cases) {
        for (const QString &name : c.existing)
            Write(name, Old);
        // The cases share one folder, so the names are listed afresh for each and files from
        // earlier cases do not disturb the count.
        const QStringList before = Files();
        ModalAnswers answers;
        answers.Then(ChooseFile(Path(QString::fromLatin1(c.chosen)))).Then(PressInBox(QStringLiteral("否(&N)")));
        main.ToolButton2Click();
        for (const QString &name : c.existing)
            EXPECT_EQ(Read(name), Old) << c.chosen << " " << name.toStdString();
        if (c.written) {
            EXPECT_EQ(Read(QString::fromLatin1(c.written)), FaceOnly) << c.chosen;
            EXPECT_EQ(Files().size(), before.size() + 1) << c.chosen;
        } else {
            EXPECT_EQ(Files(), before) << c.chosen;
        }
        EXPECT_TRUE(main.RichEdit1.isEmpty());
    }
}

TEST_F(ExportCss, CancelWritesNothing)
{
    Write(QStringLiteral("style.css"), Old);
    ModalAnswers answers;
    answers.Then(CancelFileDialog());
    main.ToolButton2Click();
    EXPECT_EQ(Files(), QStringList{QStringLiteral("style.css")});
    EXPECT_EQ(Read(QStringLiteral("style.css")), Old);
    EXPECT_TRUE(main.RichEdit1.isEmpty());
}

TEST_F(ExportCss, FailedWriteReportsThePathAndLeavesEverythingAsItWas)
{
    // A folder that is really a file refuses every user, root too; so does a
    // file without write permission (the program will not overrule it).
    Write(QStringLiteral("plain"), "not a folder");
    Write(QStringLiteral("locked.css"), Old);
    ASSERT_TRUE(QFile::setPermissions(Path(QStringLiteral("locked.css")), QFile::ReadOwner | QFile::ReadGroup));

    // `asked` tells whether the replace question comes before the failure. Nothing can exist below
    // "plain", so that case goes straight to the write; locked.css exists and needs a Yes first.
    struct Case {
        QString chosen;
        QString reported;
        bool asked;
    } cases[] = {
        {Path(QStringLiteral("plain/style")), Path(QStringLiteral("plain/style.css")), false},
        {Path(QStringLiteral("locked.css")), Path(QStringLiteral("locked.css")), true},
    };
    for (const Case &c : cases) {
        const QStringList before = Files();
        ModalAnswers answers;
        answers.Then(ChooseFile(c.chosen));
        if (c.asked)
            answers.Then(PressInBox(QStringLiteral("是(&Y)")));
        try {
            main.ToolButton2Click();
            ADD_FAILURE() << "no failure for " << c.chosen.toStdString();
        } catch (const std::exception &error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Cannot create file ") + c.reported);
        }
        // The same names as before also means that no half-written or temporary file was left
        // behind.
        EXPECT_EQ(Files(), before);
        EXPECT_TRUE(main.RichEdit1.isEmpty());
    }
    // The list above compares names, so the contents are checked separately.
    EXPECT_EQ(Read(QStringLiteral("locked.css")), Old);
    EXPECT_EQ(Read(QStringLiteral("plain")), "not a folder");
}

} // namespace

namespace {

// A link that points nowhere is still a name in the folder: the user is
// asked, and No writes nothing at the place it points to.
TEST_F(ExportCss, ALinkToNothingBringsTheQuestion)
{
    // The folder "elsewhere" does not exist, so the link has no target. A plain exists() follows
    // the link and would report no file.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("elsewhere/made.css")), Path(QStringLiteral("style.css"))));
    ModalAnswers answers;
    SeenBox question;
    answers.Then(ChooseFile(Path(QStringLiteral("style")))).Then(PressInBox(QStringLiteral("否(&N)"), &question));
    main.ToolButton2Click();
    EXPECT_EQ(question.text, QStringLiteral("文件已存在，是否替换？"));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("style.css"))).isSymLink());
    // The chosen name was "style", without the extension, so No must not lead to a doubled name.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("style.css.css"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("elsewhere"))));
}

} // namespace

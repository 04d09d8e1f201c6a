// The export in other tools' formats: its place in the File menu, one file
// type a format in its save dialog, the file the chosen type writes, and the
// same replace question and failures as the CSS export.
#include "ModalAnswers.h"
#include "ScratchFolder.h"

#include "editor/Unit1.h"
#include "output/ColourFormats.h"
#include "platform/Platform.h"
#include "widgets/Edit.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Contents of a file that is already there: No must leave exactly these bytes, Yes must replace
// them.
const QByteArray Old = "old contents\r\n";

// The dialog answered with a file type picked (the entry that the user
// sees as `type`) and a name typed; a dialog without that type is cancelled.
ModalAnswers::Step ChooseFileOfType(const QString &type, const QString &path)
{
    // The texts are captured by value because the step runs later, when the dialog opens, after
    // this function has returned.
    return [type, path](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        // Another modal, such as a message box, is closed so that the test fails instead of
        // waiting in it.
        if (!dialog) {
            ADD_FAILURE() << "expected a file dialog, got " << modal->metaObject()->className();
            modal->close();
            return;
        }
        // The type is escaped because names like "CSS 变量 (*.css)" contain brackets, a star and a
        // dot, which mean something else in a pattern. The entry must start with the type and go
        // on with the bracket that opens its list of patterns.
        const QStringList entries = dialog->nameFilters().filter(QRegularExpression(
            QLatin1Char('^') + QRegularExpression::escape(type) + QLatin1String(" \\(")));
        // The object name of the name box in Qt's own file dialog; a native dialog has no such
        // child.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (entries.size() != 1 || !name) {
            ADD_FAILURE() << "no file type " << type.toStdString() << " in "
                          << dialog->nameFilters().join(u'|').toStdString();
            dialog->reject();
            return;
        }
        // The type comes before the name, so that picking it cannot change the extension of what
        // was typed.
        dialog->selectNameFilter(entries.first());
        name->setText(path);
        // QFileDialog makes accept() protected while QDialog has it public. The call is virtual,
        // so the file dialog's own version still runs.
        static_cast<QDialog *>(dialog)->accept();
    };
}

class ExportFormats : public ::testing::Test {
protected:
    // Only fields 1 and 4 get a colour; the other six stay empty in every export here.
    ExportFormats()
    {
        main.Edit1->SetText(QStringLiteral("FFFFFF"));
        main.Edit4->SetText(QStringLiteral("3366CC"));
    }

    QString Path(const QString &name) const { return folder.Path(name); }
    // Calls the same function that makes the formats' text. The tests thus check which format,
    // colours and name reach the file, not how a format is written.
    QByteArray Expected(ColourFormat format, const QString &name) const
    {
        return ColourFormatText(format, {main.FieldTexts(), {}, name});
    }

    TForm1 main;
    ScratchFolder folder;
};

TEST_F(ExportFormats, TheItemFollowsInsertFileWithASeparatorBetween)
{
    QStringList items;
    for (QAction *action : main.PopupMenu1->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    const qsizetype insert = items.indexOf(QStringLiteral("插入文件"));
    ASSERT_GE(insert, 0);
    // Takes everything from the insert item to the end of the menu, so an item added after the
    // last one fails too.
    EXPECT_EQ(items.mid(insert), (QStringList{QStringLiteral("插入文件"), QStringLiteral("-"),
                                              QStringLiteral("导出其他格式(&E)..."), QStringLiteral("-"),
                                              QStringLiteral("退出")}));
    EXPECT_EQ(main.N21->text(), QStringLiteral("导出其他格式(&E)..."));
}

TEST_F(ExportFormats, EachFileTypeWritesItsFormatUnderItsExtension)
{
    // A name without an extension gets the type's own. "scheme.tokens" gains only ".json", not a
    // second ".tokens", and "plain.json" is kept as typed.
    struct Case {
        const char *type;
        const char *chosen;
        const char *written;
        ColourFormat format;
    } cases[] = {
        {"CSS 变量 (*.css)", "vars", "vars.css", ColourFormat::Vars},
        {"设计令牌 DTCG (*.tokens.json)", "scheme.tokens", "scheme.tokens.json", ColourFormat::Dtcg},
        {"设计令牌 DTCG (*.tokens.json)", "plain.json", "plain.json", ColourFormat::Dtcg},
        {"Tailwind CSS v4 (*.css)", "theme.css", "theme.css", ColourFormat::Tailwind},
        {"GIMP 调色板 (*.gpl)", "蓝色", "蓝色.gpl", ColourFormat::Gpl},
    };
    for (const Case &c : cases) {
        ModalAnswers answers;
        answers.Then(ChooseFileOfType(QString::fromUtf8(c.type), Path(QString::fromUtf8(c.chosen))));
        main.N21Click();
        const QString written = QString::fromUtf8(c.written);
        // completeBaseName drops only the last extension, so scheme.tokens.json is named
        // "scheme.tokens" inside the file.
        EXPECT_EQ(folder.Read(written), Expected(c.format, QFileInfo(written).completeBaseName())) << c.written;
    }
    // The five written names all differ, so an equal count means that no extra file was left
    // behind.
    EXPECT_EQ(folder.Files().size(), std::size(cases));
    // Nothing else of the window was used or changed.
    EXPECT_TRUE(main.RichEdit1.isEmpty());
    EXPECT_EQ(main.Edit4->Text(), QStringLiteral("3366CC"));
}

TEST_F(ExportFormats, AnExistingFileIsReplacedOnlyOnYes)
{
    folder.Write(QStringLiteral("p.gpl"), Old);
    SeenBox question;
    {
        ModalAnswers answers;
        // Typed as "p" while the disk holds p.gpl: the question comes only if the extension is
        // added before looking for the file.
        answers.Then(ChooseFileOfType(QStringLiteral("GIMP 调色板 (*.gpl)"), Path(QStringLiteral("p"))))
            .Then(PressInBox(QStringLiteral("否(&N)"), &question));
        main.N21Click();
    }
    EXPECT_EQ(question.text, QStringLiteral("文件已存在，是否替换？"));
    EXPECT_EQ(question.caption, QStringLiteral("文件已存在"));
    EXPECT_EQ(folder.Read(QStringLiteral("p.gpl")), Old);
    // Refusing must not leave a file under the bare name "p" either.
    EXPECT_EQ(folder.Files(), QStringList{QStringLiteral("p.gpl")});
    {
        ModalAnswers answers;
        answers.Then(ChooseFileOfType(QStringLiteral("GIMP 调色板 (*.gpl)"), Path(QStringLiteral("p"))))
            .Then(PressInBox(QStringLiteral("是(&Y)")));
        main.N21Click();
    }
    EXPECT_EQ(folder.Read(QStringLiteral("p.gpl")), Expected(ColourFormat::Gpl, QStringLiteral("p")));
}

TEST_F(ExportFormats, CancelWritesNothingAndAFailedWriteNamesThePath)
{
    {
        ModalAnswers answers;
        answers.Then(CancelFileDialog());
        main.N21Click();
    }
    EXPECT_TRUE(folder.Files().isEmpty());

    // An ordinary file named like the folder in the path below, so nothing can be created under
    // it.
    folder.Write(QStringLiteral("plain"), "not a folder");
    ModalAnswers answers;
    answers.Then(ChooseFileOfType(QStringLiteral("CSS 变量 (*.css)"), Path(QStringLiteral("plain/vars"))));
    try {
        main.N21Click();
        ADD_FAILURE() << "no failure";
    } catch (const std::exception &error) {
        // The message carries the path with the added extension, not the name as typed.
        EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Cannot create file ") + Path("plain/vars.css"));
    }
    EXPECT_EQ(folder.Files(), QStringList{QStringLiteral("plain")});
}

} // namespace

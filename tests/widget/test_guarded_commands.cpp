// Every command that writes a file, started by a real click on its tool bar
// button, its menu item or the manual window's 确定 while the write fails:
// the failure shows in the application's error box, nothing is written, and
// the program takes the next click (the same command, now without the fault,
// goes through).
#include "ModalScript.h"
#include "TempProgramFolder.h"
#include "WindowFault.h"

#include "base/SafeFile.h"
#include "editor/Unit1.h"
#include "frame/SpeedButton.h"
#include "output/PreviewPage.h"
#include "output/Unit2.h"
#include "output/Unit5.h"
#include "schemes/SchemeListFile.h"
#include "tests/PartTexts.h"
#include "widgets/Application.h"
#include "widgets/Edit.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>

namespace {

const QByteArray StyledPage = "<html>\r\n<HEAD>\r\n<style>body{scrollbar-face-color:red}</style>\r\n</HEAD>\r\n";
const QByteArray PlainPage = "<html>\r\n<HEAD>\r\n<title>t</title>\r\n</HEAD>\r\n<body>p</body>\r\n</html>\r\n";

QMap<QString, QByteArray> Everything(const QString &folder)
{
    QMap<QString, QByteArray> all;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        all[QDir(folder).relativeFilePath(path)] = TempProgramFolder::Read(path);
    }
    return all;
}

// The application's error box with `text`, closed with its 确定 button.
ModalScript::Answer ErrorBox(const QString &text)
{
    return [text](QWidget *window) {
        auto *box = qobject_cast<QMessageBox *>(window);
        ASSERT_NE(box, nullptr) << "expected the error box";
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Tavrel"));
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->text(), text);
        ModalScript::Ok()(window);
    };
}

ModalScript::Answer TypeFileName(const QString &path)
{
    return [path](QWidget *window) {
        auto *name = window->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr) << "expected a file dialog";
        name->setText(path);
        static_cast<QDialog *>(window)->accept();
    };
}

void Click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

class GuardedCommands : public ::testing::Test {
public:
    GuardedCommands()
    {
        Form1 = &main;
        Form5 = &manual;
        main.Edit1->SetText(QStringLiteral("FFFFFF"));
        main.Edit4->SetText(QStringLiteral("3366CC"));
        // Past the five schemes that cannot be deleted.
        QList<SchemeRecord> schemes;
        for (int i = 1; i <= 7; ++i)
            schemes.append({QStringLiteral("s%1").arg(i),
                            Parts({{ColourPart::Highlight, "0000FF"}, {ColourPart::Face, "C0C0C0"}})});
        TempProgramFolder::Write(program.ListPath(), SerializeSchemeList(schemes));
        main.ReadSchemeList();
        main.SetPreviewPath(user.filePath(QStringLiteral("preview.htm")));
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
    }
    ~GuardedCommands() override
    {
        main.hide();
        Form1 = nullptr;
        Form5 = nullptr;
    }

    QString User(const char *name) const { return user.filePath(QString::fromLatin1(name)); }

    // Both folders' files, which a failed command must leave as they were.
    QMap<QString, QByteArray> Files() const
    {
        auto all = Everything(user.path());
        all.insert(QStringLiteral("(program)/type.lis"), TempProgramFolder::Read(program.ListPath()));
        return all;
    }

    // Clicks through the File menu of the emulated menu bar to `item`.
    void ClickMenuItem(QAction *item)
    {
        TSpeedButton *file = main.FindMenuButton(0);
        ASSERT_NE(file, nullptr);
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(main.PopupMenu1, &QMenu::aboutToShow, main.PopupMenu1, [=, this] {
            QObject::disconnect(*connection);
            QTimer::singleShot(0, main.PopupMenu1, [=, this] {
                QTest::mouseClick(main.PopupMenu1, Qt::LeftButton, Qt::NoModifier,
                                  main.PopupMenu1->actionGeometry(item).center());
            });
        });
        Click(file);
        // The item's command is queued until the menu has closed.
        QCoreApplication::processEvents();
    }

    TempProgramFolder program;
    QTemporaryDir user;
    TForm1 main;
    TForm5 manual;
};

TEST_F(GuardedCommands, AFailedWriteShowsTheErrorBoxWritesNothingAndTheProgramGoesOn)
{
    struct Command {
        const char *name;
        QToolButton *TForm1::*button; // clicked; or else the menu item
        QAction *TForm1::*item;
        // The modal windows before the failure, given the file the command writes.
        std::function<QList<ModalScript::Answer>(GuardedCommands &)> answers;
        std::function<QString(GuardedCommands &)> failure;
        std::function<void(GuardedCommands &)> setUp = [](GuardedCommands &) {};
    };
    const Command commands[] = {
        {"export (tool bar)", &TForm1::ToolButton2, nullptr,
         [](GuardedCommands &t) { return QList<ModalScript::Answer>{TypeFileName(t.User("style"))}; },
         [](GuardedCommands &t) { return QStringLiteral("Cannot create file ") + t.User("style.css"); }},
        {"export (menu)", nullptr, &TForm1::N14,
         [](GuardedCommands &t) { return QList<ModalScript::Answer>{TypeFileName(t.User("menu"))}; },
         [](GuardedCommands &t) { return QStringLiteral("Cannot create file ") + t.User("menu.css"); }},
        {"save a scheme file", &TForm1::ToolButton6, nullptr,
         [](GuardedCommands &t) { return QList<ModalScript::Answer>{TypeFileName(t.User("blue"))}; },
         [](GuardedCommands &t) { return QStringLiteral("Cannot create file ") + t.User("blue.tvf"); }},
        {"save as scheme", &TForm1::ToolButton1, nullptr,
         [](GuardedCommands &) { return QList<ModalScript::Answer>{ModalScript::Type(QStringLiteral("new"))}; },
         [](GuardedCommands &t) { return QStringLiteral("Unable to write to ") + t.program.ListPath(); }},
        {"delete the scheme", &TForm1::SpeedButton9, nullptr,
         [](GuardedCommands &) { return QList<ModalScript::Answer>{ModalScript::Yes()}; },
         [](GuardedCommands &t) { return QStringLiteral("Unable to write to ") + t.program.ListPath(); },
         [](GuardedCommands &t) {
             t.main.ComboBox1->setCurrentIndex(7);
             t.main.ComboBox1Click();
         }},
        {"insert into a page", &TForm1::ToolButton13, nullptr,
         [](GuardedCommands &t) { return QList<ModalScript::Answer>{TypeFileName(t.User("page.htm"))}; },
         [](GuardedCommands &t) { return QStringLiteral("Cannot create file ") + t.User("page.htm"); },
         [](GuardedCommands &t) { TempProgramFolder::Write(t.User("page.htm"), PlainPage); }},
        {"preview page", &TForm1::ToolButton3, nullptr, [](GuardedCommands &) { return QList<ModalScript::Answer>{}; },
         [](GuardedCommands &t) { return QStringLiteral("Cannot create file ") + t.User("preview.htm"); },
         [](GuardedCommands &t) { TempProgramFolder::Write(t.User("preview.htm"), "<html>old</html>\r\n"); }},
    };
    const auto Click = [](GuardedCommands &t, const Command &c) {
        if (c.button)
            ::Click(t.main.*c.button);
        else
            t.ClickMenuItem(t.main.*c.item);
    };
    QSignalSpy reports(Application, &TApplication::Exception);
    for (const Command &c : commands) {
        SCOPED_TRACE(c.name);
        GuardedCommands &t = *this;
        c.setUp(t);
        const auto before = Files();
        reports.clear();
        {
            WindowFault fault({.failAfterBytes = 1}, {&main.SaveFault, &manual.SaveFault});
            ModalScript script;
            for (const ModalScript::Answer &answer : c.answers(t))
                script.Then(answer);
            script.Then(ErrorBox(c.failure(t)));
            // Connected after the window's own handler, so it runs only if
            // the failure stopped at the guard instead of unwinding through
            // the button's signal.
            bool emissionGoesOn = false;
            const QMetaObject::Connection probe =
                c.button ? QObject::connect(main.*c.button, &QToolButton::clicked, [&] { emissionGoesOn = true; })
                         : QMetaObject::Connection();
            Click(t, c);
            QObject::disconnect(probe);
            EXPECT_TRUE(emissionGoesOn || !c.button);
            EXPECT_TRUE(script.AllAnswered()) << script.Titles().join(u',').toStdString();
            for (const ModalScript::Seen &seen : script.seen())
                EXPECT_TRUE(seen.expected) << seen.title.toStdString() << " " << seen.text.toStdString();
        }
        EXPECT_EQ(reports.count(), 1);
        EXPECT_EQ(Files(), before);
        EXPECT_TRUE(main.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

        // The next click: the same command without the fault writes its file.
        // (The preview window would show next; there is none here.)
        if (QByteArrayView(c.name) == "preview page")
            continue;
        ModalScript again;
        for (const ModalScript::Answer &answer : c.answers(t))
            again.Then(answer);
        // A page written reports it; a file that exists is asked about.
        if (QByteArrayView(c.name) == "insert into a page")
            again.Then(ModalScript::Ok());
        Click(t, c);
        EXPECT_TRUE(again.AllAnswered()) << again.Titles().join(u',').toStdString();
        EXPECT_NE(Files(), before);
        EXPECT_EQ(reports.count(), 1) << "the command that went through reported nothing";
    }
}

// Steps for modal windows that come back after a box of their own (the
// manual window after its error box): each waits for the window it names,
// and runs from the event loop, so that boxes it opens are answered too.
class ModalSteps {
public:
    using Match = std::function<bool(QWidget *)>;
    using Step = std::function<void(QWidget *)>;

    ModalSteps()
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
        m_poll.start();
        m_deadline.start();
    }
    ModalSteps &Then(Match match, Step step)
    {
        m_steps.push_back({std::move(match), std::move(step)});
        return *this;
    }
    bool AllDone() const { return m_steps.empty() && !m_pending; }

private:
    void Poll()
    {
        QWidget *window = QApplication::activeModalWidget();
        if (!window || !window->isVisible() || m_pending)
            return;
        // A test that went wrong ends instead of hanging.
        if (m_deadline.elapsed() > 20000) {
            window->close();
            return;
        }
        if (m_steps.empty() || !m_steps.front().first(window))
            return;
        Step step = std::move(m_steps.front().second);
        m_steps.pop_front();
        m_pending = true;
        QTimer::singleShot(0, window, [this, step, window] {
            m_pending = false;
            step(window);
        });
    }

    QTimer m_poll;
    QElapsedTimer m_deadline;
    std::deque<std::pair<Match, Step>> m_steps;
    bool m_pending = false;
};

bool IsBox(QWidget *window, const QString &title)
{
    return qobject_cast<QMessageBox *>(window) && window->windowTitle() == title;
}

// The manual insertion window's 确定, clicked while the page cannot be
// written: the box shows, the window stays open with its text, and 确定
// again writes the page and closes it.
TEST_F(GuardedCommands, ManualWindowsOkFailsAndStaysOpen)
{
    const QString path = User("styled.htm");
    TempProgramFolder::Write(path, StyledPage);
    const auto before = Files();
    QSignalSpy reports(Application, &TApplication::Exception);
    QString text;
    std::optional<WindowFault> fault;
    // Runs after the window's own handler only if the failure did not
    // unwind through the button's signal.
    int emissionsDone = 0;
    QObject::connect(manual.Button2, &QPushButton::clicked, &manual, [&] { ++emissionsDone; });
    ModalSteps steps;
    steps.Then([](QWidget *w) { return qobject_cast<QFileDialog *>(w) != nullptr; }, TypeFileName(path))
        .Then([&](QWidget *w) { return w == &manual; },
              [&](QWidget *) {
                  manual.RichEdit1->moveCursor(QTextCursor::End);
                  Click(manual.Button1);
                  text = manual.RichEdit1->toPlainText();
                  fault.emplace(FileFault{.failAfterBytes = 1},
                                std::initializer_list<const FileFault **>{&main.SaveFault, &manual.SaveFault});
                  Click(manual.Button2);
              })
        .Then([](QWidget *w) { return IsBox(w, QStringLiteral("Tavrel")); },
              ErrorBox(QStringLiteral("Cannot create file ") + path))
        .Then([&](QWidget *w) { return w == &manual; },
              [&](QWidget *) {
                  fault.reset();
                  EXPECT_EQ(emissionsDone, 1);
                  EXPECT_EQ(reports.count(), 1);
                  EXPECT_TRUE(manual.isVisible());
                  EXPECT_EQ(manual.RichEdit1->toPlainText(), text);
                  EXPECT_EQ(Files(), before);
                  Click(manual.Button2);
              })
        .Then([](QWidget *w) { return IsBox(w, QStringLiteral("插入成功")); }, ModalScript::Ok());
    Click(main.ToolButton13);
    EXPECT_TRUE(steps.AllDone());
    EXPECT_FALSE(manual.isVisible());
    EXPECT_EQ(reports.count(), 1);
    EXPECT_NE(text, QString());
    EXPECT_TRUE(TempProgramFolder::Read(path).contains("<!--start insert tavrel-->"));
}

} // namespace

// Every writer that lives in a window handler, driven through the handler
// with its dialogs answered, and made to fail: at bytes along the write, at
// the flush and the rename, on a full disk, and in every place that cannot
// be written. Each time the old file is byte for byte as it was (or still
// absent), nothing else in its folder changed, the error is the one the
// program names for that file, and no success is shown.
#include "ModalScript.h"
#include "TempProgramFolder.h"
#include "WindowFault.h"

#include "base/Errors.h"
#include "base/Gbk.h"
#include "base/PageFile.h"
#include "base/ProgramFiles.h"
#include "base/SafeFile.h"
#include "base/SaveTarget.h"
#include "editor/Unit1.h"
#include "output/PageInsertion.h"
#include "output/PreviewPage.h"
#include "output/Stylesheet.h"
#include "output/Unit2.h"
#include "output/Unit5.h"
#include "schemes/SchemeFile.h"
#include "schemes/SchemeListFile.h"
#include "tests/FaultCaseCount.h"
#include "tests/PartTexts.h"
#include "tests/PrintBytes.h"
#include "widgets/Application.h"
#include "widgets/Edit.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString CannotCreate = QStringLiteral("Cannot create file ");
const QString CannotOpen = QStringLiteral("Cannot open file ");
const QString UnableToWrite = QStringLiteral("Unable to write to ");

const QByteArray PlainPage =
    "<html>\r\n<HEAD>\r\n<title>t</title>\r\n</HEAD>\r\n<body>" + QByteArray(300, 'p') + "</body>\r\n</html>\r\n";
// Styles scroll bars itself, so the insert command leaves it to the manual window.
const QByteArray StyledPage = "<html>\r\n<HEAD>\r\n<style>body{scrollbar-face-color:red}</style>\r\n</HEAD>\r\n";

QByteArray NumberedList(int schemes)
{
    QList<SchemeRecord> records;
    for (int i = 1; i <= schemes; ++i)
        records.append({QStringLiteral("s%1").arg(i),
                        LinesOf(ListFileParts, {"FFFFFF", "000000", "", "D4D0C8", "FFF", "808080", "C0C0C0"})});
    return SerializeSchemeList(records);
}

// Files and folders under a folder with their bytes (links by their target).
QMap<QString, QByteArray> Everything(const QString &folder)
{
    QMap<QString, QByteArray> all;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        const QFileInfo info(entry);
        const QString name = QDir(folder).relativeFilePath(entry);
        if (info.isSymLink()) {
            all[name] = "link to " + QFile::encodeName(info.symLinkTarget());
        } else if (info.isFile()) {
            QFile file(entry);
            all[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
        } else {
            all[name] = "(folder)";
        }
    }
    return all;
}

void Unlock(const QString &folder)
{
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        ::chmod(QFile::encodeName(it.next()).constData(), 0755);
}

void PutFile(const QString &path, const QByteArray &bytes, mode_t mode = 0644)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

void Link(const QString &target, const QString &link)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

// The places a file cannot be written to. Each prepares `folder` with the old
// contents where the place has a file, and returns the path to write.
struct Place {
    const char *name;
    std::function<QString(const QString &folder, const QString &file, const QByteArray &old)> setUp;
    bool readable; // the old file can still be read (a page is read first)
    bool inProgramFolder; // can stand for the program folder's own files
    // A folder where the file should be: a file dialog opens it rather than
    // choosing it, so only a name that gets an extension added reaches it.
    bool folder = false;
};

const Place Places[] = {
    {"read_only_file",
     [](const QString &folder, const QString &file, const QByteArray &old) {
         PutFile(folder + "/" + file, old, 0444);
         return folder + "/" + file;
     },
     true, true},
    {"missing_folder",
     [](const QString &folder, const QString &file, const QByteArray &) { return folder + "/missing/" + file; }, false,
     false},
    {"folder_in_the_files_place",
     [](const QString &folder, const QString &file, const QByteArray &) {
         QDir(folder).mkpath(file + "/inside");
         return folder + "/" + file;
     },
     false, true, true},
    {"file_in_the_folders_place",
     [](const QString &folder, const QString &file, const QByteArray &) {
         PutFile(folder + "/plain", "not a folder");
         return folder + "/plain/" + file;
     },
     false, false},
    {"link_to_a_read_only_file",
     [](const QString &folder, const QString &file, const QByteArray &old) {
         PutFile(folder + "/real", old, 0444);
         Link("real", folder + "/" + file);
         return folder + "/" + file;
     },
     true, true},
    {"link_into_a_missing_folder",
     [](const QString &folder, const QString &file, const QByteArray &) {
         Link("missing/real", folder + "/" + file);
         return folder + "/" + file;
     },
     false, true},
    {"link_loop",
     [](const QString &folder, const QString &file, const QByteArray &) {
         Link(file + ".2", folder + "/" + file);
         Link(file, folder + "/" + file + ".2");
         return folder + "/" + file;
     },
     false, true},
};

// The program folder and one folder for the user's files; the main window
// and the manual insertion window as the program makes them.
class FailedWritesWindows : public ::testing::Test {
protected:
    FailedWritesWindows()
    {
        Form5 = &manual;
        main.Edit1->SetText(QStringLiteral("FFFFFF"));
        main.Edit4->SetText(QStringLiteral("3366CC"));
    }
    ~FailedWritesWindows() override
    {
        Form5 = nullptr;
        Unlock(user.path());
        Unlock(ProgramFolder());
    }

    // Runs `command` with `answers` for its modal windows; expects the
    // failure `message` and no other modal window than those answered.
    void ExpectFailure(const std::function<void()> &command, const QList<ModalScript::Answer> &answers,
                       const QString &message, const std::string &label)
    {
        ++FaultCases;
        ModalScript script;
        for (const ModalScript::Answer &answer : answers)
            script.Then(answer);
        try {
            command();
            ADD_FAILURE() << label << ": no failure reported";
        } catch (const std::exception &error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), message) << label;
        }
        EXPECT_TRUE(script.AllAnswered()) << label;
        for (const ModalScript::Seen &seen : script.seen())
            EXPECT_TRUE(seen.expected) << label << ": " << seen.title.toStdString() << " " << seen.text.toStdString();
        EXPECT_TRUE(main.RichEdit1.isEmpty()) << label;
    }

    TempProgramFolder program;
    QTemporaryDir user;
    TForm1 main;
    TForm5 manual;
};

// --- Files the user names: stylesheet, scheme file, page --------------------

struct DialogWriter {
    const char *name;
    const char *file;
    QByteArray old;
    std::function<void(TForm1 &)> command;
    std::function<QByteArray(const TForm1 &)> next; // what a write that works puts there
    bool save = true;
};

const DialogWriter DialogWriters[] = {
    {"stylesheet", "style.css", "BODY {\r\n}\r\n", [](TForm1 &w) { w.ToolButton2Click(); },
     [](const TForm1 &w) { return ToGbk(JoinLines(ExportLines(w.FieldTexts()))); }},
    {"scheme_file", "blue.tvf", "000000\r\n\r\n\r\n\r\n\r\n\r\n\r\n", [](TForm1 &w) { w.ToolButton6Click(); },
     [](const TForm1 &w) { return SchemeFileBytes(w.FieldTexts()); }},
    {"page", "page.htm", PlainPage, [](TForm1 &w) { w.ToolButton13Click(); },
     [](const TForm1 &w) { return InsertIntoPage(PlainPage, w.FieldTexts()).page; }, false},
};

// The name typed into a file dialog, as a user would: the whole path into the
// name field, then the dialog's accept.
ModalScript::Answer TypeFileName(const QString &path)
{
    return [path](QWidget *window) {
        auto *dialog = qobject_cast<QFileDialog *>(window);
        auto *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        ASSERT_NE(name, nullptr) << "expected a file dialog";
        name->setText(path);
        static_cast<QDialog *>(dialog)->accept();
    };
}

// A save command is given the name without its extension, which it adds;
// it asks before replacing a file that exists. The insert command is given
// the page itself and never asks.
QList<ModalScript::Answer> DialogAnswers(const DialogWriter &w, const QString &path)
{
    if (!w.save)
        return {TypeFileName(path)};
    const QString chosen = path.left(path.size() - 4);
    QList<ModalScript::Answer> answers{TypeFileName(chosen)};
    // Any entry of the name brings the question, a link to nothing too.
    if (NameExists(path))
        answers << ModalScript::Yes();
    return answers;
}

TEST_F(FailedWritesWindows, DialogCommandsKeepTheOldFileWhereverTheWriteFails)
{
    for (const DialogWriter &w : DialogWriters) {
        const QString path = user.filePath(QString::fromLatin1(w.file));
        PutFile(path, w.old);
        const auto before = Everything(user.path());
        const qint64 size = w.next(main).size();
        // The start, the first byte after it, the middle and the last byte of
        // the write, the flush and the rename.
        std::vector<FileFault> faults;
        for (qint64 at : {qint64(0), qint64(1), size / 2, size - 1})
            faults.push_back({.failAfterBytes = at, .maxChunk = 5});
        faults.push_back({.failSync = true, .error = EIO});
        faults.push_back({.failRename = true, .error = EXDEV});
        for (const FileFault &f : faults) {
            WindowFault fault(f, {&main.SaveFault, &manual.SaveFault});
            ExpectFailure([&] { w.command(main); }, DialogAnswers(w, path), CannotCreate + path,
                          std::string(w.name) + " at byte " + std::to_string(f.failAfterBytes));
            ASSERT_EQ(Everything(user.path()), before) << w.name;
        }
        QFile::remove(path);
    }
}

TEST_F(FailedWritesWindows, DialogCommandsKeepEverythingInPlacesThatCannotBeWritten)
{
    for (const DialogWriter &w : DialogWriters) {
        for (const Place &place : Places) {
            if (place.folder && !w.save)
                continue;
            QTemporaryDir folder(user.filePath(QString::fromLatin1(place.name) + "-XXXXXX"));
            const QString path = place.setUp(folder.path(), QString::fromLatin1(w.file), w.old);
            const auto before = Everything(user.path());
            const bool page = QByteArrayView(w.name) == "page";
            // A page that cannot even be read is reported as such.
            const QString message = page && !place.readable ? CannotOpen + path : CannotCreate + path;
            ExpectFailure([&] { w.command(main); }, DialogAnswers(w, path), message,
                          std::string(w.name) + " in " + place.name);
            EXPECT_EQ(Everything(user.path()), before) << w.name << " in " << place.name;
            Unlock(folder.path());
        }
    }
}

// The insert command writes the page from memory, or (a large page, read
// only as far as its head) in ranges copied from the file around the block;
// through a new file or in place, where the old bytes are put back. A
// failure at any byte of any of these writes leaves the page.
TEST_F(FailedWritesWindows, PageWriteFailsAtEveryByteAndKeepsThePage)
{
    const QString path = user.filePath(QStringLiteral("page.htm"));
    PutFile(path, PlainPage);
    const auto before = Everything(user.path());
    const QByteArray block = "<head>\r\n<!--start insert tavrel-->\r\n";
    const qsizetype head = PlainPage.indexOf("<HEAD>");
    const qint64 size = PlainPage.size() - 6 + block.size();
    struct Way {
        const char *name;
        qint64 readWholeUpTo;
        bool kernelCopy;
        bool inPlace;
    };
    const Way ways[] = {
        {"read whole", PageFile::ReadWholeUpTo, true, false},
        {"rest copied", 0, true, false},
        {"rest copied, no copy in the kernel", 0, false, false},
        {"read whole, in place", PageFile::ReadWholeUpTo, true, true},
        {"rest copied, in place", 0, true, true},
        {"rest copied, in place, no copy in the kernel", 0, false, true},
    };
    for (const Way way : ways) {
        SCOPED_TRACE(way.name);
        for (qint64 at = 0; at < size; ++at) {
            ++FaultCases;
            const FileFault fault{.failAfterBytes = at, .noKernelCopy = !way.kernelCopy, .inPlace = way.inPlace};
            PageFile page(way.readWholeUpTo, head + 10);
            ASSERT_EQ(page.Open(path), OpenProblem::None);
            const FileResult result = page.ReplaceRange(head, 6, block, &fault);
            EXPECT_FALSE(result) << "no failure at byte " << at;
            EXPECT_EQ(result.errorText, qt_error_string(ENOSPC)) << "at byte " << at;
            ASSERT_EQ(Everything(user.path()), before) << "at byte " << at;
        }
    }
    // With room for it all, the same write goes through, every way.
    const QByteArray after = QByteArray(PlainPage).replace(head, 6, block);
    for (const Way way : ways) {
        const FileFault fault{.failAfterBytes = size, .noKernelCopy = !way.kernelCopy, .inPlace = way.inPlace};
        PageFile page(way.readWholeUpTo, head + 10);
        ASSERT_EQ(page.Open(path), OpenProblem::None);
        EXPECT_TRUE(page.ReplaceRange(head, 6, block, &fault)) << way.name;
        EXPECT_EQ(TempProgramFolder::Read(path), after) << way.name;
        EXPECT_EQ(Everything(user.path()).size(), 1) << way.name;
        PutFile(path, PlainPage);
    }
}

TEST_F(FailedWritesWindows, ManualWindowKeepsThePageAndStaysOpen)
{
    const QString path = user.filePath(QStringLiteral("styled.htm"));
    PutFile(path, StyledPage);
    const auto before = Everything(user.path());
    ModalScript script;
    script.Then(TypeFileName(path)).Then([&](QWidget *) {
        // The block pasted at the end tag, then OK, with every failure.
        manual.RichEdit1->moveCursor(QTextCursor::End);
        manual.Button1Click();
        const QString text = manual.RichEdit1->toPlainText();
        std::vector<FileFault> faults;
        for (qint64 at = 0; at < StyledPage.size() + 100; at += 7)
            faults.push_back({.failAfterBytes = at});
        faults.push_back({.failSync = true, .error = EIO});
        faults.push_back({.failRename = true, .error = EXDEV});
        for (const FileFault &f : faults) {
            ++FaultCases;
            WindowFault fault(f, {&main.SaveFault, &manual.SaveFault});
            try {
                manual.Button2Click();
                ADD_FAILURE() << "no failure at byte " << f.failAfterBytes;
            } catch (const EPlatformError &error) {
                EXPECT_EQ(QString::fromUtf8(error.what()), CannotCreate + path);
            }
            EXPECT_TRUE(manual.isVisible());
            EXPECT_EQ(manual.RichEdit1->toPlainText(), text);
            ASSERT_EQ(Everything(user.path()), before) << "at byte " << f.failAfterBytes;
        }
        manual.close();
    });
    main.ToolButton13Click();
    EXPECT_TRUE(script.AllAnswered());
    for (const ModalScript::Seen &seen : script.seen())
        EXPECT_TRUE(seen.expected) << seen.title.toStdString() << " " << seen.text.toStdString();
}

// --- Files in the program folder and the preview page -----------------------

TEST_F(FailedWritesWindows, PreviewPageIsNotWrittenAndTheWindowNotShown)
{
    // No preview window exists here: a write that failed must not reach it.
    ASSERT_EQ(Form2, nullptr);
    const QString path = user.filePath(QStringLiteral("preview.htm"));
    PutFile(path, "<html>old</html>\r\n");
    main.SetPreviewPath(path);
    const auto before = Everything(user.path());
    const qint64 size = ToGbk(JoinLines(PreviewLines(main.FieldTexts()))).size();
    for (qint64 at = 0; at < size; at += 3) {
        WindowFault fault({.failAfterBytes = at}, {&main.SaveFault, &manual.SaveFault});
        ExpectFailure([&] { main.ToolButton3Click(); }, {}, CannotCreate + path, "at byte " + std::to_string(at));
        ASSERT_EQ(Everything(user.path()), before) << at;
    }
    for (const Place &place : Places) {
        QTemporaryDir folder(user.filePath(QString::fromLatin1(place.name) + "-XXXXXX"));
        main.SetPreviewPath(place.setUp(folder.path(), QStringLiteral("preview.htm"), "<html>old</html>\r\n"));
        const auto inPlace = Everything(user.path());
        ExpectFailure([&] { main.ToolButton3Click(); }, {}, CannotCreate + PreviewPagePath(main.PreviewPath()),
                      place.name);
        EXPECT_EQ(Everything(user.path()), inPlace) << place.name;
        Unlock(folder.path());
    }
}

// The settings file at closing: the first key that cannot be written stops
// the others, and the file stays as it was.
TEST_F(FailedWritesWindows, SettingsFileAtClosingKeepsEveryKey)
{
    const QByteArray old = "[path]\r\npath=/tmp/p.htm\r\n[Form]\r\nEdit1=000000\r\nEdit7=C0C0C0\r\n";
    const QString ini = program.SettingsPath();
    PutFile(ini, old);
    const auto before = Everything(ProgramFolder());
    // The first key's write is as long as the old file; past that it would
    // go through, and the keys after it meet the fault instead.
    for (qint64 at = 0; at < old.size(); ++at) {
        WindowFault fault({.failAfterBytes = at}, {&main.SaveFault, &manual.SaveFault});
        ExpectFailure([&] { main.FormClose(); }, {}, UnableToWrite + ini, "at byte " + std::to_string(at));
        ASSERT_EQ(Everything(ProgramFolder()), before) << at;
    }
    QFile::remove(ini);
    for (const Place &place : Places) {
        if (!place.inProgramFolder)
            continue;
        const QString path = place.setUp(ProgramFolder(), QStringLiteral("tavrel.INI"), old);
        ASSERT_EQ(path, ini);
        const auto inPlace = Everything(ProgramFolder());
        ExpectFailure([&] { main.FormClose(); }, {}, UnableToWrite + ini, place.name);
        EXPECT_EQ(Everything(ProgramFolder()), inPlace) << place.name;
        Unlock(ProgramFolder());
        ::chmod(QFile::encodeName(ini).constData(), 0644);
        QDir(ini).removeRecursively();
        QFile::remove(ini);
        QFile::remove(ini + ".2");
        QFile::remove(program.Path(QStringLiteral("real")));
    }
}

// The list file: save as and delete change the file, the table and the combo
// box together or not at all.
class FailedListWrites : public FailedWritesWindows {
protected:
    void SetUp() override
    {
        PutFile(program.ListPath(), NumberedList(7));
        main.ReadSchemeList();
    }
    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < main.ComboBox1->count(); ++i)
            items << main.ComboBox1->itemText(i);
        return items;
    }
    void Choose(int item)
    {
        main.ComboBox1->setCurrentIndex(item);
        main.ComboBox1Click();
    }
    // Runs save as and delete with the fault or in the place, and expects the
    // list, the box and the fields as they were.
    void ExpectBothFail(const std::string &label)
    {
        const auto before = Everything(ProgramFolder());
        const QStringList items = Items();
        ExpectFailure([&] { main.N3Click(); }, {ModalScript::Type(QStringLiteral("new"))},
                      UnableToWrite + program.ListPath(), "save as " + label);
        EXPECT_EQ(Everything(ProgramFolder()), before) << label;
        EXPECT_EQ(Items(), items) << label;

        Choose(7);
        const QString field1 = main.Edit1->Text();
        ExpectFailure([&] { main.SpeedButton9Click(); }, {ModalScript::Yes()}, UnableToWrite + program.ListPath(),
                      "delete " + label);
        EXPECT_EQ(Everything(ProgramFolder()), before) << label;
        EXPECT_EQ(Items(), items) << label;
        EXPECT_EQ(main.Edit1->Text(), field1) << label;
        EXPECT_TRUE(main.SpeedButton9->isEnabled()) << label;
    }
};

TEST_F(FailedListWrites, AnyByteFlushOrRename)
{
    // A deletion writes six schemes, a save as eight: offsets within both.
    const qint64 size = NumberedList(6).size();
    std::vector<FileFault> faults;
    for (qint64 at = 0; at < size; at += 13)
        faults.push_back({.failAfterBytes = at});
    faults.push_back({.failAfterBytes = size - 1});
    faults.push_back({.failSync = true, .error = EIO});
    faults.push_back({.failRename = true, .error = EXDEV});
    for (const FileFault &f : faults) {
        WindowFault fault(f, {&main.SaveFault, &manual.SaveFault});
        ExpectBothFail("at byte " + std::to_string(f.failAfterBytes));
    }
}

TEST_F(FailedListWrites, PlacesThatCannotBeWritten)
{
    const QByteArray old = NumberedList(7);
    for (const Place &place : Places) {
        if (!place.inProgramFolder || !place.readable)
            continue; // the list is read at start-up; an unreadable one is an empty list
        QFile::remove(program.ListPath());
        ASSERT_EQ(place.setUp(ProgramFolder(), QStringLiteral("type.lis"), old), program.ListPath());
        ExpectBothFail(place.name);
        Unlock(ProgramFolder());
        QFile::remove(program.ListPath());
        QFile::remove(program.Path(QStringLiteral("real")));
        PutFile(program.ListPath(), old);
    }
}

// --- A real full disk ----------------------------------------------------------

// A small memory file system mounted over a folder and filled to its last
// byte. Mounting needs root; elsewhere the byte faults stand in for it.
class FullDisk {
public:
    FullDisk()
    {
        if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=64k,mode=0755")
            == 0)
            m_mounted = true;
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool Mounted() const { return m_mounted; }
    QString Path(const QString &name) const { return m_dir.filePath(name); }
    QString Folder() const { return m_dir.path(); }
    void Fill() const
    {
        QFile filler(Path(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return;
        const QByteArray block(1024, 'f');
        while (filler.write(block) == block.size())
            ;
        while (filler.write("f", 1) == 1)
            ;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

TEST_F(FailedWritesWindows, FullDiskKeepsEveryFile)
{
    FullDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a small file system here";
    for (const DialogWriter &w : DialogWriters) {
        const QString path = disk.Path(QString::fromLatin1(w.file));
        PutFile(path, w.old);
        disk.Fill();
        const auto before = Everything(disk.Folder());
        ExpectFailure([&] { w.command(main); }, DialogAnswers(w, path), CannotCreate + path, w.name);
        EXPECT_EQ(Everything(disk.Folder()), before) << w.name;
        QFile::remove(disk.Path(QStringLiteral("filler")));
        QFile::remove(path);
    }

    // The preview page, and the program's own files in a full program folder.
    main.SetPreviewPath(disk.Path(QStringLiteral("preview.htm")));
    disk.Fill();
    ExpectFailure([&] { main.ToolButton3Click(); }, {}, CannotCreate + main.PreviewPath(), "preview");
    EXPECT_FALSE(QFile::exists(main.PreviewPath()));
    QFile::remove(disk.Path(QStringLiteral("filler")));

    SetProgramFilePathForTesting(disk.Path(QStringLiteral("tavrel")));
    PutFile(SettingsFilePath(), "[Form]\r\nEdit1=000000\r\n");
    PutFile(SchemeListPath(), NumberedList(7));
    main.ComboBox1->clear();
    main.ComboBox1->addItem(QStringLiteral("没有方案"));
    main.ReadSchemeList();
    disk.Fill();
    const auto before = Everything(disk.Folder());
    ExpectFailure([&] { main.FormClose(); }, {}, UnableToWrite + SettingsFilePath(), "settings");
    ExpectFailure([&] { main.N3Click(); }, {ModalScript::Type(QStringLiteral("new"))}, UnableToWrite + SchemeListPath(),
                  "save as");
    main.ComboBox1->setCurrentIndex(7);
    main.ComboBox1Click();
    ExpectFailure([&] { main.SpeedButton9Click(); }, {ModalScript::Yes()}, UnableToWrite + SchemeListPath(), "delete");
    EXPECT_EQ(Everything(disk.Folder()), before);
    EXPECT_EQ(main.ComboBox1->count(), 8);
    SetProgramFilePathForTesting(program.Path(QStringLiteral("tavrel")));
}

} // namespace

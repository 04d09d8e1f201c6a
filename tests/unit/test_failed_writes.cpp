// Every file the program writes, made by the core as the commands make it,
// and written under every failure we can bring about: at each byte of the
// write, at the flush and the rename, on a full disk, and against a
// read-only file, a read-only folder, a missing folder, a folder in the
// file's place and symbolic links. Each time the old file is byte for byte
// as it was (or still absent), no temporary file is left and the failure is
// reported. The messages the windows show are proved through the windows'
// own handlers in the widget test of the same name.
#include "base/Errors.h"
#include "base/Gbk.h"
#include "base/ProfileText.h"
#include "base/SafeFile.h"
#include "output/PageInsertion.h"
#include "output/Stylesheet.h"
#include "schemes/SchemeFile.h"
#include "schemes/SchemeListFile.h"
#include "tests/FaultCaseCount.h"
#include "tests/PartTexts.h"
#include "tests/SaveCopies.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

SlotTexts WorkedExample()
{
    using P = ColourPart;
    return Parts({{P::Highlight, "FFFFFF"},
                  {P::Arrow, "000000"},
                  {P::DarkShadow, "000000"},
                  {P::Face, "D4D0C8"},
                  {P::Light3d, "D4D0C8"},
                  {P::Shadow, "808080"},
                  {P::Track, "C0C0C0"}});
}

QByteArray ListOf(int schemes)
{
    QList<SchemeRecord> records;
    for (int i = 1; i <= schemes; ++i)
        records.append({QStringLiteral("方案%1").arg(i),
                        LinesOf(ListFileParts, {"FFFFFF", "000000", "", "D4D0C8", "FFF", "808080", "C0C0C0"})});
    return SerializeSchemeList(records);
}

QByteArray Page()
{
    return "<html>\r\n<HEAD>\r\n<title>主页</title>\r\n</HEAD>\r\n<body>" + QByteArray(800, 'x')
           + "</body>\r\n</html>\r\n";
}

// One kind of file the program writes: the file as it was, and the bytes
// that the command would put in its place.
struct Writer {
    const char *name;
    const char *file;
    // Made when the test runs, not when the table is: the core's own
    // constants may not be there yet while the program starts.
    QByteArray (*old)();
    std::function<QByteArray(const QByteArray &old)> next;
    // The settings file goes through the profile-string service, which
    // reports its own error; every other file through the safe replace.
    bool profile = false;
    // A page is read before it is written, so it always exists.
    bool mayBeNew = true;
};

const Writer Writers[] = {
    {"list_save_as_at_99", "type.lis", [] { return ListOf(98); },
     [](const QByteArray &old) { return AppendRecord(old, QStringLiteral("第九十九"), WorkedExample()); }},
    {"list_delete", "type.lis", [] { return ListOf(99); }, [](const QByteArray &) { return ListOf(98); }},
    {"scheme_file", "blue.tvf", [] { return QByteArray("000000\r\n\r\n\r\n\r\n\r\n\r\n\r\n"); },
     [](const QByteArray &) { return SchemeFileBytes(WorkedExample()); }},
    {"stylesheet", "style.css", [] { return QByteArray("BODY {\r\n}\r\n"); },
     [](const QByteArray &) { return ToGbk(JoinLines(ExportLines(WorkedExample()))); }},
    {"page_insertion", "page.htm", [] { return Page(); },
     [](const QByteArray &old) { return InsertIntoPage(old, WorkedExample()).page; }, false, false},
    {"preview_page", "preview.htm", [] { return QByteArray("<html></html>\r\n"); },
     [](const QByteArray &) { return ToGbk(JoinLines(PreviewLines(WorkedExample()))); }},
    {"settings", "tavrel.INI",
     [] { return QByteArray("; kept\r\n[path]\r\npath=/tmp/p.htm\r\n[Form]\r\nEdit1=000000\r\nEdit2=FFFFFF\r\n"); },
     [](const QByteArray &old) { return WriteProfileString(old, "Form", "Edit1", "3366CC"); }, true},
};

void PrintTo(const Writer &writer, std::ostream *out)
{
    *out << writer.name;
}

// Temporary folders on a memory file system where there is one, so that the
// thousands of flushes below cost nothing.
QString FastTemporaryRoot()
{
    return QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
}

class FailedWrites : public testing::TestWithParam<Writer> {
protected:
    void TearDown() override
    {
        // A read-only folder left by a case would stop the clean-up.
        QDirIterator it(dir.path(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            ::chmod(QFile::encodeName(it.next()).constData(), 0755);
    }

    QString Path(const QString &name) const { return dir.filePath(name); }

    static std::optional<QByteArray> Read(const QString &path)
    {
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

    static void Put(const QString &path, const QByteArray &bytes, mode_t mode = 0644)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }

    // Everything under the folder with its bytes (links by their target),
    // to prove a failed write left all of it as it was.
    QMap<QString, QByteArray> Everything() const
    {
        QMap<QString, QByteArray> all;
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString entry = it.next();
            const QFileInfo info(entry);
            const QString name = QDir(dir.path()).relativeFilePath(entry);
            if (info.isSymLink())
                all[name] = "link to " + QFile::encodeName(info.symLinkTarget());
            else
                all[name] = Read(entry).value_or("(folder)");
        }
        return all;
    }

    // Writes `next`, the writer's new contents, to `path` and expects a
    // reported failure; returns false (with a test failure) when it was not
    // reported.
    bool WriteFails(const Writer &writer, const QString &path, const QByteArray &next, const FileFault *fault = nullptr)
    {
        ++FaultCases;
        if (writer.profile) {
            try {
                SetProfileString(path, "Form", "Edit1", "3366CC", fault);
            } catch (const EPlatformError &error) {
                EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Unable to write to ") + path);
                return true;
            }
            ADD_FAILURE() << "no error for " << path.toStdString();
            return false;
        }
        const FileResult result = SaveFile(path, next, fault);
        if (result) {
            ADD_FAILURE() << "reported success for " << path.toStdString();
            return false;
        }
        EXPECT_FALSE(result.errorText.isEmpty());
        return true;
    }

    QTemporaryDir dir{FastTemporaryRoot() + QStringLiteral("/tavrel-failed-writes-XXXXXX")};
};

TEST_P(FailedWrites, AFailureAtAnyByteFlushOrRenameKeepsTheOldFile)
{
    const Writer &w = GetParam();
    const QString path = Path(QString::fromLatin1(w.file));

    for (bool existed : {true, false}) {
        if (!existed && !w.mayBeNew)
            continue;
        if (existed)
            Put(path, w.old());
        else
            QFile::remove(path);
        const QByteArray old = existed ? w.old() : QByteArray();
        const QByteArray next = w.next(old);
        ASSERT_GT(next.size(), 0);
        const auto before = Everything();
        // Through a new file renamed over the old one, and written in place
        // (a new file could not keep the old one's identity): in place the
        // old bytes are put back from their copy, which is then removed.
        for (const bool inPlace : {false, true}) {
            SCOPED_TRACE(inPlace ? "in place" : "renamed");
            // Short writes on the way, as a slow device gives them.
            for (qint64 offset = 0; offset < next.size(); ++offset) {
                const FileFault fault{.failAfterBytes = offset, .maxChunk = 7, .inPlace = inPlace};
                ASSERT_TRUE(WriteFails(w, path, next, &fault)) << "at byte " << offset;
                ASSERT_EQ(Everything(), before) << "at byte " << offset << (existed ? "" : " of a new file");
            }
            for (FileFault f :
                 {FileFault{.failSync = true, .error = EIO}, FileFault{.failRename = true, .error = EXDEV},
                  FileFault{.failBackup = true, .error = ENOSPC}}) {
                f.inPlace = inPlace;
                if (f.failRename && inPlace)
                    continue; // nothing is renamed in place
                if (f.failBackup && (!inPlace || !existed))
                    continue; // only a file written in place has its old bytes copied
                ASSERT_TRUE(WriteFails(w, path, next, &f));
                ASSERT_EQ(Everything(), before);
            }
        }
    }

    // With room for every byte the write goes through, in one-byte pieces,
    // both ways.
    for (const bool inPlace : {false, true}) {
        Put(path, w.old());
        const QByteArray next = w.next(w.old());
        const FileFault fault{.failAfterBytes = next.size(), .maxChunk = 1, .inPlace = inPlace};
        if (w.profile)
            SetProfileString(path, "Form", "Edit1", "3366CC", &fault);
        else
            ASSERT_TRUE(SaveFile(path, next, &fault));
        EXPECT_EQ(Read(path), next);
        EXPECT_EQ(Everything().size(), 1);
    }
}

TEST_P(FailedWrites, InPlaceAFailedPutBackKeepsTheCopyAndSaysWhere)
{
    const Writer &w = GetParam();
    const QString path = Path(QString::fromLatin1(w.file));
    Put(path, w.old());
    const QByteArray next = w.next(w.old());
    const FileFault fault{.failAfterBytes = next.size() / 2, .inPlace = true, .failPutBack = true};
    ASSERT_TRUE(WriteFails(w, path, next, &fault));
    // The file is half written; its old bytes wait in the marked copy, after its record.
    const QString copy = InPlaceCopyName(path, ::getpid());
    EXPECT_EQ(OldBytesInCopy(copy), w.old());
    if (!w.profile)
        EXPECT_TRUE(SaveFile(path, next, &fault).errorText.contains(copy));
    QFile::remove(copy);
}

struct Place {
    const char *name;
    // Prepares the folder and returns the path the command writes to.
    std::function<QString(const QString &folder, const QString &file, const QByteArray &old)> setUp;
};

void Link(const QString &target, const QString &link)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

void PutFile(const QString &path, const QByteArray &bytes, mode_t mode)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

const Place RefusingPlaces[] = {
    {"read_only_file",
     [](const QString &folder, const QString &file, const QByteArray &old) {
         PutFile(folder + "/" + file, old, 0444);
         return folder + "/" + file;
     }},
    {"new_file_in_read_only_folder",
     [](const QString &folder, const QString &file, const QByteArray &) {
         QDir(folder).mkdir("locked");
         ::chmod(QFile::encodeName(folder + "/locked").constData(), 0555);
         return folder + "/locked/" + file;
     }},
    {"missing_folder",
     [](const QString &folder, const QString &file, const QByteArray &) { return folder + "/missing/" + file; }},
    {"folder_in_the_files_place",
     [](const QString &folder, const QString &file, const QByteArray &) {
         QDir(folder).mkdir(file);
         PutFile(folder + "/" + file + "/inside", "kept", 0644);
         return folder + "/" + file;
     }},
    {"file_in_the_folders_place",
     [](const QString &folder, const QString &file, const QByteArray &) {
         PutFile(folder + "/plain", "not a folder", 0644);
         return folder + "/plain/" + file;
     }},
    {"link_to_a_read_only_file",
     [](const QString &folder, const QString &file, const QByteArray &old) {
         PutFile(folder + "/real", old, 0444);
         Link("real", folder + "/" + file);
         return folder + "/" + file;
     }},
    {"link_to_a_folder",
     [](const QString &folder, const QString &file, const QByteArray &) {
         QDir(folder).mkdir("elsewhere");
         Link(folder + "/elsewhere", folder + "/" + file);
         return folder + "/" + file;
     }},
    {"link_into_a_missing_folder",
     [](const QString &folder, const QString &file, const QByteArray &) {
         Link("missing/real", folder + "/" + file);
         return folder + "/" + file;
     }},
    {"link_loop",
     [](const QString &folder, const QString &file, const QByteArray &) {
         Link(file + ".2", folder + "/" + file);
         Link(file, folder + "/" + file + ".2");
         return folder + "/" + file;
     }},
};

TEST_P(FailedWrites, APlaceThatCannotBeWrittenKeepsEverythingAsItWas)
{
    const Writer &w = GetParam();
    for (const Place &place : RefusingPlaces) {
        QTemporaryDir sub(dir.filePath(QString::fromLatin1(place.name) + "-XXXXXX"));
        const QString path = place.setUp(sub.path(), QString::fromLatin1(w.file), w.old());
        const auto before = Everything();
        const std::optional<QByteArray> old = Read(path);
        EXPECT_TRUE(WriteFails(w, path, w.next(old.value_or(QByteArray())))) << place.name;
        EXPECT_EQ(Everything(), before) << place.name;
        ::chmod(QFile::encodeName(sub.path() + "/locked").constData(), 0755);
    }
}

TEST_P(FailedWrites, ThroughALinkTheTargetIsReplacedOrKept)
{
    const Writer &w = GetParam();
    const QString target = Path("real-" + QString::fromLatin1(w.file));
    const QString link = Path(QString::fromLatin1(w.file));
    Put(target, w.old());
    Link(QFileInfo(target).fileName(), link);
    const auto before = Everything();
    {
        const FileFault fault{.failAfterBytes = w.next(w.old()).size() / 2};
        ASSERT_TRUE(WriteFails(w, link, w.next(w.old()), &fault));
        EXPECT_EQ(Everything(), before);
    }
    if (w.profile)
        SetProfileString(link, "Form", "Edit1", "3366CC");
    else
        ASSERT_TRUE(SaveFile(link, w.next(w.old())));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Read(target), w.next(w.old()));
}

// A real full disk: a small memory file system, filled up. Mounting it needs
// root; elsewhere the byte faults above stand in for it (they fail with
// ENOSPC as a full disk does).
class FullDisk : public testing::TestWithParam<Writer> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        if (::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=64k,mode=0755")
            != 0)
            GTEST_SKIP() << "cannot mount a small file system here: " << qt_error_string(errno).toStdString();
        mounted = true;
    }
    void TearDown() override
    {
        if (mounted)
            ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
    }

    // Fills the file system to its last byte.
    void Fill()
    {
        QFile filler(dir.filePath("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'f');
        while (filler.write(block) == block.size() && filler.flush())
            ;
        const QByteArray byte(1, 'f');
        while (filler.write(byte) == 1 && filler.flush())
            ;
    }

    QTemporaryDir dir;
    bool mounted = false;
};

TEST_P(FullDisk, KeepsTheOldFileAndLeavesNoTemporaryFile)
{
    const Writer &w = GetParam();
    const QString path = dir.filePath(QString::fromLatin1(w.file));
    for (bool existed : {true, false}) {
        if (!existed && !w.mayBeNew)
            continue;
        QFile::remove(dir.filePath("filler"));
        QFile::remove(path);
        if (existed) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(w.old());
        }
        Fill();
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        ++FaultCases;
        bool reported = false;
        if (w.profile) {
            try {
                SetProfileString(path, "Form", "Edit1", "3366CC");
            } catch (const EPlatformError &error) {
                reported = QString::fromUtf8(error.what()) == QStringLiteral("Unable to write to ") + path;
            }
        } else {
            const FileResult result = SaveFile(path, w.next(w.old()));
            reported = !result && result.errorText == qt_error_string(ENOSPC);
        }
        EXPECT_TRUE(reported) << (existed ? "over the old file" : "as a new file");
        QFile file(path);
        if (existed)
            EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.readAll() == w.old());
        else
            EXPECT_FALSE(file.exists());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }
}

std::string WriterName(const testing::TestParamInfo<Writer> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Writers, FailedWrites, testing::ValuesIn(Writers), WriterName);
INSTANTIATE_TEST_SUITE_P(Writers, FullDisk, testing::ValuesIn(Writers), WriterName);

} // namespace

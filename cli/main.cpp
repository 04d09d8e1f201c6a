// tavrel-css: the stylesheet from the command line (see CssTool.h).
#include "cli/CssTool.h"

#include "base/FileNames.h"
#include "base/UserStore.h"

#include <QCoreApplication>

#include <cerrno>
#include <new>
#include <unistd.h>

namespace {

bool WriteAll(int fd, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
try {
    // The application object gives the executable's own place, beside which
    // the list file lies.
    const QCoreApplication application(argc, argv);
    // The program's own rule: a program folder its user cannot write keeps
    // the user's list in the user's store.
    UseUserStoreWhereNeeded();
    // Each argument from its own bytes: a file name need not be UTF-8, and
    // the application object's decoding would name another file.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(FileNameFromBytes(argv[i]));
    const CssToolOutput output{
        [](QByteArrayView bytes) { return WriteAll(STDOUT_FILENO, bytes); },
        [](QByteArrayView bytes) { return WriteAll(STDERR_FILENO, bytes); },
    };
    return RunCssTool(arguments, output);
} catch (const std::bad_alloc &) {
    // Before the tool's own catch: the arguments and the application object.
    WriteAll(STDERR_FILENO, "tavrel-css: out of memory\n");
    return 2;
}

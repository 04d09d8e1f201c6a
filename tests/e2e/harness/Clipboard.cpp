/*
 * Reads and sets the X clipboard by running xclip on the connection's display. Each run gets
 * numbered scratch files, and setText() reads its text back through text() before it returns.
 */
#include "Clipboard.h"

#include "ChildProcess.h"

#include <X11/Xlib.h>

#include <fstream>
#include <sstream>

namespace e2e {

namespace {

std::string readAll(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

Clipboard::Clipboard(XConnection &connection, std::filesystem::path scratch)
    : m_x(connection)
    , m_scratch(std::move(scratch))
{
    std::filesystem::create_directories(m_scratch);
}

bool Clipboard::hasOwner()
{
    return XGetSelectionOwner(m_x.display(), m_x.atom("CLIPBOARD")) != 0;
}

std::optional<std::string> Clipboard::text(std::chrono::milliseconds timeout)
{
    if (!hasOwner())
        return std::nullopt;
    const auto output = m_scratch / ("clipboard-out-" + std::to_string(++m_calls));
    const auto errors = m_scratch / ("clipboard-err-" + std::to_string(m_calls));
    ProcessRequest request;
    // ChildProcess sends stdout and stderr to one file, so the shell splits them: its $0 and $1
    // are the two paths. With exec, xclip takes over the shell's pid, and the exit code is its
    // own.
    request.argv = {"sh", "-c", "exec xclip -o -selection clipboard -t UTF8_STRING >\"$0\" 2>\"$1\"", output.string(),
                    errors.string()};
    request.environment["DISPLAY"] = m_x.displayName();
    ChildProcess xclip(request);
    const auto code = xclip.wait(timeout);
    if (!code || *code != 0)
        return std::nullopt;
    return readAll(output);
}

void Clipboard::setText(const std::string &text, std::chrono::milliseconds timeout)
{
    const auto input = m_scratch / ("clipboard-in-" + std::to_string(++m_calls));
    std::ofstream(input, std::ios::binary) << text;
    ProcessRequest request;
    request.argv = {"xclip", "-i", "-selection", "clipboard"};
    request.environment["DISPLAY"] = m_x.displayName();
    request.stdinFile = input;
    // xclip forks a child that owns the selection and returns; that child
    // must outlive this object, so it is not tracked.
    {
        // Once wait() has reaped the first xclip, the destructor's kill() does nothing and the
        // forked one lives on; after a timeout the whole group is killed.
        ChildProcess xclip(request);
        xclip.wait(timeout);
    }
    if (!waitUntil([&] { return this->text(500ms) == text; }, timeout, 50ms))
        throw Timeout("the clipboard does not hold the text that was set");
}

} // namespace e2e

/*
 * Starts an Xvfb process and holds it for the life of the object. The constructor hands the child
 * the write end of a pipe, reads the display number from the other end, then opens and closes a
 * trial client connection. A failure at any of these steps leaves the constructor as an exception,
 * with both pipe ends closed.
 */
#include "XServer.h"

#include "ChildProcess.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace e2e {

namespace {

// Reads the display number that Xvfb writes once it is ready for clients.
std::string readDisplayNumber(int fd, ChildProcess &server, std::chrono::milliseconds timeout)
{
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The number may arrive in pieces, so only the newline ends it: "1" followed by "2\n" gives
    // "12".
    while (text.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            throw std::runtime_error("Xvfb did not report a display within " + std::to_string(timeout.count()) + " ms");
        pollfd p{fd, POLLIN, 0};
        // Waits at most 100 ms at a time, so that a server that exits early is noticed by the
        // check below and not only at the deadline.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long>(left.count(), 100)));
        if (ready < 0 && errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "poll");
        if (ready <= 0) {
            if (!server.running())
                throw std::runtime_error("Xvfb exited with code " + std::to_string(*server.exitCode()));
            continue;
        }
        char buffer[32];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            throw std::runtime_error("Xvfb closed the display pipe without a display number");
        text.append(buffer, static_cast<size_t>(n));
    }
    return text.substr(0, text.find('\n'));
}

} // namespace

XServer::XServer(QSize screenSize, const std::filesystem::path &logFile)
    : m_screenSize(screenSize)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    ProcessRequest request;
    const std::string screen = std::to_string(screenSize.width()) + "x" + std::to_string(screenSize.height()) + "x24";
    // -noreset: the server keeps its state when the last client goes, which
    // between two program starts can happen. -dpi 96 keeps Qt at scale 1.
    request.argv = {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-dpi", "96", "-nolisten", "tcp", "-noreset"};
    request.outputFile = logFile;
    request.passFd = fds[1];
    try {
        m_process = std::make_unique<ChildProcess>(request);
    } catch (...) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw;
    }
    ::close(fds[1]);
    // With this process's write end closed, read() returns 0 if Xvfb goes away without writing,
    // instead of blocking.
    try {
        m_display = ":" + readDisplayNumber(fds[0], *m_process, std::chrono::seconds(20));
    } catch (...) {
        ::close(fds[0]);
        throw;
    }
    ::close(fds[0]);

    // -displayfd is written when the server listens; check that a client really gets in.
    for (int attempt = 0;; ++attempt) {
        if (::Display *probe = XOpenDisplay(m_display.c_str())) {
            XCloseDisplay(probe);
            break;
        }
        // Gives up on the 101st failed try, after 100 pauses of 20 ms, about two seconds.
        if (attempt == 100)
            throw std::runtime_error("Xvfb on " + m_display + " does not accept connections");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Defaulted here because unique_ptr needs the complete ChildProcess to delete it, and the header
// only declares that class.
XServer::~XServer() = default;

} // namespace e2e

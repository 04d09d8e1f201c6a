#pragma once
// An unprivileged second user for the permission and ownership tests: made
// with useradd when missing (which needs root), and a way to run a piece of a
// test as that user in a child process. Where no such user can be had, the
// tests say so and skip.

#include <QByteArray>
#include <QString>

#include <cstdlib>
#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

struct SecondUser {
    uid_t uid = 0;
    gid_t gid = 0;

    static constexpr const char *Name = "tavrel-saver";

    // The user, created once per machine; nullopt with *why when impossible.
    static std::optional<SecondUser> Get(std::string *why)
    {
        if (const passwd *found = ::getpwnam(Name))
            return SecondUser{found->pw_uid, found->pw_gid};
        if (::geteuid() != 0) {
            *why = "a second user can only be made by root";
            return std::nullopt;
        }
        const std::string command = std::string("useradd --system --user-group --no-create-home "
                                                "--shell /usr/sbin/nologin ")
                                    + Name + " >/dev/null 2>&1";
        [[maybe_unused]] const int made = std::system(command.c_str());
        if (const passwd *found = ::getpwnam(Name))
            return SecondUser{found->pw_uid, found->pw_gid};
        *why = "useradd could not make the user " + std::string(Name);
        return std::nullopt;
    }

    // Runs `body` as this user in a child process, with `cache` as its cache
    // folder. Returns what the body reports: empty for success, else why not.
    std::string Run(const QString &cache, const std::function<std::string()> &body) const
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return "no pipe";
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            std::string report;
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                report = "cannot become the second user";
            else {
                ::setenv("XDG_CACHE_HOME", cache.toLocal8Bit().constData(), 1);
                report = body();
            }
            [[maybe_unused]] const ssize_t n = ::write(fds[1], report.data(), report.size());
            ::_exit(0);
        }
        ::close(fds[1]);
        std::string report;
        char buffer[512];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
            report.append(buffer, size_t(n));
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status))
            return "the second user's part did not finish";
        return report;
    }
};

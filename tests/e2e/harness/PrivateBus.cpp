/*
 * Writes a bus configuration, runs dbus-daemon as a child process and polls its output file until
 * the address appears. The returned struct owns the daemon, so the caller must keep it as long as
 * the bus is needed.
 */
#include "PrivateBus.h"

#include "Wait.h"

#include <fstream>
#include <sstream>

namespace e2e {

PrivateBus StartPrivateBus(const std::filesystem::path &folder)
{
    const auto config = folder / "bus.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // daemon reads it.
    std::ofstream(config) << "<busconfig><type>session</type><listen>unix:dir=" << folder.string()
                          << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                             "<allow own=\"*\"/></policy></busconfig>\n";
    const auto output = folder / "bus.out";
    PrivateBus bus;
    bus.daemon = std::make_unique<ChildProcess>(ProcessRequest{
        {"dbus-daemon", "--config-file=" + config.string(), "--print-address=1", "--nofork"}, {}, {}, {}, output});
    const auto printed = [&] {
        std::ifstream in(output);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const bool ready = waitUntil(
        [&] {
            const std::string text = printed();
            // Only a finished line counts; without the newline a partly written address could be
            // taken.
            const auto end = text.find('\n');
            if (end == std::string::npos)
                return false;
            bus.address = text.substr(0, end);
            return true;
        },
        10s);
    if (!ready)
        throw Timeout("dbus-daemon gave no address: " + printed());
    return bus;
}

} // namespace e2e

/*
 * Gives a test its own accessibility stack and reads programs through it. The constructor starts a
 * private session bus, then the launcher and the registry on it, and returns once the probe's
 * `ready` command succeeds. A program started with programEnvironment() can then be read by
 * tree(), which runs the probe as a separate process and parses the JSON file it leaves. The
 * functions in atspi work on the parsed objects alone and need no bus.
 */
#include "AccessibilityBus.h"

#include "PrivateBus.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace e2e {

namespace {

std::string ReadAll(const std::filesystem::path &file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

ProcessRequest Run(std::vector<std::string> argv, const AccessibilityBus::Environment &environment,
                const std::filesystem::path &output)
{
    ProcessRequest request;
    request.argv = std::move(argv);
    request.environment = environment;
    request.outputFile = output;
    return request;
}

} // namespace

AccessibilityBus::AccessibilityBus(const std::filesystem::path &folder)
    : m_folder(folder)
{
    std::filesystem::create_directories(folder);
    PrivateBus bus = StartPrivateBus(folder);
    m_bus = std::move(bus.daemon);
    m_address = bus.address;

    const auto runtime = folder / "runtime";
    std::filesystem::create_directories(runtime);
    // create_directories leaves the mode to the umask, while the XDG rules want a runtime folder
    // open to its owner alone.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    // No display: the bus's address is found on the session bus alone,
    // never on a root-window property another run left behind.
    m_environment = {{"DBUS_SESSION_BUS_ADDRESS", m_address},
                     {"XDG_RUNTIME_DIR", runtime.string()},
                     {"DISPLAY", std::nullopt},
                     {"AT_SPI_BUS_ADDRESS", std::nullopt}};
    const auto services = folder / "atspi.out";
    m_launcher = std::make_unique<ChildProcess>(
        Run({"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"}, m_environment, services));
    m_registry = std::make_unique<ChildProcess>(Run({"/usr/libexec/at-spi2-registryd"}, m_environment, services));
    ChildProcess ready(Run({probe(), "ready"}, m_environment, services));
    // wait() gives nullopt on a timeout, which also compares unequal to 0, so a hung probe and a
    // failed one both end here. The destructor does not run after this throw, but the members
    // already set still stop their processes.
    if (ready.wait(30s) != 0)
        throw std::runtime_error("the accessibility registry did not answer: " + ReadAll(services));
}

AccessibilityBus::~AccessibilityBus()
{
    // Clients stop before the bus they talk to.
    m_registry.reset();
    m_launcher.reset();
    m_bus.reset();
}

AccessibilityBus::Environment AccessibilityBus::programEnvironment() const
{
    return {{"DBUS_SESSION_BUS_ADDRESS", m_address},
            {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"},
            {"AT_SPI_BUS_ADDRESS", std::nullopt}};
}

std::string AccessibilityBus::probe()
{
    return E2E_ATSPI_PROBE;
}

QJsonObject AccessibilityBus::tree(int pid) const
{
    const auto file = m_folder / "tree.json";
    const auto output = m_folder / "probe.out";
    // The file names are the same on each call, so leftovers go first: an old tree could pass for
    // this one, and the probe's output would be appended to the last run's.
    std::filesystem::remove(file);
    std::filesystem::remove(output);
    ChildProcess reader(Run({probe(), "tree", std::to_string(pid), file.string()}, m_environment, output));
    if (reader.wait(60s) != 0)
        throw std::runtime_error("the probe could not read the tree: " + ReadAll(output));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(ReadAll(file)), &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error("the probe wrote no tree: " + error.errorString().toStdString() + "; " + ReadAll(output));
    return document.object();
}

namespace atspi {

QString Name(const QJsonObject &node)
{
    return node[QStringLiteral("name")].toString();
}

QString Role(const QJsonObject &node)
{
    return node[QStringLiteral("role")].toString();
}

bool Has(const QJsonObject &node, const char *list, const char *entry)
{
    // A node without the list gives an empty array, so the answer is false.
    return node[QLatin1String(list)].toArray().contains(QJsonValue(QLatin1String(entry)));
}

void Walk(const QJsonObject &node, const std::function<void(const QJsonObject &)> &visit)
{
    visit(node);
    for (const QJsonValue child : node[QStringLiteral("children")].toArray())
        Walk(child.toObject(), visit);
}

std::optional<QJsonObject> Find(const QJsonObject &node, const std::function<bool(const QJsonObject &)> &wanted)
{
    if (wanted(node))
        return node;
    for (const QJsonValue child : node[QStringLiteral("children")].toArray()) {
        if (auto found = Find(child.toObject(), wanted))
            return found;
    }
    return std::nullopt;
}

QRect Extents(const QJsonObject &node)
{
    const QJsonArray box = node[QStringLiteral("extents")].toArray();
    // The order is x, y, width, height: [10, 20, 300, 40] is 300 wide and 40 high at (10, 20).
    // Another length gives a null QRect.
    if (box.size() != 4)
        return {};
    return QRect(box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt());
}

} // namespace atspi

} // namespace e2e

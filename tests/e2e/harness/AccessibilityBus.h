#pragma once
// The accessibility bus and its registry on a session bus of a test's own,
// and the probe that reads a program over them as a screen reader does.

#include "ChildProcess.h"

#include <QJsonObject>
#include <QRect>
#include <QString>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace e2e {

class AccessibilityBus {
public:
    using Environment = std::map<std::string, std::optional<std::string>>;

    // Starts the bus, the accessibility bus's launcher and the registry, with
    // their files in `folder`, and waits until the registry answers; throws
    // std::runtime_error when it does not.
    explicit AccessibilityBus(const std::filesystem::path &folder);
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus &) = delete;
    AccessibilityBus &operator=(const AccessibilityBus &) = delete;

    // For the probe and anything else that reads the bus.
    const Environment &environment() const { return m_environment; }
    // What a program needs in its environment to be read here.
    Environment programEnvironment() const;
    // The probe's command line: `ready`, `tree PID FILE`, `events PID KIND...`.
    static std::string probe();
    // The program's whole tree as the probe read it; throws std::runtime_error
    // with the probe's output when it could not.
    QJsonObject tree(int pid) const;

private:
    std::filesystem::path m_folder;
    Environment m_environment;
    std::string m_address;
    std::unique_ptr<ChildProcess> m_bus;
    std::unique_ptr<ChildProcess> m_launcher;
    std::unique_ptr<ChildProcess> m_registry;
};

// Reading a tree the probe wrote: a node is a JSON object with its role,
// name, states, interfaces, extents and children.
namespace atspi {

QString Name(const QJsonObject &node);
QString Role(const QJsonObject &node);
bool Has(const QJsonObject &node, const char *list, const char *entry);
void Walk(const QJsonObject &node, const std::function<void(const QJsonObject &)> &visit);
// The first node, depth first, that `wanted` accepts.
std::optional<QJsonObject> Find(const QJsonObject &node, const std::function<bool(const QJsonObject &)> &wanted);
// Where the node is on the screen; empty when it has no place.
QRect Extents(const QJsonObject &node);

} // namespace atspi

} // namespace e2e

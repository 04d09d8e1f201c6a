#pragma once
// An end-to-end test whose program is read over AT-SPI, as a screen reader
// reads it, from an accessibility bus of the test's own.

#include "AccessibilityBus.h"
#include "E2eTest.h"

#include <QJsonObject>

#include <memory>

namespace e2e {

class ReadableTest : public E2eTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The program, started to its main window, readable on the bus.
    Program &startReadable();
    // The program's whole tree, as the probe read it.
    QJsonObject readTree();

    AccessibilityBus &bus() { return *m_bus; }
    Program &program() { return *m_program; }

private:
    std::unique_ptr<AccessibilityBus> m_bus;
    Program *m_program = nullptr;
};

} // namespace e2e

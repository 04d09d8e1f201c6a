/*
 * Adds an accessibility bus to the base fixture and passes its environment to the program;
 * readTree looks the program up by pid, so startReadable must come first.
 */
#include "ReadableTest.h"

namespace e2e {

void ReadableTest::SetUp()
{
    E2eTest::SetUp();
    m_bus = std::make_unique<AccessibilityBus>(scratch() / "accessibility");
}

void ReadableTest::TearDown()
{
    // Ends the programs while their bus still exists.
    E2eTest::TearDown();
    m_bus.reset();
}

Program &ReadableTest::startReadable()
{
    StartOptions options;
    options.environment = m_bus->programEnvironment();
    m_program = &startToMainWindow(options);
    return *m_program;
}

QJsonObject ReadableTest::readTree()
{
    return m_bus->tree(m_program->pid());
}

} // namespace e2e

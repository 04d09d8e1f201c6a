/*
 * Checks that Guard and Guarded stop exceptions at the call and pass their text to the function
 * set by SetFailureReport. The fixture installs Keep, which appends each text to the shared
 * Reports vector, and the tests compare that vector with what they expect. Covered are plain
 * bodies, bodies with an answer and a fallback, signal handlers and bound methods.
 */
#include "base/Errors.h"
#include "base/Guard.h"

#include <QObject>
#include <QString>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Reports;

// Stores a copy of the text, since what() points into an exception that is gone once the guard has
// handled it.
void Keep(const std::exception &error)
{
    Reports.push_back(error.what());
}

class GuardTest : public ::testing::Test {
protected:
    GuardTest()
    {
        Reports.clear();
        SetFailureReport(Keep);
    }
    // Takes Keep out again so that the report function does not stay installed after the test.
    ~GuardTest() override { SetFailureReport(nullptr); }
};

TEST_F(GuardTest, FailuresAreReportedAndGoNoFurther)
{
    struct Case {
        const char *name;
        void (*body)();
        std::vector<std::string> reports;
    };
    // The thrown 7 has no what() to quote, so a fixed text is reported in its place. The last case
    // shows that a body that succeeds reports nothing.
    const Case cases[] = {
        {"platform failure", [] { throw EPlatformError::WithPath("Cannot create file %s", QStringLiteral("/a b")); },
         {"Cannot create file /a b"}},
        {"conversion", [] { throw EConvertError("'12' is not a valid integer value"); },
         {"'12' is not a valid integer value"}},
        {"not a std::exception", [] { throw 7; }, {"Unknown error"}},
        {"no failure", [] {}, {}},
    };
    for (const Case &c : cases) {
        // The fixture clears the list once per test, not per case, so without this the reports of
        // earlier cases would pile up.
        Reports.clear();
        Guard(c.body);
        EXPECT_EQ(Reports, c.reports) << c.name;
    }
}

TEST_F(GuardTest, AnswerOrTheFallback)
{
    // The body's answer differs from the fallback, so returning the fallback by mistake would
    // show. The next lambda must spell out its bool, because a body that only throws would be
    // deduced as void.
    EXPECT_EQ(Guard(true, [] { return false; }), false);
    EXPECT_EQ(Guard(true, []() -> bool { throw EPlatformError("gone"); }), true);
    EXPECT_EQ(Reports, std::vector<std::string>{"gone"});
}

TEST_F(GuardTest, WithoutAReportAFailureIsDropped)
{
    SetFailureReport(nullptr);
    Guard([] { throw EPlatformError("nobody to tell"); });
    EXPECT_TRUE(Reports.empty());
}

// A guarded handler bound to a signal: Qt finds how many of the signal's
// arguments it takes, and a failure stops at the guard, not in the emitter.
TEST_F(GuardTest, SignalHandlersTakeTheArgumentsTheyNameAndFailInside)
{
    QObject sender;
    std::vector<QString> seen;
    int bare = 0;
    QObject::connect(&sender, &QObject::objectNameChanged, &sender, Guarded([&](const QString &name) {
                         seen.push_back(name);
                         // The name is recorded before the throw, so "fail" still appears in the
                         // list of seen names.
                         if (name == QLatin1String("fail"))
                             throw EPlatformError("Unable to write to " + name);
                     }));
    QObject::connect(&sender, &QObject::objectNameChanged, &sender, Guarded([&] { ++bare; }));
    // Qt emits objectNameChanged only when the name really changes, so three different names give
    // three emissions. Sender and handlers share a thread, so each handler has run by the time
    // setObjectName returns.
    sender.setObjectName(QStringLiteral("one"));
    sender.setObjectName(QStringLiteral("fail"));
    sender.setObjectName(QStringLiteral("two"));
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("one"), QStringLiteral("fail"), QStringLiteral("two")}));
    // The second handler still ran for the emission that the first failed in.
    EXPECT_EQ(bare, 3);
    EXPECT_EQ(Reports, std::vector<std::string>{"Unable to write to fail"});
}

struct Window {
    int clicks = 0;
    void Button1Click()
    {
        ++clicks;
        throw EPlatformError("Cannot open file x");
    }
};

TEST_F(GuardTest, HandlerMethodsOfAWindow)
{
    Window window;
    auto handler = Guarded(&window, &Window::Button1Click);
    // Called twice to show that a guarded handler stays usable after a failure: both calls reach
    // the same window, and each leaves its own report.
    handler();
    handler();
    EXPECT_EQ(window.clicks, 2);
    EXPECT_EQ(Reports, (std::vector<std::string>{"Cannot open file x", "Cannot open file x"}));
}

} // namespace

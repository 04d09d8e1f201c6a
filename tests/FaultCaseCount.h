#pragma once
// How many failures a failed-write test tried, reported when the run ends:
// in its output and as the property "fault_cases" of its XML report.

#include <gtest/gtest.h>

#include <cstdio>

inline int FaultCases = 0;

class FaultCaseReport : public testing::Environment {
public:
    void TearDown() override
    {
        testing::Test::RecordProperty("fault_cases", FaultCases);
        std::printf("fault cases tried: %d\n", FaultCases);
    }
};

inline const testing::Environment *const FaultCaseReporter = testing::AddGlobalTestEnvironment(new FaultCaseReport);

/*
 * Holds one report function for the whole program and passes failures to it, dropping them while
 * none is set.
 */
#include "base/Guard.h"

#include <stdexcept>

namespace {
FailureReport Report = nullptr;
} // namespace

void SetFailureReport(FailureReport report)
{
    Report = report;
}

void ReportFailure(const std::exception &error)
{
    if (Report)
        Report(error);
}

void ReportUnknownFailure()
{
    ReportFailure(std::runtime_error("Unknown error"));
}

#pragma once

#include <gtest/gtest.h>

// CTest knows a test only by its program's exit status, and GoogleTest exits 0 when a case skips
// itself, so a skip would count as passed: a run in which a case skipped and nothing failed
// (no case, no environment, nothing outside a case) exits with CTest's skip status instead.
constexpr int SkippedExitStatus = 77;

inline int runAllTestsReportingSkips()
{
    const int result = RUN_ALL_TESTS();
    if (result == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0)
        return SkippedExitStatus;
    return result;
}

/*
 * Checks ScopedValue, which sets a variable for the life of a scope and puts the previous value
 * back on leaving it, whether by normal exit, by exception or earlier through restore(). The
 * parameterized cases cross both starting flag values with normal and thrown exits.
 */
#include "core/ScopedValue.h"

#include <QString>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Case
{
    const char* name;
    bool before;
    bool throws;
};

class ScopedValueTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(ScopedValueTest, SetsForTheScopeAndRestoresThePreviousValue)
{
    const Case& c = GetParam();
    bool flag = c.before;
    try {
        ScopedValue busy(flag, true);
        EXPECT_TRUE(flag);
        if (c.throws)
            throw std::runtime_error("command failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(flag, c.before);
}

INSTANTIATE_TEST_SUITE_P(Paths, ScopedValueTest,
                         ::testing::Values(Case{"clearFlagNormalEnd", false, false},
                                           Case{"clearFlagException", false, true},
                                           Case{"nestedInSetFlag", true, false},
                                           Case{"nestedInSetFlagException", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScopedValue, MovesAValueInAndTheOldOneBack)
{
    QString mode = QStringLiteral("browse");
    {
        // ScopedValue is not limited to bool: the string holds "print" inside the block, and
        // "browse" returns at the closing brace.
        ScopedValue printing(mode, QStringLiteral("print"));
        EXPECT_EQ(mode, QStringLiteral("print"));
    }
    EXPECT_EQ(mode, QStringLiteral("browse"));
}

TEST(ScopedValue, AnEarlyRestoreIsTheOnlyOne)
{
    bool flag = false;
    {
        ScopedValue busy(flag, true);
        // restore() puts false back at once and disarms the guard, so neither the second call nor
        // the destructor undoes the later true.
        busy.restore();
        EXPECT_FALSE(flag);
        flag = true; // set again by someone else after the early end
        busy.restore();
        EXPECT_TRUE(flag);
    }
    EXPECT_TRUE(flag);
}

} // namespace

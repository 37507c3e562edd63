#include "shell/BurstAnimation.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

TEST(BurstAnimationTest, TenBurstsAfterAWaitWithGrowingPauses)
{
    TBurstAnimation burst;
    burst.start();
    QList<int> burstStarts;
    QList<int> pictures;
    for (int tick = 1; tick <= 4000 && !burst.finished(); ++tick) {
        const int picture = burst.tick();
        if (picture == 1)
            burstStarts << tick;
        if (burstStarts.size() == 1 && picture != -1)
            pictures << picture;
    }
    EXPECT_TRUE(burst.finished());
    // Ticks 1-50 wait; each burst shows the three pictures and then none.
    EXPECT_EQ(QList<int>({1, 2, 3, 0}), pictures);
    ASSERT_EQ(10, burstStarts.size());
    EXPECT_EQ(51, burstStarts[0]);
    for (int n = 1; n < 10; ++n)
        EXPECT_EQ(n * 50 + 5, burstStarts[n] - burstStarts[n - 1]) << "pause after burst " << n;
    EXPECT_EQ(-1, burst.tick()) << "over";
    // The next show runs the whole animation again, after its wait.
    burst.start();
    for (int tick = 1; tick <= 50; ++tick)
        EXPECT_EQ(-1, burst.tick()) << tick;
    EXPECT_EQ(1, burst.tick());
}

} // namespace

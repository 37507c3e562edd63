/*
 * Tests TMeterValues, the total, completed and percent arithmetic, and TNeatoMeter, a bevelled
 * progress bar with the same setters. It also tests the free helpers MeterFilledRect and MeterText
 * that lay out its fill and choose its text. The value tests cover clamping, truncation and
 * overflow, and show that the setters report only changes of the whole percentage. The widget
 * tests count paint events through the CountingMeter subclass and sample grabbed pixels of the
 * bar, the unfilled rest and the bevel.
 */
#include "controls/Meter.h"
#include "support/TestEnvironment.h"

#include <QTest>

namespace {

TEST(MeterValues, Arithmetic)
{
    struct Case
    {
        const char* name;
        std::function<void(TMeterValues&)> apply;
        int total;
        int completed;
        int percent;
    };
    // A total of 0 is stored as 1 with completed 1, and completed is clipped to the total. Percent
    // truncates: 2 of 3 gives 66. setPercent is capped at 100 and sets completed to the truncated
    // share: 50% of 7 gives 3, which then reads as 3 of 7 = 42%. Completed near two billion times
    // 100 would exceed int, yet percent still reads 99.
    const Case cases[] = {
        {"defaults", [](TMeterValues&) {}, 100, 50, 50},
        {"total 0 is 1", [](TMeterValues& m) { m.setTotal(0); }, 1, 1, 100},
        {"completed above total", [](TMeterValues& m) { m.setCompleted(250); }, 100, 100, 100},
        {"smaller total clips completed",
         [](TMeterValues& m) {
             m.setCompleted(80);
             m.setTotal(50);
         },
         50, 50, 100},
        {"percent truncates",
         [](TMeterValues& m) {
             m.setTotal(3);
             m.setCompleted(2);
         },
         3, 2, 66},
        {"percent capped at 100",
         [](TMeterValues& m) {
             m.setTotal(200);
             m.setPercent(150);
         },
         200, 200, 100},
        {"percent sets completed by share",
         [](TMeterValues& m) {
             m.setTotal(7);
             m.setPercent(50);
         },
         7, 3, 42},
        {"huge counts do not overflow",
         [](TMeterValues& m) {
             m.setTotal(2000000000);
             m.setCompleted(1999999999);
         },
         2000000000, 1999999999, 99},
    };
    for (const Case& c : cases) {
        TMeterValues values;
        c.apply(values);
        EXPECT_EQ(c.total, values.total()) << c.name;
        EXPECT_EQ(c.completed, values.completed()) << c.name;
        EXPECT_EQ(c.percent, values.percent()) << c.name;
    }
}

TEST(MeterValues, ReportsOnlyPercentChanges)
{
    TMeterValues values;
    values.setTotal(1000);
    // This returns true because the default percent is 50. 9 of 1000 is still 0%, and 10 is the
    // first value at 1%.
    EXPECT_TRUE(values.setCompleted(0));
    EXPECT_FALSE(values.setCompleted(9));
    EXPECT_TRUE(values.setCompleted(10));
    // A new total that keeps the whole percentage is no change.
    EXPECT_FALSE(values.setTotal(999));
    EXPECT_TRUE(values.setTotal(1001));
    EXPECT_EQ(0, values.percent());
}

class CountingMeter : public TNeatoMeter
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        TNeatoMeter::paintEvent(event);
    }
};

TEST(NeatoMeter, RepaintsOncePerPercent)
{
    CountingMeter meter;
    EXPECT_EQ(QSize(180, 25), meter.size());
    meter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&meter));
    meter.setTotal(1000);
    meter.setCompleted(0);
    // Pending paints are flushed before counting starts.
    QApplication::processEvents();
    meter.paints = 0;
    for (int done = 1; done <= 1000; ++done)
        meter.setCompleted(done);
    // No events are processed in the loop, so the 100 counted paints show that each change of
    // whole percentage repaints at once, while the other 900 updates do not.
    EXPECT_EQ(100, meter.paints);
    EXPECT_EQ(100, meter.percent());

    // Past the total nothing changes; a caption change shows at once.
    meter.setCompleted(1001);
    EXPECT_EQ(100, meter.paints);
    meter.setCaption(QStringLiteral("Printing 1099-MISC"));
    // A caption change repaints even though the percentage is unchanged.
    EXPECT_EQ(101, meter.paints);
}

TEST(NeatoMeter, FilledPartAndText)
{
    // The meter's 180 x 25 size minus a bevel of 2 on each side.
    const QRect area(2, 2, 176, 21);
    struct Case
    {
        const char* name;
        TMeterDirection direction;
        int completed;
        int total;
        QRect filled;
    };
    // A quarter of 176 is 44, so right to left starts at 2 + 176 - 44 = 134. A third of 21 is 7,
    // so bottom to top starts at 2 + 21 - 7 = 16.
    const Case cases[] = {
        {"left to right", TMeterDirection::mdLeftToRight, 1, 4, QRect(2, 2, 44, 21)},
        {"right to left", TMeterDirection::mdRightToLeft, 1, 4, QRect(134, 2, 44, 21)},
        {"top to bottom", TMeterDirection::mdTopToBottom, 1, 3, QRect(2, 2, 176, 7)},
        {"bottom to top", TMeterDirection::mdBottomToTop, 1, 3, QRect(2, 16, 176, 7)},
        {"nothing done", TMeterDirection::mdLeftToRight, 0, 9, QRect(2, 2, 0, 21)},
        {"all done", TMeterDirection::mdBottomToTop, 9, 9, area},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.filled, MeterFilledRect(area, c.direction, c.completed, c.total)) << c.name;

    // A caption wins over the percentage, the percentage shows as "40%" when enabled, and
    // otherwise the text is empty.
    EXPECT_EQ(QStringLiteral("Copy B"), MeterText(QStringLiteral("Copy B"), 40, true));
    EXPECT_EQ(QStringLiteral("40%"), MeterText(QString(), 40, true));
    EXPECT_EQ(QString(), MeterText(QString(), 40, false));
}

TEST(NeatoMeter, PaintsBarAndRest)
{
    TNeatoMeter meter;
    meter.setShowPercent(false);
    meter.setForeColor(QColor(0, 0, 255));
    meter.setBackColor(QColor(255, 255, 255));
    meter.setBevelDepth(2);
    meter.setPercent(25);
    EXPECT_EQ(QRect(2, 2, 176, 21), meter.meterArea());
    const QImage image = meter.grab().toImage();
    // At 25% the fill spans x 2 to 45, so x 20 is bar colour and x 120 is background. The bevel is
    // dark on the left and light on the right.
    EXPECT_EQ(QColor(0, 0, 255), QColor(image.pixel(20, 12)));
    EXPECT_EQ(QColor(255, 255, 255), QColor(image.pixel(120, 12)));
    EXPECT_EQ(meter.palette().color(QPalette::Dark).rgb(), image.pixel(0, 12));
    EXPECT_EQ(meter.palette().color(QPalette::Light).rgb(), image.pixel(179, 12));

    meter.setDirection(TMeterDirection::mdRightToLeft);
    const QImage reversed = meter.grab().toImage();
    EXPECT_EQ(QColor(255, 255, 255), QColor(reversed.pixel(20, 12)));
    EXPECT_EQ(QColor(0, 0, 255), QColor(reversed.pixel(170, 12)));
}

} // namespace

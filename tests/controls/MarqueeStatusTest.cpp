#include "controls/MarqueeStatus.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

const QString kText =
    QStringLiteral("Need forms?  Click \"Order Forms\" displayed below in red . . .");

// The line starts with its whole text in the middle, and in every round after it crosses the
// line whole: a reader never sees only the middle of the sentence.
TEST(MarqueeStatus, TheWholeTextCrossesTheLine)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* line = new TMarqueeStatus(kText, &window);
    layout->addWidget(line);
    window.resize(200, 40); // narrower than the text: the layout gives the line its text's width
    window.show();
    ASSERT_GE(line->width(), line->textWidth());
    const auto whole = [line] {
        return line->textLeft() >= 0 && line->textLeft() + line->textWidth() <= line->width();
    };
    EXPECT_TRUE(whole()) << "it starts whole";
    int wholeSteps = 0;
    int reentries = 0;
    int previous = line->textLeft();
    for (int i = 0; i < 3 * (line->width() + line->textWidth()); ++i) {
        line->step();
        if (line->textLeft() > previous) {
            ++reentries;
            EXPECT_EQ(line->width(), line->textLeft()) << "it comes in at the right edge";
        }
        previous = line->textLeft();
        wholeSteps += whole() ? 1 : 0;
    }
    EXPECT_GE(reentries, 2);
    EXPECT_GT(wholeSteps, 0);
}

} // namespace

/*
 * Checks a caption box widget: its defaults, how a caption is fitted by dropping from 8 to 7
 * points and then cut with a trailing "... ", where the caption sits given the border sides, text
 * offsets and vertical alignment, that pattern fill draws no caption, and how DrawFrameLines
 * paints lines and shrinks its rectangle. Each case sizes a panel, renders it offscreen through
 * paint, and only then reads drawnCaption, drawnPointSize and drawnCaptionRect. The last test runs
 * the same fitting over every captioned box of the 1099-MISC form descriptor at its real bounds.
 */
#include "taxform/TaxPanel.h"
#include "forms/FormDescriptor.h"
#include "support/TestEnvironment.h"

#include <QImage>
#include <QLabel>
#include <QPainter>

namespace {

// The size is set on a copy, so the caller's font is untouched; the tests use this to predict the
// widths the panel must respect when it fits a caption.
int widthAt(const QFont& font, qreal points, const QString& text)
{
    QFont f = font;
    f.setPointSizeF(points);
    return QFontMetrics(f).horizontalAdvance(text);
}

// Paints the panel offscreen and returns what it drew.
void paint(TTaxPanel& panel)
{
    QImage image(panel.size(), QImage::Format_ARGB32);
    panel.render(&image);
}

TEST(TxPanel, CreationDefaults)
{
    TTaxPanel panel;
    EXPECT_EQ(45, panel.height());
    EXPECT_EQ(8, panel.font().pointSize());
    EXPECT_EQ(QColor(Qt::red), panel.captionColor());
    EXPECT_EQ(QColor(Qt::white), panel.color());
    EXPECT_EQ(TFillMethod::fmNormal, panel.FillMethod());
    EXPECT_EQ(1, panel.HorzTextOffset());
    EXPECT_EQ(1, panel.VertTextOffset());
    EXPECT_TRUE(panel.BroadcastFontSize());
    EXPECT_EQ(TSides(), panel.BorderSides());
}

TEST(TxPanel, CaptionFitting)
{
    const QFont font = TTaxPanel().font();
    const QString caption = QStringLiteral("4 Federal income tax withheld");
    const int at8 = widthAt(font, 8, caption);
    const int at7 = widthAt(font, 7, caption);
    // The cases need 7 points to be strictly narrower than 8, or the first two widths would not
    // tell the two sizes apart.
    ASSERT_LT(at7, at8);
    const int dots = widthAt(font, 7, QStringLiteral("... "));
    // The caption is drawn inside the box's line on either side and after its text offset.
    const int frame = 3;
    struct Case
    {
        const char* name;
        int width;
        qreal points;
        bool cut;
    };
    // Each width is the frame plus room for the text: at8 + 1 fits 8 points with a pixel to spare;
    // at7 + 1 is too narrow for 8 but fits 7; at7 / 2 fits neither, so the caption is cut; dots -
    // 1 cannot even hold "... ", and the whole caption is then drawn at 7 points. With at8 = 150
    // and at7 = 130, for instance, the first three widths are 154, 134 and 68.
    const Case cases[] = {
        {"fits", frame + at8 + 1, 8, false},
        {"slightly too wide", frame + at7 + 1, 7, false},
        {"much too wide", frame + at7 / 2, 7, true},
        {"narrower than the dots", frame + dots - 1, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTaxPanel panel;
        panel.setCaption(caption);
        panel.resize(c.width, 39);
        // The label is a child of the panel; its font is expected to end at the same point size
        // the panel drew with.
        auto* label = new QLabel(QStringLiteral("label"), &panel);
        paint(panel);
        EXPECT_EQ(c.points, panel.drawnPointSize());
        EXPECT_EQ(c.points, label->font().pointSizeF());
        if (c.cut) {
            EXPECT_TRUE(panel.drawnCaption().endsWith(QStringLiteral("... ")));
            // chopped(4) drops the four characters of "... ", which must leave a leading piece of
            // the caption.
            EXPECT_TRUE(caption.startsWith(panel.drawnCaption().chopped(4)));
            // The kept piece plus the dots must be strictly narrower than the room inside the
            // frame.
            EXPECT_LT(widthAt(font, 7, panel.drawnCaption().chopped(4)) + dots, c.width - frame);
        } else {
            EXPECT_EQ(caption, panel.drawnCaption());
        }
    }
}

TEST(TxPanel, CaptionAtItsOffsets)
{
    TTaxPanel panel;
    panel.setCaption(QStringLiteral("1 Rents"));
    panel.resize(133, 49);
    paint(panel);
    // One pixel of red border line, then the default offsets of one pixel.
    EXPECT_EQ(QPoint(2, 2), panel.drawnCaptionRect().topLeft());
    EXPECT_EQ(8, panel.drawnPointSize());

    // Lines on the left and top only take one pixel from those two sides, so the 133 by 49 box
    // gets a client rect at (1, 1) of 132 by 48.
    panel.SetBorderSides(TSide::sdLeft | TSide::sdTop);
    EXPECT_EQ(QRect(1, 1, 132, 48), panel.clientRect());
    paint(panel);
    EXPECT_EQ(QPoint(3, 3), panel.drawnCaptionRect().topLeft());

    // Raising the horizontal offset from 1 to 5 moves the caption's left edge from 3 to 7; bottom
    // alignment drops its top below row 20 of the 49-pixel box.
    panel.SetHorzTextOffset(5);
    panel.SetVerticalAlignment(TVerticalAlignment::vaBottom);
    paint(panel);
    EXPECT_EQ(7, panel.drawnCaptionRect().left());
    EXPECT_GT(panel.drawnCaptionRect().top(), 20);
}

TEST(TxPanel, PatternFillDrawsNoCaption)
{
    TTaxPanel panel;
    panel.setCaption(QStringLiteral("12"));
    panel.resize(133, 39);
    // With pattern fill the caption is still set, but none of it is drawn.
    panel.SetFillMethod(TFillMethod::fmPattern);
    QImage image(panel.size(), QImage::Format_ARGB32);
    panel.render(&image);
    EXPECT_TRUE(panel.drawnCaption().isEmpty());
    // The hatch is a dark shade of the box's white.
    bool dark = false;
    // Scans row 20 from x = 2 to 39 and stops at the first pixel of exactly the hatch colour.
    for (int x = 2; x < 40 && !dark; ++x)
        dark = image.pixelColor(x, 20) == QColor(0x11, 0x11, 0x11);
    EXPECT_TRUE(dark);
}

TEST(TxPanel, FrameLinesShrinkTheRectangle)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QRect r(0, 0, 20, 20);
    // Two-pixel lines on the left and bottom, the first colour on the left and the last on the
    // bottom as the pixel checks show; yet r comes back shrunk by 2 on all four sides, 20 - 2 - 2
    // = 16 each way, while the top row and right column stay white.
    TTaxPanel::DrawFrameLines(painter, r, Qt::red, TSide::sdLeft | TSide::sdBottom, 2, Qt::blue);
    painter.end();
    EXPECT_EQ(QRect(2, 2, 16, 16), r);
    EXPECT_EQ(QColor(Qt::red), image.pixelColor(0, 10));
    EXPECT_EQ(QColor(Qt::red), image.pixelColor(1, 10));
    EXPECT_EQ(QColor(Qt::blue), image.pixelColor(10, 19));
    EXPECT_EQ(QColor(Qt::blue), image.pixelColor(10, 18));
    EXPECT_EQ(QColor(Qt::white), image.pixelColor(10, 0));
    EXPECT_EQ(QColor(Qt::white), image.pixelColor(19, 10));
}

// Every caption of the 1099-MISC window reads whole inside its box, as the box draws it.
TEST(TxPanel, Form1099MiscCaptionsAreReadable)
{
    for (const TFormBox& box : FormDescriptorOf(ftMISC)->boxes) {
        // Boxes without a caption are skipped; every other box is sized to its own bounds and must
        // show its caption whole, its measured width at the drawn size inside drawnCaptionRect.
        if (box.caption.isEmpty())
            continue;
        SCOPED_TRACE(box.name.toStdString());
        TTaxPanel panel;
        panel.setCaption(box.caption);
        panel.setGeometry(box.bounds);
        paint(panel);
        EXPECT_EQ(box.caption, panel.drawnCaption());
        EXPECT_LE(widthAt(panel.font(), panel.drawnPointSize(), panel.drawnCaption()),
                  panel.drawnCaptionRect().width());
        EXPECT_FALSE(box.caption.contains(QStringLiteral("pararchute")));
    }
}

} // namespace

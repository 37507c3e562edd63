/*
 * Turns the report engine's inch geometry into device units and draws one page's items in order.
 * The paper's width and height come from the Qt page size, with the axes swapped for landscape.
 * RenderReportPage draws filled items as rectangles, texts in the barcode face as bars and other
 * texts in a pixel-sized font. The painter's state is saved around the whole page and around each
 * barcode.
 */
#include "ReportPage.h"

#include "platform/emf/EmfFacePainter.h"
#include "platform/emf/EmfFonts.h"

#include <QFont>
#include <QPainter>

namespace {
double inchesOf(const QPageSize& size, bool width)
{
    const QSizeF inches = size.size(QPageSize::Inch);
    return width ? inches.width() : inches.height();
}
} // namespace

double TPageSetup::paperWidth() const
{
    // Landscape swaps the axes: Letter landscape is 11 in wide.
    return inchesOf(QPageSize(paper), portrait);
}

double TPageSetup::paperHeight() const
{
    return inchesOf(QPageSize(paper), !portrait);
}

void RenderReportPage(QPainter& painter, const TReportPage& page, const TPageSetup& setup,
                      double dotsPerInchX, double dotsPerInchY, QPointF origin)
{
    painter.save();
    const QString family = substituteFontFamily(setup.fontFamily);
    // A text box of width 0 is as wide as its text: drawn in a wide box without clipping.
    constexpr double open = 20;
    for (const TPageItem& item : page.items) {
        // Inches times dots per inch plus the origin: x 1.5 at 300 dpi with origin 0 falls at 450.
        const QRectF r(origin.x() + item.rect.x() * dotsPerInchX,
                       origin.y() + item.rect.y() * dotsPerInchY, item.rect.width() * dotsPerInchX,
                       item.rect.height() * dotsPerInchY);
        if (item.fill.isValid()) {
            painter.fillRect(r, item.fill);
            continue;
        }
        if (item.text.isEmpty())
            continue;
        if (item.font.family == QLatin1String(BarcodeFacePainter::faceName)) {
            // The bars stand on the base line: the tallest reach the box's top.
            const BarcodeFacePainter bars;
            const qreal em = item.font.points * dotsPerInchY / 72.0;
            painter.save();
            painter.setPen(Qt::black);
            // The pen moves down by the bars' ascent, so the bars stand on that line and the
            // tallest reach the box's top.
            painter.translate(r.x(), r.y() + bars.measure({}, item.text, em).ascent);
            bars.draw(painter, {}, item.text, em);
            painter.restore();
            continue;
        }
        QFont font(item.font.family.isEmpty() ? family : substituteFontFamily(item.font.family));
        // The pixel size is points times dpi over 72, never below 1: 9 pt at 300 dpi is 37.5,
        // which rounds to 38.
        font.setPixelSize(qMax(1, qRound(item.font.points * dotsPerInchY / 72.0)));
        font.setBold(item.font.bold);
        font.setUnderline(item.font.underline);
        painter.setFont(font);
        painter.setPen(Qt::black);
        QRectF box = r;
        int flags = Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine;
        switch (item.align) {
        case TextAlign::Left:
            flags |= Qt::AlignLeft;
            if (item.rect.width() <= 0)
                box.setWidth(open * dotsPerInchX);
            break;
        case TextAlign::Right:
            flags |= Qt::AlignRight;
            // A right-aligned text of width 0 gets a box that ends at x.
            if (item.rect.width() <= 0)
                box = QRectF(r.x() - open * dotsPerInchX, r.y(), open * dotsPerInchX, r.height());
            break;
        case TextAlign::Center:
            flags |= Qt::AlignHCenter;
            break;
        }
        painter.drawText(box, flags, item.text);
    }
    painter.restore();
}

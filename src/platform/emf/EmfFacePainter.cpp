/*
 * Three painters share one shape: measure gives width, ascent and descent in em, draw paints from
 * a baseline at the painter's origin, and emPerCell relates the font's cell height to em.
 * SystemFacePainter draws through a real font. TaxFontPainter draws the two box characters itself
 * and hands every other character to m_other, with the face name cleared. BarcodeFacePainter draws
 * bar letters as rectangles.
 */
#include "EmfFacePainter.h"

#include "EmfFonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Fonts are made at whole pixel sizes; drawing at a scale of em over that size keeps the
// exact height. Below the floor the font engine's rounding would show, so small text is made
// larger and scaled down.
constexpr int kMinimumPixelSize = 32;

int pixelSizeFor(qreal em)
{
    // Example: em 12.4 rounds to 12 and is raised to 32, so the scale is 12.4 / 32 = 0.3875. Em
    // 50.6 gives 51 and a scale of about 0.992.
    return qMax(kMinimumPixelSize, int(std::lround(em)));
}

// The box of the tax font in em: it stands on the baseline and leaves a little room at each
// side; the advance is what the cell takes.
constexpr qreal kBoxLeft = 0.08, kBoxSide = 0.72, kAdvance = 0.88, kAscent = 0.8, kDescent = 0.2;

bool isBox(QChar ch)
{
    return ch == TaxFontPainter::ticked || ch == TaxFontPainter::empty;
}

EmfLogFont otherCharactersFont(const EmfLogFont& font)
{
    EmfLogFont other = font;
    other.faceName.clear();
    return other;
}

} // namespace

EmfTextExtent SystemFacePainter::measure(const EmfLogFont& font, const QString& text,
                                         qreal em) const
{
    const int size = pixelSizeFor(em);
    // Metrics come from the enlarged font and are scaled back, so they match what draw paints at
    // the same em.
    const qreal scale = em / size;
    const QFontMetricsF metrics(fontForLogFont(font, size));
    return {metrics.horizontalAdvance(text) * scale, metrics.ascent() * scale,
            metrics.descent() * scale};
}

void SystemFacePainter::draw(QPainter& painter, const EmfLogFont& font, const QString& text,
                             qreal em) const
{
    const int size = pixelSizeFor(em);
    const qreal scale = em / size;
    painter.save();
    // The scale is set before the font, so the whole-pixel font paints at em's exact size. save
    // and restore keep the scale off the caller's painter.
    painter.scale(scale, scale);
    painter.setFont(fontForLogFont(font, size));
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}

qreal SystemFacePainter::emPerCell(const EmfLogFont& font) const
{
    // Example: if a 256-pixel font had ascent plus descent of 320, a cell holds 256 / 320 = 0.8
    // em. A font that reports no height gives 1.
    constexpr int kProbe = 256;
    const QFontMetricsF metrics(fontForLogFont(font, kProbe));
    const qreal cell = metrics.ascent() + metrics.descent();
    return cell > 0 ? kProbe / cell : 1.0;
}

EmfTextExtent TaxFontPainter::measure(const EmfLogFont& font, const QString& text, qreal em) const
{
    // Starts from the box's own height, which other characters can only raise.
    EmfTextExtent extent{0, kAscent * em, kDescent * em};
    const EmfLogFont other = otherCharactersFont(font);
    for (QChar ch : text) {
        if (isBox(ch)) {
            extent.width += kAdvance * em;
            continue;
        }
        // Each character is measured alone, as draw places it alone, so widths agree even where
        // the font would kern a pair.
        const EmfTextExtent glyph = m_other.measure(other, QString(ch), em);
        extent.width += glyph.width;
        extent.ascent = qMax(extent.ascent, glyph.ascent);
        extent.descent = qMax(extent.descent, glyph.descent);
    }
    return extent;
}

void TaxFontPainter::draw(QPainter& painter, const EmfLogFont& font, const QString& text,
                          qreal em) const
{
    const EmfLogFont other = otherCharactersFont(font);
    const QColor color = painter.pen().color();
    qreal x = 0;
    for (QChar ch : text) {
        if (!isBox(ch)) {
            painter.save();
            painter.translate(x, 0);
            m_other.draw(painter, other, QString(ch), em);
            painter.restore();
            x += m_other.measure(other, QString(ch), em).width;
            continue;
        }
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(color, 0.06 * em, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        // Example at em 10: the box runs from x + 0.8 to x + 8 and from −7.2 up to the baseline,
        // and the next cell starts at x + 8.8.
        const QRectF box(x + kBoxLeft * em, -kBoxSide * em, kBoxSide * em, kBoxSide * em);
        painter.drawRect(box);
        if (ch == ticked) {
            QPainterPath tick;
            // The tick's points are fractions of the box, so the mark scales with it.
            tick.moveTo(box.left() + 0.18 * box.width(), box.top() + 0.52 * box.height());
            tick.lineTo(box.left() + 0.42 * box.width(), box.top() + 0.78 * box.height());
            tick.lineTo(box.left() + 0.84 * box.width(), box.top() + 0.18 * box.height());
            painter.setPen(QPen(color, 0.1 * em, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPath(tick);
        }
        painter.restore();
        x += kAdvance * em;
    }
}

qreal TaxFontPainter::emPerCell(const EmfLogFont&) const
{
    // The box font's cell is 0.8 + 0.2 = 1 em high, so this gives 1.
    return 1.0 / (kAscent + kDescent);
}

namespace {
// Proportions of the printed barcode to the font's character height.
constexpr qreal kBarPitch = 0.205;
constexpr qreal kBarWidth = 0.09;
constexpr qreal kFullBar = 0.66;
constexpr qreal kTracker = 0.22;
} // namespace

EmfTextExtent BarcodeFacePainter::measure(const EmfLogFont&, const QString& text, qreal em) const
{
    // The width is one pitch per letter. The bars stand on the baseline, so the descent is 0.
    return {kBarPitch * em * text.size(), kFullBar * em, 0};
}

void BarcodeFacePainter::draw(QPainter& painter, const EmfLogFont&, const QString& text,
                              qreal em) const
{
    const qreal full = kFullBar * em;
    const qreal tracker = kTracker * em;
    // Example at em 10: full bars run from −6.6 to 0 and trackers from −4.4 to −2.2. Ascenders run
    // from −6.6 to −2.2 and descenders from −4.4 to 0.
    const qreal middle = -full / 2;
    painter.save();
    painter.setBrush(painter.pen().color());
    painter.setPen(Qt::NoPen);
    for (qsizetype i = 0; i < text.size(); ++i) {
        qreal top = 0, bottom = 0;
        // Letters match in either case. Any other character leaves its slot empty but still takes
        // a pitch.
        switch (text.at(i).toUpper().unicode()) {
        case 'F':
            top = middle - full / 2;
            bottom = middle + full / 2;
            break;
        case 'A':
            top = middle - full / 2;
            bottom = middle + tracker / 2;
            break;
        case 'D':
            top = middle - tracker / 2;
            bottom = middle + full / 2;
            break;
        case 'T':
            top = middle - tracker / 2;
            bottom = middle + tracker / 2;
            break;
        default:
            continue;
        }
        // Bar i starts i pitches in; a width of 0.09 em leaves a gap of 0.115 em before the next
        // bar.
        painter.drawRect(QRectF(i * kBarPitch * em, top, kBarWidth * em, bottom - top));
    }
    painter.restore();
}

qreal BarcodeFacePainter::emPerCell(const EmfLogFont&) const
{
    return 1.0;
}

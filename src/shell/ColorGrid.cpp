/*
 * Paints a 4 x 4 grid of fixed colours and keeps three indices into it: the foreground, the
 * background and a keyboard cursor. Mouse presses and the arrow keys move the cursor; left click
 * or F sets the foreground, right click or B sets the background. Both setters ignore out-of-range
 * or unchanged indices, so changed() fires only on a real change. The static colorAt and indexOf
 * map between indices and colours without a widget.
 */
#include "ColorGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
// Columns times rows must equal ColorCount, since cellRect derives row and column from the index.
constexpr int kColumns = 4;
constexpr int kRows = 4;
// The 16 colours of the standard palette, in the order the grid shows them.
const QRgb kColors[TColorGrid::ColorCount] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
} // namespace

TColorGrid::TColorGrid(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(120, 96);
}

QColor TColorGrid::colorAt(int index)
{
    // An index outside 0-15 yields an invalid QColor instead of reading past the table.
    return (index >= 0 && index < ColorCount) ? QColor(kColors[index]) : QColor();
}

int TColorGrid::indexOf(const QColor& color)
{
    int found = -1;
    for (int i = 0; i < ColorCount; ++i)
        if (QColor(kColors[i]).rgb() == color.rgb())
            found = i;
    return found;
}

void TColorGrid::setForegroundIndex(int index)
{
    if (index < 0 || index >= ColorCount || index == m_foreground)
        return;
    m_foreground = index;
    update();
    Q_EMIT changed();
}

void TColorGrid::setBackgroundIndex(int index)
{
    if (index < 0 || index >= ColorCount || index == m_background)
        return;
    m_background = index;
    update();
    Q_EMIT changed();
}

QSize TColorGrid::sizeHint() const
{
    return {160, 120};
}

QRect TColorGrid::cellRect(int index) const
{
    // Integer division leaves spare pixels at the right and bottom edges; e.g. width 161 gives
    // cells 40 wide, and a click at x = 160 falls in no cell.
    const int w = width() / kColumns;
    const int h = height() / kRows;
    return {(index % kColumns) * w, (index / kColumns) * h, w, h};
}

int TColorGrid::cellAt(const QPoint& point) const
{
    for (int i = 0; i < ColorCount; ++i)
        if (cellRect(i).contains(point))
            return i;
    return -1;
}

void TColorGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool on = isEnabled();
    for (int i = 0; i < ColorCount; ++i) {
        const QRect cell = cellRect(i).adjusted(1, 1, -1, -1);
        QColor fill = colorAt(i);
        // A disabled grid keeps hue and value but quarters the saturation, so the colours look
        // washed out.
        if (!on)
            fill = QColor::fromHsv(fill.hsvHue(), fill.hsvSaturation() / 4, fill.value());
        painter.fillRect(cell, fill);
        painter.setPen(on ? Qt::black : Qt::gray);
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        // The marks of the chosen colours contrast with their cell.
        painter.setPen(fill.lightness() > 128 ? Qt::black : Qt::white);
        if (i == m_foreground)
            painter.drawText(cell.adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                             QStringLiteral("FG"));
        if (i == m_background)
            painter.drawText(cell.adjusted(0, 0, -3, -1), Qt::AlignRight | Qt::AlignBottom,
                             QStringLiteral("BG"));
        // The dotted cursor frame is drawn only while the grid has focus.
        if (i == m_cursor && hasFocus()) {
            painter.setPen(QPen(painter.pen().color(), 1, Qt::DotLine));
            painter.drawRect(cell.adjusted(2, 2, -3, -3));
        }
    }
}

void TColorGrid::mousePressEvent(QMouseEvent* event)
{
    // A press outside every cell (the spare edge pixels) is ignored.
    const int cell = cellAt(event->position().toPoint());
    if (cell < 0)
        return;
    // The cursor follows any button; a middle click moves only the cursor.
    m_cursor = cell;
    if (event->button() == Qt::LeftButton)
        setForegroundIndex(cell);
    else if (event->button() == Qt::RightButton)
        setBackgroundIndex(cell);
    // Redraws even when the setter found nothing changed, so the moved cursor frame shows.
    update();
}

void TColorGrid::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F:
        // F and B return without update() here; the setters redraw when the value changes.
        setForegroundIndex(m_cursor);
        return;
    case Qt::Key_B:
        setBackgroundIndex(m_cursor);
        return;
    case Qt::Key_Left:
        // Left wraps around the whole grid: from 0 the cursor goes to 15.
        m_cursor = (m_cursor + ColorCount - 1) % ColorCount;
        break;
    case Qt::Key_Right:
        // Right runs on into the next row: from 3 the cursor goes to 4.
        m_cursor = (m_cursor + 1) % ColorCount;
        break;
    case Qt::Key_Up:
        // Up wraps to the bottom row in the same column: from 1, (1 + 16 - 4) % 16 = 13.
        m_cursor = (m_cursor + ColorCount - kColumns) % ColorCount;
        break;
    case Qt::Key_Down:
        // Down wraps to the top row: from 13, (13 + 4) % 16 = 1.
        m_cursor = (m_cursor + kColumns) % ColorCount;
        break;
    default:
        // Other keys go to the base class, so Tab and the like still move focus.
        QWidget::keyPressEvent(event);
        return;
    }
    update();
}

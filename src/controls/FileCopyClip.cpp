/*
 * A widget draws two folders at its bottom corners and a sheet moving between them, and the frame
 * number alone sets where the sheet is. play resets to frame 0 and starts a 60 ms timer. Each tick
 * advances one frame and repaints. After the last frame the clip either starts over or stops its
 * timer.
 */
#include "FileCopyClip.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The outline is a tab from 4 to 22 pixels in from the box's left and 6 pixels high, above a body
// that fills the rest of the box.
void drawFolder(QPainter& painter, const QRect& box)
{
    QPainterPath folder;
    folder.moveTo(box.left(), box.top() + 6);
    folder.lineTo(box.left() + 4, box.top());
    folder.lineTo(box.left() + 18, box.top());
    folder.lineTo(box.left() + 22, box.top() + 6);
    folder.lineTo(box.right(), box.top() + 6);
    folder.lineTo(box.right(), box.bottom());
    folder.lineTo(box.left(), box.bottom());
    folder.closeSubpath();
    painter.setPen(QPen(QColor(0x80, 0x60, 0x00), 1));
    painter.setBrush(QColor(0xf0, 0xd0, 0x60));
    painter.drawPath(folder);
}

} // namespace

TFileCopyClip::TFileCopyClip(int lastFrame, QWidget* parent)
    : QWidget(parent), m_lastFrame(lastFrame)
{
    setObjectName(QStringLiteral("anClip"));
    setMinimumSize(120, 48);
    m_timer.setInterval(60);
    connect(&m_timer, &QTimer::timeout, this, [this] { advance(); });
}

void TFileCopyClip::play(bool repeat)
{
    m_repeat = repeat;
    m_frame = 0;
    m_timer.start();
    update();
}

void TFileCopyClip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int folderWidth = 44;
    const int folderTop = height() - 34;
    drawFolder(painter, QRect(8, folderTop, folderWidth, 28));
    drawFolder(painter, QRect(width() - 8 - folderWidth, folderTop, folderWidth, 28));

    // The sheet rises from the left folder and drops into the right one.
    const double t = double(m_frame) / m_lastFrame;
    const double startX = 8 + folderWidth / 2.0;
    const double endX = width() - 8 - folderWidth / 2.0;
    const double x = startX + (endX - startX) * t;
    // Its top edge just stays inside the clip at the top of the arc.
    const double highest = 11;
    // The lift follows 4t(1 - t), which is 0 at both ends and 1 at t = 0.5; for a 100-pixel-high
    // widget folderTop is 66, so the sheet's centre starts and ends at y = 62, passes 23.75 at t =
    // 0.25 and reaches 11 midway, its top then at 1.
    const double y = folderTop - 4 - (folderTop - 4 - highest) * 4 * t * (1 - t);
    const QRectF sheet(x - 8, y - 10, 16, 20);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(sheet);
    for (int line = 1; line <= 3; ++line)
        painter.drawLine(QPointF(sheet.left() + 3, sheet.top() + 5 * line),
                         QPointF(sheet.right() - 3, sheet.top() + 5 * line));
}

void TFileCopyClip::advance()
{
    // Every frame from 0 to the last is shown; at the last, a loop goes back to 0 and a single
    // play stops with the sheet resting over the right folder.
    if (m_frame < m_lastFrame) {
        ++m_frame;
    } else if (m_repeat) {
        m_frame = 0;
    } else {
        m_timer.stop();
    }
    update();
}

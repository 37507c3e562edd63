#include "PathLinkLabel.h"

#include <QMouseEvent>

namespace {
// Wide enough for a drive, a folder or two and a file name before the middle is cut.
constexpr int kShownCharacters = 40;
} // namespace

TPathLinkLabel::TPathLinkLabel(QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    // The label takes the width the dialog gives it, never the whole path's.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
}

void TPathLinkLabel::setPath(const QString& path)
{
    m_path = path;
    fit();
}

QSize TPathLinkLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.averageCharWidth() * kShownCharacters, metrics.height()};
}

QSize TPathLinkLabel::minimumSizeHint() const
{
    return {sizeHint().width() / 2, sizeHint().height()};
}

void TPathLinkLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void TPathLinkLabel::enterEvent(QEnterEvent* event)
{
    underline(true);
    QLabel::enterEvent(event);
}

void TPathLinkLabel::leaveEvent(QEvent* event)
{
    underline(false);
    QLabel::leaveEvent(event);
}

void TPathLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void TPathLinkLabel::underline(bool on)
{
    QFont shown = font();
    shown.setUnderline(on);
    setFont(shown);
    fit();
}

void TPathLinkLabel::fit()
{
    setText(fontMetrics().elidedText(m_path, Qt::ElideMiddle, width()));
}

#include "AutoSize.h"

#include <QEvent>
#include <QWidget>

TAutoSize::TAutoSize(QWidget* window, QSize designedClientSize)
    : m_window(window), m_size(designedClientSize)
{
    if (window->findChild<TAutoSize*>(QString(), Qt::FindDirectChildrenOnly))
        throw EQyError(QStringLiteral("A TAutoSize component already exists"));
    setParent(window);
    window->installEventFilter(this);
}

bool TAutoSize::eventFilter(QObject* watched, QEvent* event)
{
    // The show event comes before the window reaches the screen, so it opens at this size.
    if (watched == m_window && event->type() == QEvent::Show && !m_applied) {
        m_applied = true;
        m_window->resize(m_size);
        m_window->removeEventFilter(this);
    }
    return QObject::eventFilter(watched, event);
}

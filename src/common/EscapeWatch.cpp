/*
 * Swallows every Escape pressed anywhere in the application while the object lives and notes it in
 * a flag; stopRequested lets pending events through, then reads and clears that flag.
 */
#include "EscapeWatch.h"

#include <QCoreApplication>
#include <QKeyEvent>

TEscapeWatch::TEscapeWatch()
{
    QCoreApplication::instance()->installEventFilter(this);
}

TEscapeWatch::~TEscapeWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool TEscapeWatch::stopRequested(const std::function<bool()>& confirm)
{
    QCoreApplication::processEvents();
    if (!m_pressed)
        return false;
    m_pressed = false;
    // Stands aside while confirm runs, so that its box receives Escape itself.
    QCoreApplication::instance()->removeEventFilter(this);
    const bool stop = confirm();
    QCoreApplication::instance()->installEventFilter(this);
    return stop;
}

bool TEscapeWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_pressed = true;
        return true; // the key is the command's, not the focused control's
    }
    return QObject::eventFilter(watched, event);
}

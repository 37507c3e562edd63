#include "FocusColor.h"

#include "core/ScopedValue.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

TFocusColor::TFocusColor(QObject* parent) : QObject(parent)
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TFocusColor::activeWindowChanged);
}

TFocusColor::~TFocusColor()
{
    restore();
}

void TFocusColor::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (active) {
        m_controlConnection =
            connect(qApp, &QApplication::focusChanged, this, &TFocusColor::activeControlChanged);
    } else {
        disconnect(m_controlConnection);
        restore();
    }
}

QWidget* TFocusColor::colorTarget(QWidget* focused)
{
    if (!focused)
        return nullptr;
    QWidget* parent = focused->parentWidget();
    if (qobject_cast<QComboBox*>(focused) || qobject_cast<QComboBox*>(parent))
        return nullptr;
    // A spin box is coloured as a whole, though its inner edit holds the focus.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(parent))
        return spin;
    if (qobject_cast<QLineEdit*>(focused) || qobject_cast<QAbstractSpinBox*>(focused) ||
        qobject_cast<QTextEdit*>(focused) || qobject_cast<QPlainTextEdit*>(focused))
        return focused;
    // The viewport of a text edit can hold the focus too.
    if (parent && (qobject_cast<QTextEdit*>(parent->parentWidget()) ||
                   qobject_cast<QPlainTextEdit*>(parent->parentWidget())))
        return parent->parentWidget();
    return nullptr;
}

void TFocusColor::activeControlChanged(QWidget* previous, QWidget* current)
{
    if (QCoreApplication::closingDown())
        return;
    if (!QApplication::activeWindow() || !current)
        return;
    restore();
    QWidget* target = colorTarget(current);
    if (!target)
        return;
    m_colored = target;
    m_hadOwnPalette = target->testAttribute(Qt::WA_SetPalette);
    m_ownPalette = target->palette();
    target->installEventFilter(this);
    paint();
}

void TFocusColor::paint()
{
    QPalette highlight = m_ownPalette;
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        highlight.setColor(group, QPalette::Base, m_background);
        highlight.setColor(group, QPalette::Text, m_foreground);
    }
    const ScopedValue painting(m_painting, true);
    m_colored->setPalette(highlight);
}

bool TFocusColor::eventFilter(QObject* watched, QEvent* event)
{
    // A window that restyles its edits while one has the focus (on its activation) gives that
    // one its new colours: they become its own, and the highlight stays over them.
    if (watched == m_colored && event->type() == QEvent::PaletteChange && !m_painting) {
        QPalette own = m_colored->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            if (own.color(group, QPalette::Base) == m_background)
                own.setColor(group, QPalette::Base, m_ownPalette.color(group, QPalette::Base));
            if (own.color(group, QPalette::Text) == m_foreground)
                own.setColor(group, QPalette::Text, m_ownPalette.color(group, QPalette::Text));
        }
        m_ownPalette = own;
        m_hadOwnPalette = true;
        paint();
    }
    return QObject::eventFilter(watched, event);
}

void TFocusColor::activeWindowChanged(QWindow* window)
{
    // Qt moves the focus before it names the new window, so the control coloured for the new
    // window keeps its colour.
    if (m_active && colorTarget(QApplication::focusWidget()) != m_colored)
        restore();
}

void TFocusColor::restore()
{
    // A coloured control that has gone since is simply forgotten.
    if (m_colored) {
        m_colored->removeEventFilter(this);
        const ScopedValue painting(m_painting, true);
        m_colored->setPalette(m_hadOwnPalette ? m_ownPalette : QPalette());
    }
    m_colored = nullptr;
}

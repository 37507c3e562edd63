#include "FocusColor.h"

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
    QPalette highlight = m_ownPalette;
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        highlight.setColor(group, QPalette::Base, m_background);
        highlight.setColor(group, QPalette::Text, m_foreground);
    }
    target->setPalette(highlight);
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
    if (m_colored)
        m_colored->setPalette(m_hadOwnPalette ? m_ownPalette : QPalette());
    m_colored = nullptr;
}

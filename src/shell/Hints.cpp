#include "Hints.h"

#include "core/Preferences.h"
#include "platform/emf/EmfFonts.h"

#include <QApplication>
#include <QHelpEvent>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

THintDisplay::THintDisplay(QObject* parent) : QObject(parent)
{
    m_showTimer.setSingleShot(true);
    connect(&m_showTimer, &QTimer::timeout, this, &THintDisplay::showPending);
    qApp->installEventFilter(this);
}

THintDisplay::~THintDisplay()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void THintDisplay::apply(const Preferences& prefs)
{
    m_enabled = prefs.HintsEnabled;
    m_showDelayMs = int(std::clamp<qint64>(prefs.HintShowDelay, 0, 60)) * 1000;
    m_hideDelayMs = int(std::clamp<qint64>(prefs.HintHideDelay, 1, 600)) * 1000;
    m_font = QFont(substituteFontFamily(prefs.HintFontName));
    m_font.setPointSize(int(std::clamp<qint64>(prefs.HintFontSize, 4, 72)));
    m_font.setStrikeOut(prefs.HintFontStyle & 1);
    m_font.setUnderline(prefs.HintFontStyle & 2);
    m_font.setItalic(prefs.HintFontStyle & 4);
    m_font.setBold(prefs.HintFontStyle & 8);
    m_palette = QToolTip::palette();
    // The stored colours are the system's colour numbers: blue, green and red bytes, or a
    // system colour with the top bit set.
    const auto colour = [](qint64 bgr, QPalette::ColorRole system) {
        if (bgr < 0)
            return QApplication::palette().color(system);
        return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    };
    m_palette.setColor(QPalette::ToolTipBase, colour(prefs.HintBColor, QPalette::Base));
    m_palette.setColor(QPalette::ToolTipText, colour(prefs.HintFontColor, QPalette::Text));
    QToolTip::setFont(m_font);
    QToolTip::setPalette(m_palette);
    if (!m_enabled) {
        m_showTimer.stop();
        QToolTip::hideText();
    }
}

void THintDisplay::suppress(bool on)
{
    m_suppressed = std::max(0, m_suppressed + (on ? 1 : -1));
    if (m_suppressed > 0) {
        m_showTimer.stop();
        QToolTip::hideText();
    }
}

bool THintDisplay::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    // The long part travels up from the control to its window, and no further: taken there, it
    // reaches the Messages pane from a dialog as from the main window.
    if (event->type() == QEvent::StatusTip && widget->isWindow())
        emit longHint(static_cast<QStatusTipEvent*>(event)->tip());
    if (event->type() != QEvent::ToolTip || widget->toolTip().isEmpty())
        return QObject::eventFilter(watched, event);
    m_showTimer.stop();
    if (!enabled()) {
        QToolTip::hideText();
        return true;
    }
    m_pending = widget;
    m_pendingPosition = static_cast<QHelpEvent*>(event)->globalPos();
    // The toolkit has already waited its own wake-up delay before asking.
    const int waited = widget->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, widget);
    if (m_showDelayMs > waited)
        m_showTimer.start(m_showDelayMs - waited);
    else
        showPending();
    return true;
}

void THintDisplay::showPending()
{
    if (!m_pending || !m_pending->isVisible())
        return;
    QToolTip::showText(m_pendingPosition, m_pending->toolTip(), m_pending, QRect(), m_hideDelayMs);
}

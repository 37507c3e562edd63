/*
 * Shows the progress of a long run and refuses to close until the user confirms the end. The
 * constructor stores itself in a file-level guarded pointer, which instance() returns. setTotal
 * resets the bar, and setPosition and step advance it while letting the window repaint. Complete
 * shows OK and starts the caption blink. closeEvent and reject refuse to close until OK has set
 * m_mayClose.
 */
#include "ProgressWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// A QPointer turns null when the dialog is destroyed, so instance() then returns nullptr instead
// of a dangling pointer. The most recently constructed window replaces any earlier one.
QPointer<TqyProgress> g_progress;
}

TqyProgress::TqyProgress(QWidget* parent) : QDialog(parent)
{
    g_progress = this;
    setObjectName(QStringLiteral("qyProgress"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    setFixedSize(326, 94);
    auto* layout = new QVBoxLayout(this);
    m_description = new QLabel(this);
    layout->addWidget(m_description);
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    layout->addWidget(m_bar);
    auto* row = new QHBoxLayout;
    m_working = new QLabel(QStringLiteral("Working"), this);
    row->addWidget(m_working);
    row->addStretch();
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->hide();
    row->addWidget(m_ok);
    layout->addLayout(row);
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TqyProgress::blink);
    // OK is the only place that sets m_mayClose. Stopping the timer ends the blinking.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_mayClose = true;
        m_timer->stop();
        accept();
    });
}

TqyProgress::~TqyProgress() = default;

TqyProgress* TqyProgress::instance()
{
    return g_progress;
}

void TqyProgress::setDescription(const QString& text)
{
    m_description->setText(text);
}

void TqyProgress::setTotal(int total)
{
    m_bar->setRange(0, total);
    m_bar->setValue(0);
}

void TqyProgress::setPosition(int position)
{
    m_bar->setValue(position);
    // Paint and timer events run so the bar updates inside the caller's loop, but keys and clicks
    // wait until the work returns.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TqyProgress::step(int by)
{
    // If the result falls outside the range, QProgressBar ignores it. With total 10 and value 9,
    // step(2) asks for 11 and the value stays 9.
    setPosition(m_bar->value() + by);
}

int TqyProgress::position() const
{
    return m_bar->value();
}

void TqyProgress::Complete()
{
    // This is captured before the blinking starts, so blink alternates between this text and an
    // empty title.
    m_completionCaption = windowTitle() + QStringLiteral(" (Complete)");
    m_working->clear();
    m_ok->show();
    m_ok->setDefault(true);
    m_ok->setFocus();
    m_timer->start();
    m_bar->setValue(m_bar->maximum());
    hide();
}

void TqyProgress::blink()
{
    // Each 1000 ms tick toggles the title. The first tick clears the original title, so
    // "(Complete)" first appears on the second tick.
    setWindowTitle(windowTitle().isEmpty() ? m_completionCaption : QString());
}

void TqyProgress::closeEvent(QCloseEvent* event)
{
    if (!m_mayClose) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TqyProgress::reject()
{
    // Esc and the title bar cannot end the window before OK was pressed.
    if (m_mayClose)
        QDialog::reject();
}

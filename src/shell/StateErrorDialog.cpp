/*
 * Asks what to do about an invalid state code; setStateCode fills in the code, and the result
 * tells Accept from Lookup.
 */
#include "StateErrorDialog.h"

#include "common/SystemIcons.h"
#include "core/Prompter.h"
#include "core/UserError.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TfmStateError::TfmStateError(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmStateError"));
    setWindowTitle(QStringLiteral("State Error"));
    auto* grid = new QGridLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(SystemIcon(2).pixmap(32, 32));
    // The icon spans both text rows.
    grid->addWidget(icon, 0, 0, 2, 1);
    // Placeholder text until setStateCode replaces it.
    m_message = new QLabel(QStringLiteral("NN is not a valid state!"), this);
    grid->addWidget(m_message, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("What do you want to do?"), this), 1, 1, 1, 2);
    m_accept = new QPushButton(QStringLiteral("&Accept"), this);
    m_lookup = new QPushButton(QStringLiteral("&Lookup"), this);
    grid->addWidget(m_accept, 2, 1);
    grid->addWidget(m_lookup, 2, 2);
    // done() with these codes, not accept or reject, lets the caller tell the buttons apart by
    // result.
    connect(m_accept, &QPushButton::clicked, this, [this] { done(IDIGNORE); });
    connect(m_lookup, &QPushButton::clicked, this, [this] { done(IDRETRY); });
    // Enter keeps the code; setStateCode restores this focus.
    m_accept->setDefault(true);
    m_accept->setFocus();
}

void TfmStateError::setStateCode(const QString& code)
{
    m_message->setText(code + QStringLiteral(" is not a valid state!"));
    m_accept->setFocus();
}

QString TfmStateError::message() const
{
    return m_message->text();
}

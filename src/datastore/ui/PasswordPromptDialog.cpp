/*
 * Asks for an existing password and checks it against a stored hash. TfmGetPasswordDlg keeps its
 * caption and prompt only for one showing: done puts back the texts read at the end of
 * construction. Each showing clears the entry and disables OK until something other than blanks is
 * typed. AskPassword wraps one run of the dialog, and RequirePassword adds the hash check on top
 * of it.
 */
#include "PasswordPromptDialog.h"

#include "PasswordDialogParts.h"
#include "common/DialogRunner.h"
#include "core/Exceptions.h"
#include "core/UserError.h"
#include "datastore/PasswordHash.h"
#include "platform/Sound.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int AccessDenied = 505;
}

TfmGetPasswordDlg::TfmGetPasswordDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fmGetPasswordDlg"));
    setWindowTitle(QStringLiteral("Security"));

    GroupBox1 = new QGroupBox(QStringLiteral(" Password required "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Password = PasswordDialogParts::passwordEdit(GroupBox1, "Password", 32);
    auto* groupLayout = new QVBoxLayout(GroupBox1);
    groupLayout->addWidget(Password);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(Password, &QLineEdit::textChanged, this, &TfmGetPasswordDlg::passwordChanged);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PasswordDialogParts::picture(this));
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);

    // Read after the widgets are built, so these hold the design texts that done restores.
    m_designCaption = windowTitle();
    m_designPrompt = GroupBox1->title();
}

void TfmGetPasswordDlg::SetCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void TfmGetPasswordDlg::SetPrompt(const QString& prompt)
{
    GroupBox1->setTitle(prompt);
}

QString TfmGetPasswordDlg::password() const
{
    return Password->text().trimmed();
}

void TfmGetPasswordDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    PasswordDialogParts::centreOnScreen(this);
    Sound::play(Sound::Kind::Default);
    // Cleared on every show, so a reused dialog never offers the last entry.
    Password->clear();
    OKBtn->setEnabled(false);
    raise();
    activateWindow();
    Password->setFocus();
}

void TfmGetPasswordDlg::passwordChanged(const QString& text)
{
    // An entry of blanks only keeps OK disabled.
    OKBtn->setEnabled(!text.trimmed().isEmpty());
}

void TfmGetPasswordDlg::done(int result)
{
    // The next caller starts from the design texts again.
    setWindowTitle(m_designCaption);
    GroupBox1->setTitle(m_designPrompt);
    QDialog::done(result);
}

std::optional<QString> AskPassword(const QString& caption, const QString& prompt)
{
    // The active window is the parent, so the prompt stays over whatever window asked.
    TfmGetPasswordDlg dialog(QApplication::activeWindow());
    if (!caption.isEmpty())
        dialog.SetCaption(caption);
    if (!prompt.isEmpty())
        dialog.SetPrompt(prompt);
    if (runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    // The trimmed entry; "  abc " comes back as "abc".
    return dialog.password();
}

void RequirePassword(const QString& storedHash, const QString& caption, const QString& prompt)
{
    // An unprotected stored value returns at once without showing anything.
    if (!PasswordHash::isProtected(storedHash))
        return;
    const std::optional<QString> entry = AskPassword(caption, prompt);
    // Cancel ends the caller's action through EAbort rather than a return value.
    if (!entry)
        throw EAbort();
    // The trimmed entry is what gets verified; on a match the function simply returns.
    if (!PasswordHash::verify(*entry, storedHash))
        ShowErrorRes(AccessDenied);
}

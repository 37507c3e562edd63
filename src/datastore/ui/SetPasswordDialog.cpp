/*
 * Lets the user type a new password twice and returns only its hash. The Caps Lock callbacks live
 * in one static that setCapsLockNotice replaces; showEvent reads them to raise a balloon and mark
 * the notice shown, and done clears both. OK depends on both edits: any change of the first
 * disables it, and a change of the second enables it only when both match and are not blank.
 * AskNewPasswordHash runs the dialog and hashes the typed text.
 */
#include "SetPasswordDialog.h"

#include "PasswordDialogParts.h"
#include "common/DialogRunner.h"
#include "core/AppContext.h"
#include "datastore/PasswordHash.h"
#include "platform/Sound.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

CapsLockNotice& capsLockNotice()
{
    // Function-local static, default-empty, so a dialog shown before setCapsLockNotice finds no
    // callbacks and skips the Caps Lock notice.
    static CapsLockNotice notice;
    return notice;
}

QLabel* buddyLabel(const QString& text, QLineEdit* edit, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(edit);
    return label;
}

} // namespace

void setCapsLockNotice(CapsLockNotice notice)
{
    capsLockNotice() = std::move(notice);
}

TfmPasswordDlg::TfmPasswordDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fmPasswordDlg"));
    setWindowTitle(QStringLiteral("Password Dialog"));

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    // Both edits allow at most 15 characters.
    Password = PasswordDialogParts::passwordEdit(frame, "Password", 15);
    Verify = PasswordDialogParts::passwordEdit(frame, "Verify", 15);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(buddyLabel(QStringLiteral("&Enter password:"), Password, frame), 0, 0);
    grid->addWidget(Password, 0, 1);
    grid->addWidget(buddyLabel(QStringLiteral("&Verify password:"), Verify, frame), 1, 0);
    grid->addWidget(Verify, 1, 1);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    OKBtn->setEnabled(false);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // OK waits for a change of Verify after the last change of Password.
    connect(Password, &QLineEdit::textChanged, OKBtn, [this] { OKBtn->setEnabled(false); });
    connect(Verify, &QLineEdit::textChanged, this, &TfmPasswordDlg::verifyChanged);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PasswordDialogParts::picture(this));
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
}

QString TfmPasswordDlg::password() const
{
    return Password->text();
}

void TfmPasswordDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    PasswordDialogParts::centreOnScreen(this);
    const CapsLockNotice& notice = capsLockNotice();
    // The balloon appears only when a keyOn callback is installed and reports the key on.
    if (notice.keyOn && notice.keyOn()) {
        if (notice.setNoticeShown)
            notice.setNoticeShown(true);
        ctx().shell().showBalloon(QStringLiteral("Caps Lock is ON"),
                                  QStringLiteral("Passwords are case sensitive"));
    }
    Sound::play(Sound::Kind::Default);
    Password->clear();
    Verify->clear();
    OKBtn->setEnabled(false);
    raise();
    activateWindow();
    Password->setFocus();
}

void TfmPasswordDlg::verifyChanged()
{
    // Letter case and blanks count; a password of blanks only is no password.
    OKBtn->setEnabled(Password->text() == Verify->text() && !Password->text().trimmed().isEmpty());
}

void TfmPasswordDlg::done(int result)
{
    // Empty title and text clear any Caps Lock balloon from showEvent.
    ctx().shell().showBalloon(QString(), QString());
    if (capsLockNotice().setNoticeShown)
        capsLockNotice().setNoticeShown(false);
    QDialog::done(result);
    // Runs pending events after the dialog has closed and before done returns.
    QCoreApplication::processEvents();
}

std::optional<QString> AskNewPasswordHash(const QString& caption)
{
    TfmPasswordDlg dialog(QApplication::activeWindow());
    // The caption replaces the design title even when it is empty.
    dialog.setWindowTitle(caption);
    if (runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    // The untrimmed text is hashed, so leading or trailing blanks are part of the password.
    return PasswordHash::hash(dialog.password());
}

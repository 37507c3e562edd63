#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

// The main window's Caps Lock pane and its notice flag, which the new-password dialog reads and
// sets; the main window installs them, and without them Caps Lock counts as off.
struct CapsLockNotice
{
    std::function<bool()> keyOn;
    std::function<void(bool shown)> setNoticeShown;
};
void setCapsLockNotice(CapsLockNotice notice);

// The entry of a new password, typed twice. OK is enabled only while both entries agree
// character for character and are not blank, and only after a change of the second entry.
class TfmPasswordDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TfmPasswordDlg(QWidget* parent = nullptr);

    // The password as typed.
    QString password() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void verifyChanged();

    QLineEdit* Password = nullptr;
    QLineEdit* Verify = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

// Shows the dialog under the given caption ("Enter Password for 1099-MISC", "Enter Delete
// Password" ...). Returns the stored form of the new password (PasswordHash) on OK, nothing on
// Cancel; the typed text itself never leaves the dialog.
std::optional<QString> AskNewPasswordHash(const QString& caption);

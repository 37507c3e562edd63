#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QGroupBox;
class QLineEdit;
class QPushButton;

// The prompt for one existing password (database, per-form password, deletion password).
class TfmGetPasswordDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TfmGetPasswordDlg(QWidget* parent = nullptr);

    // Sets the window's caption until the dialog closes.
    void SetCaption(const QString& caption);
    // Sets the prompt line above the edit until the dialog closes.
    void SetPrompt(const QString& prompt);
    // The entry, trimmed of blanks as every caller uses it.
    QString password() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void passwordChanged(const QString& text);

    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* Password = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    // The design captions, put back on every close.
    QString m_designCaption;
    QString m_designPrompt;
};

// Shows the prompt with the given caption and prompt line (empty: the design texts). Returns the
// trimmed entry on OK, nothing on Cancel.
std::optional<QString> AskPassword(const QString& caption = QString(),
                                   const QString& prompt = QString());

// Asks for the password that the stored hash protects: a blank stored value asks nothing, Cancel
// is the silent abort, and a wrong entry gives "Access denied!" through the user-error path.
void RequirePassword(const QString& storedHash, const QString& caption = QString(),
                     const QString& prompt = QString());

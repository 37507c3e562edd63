#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

// The options of the aggregate employee statements of a stock-transfer return (3921, 3922):
// the selected employee only, the truncated identification numbers and the marking of the
// printed returns. Its Print button runs the owning window's statements while the dialog stays
// open; during the run Print is off and Close reads Cancel, which asks before it stops the run
// between two employees, as the print dialogs' Cancel does: once said, Yes holds. Each window
// owns one.
class TfmAggregateOptions : public QDialog
{
    Q_OBJECT
public:
    explicit TfmAggregateOptions(QWidget* parent = nullptr);
    ~TfmAggregateOptions() override;

    void SetTypeCode(const QString& code) { m_typeCode = code; }
    QString TypeCode() const { return m_typeCode; }
    // The caption becomes "3921 Aggregate Options".
    void SetFormName(const QString& name);
    // The group's caption names the record noun.
    void SetNoun(const QString& noun);
    // The employee of the record current when the command started; the box goes off.
    void SetRecipientName(const QString& name);
    void SetTIN(const QString& tin) { m_tin = tin.trimmed(); }
    void SetTINType(const QString& type) { m_tinType = type; }
    QString TIN() const { return m_tin; }

    bool SelectedOnly() const;
    bool TruncateTIN() const;
    bool MarkPrinted() const;
    // Shows the employee's number as the statements will (masked when truncated); without one
    // the selected-employee choice is off, struck out, and the pane blinks "N/A".
    void ShowTIN();
    QString ShownTIN() const;

    // Busy: Print off, Close reads Cancel; idle: the other way round. Both clear the abort.
    void SetBusy();
    void SetIdle();
    bool Busy() const { return m_busy; }
    bool Aborted() const { return m_aborted; }
    void SetAborted(bool aborted) { m_aborted = aborted; }

    // The pause after each statement printed, which lets the printer take it; a Cancel answered
    // Yes ends it at once.
    void PauseAfterStatement();
    int PauseMs = 3000;

    // Runs the statements; set by the window.
    std::function<void()> onPrint;

    QCheckBox* recipientBox() const { return cbRecipientName; }
    QCheckBox* truncateBox() const { return cbSuppressTIN; }
    QCheckBox* markBox() const { return cbMark; }
    QPushButton* printButton() const { return bPrint; }
    QPushButton* closeButton() const { return bClose; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void closeClicked();

    QString m_typeCode, m_tin, m_tinType;
    bool m_busy = false;
    bool m_aborted = false;
    QGroupBox* gbRecordType = nullptr;
    QCheckBox* cbRecipientName = nullptr;
    QLabel* lbTIN = nullptr;
    QTimer* m_blink = nullptr;
    QCheckBox* cbSuppressTIN = nullptr;
    QCheckBox* cbMark = nullptr;
    QPushButton* bPrint = nullptr;
    QPushButton* bClose = nullptr;
};

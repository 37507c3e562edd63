#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class TNeatoMeter;

// Shows an offset with the picture "##0.0000;(##0.0000);0.00".
QString FormatOffset(float value);

// What the print dialogs of the three printer kinds (GDI, PCL laser, dot matrix) share: the
// client and target-printer groups, the blinking single-record notice, the message line, the
// meter and the offsets of the dialogs that print copies, the busy state of a running job and
// Cancel, which closes the dialog at rest and asks to abort a running job. None of them prints
// itself: the entry window gives the Print button its own print loop, which reads the state kept
// here.
class TPrintOptionsDlg : public QDialog
{
    Q_OBJECT
public:
    bool Aborted = false;
    bool Busy = false;
    bool CanModify = false;
    int SingleRecord = 0;
    float CopyARowOffset = 0, CopyAColOffset = 0, SummaryRowOffset = 0, SummaryColOffset = 0;

    void SetSingleRecord(int counter);
    bool IsRecordSelected(int counter) const;
    // The offsets shown beside the copies; only for a dialog with the offsets group.
    void SetCopyARowOffset(float value);
    void SetCopyAColOffset(float value);
    void SetSummaryRowOffset(float value);
    void SetSummaryColOffset(float value);
    // The meter over the returns of a copy; only for a dialog with a meter.
    void SetMeterTotal(int total);
    void StepMeter();
    void SetMessage(const QString& text);
    virtual void ClearMessage();
    void SetBusy(bool flag);
    // What a press of Print runs: the window's print loop, one job a press. The dialog is busy
    // for the whole press, from before anything lets events through until the loop returns,
    // however it ends, so that Close never takes the dialog away from its job.
    void SetPrintRoutine(std::function<void()> routine) { m_printRoutine = std::move(routine); }
    // Fills the target-printer group from the printer's information and the client group
    // from the client's values.
    void ShowTarget(const QString& printerName, const QString& clientId, const QString& clientName,
                    const QString& contact, const QString& telephone);

    QGroupBox* gbDesignatedForms = nullptr;
    QCheckBox* chMarkPrinted = nullptr;
    QLabel* lbClientID = nullptr;
    QLabel* lbClientName = nullptr;
    QLabel* lbContact = nullptr;
    QLabel* lbTelephone = nullptr;
    QLabel* lbPrinter = nullptr;
    QLabel* lbServer = nullptr;
    QLabel* lbLocation = nullptr;
    QLabel* lbPort = nullptr;
    QLabel* lbMessage = nullptr;
    QLabel* lbSingleRecord = nullptr;
    QLabel* lbCopyARowOffset = nullptr;
    QLabel* lbCopyAColOffset = nullptr;
    QLabel* lbSummaryRowOffset = nullptr;
    QLabel* lbSummaryColOffset = nullptr;
    TNeatoMeter* Meter = nullptr;
    QPushButton* bPrint = nullptr;
    QPushButton* bCancel = nullptr;
    QPushButton* bHelp = nullptr;

protected:
    // The designated-forms group, the labels and the blink of the single-record notice every
    // `blinkMs` milliseconds.
    TPrintOptionsDlg(const QString& objectName, const QString& title, int blinkMs, QWidget* parent);
    // The Print, Close and Help buttons, made where they belong in the dialog's tab order;
    // Help opens the dialog's help topic.
    void newButtons(int helpTopic);

    // A label that shows record data as plain text.
    QLabel* newLabel(const char* name);
    QGroupBox* clientGroup();
    QGroupBox* targetGroup();
    // The offsets group: a grid with the Copy A and the Summary row, to which a dialog may add.
    QGroupBox* offsetsGroup();
    TNeatoMeter* newMeter();
    // "Fed Copy A": enabled while Copy A is checked, red while checked itself, and a hint that
    // tells which Copy A the job prints.
    void refreshFedCopyA(QCheckBox* fedCopyA, bool copyAChecked);
    void stopBlinking();
    void startBlinking();

    // The Print button's state and the copy rules after a change.
    virtual void refreshButtons() = 0;
    // The message line has changed.
    virtual void messageShown() {}
    // A running job was aborted by the operator; before the message says so.
    virtual void jobAborted() {}
    // Each blink of the single-record notice.
    virtual void blink() {}
    void showEvent(QShowEvent* event) override;

private:
    void printClicked();
    void cancelClicked();

    QTimer* m_blinkTimer = nullptr;
    std::function<void()> m_printRoutine;
};

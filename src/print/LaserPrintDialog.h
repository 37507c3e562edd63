#pragma once

#include "CopyCatalogue.h"

#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class TNeatoMeter;

// The overlay files of a return type's copies on the PCL laser printer kind, by copy box (A, B,
// the instructions, C, D, 1, 2, 4-UP); an empty name for none.
struct OverlayCatalogueRow
{
    QString a, b, instructions, c, d, one, two, fourUp;
    bool noPreprinted4Up = false;
};
// Keyed by form type; the name of a type's entry window finds the same row.
OverlayCatalogueRow OverlayCatalogue(int formType);
OverlayCatalogueRow OverlayCatalogue(const QString& code);

// "PCL Print Options": the print dialog of the PCL laser printer kind. Each copy prints as one
// raw job with at most one overlay file that draws the form on plain paper, or none on
// preprinted stock. Like the GDI dialog it prints nothing itself: the entry window points the
// Print button at its own print loop, which reads the state kept here.
class TLaserDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TLaserDlg(QWidget* parent = nullptr);
    ~TLaserDlg() override;
    static TLaserDlg* instance();

    enum Box { A, B, Instructions, C, D, One, Two, FourUp, Preprinted, Summary, BoxCount };

    QString FormType;
    bool Aborted = false;
    bool Busy = false;
    bool AutoRelease = true;
    float CopyARowOffset = 0, CopyAColOffset = 0, SummaryRowOffset = 0, SummaryColOffset = 0;
    QString CopyLabel;
    bool FourUpActive = false;
    bool CanModify = false;
    bool InstructionsAvailable = false;
    bool InstructionsChosen = false;
    bool NoPreprinted4Up = false;
    bool InstructionsOnC = false;
    int SingleRecord = 0;

    void SetFormType(const QString& code);
    void SetInstructionsOnC(bool flag);
    void SetAutoRelease(bool flag);
    void SetSingleRecord(int counter);
    bool IsRecordSelected(int counter) const;
    void SetCanModify(bool flag);
    void SetCopyARowOffset(float value);
    void SetCopyAColOffset(float value);
    void SetSummaryRowOffset(float value);
    void SetSummaryColOffset(float value);
    int CopiesSelected() const;
    void NextCopy(QString& overlayPath);
    void CopyDone();
    void SetMeterTotal(int total);
    void StepMeter();
    void SetMessage(const QString& text);
    void ClearMessage();
    void SetBusy(bool flag);
    bool IsFedCopyA() const;
    bool TruncateTIN() const;

    QCheckBox* box(Box which) const { return m_boxes[std::size_t(which)]; }
    // The overlay path a copy box carries; empty for none.
    QString OverlayOf(Box which) const { return m_paths[std::size_t(which)]; }

    QGroupBox* gbDesignatedForms = nullptr;
    QCheckBox* chFedCopyA = nullptr;
    QCheckBox* chTruncate = nullptr;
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
    QLabel* lbAutoOff = nullptr;
    QLabel* lbSingleRecord = nullptr;
    QLabel* lbCopyARowOffset = nullptr;
    QLabel* lbCopyAColOffset = nullptr;
    QLabel* lbSummaryRowOffset = nullptr;
    QLabel* lbSummaryColOffset = nullptr;
    TNeatoMeter* Meter = nullptr;
    QPushButton* bPrint = nullptr;
    QPushButton* bCancel = nullptr;

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void boxClicked(Box which, bool checked);
    void refreshButtons();
    void cancelClicked();
    void showPathMenu(Box which, const QPoint& at);

    std::array<QCheckBox*, BoxCount> m_boxes{};
    std::array<QString, BoxCount> m_paths{};
    QTimer* m_blinkTimer = nullptr;
};

// "Dot Matrix Print Options": the print dialog of the dot-matrix printer kind. The forms, the
// transmittal or an alignment sample print on continuous preprinted forms through the entry
// window's own print loop.
class TDotMatrixDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TDotMatrixDlg(QWidget* parent = nullptr);
    ~TDotMatrixDlg() override;
    static TDotMatrixDlg* instance();

    bool Aborted = false;
    bool Busy = false;
    QString GeneralInfo;
    bool CanModify = false;
    int SingleRecord = 0;

    void SetFormType(const QString& code);
    void SetCanModify(bool flag) { CanModify = flag; }
    void SetSingleRecord(int counter);
    bool IsRecordSelected(int counter) const;
    void SetMessage(const QString& text);
    void ClearMessage();
    void SetBusy(bool flag);
    void AnnounceAlignment();
    void AddGeneralInfo(const QString& text);

    QGroupBox* gbDesignatedForms = nullptr;
    QCheckBox* chForms = nullptr;
    QCheckBox* chSummary = nullptr;
    QCheckBox* chMarkPrinted = nullptr;
    QCheckBox* chAlignment = nullptr;
    QLabel* lbAlignmentNotice = nullptr;
    QLabel* lbGeneralInfo = nullptr;
    QLabel* lbSingleRecord = nullptr;
    QLabel* lbClientID = nullptr;
    QLabel* lbClientName = nullptr;
    QLabel* lbContact = nullptr;
    QLabel* lbTelephone = nullptr;
    QLabel* lbPrinter = nullptr;
    QLabel* lbServer = nullptr;
    QLabel* lbLocation = nullptr;
    QLabel* lbPort = nullptr;
    QLabel* lbMessage = nullptr;
    QPushButton* bPrint = nullptr;
    QPushButton* bCancel = nullptr;

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void boxClicked(QCheckBox* which);
    void refreshButtons();
    void cancelClicked();

    QTimer* m_blinkTimer = nullptr;
};

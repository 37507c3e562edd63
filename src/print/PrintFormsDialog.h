#pragma once

#include "CopyCatalogue.h"
#include "PrintOptionsDialog.h"

#include <QStringList>
#include <array>

class QCheckBox;
class QLabel;
class QTimer;
class TRotaryKnob;

// The name of the PDF entry of the printer list, as the print dialogs recognise it.
inline constexpr char PdfPrinterName[] = "ZORVPDF";

// "GDI Print Options": the print dialog of the GDI printer kind. It offers the copies of one
// return type (the copy catalogue), shows the client, the target printer, the offsets and the
// batching settings, and carries the state of the running job that the entry window's print
// loop reads: the copy being printed and its form images, the meter, the message line, the
// abort flag and the PDF choices. It prints nothing itself: the window points the Print button
// at its own print loop.
class TGDIDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    explicit TGDIDlg(QWidget* parent = nullptr);
    ~TGDIDlg() override;
    // The dialog of the running print command; nullptr when none is open.
    static TGDIDlg* instance();

    // --- what the print loops read ----------------------------------------------------------
    int CountdownFrame = 0;
    QString FormType;
    QString CopyLabel;
    bool FourUpActive = false;
    bool BInstructionsAvailable = false, CInstructionsAvailable = false;
    int Countdown = 0;
    // The copy that stands in for Copy B's instructions; nullptr when they print.
    const TInstructionsSwap* InstructionsSwap = nullptr;
    bool PerRecipientPdf = false;
    QString PdfNamingField;
    bool CombinePdfs = false;
    QStringList FormIds;
    // The folder of the per-recipient PDFs of the current job.
    QString PdfOutputFolder;

    // --- operations the entry windows call ----------------------------------------------
    void SetFormType(int formType);
    // The same by the type's entry-window name.
    void SetFormType(const QString& code);
    void SetCanModify(bool flag) { CanModify = flag; }
    // To be called before SetFormType.
    void SetInstructionsSwap(const TInstructionsSwap* swap) { InstructionsSwap = swap; }
    int CopiesSelected() const;
    // The labels of the copies still ticked, in the order they print.
    QStringList CopiesLeft() const;
    void NextCopy();
    void CopyDone();
    void ClearMessage() override;
    void WaitBetweenBatches();
    bool IsFedCopyA() const;
    bool IsPDFPrinter() const;
    bool TruncateTIN() const;
    // The PDF choice for a copy that may (capable) go to one PDF per recipient.
    void ChoosePdfOutput(bool capable);

    // The seconds of one pause step of NextCopy and of one countdown tick (1000).
    int TickMs = 1000;

    // --- controls -----------------------------------------------------------------------
    QCheckBox* box(CopyBox which) const { return m_boxes[std::size_t(which)]; }
    QCheckBox* chFedCopyA = nullptr;
    QCheckBox* chTruncate = nullptr;
    QCheckBox* chSSAApproved = nullptr;
    QCheckBox* chInfoCopy = nullptr;
    QLabel* lbPdfArrow = nullptr;
    QLabel* lbVReg = nullptr;
    QLabel* lbClipping = nullptr;
    QLabel* lbBatch = nullptr;
    QLabel* lbSeconds = nullptr;
    // The knob's seconds, so that its setting can be read.
    QLabel* lbTimeDelay = nullptr;
    QLabel* imgCountdown = nullptr;
    // Seconds between batches, 10 to 60.
    TRotaryKnob* knTimeDelay = nullptr;

    // The FORMID list a copy box carries.
    QString FormIdsOf(CopyBox which) const { return m_row.formIds[std::size_t(which)]; }

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void refreshButtons() override;
    void jobAborted() override;

private:
    void boxClicked(CopyBox which, bool checked);
    void refreshInstructions();
    void applyCatalogue();
    void setCaptionColour(QCheckBox* check, bool red);
    bool goesToDistinctPdfs(CopyBox which) const;
    bool hoverDistinctPdfs(QObject* watched) const;
    void stopCountdown();
    void countdownTick();
    void showFormIdMenu(CopyBox which, const QPoint& at);
    void ssaApprovedClicked(bool checked);
    int timeDelay() const;
    void cancelJob();
    QString copyLabel(CopyBox which) const;

    std::array<QCheckBox*, CopyBoxCount> m_boxes{};
    int m_formType = -1;
    TPrintDialogTraits m_traits;
    // The transmittal is Form 1096, of which an information copy may print.
    bool m_form1096 = true;
    CopyCatalogueRow m_row;
    QTimer* m_countdownTimer = nullptr;
};

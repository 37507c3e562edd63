#pragma once

#include "CopyCatalogue.h"
#include "PrintOptionsDialog.h"

#include <QString>
#include <QStringList>
#include <array>

class QCheckBox;
class QLabel;

// The overlay files of a return type's copies on the PCL laser printer kind, by copy box (A, B,
// the instructions, C, D, 1, 2, 4-UP); an empty name for none.
struct OverlayCatalogueRow
{
    QString a, b, instructions, c, d, one, two, fourUp;
    bool noPreprinted4Up = false;
    // The caption of Copy C where this printer kind names it otherwise; empty for the copy
    // catalogue's.
    QString cCaption;
    // The instructions print beside Copy C (1098-C, W-2G), not beside Copy B.
    bool instructionsOnC = false;
};
// Keyed by form type.
OverlayCatalogueRow OverlayCatalogue(int formType);

// "PCL Print Options": the print dialog of the PCL laser printer kind. Each copy prints as one
// raw job with at most one overlay file that draws the form on plain paper, or none on
// preprinted stock.
class TLaserDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    explicit TLaserDlg(QWidget* parent = nullptr);
    ~TLaserDlg() override;
    static TLaserDlg* instance();

    enum Box { A, B, Instructions, C, D, One, Two, FourUp, Preprinted, Summary, BoxCount };

    QString FormType;
    bool AutoRelease = true;
    QString CopyLabel;
    bool FourUpActive = false;
    bool InstructionsAvailable = false;
    bool InstructionsChosen = false;
    bool NoPreprinted4Up = false;
    bool InstructionsOnC = false;

    void SetFormType(int formType);
    // The same by the type's entry-window name.
    void SetFormType(const QString& code);
    void SetInstructionsOnC(bool flag);
    void SetAutoRelease(bool flag);
    void SetCanModify(bool flag);
    int CopiesSelected() const;
    void NextCopy(QString& overlayPath);
    void CopyDone();
    // The labels of the copies still ticked, in the order they print.
    QStringList CopiesLeft() const;
    bool IsFedCopyA() const;
    bool TruncateTIN() const;

    QCheckBox* box(Box which) const { return m_boxes[std::size_t(which)]; }
    // The overlay path a copy box carries; empty for none.
    QString OverlayOf(Box which) const { return m_paths[std::size_t(which)]; }

    QCheckBox* chFedCopyA = nullptr;
    QCheckBox* chTruncate = nullptr;
    QLabel* lbAutoOff = nullptr;

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void refreshButtons() override;
    void blink() override;

private:
    void boxClicked(Box which, bool checked);
    QString copyLabel(Box which) const;
    void showPathMenu(Box which, const QPoint& at);

    std::array<QCheckBox*, BoxCount> m_boxes{};
    std::array<QString, BoxCount> m_paths{};
    TPrintDialogTraits m_traits;
};

// "Dot Matrix Print Options": the print dialog of the dot-matrix printer kind. The forms, the
// transmittal or an alignment sample print on continuous preprinted forms through the entry
// window's own print loop.
class TDotMatrixDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    explicit TDotMatrixDlg(QWidget* parent = nullptr);
    ~TDotMatrixDlg() override;
    static TDotMatrixDlg* instance();

    QString GeneralInfo;

    void SetFormType(int formType);
    // The same by the type's entry-window name.
    void SetFormType(const QString& code);
    void SetCanModify(bool flag) { CanModify = flag; }
    void AnnounceAlignment();
    void AddGeneralInfo(const QString& text);

    QCheckBox* chForms = nullptr;
    QCheckBox* chSummary = nullptr;
    QCheckBox* chAlignment = nullptr;
    QLabel* lbAlignmentNotice = nullptr;
    QLabel* lbGeneralInfo = nullptr;

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void refreshButtons() override;
    void messageShown() override;

private:
    void boxClicked(QCheckBox* which);
};

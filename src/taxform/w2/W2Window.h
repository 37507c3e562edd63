#pragma once

#include "forms/w2/EmployerStateIds.h"
#include "forms/w2/W2Totals.h"
#include "taxform/ReturnEntryWindow.h"

#include <memory>
#include <span>

class QPushButton;
class TfmStateLocalDialog;
class TGDIDlg;
class QToolButton;
struct TW2DotStock;
struct TW2RawItem;

// The W-2 entry window of one employer: the framework's entry window with the employer header
// (boxes b and c, the kind of employer, the year box), the employee's boxes, box 12 codes, the
// two state and local slots, Compute FICA, the totals and W-3 figures, and the W-2's field rules.
class TW2Window : public TReturnEntryWindow
{
    Q_OBJECT
public:
    explicit TW2Window(const TFormDescriptor& descriptor, QWidget* parent = nullptr);
    ~TW2Window() override;

    // The employer header: caption, box b with the kind of employer, the year box, the Compute
    // FICA button and box c.
    void RefreshPayerBlock() override;
    void muMainFileClick() override;
    void muMainToolsClick() override;
    bool ComputeFicaOffered() const;

    // "(F6) Compute FICA" and File > Compute FICA: boxes 3 to 6 of the current W-2.
    void bUpdateFICAClick();
    // File > Totals: every W-2 that is not void, shown as a scratch W-2.
    void muMainFileTotalsClick() override;
    void muMainFileMagMediaClick() override; // File > Electronic Reporting... (Ctrl+E)
    // The W-3 figures of the W-2s marked for the W-3 (the print routines' W-3 mode); a payer of
    // third-party sick pay is asked whether the W-2s are a recap.
    TW3Totals ComputeW3Totals();
    const TW3Totals& W3Totals() const { return m_w3; }
    // File > Import > "W2REPORT (EFW2) File...": the employer's W-2s of an SSA wage file.
    void muMainFileImportW2REPORTClick();
    // The text import runs: new W-2s start with empty local tax types.
    void SetAsciiImporting(bool importing) { m_asciiImporting = importing; }
    // Tools > Compute FICA for All Employees, in one transaction.
    void muMainToolsComputeFICAClick();
    // Tools > Print Window, without the Compute FICA button.
    void PrintWindowClick();
    // Tools > Assign Control Numbers.
    void muMainToolsAssignControlClick();
    // File > State && Local Wage Report: the state slots of the W-2s by state and locality.
    void muMainFileStateWageReportClick();
    // Box 11: the Section 457 box or the other one in front.
    void ShowNonqualBox(bool section457);
    // The employer's New Jersey family-leave plan id of the current W-2 ("99" in a state slot).
    QString FliStateId() const { return m_fliStateId; }
    const TEmployerStateIds& StateIds() const { return *m_stateIds; }

    // --- printing ---------------------------------------------------------------------------
    bool FormToken(const QString& token, QString& value) override;
    // The W-3 on preprinted stock from the last W-3 figures.
    void PrintGdiW3();
    // The filter of the W-2 print jobs; made with the first job.
    TfmStateLocalDialog& StateLocalFilter();
    // The W-2 of the current record, the 4-UP sheet and the W-3 on the raw printers.
    void PrintLaserW2(int position);
    void PrintLaser4Up();
    void PrintLaserTransmittal() override;
    void PrintDotMatrixW2();
    void PrintDotMatrixTransmittal(bool alignment) override;

protected:
    std::unique_ptr<TTextImportReader> TextImportReader() override;
    QString AgencyFileFilter() const override;
    void InsertDefaults(Table& table) override;
    bool HasRawPrinting() const override { return true; }
    void PrepareRawFiler(bool dotMatrix) override;
    void PrepareDotMatrixDialog(TDotMatrixDlg& dialog) override;
    QString RawTransmittalTitle(bool dotMatrix) const override;
    bool BeforeRawCopies(int singleRecord) override;
    TLaserPageShape LaserPageShape(const TLaserDlg& dialog) const override;
    void PrintLaserReturn(int slot) override;
    void PrintDotMatrixReturn() override;
    QString DotMatrixProgressName() override;
    void FillAlignmentSample(Table& row) override;
    bool PrintGdiTransmittal() override;
    void PrintGdiReturn(int slot) override;
    bool BeforeCopies(TGDIDlg& dialog) override;
    bool PrintsReturn() override;
    void PrepareReturnForPrint() override;
    RuleResult CheckBeforePost(Table& table) override;
    void SaveTaxpayer(Table& table) override;
    void RememberLastAddress() override;
    void CalculatedFieldsChanged(Table& table) override;
    void ForeignLayoutChanged(bool foreign) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool W2Token(const QString& token, QString& value);
    bool W3Token(const QString& token, QString& value);
    QString EmployerTinForPrint() const;
    QString AmountText(const QString& mask, Money amount) const;
    bool AskStateLocalFilter(int singleRecord);
    // What a raw layout item writes for the current W-2 and the last W-3 figures.
    struct RawValue;
    RawValue rawValue(const TW2RawItem& item, const TW2DotStock* stock, bool laser);
    void writeLaserItems(std::span<const TW2RawItem> items, float rowBase, float columnBase);
    void writeDotLine(std::span<const TW2RawItem> items, int line, int shift,
                      const TW2DotStock& stock);
    void buildOwnControls();
    // The field rules of leaving a box: box 12 codes and amounts, the state slots, the
    // employee's state.
    void controlLeft(QWidget* control);
    void wagesTyped(const QString& text);
    void showStateWagesCopied(int slot, bool copied);
    bool typingRulesApply() const;
    void setField(const QString& field, const QVariant& value);
    void reloadControl(const QString& name);
    Table& client() const;

    std::unique_ptr<TEmployerStateIds> m_stateIds;
    TLastAddress m_last;
    TW3Totals m_w3;
    // The employer's block of the raw jobs, in the letters they print.
    QString m_employerLines[5];
    QString m_fliStateId;
    QPushButton* m_bUpdateFica = nullptr;
    QToolButton* m_switchTo457 = nullptr;
    QToolButton* m_switchToNot457 = nullptr;
    std::unique_ptr<TfmStateLocalDialog> m_stateLocal;
    bool m_asciiImporting = false;
    bool m_w3Mode = false; // the W-3's tokens apply
};

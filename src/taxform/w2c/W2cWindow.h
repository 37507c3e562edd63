#pragma once

#include "forms/w2c/W2cRules.h"
#include "forms/w2c/W2cTokens.h"
#include "forms/w2c/W3cTotals.h"
#include "taxform/ReturnEntryWindow.h"

#include <memory>
#include <optional>

class QPushButton;
class TEmployerStateIds;
class TfmW3COptions;

// The W-2c entry window of one employer: the framework's entry window with the previously
// reported and correct value of every box side by side, boxes 1 to 14 and boxes 15 to 20 in two
// containers that take turns (F6), the fetch of an employee's W-2, the totals and Form W-3c,
// and the W-2c copies printed from their form images.
class TW2cWindow : public TReturnEntryWindow
{
    Q_OBJECT
public:
    explicit TW2cWindow(const TFormDescriptor& descriptor, QWidget* parent = nullptr);
    ~TW2cWindow() override;

    void RefreshPayerBlock() override;
    void muMainFileClick() override;

    // "STATE / LOCAL (F6)" and File > Swap Containers: the other container in front.
    void bContainerSwapClick();
    void ShowContainer(bool federal);
    bool FederalInFront() const { return m_federalInFront; }

    // The W-2 of the employee into the W-2c being entered (a double click in its name or
    // address), behind the client's W-2 password.
    void FetchW2();
    // File > Totals: every W-2c that is not void, shown as a scratch W-2c.
    void muMainFileTotalsClick() override;
    void muMainFileMagMediaClick() override; // File > Electronic Reporting... (Ctrl+E)
    // File > State && Local Wage Report (Ctrl+S): the previous and corrected state and local
    // amounts of every W-2c that is not void.
    void StateWageReportClick();
    // The totals of the W-2cs marked for the W-3c, of the reporting state when one is given;
    // ends the command with a message for W-2cs of more than one year.
    const TW3cTotals& ComputeW3cTotals(const QString& reportingState);
    const TW3cTotals& W3cTotals() const { return m_w3c; }
    TfmW3COptions& W3cOptions() { return *m_w3cOptions; }
    // The states the W-3c may report: those of the state lines that correct something.
    QStringList ReportingStates();

    bool FormToken(const QString& token, QString& value) override;

protected:
    std::unique_ptr<TTextImportReader> TextImportReader() override;
    QString AgencyFileFilter() const override;
    void InsertDefaults(Table& table) override;
    RuleResult CheckBeforePost(Table& table) override;
    void SaveTaxpayer(Table& table) override {}
    void RememberLastAddress() override;
    void CalculatedFieldsChanged(Table& table) override;
    void ForeignLayoutChanged(bool foreign) override;
    void focusNewReturn() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Printing: every printer kind prints the W-2c from its form images.
    bool FormImagesOnEveryPrinter() const override { return true; }
    bool BeforeTransmittal(TGDIDlg& dialog) override;
    bool PrintGdiTransmittal() override;
    bool BeforeCopies(TGDIDlg& dialog) override;
    void PrepareReturnForPrint() override;
    bool PlaceImages(const QStringList& formIds, int& slot) override;

private:
    void buildOwnControls();
    void showNoticeOfFetch();
    void stateComboLeft(const QString& name);
    TW2cPrintContext printContext();

    std::unique_ptr<TEmployerStateIds> m_stateIds;
    std::unique_ptr<TfmW3COptions> m_w3cOptions;
    TW2cLast m_last;
    TW3cTotals m_w3c;
    QPushButton* m_bContainerSwap = nullptr;
    bool m_federalInFront = true;
    bool m_w3cTokens = false; // the W-3c image plays
    TW3cItems m_w3cItems;
};

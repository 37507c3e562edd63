#pragma once

#include "forms/ReturnTotals.h"
#include "taxform/ReturnEntryWindow.h"

#include <functional>
#include <memory>

class TDotMatrixDlg;
class TEmployeeStatement;
class GdiPrintJob;
class TfmAggregateOptions;
class TGDIDlg;
class TLaserDlg;
struct TRawItem;

// The entry window of the information returns that go to the IRS: the framework's entry window
// with the totals and the figures of Form 1096, the printing of the copies and the IRS file.
// What the types do differently comes from their descriptors and their traits: a type has no
// window class of its own.
class T1099Window : public TReturnEntryWindow
{
    Q_OBJECT
public:
    explicit T1099Window(const TFormDescriptor& descriptor, QWidget* parent = nullptr);
    ~T1099Window() override;

    const TTally& LastTally() const { return m_lastTally; }

    // --- totals ----------------------------------------------------------------------------
    // The tally of File > Totals, or, in the 1096 mode of the pass totals, the figures of
    // Form 1096.
    void muMainFileTotalsClick() override;

    // --- electronic reporting ---
    // File > "Electronic Reporting..." (Ctrl+E, tool-bar slot 6): the client's reportable
    // returns of the window's type into IRSTAX in the folder that the options dialog gives,
    // as a payer of its own (appended to a file already there when the user agrees).
    void muMainFileMagMediaClick() override;

    // The value of a "~" token of the current return on a plain-paper copy: the tokens every
    // return shares, then the type's own of its traits; false for a token the form does not
    // know.
    bool FormToken(const QString& token, QString& value) override;

    // --- printing ---------------------------------------------------------------------------
    void muMainFileCustomizeClick() override;
    // File > "Print Recipient Instructions...": the type's instructions PDF of the forms folder,
    // opened by the desktop.
    void muMainFilePrintInstructionsClick();
    void muMainFileClick() override;
    // Form 1096 from the 1096 tally; false when its image is missing.
    bool PrintGdiTransmittal() override;
    // The current return as text on the preprinted Copy A, in the sheet's slot, with the
    // type's own texts of its traits.
    void PrintGdiReturn(int slot) override;

    // Form 1096 into the open raw job.
    QString RawTransmittalTitle(bool dotMatrix) const override;
    void PrintLaserTransmittal() override;
    // The current return at the slot of the page.
    void PrintLaserReturn(int slot) override;
    // Form 1096 into the open job; with alignment, 9999 forms and amounts of 9999999.99.
    void PrintDotMatrixTransmittal(bool alignment) override;
    // The current return as one form's lines.
    void PrintDotMatrixReturn() override;

    // --- the aggregate employee statements of the stock-transfer returns ---------------------
    // File > "Print Aggregate Forms 3921" (Ctrl+Alt+A): the window's own options dialog for the
    // statements of the record's employee or of every employee; the window's order, filter and
    // record come back when it closes.
    void muMainFilePrintAggregateClick();
    // The dialog's Print: after the printer set-up, one statement per employee (distinct TINs,
    // ascending) of the returns that are neither void nor printed, each a document of its own
    // with its pages numbered from 1. On the PDF entry the run asks for one file and writes
    // every statement into it. With "Mark as printed" the returns of an employee are marked, in
    // one transaction, only once that employee's statement has printed (on the PDF entry: once
    // the file is written). The window answers between two employees, and the dialog's Cancel
    // ends the run there.
    void PrintAggregateForms();
    TfmAggregateOptions* AggregateOptions() const { return m_aggregate; }
    // Prints one statement as a document of the run's job; true when it printed. Tests
    // replace it.
    static std::function<bool(TEmployeeStatement&, GdiPrintJob&)>& StatementPrinter();
    // The employees of the table: their TINs, not blank, each once, in ascending order.
    static QStringList EmployeeTins(Table& returns);

protected:
    bool HasRawPrinting() const override { return true; }
    void PrepareRawFiler(bool dot) override;
    TLaserPageShape LaserPageShape(const TLaserDlg& dialog) const override;
    void FillAlignmentSample(Table& row) override;

private:
    // The options dialog of the employee statements, for a type that has them.
    void createAggregateOptions();
    // The type's own token of its traits.
    bool ownToken(const QString& token, QString& value);
    // A line of the type's memo of the client, wrapped once for each text of the memo.
    bool memoToken(const QString& token, QString& value);
    // The text of a raw item of the current return; dot: the dot-matrix rules.
    QString rawItemText(const TRawItem& item, bool dot, bool truncateTin);
    // One item of the laser page at its row there and its column in the form's columns.
    void writeLaserItem(const TRawItem& item, float row, float columnBase, bool truncateTin);
    // The 4-UP sheet of the current return: the descriptor's items on each of the four forms.
    void printLaserFourUp();

    // The filer's and the recipient's blocks of the raw jobs, in the letters they print.
    QString m_filerLines[5];
    TRecipientAddressRecord m_recipientBlock;
    TfmAggregateOptions* m_aggregate = nullptr;

    TTally m_lastTally;
    QString m_memoText;
    QStringList m_memoLines;
    bool m_memoWrapped = false;
};

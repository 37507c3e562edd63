#pragma once

#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnRules.h"
#include "forms/ReturnTotals.h"
#include "taxform/DataSource.h"
#include "taxform/TaxFormWindow.h"

#include <QPointer>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TTaxPanel;

// The entry window of the 1099 family: the paper form's boxes over one client's return table,
// the payer block, the record label and mode icon, the File, Order By, Security and Tools menus,
// editing with its defaults and acceptance rules, the address and correction controls and the
// totals with the figures of Form 1096. What the members of the family do differently comes
// from their descriptors; a member's own class adds only its own behaviour.
class T1099Window : public TTaxChild
{
    Q_OBJECT
public:
    explicit T1099Window(const TFormDescriptor& descriptor, QWidget* parent = nullptr);
    ~T1099Window() override;

    Table& txForm() { return m_table; }
    TDataSource& DataSource() { return m_source; }
    // A control of the form by its component name; nullptr when the form has none.
    template <typename T> T* Control(const QString& name) const { return findChild<T*>(name); }
    QWidget* ControlWidget(const QString& name) const;
    // The control that edits a field of the return; nullptr when no box shows it.
    QWidget* ControlOfField(const QString& field) const;
    QAction* MenuItem(const QString& name) const;
    QList<QMenu*> Menus() const { return m_menus; }
    QLabel* RecordLabel() const { return m_lbRecNo; }
    // The mode icon shown now: 14-17, or 30-33 with the key of a protected form.
    int ModeIcon() const;
    const TTally& LastTally() const { return m_lastTally; }

    void BindToolbar() override;
    void FormShow() override;
    void FormActivate() override;
    void FormDestroy() override;

    // --- payer block, record label, menu states ------------------------------------------
    void RefreshPayerBlock();
    void ShowRecordNumber();
    void UpdateLocator();
    void muMainFileClick();
    // Evaluates the File, Tools and Security rules as if the menus opened.
    void updateMenuStates();
    void muMainToolsClick();
    void muMainSecurityClick();
    void muMainFileClientClick();
    void muMainSecuritySetPasswordClick();
    void muMainSecurityClearPasswordClick();

    // --- editing ---------------------------------------------------------------------------
    void muMainFileNewClick();
    void muMainFileSaveChangesClick();
    void muMainFileCancelChangesClick() { CancelChanges(); }
    void CancelChanges();
    void muMainFileDeleteClick();
    void muMainFileExitClick();
    void RememberLastAddress();
    // Shows a record rule's refusal, focuses the control of its field and ends the command.
    [[noreturn]] void showRefusal(const TRefusal& refusal);
    // The keys of the window's key preview; true when the key was used up.
    bool FormKeyDown(int key);

    // --- address, state, TIN and correction controls ---------------------------------------
    void chForeignClick();
    void ToggleForeign(QWidget* cityBox);
    void coStateNotInList(TDBComboBox& box, const QString& code);
    void coStateChange(const QString& text);
    void PayerStateMouseMove(const TPayerStateHint& state);
    void edTINDblClick();
    void CorrectionClick(bool correctedG);

    // --- electronic reporting ---
    // File > "Electronic Reporting..." (Ctrl+E, tool-bar slot 6): the client's reportable
    // returns of the window's type into IRSTAX in the folder that the options dialog gives,
    // as a payer of its own (appended to a file already there when the user agrees).
    void muMainFileMagMediaClick();
    // Counts the returns to report (Efile set, not void; for a correction client those flagged
    // G or C, else those flagged neither) into OriginalCount, CorrectedGCount and
    // CorrectedCCount; with none, the no-returns message ends the command.
    bool CountReportable(bool correctedMode);
    // The options dialog with the counts and the tax year; false when it was cancelled.
    bool ShowEfileOptions(const QString& taxYear, struct TMagFileOptions& options);

    // --- totals ----------------------------------------------------------------------------
    // The tally of File > Totals, or, with TotalsFor1096 set, the figures of Form 1096.
    void muMainFileTotalsClick();

    // The value of a "~" token of the current return on a plain-paper copy: the tokens every
    // return shares, then the member's own; false for a token the form does not know.
    bool FormToken(const QString& token, QString& value);

    // --- printing ---------------------------------------------------------------------------
    void muMainFilePrintFormsClick();
    void muMainFilePrintSelectedRecordClick();
    void muMainFileCustomizeClick();
    // The GDI print routine: one job per press of the dialog's Print button.
    void PrintGdi();
    // Form 1096 from the 1096 tally; false when its image is missing.
    bool PrintGdi1096();
    // The current return as text on the preprinted Copy A, in the sheet's slot.
    void PrintGdiReturn(int slot);
    void SetLegalPaper(bool legal);
    bool LegalPaper = false;

protected:
    bool FormCloseQuery() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The client row where RefreshPayerBlock put it.
    Table& ClientRow() const;
    bool ClientCorrected() const;

private:
    void buildScreen();
    void buildTopStrip();
    void buildPayerBlock();
    void buildMenus();
    void hookControls();
    void txFormAfterInsert(Table& table);
    void txFormBeforePost(Table& table);
    void txFormAfterPost(Table& table);
    void txFormCalcFields(Table& table);
    void DataSourceStateChange();
    void DataSourceDataChange();
    void applyForeignLayout();
    void postRecord();
    void focusNewReturn();
    void focusControl(const QString& name);
    void mergeMenus(bool merge);
    void renewPrintJob();
    void printTransmittal(class TGDIDlg& dialog);
    void printCopies(class TGDIDlg& dialog);
    bool placeImages(const QStringList& formIds, int& slot);
    void usePaperFor(int imageCount);
    void MarkPrinted(const QList<qint64>& counters);

    Table m_table;
    TDataSource m_source;
    QWidget* m_container = nullptr;
    QLabel* m_lbRecNo = nullptr;
    QToolButton* m_bLocateFilers = nullptr;
    QWidget* m_paintBox = nullptr;
    QLabel* m_locator = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QLabel* m_lbTelephone = nullptr;
    QLabel* m_lbPayerFederalId = nullptr;
    QLabel* m_lbTaxYear = nullptr;
    QLabel* m_lbFormType = nullptr;
    QList<QMenu*> m_menus;
    QHash<QString, QAction*> m_items;
    bool m_menusMerged = false;
    bool m_watchingActivation = false;
    std::optional<bool> m_foreignShown; // the address layout shown now
    TTally m_lastTally;
    TReturnRules m_rules{Descriptor()};
    TLastAddress m_lastAddress;
};

// Draws one of the mode icons (14 browse, 15 add, 16 edit, 17 totals; 30-33 with a key).
void PaintModeIcon(class QPainter& painter, const QRect& rect, int icon);

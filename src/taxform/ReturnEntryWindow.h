#pragma once

#include "DataSource.h"
#include "TaxFormWindow.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnBatch.h"
#include "forms/ReturnRules.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QAction;
enum class TProgressOperation;
struct TReturnFileOptions;
struct TAgencyFileCommand;
struct TMagFileEvents;
class TQYDM;
class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TDotMatrixDlg;
class TGenericPrinter;
class TLaserDlg;
class TLaserPrinter;
class TTaxPanel;
class TTextImportReader;
struct TSearchColumn;

class TReturnEntryWindow;
class TReturnEntryHelp;
class TReturnEntryTraits;

// One item of an entry window's menus: the shared table holds them, a type's descriptor states
// how its menus differ.
struct MenuItemSpec
{
    const char* menu; // the top-level menu's component name; an item with no name opens one
    const char* name;
    const char* caption;
    const char* shortcut;
    void (TReturnEntryWindow::*command)(); // nullptr: a command the window does not offer yet
    bool separatorAfter = false;
    const char* orderIndex = nullptr; // an Order By item: the index it orders by
    int indicatorTool = -1;           // an indicator tool: its number in menu order
    bool hidden = false;              // built, but not shown: the type does not offer it
    bool radio = false;               // an Order By item of the group that shows a bullet
};

// A command of a family's window, run by the menu item of that name.
struct TMenuCommand
{
    const char* item;
    void (TReturnEntryWindow::*command)();
};

// The framework's entry window: the paper form's boxes over one client's return table, the
// payer block, the record label and mode icon, the File, Order By, Security and Tools menus,
// editing with its defaults and the record rules, and the address, state, TIN and correction
// controls. What the return types do differently comes from their descriptors; a family's
// window adds the commands of its own (totals, printing, electronic files), which the menus and
// the tool bar reach through the virtual commands below. A type without a window of its own
// opens this one.
class TReturnEntryWindow : public TTaxChild
{
    Q_OBJECT
    friend class TReturnEntryTraits;
    // The window's commands work on its editing surface.
    friend class TReturnTotalsCommand;
    friend class TReturnReportCommand;
    friend class TReturnToolsCommand;
    friend class TReturnFilesCommand;
    friend class TReturnAgencyFileCommand;
    friend class TReturnImportCommand;
    friend class TReturnGdiPrintCommand;
    friend class TReturnRawPrintCommand;
    friend class TReturnPrintWalk;

public:
    explicit TReturnEntryWindow(const TFormDescriptor& descriptor, QWidget* parent = nullptr);
    // A family's window gives the commands of its own menu items (and of the shared items it
    // runs otherwise); the items themselves come from the descriptor.
    TReturnEntryWindow(const TFormDescriptor& descriptor, std::span<const TMenuCommand> ownCommands,
                       QWidget* parent = nullptr);
    ~TReturnEntryWindow() override;

    // The menus shared by every entry window.
    static std::span<const MenuItemSpec> InformationReturnMenus();
    // The shared menus with a type's differences and a family's own commands.
    static std::vector<MenuItemSpec> ComposeMenus(const TMenuFacts& facts,
                                                  std::span<const TMenuCommand> ownCommands);
    // A type's menus as its window builds them: its differences, and the items its table and
    // imports name otherwise or leave hidden.
    static std::vector<MenuItemSpec> ComposeMenus(const TFormDescriptor& descriptor,
                                                  std::span<const TMenuCommand> ownCommands = {});
    // The columns of Locate's grid over a type's own returns, whose flags the user ticks there.
    static std::vector<TSearchColumn> SearchColumnsOf(const TFormDescriptor& descriptor);
    // The columns of the correction's fetch of the source filer's return, the same for every
    // type, the account blank where the type keeps none; another client's returns are only
    // looked at.
    static std::vector<TSearchColumn> FetchColumns();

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
    // The white panel that holds the form's boxes.
    QWidget* container() const { return m_container; }
    // The mode icon shown now: 14-17, or 30-33 with the key of a protected form.
    int ModeIcon() const;
    // What applies the type's traits to the window.
    TReturnEntryTraits& Traits() const { return *m_traits; }
    // The help of the window's controls.
    TReturnEntryHelp& Help() const { return *m_help; }
    // The client leaves the apartment number off the type's printouts (the type's trait).
    bool NoApartmentInPrint() const;

    void BindToolbar() override;
    void FormShow() override;
    void FormActivate() override;
    void FormDestroy() override;

    // --- payer block, record label, menu states ------------------------------------------
    // A type with more of the client on its form than the payer block shows it here too.
    virtual void RefreshPayerBlock();
    void ShowRecordNumber();
    void UpdateLocator();
    virtual void muMainFileClick();
    // Evaluates the File, Tools and Security rules as if the menus opened.
    void updateMenuStates();
    virtual void muMainToolsClick();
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
    virtual void RememberLastAddress();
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

    // --- working on many returns -----------------------------------------------------------
    // Tools > the nine indicator commands, numbered in menu order.
    void RunIndicatorTool(int tool);
    void muMainToolsFilterRecordsClick();
    void muMainToolsKillThisFileClick();
    void muMainToolsAssignClick();
    void muMainToolsUpdateTaxpayerDatabaseClick();
    void muMainToolsVerifyClick();
    void muMainToolsAddressVerificationClick();
    void muMainToolsPrintWindowClick();
    void muMainFileUserInformationClick();
    // File > the item of a type's memo of the client (1098-T "Student Instructions..."): the
    // client's editor on the page that edits it.
    void muMainFileClientMemoClick();
    // File > Locate: the search dialog over the window's own returns, on the locate index.
    void muMainFileLocateClick();
    // The first box of the form's own that takes the focus ("&Edit" of Locate).
    void FocusFirstAmount();
    // Focuses the control, or the first after it in tab order that is a tab stop.
    void FocusTabStopFrom(QWidget* first);
    // The Locator: the source filer's return for the correction being entered.
    void LocatorClick();
    // File > Import: the submenu's states, and "ASCII Text File...".
    void muMainFileImportClick();
    void muMainFileImportTextClick();
    // "Another Client's Returns...": the non-void returns of this type of a client picked from
    // the others, behind that client's password for the form.
    void muMainFileImportClientClick();
    // "Roll Forward Prior Year...": the client's returns of this type in last year's database.
    void muMainFileImportRollForwardClick();
    void muMainFileImportIrstaxClick();
    // File > Export (the field chooser), Print and Mail (the service's file in the PMAIL folder),
    // Backup (every non-void return, TINs scrambled) and Restore (a backup read back, all of it
    // or nothing, in one transaction).
    void muMainFileExportClick();
    void muMainFilePrintandMailClick();
    void muMainFileBackupClick();
    void muMainFileRestoreClick();
    // Order By: the menu's states, and an item's order.
    void muMainOrderByClick();
    void SetOrder(const QString& indexName);

    // --- reports over the window's returns ------------------------------------------------
    // File > "Control Report" (Ctrl+P, tool-bar slot 4), "Register Listing" (Ctrl+R) and its
    // variants "Missing TIN Register" (Ctrl+T) and "TIN Matching Error Register"
    // (Ctrl+Alt+T): previewed or printed at once over the table in its current order; the
    // window comes back on its return with all its returns shown.
    void muMainFilePrintControlClick();
    void muMainFileRegisterListingClick();
    void muMainFileMissingTINReportClick();
    void muMainFileTINErrorReportClick();

    // --- the commands of a family's window ---------------------------------------------------
    // File > Totals (F9, tool-bar slot 3), File > "Electronic Reporting..." (Ctrl+E, slot 6) and
    // Customize. This window says that they are not available yet.
    virtual void muMainFileTotalsClick();
    virtual void muMainFileMagMediaClick();
    virtual void muMainFileCustomizeClick();

    // --- printing ------------------------------------------------------------------------------
    // File > Print Forms (Ctrl+F, slot 5) on the printer kind of the settings, and Print Forms
    // for Selected Record (the current return after its checks).
    void muMainFilePrintFormsClick();
    void muMainFilePrintSelectedRecordClick();
    // The value of a "~" token of the current return on a plain-paper copy; false for a token
    // the form does not know.
    virtual bool FormToken(const QString& token, QString& value);
    // Plays a form image onto the job's page with the current return's tokens (FormToken);
    // false when the image cannot be read.
    bool PlayReturnImage(const QByteArray& image, const QRectF& target);
    void SetLegalPaper(bool legal);
    bool LegalPaper = false;
    // The raw print jobs of the running print command; nullptr when none runs.
    TLaserPrinter* LaserPrinter() const { return m_laserPrinter.get(); }
    TGenericPrinter* GenericPrinter() const { return m_genericPrinter.get(); }

protected:
    // The reader of the type's text-import file; nullptr when the type has none. A family with
    // a layout of its own gives its reader.
    virtual std::unique_ptr<TTextImportReader> TextImportReader();
    // The open dialog's filter of the agency's own files, offered first by the text import;
    // empty for a type whose text import offers none.
    virtual QString AgencyFileFilter() const;
    // The calculated fields of the current record were computed again: the type's traits, or a
    // family's window, show what they derive from them.
    virtual void CalculatedFieldsChanged(Table& table);
    // The record rules of the table's events: a new return's defaults, the checks of a save
    // (the first refusal) and the taxpayer book that a saved return updates.
    virtual void InsertDefaults(Table& table);
    virtual RuleResult CheckBeforePost(Table& table);
    virtual void SaveTaxpayer(Table& table);
    virtual bool HasRawPrinting() const { return false; }
    // A type whose forms print from their images on every kind of printer.
    virtual bool FormImagesOnEveryPrinter() const { return false; }
    // The filer's address block as the raw copies print it.
    virtual void PrepareRawFiler(bool dotMatrix) {}
    // What the family's dot-matrix job and dialog need besides the common set-up.
    virtual void PrepareDotMatrixDialog(TDotMatrixDlg& dialog) {}
    // The raw transmittal's job title, and the transmittal written into its open job; with
    // alignment, the dot-matrix sample figures.
    virtual QString RawTransmittalTitle(bool dotMatrix) const { return windowTitle(); }
    virtual void PrintLaserTransmittal() {}
    virtual void PrintDotMatrixTransmittal(bool alignment) {}
    // Before the raw copies of the returns print: false ends the job silently (a filter the
    // user cancelled).
    virtual bool BeforeRawCopies(int singleRecord) { return true; }
    // Before the transmittal's document begins: false ends the job silently (a dialog the user
    // cancelled).
    virtual bool BeforeTransmittal(class TGDIDlg& dialog) { return true; }
    // The transmittal of the returns marked for it, drawn into the open document; false when
    // its image is missing.
    virtual bool PrintGdiTransmittal();
    // The current return as text on the preprinted copy, in the sheet's slot.
    virtual void PrintGdiReturn(int slot);
    // Before the copies of a job: false ends it silently (a filter the user cancelled).
    virtual bool BeforeCopies(class TGDIDlg& dialog) { return true; }
    // Whether the current return, selected, not printed and not void, prints in this job.
    virtual bool PrintsReturn() { return true; }
    // Fills what the copies of the current return read besides its fields.
    virtual void PrepareReturnForPrint();
    // The images of one return on the page from the slot, by the descriptor's sheet of the
    // copy; the slot after it (the slots per page or more start a new page). False when an
    // image is missing or no sheet serves the copy.
    virtual bool PlaceImages(const QStringList& formIds, int& slot);
    // After the last return of a copy that printed, at the slot it left: a sheet that fills
    // its pages plays the slots left with empty tokens.
    virtual void FinishCopy(const QStringList& formIds, int slot);
    // Plays the images of a sheet for the current return in the slot; false when an image is
    // missing. While an image of the sheet's flag plays, ImageFlag() holds.
    bool PlaySheet(const TImageSheet& sheet, const QStringList& formIds, int slot);
    bool ImageFlag() const { return m_imageFlag; }
    void fillDialogLabels(class TPrintOptionsDlg& dialog, const QString& printerName);
    void MarkPrinted(const QList<qint64>& counters);
    // Marks the returns of a raw job that ended well; a failure says so through `say` and
    // marks none.
    void MarkPrintedAfterJob(const QList<qint64>& counters,
                             const std::function<void(const QString&)>& say);

    // The raw print jobs (commands/ReturnRawPrintCommand.cpp) walk the returns; the routines
    // below place one return.
    // The pages of the laser copy that the dialog's NextCopy has just taken.
    struct TLaserPageShape
    {
        int linesPerForm = 66;
        int formsPerPage = 1;
        bool fourUp = false; // 8 lines per inch and the small font
    };
    virtual TLaserPageShape LaserPageShape(const TLaserDlg& dialog) const;
    // The current return at the laser page's slot; on the dot-matrix form at the print head.
    virtual void PrintLaserReturn(int slot) {}
    virtual void PrintDotMatrixReturn() {}
    // The name the dot-matrix job shows while the current return prints.
    virtual QString DotMatrixProgressName();
    // The inserted alignment sample's values.
    virtual void FillAlignmentSample(Table& row) {}
    std::unique_ptr<TLaserPrinter> m_laserPrinter;
    std::unique_ptr<TGenericPrinter> m_genericPrinter;
    bool m_laserFourUp = false; // the laser copy now printing is the 4-UP sheet
    // Where a new return starts: CORR (G) for a client that files corrections, else the TIN.
    virtual void focusNewReturn();
    // Enables a menu item the window has; an item of another family is left alone.
    void EnableItem(const char* name, bool enabled) const;

    bool FormCloseQuery() override;
    void focusControl(const QString& name);
    void DataSourceStateChange();
    void RepaintModeIcon();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The address layout has switched to foreign or back; a second address block of the type's
    // traits switches too.
    virtual void ForeignLayoutChanged(bool foreign);
    // For a form with its own foreign boxes (W-2, W-2c): the domestic state and ZIP boxes give
    // way to the foreign state, postal code and country, and the focus leaves the Foreign box
    // for the city.
    void SwitchOwnForeignBoxes(bool foreign);
    // A return is being edited or inserted.
    bool editing() const;
    // Binds an edit of the form to another field of the return, with that field's length.
    void RebindEdit(TDBEdit& edit, const QString& field);
    // The client row where RefreshPayerBlock put it.
    Table& ClientRow() const;
    bool ClientCorrected() const;
    // What the type's rules read besides the return: the client's row, the tax year, and
    // whether an import or Verify runs.
    TRuleContext RuleContext() const;
    // Marks Verify's walk over the returns for the guard's lifetime: the calculated fields
    // computed meanwhile know it.
    [[nodiscard]] ScopedValue<bool> beginVerifying()
    {
        return ScopedValue<bool>(m_verifying, true);
    }

private:
    // The source filer's returns of this type in the fetch table, behind that client's
    // password; ends the command when there are none.
    bool OpenCorrectionSource();
    void CreateIdentifyingTransaction();
    void CopyOriginal(bool correctedG);
    void buildScreen(std::span<const MenuItemSpec> menus);
    void buildTopStrip();
    void buildPayerBlock();
    // The type's commands over all its returns, each after the File menu item it names.
    void addBatchCommands();
    void buildMenus(std::span<const MenuItemSpec> menus);
    void hookControls();
    void txFormAfterInsert(Table& table);
    void txFormBeforePost(Table& table);
    void txFormAfterPost(Table& table);
    void txFormCalcFields(Table& table);
    void DataSourceDataChange();
    void refreshMenuStates();
    void applyForeignLayout();
    void postRecord();
    void mergeMenus(bool merge);

    Table m_table;
    TDataSource m_source;
    std::unique_ptr<Table> m_fetch; // the source filer's returns of the last correction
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
    QList<QAction*> m_orderItems;
    bool m_menusMerged = false;
    bool m_watchingActivation = false;
    std::optional<bool> m_foreignShown; // the address layout shown now
    // The design widths of the city box and edit, for the domestic layout after a foreign one.
    int m_savedCityEditWidth = 0;
    int m_savedCityPanelWidth = 0;
    TReturnRules m_rules{Descriptor()};
    TLastAddress m_lastAddress;
    bool m_verifying = false;
    std::unique_ptr<TReturnEntryTraits> m_traits; // the type's own behaviour
    std::unique_ptr<TReturnEntryHelp> m_help;     // "What's this?", F1 and the double-clicks
    // The image now playing carries its sheet's flag; every token of it is drawn empty.
    bool m_imageFlag = false;
    bool m_blankImage = false;
};

// Draws one of the mode icons (14 browse, 15 add, 16 edit, 17 totals; 30-33 with a key).
void PaintModeIcon(class QPainter& painter, const QRect& rect, int icon);

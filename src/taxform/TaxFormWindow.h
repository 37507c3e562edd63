#pragma once

#include "DataSource.h"
#include "core/Money.h"
#include "core/ScopedValue.h"
#include "core/TextLetters.h"
#include "db/EngineError.h"
#include "forms/FormDescriptor.h"
#include "print/RecipientAddress.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class Field;
class GdiPrintJob;
class QPaintDevice;
class QRectF;
class TPrintWindowDialog;
struct EmfTextItem;
class QMdiSubWindow;
class TTaxPanel;
class TfmErrorLog;
class TqyMain;
class ShellServices;
class TQYDM;
class Table;

// The base of every entry window: one return type of the active client, shown as an image of
// the paper form inside the main window's MDI area. It keeps the window-level state that the
// entry windows and the main window read, binds the main tool bar to the active window, reacts
// to the engine's lock and conflict errors, converts typed amounts and keeps the user's tab
// stops. The entry window connects its table through the navigator's data source; the base
// reaches the table only through it.
class TTaxChild : public QWidget
{
    Q_OBJECT
    // The main window and the client editor, which cannot see this class, read the form name
    // of the active window through this property.
    Q_PROPERTY(QString FormName READ formName CONSTANT)
public:
    explicit TTaxChild(const TFormDescriptor& descriptor, QWidget* parent = nullptr);
    ~TTaxChild() override;

    const TFormDescriptor& Descriptor() const { return *m_descriptor; }
    // The form-type index kept in the widget property "Tag" (the main window counts its
    // tax-form windows by it); setting it makes the window the instance of its type.
    int Tag() const;
    void SetTag(int formType);
    // The open window of a form type; nullptr when there is none.
    static TTaxChild* Instance(int formType);

    // --- identity: the return type's descriptor and the client whose table is open --------
    QString formName() const { return Descriptor().formName; }
    QString recordNoun() const { return Descriptor().recordNoun(); }
    QString returnTypeCode() const { return Descriptor().returnTypeCode; }
    bool bulkTinApplies() const { return Descriptor().bulkTinApplies; }
    QString clientId() const { return m_clientId; }

    // --- what the entry window reports --------------------------------------------------------
    int dataState() const { return m_dataState; } // 0 closed, 1 browse, 2 edit, 3 insert
    void SetDataState(int state);
    bool passwordProtected() const { return m_passwordProtected; }
    void SetPasswordProtected(bool on) { m_passwordProtected = on; }
    // The index that the Locate dialog searches on; empty for the table's order.
    QString locateIndexName() const { return m_locateIndexName; }
    void SetLocateIndex(const QString& indexName) { m_locateIndexName = indexName; }
    // Counter of the single return to print; 0 for all.
    int selectedCounter() const { return m_selectedCounter; }
    TfmErrorLog* warningLog() const { return m_warningLog; }

    // --- long operations --------------------------------------------------------------------
    // While any of them runs, the tool bar is left as it is.
    enum class Activity {
        Importing,       // an import or restore
        RunningBatch,    // a Tools command or run that changes many returns
        Printing,        // a print job
        ComputingTotals, // the Totals pass
        Posting,         // a return posted with the next one inserted at once
        Creating,        // from creation to the first show
        Locating,        // the Locate dialog is open
    };
    bool isActive(Activity activity) const { return m_activities[std::size_t(activity)]; }
    // Marks the activity (or, with active false, its pause) for the guard's lifetime and puts
    // the previous state back on every path.
    [[nodiscard]] ScopedValue<bool> begin(Activity activity, bool active = true);
    // Whether any activity runs.
    bool Busy() const;

    // --- the figures of a Totals pass ---------------------------------------------------------
    struct PassTotals
    {
        int formCount = 0;    // returns counted
        Money federal;        // federal income tax withheld (Form 1096 box 4)
        Money amount;         // total amount reported (Form 1096 box 5)
        bool for1096 = false; // the next pass counts only the returns marked Summary
    };
    const PassTotals& passTotals() const { return m_passTotals; }
    void setPassTotals(const PassTotals& totals) { m_passTotals = totals; }
    void setTotalsFor1096(bool on) { m_passTotals.for1096 = on; }

    // --- printer metrics and the print position -------------------------------------------
    struct PrinterMetrics
    {
        int logPixelsX = 0, logPixelsY = 0;             // dots per inch
        int physicalOffsetX = 0, physicalOffsetY = 0;   // the unprintable margin, in dots
        float verticalAdjust = 0, horizontalAdjust = 0; // in lines and columns
        float formIndex = 0;                            // the form copy's place on the sheet
        double formPitch = 0;                           // inches between form copies
    };
    void SetLogPixelsX(int value) { m_metrics.logPixelsX = value; }
    void SetLogPixelsY(int value) { m_metrics.logPixelsY = value; }
    void SetPhysicalOffsetX(int value) { m_metrics.physicalOffsetX = value; }
    void SetPhysicalOffsetY(int value) { m_metrics.physicalOffsetY = value; }
    void SetVerticalAdjust(float value) { m_metrics.verticalAdjust = value; }
    void SetHorizontalAdjust(float value) { m_metrics.horizontalAdjust = value; }
    void SetFormIndex(float value) { m_metrics.formIndex = value; }
    void SetFormPitch(double value) { m_metrics.formPitch = value; }

    // --- queries --------------------------------------------------------------------------
    // The navigator's data source's table; nullptr before the entry window connects one.
    Table* DataSet() const;
    int RecordCount() const;
    bool CanModify() const;

    // --- the main tool bar ----------------------------------------------------------------
    using Handler = std::function<void()>;
    // Whether the entry window has given the slot (as SetToolbarHandler numbers it) a handler.
    bool hasToolbarHandler(int index) const;
    // Every entry window overrides it, sets its nine handlers and then calls the base.
    virtual void BindToolbar();
    void UnbindToolbar();
    void UpdateToolbar();
    void UpdateNavButtons();
    void UpdateNewHint();
    void UpdateDeleteHint();
    void GoFirst();
    void GoPrior();
    void GoNext();
    void GoLast();
    // The window whose handlers the record buttons run; nullptr when none.
    static TTaxChild* BoundWindow();

    // --- services -------------------------------------------------------------------------
    // Opens the editor of the active client, or client management when the client is not in
    // its register.
    virtual void EditClient();
    // Shows n in the return-count pane when n is a multiple of step (never for step 0).
    void ProgressTick(int step, int n);
    // The edit, post and delete error handler of the window's table.
    DbErrorAction DataSetEditError(Table& table, const EDBEngineError& error);
    // The text-to-value routine of every currency field: implied decimals as the preference
    // says.
    void CurrencyFieldSetText(Field& field, const QString& text);
    // A right click on a box or a label inside it: the "Designate Tab Stop" dialog.
    void SetReleaseTabStop(QWidget* sender, Qt::MouseButton button);
    // Box right clicks go to SetReleaseTabStop; a click beside its controls focuses them.
    void HookBox(TTaxPanel* box, bool releasable);
    void ApplyEditStyle();
    void ShowBulkTinStatus();
    // The registry subsection of the window's tab stops: "Forms\QY2010\" + form name.
    QString TabStopSection() const;

    // --- locate state, filers, passwords -------------------------------------------------
    // Security > Set Password: the client's password for this return type, stored as a hash.
    void SetPassword();
    // Security > Clear Password: asks for the client's deletion password when it has one.
    void ClearPassword();
    // Lists the returns that every client issued (not void) to the TIN; a client whose password
    // for that form has not been given in this run is only counted.
    void LocateFilers(const QString& tin);
    // Opens the postal service's ZIP+4 look-up page for the address; its help page when that
    // fails.
    void VerifyAddressUsps(QObject* sender, const QString& street, const QString& street2,
                           const QString& apartment, const QString& city, const QString& state,
                           const QString& zip);
    // --- printing services ---
    // The GDI job of the window's print command: made by SetupPrinter (or SetupDevice) and
    // kept until the next one. The print loops begin and end its documents and learn from it
    // whether the job ended well. nullptr when there is none.
    GdiPrintJob* printJob() const { return m_printJob.get(); }
    struct PrintJobDeleter
    {
        void operator()(GdiPrintJob* job) const;
    };
    using PrintJobPtr = std::unique_ptr<GdiPrintJob, PrintJobDeleter>;
    // Takes the job in place of the window's own, which ends; nullptr leaves none.
    void setPrintJob(PrintJobPtr job);
    // Selects the form printer of the printer kind, shows the printer set-up (Cancel ends the
    // command silently), sets portrait and Courier New 12, takes the printer's metrics and sets
    // both adjustments to 0.
    void SetupPrinter();
    // The same for drawing on the caller's device (a preview), without the set-up dialog.
    void SetupDevice(QPaintDevice* device);
    // The canvas font: Courier New, black, that size in points, no style.
    void SetPrinterFont(int size);
    // Text at a form column (1/10 inch, column 1 at the paper's left edge) and line (1/6 inch),
    // its bottom on the line; text below the printable area is moved up (AdjustClipping) or
    // left to be cut, and either is reported in the Messages pane.
    void PrintText(const QString& text, float column, float line);
    void PrintAmount(const QString& picture, Money amount, float column, float line);
    void PrintAmountIf(const QString& picture, bool force, Money amount, float column, float line);
    void FormatAmount(const QString& picture, QString& text, Money amount) const;
    void FormatAmountIf(const QString& picture, bool force, QString& text, Money amount) const;
    void FormatAmountPair(const QString& picture, QString& text, Money amount, Money other) const;
    // Fills RecipientAddress() from the current return, as held.
    void BuildRecipientAddress(bool noApartment, bool apartmentOnStreet);
    // The recipient block of the current return in those letters: a raw job's block is made of
    // its fields converted and cut to their sizes, so that each line is cut in the letters it
    // prints.
    TRecipientAddressRecord RecipientBlock(bool noApartment, bool apartmentOnStreet,
                                           TextLetters letters);
    // The filer's telephone line of the header and the printed forms: empty where the type
    // follows the client's PrintTelephone and the client has it off.
    QString FilerTelephone(TextLetters letters = TextLetters::Held) const;
    // The PDF naming of the job's next documents: per recipient (the running document ends and
    // one for the recipient's file begins) or, without separate files, a save dialog per file.
    // Nothing unless the job prints to the PDF printer.
    void ConfigurePdfOutput(bool isPdfPrinter, bool separate, const QString& name,
                            const QString& folder, bool combine);
    // The screen print of the window on the report printer of the printer kind; true when it
    // printed.
    bool PrintWindow();
    TPrintWindowDialog* PrintWindowDialog1 = nullptr;
    // The report destination questions: true print now, false preview; Cancel ends the
    // command silently.
    bool AskDestinationControlReport();
    bool AskDestinationRegister();
    bool AskDestinationMissingTin();
    bool AskDestinationTinError();
    // File > Print Forms for Selected Record: true when only the current return is to print.
    bool AskPrintSelected();
    // Form 1096 on the job's current page: the information copy from its form image when the
    // GDI print dialog's "Info Copy" is checked, else text on the preprinted form. False when
    // the form image is missing and the user went on without it (nothing was drawn).
    bool Print1096(int formCount, float typeColumn, Money total, Money federal);
    // The window whose Form 1096 is being played; nullptr when none.
    static TTaxChild* Current1096Window();
    // The text callback of the Form 1096 image.
    static QString Fill1096Text(const EmfTextItem& item);
    // The token scheme of the form images: the record's text as it stands, every character kept;
    // a text beginning with "~" is a token, its whole text upper-cased, replaced by what value
    // gives for it (no value: the text stays as it is, tilde included).
    static QString
    FormImageText(const EmfTextItem& item,
                  const std::function<bool(const QString& token, QString& value)>& value);
    // The tokens every return's form image shares: "~C", "~IND.1"-"~IND.5", "~F.1"-"~F.6",
    // "~FTIN", "~RTIN", "~R.1"-"~R.6", "~ADFT" and "~OA", from the current return, the filer
    // address block, the indicia and RecipientAddress(). False for any other token.
    bool CommonFormToken(const QString& token, QString& value);
    // Plays a form image onto the job's current page in the rectangle (printer dots) with the
    // text callback. False when the image cannot be read (nothing is drawn).
    bool PlayFormImage(const QByteArray& image, const QRectF& target,
                       const std::function<QString(const EmfTextItem&)>& text);

    // --- life -----------------------------------------------------------------------------
    // Run by the window on its first show, on each activation, and once before it goes.
    virtual void FormShow();
    virtual void FormActivate();
    virtual void FormDestroy();
    void WMSettingsChanged();
    void WMTinResultsPosted();
    // Runs FormDestroy once, while the window is still whole: closing the window runs it, and
    // so does the end of the program before the data module goes.
    void DestroyOnce();

protected:
    // Slot 0 New, 1 Locate, 2 Delete, 3 Totals, 4 Control report, 5 Print forms,
    // 6 Electronic reporting, 7 Save, 8 Cancel; any other index does nothing.
    void SetToolbarHandler(int index, Handler handler);
    void SetRecordCount(int count);
    // TINType + TIN + Name1 of the current return when editing began (RecordKeyOf).
    QString recordKey() const { return m_recordKey; }
    void SetRecordKey(const QString& key) { m_recordKey = key; }
    void SetSelectedCounter(int counter) { m_selectedCounter = counter; }
    // The bookmark of the one return that a single-return print prints; empty for all.
    QString selectedBookmark() const { return m_selectedBookmark; }
    void SetSelectedBookmark(const QString& bookmark) { m_selectedBookmark = bookmark; }
    const PrinterMetrics& printerMetrics() const { return m_metrics; }

    // The creation steps every entry window shares over its descriptor and its own table:
    // table name, error and state handlers, opening, the per-form password flag, the orders
    // kept in the registry, the window and warning-log captions.
    void OpenFormTable(Table& table, TDataSource& source);
    // The destruction steps: the orders written to the registry, the table closed.
    void CloseFormTable(Table& table);
    // The boxes of the descriptor as panels with data-aware controls inside the container.
    void BuildFormBody(QWidget* container, TDataSource& source);
    // The destruction steps of a window deleted without being closed (its MDI area went):
    // they run without the main window's services, which would let events run meanwhile.
    // Each entry window calls it from its own destructor.
    void DestroyFromDestructor();

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Whether the window may close now; entry windows refine it.
    virtual bool FormCloseQuery();

    TqyMain* mainWindow() const;
    // The shell's balloons and messages; silent once the window is torn down with its MDI area.
    ShellServices& shell() const;
    TQYDM* dataModule() const;
    QMdiSubWindow* subWindow() const;

private:
    void NavigatorClick();
    void applyTabStopsFromRegistry();
    void showFirstUseNotice();
    void connectActivation();
    // FormActivate; the first one also enters the control that took the focus as the window
    // opened, since that came before the window set its edits up.
    void activated();
    // The job's resolution and margins become the window's metrics; adjustments 0, font 12.
    void takeJobMetrics();

    static constexpr int HandlerSlotCount = 9;
    static constexpr std::size_t ActivityCount = std::size_t(Activity::Locating) + 1;

    const TFormDescriptor* m_descriptor;
    TDBNavigator* m_navigator = nullptr;
    TfmErrorLog* m_warningLog = nullptr;
    QString m_clientId;
    int m_dataState = 0;
    int m_knownRecordCount = 0;
    std::array<bool, ActivityCount> m_activities{};
    std::array<Handler, HandlerSlotCount> m_handlers;
    bool m_passwordProtected = false;
    QString m_locateIndexName;
    QString m_recordKey;
    int m_selectedCounter = 0;
    QString m_selectedBookmark;
    PassTotals m_passTotals;
    PrinterMetrics m_metrics;
    PrintJobPtr m_printJob;
    QByteArray m_form1096Image; // the Form 1096 image, an enhanced metafile
    bool m_shown = false;
    bool m_activated = false;
    bool m_destroyed = false;
    bool m_quiet = false;
    QPointer<QMdiSubWindow> m_activationSource;
};

// The record key of a return: its TIN type, TIN and first name line, each trimmed, joined; a
// save that changes it drops the return's TIN-matching result. Empty for a table without those
// fields (the W-2 tables keep their employees under other names).
QString RecordKeyOf(Table& table);

// The current-year database of the entry windows' tables; throws when it is not connected.
class Database& CurrentYearDatabase();

// Switches the Tab key's visits of a control; a box's caption colour shows the state: red or
// black for a tab stop, maroon or grey when not.
bool IsTabStop(const QWidget* control);
// The data state of a table as the entry windows report it: 0 closed, 1 browse, 2 edit, 3 insert.
int DataStateOf(const Table& table);
void SetTabStop(QWidget* control, bool tabStop);
void ShowBoxTabStop(TTaxPanel* box, bool tabStop);

/*
 * A tabbed client editor dialog. Its edits, check boxes, choice lists and radio groups are bound
 * through a RowBinder to the data module's Client table, and the State ID page lists and edits
 * that client's rows in the Csid table. SetMode picks New, Edit or Copy and positions or inserts
 * the record. The first show then starts that mode: a fresh insert, the tax-form page requests, or
 * the copied record with the focus on its id. An application-wide event filter queues exit
 * handlers when a field loses the focus, and SaveClient and reject run them first, so the id check
 * comes before any save or close. State-id rows written for a client not yet saved are remembered
 * and deleted again if its record is dropped, and a one-second timer closes the dialog once a
 * failed start has set m_closeRequest.
 */
#include "ClientEditorDialog.h"

#include "common/CaptionClick.h"
#include "common/DialogRunner.h"
#include "common/EntryKeyFilter.h"
#include "common/HintText.h"
#include "common/RowBinder.h"
#include "common/WebLink.h"
#include "controls/ShadowButton.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/Exceptions.h"
#include "core/HelpFile.h"
#include "core/Money.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "core/TinFormat.h"
#include "core/UserError.h"
#include "datastore/ClientRules.h"
#include "datastore/DataModule.h"
#include "datastore/PasswordHash.h"
#include "datastore/SeedData.h"
#include "datastore/tables/ClientTable.h"
#include "datastore/ui/PasswordPromptDialog.h"
#include "datastore/ui/SetPasswordDialog.h"
#include "db/Table.h"
#include "db/TableModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QValidator>

namespace {

using Kind = RowBinder::Kind;
using Binding = RowBinder::Binding;

// A guarded pointer, so instance() gives null once the editor has been destroyed; each constructor
// makes the newest editor the one it names.
QPointer<TqyClient> g_editor;

// String-table ids read through LoadStr: modeHint uses the first three, and setAddressLayout uses
// the last two for the foreign city edit and its caption.
constexpr int AddModeHint = 506;
constexpr int BrowseModeHint = 507;
constexpr int EditModeHint = 508;
constexpr int ForeignCityHint = 509;
constexpr int ForeignCityCaption = 510;

// One help topic per tab, indexed by tab position, so the entries follow the order in which
// buildWindow adds the pages; HelpClick checks the index against PageCount before reading.
const int HelpContexts[TqyClient::PageCount] = {1400, 1410, 1420, 1430, 1440, 1450, 1960, 2320};

// A state code is compared with chosenState() when the State ID edit gets the focus, and on a
// match the title and text go to the shell's balloon.
struct StateBalloon
{
    const char* state;
    const char* title;
    const char* text;
};
// Searched from start to end. Each code appears once here, so at most one balloon shows for a
// state, and a state not listed shows none.
const StateBalloon StateBalloons[] = {
    {"AL", "Alabama Employer Account Number", "Numbers 700,000 and above - R followed by 9 digits"},
    {"AR", "State of Arkansas ID Number", "Enter your 11 digit state registration number"},
    {"IN", "Indiana Taxpayer ID", "Enter your TID# (10 digits) followed by the LOC# (3 digits)"},
    {"NJ", "New Jersey Taxpayer ID", "Enter your 9 digit FEIN plus 3 digit suffix"},
    {"99", "New Jersey Family Leave Insurance", "Enter your Family Leave Insurance Plan ID Number"},
    {"UT", "Utah Withholding Tax License Number",
     "This number is located on the employer's TC-96 form"},
    {"GA", "Georgia State Control Number", "Include digits, alpha characters, NO hyphens"},
};

// The recipient-copy stocks that the Customize page points to in the maker's catalogue.
const QString PressureSealStock = QStringLiteral("QY-PS1099");
// Both stock names are shown under the Customize page's pictures and sent as the "stock" query
// item by openCatalogue when a picture is clicked.
const QString OnePerPageStock = QStringLiteral("QY-1UP1099");

// The picture masks of the edits: a text is accepted when it matches the whole pattern, typed
// on while it is a beginning of a match, refused otherwise. Upper-case edits convert as typed.
class PictureValidator : public QValidator
{
public:
    // The pattern is wrapped in \A(?: … )\z so that only a match of the whole text counts: with
    // "[A-Z]{2}", "OH" is accepted and "OHIO" is not. The fixer and the typing test are optional.
    PictureValidator(const QString& pattern, bool upper, QObject* parent,
                     std::function<void(QString&)> fixer = {},
                     std::function<bool(const QString&)> typingAllowed = {})
        : QValidator(parent),
          m_pattern(QStringLiteral("\\A(?:") + pattern + QStringLiteral(")\\z")), m_upper(upper),
          m_fixer(std::move(fixer)), m_typingAllowed(std::move(typingAllowed))
    {
    }

    // Qt calls this on each keystroke, and its answer decides whether the typed text stays in the
    // edit.
    State validate(QString& input, int&) const override
    {
        // The text is converted in place, so the edit shows the upper case as it is typed and the
        // pattern only ever sees upper case, e.g. "ab12" becomes "AB12" for the id's
        // "[0-9A-Z]{1,8}".
        if (m_upper)
            input = input.toUpper();
        // Empty text is always acceptable, so any pictured field can be cleared.
        if (input.isEmpty())
            return Acceptable;
        // PartialPreferCompleteMatch reports a complete match when there is one and otherwise says
        // whether the text could still grow into a match; for the telephone picture "(330" is such
        // a beginning.
        const QRegularExpressionMatch match =
            m_pattern.match(input, 0, QRegularExpression::PartialPreferCompleteMatch);
        if (match.hasMatch())
            return Acceptable;
        // The typing test lets in text that is no beginning of a match. For a telephone edit
        // "3305551" fits none of the forms, but phoneDigitsTyped accepts it as digits to be
        // formatted when the edit is left.
        if (match.hasPartialMatch() || (m_typingAllowed && m_typingAllowed(input)))
            return Intermediate;
        // Invalid makes the line edit refuse the keystroke that would have produced this text.
        return Invalid;
    }

    // Qt calls fixup when Intermediate text is confirmed or left, and SaveClient calls it directly
    // for the edit that still holds half-typed text. Without a fixer the text stays as it is.
    void fixup(QString& input) const override
    {
        if (m_fixer)
            m_fixer(input);
    }

private:
    // Holds the anchored pattern, so hasMatch() means that the whole text matched.
    QRegularExpression m_pattern;
    bool m_upper;
    // Either function may be empty; validate and fixup test them before calling.
    std::function<void(QString&)> m_fixer;
    std::function<bool(const QString&)> m_typingAllowed;
};

// Telephone picture: "(###) ###-####", "###-###-####" or " ###-####". Digits typed alone are
// put into the first form (ten digits) or the short form (seven digits) when the edit is left.
const QString PhonePattern = QStringLiteral("(?:\\(\\d{3}\\) |\\d{3}-| )?\\d{3}-\\d{4}");

// Only the digits are counted. Ten digits such as "3305551234" become "(330) 555-1234", and seven
// digits "5551234" become "555-1234". Any other count leaves the text as it is, so it stays
// Intermediate.
void fixPhone(QString& text)
{
    QString digits = text;
    KeepDigits(digits);
    if (digits.size() == 10)
        text = QStringLiteral("(%1) %2-%3").arg(digits.left(3), digits.mid(3, 3), digits.right(4));
    else if (digits.size() == 7)
        text = digits.left(3) + QLatin1Char('-') + digits.right(4);
}

// Accepts one to ten digits and nothing else, so an eleventh digit is refused while typing. The
// expression is compiled once, on the first call.
bool phoneDigitsTyped(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("\\A\\d{1,10}\\z"));
    return digits.match(text).hasMatch();
}

// Used by the TIN, other EIN and agent EIN edits: exactly nine digits, with no dashes.
const QString NineDigits = QStringLiteral("\\d{9}");
// An optional minus, up to 13 whole digits and up to 4 decimals: "-12.5" is accepted, while
// "1.23456" is refused at its fifth decimal.
const QString MoneyPattern = QStringLiteral("-?\\d{0,13}(?:\\.\\d{0,4})?");

// The state list: opening it is reported, so that Save waits for a pick.
class StateCombo : public QComboBox
{
public:
    using QComboBox::QComboBox;
    // buildStateIdPage sets this to mark the list as open, which disables the state Save button
    // until an item is activated.
    std::function<void()> onPopup;
    // The callback runs before the list opens, so the buttons are already updated while it shows.
    void showPopup() override
    {
        if (onPopup)
            onPopup();
        QComboBox::showPopup();
    }
};

// A control shown only at times keeps its place while hidden, so that showing it moves no
// other control under the pointer.
void keepPlaceWhenHidden(QWidget* control)
{
    // With size retained, the layout keeps the hidden control's space, and showing it shifts
    // nothing.
    QSizePolicy policy = control->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    control->setSizePolicy(policy);
}

} // namespace

// Refreshes the Client and Csid tables so the editor starts from their current rows, creates the
// binder, builds the window, wires the table signals and the focus tracking, installs the
// application-wide event filter and starts the close timer.
TqyClient::TqyClient(TQYDM& dataModule, Table& registerClient, QWidget* parent)
    : QDialog(parent), m_dm(dataModule), m_register(registerClient)
{
    g_editor = this;
    setObjectName(QStringLiteral("TqyClient"));
    setWindowTitle(QStringLiteral("Client Management"));
    if (m_dm.Client.isActive())
        m_dm.Client.refresh();
    if (m_dm.Csid.isActive())
        m_dm.Csid.refresh();
    // The binder exists before buildWindow because textEdit, checkBox and the radio groups bind
    // through it while the pages are built.
    m_binder = new RowBinder(this, m_dm.Client);
    // The first user change puts the Client table into edit mode. ensureEditing throws EAbort once
    // a close has been requested.
    m_binder->beginEdit = [this] { ensureEditing(); };
    m_binder->loaded = [this] { applyRules(); };
    // Every change re-derives the enabled states. A change to the id also re-checks the state Save
    // button, which needs a typed id.
    m_binder->changed = [this](QWidget* widget) {
        applyRules();
        updateButtons();
        if (widget == m_id)
            updateStateButtons();
    };
    // The window is built before the connections below, because their handlers use the controls.
    buildWindow();

    // While the binder is writing a control's value into its field, a reload would overwrite the
    // control being written, so it is skipped then; the buttons are updated either way.
    connect(&m_dm.Client, &Table::stateChanged, this, [this] {
        if (!m_binder->writing())
            loadControls();
        updateButtons();
    });
    connect(&m_dm.Client, &Table::recordChanged, this, [this] {
        if (!m_binder->writing())
            loadControls();
        updateButtons();
    });
    // Moving to another record always reloads the controls.
    connect(&m_dm.Client, &Table::scrolled, this, [this] { loadControls(); });
    // Stands in for the data module's own reaction to state-id changes while the editor lives.
    connect(&m_dm.Csid, &Table::dataSetChanged, this, [this] { updateStateButtons(); });
    // The connection is kept so the destructor can cut it. The copy button shows only while the
    // focus is inside the W-3 contact group or on the button itself.
    m_focusConnection =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            const bool inW3 = now && (m_w3Contact->isAncestorOf(now) || now == m_copyContact);
            m_copyContact->setVisible(inW3);
            updateButtons();
        });

    // The filter sees the events of every window, and eventFilter keeps only those of this dialog
    // and its children.
    InstallEntryKeys(this, PointerOnKey::Stays);
    qApp->installEventFilter(this);

    // Every second CloseTimerTick checks m_closeRequest. This is how SetMode and startShow close a
    // dialog that could not start: they only set the flag.
    m_closeTimer = new QTimer(this);
    m_closeTimer->setInterval(1000);
    connect(m_closeTimer, &QTimer::timeout, this, [this] { CloseTimerTick(); });
    m_closeTimer->start();

    // showPage calls pageShown directly when General is already current, so the header is set up
    // before the first load.
    showPage(pgGeneral);
    loadControls();
    updateButtons();
}

// Disconnects the focus handler before the child controls are destroyed, removes the event filter,
// stops the timer, clears any balloon and cancels any open edit of Client or Csid.
TqyClient::~TqyClient()
{
    // The controls go after this destructor, and the focus leaving them must not reach it.
    disconnect(m_focusConnection);
    // qApp may already be gone at shutdown.
    if (qApp)
        qApp->removeEventFilter(this);
    m_closeTimer->stop();
    ctx().shell().showBalloon(QString(), QString());
    // No record lock outlives the editor.
    try {
        // Errors are swallowed, since a destructor must not throw.
        m_dm.Client.cancel();
        m_dm.Csid.cancel();
    } catch (const std::exception&) {
    }
}

// Null when no editor is alive.
TqyClient* TqyClient::instance()
{
    return g_editor.data();
}

// --- building -------------------------------------------------------------------------------

void TqyClient::buildWindow()
{
    // The id and the tax year sit above the tabs, the tabs fill the middle, and the mode picture
    // and the command buttons sit below.
    auto* layout = new QVBoxLayout(this);

    auto* top = new QGridLayout;
    m_id = textEdit(QStringLiteral("edId"), QStringLiteral("Id"), 8,
                    QStringLiteral("A unique alphanumeric identifier assigned to each client|"));
    // Upper-case letters and digits only, one to eight of them.
    m_id->setValidator(new PictureValidator(QStringLiteral("[0-9A-Z]{1,8}"), true, m_id));
    m_taxYear = textEdit(QStringLiteral("edTaxYear"), QStringLiteral("TaxYear"), 4,
                         QStringLiteral("Indicates the tax year to be reported|"));
    // Years 1900 to 2010. "201" is still accepted as a beginning of "2010", but "2011" is refused
    // at its last digit.
    m_taxYear->setValidator(
        new PictureValidator(QStringLiteral("19\\d\\d|200\\d|2010"), false, m_taxYear));
    // Bold, shown above the tabs on every page but General by updateHeader.
    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("lbName"));
    QFont bold = m_nameLabel->font();
    bold.setBold(true);
    m_nameLabel->setFont(bold);
    // The name shows on every page but General; the tabs stay where they are on every page.
    keepPlaceWhenHidden(m_nameLabel);
    // Shows the id that a copied filer came from, hidden when there is none.
    m_sourceLabel = new QLabel(this);
    m_sourceLabel->setObjectName(QStringLiteral("lbSourceId"));
    m_sourceLabel->setStyleSheet(QStringLiteral("color: grey"));
    top->addWidget(label(QStringLiteral("Client ID"), m_id), 0, 0);
    top->addWidget(m_id, 0, 1);
    top->addWidget(label(QStringLiteral("Reporting &Year"), m_taxYear), 0, 2);
    top->addWidget(m_taxYear, 0, 3);
    top->addWidget(m_sourceLabel, 0, 4);
    top->addWidget(m_nameLabel, 1, 0, 1, 5);
    top->setColumnStretch(4, 1);
    layout->addLayout(top);

    // The tab positions follow the order of the addTab calls below, and HelpContexts and the page
    // numbers used by showPage rely on that order.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcClient"));
    m_pages->addTab(buildGeneralPage(), QStringLiteral("General"));
    m_pages->addTab(buildCorporatePage(), QStringLiteral("Corporate"));
    m_pages->addTab(buildContactsPage(), QStringLiteral("Contacts"));
    m_pages->addTab(buildStateIdPage(), QStringLiteral("State ID"));
    m_pages->addTab(buildW2SetupPage(), QStringLiteral("W-2 Setup"));
    m_pages->addTab(build1098SetupPage(), QStringLiteral("1098 Setup"));
    m_pages->addTab(build1098TPage(), QStringLiteral("1098-T Instructions"));
    m_pages->addTab(buildCustomizePage(), QStringLiteral("Customize"));
    // Called once the edits of every page exist.
    BeepOnRefusedInputs(this);
    // These two tabs stay hidden until applyPageRequests asks for them.
    m_pages->setTabVisible(pg1098TInstructions, false);
    m_pages->setTabVisible(pgCustomize, false);
    // Each change of tab runs pageShown inside runCommand.
    connect(m_pages, &QTabWidget::currentChanged, this,
            [this](int index) { runCommand([this, index] { pageShown(index); }); });
    layout->addWidget(m_pages);

    auto* buttons = new QHBoxLayout;
    m_modePicture = new QLabel(this);
    m_modePicture->setObjectName(QStringLiteral("imMode"));
    // The tab step buttons do what Page Up and Page Down do in eventFilter.
    m_priorTab = NewTabStepButton(TabStep::Prior, this);
    m_priorTab->setObjectName(QStringLiteral("btPriorTab"));
    SetHint(m_priorTab, QStringLiteral("Prior tab~(Page Up)|"));
    m_nextTab = NewTabStepButton(TabStep::Next, this);
    m_nextTab->setObjectName(QStringLiteral("btNextTab"));
    SetHint(m_nextTab, QStringLiteral("Next tab~(Page Down)|"));
    m_notes = new QPushButton(QStringLiteral("Client &notes..."), this);
    m_notes->setObjectName(QStringLiteral("btNotes"));
    m_password = new QPushButton(QStringLiteral("&Password..."), this);
    m_password->setObjectName(QStringLiteral("btPassword"));
    SetHint(
        m_password,
        QStringLiteral("Enter or change the password~required for the deletion of this filer|"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btOK"));
    // OK is the default button. The others lose auto-default below, so Enter in an edit presses OK
    // and no other button.
    m_ok->setDefault(true);
    m_applyButton = new QPushButton(QStringLiteral("&Apply"), this);
    m_applyButton->setObjectName(QStringLiteral("btApply"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btCancel"));
    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_help->setObjectName(QStringLiteral("btHelp"));
    for (QPushButton* button : {m_notes, m_password, m_applyButton, m_cancel, m_help})
        button->setAutoDefault(false);
    buttons->addWidget(m_modePicture);
    buttons->addWidget(m_priorTab);
    buttons->addWidget(m_nextTab);
    buttons->addWidget(m_notes);
    buttons->addWidget(m_password);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_applyButton);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    layout->addLayout(buttons);

    // Each click handler is wrapped by guarded.
    connect(m_priorTab, &QPushButton::clicked, this, guarded([this] { PriorPage(); }));
    connect(m_nextTab, &QPushButton::clicked, this, guarded([this] { NextPage(); }));
    connect(m_notes, &QPushButton::clicked, this, guarded([this] { NotesClick(); }));
    connect(m_password, &QPushButton::clicked, this, guarded([this] { PasswordClick(); }));
    connect(m_ok, &QPushButton::clicked, this, guarded([this] { SaveClient(false); }));
    connect(m_applyButton, &QPushButton::clicked, this, guarded([this] { SaveClient(true); }));
    // Cancel goes straight to reject, which runs its own checks inside runCommand.
    connect(m_cancel, &QPushButton::clicked, this, &TqyClient::reject);
    connect(m_help, &QPushButton::clicked, this, guarded([this] { HelpClick(); }));

    // Leaving the id edit or the name-control edit runs IdExit. m_nameControl exists here because
    // buildGeneralPage ran above.
    onExit(m_id, [this] { IdExit(); });
    onExit(m_nameControl, [this] { IdExit(); });

    // The capitalisation setting applies to the name, address and contact edits that are not
    // forced to upper case.
    for (const char* name :
         {"edName1", "edName2", "edStreet1", "edStreet2", "edCity", "edCorporateName1",
          "edCorporateName2", "edCorporateStreet1", "edCorporateStreet2", "edCorporateCity",
          "edContactForQuestions", "edContact", "edForeignState"})
        if (auto* edit = findChild<QLineEdit*>(QLatin1String(name)))
            edit->setProperty("capitalize", ctx().prefs.CapitalizeFirst);
    // The starting size of the dialog.
    resize(640, 560);
}

// Filer name, transfer agent flag, name control, TIN and its type, routing number, office code,
// the filing flags, and an address group whose domestic and foreign controls swap places.
QWidget* TqyClient::buildGeneralPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    m_name1 = textEdit(QStringLiteral("edName1"), QStringLiteral("Name1"), 40);
    m_name2 = textEdit(QStringLiteral("edName2"), QStringLiteral("Name2"), 40,
                       QStringLiteral("Name line 2~(or transfer agent)|"));
    m_transferAgent = checkBox(QStringLiteral("&Transfer Agent (on name line 2 above)"),
                               QStringLiteral("TransferAgent"));
    m_nameControl = textEdit(
        QStringLiteral("edNameControl"), QStringLiteral("NameControl"), 4,
        QStringLiteral("The Filer's Name Control can be obtained only from the mail label on the "
                       "Package 1099 that is mailed to most payers each December.|"));
    // ".*" refuses nothing; this validator only converts the text to upper case.
    m_nameControl->setValidator(new PictureValidator(QStringLiteral(".*"), true, m_nameControl));
    m_tin = textEdit(QStringLiteral("edTIN"), QStringLiteral("TIN"), 9,
                     QStringLiteral("Enter as 9 digits~(no dashes)|"));
    m_tin->setValidator(new PictureValidator(NineDigits, true, m_tin));
    m_tinType = new QComboBox(page);
    m_tinType->setObjectName(QStringLiteral("cbTINType"));
    m_tinType->addItems({QStringLiteral("SSN"), QStringLiteral("EIN"), QStringLiteral("N/A")});
    // The stored values are listed in the same order as the items, so item i stores value i.
    m_binder->bind(m_tinType, QStringLiteral("TINType"), Kind::Choice,
                   {QStringLiteral("SSN"), QStringLiteral("EIN"), QStringLiteral("N/A")});
    // Runs after the binder writes TINType. Choosing "N/A" clears any TIN already stored, and
    // applyRules disables the TIN edit.
    m_binder->bindingOf(m_tinType)->afterWrite = [this] {
        // "N/A" has no number to keep.
        if (fieldText(QStringLiteral("TINType")) == QLatin1String("N/A") &&
            !fieldText(QStringLiteral("TIN")).isEmpty())
            setField(QStringLiteral("TIN"), QString());
    };
    m_rtn = textEdit(QStringLiteral("edRTN"), QStringLiteral("RTN"), 13,
                     QStringLiteral("Optional Routing and Transit Number~to be printed only on "
                                    "Form 1099-INT|"));
    m_rtn->setValidator(new PictureValidator(QStringLiteral(".*"), true, m_rtn));
    QLineEdit* office =
        textEdit(QStringLiteral("edOfficeCode"), QStringLiteral("OfficeCode"), 4,
                 QStringLiteral("Optional office code for filer's with multiple locations~(Code is "
                                "reported to IRS when filing electronically)|"));
    office->setValidator(new PictureValidator(QStringLiteral(".*"), true, office));

    // Kept so that applyRules can grey the caption together with the TIN edit.
    m_tinLabel = label(QStringLiteral("Taxpayer ID"), m_tin);
    grid->addWidget(label(QStringLiteral("Filer's &Name"), m_name1), 0, 0);
    grid->addWidget(m_name1, 0, 1, 1, 3);
    grid->addWidget(m_name2, 1, 1, 1, 3);
    grid->addWidget(m_transferAgent, 2, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Filer's Name Control"), m_nameControl), 3, 0);
    grid->addWidget(m_nameControl, 3, 1);
    grid->addWidget(m_tinLabel, 4, 0);
    grid->addWidget(m_tin, 4, 1);
    grid->addWidget(label(QStringLiteral("TIN Type"), m_tinType), 4, 2);
    grid->addWidget(m_tinType, 4, 3);
    grid->addWidget(label(QStringLiteral("Routing && Transit"), m_rtn), 5, 0);
    grid->addWidget(m_rtn, 5, 1);
    grid->addWidget(label(QStringLiteral("Office"), office), 5, 2);
    grid->addWidget(office, 5, 3);

    auto* flags = new QGridLayout;
    flags->addWidget(checkBox(QStringLiteral("Combined Fed/State Filer"), QStringLiteral("CFSP")),
                     0, 0);
    flags->addWidget(checkBox(QStringLiteral("Final Return"), QStringLiteral("FinalReturn")), 0, 1);
    flags->addWidget(checkBox(QStringLiteral("Corrected Returns Only"),
                              QStringLiteral("CorrectedReturns"),
                              QStringLiteral("Indicates a Correction Client|")),
                     1, 0);
    flags->addWidget(
        checkBox(QStringLiteral("Corrected Address"), QStringLiteral("CorrectedAddress")), 1, 1);
    // The hint names the tax year from AppContext::taxYear().
    flags->addWidget(
        checkBox(QStringLiteral("Terminating Business"), QStringLiteral("MMREFTermBusiness"),
                 QStringLiteral("Indicates if this filer has terminated business in ") +
                     AppContext::taxYear() + QLatin1Char('|')),
        2, 0);
    flags->addWidget(checkBox(QStringLiteral("Foreign Address"), QStringLiteral("Foreign")), 2, 1);
    grid->addLayout(flags, 6, 0, 1, 4);

    m_address = new QGroupBox(QStringLiteral("Address"), page);
    m_address->setObjectName(QStringLiteral("gbAddress"));
    auto* address = new QGridLayout(m_address);
    QLineEdit* street1 = textEdit(QStringLiteral("edStreet1"), QStringLiteral("Street1"), 40);
    QLineEdit* street2 = textEdit(QStringLiteral("edStreet2"), QStringLiteral("Street2"), 40);
    m_city = textEdit(QStringLiteral("edCity"), QStringLiteral("City"), 25);
    m_cityLabel = label(QStringLiteral("City"), m_city);
    QLineEdit* state = textEdit(QStringLiteral("edState"), QStringLiteral("State"), 2);
    state->setValidator(new PictureValidator(QStringLiteral("[A-Z]{2}"), true, state));
    QLineEdit* zip = textEdit(QStringLiteral("edZip"), QStringLiteral("Zip"), 5);
    zip->setValidator(new PictureValidator(QStringLiteral("\\d{5}"), true, zip));
    QLineEdit* zipExt = textEdit(QStringLiteral("edZipExt"), QStringLiteral("ZipExt"), 4);
    zipExt->setValidator(new PictureValidator(QStringLiteral("\\d{4}"), true, zipExt));
    for (QLineEdit* edit : {state, zip, zipExt})
        edit->setProperty("Tag", AutoAdvanceTag);
    QLabel* stateLabel = label(QStringLiteral("State"), state);
    QLabel* zipLabel = label(QStringLiteral("ZIP"), zip);
    QLabel* extLabel = label(QStringLiteral("+4"), zipExt);
    // setAddressLayout hides these controls when the address is foreign.
    m_domesticOnly = {state, zip, zipExt, stateLabel, zipLabel, extLabel};

    const QString ssaHint = QStringLiteral(
        "This value is used for SSA electronic filing~(you must still enter an address above)|");
    QLineEdit* foreignState = textEdit(QStringLiteral("edForeignState"),
                                       QStringLiteral("MMREFForeignState"), 23, ssaHint);
    QLineEdit* postalCode =
        textEdit(QStringLiteral("edPostalCode"), QStringLiteral("MMREFPostalCode"), 15, ssaHint);
    // codes runs parallel to the combo items, with an empty code for the first, blank item. The
    // binder stores codes[i] for item i, and each item's text is the code followed by the country
    // name.
    auto* country = new QComboBox(m_address);
    country->setObjectName(QStringLiteral("cbCountryCode"));
    QStringList codes{QString()};
    country->addItem(QString());
    // Without an open current-year database the list holds only the blank item.
    if (m_dm.CurrentYear().isOpen()) {
        Table countries(m_dm.CurrentYear(), QStringLiteral("Country"));
        countries.setIndexName(QStringLiteral("IX_COUNTRY"));
        countries.open();
        for (countries.first(); !countries.eof(); countries.next()) {
            // The code is trimmed so that the stored value carries no padding.
            const QString code = TrimText(countries.fieldByName(QStringLiteral("Code")).asString());
            codes << code;
            country->addItem(code + QStringLiteral("  ") +
                             countries.fieldByName(QStringLiteral("Country")).asString());
        }
    }
    m_binder->bind(country, QStringLiteral("MMREFCountryCode"), Kind::Choice, codes);
    QLabel* foreignStateLabel = label(QStringLiteral("Foreign State or Province"), foreignState);
    QLabel* postalLabel = label(QStringLiteral("Postal Code"), postalCode);
    QLabel* countryLabel = label(QStringLiteral("CC"), country);
    auto* foreignNote = new QLabel(
        QStringLiteral("Enter the foreign city line as it is to be printed."), m_address);
    foreignNote->setObjectName(QStringLiteral("lbForeignNote"));
    // Shown only for a foreign general address. The Corporate page has no such group.
    m_foreignOnly = {foreignState, postalCode,   country,    foreignStateLabel,
                     postalLabel,  countryLabel, foreignNote};

    address->addWidget(label(QStringLiteral("Street"), street1), 0, 0);
    address->addWidget(street1, 0, 1, 1, 5);
    address->addWidget(street2, 1, 1, 1, 5);
    address->addWidget(m_cityLabel, 2, 0);
    address->addWidget(m_city, 2, 1);
    address->addWidget(stateLabel, 2, 2);
    address->addWidget(state, 2, 3);
    address->addWidget(zipLabel, 2, 4);
    auto* zipRow = new QHBoxLayout;
    zipRow->addWidget(zip);
    zipRow->addWidget(extLabel);
    zipRow->addWidget(zipExt);
    address->addLayout(zipRow, 2, 5);
    address->addWidget(foreignStateLabel, 3, 0);
    address->addWidget(foreignState, 3, 1);
    address->addWidget(postalLabel, 3, 2);
    address->addWidget(postalCode, 3, 3);
    address->addWidget(countryLabel, 3, 4);
    address->addWidget(country, 3, 5);
    address->addWidget(foreignNote, 4, 0, 1, 6);
    grid->addWidget(m_address, 7, 0, 1, 4);
    grid->setRowStretch(8, 1);

    clearTransferAgentWhenBlank(m_name2, QStringLiteral("TransferAgent"));
    return page;
}

void TqyClient::clearTransferAgentWhenBlank(QLineEdit* name2, const QString& flagField)
{
    // A transfer agent is named on line 2: a blank line 2 names none.
    onExit(name2, [this, name2, flagField] {
        if (TrimText(name2->text()).isEmpty() && m_dm.Client.fieldByName(flagField).asBool()) {
            ensureEditing();
            setField(flagField, false);
        }
    });
}

// The corporate identity of the TIN holder, with its own name lines, transfer agent flag, "Report
// to IRS" flag and an address whose domestic controls hide for a foreign address.
QWidget* TqyClient::buildCorporatePage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* info = new QLabel(
        QStringLiteral("This page identifies the entity of the Taxpayer ID when it differs from "
                       "the General information. When \"Report to IRS\" is checked, the Corporate "
                       "information is reported electronically instead of the General "
                       "information."),
        page);
    info->setWordWrap(true);
    // pageShown fills this label with the General page's TIN, formatted by FormatTIN; it cannot be
    // edited here.
    m_corporateTin = new QLabel(page);
    m_corporateTin->setObjectName(QStringLiteral("lbCorporateTIN"));
    m_corporateName1 =
        textEdit(QStringLiteral("edCorporateName1"), QStringLiteral("CorporateName1"), 40);
    m_corporateName2 =
        textEdit(QStringLiteral("edCorporateName2"), QStringLiteral("CorporateName2"), 40,
                 QStringLiteral("Name line 2~(or transfer agent)|"));
    m_corporateTransferAgent = checkBox(QStringLiteral("&Transfer Agent (on name line 2 above)"),
                                        QStringLiteral("CorporateTransferAgent"));
    QCheckBox* reportToIrs =
        checkBox(QStringLiteral("Report to IRS"), QStringLiteral("CorporateApplies"),
                 QStringLiteral("Reports Corporate information to the IRS, when checked.|"));
    grid->addWidget(info, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Taxpayer ID:"), page), 1, 0);
    grid->addWidget(m_corporateTin, 1, 1);
    grid->addWidget(reportToIrs, 1, 3);
    grid->addWidget(label(QStringLiteral("Corporate &Name"), m_corporateName1), 2, 0);
    grid->addWidget(m_corporateName1, 2, 1, 1, 3);
    grid->addWidget(m_corporateName2, 3, 1, 1, 3);
    grid->addWidget(m_corporateTransferAgent, 4, 1, 1, 3);

    auto* box = new QGroupBox(QStringLiteral("Address"), page);
    auto* address = new QGridLayout(box);
    QLineEdit* street1 =
        textEdit(QStringLiteral("edCorporateStreet1"), QStringLiteral("CorporateStreet1"), 40);
    QLineEdit* street2 =
        textEdit(QStringLiteral("edCorporateStreet2"), QStringLiteral("CorporateStreet2"), 40);
    m_corporateCity =
        textEdit(QStringLiteral("edCorporateCity"), QStringLiteral("CorporateCity"), 25);
    m_corporateCityLabel = label(QStringLiteral("City"), m_corporateCity);
    QLineEdit* state =
        textEdit(QStringLiteral("edCorporateState"), QStringLiteral("CorporateState"), 2);
    state->setValidator(new PictureValidator(QStringLiteral("[A-Z]{2}"), true, state));
    QLineEdit* zip = textEdit(QStringLiteral("edCorporateZip"), QStringLiteral("CorporateZip"), 5);
    zip->setValidator(new PictureValidator(QStringLiteral("\\d{5}"), true, zip));
    QLineEdit* zipExt =
        textEdit(QStringLiteral("edCorporateZipExt"), QStringLiteral("CorporateZipExt"), 4);
    zipExt->setValidator(new PictureValidator(QStringLiteral("\\d{4}"), true, zipExt));
    for (QLineEdit* edit : {state, zip, zipExt})
        edit->setProperty("Tag", AutoAdvanceTag);
    QLabel* stateLabel = label(QStringLiteral("State"), state);
    QLabel* zipLabel = label(QStringLiteral("ZIP"), zip);
    QLabel* extLabel = label(QStringLiteral("+4"), zipExt);
    // setAddressLayout(true, …) hides these controls for a foreign corporate address. No
    // foreign-only controls are shown in their place.
    m_corporateDomesticOnly = {state, zip, zipExt, stateLabel, zipLabel, extLabel};
    address->addWidget(label(QStringLiteral("Street"), street1), 0, 0);
    address->addWidget(street1, 0, 1, 1, 5);
    address->addWidget(street2, 1, 1, 1, 5);
    address->addWidget(m_corporateCityLabel, 2, 0);
    address->addWidget(m_corporateCity, 2, 1);
    address->addWidget(stateLabel, 2, 2);
    address->addWidget(state, 2, 3);
    address->addWidget(zipLabel, 2, 4);
    auto* zipRow = new QHBoxLayout;
    zipRow->addWidget(zip);
    zipRow->addWidget(extLabel);
    zipRow->addWidget(zipExt);
    address->addLayout(zipRow, 2, 5);
    address->addWidget(
        checkBox(QStringLiteral("Foreign address"), QStringLiteral("CorporateForeign")), 3, 1);
    grid->addWidget(box, 5, 0, 1, 4);
    grid->setRowStretch(6, 1);

    clearTransferAgentWhenBlank(m_corporateName2, QStringLiteral("CorporateTransferAgent"));
    return page;
}

// Three groups: the contact for questions on information returns, the W-3 contact with a button
// that copies the first contact into it, and fax and e-mail.
QWidget* TqyClient::buildContactsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // Each telephone edit holds 15 characters, enough for "(330) 555-1234". It uses the telephone
    // picture, formatting bare digits when left and letting bare digits be typed.
    const auto phoneEdit = [this](const char* name, const char* field) {
        QLineEdit* edit = textEdit(QLatin1String(name), QLatin1String(field), 15);
        edit->setValidator(
            new PictureValidator(PhonePattern, false, edit, fixPhone, phoneDigitsTyped));
        return edit;
    };

    auto* returns = new QGroupBox(QStringLiteral("Information Returns"), page);
    auto* returnsGrid = new QGridLayout(returns);
    m_telephoneForQuestions = phoneEdit("edTelephoneForQuestions", "TelephoneForQuestions");
    m_contactForQuestions = textEdit(QStringLiteral("edContactForQuestions"),
                                     QStringLiteral("ContactForQuestions"), 20);
    // applyRules enables this only while the contact's name is not blank.
    m_printContact =
        checkBox(QStringLiteral("Print contact after telephone"), QStringLiteral("PrintContact"));
    returnsGrid->addWidget(label(QStringLiteral("Telephone:"), m_telephoneForQuestions), 0, 0);
    returnsGrid->addWidget(m_telephoneForQuestions, 0, 1);
    returnsGrid->addWidget(label(QStringLiteral("Contact:"), m_contactForQuestions), 1, 0);
    returnsGrid->addWidget(m_contactForQuestions, 1, 1);
    returnsGrid->addWidget(m_printContact, 2, 1);
    returnsGrid->addWidget(
        checkBox(QStringLiteral("Always print telephone number"), QStringLiteral("PrintTelephone")),
        3, 1);
    layout->addWidget(returns);

    m_w3Contact = new QGroupBox(QStringLiteral("W-3 Contact Information"), page);
    m_w3Contact->setObjectName(QStringLiteral("gbW3Contact"));
    auto* w3Grid = new QGridLayout(m_w3Contact);
    QLineEdit* telephone = phoneEdit("edTelephone", "Telephone");
    m_w3ContactName = textEdit(QStringLiteral("edContact"), QStringLiteral("Contact"), 20);
    w3Grid->addWidget(label(QStringLiteral("Telephone:"), telephone), 0, 0);
    w3Grid->addWidget(telephone, 0, 1);
    w3Grid->addWidget(label(QStringLiteral("Contact:"), m_w3ContactName), 1, 0);
    w3Grid->addWidget(m_w3ContactName, 1, 1);
    layout->addWidget(m_w3Contact);
    m_copyContact = new QPushButton(QStringLiteral("&Copy contact information above"), page);
    m_copyContact->setObjectName(QStringLiteral("btCopyContact"));
    m_copyContact->setAutoDefault(false);
    // The button shows only while the focus is in the group.
    keepPlaceWhenHidden(m_copyContact);
    // Hidden at the start; the focusChanged handler in the constructor shows it.
    m_copyContact->setVisible(false);
    connect(m_copyContact, &QPushButton::clicked, this, guarded([this] { CopyContactClick(); }));
    w3Grid->addWidget(m_copyContact, 2, 1);

    auto* mail = new QGroupBox(QStringLiteral("E-Mail && Fax Information (1096 and W-3)"), page);
    auto* mailGrid = new QGridLayout(mail);
    QLineEdit* fax = phoneEdit("edFax", "Fax");
    QLineEdit* email = textEdit(QStringLiteral("edEMail"), QStringLiteral("EMail"), 30);
    mailGrid->addWidget(label(QStringLiteral("Fax:"), fax), 0, 0);
    mailGrid->addWidget(fax, 0, 1);
    mailGrid->addWidget(label(QStringLiteral("E-Mail:"), email), 1, 0);
    mailGrid->addWidget(email, 1, 1);
    layout->addWidget(mail);
    layout->addStretch();
    return page;
}

// A read-only grid of the client's Csid rows, with entry controls below it: a state list, the
// state id, a tax check box, and Save and Delete.
QWidget* TqyClient::buildStateIdPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* info = new QLabel(
        QStringLiteral("Quillary uses these numbers for state information returns and annual "
                       "wage reports. See Help for the form of each state's number."),
        page);
    info->setWordWrap(true);
    layout->addWidget(info);

    // The model reads the data module's Csid table, which SetCsidClientFilter limits to one client
    // id.
    m_csidModel = new TableModel(m_dm.Csid,
                                 {QStringLiteral("StateIndicator"), QStringLiteral("State"),
                                  QStringLiteral("Description"), QStringLiteral("StateID")},
                                 this);
    m_csidModel->setColumnTitle(0, QStringLiteral("Tax"));
    m_csidModel->setColumnTitle(1, QStringLiteral("ST"));
    m_csidModel->setColumnTitle(2, QStringLiteral("Name"));
    m_csidModel->setColumnTitle(3, QStringLiteral("State ID"));
    // The name is calculated, for the cursor's current row only: every row names its own state.
    m_csidModel->setColumnText(2, [](Table& csid, int row) {
        return StateNameOf(
            csid.valueAt(row, csid.fieldByName(QStringLiteral("State")).index()).toString());
    });
    // The grid is not edited in place: rows change through the entry controls and Save.
    m_csidGrid = new QTableView(page);
    m_csidGrid->setObjectName(QStringLiteral("grStateIds"));
    m_csidGrid->setModel(m_csidModel);
    m_csidGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_csidGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_csidGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_csidGrid->verticalHeader()->hide();
    m_csidGrid->horizontalHeader()->setStretchLastSection(true);
    // Moving the grid's current row moves the model's current row, so Delete and a double click
    // act on the selected row.
    connect(m_csidGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    runCommand([this, row = current.row()] { m_csidModel->setCurrentRow(row); });
            });
    connect(m_csidGrid, &QTableView::doubleClicked, this,
            guarded([this] { StateGridDoubleClick(); }));
    layout->addWidget(m_csidGrid);

    auto* entry = new QGridLayout;
    // Each item reads like "OH  Ohio" and carries the trimmed code as its data, which is what
    // chosenState() returns.
    auto* states = new StateCombo(page);
    m_state = states;
    m_state->setObjectName(QStringLiteral("cbState"));
    if (m_dm.CurrentYear().isOpen()) {
        Table list(m_dm.CurrentYear(), QStringLiteral("States"));
        list.setIndexName(QStringLiteral("STATES"));
        list.open();
        for (list.first(); !list.eof(); list.next()) {
            const QString id = TrimText(list.fieldByName(QStringLiteral("Id")).asString());
            m_state->addItem(id + QStringLiteral("  ") +
                                 list.fieldByName(QStringLiteral("Name")).asString(),
                             id);
        }
    }
    // Starts with no selection, so chosenState() is empty and Save is disabled.
    m_state->setCurrentIndex(-1);
    states->onPopup = [this] {
        m_stateListOpen = true;
        updateStateButtons();
    };
    // A pick closes the open-list flag, names the chosen state in the tax box's tooltip and
    // re-checks the buttons.
    connect(m_state, &QComboBox::activated, this, [this] {
        m_stateListOpen = false;
        m_stateTax->setToolTip(QStringLiteral("Indicates whether or not wages are taxable in ") +
                               chosenState());
        updateStateButtons();
    });
    m_stateId = new QLineEdit(page);
    m_stateId->setObjectName(QStringLiteral("edStateID"));
    // State ids are free text of up to 15 characters.
    m_stateId->setMaxLength(15);
    m_stateTax = new QCheckBox(page);
    m_stateTax->setObjectName(QStringLiteral("ckStateTax"));
    m_stateTaxLabel = label(QStringLiteral("Tax"), m_stateTax);
    m_stateSave = new QPushButton(QStringLiteral("&Save"), page);
    m_stateSave->setObjectName(QStringLiteral("btStateSave"));
    m_stateSave->setAutoDefault(false);
    m_stateDelete = new QPushButton(QStringLiteral("&Delete"), page);
    m_stateDelete->setObjectName(QStringLiteral("btStateDelete"));
    m_stateDelete->setAutoDefault(false);
    connect(m_stateSave, &QPushButton::clicked, this, guarded([this] { StateSaveClick(); }));
    connect(m_stateDelete, &QPushButton::clicked, this, guarded([this] { StateDeleteClick(); }));

    entry->addWidget(label(QStringLiteral("State"), m_state), 0, 0);
    entry->addWidget(label(QStringLiteral("State ID Number"), m_stateId), 0, 1);
    entry->addWidget(m_stateTaxLabel, 0, 2);
    entry->addWidget(m_state, 1, 0);
    entry->addWidget(m_stateId, 1, 1);
    entry->addWidget(m_stateTax, 1, 2);
    entry->addWidget(m_stateSave, 1, 3);
    entry->addWidget(m_stateDelete, 1, 4);
    layout->addLayout(entry);

    // Leaving the list loads the id and tax flag of an existing row for the chosen state.
    onExit(m_state, [this] { StateListExit(); });
    // Entering the state id edit shows the balloon for the chosen state, if that state has one.
    onEnter(m_stateId, [this] {
        const QString state = chosenState();
        for (const StateBalloon& balloon : StateBalloons)
            if (state == QLatin1String(balloon.state))
                ctx().shell().showBalloon(QLatin1String(balloon.title),
                                          QLatin1String(balloon.text));
    });
    onExit(m_stateId, [] { ctx().shell().showBalloon(QString(), QString()); });
    // The Tax caption turns red while the check box has the focus, since the box itself has no
    // caption.
    onEnter(m_stateTax, [this] { m_stateTaxLabel->setStyleSheet(QStringLiteral("color: red")); });
    onExit(m_stateTax, [this] { m_stateTaxLabel->setStyleSheet(QString()); });
    return page;
}

// W-2 and W-3 settings: FICA, the establishment number, other EIN and control numbers, the
// employer kind, the tax jurisdiction, agent details and third-party sick pay.
QWidget* TqyClient::buildW2SetupPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    QLineEdit* establishment = textEdit(QStringLiteral("edEstablishmentNumber"),
                                        QStringLiteral("W2EstablishmentNumber"), 4);
    establishment->setValidator(new PictureValidator(QStringLiteral(".*"), true, establishment));
    QLineEdit* otherEin = textEdit(QStringLiteral("edOtherEIN"), QStringLiteral("W3OtherEIN"), 9);
    otherEin->setValidator(new PictureValidator(NineDigits, true, otherEin));

    auto* left = new QGridLayout;
    left->addWidget(checkBox(QStringLiteral("Compute FICA"), QStringLiteral("W2ComputeFICA")), 0, 0,
                    1, 2);
    left->addWidget(label(QStringLiteral("Est #"), establishment), 1, 0);
    left->addWidget(establishment, 1, 1);
    left->addWidget(label(QStringLiteral("Other EIN"), otherEin), 2, 0);
    left->addWidget(otherEin, 2, 1);
    left->addWidget(checkBox(QStringLiteral("Assign employee \"Control\" numbers"),
                             QStringLiteral("W2SetControl")),
                    3, 0, 1, 2);
    left->addWidget(checkBox(QStringLiteral("Suppress printing employee's full name"),
                             QStringLiteral("W2SuppressFullName")),
                    4, 0, 1, 2);
    grid->addLayout(left, 0, 0);
    // Each radio group pairs a caption with the single-letter value that it stores.
    grid->addWidget(m_binder->radioGroup(
                        QStringLiteral(" &Kind of Employer "), QStringLiteral("W2TypeOfEmployer"),
                        {{QStringLiteral("Agriculture (943)"), QStringLiteral("A")},
                         {QStringLiteral("Household (Sch H)"), QStringLiteral("H")},
                         {QStringLiteral("Military"), QStringLiteral("M")},
                         {QStringLiteral("MQGE"), QStringLiteral("Q")},
                         {QStringLiteral("Railroad (CT-1)"), QStringLiteral("X")},
                         {QStringLiteral("Regular (941)"), QStringLiteral("R")},
                         {QStringLiteral("Regular (944)"), QStringLiteral("F")}}),
                    0, 1);
    grid->addWidget(
        m_binder->radioGroup(QStringLiteral(" Tax &Jurisdiction "), QStringLiteral("MMREFTaxCode"),
                             {{QStringLiteral("Virgin Islands"), QStringLiteral("V")},
                              {QStringLiteral("Guam"), QStringLiteral("G")},
                              {QStringLiteral("American Samoa"), QStringLiteral("S")},
                              {QStringLiteral("N. Mariana Islands"), QStringLiteral("N")},
                              {QStringLiteral("Puerto Rico"), QStringLiteral("P")},
                              {QStringLiteral("None of the above"), QStringLiteral("?")}}),
        0, 2);

    // Choosing "Does not apply" ("?") makes applyRules disable the agent EIN group.
    QGroupBox* agent = m_binder->radioGroup(
        QStringLiteral(" A&gent Information "), QStringLiteral("MMREFAgentIndicator"),
        {{QStringLiteral("2678 Agent"), QStringLiteral("1")},
         {QStringLiteral("Common Paymaster"), QStringLiteral("2")},
         {QStringLiteral("3504 Agent"), QStringLiteral("3")},
         {QStringLiteral("Does not apply"), QStringLiteral("?")}});
    m_agentGroup = new QGroupBox(QStringLiteral("Agent"), page);
    m_agentGroup->setObjectName(QStringLiteral("gbAgent"));
    auto* agentGrid = new QGridLayout(m_agentGroup);
    QLineEdit* agentFor =
        textEdit(QStringLiteral("edAgentForEIN"), QStringLiteral("MMREFAgentForEIN"), 9);
    agentFor->setValidator(new PictureValidator(NineDigits, true, agentFor));
    QLineEdit* agentEin =
        textEdit(QStringLiteral("edAgentEIN"), QStringLiteral("MMREFAgentEIN"), 9);
    agentEin->setValidator(new PictureValidator(NineDigits, true, agentEin));
    agentGrid->addWidget(label(QStringLiteral("Agent For EIN"), agentFor), 0, 0);
    agentGrid->addWidget(agentFor, 0, 1);
    agentGrid->addWidget(label(QStringLiteral("Agent's EIN"), agentEin), 1, 0);
    agentGrid->addWidget(agentEin, 1, 1);
    grid->addWidget(agent, 1, 0);
    grid->addWidget(m_agentGroup, 1, 1);

    auto* sickPay = new QGridLayout;
    QLineEdit* withheld =
        textEdit(QStringLiteral("edSickPayWH"), QStringLiteral("W3ThirdPartySickPayWH"), 20);
    // The binding is changed to Money after textEdit bound it as Text, so the editingFinished
    // handler in textEdit skips this edit.
    withheld->setValidator(new PictureValidator(MoneyPattern, false, withheld));
    m_binder->bindingOf(withheld)->kind = Kind::Money;
    sickPay->addWidget(checkBox(QStringLiteral("Filer is a third-party sick pay payer"),
                                QStringLiteral("W3ThirdPartySickPayPayer")),
                       0, 0, 1, 2);
    sickPay->addWidget(label(QStringLiteral("Income tax withheld"), withheld), 1, 0);
    sickPay->addWidget(withheld, 1, 1);
    grid->addLayout(sickPay, 1, 2);
    grid->setRowStretch(2, 1);
    return page;
}

// Co-op housing totals for Form 1098: total shares, four money amounts, and two printing flags.
QWidget* TqyClient::build1098SetupPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* info = new QLabel(
        QStringLiteral("A cooperative housing corporation enters its totals here. The Apportion "
                       "command of Form 1098's File menu divides them among the "
                       "tenant-stockholders by their shares."),
        page);
    info->setWordWrap(true);
    grid->addWidget(info, 0, 0, 1, 2);
    m_totalShares = textEdit(QStringLiteral("edTotalShares"), QStringLiteral("T98TotalShares"), 20);
    // Up to 12 whole digits and 6 decimals, such as "1500.125"; the binding becomes Float.
    m_totalShares->setValidator(
        new PictureValidator(QStringLiteral("\\d{0,12}(?:\\.\\d{0,6})?"), false, m_totalShares));
    m_binder->bindingOf(m_totalShares)->kind = Kind::Float;
    grid->addWidget(label(QStringLiteral("Total shares:"), m_totalShares), 1, 0);
    grid->addWidget(m_totalShares, 1, 1);
    int row = 2;
    // Each amount edit is named "ed" plus its field, e.g. "edT98Amortization", and is bound as
    // Money.
    for (const auto& [caption, field] : {std::pair{"Mortgage interest:", "T98MortgageInterest"},
                                         std::pair{"Real estate taxes:", "T98RealEstateTaxes"},
                                         std::pair{"Amortization:", "T98Amortization"},
                                         std::pair{"Capital reserve:", "T98CapitalReserve"}}) {
        QLineEdit* amount =
            textEdit(QStringLiteral("ed") + QLatin1String(field), QLatin1String(field), 20);
        amount->setValidator(new PictureValidator(MoneyPattern, false, amount));
        m_binder->bindingOf(amount)->kind = Kind::Money;
        grid->addWidget(label(QLatin1String(caption), amount), row, 0);
        grid->addWidget(amount, row, 1);
        ++row;
    }
    // Each row++ puts the next check box on its own row below the amounts. The final value of row
    // gets the stretch.
    grid->addWidget(checkBox(QStringLiteral("Suppress printing apartment number"),
                             QStringLiteral("T98SuppressApartment")),
                    row++, 0, 1, 2);
    grid->addWidget(checkBox(QStringLiteral("Print apartment ownership information"),
                             QStringLiteral("T98PrintOwnership")),
                    row++, 0, 1, 2);
    grid->setRowStretch(row, 1);
    return page;
}

// A free-text memo bound to the 1098TInstructions field; its tab shows only when applyPageRequests
// asks for it.
QWidget* TqyClient::build1098TPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    m_instructions = new QPlainTextEdit(page);
    m_instructions->setObjectName(QStringLiteral("meInstructions"));
    m_binder->bind(m_instructions, QStringLiteral("1098TInstructions"), Kind::Memo);
    layout->addWidget(m_instructions);
    layout->addWidget(new QLabel(QStringLiteral("NOTE: Instructions print on Copy B of Form "
                                                "1098-T, provided the GDI interface is used."),
                                 page));
    return page;
}

// A check box that suppresses instructions, and two clickable pictures whose captions applyRules
// sets from that flag; clicking a picture opens the catalogue for its stock.
QWidget* TqyClient::buildCustomizePage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    m_suppressInstructions =
        checkBox(QStringLiteral("Suppress Instructions"), QStringLiteral("SuppressInstructionsA"));
    grid->addWidget(m_suppressInstructions, 0, 0, 1, 2);
    // Boxed, centred, at least 160 by 120, with a pointing-hand cursor to mark it as clickable.
    const auto picture = [page](const char* name) {
        auto* image = new QLabel(page);
        image->setObjectName(QLatin1String(name));
        image->setFrameShape(QFrame::Box);
        image->setAlignment(Qt::AlignCenter);
        image->setMinimumSize(160, 120);
        image->setCursor(Qt::PointingHandCursor);
        return image;
    };
    m_pressureSeal = picture("imPressureSeal");
    m_onePerPage = picture("imOnePerPage");
    grid->addWidget(new QLabel(QStringLiteral("Pressure Seal Forms"), page), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("One Recipient/Page"), page), 1, 1);
    grid->addWidget(m_pressureSeal, 2, 0);
    grid->addWidget(m_onePerPage, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Use form stock ") + PressureSealStock, page), 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("Use form stock ") + OnePerPageStock, page), 3, 1);
    grid->setRowStretch(4, 1);
    // Clicks on the pictures reach eventFilter, which opens the catalogue and consumes the press.
    m_pressureSeal->installEventFilter(this);
    m_onePerPage->installEventFilter(this);
    return page;
}

// Creates a line edit owned by the dialog, limits its length, adds the hint and binds it to the
// field as Text.
QLineEdit* TqyClient::textEdit(const QString& objectName, const QString& field, int maxLength,
                               const QString& hint)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    edit->setMaxLength(maxLength);
    if (!hint.isEmpty())
        SetHint(edit, hint);
    m_binder->bind(edit, field, Kind::Text);
    // A picture completed when the edit is left (a telephone number) arrives here.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
        // Edits rebound as Money or Float after creation no longer have Kind::Text here and are
        // skipped.
        const Binding* binding = m_binder->bindingOf(edit);
        if (binding && binding->kind == Kind::Text && !m_binder->loading() &&
            edit->text() != fieldText(binding->field))
            m_binder->userChangedGuarded(edit);
    });
    return edit;
}

// The object name is "ck" followed by the field, which the capitalisation loop and tests can find.
QCheckBox* TqyClient::checkBox(const QString& caption, const QString& field, const QString& hint)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QStringLiteral("ck") + field);
    if (!hint.isEmpty())
        SetHint(box, hint);
    m_binder->bind(box, field, Kind::Check);
    return box;
}

// Clicking the caption moves the focus to its buddy control.
QLabel* TqyClient::label(const QString& caption, QWidget* buddy)
{
    auto* text = new QLabel(caption, this);
    FocusOnCaptionClick(text, buddy);
    return text;
}

// The handler runs on a FocusOut of the widget, queued through m_exits by eventFilter.
void TqyClient::onExit(QWidget* widget, std::function<void()> handler)
{
    m_exitHandlers.insert(widget, std::move(handler));
}

// The handler runs on a FocusIn of the widget, deferred by eventFilter to the next turn of the
// event loop.
void TqyClient::onEnter(QWidget* widget, std::function<void()> handler)
{
    m_enterHandlers.insert(widget, std::move(handler));
}

// Runs the queued exit handlers now and reports whether any of them dropped the record. If IdExit
// calls cancelRecord, m_recordsDropped goes from 0 to 1 and the call returns false.
bool TqyClient::runPendingExits()
{
    const int dropped = m_recordsDropped;
    m_exits.runPending();
    return m_recordsDropped == dropped;
}

// --- record and controls --------------------------------------------------------------------

bool TqyClient::editing() const
{
    return m_binder->editing();
}

// Throws EAbort once a close has been requested, so no edit starts on a record that is about to be
// dropped. An edit already open is left as it is.
void TqyClient::ensureEditing()
{
    if (m_closeRequest)
        throw EAbort();
    if (!editing())
        m_dm.Client.edit();
}

// Empty while the Client table is not active.
QString TqyClient::fieldText(const QString& field) const
{
    Table& client = m_dm.Client;
    if (!client.isActive())
        return QString();
    return client.fieldByName(field).asString();
}

void TqyClient::setField(const QString& field, const QVariant& value)
{
    m_dm.Client.fieldByName(field).setValue(value);
}

// Finds the control bound to the refused field, switches to the page that contains it and focuses
// it, then shows the message. A field with no bound control only gets the message.
void TqyClient::refuse(const TRefusal& refusal)
{
    if (const Binding* binding = m_binder->bindingOf(refusal.field)) {
        QWidget* control = binding->widget;
        for (int page = 0; page < m_pages->count(); ++page)
            if (m_pages->widget(page)->isAncestorOf(control))
                showPage(page);
        control->setFocus();
    }
    ShowError(refusal.message);
}

// Read from the edit, not the field, so it reflects typing that is not yet stored. SaveClient
// writes it into the Id field.
QString TqyClient::typedId() const
{
    return TrimText(m_id->text());
}

void TqyClient::loadControls()
{
    m_binder->loadControls();
}

// Derives enabled states, the address layouts, the picture captions and the header from the
// current record. It does nothing while the table is closed.
void TqyClient::applyRules()
{
    if (!m_dm.Client.isActive())
        return;
    const bool noTin = fieldText(QStringLiteral("TINType")) == QLatin1String("N/A");
    m_tin->setEnabled(!noTin);
    m_tinLabel->setEnabled(!noTin);
    // These three read the edits' text, not the fields, so they follow what is being typed.
    m_transferAgent->setEnabled(!TrimText(m_name2->text()).isEmpty());
    m_corporateTransferAgent->setEnabled(!TrimText(m_corporateName2->text()).isEmpty());
    m_printContact->setEnabled(!TrimText(m_contactForQuestions->text()).isEmpty());
    const QString agent = TrimText(fieldText(QStringLiteral("MMREFAgentIndicator")));
    // "?" is the "Does not apply" choice of the agent radio group.
    m_agentGroup->setEnabled(agent != QLatin1String("?"));
    setAddressLayout(false, m_dm.Client.fieldByName(QStringLiteral("Foreign")).asBool());
    setAddressLayout(true, m_dm.Client.fieldByName(QStringLiteral("CorporateForeign")).asBool());

    // With instructions suppressed the pictures show the copies printed instead.
    const bool suppress = m_dm.Client.fieldByName(QStringLiteral("SuppressInstructionsA")).asBool();
    m_pressureSeal->setText(suppress ? QStringLiteral("Copy B for Recipient\n\nCopy 2")
                                     : QStringLiteral("Instructions\n\nCopy B for Recipient"));
    m_onePerPage->setText(suppress ? QStringLiteral("Copy 2") : QStringLiteral("Instructions"));
    updateHeader();
}

// Switches one address between the domestic and foreign forms. The city edit is rebound to Street3
// for a foreign address, becomes 40 characters long (25 otherwise), takes the foreign hint and
// caption, and the domestic-only controls hide.
void TqyClient::setAddressLayout(bool corporate, bool foreign)
{
    QLineEdit* city = corporate ? m_corporateCity : m_city;
    QLabel* cityLabel = corporate ? m_corporateCityLabel : m_cityLabel;
    Binding* binding = m_binder->bindingOf(city);
    const QString wanted =
        corporate ? (foreign ? QStringLiteral("CorporateStreet3") : QStringLiteral("CorporateCity"))
                  : (foreign ? QStringLiteral("Street3") : QStringLiteral("City"));
    std::optional<bool>& shown = corporate ? m_corporateForeignLayout : m_foreignLayout;
    // The optional is empty until the first call, so the first call always applies the layout;
    // later calls with the same flag return at once.
    if (shown == foreign)
        return;
    shown = foreign;
    binding->field = wanted;
    for (QWidget* widget : corporate ? m_corporateDomesticOnly : m_domesticOnly)
        widget->setVisible(!foreign);
    if (!corporate)
        for (QWidget* widget : m_foreignOnly)
            widget->setVisible(foreign);
    city->setMaxLength(foreign ? 40 : 25);
    if (foreign)
        SetHint(city, LoadStr(ForeignCityHint));
    else
        city->setToolTip(QString());
    cityLabel->setText(foreign ? LoadStr(ForeignCityCaption) : QStringLiteral("City"));
    cityLabel->setAlignment(foreign ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    city->setProperty("capitalize", ctx().prefs.CapitalizeFirst);
    // Reloads only this binding, so the edit shows the newly bound field's value.
    m_binder->loadControl(*binding);
}

// A locked id can no longer be typed over. The password button works only on a locked id.
void TqyClient::setIdLocked(bool locked)
{
    m_idLocked = locked;
    m_id->setReadOnly(locked);
    m_password->setEnabled(locked);
}

// OK needs an edit in progress and a typed id. While the focus sits in the id or name-control
// edit, whose exit runs IdExit, the record must also have changes.
bool TqyClient::okEnabled() const
{
    if (!editing() || typedId().isEmpty())
        return false;
    const QWidget* focus = focusWidget();
    if (focus == m_id || focus == m_nameControl)
        return m_dm.Client.modified();
    return true;
}

// Apply keeps the dialog open, and only Edit mode offers it.
bool TqyClient::applyEnabled() const
{
    return okEnabled() && m_mode == TClientMode::Edit;
}

// Shows "Close" when nothing is being edited.
QString TqyClient::cancelCaption() const
{
    return editing() ? QStringLiteral("Cancel") : QStringLiteral("Close");
}

// New and Edit take the short part of a string-table hint, and Copy names the source filer.
QString TqyClient::modeHint() const
{
    switch (m_mode) {
    case TClientMode::New:
        return HintShortPart(LoadStr(AddModeHint));
    case TClientMode::Edit:
        return HintShortPart(LoadStr(editing() ? EditModeHint : BrowseModeHint));
    case TClientMode::Copy:
        return QStringLiteral("Copy filer ") + m_sourceId;
    }
    return QString();
}

// Returns while the buttons do not exist yet: buildWindow builds the pages, whose bindings may
// call this, before it creates the buttons.
void TqyClient::updateButtons()
{
    if (!m_ok)
        return;
    m_ok->setEnabled(okEnabled());
    m_applyButton->setEnabled(applyEnabled());
    m_cancel->setText(cancelCaption());
    m_modePicture->setToolTip(modeHint());
    // New and Copy each have their own icon, and Edit shows one icon while editing and another
    // while browsing.
    const QStyle::StandardPixmap picture = m_mode == TClientMode::New    ? QStyle::SP_FileIcon
                                           : m_mode == TClientMode::Copy ? QStyle::SP_FileLinkIcon
                                           : editing() ? QStyle::SP_FileDialogDetailedView
                                                       : QStyle::SP_FileDialogListView;
    m_modePicture->setPixmap(style()->standardIcon(picture).pixmap(16, 16));
    // Notes need the editNotes link and an active Client table.
    m_notes->setEnabled(bool(links.editNotes) && m_dm.Client.isActive());
    m_copyContact->setEnabled(m_dm.Client.isActive());
}

// Returns before the State ID page exists. Save needs the list closed, a state chosen and an id
// typed; Delete needs a Csid row.
void TqyClient::updateStateButtons()
{
    if (!m_stateSave)
        return;
    m_stateSave->setEnabled(!m_stateListOpen && !chosenState().isEmpty() && !typedId().isEmpty());
    m_stateDelete->setEnabled(m_dm.Csid.isActive() && !m_dm.Csid.isEmpty());
    // The Delete hint follows the ConfirmDeletes preference.
    SetHint(m_stateDelete, ctx().prefs.ConfirmDeletes ? QStringLiteral("(with confirmation)|")
                                                      : QStringLiteral("(without confirmation)|"));
}

// The name label is hidden on General, where the name edits themselves show, and the source label
// is hidden when the record has no SourceId.
void TqyClient::updateHeader()
{
    const QString name = fieldText(QStringLiteral("Name1"));
    m_nameLabel->setText(name);
    m_nameLabel->setVisible(currentPage() != pgGeneral);
    const QString source = TrimText(fieldText(QStringLiteral("SourceId")));
    m_sourceLabel->setText(source);
    m_sourceLabel->setVisible(!source.isEmpty());
    m_sourceLabel->setToolTip(QStringLiteral("Filer was copied from Client ID \"") + source +
                              QLatin1Char('"'));
}

// --- modes and showing ----------------------------------------------------------------------

void TqyClient::SetMode(TClientMode mode)
{
    // Reads the id of the register's current row, which Edit uses to find the client and Copy uses
    // as the source.
    m_mode = mode;
    Table& client = m_dm.Client;
    const QString sourceId = m_register.isActive()
                                 ? TrimText(m_register.fieldByName(QStringLiteral("Id")).asString())
                                 : QString();
    switch (mode) {
    case TClientMode::New:
        setWindowTitle(QStringLiteral("New Filer"));
        // An empty client filter for the Csid grid of a client that has no id yet.
        m_dm.SetCsidClientFilter(QString());
        setIdLocked(false);
        break;
    case TClientMode::Edit: {
        setWindowTitle(QStringLiteral("Edit Filer"));
        setIdLocked(true);
        bool found = false;
        // Runs inside runCommand, so a failure of the search leaves found false and is handled
        // like a client that is not found.
        runCommand([&] {
            client.setIndexName(QStringLiteral("CLIENT"));
            // An empty source id is never searched for.
            found = !sourceId.isEmpty() && client.findKey({sourceId});
        });
        if (!found) {
            runCommand([&] {
                ShowError(QStringLiteral("Client ID \"") + sourceId +
                          QStringLiteral("\" no longer found"));
            });
            // The timer closes the dialog on its next tick.
            m_closeRequest = true;
            break;
        }
        // The grid shows only this client's state ids.
        m_dm.SetCsidClientFilter(sourceId);
        break;
    }
    case TClientMode::Copy: {
        m_sourceId = sourceId;
        setWindowTitle(QStringLiteral("Copy Filer (") + sourceId + QLatin1Char(')'));
        setIdLocked(false);
        m_dm.SetCsidClientFilter(QString());
        // runCommand reports whether the block finished. When the insert or the copy fails, the
        // inserted record is cancelled and the dialog is closed.
        const bool copied = runCommand([&] {
            client.insert();
            CopyFromRegister();
            // The question is asked only when the source is not a correction client already, and
            // the answer is stored.
            if (!client.fieldByName(QStringLiteral("CorrectedReturns")).asBool())
                setField(QStringLiteral("CorrectedReturns"),
                         ConfirmQuestion(QStringLiteral("Are you creating a CORRECTION client")));
        });
        if (!copied) {
            client.cancel();
            m_closeRequest = true;
        }
        break;
    }
    }
    // Loads the controls and sets the buttons for the chosen mode.
    loadControls();
    updateButtons();
    updateStateButtons();
}

// Copies each register field that the client table also has, except calculated ones. Null values
// are cleared, and currency goes through asMoney.
void TqyClient::CopyFromRegister()
{
    Table& client = m_dm.Client;
    const QString sourceId = TrimText(m_register.fieldByName(QStringLiteral("Id")).asString());
    for (const FieldDef& def : client.definition().fields) {
        Field* source = m_register.findField(def.name);
        if (!source || source->isCalculated())
            continue;
        Field& target = client.fieldByName(def.name);
        if (source->isNull())
            target.clear();
        else if (def.type == FieldType::Currency)
            target.setAsMoney(source->asMoney());
        else
            target.assign(*source);
    }
    // The copy records its source and never carries the source's passwords.
    setField(QStringLiteral("SourceId"), sourceId);
    setField(QLatin1String(Client_f::DeletionPasswordField), QString());
    for (const QString& field : Client_f::FormPasswordFields())
        setField(field, QString());

    // The source's Csid rows are only remembered here. IdExit writes them under the new id once
    // that id is accepted.
    m_remembered.clear();
    Table rows(m_dm.CurrentYear(), QStringLiteral("CSID"));
    rows.setIndexName(QStringLiteral("CSID"));
    rows.open();
    // The range limits the rows to the source id's own rows.
    rows.setRange({sourceId}, {sourceId});
    for (rows.first(); !rows.eof(); rows.next())
        m_remembered.push_back({rows.fieldByName(QStringLiteral("State")).asString(),
                                rows.fieldByName(QStringLiteral("StateID")).asString(),
                                rows.fieldByName(QStringLiteral("StateIndicator")).asBool()});
    // The copy starts with no id, and the user must type a new one.
    setField(QStringLiteral("Id"), QString());
}

// Auto-select is reapplied on each show, and the mode starts only on the first show.
void TqyClient::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    SetEditsAutoSelect(this, ctx().prefs.AutoSelect);
    if (m_shown)
        return;
    m_shown = true;
    startShow();
}

// Activation applies the auto-select preference again, so a change made in another window takes
// effect.
void TqyClient::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        SetEditsAutoSelect(this, ctx().prefs.AutoSelect);
}

// Nothing starts when SetMode has already asked to close.
void TqyClient::startShow()
{
    if (m_closeRequest)
        return;
    switch (m_mode) {
    case TClientMode::New:
        // A failure of the fresh insert closes the dialog.
        if (!runCommand([this] { startFresh(); }))
            m_closeRequest = true;
        break;
    case TClientMode::Edit:
        runCommand([this] { applyPageRequests(); });
        break;
    case TClientMode::Copy:
        showPage(pgGeneral);
        m_id->setFocus();
        break;
    }
    updateButtons();
    updateStateButtons();
}

// Starts a new, unlocked record on General. The list of added state ids is cleared so that rows of
// a client saved earlier are never deleted with this one.
void TqyClient::startFresh()
{
    showPage(pgGeneral);
    setIdLocked(false);
    m_addedStateIds.clear();
    m_dm.Client.insert();
    m_dm.SetCsidClientFilter(QString());
    loadControls();
    m_id->setFocus();
}

// False when no page-request link is set.
bool TqyClient::takeRequest(ClientPageRequest request, const QString& activeForm)
{
    return links.takePageRequest && links.takePageRequest(request, activeForm);
}

// Each pending request is taken in turn, and a later one decides the page and the focus: with
// Customize and Setup1098 both pending, the Customize tab becomes visible but 1098 Setup is shown
// with the focus on total shares. Without an active form, General opens on Name1.
void TqyClient::applyPageRequests()
{
    const QString form = links.activeTaxForm ? links.activeTaxForm() : QString();
    QWidget* focus = m_name1;
    showPage(pgGeneral);
    if (!form.isEmpty()) {
        if (takeRequest(ClientPageRequest::RoutingTransit, form)) {
            showPage(pgGeneral);
            focus = m_rtn;
        }
        if (takeRequest(ClientPageRequest::Customize, form)) {
            m_pages->setTabVisible(pgCustomize, true);
            showPage(pgCustomize);
            focus = m_suppressInstructions;
        }
        if (takeRequest(ClientPageRequest::Instructions1098T, form)) {
            m_pages->setTabVisible(pg1098TInstructions, true);
            showPage(pg1098TInstructions);
            focus = m_instructions;
        }
        if (takeRequest(ClientPageRequest::Setup1098, form)) {
            showPage(pg1098Setup);
            focus = m_totalShares;
        }
    }
    focus->setFocus();
}

// --- pages ----------------------------------------------------------------------------------

int TqyClient::currentPage() const
{
    // -1 before the tabs exist.
    return m_pages ? m_pages->currentIndex() : -1;
}

// Selecting the current tab again emits no currentChanged, so pageShown is called directly.
void TqyClient::showPage(int page)
{
    if (m_pages->currentIndex() == page)
        pageShown(page);
    else
        m_pages->setCurrentIndex(page);
}

// Corporate shows the formatted TIN and, for a record still being inserted, fills blank corporate
// fields from the General ones. State ID refreshes the grid and clears the entry controls.
void TqyClient::pageShown(int index)
{
    if (!m_dm.Client.isActive())
        return;
    updateHeader();
    if (index == pgCorporate) {
        m_corporateTin->setText(FormatTIN(fieldText(QStringLiteral("TINType")),
                                          fieldText(QStringLiteral("TIN")),
                                          ctx().prefs.SuppressDashes));
        // Only a new record is prefilled. An existing client keeps its corporate fields.
        if (m_dm.Client.state() != TableState::Insert)
            return;
        const auto blank = [this](const char* field) {
            return TrimText(fieldText(QLatin1String(field))).isEmpty();
        };
        // A field is set only when its value differs, so an equal value leaves the record
        // unmodified.
        const auto take = [this](const char* to, const char* from) {
            Field& target = m_dm.Client.fieldByName(QLatin1String(to));
            const QVariant value = m_dm.Client.fieldByName(QLatin1String(from)).value();
            if (target.value() != value)
                target.setValue(value);
        };
        // The name block moves together, and only when the corporate name is blank. The address
        // fields below are filled one by one, e.g. Street1 "1 MAIN ST" goes to a blank
        // CorporateStreet1.
        if (blank("CorporateName1") && !blank("Name1")) {
            take("CorporateName1", "Name1");
            take("CorporateForeign", "Foreign");
            take("CorporateTransferAgent", "TransferAgent");
        }
        for (const auto& [to, from] :
             {std::pair{"CorporateName2", "Name2"}, std::pair{"CorporateStreet1", "Street1"},
              std::pair{"CorporateStreet2", "Street2"}, std::pair{"CorporateStreet3", "Street3"},
              std::pair{"CorporateCity", "City"}, std::pair{"CorporateState", "State"},
              std::pair{"CorporateZip", "Zip"}, std::pair{"CorporateZipExt", "ZipExt"}})
            if (blank(to) && !blank(from))
                take(to, from);
        // Reloads so the prefilled values show.
        loadControls();
    } else if (index == pgStateId) {
        if (m_dm.Csid.isActive())
            m_dm.Csid.refresh();
        m_stateId->clear();
        m_stateTax->setChecked(false);
        updateStateButtons();
    }
}

// Steps forward and wraps, skipping hidden tabs. From 1098 Setup, with 1098-T and Customize
// hidden, Next goes to General. The loop is bounded by the tab count.
void TqyClient::NextPage()
{
    const int count = m_pages->count();
    int page = m_pages->currentIndex();
    for (int step = 0; step < count; ++step) {
        page = (page + 1) % count;
        if (m_pages->isTabVisible(page))
            break;
    }
    showPage(page);
}

void TqyClient::PriorPage()
{
    const int count = m_pages->count();
    int page = m_pages->currentIndex();
    for (int step = 0; step < count; ++step) {
        // Adding count before the modulo keeps the index from going negative: from General, with
        // the last two tabs hidden, it goes to 1098 Setup.
        page = (page + count - 1) % count;
        if (m_pages->isTabVisible(page))
            break;
    }
    showPage(page);
}

// --- client id ------------------------------------------------------------------------------

void TqyClient::IdExit()
{
    // The grid follows the typed id at once. An empty id, and any id in Edit mode where it is
    // locked, need no check.
    const QString id = typedId();
    m_dm.SetCsidClientFilter(id);
    updateStateButtons();
    if (id.isEmpty() || m_mode == TClientMode::Edit)
        return;
    // A copy's id is checked only once; after it is accepted it is locked.
    if (m_mode == TClientMode::Copy && m_copyIdAccepted)
        return;
    // A new client offers to start another instead of refusing the id.
    if (const RuleResult refusal = ClientRules(m_dm.Client).CheckNewId(id)) {
        // For a new client the record is dropped, the table moves to the client on file with that
        // id, and the user either starts another record or closes the dialog.
        if (m_mode == TClientMode::New) {
            // Counts as a dropped record, so runPendingExits makes a pending save or close stop.
            cancelRecord();
            m_dm.Client.setIndexName(QStringLiteral("CLIENT"));
            m_dm.Client.findKey({id});
            if (ConfirmAddDuplicate(QStringLiteral("Client"), id)) {
                startFresh();
            } else {
                refreshRegister();
                done(QDialog::Rejected);
            }
        } else {
            // For a copy the id is cleared and refused, and the record stays open.
            if (editing())
                setField(QStringLiteral("Id"), QString());
            loadControls();
            refuse(*refusal);
        }
        return;
    }
    // An accepted copy id receives the source's remembered state ids and is locked.
    if (m_mode == TClientMode::Copy) {
        appendRememberedStateIds(id);
        m_copyIdAccepted = true;
        setIdLocked(true);
    }
}

// Writes each remembered state id under the copy's id, with the Csid error handler suspended. A
// row that fails is cancelled and skipped, and each written row is recorded so that cancelRecord
// can delete it.
void TqyClient::appendRememberedStateIds(const QString& clientId)
{
    Table& csid = m_dm.Csid;
    // A row that cannot be written is dropped without a message.
    m_dm.SuspendErrorHandler(QStringLiteral("CSID"));
    // The error handler comes back on every exit, including an exception.
    auto restore = qScopeGuard([this] { m_dm.RestoreErrorHandler(QStringLiteral("CSID")); });
    for (const RememberedStateId& row : m_remembered) {
        try {
            csid.insert();
            csid.fieldByName(QStringLiteral("ClientID")).setAsString(clientId);
            csid.fieldByName(QStringLiteral("State")).setAsString(row.state);
            csid.fieldByName(QStringLiteral("StateID")).setAsString(row.stateId);
            csid.fieldByName(QStringLiteral("StateIndicator")).setAsBool(row.taxable);
            csid.post();
            m_addedStateIds.emplace_back(clientId, row.state);
        } catch (const std::exception&) {
            csid.cancel();
        }
    }
    m_dm.SetCsidClientFilter(clientId);
}

// Deletes, by client id and state, each Csid row written for a client that was never saved, then
// refreshes the grid.
void TqyClient::removeAddedStateIds()
{
    if (m_addedStateIds.empty())
        return;
    Query& query = m_dm.ABSWorkQuery;
    for (const auto& [clientId, state] : m_addedStateIds) {
        query.prepare(QStringLiteral("DELETE FROM CSID WHERE ClientID = ? AND State = ?"));
        query.bindValue(0, clientId);
        query.bindValue(1, state);
        query.exec();
    }
    m_addedStateIds.clear();
    if (m_dm.Csid.isActive())
        m_dm.Csid.refresh();
}

// In Edit mode the rows belong to a saved client and are kept.
void TqyClient::cancelRecord()
{
    ++m_recordsDropped;
    m_dm.Client.cancel();
    if (m_mode != TClientMode::Edit)
        removeAddedStateIds();
}

// --- saving ---------------------------------------------------------------------------------

void TqyClient::SaveClient(bool apply)
{
    // The click on OK may have left the id box: its check comes first, and a duplicate id whose
    // question dropped the record leaves nothing to save.
    if (!runPendingExits())
        throw EAbort();
    // Kept for the mode switch at the end.
    m_apply = apply;
    Table& client = m_dm.Client;
    // A picture left half-typed in the edit that has the focus is completed first.
    for (const Binding& binding : m_binder->bindings())
        if (auto* edit = qobject_cast<QLineEdit*>(binding.widget);
            edit && binding.kind == Kind::Text && edit->validator()) {
            // A copy is tested, so that only a completed, acceptable picture replaces the edit's
            // text and reaches the binder; "3305551234" becomes "(330) 555-1234".
            QString text = edit->text();
            int position = 0;
            if (edit->validator()->validate(text, position) == QValidator::Intermediate) {
                edit->validator()->fixup(text);
                if (text != edit->text() &&
                    edit->validator()->validate(text, position) == QValidator::Acceptable) {
                    edit->setText(text);
                    m_binder->userChanged(edit);
                }
            }
        }

    // Writes the typed id into the record if the edit holds a different one.
    const QString id = typedId();
    if (editing() && fieldText(QStringLiteral("Id")) != id)
        setField(QStringLiteral("Id"), id);
    const ClientRules rules(client);
    // A refused record gets its field shown and focused, with the message.
    if (const RuleResult refusal = rules.CheckClient())
        refuse(*refusal);
    // When the rules produce a foreign city line, it is stored in Street3.
    if (const std::optional<QString> cityLine = rules.ForeignCityLine()) {
        ensureEditing();
        setField(QStringLiteral("Street3"), *cityLine);
    }
    if (editing())
        client.post();
    // The state ids now belong to a saved client.
    m_addedStateIds.clear();

    // Edit with Apply refreshes the register and stays open, while OK closes. Copy moves the
    // register to the new id. New offers another record or closes on the new client.
    switch (m_mode) {
    case TClientMode::Edit:
        if (m_apply)
            refreshRegister();
        else
            accept();
        break;
    case TClientMode::Copy:
        moveRegisterTo(id);
        accept();
        break;
    case TClientMode::New:
        refreshRegister();
        if (ConfirmAddAnother(QStringLiteral("Client \"") + id + QLatin1Char('"'))) {
            startFresh();
        } else {
            moveRegisterTo(id);
            accept();
        }
        break;
    }
}

// Refresh errors are ignored.
void TqyClient::refreshRegister()
{
    try {
        if (m_register.isActive())
            m_register.refresh();
    } catch (const std::exception&) {
        // The register shows what it has; its own refresh follows when the editor closes.
    }
}

// The register is searched by the CLIENT index and then set back to its own index name.
void TqyClient::moveRegisterTo(const QString& clientId)
{
    if (!m_register.isActive())
        return;
    const QString order = m_register.indexName();
    m_register.setIndexName(QStringLiteral("CLIENT"));
    m_register.refresh();
    m_register.findKey({clientId});
    m_register.setIndexName(order);
}

// --- closing --------------------------------------------------------------------------------

bool TqyClient::CanClose()
{
    // An unmodified edit is dropped silently, and so is a new or copied record with no id. Other
    // edits need confirmation, and declining keeps the dialog open. Any error cancels the record,
    // and the dialog still closes.
    Table& client = m_dm.Client;
    try {
        if (editing() && !client.modified())
            cancelRecord();
        if (m_mode != TClientMode::Edit && editing() && typedId().isEmpty())
            cancelRecord();
        if (editing()) {
            if (!ConfirmCancelChanges())
                return false;
            cancelRecord();
        }
        if (m_mode != TClientMode::Edit)
            refreshRegister();
    } catch (const std::exception&) {
        // Whatever failed, the editor closes and leaves nothing half-written.
        try {
            client.cancel();
        } catch (const std::exception&) {
        }
    }
    return true;
}

// Closes only when the pending exits did not drop the record and CanClose agrees.
void TqyClient::reject()
{
    bool close = false;
    // As for OK: a field that the click on Cancel left is checked first; a refusal stops the
    // close, and so does a duplicate id whose question already decided the record's fate.
    runCommand([&] { close = runPendingExits() && CanClose(); });
    if (!close)
        return;
    // Any balloon goes with the dialog.
    ctx().shell().showBalloon(QString(), QString());
    QDialog::reject();
}

// Stops the timer first, so the dialog is ended once, then cancels both tables and ends with
// ResultAbort.
void TqyClient::CloseTimerTick()
{
    if (!m_closeRequest)
        return;
    m_closeTimer->stop();
    try {
        m_dm.Client.cancel();
        m_dm.Csid.cancel();
    } catch (const std::exception&) {
    }
    done(ResultAbort);
}

// --- state identification numbers -----------------------------------------------------------

QString TqyClient::chosenState() const
{
    // The item's code, or empty with no selection.
    return m_state->currentIndex() >= 0 ? m_state->currentData().toString() : QString();
}

void TqyClient::clearStateEntry()
{
    m_state->setCurrentIndex(-1);
    m_stateId->clear();
    m_stateTax->setChecked(false);
}

// Fills the entry controls from the grid's row for the chosen state. A state with no row leaves
// them as typed.
void TqyClient::StateListExit()
{
    const QString state = chosenState();
    if (state.isEmpty() || !m_dm.Csid.isActive())
        return;
    if (m_dm.Csid.locate({QStringLiteral("State")}, {state}, {true, false})) {
        m_stateId->setText(m_dm.Csid.fieldByName(QStringLiteral("StateID")).asString());
        m_stateTax->setChecked(m_dm.Csid.fieldByName(QStringLiteral("StateIndicator")).asBool());
    }
}

// Loads the current grid row into the entry controls. A state missing from the list leaves the
// list with no selection.
void TqyClient::StateGridDoubleClick()
{
    Table& csid = m_dm.Csid;
    if (!csid.isActive() || csid.isEmpty())
        return;
    const QString state = TrimText(csid.fieldByName(QStringLiteral("State")).asString());
    m_state->setCurrentIndex(m_state->findData(state));
    m_stateId->setText(csid.fieldByName(QStringLiteral("StateID")).asString());
    m_stateTax->setChecked(csid.fieldByName(QStringLiteral("StateIndicator")).asBool());
    updateStateButtons();
    m_stateId->setFocus();
}

// Saves the entry as the client's row for the chosen state: an existing row is edited, otherwise
// one is inserted.
void TqyClient::StateSaveClick()
{
    const QString state = chosenState();
    // Resets the list and focus on every way out, errors included, unless it is dismissed below.
    auto clear = qScopeGuard([this] {
        m_state->setCurrentIndex(-1);
        m_state->setFocus();
        updateStateButtons();
    });
    // Not refuse(): the field is the state-id row's, and the guard above focuses the state list.
    if (const RuleResult refusal = ClientRules::CheckStateIdEntry(state))
        ShowError(refusal->message);
    const QString id = typedId();
    if (id.isEmpty())
        throw EAbort();
    // Rows of a new client go under an id that no other client has: a typed id already on
    // file goes through the duplicate question first.
    if (m_mode != TClientMode::Edit && !m_idLocked && ClientRules(m_dm.Client).CheckNewId(id)) {
        clear.dismiss();
        IdExit();
        throw EAbort();
    }
    // The filter follows the typed id, so locate searches only this client's rows.
    if (m_dm.CsidClientId() != id)
        m_dm.SetCsidClientFilter(id);
    Table& csid = m_dm.Csid;
    // A state not found among the client's rows gets a new row.
    const bool inserted = !csid.locate({QStringLiteral("State")}, {state}, {true, false});
    if (inserted)
        csid.insert();
    else
        csid.edit();
    try {
        csid.fieldByName(QStringLiteral("ClientID")).setAsString(id);
        csid.fieldByName(QStringLiteral("State")).setAsString(state);
        csid.fieldByName(QStringLiteral("StateID")).setAsString(m_stateId->text());
        csid.fieldByName(QStringLiteral("StateIndicator")).setAsBool(m_stateTax->isChecked());
        csid.post();
    } catch (...) {
        // The failed row is cancelled before the error moves on, so the table is left in no
        // half-written state.
        csid.cancel();
        throw;
    }
    // Only new rows of an unsaved client are remembered for removal.
    if (inserted && m_mode != TClientMode::Edit)
        m_addedStateIds.emplace_back(id, state);
    m_stateSave->setEnabled(false);
    // A new client with a state row keeps its id; StateDeleteClick unlocks it when the last row
    // goes.
    if (m_mode == TClientMode::New)
        setIdLocked(true);
}

void TqyClient::StateDeleteClick()
{
    Table& csid = m_dm.Csid;
    if (!csid.isActive() || csid.isEmpty())
        return;
    // The keys are read before the delete, to remove the same pair from the added list.
    const QString clientId = TrimText(csid.fieldByName(QStringLiteral("ClientID")).asString());
    const QString state = TrimText(csid.fieldByName(QStringLiteral("State")).asString());
    // ConfirmDelete takes the preference, which decides whether it asks at all.
    if (!ConfirmDelete(state, ctx().prefs.ConfirmDeletes))
        throw EAbort();
    csid.deleteRecord();
    // The deleted row no longer needs removal if the record is dropped.
    std::erase(m_addedStateIds, std::pair{clientId, state});
    clearStateEntry();
    if (m_mode == TClientMode::New && csid.isEmpty())
        setIdLocked(false);
    updateStateButtons();
}

// --- other commands -------------------------------------------------------------------------

void TqyClient::PasswordClick()
{
    // Works only on a locked id. A protected password must be given first; the user may then erase
    // it or replace it.
    if (!m_idLocked)
        return;
    const bool wasEditing = editing();
    const QString passwordField = QLatin1String(Client_f::DeletionPasswordField);
    const QString stored = fieldText(passwordField);
    QString caption = QStringLiteral("Enter Delete Password");
    std::optional<QString> newHash;
    // An erased password is stored as an empty hash. Otherwise a new hash is asked for, and
    // cancelling leaves everything as it was.
    if (PasswordHash::isProtected(stored)) {
        RequirePassword(stored);
        if (ConfirmQuestion(QStringLiteral("Do you want to erase this filer's password"))) {
            newHash = QString();
        } else {
            caption = QStringLiteral("Enter New Password");
        }
    }
    if (!newHash) {
        newHash = AskNewPasswordHash(caption);
        if (!newHash)
            return;
    }
    ensureEditing();
    setField(passwordField, *newHash);
    // Outside an edit the change is posted at once. Inside one it waits for OK with the rest.
    if (!wasEditing)
        m_dm.Client.post();
}

// Copies the contact for questions and its telephone into the W-3 contact, then focuses the W-3
// name.
void TqyClient::CopyContactClick()
{
    if (!m_dm.Client.isActive())
        return;
    ensureEditing();
    setField(QStringLiteral("Contact"), fieldText(QStringLiteral("ContactForQuestions")));
    setField(QStringLiteral("Telephone"), fieldText(QStringLiteral("TelephoneForQuestions")));
    loadControls();
    m_w3ContactName->setFocus();
}

void TqyClient::NotesClick()
{
    if (!links.editNotes || !m_dm.Client.isActive())
        return;
    // Read-only when the record cannot be modified. The controls are reloaded afterwards.
    links.editNotes(m_dm.Client, fieldText(QStringLiteral("Name1")), !m_dm.Client.canModify());
    loadControls();
}

void TqyClient::HelpClick()
{
    const int page = currentPage();
    // Index checked against PageCount before the lookup.
    if (page >= 0 && page < PageCount)
        ShowHelpTopic(HelpContexts[page]);
}

void TqyClient::openCatalogue(const QString& stock)
{
    // "forms/catalog" is resolved against the maker's web site, and the stock goes into the query.
    QUrl url(ctx().prefs.MakerWebSite);
    url = url.resolved(QUrl(QStringLiteral("forms/catalog")));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("stock"), stock);
    url.setQuery(query);
    OpenAddress(url);
}

// --- keys and focus -------------------------------------------------------------------------

bool TqyClient::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses, focus changes and mouse presses are handled, and only for this dialog and
    // its children; everything else passes.
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::FocusOut &&
        type != QEvent::MouseButtonPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return false;

    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        // Another window taking the focus (a message box, a popup) is no leaving of a field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost to another window, or to a popup, does not count as leaving a field.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        const auto& handlers = type == QEvent::FocusIn ? m_enterHandlers : m_exitHandlers;
        if (const auto handler = handlers.find(watched); handler != handlers.end()) {
            // Copied out of the map, so that the deferred call holds its own handler.
            const std::function<void()> run = handler.value();
            // Exit handlers wait in m_exits for runPendingExits. Enter handlers run after the
            // focus change has finished.
            if (type == QEvent::FocusOut)
                m_exits.queue(run);
            else
                QTimer::singleShot(0, this, [run] { runCommand(run); });
        }
        // Deferred because focusWidget(), which okEnabled reads, changes only after this event.
        QTimer::singleShot(0, this, [this] { updateButtons(); });
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        if (watched == m_pressureSeal || watched == m_onePerPage) {
            openCatalogue(watched == m_pressureSeal ? PressureSealStock : OnePerPageStock);
            return true;
        }
        return false;
    }

    auto* key = static_cast<QKeyEvent*>(event);
    // Keys with Ctrl or Alt pass on to the controls.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_PageDown:
        runCommand([this] { NextPage(); });
        return true;
    case Qt::Key_PageUp:
        runCommand([this] { PriorPage(); });
        return true;
    case Qt::Key_F8:
        // F8 is consumed even when OK is disabled.
        if (okEnabled())
            runCommand([this] { SaveClient(false); });
        return true;
    case Qt::Key_Delete:
        // Delete removes a state row only from the grid, so that in an edit it still deletes text.
        if (watched == m_csidGrid && m_stateDelete->isEnabled()) {
            runCommand([this] { StateDeleteClick(); });
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Builds the editor, sets its links and mode, and runs it. The register is refreshed on every way
// out, with errors ignored.
void RunClientEditor(TQYDM& dataModule, TClientMode mode, Table& registerClient,
                     const TClientEditorLinks& links, QWidget* parent)
{
    runCommand([&] {
        auto refresh = qScopeGuard([&registerClient] {
            try {
                if (registerClient.isActive())
                    registerClient.refresh();
            } catch (const std::exception&) {
            }
        });
        TqyClient editor(dataModule, registerClient, parent);
        // Set before SetMode and the dialog run, since startShow and the commands read the links.
        editor.links = links;
        editor.SetMode(mode);
        runDialog(editor);
    });
}

/*
 * Edits the single row of the data module's Transmitter table on two tabs, IRS transmitter and SSA
 * submitter. A RowBinder ties each edit, check box and radio group to a field; the first change
 * puts the row into edit or insert through ensureEditing. The table's state and record signals
 * refresh the status and the controls, and each change re-judges Roll Forward. Digits-only fields
 * carry a DigitsValidator picture: leaving one incomplete queues a check in m_exits, which OK,
 * Apply and Form 4419 run before posting and Cancel discards. An application-wide event filter and
 * focusChanged drive the links, the focus-dependent notes and the page keys. The free functions
 * open the editor from menu commands.
 */
#include "TransmitterEditorDialog.h"

#include "Form4419Dialog.h"
#include "common/CaptionClick.h"
#include "common/DialogRunner.h"
#include "common/EntryKeyFilter.h"
#include "common/RowBinder.h"
#include "common/WebLink.h"
#include "controls/ShadowButton.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/Exceptions.h"
#include "core/HelpFile.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "platform/Sound.h"
#include "print/PrintDialogParts.h"
#include "shell/Hints.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QValidator>

using DialogParts::plainButton;

namespace {

// Help topics that HelpClick shows for the IRS and SSA tabs.
constexpr int HelpIrs = 772;
constexpr int HelpSsa = 774;

// A digits-only picture: typing stops at anything but a digit or past the longest form, and a
// text is complete when it has one of the allowed lengths.
struct DigitsPicture
{
    int maxDigits;
    QList<int> lengths; // complete lengths; a range is listed in full
    const char* rule;   // what the refusal says the edit takes
};

// Telephone completes at 7 digits or at 10 to 15. For example, 8 digits reads as Intermediate and
// 16 cannot be typed.
const DigitsPicture NineDigits{9, {9}, "nine digits"};
const DigitsPicture TenDigits{10, {10}, "ten digits"};
const DigitsPicture ZipCode{9, {5, 9}, "five or nine digits"};
const DigitsPicture Telephone{
    15,
    {7, 10, 11, 12, 13, 14, 15},
    "seven digits, or ten digits followed by up to five digits of extension"};

class DigitsValidator : public QValidator
{
public:
    DigitsValidator(const DigitsPicture& picture, QObject* parent)
        : QValidator(parent), m_picture(picture)
    {
    }

    // Empty reads as Acceptable, so a blank digits field can be left and posted. The check against
    // '9' refuses digits outside 0–9 that isDigit would accept. For ZipCode, "12345" is
    // Acceptable, "123456" is Intermediate and ten digits are Invalid.
    State validate(QString& input, int&) const override
    {
        if (input.isEmpty())
            return Acceptable;
        if (input.size() > m_picture.maxDigits)
            return Invalid;
        for (QChar ch : input)
            if (!ch.isDigit() || ch.unicode() > '9')
                return Invalid;
        return m_picture.lengths.contains(int(input.size())) ? Acceptable : Intermediate;
    }

    const DigitsPicture& picture() const { return m_picture; }

private:
    DigitsPicture m_picture;
};

// Upper-case edits convert as typed.
class UpperValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // Rewrites the input in place, so every insertion, pasting included, ends up upper case;
    // nothing is ever refused.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// The TCC labels beside the Form 4419 button.
const char* const TccLines[3] = {"Do you need a TCC?", "Click on the printer to",
                                 "apply for one today!"};

// Shown in the shell while either telephone edit has the focus, and cleared when it leaves.
const QString TelephoneMessage = QStringLiteral("Telephone + extension (unformatted)");

// Gives an edit its digits-only picture and the name its refusal uses.
QLineEdit* withPicture(QLineEdit* edit, const DigitsPicture& picture, const QString& name)
{
    // The validator is owned by the edit. The accessible name starts checkPicture's refusal, as in
    // "ZIP takes five or nine digits".
    edit->setValidator(new DigitsValidator(picture, edit));
    edit->setAccessibleName(name);
    return edit;
}

// The copy button and the TCC notes come and go with the focus; the fields around them stay
// where they are.
void keepPlaceWhenHidden(QWidget* widget)
{
    // Retaining the size keeps the layout from shifting when the widget is hidden.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace

TfmTransmitterInformation::TfmTransmitterInformation(TQYDM& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_row(dm.Transmitter)
{
    setObjectName(QStringLiteral("fmTransmitterInformation"));
    setWindowTitle(QStringLiteral("Transmitter / Submitter Information"));
    // Form4419Click prints through this function, and only when it is set.
    printForm4419 = [this] { PrintForm4419(m_dm, this); };

    // The row is read afresh: another station may have changed it.
    m_row.close();
    m_row.open();
    m_row.first();

    // beginEdit puts the row into edit or insert before the first change is written. hasRow counts
    // a row being inserted as present. Every change re-judges Roll Forward.
    m_binder = new RowBinder(this, m_row);
    m_binder->beginEdit = [this] { ensureEditing(); };
    m_binder->hasRow = [this] { return !m_row.eof() || editing(); };
    m_binder->changed = [this](QWidget*) { updateRollForward(); };

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcTransmitter"));
    m_pages->addTab(buildIrsPage(), QStringLiteral("Transmitter (IRS)"));
    m_pages->addTab(buildSsaPage(), QStringLiteral("Submitter (SSA)"));
    BeepOnRefusedInputs(m_pages);

    TShadowButton* prior = NewTabStepButton(TabStep::Prior, this);
    prior->setObjectName(QStringLiteral("sbPriorTab"));
    SetHint(prior, QStringLiteral("Prior tab~(Page Up)|"));
    TShadowButton* next = NewTabStepButton(TabStep::Next, this);
    next->setObjectName(QStringLiteral("sbNextTab"));
    SetHint(next, QStringLiteral("Next tab~(Page Down)|"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lbStatus"));
    SetHint(m_status, QStringLiteral("Transmitter table status|"));
    m_ok = plainButton(QStringLiteral("OK"), "btOK", this);
    m_cancel = plainButton(QStringLiteral("Cancel"), "btCancel", this);
    m_apply = plainButton(QStringLiteral("&Apply"), "btApply", this);
    m_rollForward = plainButton(QStringLiteral("&Roll Forward"), "btRollForward", this);
    m_help = plainButton(QStringLiteral("Help"), "btHelp", this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(prior);
    buttons->addWidget(next);
    buttons->addWidget(m_status, 1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_apply);
    buttons->addWidget(m_rollForward);
    buttons->addWidget(m_help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    connect(prior, &QPushButton::clicked, this, guarded([this] { PriorPage(); }));
    connect(next, &QPushButton::clicked, this, guarded([this] { NextPage(); }));
    connect(m_ok, &QPushButton::clicked, this, guarded([this] { OKClick(); }));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, guarded([this] { ApplyClick(); }));
    connect(m_rollForward, &QPushButton::clicked, this, guarded([this] { RollForwardClick(); }));
    connect(m_help, &QPushButton::clicked, this, guarded([this] { HelpClick(); }));

    // The connections are kept so the destructor can break them in its own order.
    m_stateConnection = connect(&m_row, &Table::stateChanged, this, [this] { stateChanged(); });
    m_recordConnection = connect(&m_row, &Table::recordChanged, this, [this] { loadControls(); });
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget* old, QWidget* now) { focusChanged(old, now); });
    InstallEntryKeys(this, PointerOnKey::MovesOffEdit);

    // Keys, clicks on captions and the leaving of edits are seen for the whole window.
    qApp->installEventFilter(this);
    // The controls are filled, the status shown and Roll Forward judged before the dialog is first
    // shown.
    loadControls();
    stateChanged();
    updateRollForward();
}

TfmTransmitterInformation::~TfmTransmitterInformation()
{
    // The filter is removed first, so no key or focus event reaches a half-destroyed dialog. The
    // state connection is broken before the cancel, so cancelling does not run stateChanged.
    // Errors from cancel are swallowed because the destructor must not throw.
    qApp->removeEventFilter(this);
    disconnect(m_stateConnection);
    // However the editor ended, it leaves no edit open on the shared row.
    if (editing()) {
        try {
            m_row.cancel();
        } catch (const std::exception&) {
        }
    }
    disconnect(m_recordConnection);
    disconnect(m_focusConnection);
}

// --- building -------------------------------------------------------------------------------

QLineEdit* TfmTransmitterInformation::textEdit(const QString& field, int maxLength, bool upper,
                                               bool capitalize)
{
    // Named "ed" plus the field, which edit() and showEvent look up by field. The capitalize
    // property is set only when both the caller and the preference ask for it.
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("ed") + field);
    edit->setMaxLength(maxLength);
    if (upper)
        edit->setValidator(new UpperValidator(edit));
    edit->setProperty("capitalize", capitalize && ctx().prefs.CapitalizeFirst);
    m_binder->bind(edit, field, RowBinder::Kind::Text);
    return edit;
}

QLabel* TfmTransmitterInformation::caption(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, this);
    // Clicking the caption puts the focus on its edit.
    FocusOnCaptionClick(label, buddy);
    return label;
}

void TfmTransmitterInformation::addressLines(
    QGridLayout* grid, const std::vector<std::pair<QString, QLineEdit*>>& lines, QLineEdit* city,
    QLineEdit* state, QLineEdit* zip)
{
    // Each line takes one grid row, with its edit spanning columns 1–5; an empty caption leaves
    // column 0 blank. With three lines, city, state and ZIP share row 3.
    int row = 0;
    for (const auto& [text, edit] : lines) {
        if (!text.isEmpty())
            grid->addWidget(caption(text, edit), row, 0);
        grid->addWidget(edit, row++, 1, 1, 5);
    }
    grid->addWidget(caption(QStringLiteral("City:"), city), row, 0);
    grid->addWidget(city, row, 1);
    grid->addWidget(caption(QStringLiteral("State:"), state), row, 2);
    grid->addWidget(state, row, 3);
    grid->addWidget(caption(QStringLiteral("ZIP:"), zip), row, 4);
    grid->addWidget(zip, row, 5);
}

QLabel* TfmTransmitterInformation::siteLink(const QString& text, const char* objectName,
                                            const QString& hint, int stringId, QWidget* parent)
{
    // The label is registered as a link; its clicks come through eventFilter's mouse press.
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    SetHint(label, hint);
    linkLabel(label, stringId);
    return label;
}

void TfmTransmitterInformation::linkLabel(QWidget* widget, int stringId)
{
    m_links.insert(widget, stringId);
    // A button opens its link from its clicked signal, and autoDefault is off so Enter does not
    // press it. A label gets only the pointing cursor.
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this,
                [this, widget] { clickLink(widget->objectName()); });
    } else {
        widget->setCursor(Qt::PointingHandCursor);
    }
}

QWidget* TfmTransmitterInformation::buildIrsPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsIRS"));
    auto* layout = new QVBoxLayout(page);

    QLineEdit* tin =
        withPicture(textEdit(QStringLiteral("TIN"), 9), NineDigits, QStringLiteral("TIN"));
    // Five characters, upper-cased as typed.
    QLineEdit* tcc = textEdit(QStringLiteral("TCC"), 5, true);
    auto* foreign = new QCheckBox(QStringLiteral("&Foreign"), page);
    foreign->setObjectName(QStringLiteral("chForeignEntity"));
    m_binder->bind(foreign, QStringLiteral("ForeignEntity"), RowBinder::Kind::Check);
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(caption(QStringLiteral("T&IN:"), tin));
    idRow->addWidget(tin);
    idRow->addWidget(caption(QStringLiteral("&TCC:"), tcc));
    idRow->addWidget(tcc);
    idRow->addWidget(foreign);
    idRow->addStretch();
    idRow->addWidget(siteLink(QStringLiteral("<u>IRS</u>"), "imIRS",
                              QStringLiteral("Internal Revenue Service website|"), 130, page));
    idRow->addWidget(siteLink(QStringLiteral("<u>IRS e-file</u>"), "imIRSEfile",
                              QStringLiteral("IRS e-file website|"), 133, page));
    layout->addLayout(idRow);

    // Builds one name-and-address group whose fields all start with prefix, with the ZIP field
    // named separately.
    const auto addressGroup = [this](const QString& title, const QString& prefix,
                                     const QString& zipField) {
        auto* group = new QGroupBox(title, this);
        auto* grid = new QGridLayout(group);
        QLineEdit* name1 = textEdit(prefix + QStringLiteral("Name1"), 35, false, true);
        QLineEdit* name2 = textEdit(prefix + QStringLiteral("Name2"), 35, false, true);
        QLineEdit* address = textEdit(prefix + QStringLiteral("Address"), 35, false, true);
        QLineEdit* city = textEdit(prefix + QStringLiteral("City"), 22, false, true);
        QLineEdit* state = textEdit(prefix + QStringLiteral("State"), 2, true);
        QLineEdit* zip = withPicture(textEdit(zipField, 9), ZipCode, QStringLiteral("ZIP"));
        addressLines(grid,
                     {{QStringLiteral("Name:"), name1},
                      {QString(), name2},
                      {QStringLiteral("Address:"), address}},
                     city, state, zip);
        return group;
    };
    layout->addWidget(
        addressGroup(QStringLiteral(" &Name, street address, city, state, and ZIP code "),
                     QString(), QStringLiteral("Zip")));
    m_company =
        addressGroup(QStringLiteral(" &Company associated with problem media or electronic files "),
                     QStringLiteral("Company"), QStringLiteral("CompanyZip"));
    m_company->setObjectName(QStringLiteral("gbCompany"));
    // Hidden until the focus enters the company group, in row 4, under the three lines and the
    // city row.
    m_copy = plainButton(QStringLiteral("Co&py name and address above"), "btCopyNameAndAddress",
                         m_company);
    SetHint(m_copy, QStringLiteral("The company associated with problem media is the "
                                   "transmitter|"));
    keepPlaceWhenHidden(m_copy);
    m_copy->setVisible(false);
    // The cast holds because addressGroup always gives its group a QGridLayout.
    static_cast<QGridLayout*>(m_company->layout())->addWidget(m_copy, 4, 1, 1, 5, Qt::AlignRight);
    connect(m_copy, &QPushButton::clicked, this, guarded([this] { CopyNameAndAddressClick(); }));
    layout->addWidget(m_company);

    auto* contact = new QGroupBox(
        QStringLiteral(" C&ontact name, 10-digit telephone with extension, and e-mail "), page);
    auto* contactGrid = new QGridLayout(contact);
    QLineEdit* name = textEdit(QStringLiteral("ContactName"), 20, false, true);
    QLineEdit* telephone = withPicture(textEdit(QStringLiteral("ContactTelephone"), 15), Telephone,
                                       QStringLiteral("Contact telephone"));
    QLineEdit* email = textEdit(QStringLiteral("ContactEmail"), 35);
    contactGrid->addWidget(caption(QStringLiteral("Name:"), name), 0, 0);
    contactGrid->addWidget(name, 0, 1);
    contactGrid->addWidget(caption(QStringLiteral("Telephone:"), telephone), 0, 2);
    contactGrid->addWidget(telephone, 0, 3);
    contactGrid->addWidget(caption(QStringLiteral("E-mail:"), email), 1, 0);
    contactGrid->addWidget(email, 1, 1, 1, 3);
    layout->addWidget(contact);

    m_form4419 = plainButton(QStringLiteral("Form 4419..."), "sbForm4419", page);
    SetHint(m_form4419, QStringLiteral("Need a TCC?~Click here to Print Form 4419|"));
    connect(m_form4419, &QPushButton::clicked, this, guarded([this] { Form4419Click(); }));
    auto* tccRow = new QHBoxLayout;
    tccRow->addWidget(m_form4419);
    auto* tccText = new QVBoxLayout;
    // The three notes start hidden; focusChanged shows them only while the TCC edit has the focus.
    for (int i = 0; i < 3; ++i) {
        m_tccLabels[i] = new QLabel(QLatin1String(TccLines[i]), page);
        m_tccLabels[i]->setObjectName(QStringLiteral("lbTCC%1").arg(i + 1));
        keepPlaceWhenHidden(m_tccLabels[i]);
        m_tccLabels[i]->setVisible(false);
        tccText->addWidget(m_tccLabels[i]);
    }
    tccRow->addLayout(tccText);
    tccRow->addStretch();
    layout->addLayout(tccRow);
    layout->addStretch();
    return page;
}

QWidget* TfmTransmitterInformation::buildSsaPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsSSA"));
    auto* layout = new QVBoxLayout(page);

    QLineEdit* ein =
        withPicture(textEdit(QStringLiteral("EIN"), 9), NineDigits, QStringLiteral("EIN"));
    // Shown as "User Id", eight characters, upper-cased.
    QLineEdit* pin = textEdit(QStringLiteral("PIN"), 8, true);
    const QString pinHint = QStringLiteral("Submitter's User Id for the SSA's online services|");
    SetHint(pin, pinHint);
    QLabel* pinCaption = caption(QStringLiteral("&User Id:"), pin);
    SetHint(pinCaption, pinHint);
    auto* apply = new QPushButton(QStringLiteral("Apply"), page);
    apply->setObjectName(QStringLiteral("btApplyUserId"));
    SetHint(apply, QStringLiteral("Need a User Id?~Click here to register online|"));
    // A button link: its click opens the address behind string 137.
    linkLabel(apply, 137);
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(caption(QStringLiteral("E&IN:"), ein));
    idRow->addWidget(ein);
    idRow->addWidget(pinCaption);
    idRow->addWidget(pin);
    idRow->addWidget(apply);
    idRow->addStretch();
    const QString ssaHint =
        QStringLiteral("Employer W-2 Filing Instructions & Information website|");
    idRow->addWidget(siteLink(QStringLiteral("<u>SSA</u>"), "imSSA", ssaHint, 129, page));
    // A second link to the same address, told apart from the first by its object name.
    QLabel* employer = siteLink(QStringLiteral("Employer Information"), "lbEmployerInformation",
                                ssaHint, 129, page);
    // Without this attribute the label gets no hover events, and eventFilter could not underline
    // it.
    employer->setAttribute(Qt::WA_Hover);
    idRow->addWidget(employer);
    layout->addLayout(idRow);

    auto* submitter = new QGroupBox(
        QStringLiteral(" Submitter's &name, street address, city, state, and ZIP code "), page);
    auto* grid = new QGridLayout(submitter);
    QLineEdit* name = textEdit(QStringLiteral("SubmitterName"), 51, false, true);
    QLineEdit* street = textEdit(QStringLiteral("SubmitterDeliveryAddress"), 22, false, true);
    QLineEdit* location = textEdit(QStringLiteral("SubmitterLocationAddress"), 21, false, true);
    QLineEdit* city = textEdit(QStringLiteral("SubmitterCity"), 22, false, true);
    QLineEdit* state = textEdit(QStringLiteral("SubmitterState"), 2, true);
    QLineEdit* zip =
        withPicture(textEdit(QStringLiteral("SubmitterZip"), 9), ZipCode, QStringLiteral("ZIP"));
    addressLines(grid,
                 {{QStringLiteral("Name:"), name},
                  {QStringLiteral("Street:"), street},
                  {QStringLiteral("Location:"), location}},
                 city, state, zip);
    layout->addWidget(submitter);

    auto* person = new QGroupBox(
        QStringLiteral(" P&erson associated with problem media or electronic files "), page);
    auto* personGrid = new QGridLayout(person);
    QLineEdit* contact = textEdit(QStringLiteral("SubmitterContact"), 27, false, true);
    QLineEdit* telephone = withPicture(textEdit(QStringLiteral("SubmitterTelephone"), 15),
                                       Telephone, QStringLiteral("Submitter telephone"));
    QLineEdit* fax =
        withPicture(textEdit(QStringLiteral("SubmitterFax"), 10), TenDigits, QStringLiteral("Fax"));
    QLineEdit* email = textEdit(QStringLiteral("SubmitterEmail"), 40);
    personGrid->addWidget(caption(QStringLiteral("Name:"), contact), 0, 0);
    personGrid->addWidget(contact, 0, 1, 1, 3);
    personGrid->addWidget(caption(QStringLiteral("Telephone:"), telephone), 1, 0);
    personGrid->addWidget(telephone, 1, 1);
    personGrid->addWidget(caption(QStringLiteral("Fax:"), fax), 1, 2);
    personGrid->addWidget(fax, 1, 3);
    personGrid->addWidget(caption(QStringLiteral("E-mail:"), email), 2, 0);
    personGrid->addWidget(email, 2, 1, 1, 3);
    layout->addWidget(person);

    auto* choices = new QHBoxLayout;
    choices->addWidget(m_binder->radioGroup(QStringLiteral(" Preparer &code "),
                                            QStringLiteral("PreparerCode"),
                                            {{"Accounting Firm", "A"},
                                             {"Self-Prepared", "L"},
                                             {"Service Bureau", "S"},
                                             {"Parent Company", "P"},
                                             {"Other", "O"}},
                                            2));
    choices->addWidget(m_binder->radioGroup(QStringLiteral(" Preferred &method of notification "),
                                            QStringLiteral("PreferredMethod"),
                                            {{"Internet E-Mail", "1"}, {"Postal Service", "2"}}));
    layout->addLayout(choices);
    layout->addStretch();
    return page;
}

// --- record and controls --------------------------------------------------------------------

QLineEdit* TfmTransmitterInformation::edit(const QString& field) const
{
    // Null when the field is unbound or not bound to a line edit.
    const RowBinder::Binding* binding = m_binder->bindingOf(field);
    return binding ? qobject_cast<QLineEdit*>(binding->widget) : nullptr;
}

QAbstractButton* TfmTransmitterInformation::choice(const QString& field, const QString& value) const
{
    const RowBinder::Binding* binding = m_binder->bindingOf(field);
    if (!binding || !binding->group)
        return nullptr;
    // Finds the radio button by the value's position in the binding's value list.
    return binding->group->button(int(binding->values.indexOf(value)));
}

bool TfmTransmitterInformation::editing() const
{
    return m_binder->editing();
}

void TfmTransmitterInformation::ensureEditing()
{
    if (editing())
        return;
    // With no row yet, editing starts an insert; otherwise it edits the existing row.
    if (m_row.eof())
        m_row.append();
    else
        m_row.edit();
}

void TfmTransmitterInformation::loadControls()
{
    m_binder->loadControls();
}

void TfmTransmitterInformation::stateChanged()
{
    // Apply works only while a change is pending.
    m_apply->setEnabled(editing());
    switch (m_row.state()) {
    case TableState::Inactive:
        m_status->setText(QStringLiteral("Inactive"));
        break;
    case TableState::Browse:
        m_status->setText(QStringLiteral("Browse"));
        break;
    case TableState::Edit:
        m_status->setText(QStringLiteral("Edit"));
        break;
    case TableState::Insert:
        m_status->setText(QStringLiteral("Insert"));
        break;
    }
    // Once the row leaves edit or insert through post or cancel, the controls are reloaded from
    // the stored row.
    if (!editing())
        loadControls();
}

bool TfmTransmitterInformation::applyEnabled() const
{
    return m_apply->isEnabled();
}

QString TfmTransmitterInformation::statusText() const
{
    return m_status->text();
}

void TfmTransmitterInformation::updateRollForward()
{
    // Only a row that was never filled in takes the prior year's.
    bool blank = true;
    // An inactive table or a missing row leaves blank true, so Roll Forward stays enabled.
    if (m_row.isActive() && (!m_row.eof() || editing())) {
        for (int i = 0; i < m_row.fieldCount() && blank; ++i) {
            Field& field = m_row.field(i);
            // Only non-calculated text and memo fields longer than one character count. One
            // non-blank value makes the row filled and disables Roll Forward.
            const bool text = field.type() == FieldType::Text || field.type() == FieldType::Memo;
            if (text && !field.isCalculated() && field.size() > 1 &&
                !TrimText(field.asString()).isEmpty())
                blank = false;
        }
    }
    m_rollForward->setEnabled(blank);
    SetHint(m_rollForward,
            blank ? QStringLiteral("Roll forward prior year transmitter and submitter information|")
                  : QString());
}

bool TfmTransmitterInformation::rollForwardEnabled() const
{
    return m_rollForward->isEnabled();
}

// --- pictures ---------------------------------------------------------------------------------

void TfmTransmitterInformation::checkPicture(QLineEdit* edit)
{
    // Only digits-picture edits are checked, and an empty one passes.
    const auto* validator = dynamic_cast<const DigitsValidator*>(edit->validator());
    if (!validator)
        return;
    QString text = edit->text();
    int position = 0;
    if (validator->validate(text, position) == QValidator::Acceptable)
        return;
    // Goes to the page holding the edit and focuses it, so the refusal points at the field.
    showPage(m_pages->widget(pgSSA)->isAncestorOf(edit) ? pgSSA : pgIRS);
    edit->setFocus();
    ShowError(edit->accessibleName() + QStringLiteral(" takes ") +
              QLatin1String(validator->picture().rule));
}

void TfmTransmitterInformation::checkPictures()
{
    // Checks every bound line edit across both pages, not just the current one.
    for (const RowBinder::Binding& binding : m_binder->bindings())
        if (auto* edit = qobject_cast<QLineEdit*>(binding.widget))
            checkPicture(edit);
}

// --- commands ---------------------------------------------------------------------------------

void TfmTransmitterInformation::post()
{
    // Nothing is checked or posted unless a change is pending.
    if (!editing())
        return;
    checkPictures();
    m_row.post();
}

void TfmTransmitterInformation::OKClick()
{
    // The click on OK may have left an edit: its check comes first, and a refusal stops here.
    m_exits.runPending();
    post();
    accept();
}

void TfmTransmitterInformation::ApplyClick()
{
    m_exits.runPending();
    post();
    // Once the post succeeds and the row is back in browse, the focus goes to OK.
    if (m_row.state() == TableState::Browse)
        m_ok->setFocus();
    // The row just posted may now be filled, which disables Roll Forward.
    updateRollForward();
}

bool TfmTransmitterInformation::CanClose()
{
    if (!editing())
        return true;
    // With a change pending, the user must confirm that it is dropped before the window closes.
    if (!ConfirmCancelChanges())
        return false;
    m_row.cancel();
    return true;
}

void TfmTransmitterInformation::reject()
{
    // Cancel drops what the edits it left would check, and no refusal comes up over its question.
    m_exits.discard();
    bool close = false;
    // CanClose runs as a command, so an error it raises comes up there. The dialog closes only
    // when CanClose returned true.
    runCommand([&] { close = CanClose(); });
    if (close)
        QDialog::reject();
}

void TfmTransmitterInformation::closeEvent(QCloseEvent* event)
{
    // The close box runs the rules of Cancel.
    event->ignore();
    reject();
}

void TfmTransmitterInformation::CopyNameAndAddressClick()
{
    // The row must be in edit or insert before its fields are written.
    ensureEditing();
    const char* pairs[][2] = {{"Name1", "CompanyName1"},     {"Name2", "CompanyName2"},
                              {"Address", "CompanyAddress"}, {"City", "CompanyCity"},
                              {"State", "CompanyState"},     {"Zip", "CompanyZip"}};
    // Writes the transmitter name, address, city, state and ZIP into the matching company fields.
    for (const auto& pair : pairs)
        m_row.fieldByName(QLatin1String(pair[1]))
            .setAsString(m_row.fieldByName(QLatin1String(pair[0])).asString());
    // The fields were written without the binder, so the controls are reloaded to show them.
    loadControls();
    edit(QStringLiteral("CompanyName1"))->setFocus();
    updateRollForward();
}

void TfmTransmitterInformation::copyTinToEin()
{
    // Runs when TIN or PIN is left. It fills EIN from TIN only while editing and only when EIN is
    // blank after trimming.
    if (!editing())
        return;
    Field& ein = m_row.fieldByName(QStringLiteral("EIN"));
    if (!TrimText(ein.asString()).isEmpty())
        return;
    ein.setAsString(m_row.fieldByName(QStringLiteral("TIN")).asString());
    loadControls();
}

void TfmTransmitterInformation::RollForwardClick()
{
    if (!rollForwardEnabled())
        return;
    // Any prior-year table left open is closed before the roll-forward table opens.
    m_dm.ClosePriorYear();
    if (!m_dm.OpenRollForwardTable(m_row.tableName())) {
        m_dm.ClosePriorYear();
        ShowError(QStringLiteral("Failed to open prior year transmitter information.\r\n") +
                  LoadStr(140));
    }
    // From here on the prior year is closed however the command ends.
    auto closePrior = qScopeGuard([this] { m_dm.ClosePriorYear(); });
    // Pending changes are overwritten, so the user must answer yes to go on.
    if (editing()) {
        Sound::play(Sound::Kind::Default);
        if (ConfirmImport(QStringLiteral("Any changes you have already made will be lost!")) !=
            IDYES)
            return;
    }
    ScopedCursor hourglass;
    try {
        Table& prior = m_dm.RollForwardTable;
        prior.first();
        // Entered even when the prior row is empty, so a row is still posted.
        ensureEditing();
        if (!prior.eof()) {
            for (int i = 0; i < prior.fieldCount(); ++i) {
                Field& source = prior.field(i);
                Field* target = m_row.findField(source.name());
                // Fields are matched by name. Calculated fields on either side, and fields this
                // year's row lacks, are skipped.
                if (source.isCalculated() || !target || target->isCalculated())
                    continue;
                try {
                    target->assign(source);
                } catch (const std::exception&) {
                    // A value this year's row refuses is left as it is.
                }
            }
        }
        m_row.post();
    } catch (...) {
        // Any failure drops the half-copied row before the error goes on.
        if (editing())
            m_row.cancel();
        throw;
    }
    loadControls();
    updateRollForward();
}

void TfmTransmitterInformation::Form4419Click()
{
    // Printing posts the row: an edit that the click left is checked first.
    m_exits.runPending();
    if (printForm4419)
        printForm4419();
    // Printing may change the row, so the controls are reloaded.
    loadControls();
}

void TfmTransmitterInformation::HelpClick()
{
    ShowHelpTopic(m_pages->currentIndex() == pgSSA ? HelpSsa : HelpIrs);
}

void TfmTransmitterInformation::showPage(int page)
{
    m_pages->setCurrentIndex(page);
}

void TfmTransmitterInformation::NextPage()
{
    // With two pages, Next from 1 gives (1+1)%2=0 and Prior from 0 gives (0+2−1)%2=1; both wrap
    // around.
    showPage((m_pages->currentIndex() + 1) % m_pages->count());
}

void TfmTransmitterInformation::PriorPage()
{
    showPage((m_pages->currentIndex() + m_pages->count() - 1) % m_pages->count());
}

void TfmTransmitterInformation::clickLink(const QString& objectName)
{
    // The link is found by object name. For the address string, the part before its first slash is
    // the host and the rest is the path: "a.b/c/d" gives host "a.b" and path "/c/d", over https.
    for (auto link = m_links.cbegin(); link != m_links.cend(); ++link) {
        if (link.key()->objectName() != objectName)
            continue;
        QUrl url;
        url.setScheme(QStringLiteral("https"));
        const QString address = LoadStr(link.value());
        const qsizetype slash = address.indexOf(QLatin1Char('/'));
        url.setHost(slash < 0 ? address : address.left(slash));
        if (slash >= 0)
            url.setPath(address.mid(slash));
        OpenAddress(url);
        return;
    }
}

// --- showing, focus and keys ------------------------------------------------------------------

void TfmTransmitterInformation::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs only on shows the program makes, not on those the window system sends.
    if (event->spontaneous())
        return;
    raise();
    activateWindow();
    SetEditsAutoSelect(this, ctx().prefs.AutoSelect);
    QString field = QStringLiteral("Name1");
    int page = pgIRS;
    // At most one flag is set. The first set flag picks the field, otherwise the transmitter name
    // on the IRS tab.
    if (m_focusTCC) {
        field = QStringLiteral("TCC");
    } else if (m_focusCompany) {
        field = QStringLiteral("CompanyName1");
    } else if (m_focusSubmitter) {
        field = QStringLiteral("SubmitterName");
        page = pgSSA;
    } else if (m_focusSubmitterContact) {
        field = QStringLiteral("SubmitterContact");
        page = pgSSA;
    }
    showPage(page);
    if (QLineEdit* target = edit(field))
        target->setFocus(Qt::OtherFocusReason);
    // The focus event may not arrive before the window is active; the labels follow now.
    focusChanged(nullptr, edit(field));
}

bool TfmTransmitterInformation::copyButtonShown() const
{
    return m_copy->isVisible();
}

bool TfmTransmitterInformation::tccLabelsShown() const
{
    // The notes' own shown state under the dialog, even when the dialog itself is not on screen.
    return m_tccLabels[0]->isVisibleTo(this);
}

void TfmTransmitterInformation::focusChanged(QWidget* old, QWidget* now)
{
    // Focus that moves into another window changes nothing; focus lost to nothing still hides the
    // button and the notes.
    if (now && now->window() != this)
        return;
    const bool inCompany = now && m_company->isAncestorOf(now);
    m_copy->setVisible(inCompany);
    // Copying writes fields, so the button works only while the table is active.
    m_copy->setEnabled(m_row.isActive());
    const bool onTcc = now && now == edit(QStringLiteral("TCC"));
    for (QLabel* label : m_tccLabels)
        label->setVisible(onTcc);

    const auto isTelephone = [this](QWidget* widget) {
        return widget && (widget == edit(QStringLiteral("ContactTelephone")) ||
                          widget == edit(QStringLiteral("SubmitterTelephone")));
    };
    if (isTelephone(now))
        ctx().shell().setMessage(TelephoneMessage);
    else if (isTelephone(old))
        ctx().shell().clearMessage();

    // Leaving TIN or PIN may fill a blank EIN, run as a command so an error comes up there.
    if (old && (old == edit(QStringLiteral("TIN")) || old == edit(QStringLiteral("PIN"))))
        runCommand([this] { copyTinToEin(); });
}

bool TfmTransmitterInformation::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees the events of the whole application, so only this dialog and its children
    // are handled.
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press on any registered link opens its address and goes no further.
        if (m_links.contains(watched)) {
            clickLink(watched->objectName());
            return true;
        }
        break;
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        if (auto* label = qobject_cast<QLabel*>(watched); label && m_links.contains(watched)) {
            QFont font = label->font();
            font.setUnderline(event->type() == QEvent::HoverEnter);
            label->setFont(font);
        }
        break;
    case QEvent::FocusOut: {
        // An edit whose picture is not complete refuses to be left.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            edit->validator() && !edit->hasAcceptableInput() && isVisible())
            m_exits.queue([this, edit] {
                // A window closed meanwhile refuses nothing.
                if (isVisible())
                    checkPicture(edit);
            });
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl and Alt combinations pass through untouched.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            break;
        if (key->key() == Qt::Key_PageDown) {
            runCommand([this] { NextPage(); });
            return true;
        }
        if (key->key() == Qt::Key_PageUp) {
            runCommand([this] { PriorPage(); });
            return true;
        }
        if (key->key() == Qt::Key_F8) {
            if (m_ok->isEnabled())
                runCommand([this] { OKClick(); });
            // F8 is taken whether or not OK is enabled.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

// --- the commands of the windows above ----------------------------------------------------------

void ShowTransmitterInformation(TransmitterFocus focus, QWidget* parent)
{
    TQYDM* dm = TQYDM::instance();
    if (!dm || !dm->isConnected())
        ShowError(QStringLiteral("The database is not connected"));
    TfmTransmitterInformation editor(*dm, parent);
    // Only the flag that matches focus is set; the others are cleared.
    editor.SetFocusTCC(focus == TransmitterFocus::TCC);
    editor.SetFocusCompany(focus == TransmitterFocus::Company);
    editor.SetFocusSubmitter(focus == TransmitterFocus::Submitter);
    editor.SetFocusSubmitterContact(focus == TransmitterFocus::SubmitterContact);
    runDialog(editor);
}

void RunTransmitterCommand(QWidget* mainWindow, const std::function<bool()>& entryWindowOpen,
                           const std::function<void()>& openClientManagement,
                           TransmitterFocus focus)
{
    ShowTransmitterInformation(focus, mainWindow);
    // After the editor closes, client management opens unless an entry window is open. An empty
    // entryWindowOpen counts as none open, and an empty openClientManagement does nothing.
    if (!(entryWindowOpen && entryWindowOpen()) && openClientManagement)
        openClientManagement();
}

void RunTransmitterCommand(TqyMain& mainWindow, TransmitterFocus focus)
{
    // Any open tax form window counts as an entry window. Client management opens through its menu
    // action when that action is found.
    RunTransmitterCommand(
        &mainWindow, [&mainWindow] { return !mainWindow.taxFormWindows().isEmpty(); },
        [&mainWindow] {
            if (QAction* clients =
                    mainWindow.menuAction(QStringLiteral("muMainModuleClientManagementClick")))
                clients->trigger();
        },
        focus);
}

namespace {

void explainForm4419()
{
    MessageBoxTopmost(
        QStringLiteral("After clicking OK, the \"Transmitter / Submitter Information\" dialog "
                       "will\r\nbe displayed. From this dialog, click on the printer icon "
                       "displayed after\r\nthe \"Transmitter Control Code (TCC)\" in order to "
                       "print form 4419."),
        QStringLiteral("Print Form 4419 \"Application for TCC\""), 1, 0, 2);
}

} // namespace

void RunForm4419Command(QWidget* mainWindow, const std::function<bool()>& entryWindowOpen,
                        const std::function<void()>& openClientManagement)
{
    explainForm4419();
    // After the explanation, the editor opens with the focus on TCC, beside the Form 4419 button.
    RunTransmitterCommand(mainWindow, entryWindowOpen, openClientManagement, TransmitterFocus::TCC);
}

void RunForm4419Command(TqyMain& mainWindow)
{
    explainForm4419();
    RunTransmitterCommand(mainWindow, TransmitterFocus::TCC);
}

QString MissingTransmitterField(const std::vector<TRequiredTransmitterField>& required,
                                const std::function<QString(const char* field)>& value)
{
    // Returns "group: caption" for the first required field whose value is blank after trimming,
    // or an empty string when all are filled.
    for (const TRequiredTransmitterField& entry : required)
        if (TrimText(value(entry.field)).isEmpty())
            return entry.group + QStringLiteral(": ") + QLatin1String(entry.caption);
    return QString();
}

/*
 * Edits the one row per client of the W-3c table that holds the W-3c items the W-2cs do not carry.
 * Each time the dialog is shown, loadRow reads that row, and makes it first if it is missing.
 * Accepting through done() writes the widgets back with saveRow, and any other result leaves the
 * row as it was. The caller fills the reporting-state combo with SetReportingStates before exec,
 * and each change of state rewrites the state-id label from the employer's state ids. The getters
 * read the widgets as they stand, so callers read them after exec returns, while the dialog still
 * holds the user's entries.
 */
#include "W3cOptionsDialog.h"

#include "common/EntryKeyFilter.h"
#include "common/FigureValidator.h"
#include "core/AppContext.h"
#include "core/TinFormat.h"
#include "core/UserError.h"
#include "datastore/tables/FormW3cTable.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Table.h"
#include "forms/w2/EmployerStateIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// With upper set, each user edit is rewritten in capitals. textEdited fires only for user edits,
// not for setText, so the rewrite does not call itself again, and text that loadRow sets is left
// as stored. The cursor is put back because setText moves it to the end.
QLineEdit* edit(QWidget* parent, const char* name, int length, bool upper)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(length);
    if (upper)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
            const int at = e->cursorPosition();
            e->setText(text.toUpper());
            e->setCursorPosition(at);
        });
    return e;
}

// Room for the largest amount with its separators: 99,999,999,999.99.
QLineEdit* amountEdit(QWidget* parent, const char* name)
{
    // 17 is the length of "99,999,999,999.99", and 9999999999999 cents is that same amount, so the
    // longest text the edit takes is the largest amount the validator allows.
    QLineEdit* e = edit(parent, name, 17, false);
    SetFigureValidator(e)->maximum = Money::fromCents(9999999999999);
    return e;
}

Money amountOf(const QLineEdit* e)
{
    // Only for edits made by amountEdit. The reference dynamic_cast throws std::bad_cast when the
    // validator is not a FigureValidator.
    return dynamic_cast<const FigureValidator&>(*e->validator()).read(e->text()).value;
}

QString amountText(Money amount)
{
    return amount.toPlainText();
}

// A date edit showing its blank text has no sections to step through, yet keeps Tab for them
// for ever; while blank, Tab and Shift+Tab leave it as they leave any other control.
class BlankDateTabs : public QObject
{
public:
    // The filter is parented to the date edit, so it is deleted with it and needs no owner.
    explicit BlankDateTabs(QDateEdit* edit) : QObject(edit), m_edit(edit)
    {
        edit->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Blank means the date equals the minimum date, which the special value text shows as a
        // single space; other dates and other events pass through untouched.
        if (event->type() != QEvent::KeyPress || m_edit->date() != m_edit->minimumDate())
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
            return false;
        // The parent steps the window's focus on from the edit, as for any control.
        QCoreApplication::sendEvent(m_edit->parentWidget(), event);
        // Returning true keeps the date edit from using the Tab itself once the parent has had it.
        return true;
    }

private:
    QDateEdit* m_edit;
};
} // namespace

// The id is trimmed because the row is looked up by the trimmed id and the client query compares
// against TRIM(Id).
TfmW3COptions::TfmW3COptions(Database& database, const QString& clientId, QWidget* parent)
    : QDialog(parent), m_database(database), m_clientId(clientId.trimmed())
{
    setObjectName(QStringLiteral("fmW3COptions"));
    setWindowTitle(QStringLiteral("W-3c Additional Information"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);

    auto* incorrect = new QGroupBox(
        QStringLiteral(" Complete only those items incorrectly reported on the last form you "
                       "filed "),
        this);
    auto* incorrectForm = new QFormLayout(incorrect);
    edIncorrectEIN = edit(incorrect, "edIncorrectEIN", 11, true);
    edEstablishment = edit(incorrect, "edEstablishment", 4, true);
    incorrectForm->addRow(QStringLiteral("Employer's incorrect EIN:"), edIncorrectEIN);
    incorrectForm->addRow(QStringLiteral("Establishment number:"), edEstablishment);
    layout->addWidget(incorrect);

    auto* decreases = new QGroupBox(QStringLiteral(" Explain decreases here "), this);
    auto* decreasesLayout = new QVBoxLayout(decreases);
    edDecreases1 = edit(decreases, "edDecreases1", 60, true);
    edDecreases2 = edit(decreases, "edDecreases2", 60, true);
    decreasesLayout->addWidget(edDecreases1);
    decreasesLayout->addWidget(edDecreases2);
    layout->addWidget(decreases);

    auto* printed = new QGroupBox(
        QStringLiteral(" The following information will be printed on Form W-3c "), this);
    auto* printedForm = new QFormLayout(printed);
    lbEIN = new QLabel(printed);
    lbEIN->setObjectName(QStringLiteral("lbEIN"));
    lbEstablishment = new QLabel(printed);
    lbEstablishment->setObjectName(QStringLiteral("lbEstablishment"));
    coReportingStates = new QComboBox(printed);
    coReportingStates->setObjectName(QStringLiteral("coReportingStates"));
    printedForm->addRow(QStringLiteral("Employer's EIN:"), lbEIN);
    printedForm->addRow(QStringLiteral("Establishment:"), lbEstablishment);
    printedForm->addRow(QStringLiteral("Reporting State:"), coReportingStates);
    layout->addWidget(printed);
    // SetReportingStates clears and refills the combo, and that also fires this signal, so the
    // state-id label follows a refill as well as a pick by the user.
    connect(coReportingStates, &QComboBox::currentTextChanged, this, [this] { refreshStateId(); });

    auto* adjustment = new QWidget(this);
    auto* adjustmentForm = new QFormLayout(adjustment);
    chAdjustment = new QCheckBox(adjustment);
    chAdjustment->setObjectName(QStringLiteral("chAdjustment"));
    edDateFiled = new QDateEdit(adjustment);
    edDateFiled->setObjectName(QStringLiteral("edDateFiled"));
    edDateFiled->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    edDateFiled->setCalendarPopup(true);
    // The minimum date together with the special value text stands for "no date": DateFiled turns
    // the minimum into a null QDate, and loadRow turns a null date into the minimum.
    edDateFiled->setMinimumDate(QDate(1900, 1, 1));
    edDateFiled->setSpecialValueText(QStringLiteral(" "));
    new BlankDateTabs(edDateFiled);
    adjustmentForm->addRow(QStringLiteral("Check here if an adjustment was made on an employment "
                                          "tax return filed with the IRS: "),
                           chAdjustment);
    adjustmentForm->addRow(
        QStringLiteral("If an adjustment was made, enter the date that the return was filed: "),
        edDateFiled);
    layout->addWidget(adjustment);

    auto* sickPay = new QGroupBox(
        QStringLiteral(" Income tax W/H by 3rd party sick pay payer (no commas or $ signs) "),
        this);
    auto* sickPayForm = new QFormLayout(sickPay);
    edPSickPay = amountEdit(sickPay, "edPSickPay");
    edCSickPay = amountEdit(sickPay, "edCSickPay");
    sickPayForm->addRow(QStringLiteral("Previously reported:"), edPSickPay);
    sickPayForm->addRow(QStringLiteral("Corrected amount:"), edCSickPay);
    layout->addWidget(sickPay);

    auto* status = new QHBoxLayout;
    gsClientOnLine = new QLabel(this);
    gsClientOnLine->setObjectName(QStringLiteral("gsClientOnLine"));
    lbStateID = new QLabel(this);
    lbStateID->setObjectName(QStringLiteral("lbStateID"));
    status->addWidget(gsClientOnLine);
    status->addStretch();
    status->addWidget(lbStateID);
    layout->addLayout(status);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Button2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // With Enter as Tab, Enter moves on through the items; only OK itself closes the dialog.
    InstallEntryKeys(this, PointerOnKey::Stays);
}

TfmW3COptions::~TfmW3COptions() = default;

// Empty entries are dropped and the rest are sorted. A blank item goes first and is selected, so
// ReportingState stays empty until the user picks one. For example, {"OH", "", "NY"} gives "",
// "NY", "OH". Duplicates are not removed.
void TfmW3COptions::SetReportingStates(const QStringList& states)
{
    coReportingStates->clear();
    QStringList sorted = states;
    sorted.removeAll(QString());
    sorted.sort();
    coReportingStates->addItem(QString());
    coReportingStates->addItems(sorted);
    coReportingStates->setCurrentIndex(0);
}

QString TfmW3COptions::ReportingState() const
{
    return coReportingStates->currentText().trimmed();
}

Money TfmW3COptions::PreviousSickPayTax() const
{
    return amountOf(edPSickPay);
}

Money TfmW3COptions::CorrectedSickPayTax() const
{
    return amountOf(edCSickPay);
}

QString TfmW3COptions::IncorrectEIN() const
{
    return edIncorrectEIN->text();
}

QString TfmW3COptions::IncorrectEstablishment() const
{
    return edEstablishment->text();
}

// Any line number other than 1 returns the second line.
QString TfmW3COptions::Decreases(int line) const
{
    return line == 1 ? edDecreases1->text() : edDecreases2->text();
}

bool TfmW3COptions::Adjustment() const
{
    return chAdjustment->isChecked();
}

QDate TfmW3COptions::DateFiled() const
{
    // Returns a null QDate while the edit shows blank, so saveRow clears the field rather than
    // storing the minimum date.
    return edDateFiled->date() == edDateFiled->minimumDate() ? QDate() : edDateFiled->date();
}

// Reads the label as refreshStateId last set it. It is empty with no state, and for example "NY/"
// when NY has no id on file.
QString TfmW3COptions::StateIdCaption() const
{
    return lbStateID->text();
}

void TfmW3COptions::refreshStateId()
{
    // When the employer has no id for the state, the caption still carries the state and the
    // slash, as in "OH/".
    const QString state = ReportingState();
    if (state.isEmpty()) {
        lbStateID->clear();
        return;
    }
    const auto id = TEmployerStateIds(m_database, m_clientId).of(state);
    lbStateID->setText(state + QLatin1Char('/') + (id ? id->stateId : QString()));
}

// The row is reloaded on every show, so edits left by an earlier Cancel are replaced by the stored
// values. refreshStateId runs last because the combo's text may not change on this show, which
// would leave its signal unfired.
void TfmW3COptions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    loadRow();
    gsClientOnLine->setText(ctx().CurrentClientId);
    coReportingStates->setFocus();
    refreshStateId();
}

// The row is written before QDialog::done ends exec, so a caller that reads the table after exec
// returns sees the saved values. Reject and closing the window skip the save.
void TfmW3COptions::done(int result)
{
    if (result == QDialog::Accepted)
        saveRow();
    QDialog::done(result);
}

void TfmW3COptions::loadRow()
{
    // Creates the table the first time any client opens the dialog.
    if (!m_database.tableExists(QString::fromLatin1(W3C_f::TableName)))
        m_database.createTable(W3C_f::DefineTable());
    Table table(m_database, QString::fromLatin1(W3C_f::TableName));
    table.open();
    table.setIndexName(QStringLiteral("IX_ID"));
    // A missing row is appended with Adjustment false and zero sick-pay amounts, and the other
    // fields are left unset. After this, saveRow can always find the row in the same session.
    if (!table.findKey({m_clientId})) {
        table.append();
        table.fieldByName(QStringLiteral("Id")).setAsString(m_clientId);
        table.fieldByName(QStringLiteral("Adjustment")).setAsBool(false);
        table.fieldByName(QStringLiteral("PSickPay")).setAsMoney(Money());
        table.fieldByName(QStringLiteral("CSickPay")).setAsMoney(Money());
        table.post();
    }
    const auto text = [&table](const char* name) {
        return table.fieldByName(QLatin1String(name)).asString();
    };
    edIncorrectEIN->setText(text("IncorrectEIN"));
    edEstablishment->setText(text("IncorrectEstablishment"));
    edDecreases1->setText(text("DecreasesLine1"));
    edDecreases2->setText(text("DecreasesLine2"));
    chAdjustment->setChecked(table.fieldByName(QStringLiteral("Adjustment")).asBool());
    const QDate filed = table.fieldByName(QStringLiteral("DateFiled")).asDate();
    // A null stored date shows as blank through the minimum date.
    edDateFiled->setDate(filed.isValid() ? filed : edDateFiled->minimumDate());
    edPSickPay->setText(amountText(table.fieldByName(QStringLiteral("PSickPay")).asMoney()));
    edCSickPay->setText(amountText(table.fieldByName(QStringLiteral("CSickPay")).asMoney()));

    Query query(m_database);
    // Matches on TRIM(Id) so that stored ids with padding still match the trimmed id. With no
    // client row, the EIN and establishment labels keep whatever they showed before.
    query.prepare(QStringLiteral(
        "SELECT TINType, TIN, W2EstablishmentNumber FROM Client WHERE TRIM(Id) = ?"));
    query.bindValue(0, m_clientId);
    query.exec();
    if (query.next()) {
        lbEIN->setText(FormatTIN(query.value(0).toString(), query.value(1).toString(),
                                 ctx().prefs.SuppressDashes));
        lbEstablishment->setText(query.value(2).toString());
    }
}

// Returns without writing when the row is missing; loadRow on show normally makes it first.
void TfmW3COptions::saveRow()
{
    Table table(m_database, QString::fromLatin1(W3C_f::TableName));
    table.open();
    table.setIndexName(QStringLiteral("IX_ID"));
    if (!table.findKey({m_clientId}))
        return;
    table.edit();
    table.fieldByName(QStringLiteral("IncorrectEIN")).setAsString(edIncorrectEIN->text());
    table.fieldByName(QStringLiteral("IncorrectEstablishment"))
        .setAsString(edEstablishment->text());
    table.fieldByName(QStringLiteral("DecreasesLine1")).setAsString(edDecreases1->text());
    table.fieldByName(QStringLiteral("DecreasesLine2")).setAsString(edDecreases2->text());
    table.fieldByName(QStringLiteral("Adjustment")).setAsBool(chAdjustment->isChecked());
    const QDate filed = DateFiled();
    // A blank date clears the field, so the stored value never holds the minimum date.
    if (filed.isValid())
        table.fieldByName(QStringLiteral("DateFiled")).setAsDate(filed);
    else
        table.fieldByName(QStringLiteral("DateFiled")).clear();
    table.fieldByName(QStringLiteral("PSickPay")).setAsMoney(PreviousSickPayTax());
    table.fieldByName(QStringLiteral("CSickPay")).setAsMoney(CorrectedSickPayTax());
    table.post();
}

/*
 * Builds the Maryland MW508 reconciliation on the shared reconciliation dialog, with amount rows
 * in the reconciliation group, an overpayment group, and representative and report groups.
 * SetFigures takes the writer's figures, zeroes the amounts the user enters and resets the title,
 * date and complete flag. recalculate then has TMw508Figures work out amount due, overpayment and
 * refund, and shows them. Four entered amounts come back through entered/enter into m_figures;
 * three recompute and withholding reported is only stored. Figures() returns the stored figures
 * plus whatever the representative and report controls hold at that moment.
 */
#include "MarylandReconciliationDialog.h"

#include "ReconciliationEdits.h"
#include "core/AppContext.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// A line edit capped at maxLength, limited by the optional pattern, whose typed text is
// upper-cased as the user types.
QLineEdit* upperEdit(QWidget* parent, int maxLength, const char* digitsOnly = nullptr)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(maxLength);
    if (digitsOnly)
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QLatin1String(digitsOnly)), edit));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        // setText puts the caret at the end, so its place is saved and restored. textEdited comes
        // only from typing, not from setText, so this handler does not call itself again.
        const int at = edit->cursorPosition();
        edit->setText(text.toUpper());
        edit->setCursorPosition(at);
    });
    return edit;
}

} // namespace

Tmw508::Tmw508(QWidget* parent)
    : TReconciliationDialog(parent, QStringLiteral("mw508"),
                            QStringLiteral("Maryland MW508 Reconciliation"))
{
    // The bool makes the edit read-only: these rows show counts, carried figures and computed
    // results that the user never types.
    m_w2s = amountRow(QStringLiteral("W-2 Forms Reported:"), true);
    m_gross = amountRow(QStringLiteral("Total Gross Payroll:"), true);
    m_reported = amountRow(QStringLiteral("Total Withholding Reported:"), false);
    m_reported->setObjectName(QStringLiteral("mw5082"));
    m_reported->setToolTip(QStringLiteral("Enter the total withholding tax you reported on "
                                          "Forms MW506"));
    // The label is the edit's buddy, so "&&" shows one ampersand.
    m_stateLocal = amountRow(QStringLiteral("Total State && Local Withholding:"), true);
    m_paid = amountRow(QStringLiteral("Total Withhold Tax Paid:"), false);
    m_paid->setObjectName(QStringLiteral("mw5083A"));
    m_exempt = amountRow(QStringLiteral("Total Tax-Exempt Credit:"), false);
    m_exempt->setObjectName(QStringLiteral("mw5083B"));
    m_due = amountRow(QStringLiteral("Amount Due:"), true);
    m_over = amountRow(QStringLiteral("Overpayment:"), true);

    // Rows added with overForm go into this group instead of the reconciliation group.
    auto* overpayment = new QGroupBox(QStringLiteral(" Overpayment  "), this);
    auto* overForm = new QFormLayout(overpayment);
    m_credit = amountRow(QStringLiteral("Amount to apply as credit:"), false, overForm);
    m_credit->setObjectName(QStringLiteral("mw5086"));
    m_refund = amountRow(QStringLiteral("Amount to be refunded:"), true, overForm);

    auto* representative = new QGroupBox(QStringLiteral(" Representative "), this);
    auto* repForm = new QFormLayout(representative);
    m_name = upperEdit(representative, 28);
    m_title = upperEdit(representative, 15);
    // The pattern allows zero to ten digits, so a partial or empty telephone is accepted while
    // typing.
    m_telephone = upperEdit(representative, 10, "[0-9]{0,10}");
    repForm->addRow(QStringLiteral("Name:"), m_name);
    repForm->addRow(QStringLiteral("Title:"), m_title);
    repForm->addRow(QStringLiteral("Telephone:"), m_telephone);
    repForm->addRow(QString(), new QLabel(QStringLiteral("(digits only)"), representative));

    auto* report = new QGroupBox(QStringLiteral(" Report "), this);
    auto* reportForm = new QFormLayout(report);
    m_date = new QDateEdit(report);
    m_date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    m_date->setCalendarPopup(true);
    m_completeYes = new QRadioButton(QStringLiteral("Yes"), report);
    auto* completeNo = new QRadioButton(QStringLiteral("No"), report);
    auto* complete = new QHBoxLayout;
    complete->addWidget(m_completeYes);
    complete->addWidget(completeNo);
    reportForm->addRow(QStringLiteral("Date submitted:"), m_date);
    reportForm->addRow(QStringLiteral("Complete filing?"), complete);

    // Object names for the controls not named where they were made, set in one pass.
    const std::pair<QWidget*, const char*> names[] = {
        {m_w2s, "mw5081"},
        {m_gross, "mw508GrossPayroll"},
        {m_stateLocal, "mw5083"},
        {m_due, "mw5084"},
        {m_over, "mw5085"},
        {m_refund, "mw5087"},
        {m_name, "mw508RepName"},
        {m_title, "mw508RepTitle"},
        {m_telephone, "mw508RepTelephone"},
        {m_date, "mw508ReportDate"},
        {m_completeYes, "mw508ReportCompleteYes"},
    };
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));

    // Each amount is stored, and the figures that follow from it shown, at each key typed.
    entered(m_reported, m_figures.withholdingReported, Then::Keep, Taken::AsTyped);
    // Recalculate means each key typed in these three edits updates amount due, overpayment,
    // credit and refund at once. Withholding reported, above, uses Keep and changes nothing else.
    entered(m_paid, m_figures.taxPaid, Then::Recalculate, Taken::AsTyped);
    entered(m_exempt, m_figures.taxExemptCredit, Then::Recalculate, Taken::AsTyped);
    entered(m_credit, m_figures.credit, Then::Recalculate, Taken::AsTyped);

    // Reconciliation and overpayment groups go on the left, representative and report on the
    // right. finishLayout adds the header above and the buttons below.
    auto* left = new QVBoxLayout;
    left->addWidget(reconciliationGroup());
    left->addWidget(overpayment);
    auto* right = new QVBoxLayout;
    right->addWidget(representative);
    right->addWidget(report);
    right->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(right);
    finishLayout(body);
}

void Tmw508::SetFigures(const TMw508Figures& given)
{
    // The given figures are copied, then the four entered amounts are set to zero. So the dialog
    // always opens with them at zero, whatever the writer passed.
    m_figures = given;
    m_figures.withholdingReported = m_figures.taxPaid = m_figures.taxExemptCredit = Money();
    m_figures.credit = Money();
    m_figures.representativeTitle.clear();
    m_figures.dateSubmitted = QDate::currentDate();
    m_figures.complete = true;
    setHeader(given.year, given.ein, QStringLiteral("Central Reg #"), given.centralRegistration);
    m_w2s->setCount(given.w2Count);
    m_gross->setValue(given.grossPayroll);
    m_stateLocal->setValue(given.stateLocalWithholding);
    m_reported->setValue(Money());
    m_paid->setValue(Money());
    m_exempt->setValue(Money());
    // The name is upper-cased here because setText does not fire textEdited. It and the telephone
    // are cut to the edits' maximum lengths of 28 and 10.
    m_name->setText(given.representativeName.toUpper().left(28));
    m_title->clear();
    m_telephone->setText(given.representativeTelephone.left(10));
    // The submission date may be set up to a year ahead of today.
    m_date->setMaximumDate(QDate::currentDate().addDays(365));
    m_date->setDate(QDate::currentDate());
    m_completeYes->setChecked(true);
    // Recalculated with every entered amount at zero, so due, overpayment, credit and refund match
    // the new figures before the first key.
    recalculate();
    m_reported->setFocus();
    ctx().shell().showBalloon(QStringLiteral("Maryland State Reporting"),
                              QStringLiteral("Maryland Form MW508 Annual Reconciliation"));
}

void Tmw508::recalculate()
{
    // The credit's maximum is set before its value. From then on the user cannot type a credit
    // above the current overpayment; with an overpayment of 150.00, 150.01 is refused.
    m_figures.Recalculate();
    m_due->setValue(m_figures.amountDue);
    m_over->setValue(m_figures.overpayment);
    m_credit->setMaximum(m_figures.overpayment);
    m_credit->setValue(m_figures.credit);
    m_refund->setValue(m_figures.refund);
    // Credit and refund are enabled together, from the figures' own rule.
    m_credit->setEnabled(m_figures.creditEnabled());
    m_refund->setEnabled(m_figures.creditEnabled());
}

void Tmw508::SetWithholdingReported(Money amount)
{
    // Keep stores and shows the amount without recalculating.
    enter(m_reported, m_figures.withholdingReported, amount, Then::Keep);
}

void Tmw508::SetTaxPaid(Money amount)
{
    enter(m_paid, m_figures.taxPaid, amount, Then::Recalculate);
}

void Tmw508::SetTaxExemptCredit(Money amount)
{
    enter(m_exempt, m_figures.taxExemptCredit, amount, Then::Recalculate);
}

void Tmw508::SetCredit(Money amount)
{
    enter(m_credit, m_figures.credit, amount, Then::Recalculate);
}

bool Tmw508::creditEnabled() const
{
    // Reads the enabled state that the last recalculate gave the credit edit.
    return m_credit->isEnabled();
}

TMw508Figures Tmw508::Figures() const
{
    // The representative and report controls are not copied into m_figures while editing. They are
    // read only here, so their current text wins over what SetFigures stored.
    TMw508Figures f = m_figures;
    f.representativeName = m_name->text();
    f.representativeTitle = m_title->text();
    f.representativeTelephone = m_telephone->text();
    f.dateSubmitted = m_date->date();
    f.complete = m_completeYes->isChecked();
    return f;
}

std::optional<TMw508Figures> ShowMarylandReconciliation(const TMw508Figures& given, QWidget* parent)
{
    // Builds the dialog, loads the figures, and returns Figures() only if the dialog is accepted.
    return RunReconciliation<Tmw508>(given, parent);
}

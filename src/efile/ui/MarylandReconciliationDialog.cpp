#include "MarylandReconciliationDialog.h"

#include "ReconciliationEdits.h"
#include "common/DialogRunner.h"
#include "core/AppContext.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

QLineEdit* upperEdit(QWidget* parent, int maxLength, const char* digitsOnly = nullptr)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(maxLength);
    if (digitsOnly)
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QLatin1String(digitsOnly)), edit));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const int at = edit->cursorPosition();
        edit->setText(text.toUpper());
        edit->setCursorPosition(at);
    });
    return edit;
}

} // namespace

Tmw508::Tmw508(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("mw508"));
    setWindowTitle(QStringLiteral("Maryland MW508 Reconciliation"));
    m_header = new QLabel(this);

    auto* reconciliation = new QGroupBox(QStringLiteral(" Reconciliation "), this);
    auto* form = new QFormLayout(reconciliation);
    auto amount = [reconciliation](bool readOnly) {
        return new TReconciliationAmountEdit(reconciliation, readOnly);
    };
    m_w2s = amount(true);
    m_gross = amount(true);
    m_reported = amount(false);
    m_reported->setObjectName(QStringLiteral("mw5082"));
    m_reported->setToolTip(QStringLiteral("Enter the total withholding tax you reported on "
                                          "Forms MW506"));
    m_stateLocal = amount(true);
    m_paid = amount(false);
    m_paid->setObjectName(QStringLiteral("mw5083A"));
    m_exempt = amount(false);
    m_exempt->setObjectName(QStringLiteral("mw5083B"));
    m_due = amount(true);
    m_over = amount(true);
    form->addRow(QStringLiteral("W-2 Forms Reported:"), m_w2s);
    form->addRow(QStringLiteral("Total Gross Payroll:"), m_gross);
    form->addRow(QStringLiteral("Total Withholding Reported:"), m_reported);
    // The label is the edit's buddy, so "&&" shows one ampersand.
    form->addRow(QStringLiteral("Total State && Local Withholding:"), m_stateLocal);
    form->addRow(QStringLiteral("Total Withhold Tax Paid:"), m_paid);
    form->addRow(QStringLiteral("Total Tax-Exempt Credit:"), m_exempt);
    form->addRow(QStringLiteral("Amount Due:"), m_due);
    form->addRow(QStringLiteral("Overpayment:"), m_over);

    auto* overpayment = new QGroupBox(QStringLiteral(" Overpayment  "), this);
    auto* overForm = new QFormLayout(overpayment);
    m_credit = new TReconciliationAmountEdit(overpayment);
    m_credit->setObjectName(QStringLiteral("mw5086"));
    m_refund = new TReconciliationAmountEdit(overpayment, true);
    overForm->addRow(QStringLiteral("Amount to apply as credit:"), m_credit);
    overForm->addRow(QStringLiteral("Amount to be refunded:"), m_refund);

    auto* representative = new QGroupBox(QStringLiteral(" Representative "), this);
    auto* repForm = new QFormLayout(representative);
    m_name = upperEdit(representative, 28);
    m_title = upperEdit(representative, 15);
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

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    connect(m_reported, &TReconciliationAmountEdit::valueEdited, this,
            [this](Money value) { SetWithholdingReported(value); });
    connect(m_paid, &TReconciliationAmountEdit::valueEdited, this,
            [this](Money value) { SetTaxPaid(value); });
    connect(m_exempt, &TReconciliationAmountEdit::valueEdited, this,
            [this](Money value) { SetTaxExemptCredit(value); });
    connect(m_credit, &TReconciliationAmountEdit::valueEdited, this,
            [this](Money value) { SetCredit(value); });

    auto* left = new QVBoxLayout;
    left->addWidget(reconciliation);
    left->addWidget(overpayment);
    auto* right = new QVBoxLayout;
    right->addWidget(representative);
    right->addWidget(report);
    right->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_header);
    layout->addLayout(body);
    layout->addLayout(buttons);
}

void Tmw508::SetFigures(const TMw508Figures& given)
{
    m_figures = given;
    m_figures.withholdingReported = m_figures.taxPaid = m_figures.taxExemptCredit = Money();
    m_figures.credit = Money();
    m_figures.representativeTitle.clear();
    m_figures.dateSubmitted = QDate::currentDate();
    m_figures.complete = true;
    m_header->setText(QStringLiteral("Year: %1     FEIN: %2     Central Reg # %3")
                          .arg(given.year, given.ein, given.centralRegistration));
    m_w2s->setCount(given.w2Count);
    m_gross->setValue(given.grossPayroll);
    m_stateLocal->setValue(given.stateLocalWithholding);
    m_reported->setValue(Money());
    m_paid->setValue(Money());
    m_exempt->setValue(Money());
    m_name->setText(given.representativeName.toUpper().left(28));
    m_title->clear();
    m_telephone->setText(given.representativeTelephone.left(10));
    m_date->setMaximumDate(QDate::currentDate().addDays(365));
    m_date->setDate(QDate::currentDate());
    m_completeYes->setChecked(true);
    recalculate();
    m_reported->setFocus();
    ctx().shell().showBalloon(QStringLiteral("Maryland State Reporting"),
                              QStringLiteral("Maryland Form MW508 Annual Reconciliation"));
}

void Tmw508::recalculate()
{
    m_figures.Recalculate();
    m_due->setValue(m_figures.amountDue);
    m_over->setValue(m_figures.overpayment);
    m_credit->setMaximum(m_figures.overpayment);
    m_credit->setValue(m_figures.credit);
    m_refund->setValue(m_figures.refund);
    m_credit->setEnabled(m_figures.creditEnabled());
    m_refund->setEnabled(m_figures.creditEnabled());
}

void Tmw508::SetWithholdingReported(Money amount)
{
    m_figures.withholdingReported = amount;
    m_reported->setValue(amount);
}

void Tmw508::SetTaxPaid(Money amount)
{
    m_figures.taxPaid = amount;
    m_paid->setValue(amount);
    recalculate();
}

void Tmw508::SetTaxExemptCredit(Money amount)
{
    m_figures.taxExemptCredit = amount;
    m_exempt->setValue(amount);
    recalculate();
}

void Tmw508::SetCredit(Money amount)
{
    m_figures.credit = amount;
    recalculate();
}

bool Tmw508::creditEnabled() const
{
    return m_credit->isEnabled();
}

TMw508Figures Tmw508::Figures() const
{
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
    Tmw508 dialog(parent);
    dialog.SetFigures(given);
    if (runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.Figures();
}

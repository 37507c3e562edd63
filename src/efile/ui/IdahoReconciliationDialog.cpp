#include "IdahoReconciliationDialog.h"

#include "ReconciliationEdits.h"
#include "common/DialogRunner.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/UserError.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int BlinkMs = 1500;

// A caption with a "( ? )" link: its hint shows in a box titled with the caption.
QLabel* helpCaption(const char* caption, const char* hint)
{
    auto* label =
        new QLabel(QLatin1String(caption) + QStringLiteral(" ( <a href=\"help\">?</a> ):"));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    const QString text = QLatin1String(hint);
    label->setToolTip(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    QObject::connect(label, &QLabel::linkActivated, label, guarded([caption, text] {
                         MessageBoxTopmost(text, QLatin1String(caption), 1, 0, 4);
                     }));
    return label;
}

} // namespace

TIDW2::TIDW2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDW2"));
    setWindowTitle(QStringLiteral("State of Idaho - Reconciliation"));
    m_header = new QLabel(this);

    auto* cycleBox = new QGroupBox(QStringLiteral(" Filing Cycle "), this);
    auto* cycleRow = new QHBoxLayout(cycleBox);
    m_cycles = new QButtonGroup(this);
    const std::pair<const char*, IdahoFilingCycle> cycles[] = {
        {"&Monthly", IdahoFilingCycle::Monthly},
        {"&Split Monthly", IdahoFilingCycle::SplitMonthly},
        {"&Quarterly", IdahoFilingCycle::Quarterly},
        {"&Yearly", IdahoFilingCycle::Yearly}};
    for (const auto& [caption, cycle] : cycles) {
        auto* button = new QRadioButton(QLatin1String(caption), cycleBox);
        m_cycles->addButton(button, int(cycle));
        cycleRow->addWidget(button);
    }
    connect(m_cycles, &QButtonGroup::idClicked, this,
            [this](int id) { SetFilingCycle(IdahoFilingCycle(id)); });

    m_reconciliation = new QGroupBox(QStringLiteral(" Reconciliation "), this);
    auto* form = m_form = new QFormLayout(m_reconciliation);
    auto amount = [this](bool readOnly) {
        return new TReconciliationAmountEdit(m_reconciliation, readOnly);
    };
    m_w2s = amount(true);
    m_wages = amount(true);
    m_withheld = amount(true);
    m_payments = amount(false);
    m_january = amount(false);
    m_calendar = amount(false);
    m_remaining = amount(true);
    m_penalty = amount(false);
    m_interest = amount(false);
    m_totalAmountDue = amount(true);
    m_lateFiling = amount(false);
    m_totalDue = amount(true);
    m_januaryCaption = new QLabel(m_reconciliation);
    form->addRow(QStringLiteral("W-2 Forms Reported:"), m_w2s);
    form->addRow(QStringLiteral("Total Idaho Taxable Wages:"), m_wages);
    form->addRow(QStringLiteral("Total Idaho Tax Withheld:"), m_withheld);
    form->addRow(QStringLiteral("Total Withholding Payments:"), m_payments);
    form->addRow(m_januaryCaption, m_january);
    form->addRow(QStringLiteral("Calendar Year Payments:"), m_calendar);
    form->addRow(QStringLiteral("Remaining Tax Due:"), m_remaining);
    form->addRow(helpCaption("Penalty on Tax Due",
                             "The minimum penalty is $10.  The maximum penalty is 25% of the tax "
                             "due."),
                 m_penalty);
    form->addRow(helpCaption("Interest on Tax Due",
                             "Interest accrues on the unpaid tax from the due date for each month "
                             "until the date paid.\r\rTo calculate interest:\r\r1) Multiply the "
                             "tax due by the daily interest rate.\r2) Multiply the result by the "
                             "number of days late.\r\rNOTE: To get the daily interest rate, visit "
                             "https://tax.idaho.gov"),
                 m_interest);
    form->addRow(QStringLiteral("Total Amount Due:"), m_totalAmountDue);
    form->addRow(helpCaption("Penalty for Late Filing",
                             "Late filing penalty of $2 per W-2 per month filed after March 31."
                             "\r\rThe minimum penalty is $10; the maximum penalty is $2,000."),
                 m_lateFiling);
    form->addRow(QStringLiteral("Total Due:"), m_totalDue);

    connect(m_payments, &TReconciliationAmountEdit::valueEdited, this,
            [this](Money v) { SetPayments(v); });
    connect(m_january, &TReconciliationAmountEdit::valueEdited, this,
            [this](Money v) { SetJanuaryPayments(v); });
    connect(m_calendar, &TReconciliationAmountEdit::valueEdited, this,
            [this](Money v) { SetCalendarYearPayments(v); });
    connect(m_penalty, &TReconciliationAmountEdit::valueEdited, this,
            [this](Money v) { SetPenaltyOnTaxDue(v); });
    connect(m_interest, &TReconciliationAmountEdit::valueEdited, this,
            [this](Money v) { SetInterestOnTaxDue(v); });
    connect(m_lateFiling, &TReconciliationAmountEdit::valueEdited, this,
            [this](Money v) { SetPenaltyForLateFiling(v); });

    m_status = new QLabel(QStringLiteral("Select a Filing Cycle"), this);
    m_status->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    m_blink.setInterval(BlinkMs);
    connect(&m_blink, &QTimer::timeout, this, [this] {
        if (m_figures.cycle == IdahoFilingCycle::None)
            m_status->setVisible(!m_status->isVisible());
    });
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_status);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_header);
    layout->addWidget(cycleBox);
    layout->addWidget(m_reconciliation);
    layout->addLayout(buttons);
}

void TIDW2::SetFigures(const TIdahoFigures& given)
{
    m_figures = given;
    m_figures.payments = m_figures.januaryPayments = m_figures.calendarYearPayments = Money();
    m_figures.penaltyOnTaxDue = m_figures.interestOnTaxDue = Money();
    m_figures.penaltyForLateFiling = Money();
    m_figures.cycle = IdahoFilingCycle::None;
    m_header->setText(QStringLiteral("Year: %1     FEIN: %2     State Acct # %3")
                          .arg(given.year, given.ein, given.account));
    m_januaryCaption->setText(QStringLiteral("Payments 1/1/YYYY - 1/15/YYYY")
                                  .replace(QStringLiteral("YYYY"), given.year));
    m_w2s->setCount(given.w2Count);
    m_wages->setValue(given.wages);
    m_withheld->setValue(given.withheld);
    for (auto* edit : {m_payments, m_january, m_calendar, m_penalty, m_interest, m_lateFiling})
        edit->setValue(Money());
    m_cycles->setExclusive(false);
    for (QAbstractButton* button : m_cycles->buttons())
        button->setChecked(false);
    m_cycles->setExclusive(true);
    recalculate();
    m_blink.start();
    ctx().shell().showBalloon(QStringLiteral("State of Idaho"),
                              QStringLiteral("Electronic Reporting Reconciliation"));
}

void TIDW2::SetFilingCycle(IdahoFilingCycle cycle)
{
    m_figures.cycle = cycle;
    if (QAbstractButton* button = m_cycles->button(int(cycle)))
        button->setChecked(true);
    recalculate();
    if (cycle != IdahoFilingCycle::None)
        m_payments->setFocus();
}

void TIDW2::recalculate()
{
    const bool chosen = m_figures.cycle != IdahoFilingCycle::None;
    const bool split = m_figures.cycle == IdahoFilingCycle::SplitMonthly;
    m_ok->setEnabled(chosen);
    m_reconciliation->setEnabled(chosen);
    m_status->setVisible(!chosen);
    m_januaryCaption->setEnabled(split);
    m_january->setEnabled(split);
    m_calendar->setEnabled(split);
    if (QWidget* caption = m_form->labelForField(m_calendar))
        caption->setEnabled(split);
    m_figures.Update();
    m_remaining->setValue(m_figures.remainingTaxDue);
    m_totalAmountDue->setValue(m_figures.totalAmountDue);
    m_totalDue->setValue(m_figures.totalDue);
}

void TIDW2::SetPayments(Money amount)
{
    m_figures.payments = amount;
    m_payments->setValue(amount);
    recalculate();
}

void TIDW2::SetJanuaryPayments(Money amount)
{
    m_figures.januaryPayments = amount;
    m_january->setValue(amount);
}

void TIDW2::SetCalendarYearPayments(Money amount)
{
    m_figures.calendarYearPayments = amount;
    m_calendar->setValue(amount);
    recalculate();
}

void TIDW2::SetPenaltyOnTaxDue(Money amount)
{
    m_figures.penaltyOnTaxDue = amount;
    m_penalty->setValue(amount);
    recalculate();
}

void TIDW2::SetInterestOnTaxDue(Money amount)
{
    m_figures.interestOnTaxDue = amount;
    m_interest->setValue(amount);
    recalculate();
}

void TIDW2::SetPenaltyForLateFiling(Money amount)
{
    m_figures.penaltyForLateFiling = amount;
    m_lateFiling->setValue(amount);
    recalculate();
}

bool TIDW2::okEnabled() const
{
    return m_ok->isEnabled();
}

bool TIDW2::splitPaymentsEnabled() const
{
    return m_january->isEnabled();
}

std::optional<TIdahoFigures> ShowIdahoReconciliation(const TIdahoFigures& given, QWidget* parent)
{
    TIDW2 dialog(parent);
    dialog.SetFigures(given);
    if (runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.Figures();
}

/*
 * Builds the Idaho reconciliation dialog on the shared reconciliation base: a filing-cycle choice
 * above amount rows, some filled from the given figures and some typed by the user. SetFigures
 * loads the given counts and totals, clears every typed amount and the cycle, and starts a
 * blinking prompt. Until a cycle is picked, OK and the amounts stay disabled. Each typed amount is
 * written into m_figures, and for most of them recalculate runs TIdahoFigures::Update and shows
 * the remaining tax, the total amount and the total due. ShowIdahoReconciliation runs the dialog
 * through RunReconciliation.
 */
#include "IdahoReconciliationDialog.h"

#include "ReconciliationEdits.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/UserError.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The blink interval of the "Select a Filing Cycle" prompt, in milliseconds.
constexpr int BlinkMs = 1500;

// A caption with a "( ? )" link: its hint shows in a box titled with the caption.
QLabel* helpCaption(const char* caption, const char* hint)
{
    auto* label =
        new QLabel(QLatin1String(caption) + QStringLiteral(" ( <a href=\"help\">?</a> ):"));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    const QString text = QLatin1String(hint);
    // The tooltip shows the hint's "\r" breaks as new lines; the message box gets the text as
    // written.
    label->setToolTip(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // The caption pointer is captured as it is, so callers pass string literals that outlive the
    // label.
    QObject::connect(label, &QLabel::linkActivated, label, guarded([caption, text] {
                         MessageBoxTopmost(text, QLatin1String(caption), 1, 0, 4);
                     }));
    return label;
}

} // namespace

TIDW2::TIDW2(QWidget* parent)
    : TReconciliationDialog(parent, QStringLiteral("IDW2"),
                            QStringLiteral("State of Idaho - Reconciliation"))
{
    auto* cycleBox = new QGroupBox(QStringLiteral(" Filing Cycle "), this);
    auto* cycleRow = new QHBoxLayout(cycleBox);
    m_cycles = new QButtonGroup(this);
    // Each radio button's id is its cycle's enum value, so idClicked hands the cycle straight to
    // SetFilingCycle.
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

    m_januaryCaption = new QLabel(reconciliationGroup());
    // The rows given true are the ones that no entered call binds below; they show figures set by
    // SetFigures or recalculate.
    m_w2s = amountRow(QStringLiteral("W-2 Forms Reported:"), true);
    m_wages = amountRow(QStringLiteral("Total Idaho Taxable Wages:"), true);
    m_withheld = amountRow(QStringLiteral("Total Idaho Tax Withheld:"), true);
    m_payments = amountRow(QStringLiteral("Total Withholding Payments:"), false);
    // The January row's caption is a label of its own so that SetFigures can put the year in it.
    m_january = amountRow(m_januaryCaption, false);
    m_calendar = amountRow(QStringLiteral("Calendar Year Payments:"), false);
    m_remaining = amountRow(QStringLiteral("Remaining Tax Due:"), true);
    m_penalty = amountRow(helpCaption("Penalty on Tax Due",
                                      "The minimum penalty is $10.  The maximum penalty is 25% "
                                      "of the tax due."),
                          false);
    m_interest = amountRow(
        helpCaption("Interest on Tax Due",
                    "Interest accrues on the unpaid tax from the due date for each month until "
                    "the date paid.\r\rTo calculate interest:\r\r1) Multiply the tax due by the "
                    "daily interest rate.\r2) Multiply the result by the number of days late."
                    "\r\rNOTE: To get the daily interest rate, visit https://tax.idaho.gov"),
        false);
    m_totalAmountDue = amountRow(QStringLiteral("Total Amount Due:"), true);
    m_lateFiling = amountRow(helpCaption("Penalty for Late Filing",
                                         "Late filing penalty of $2 per W-2 per month filed "
                                         "after March 31.\r\rThe minimum penalty is $10; the "
                                         "maximum penalty is $2,000."),
                             false);
    m_totalDue = amountRow(QStringLiteral("Total Due:"), true);

    const std::pair<TReconciliationAmountEdit*, const char*> names[] = {
        {m_w2s, "idW2s"},
        {m_wages, "idWages"},
        {m_withheld, "idWithheld"},
        {m_payments, "idTotalPayments"},
        {m_january, "idSplitPayments"},
        {m_calendar, "idCalendarYearPayments"},
        {m_remaining, "idRemainingTaxDue"},
        {m_penalty, "idPenaltyOnTaxDue"},
        {m_interest, "idInterestOnTaxDue"},
        {m_totalAmountDue, "idTotalAmountDue"},
        {m_lateFiling, "idPenaltyForLateFiling"},
        {m_totalDue, "idTotalDue"},
    };
    for (const auto& [edit, name] : names)
        edit->setObjectName(QLatin1String(name));

    // Each amount is stored, and the totals follow, at each key typed.
    entered(m_payments, m_figures.payments, Then::Recalculate, Taken::AsTyped);
    // January payments use Keep, so typing them stores the figure without a recalculation.
    entered(m_january, m_figures.januaryPayments, Then::Keep, Taken::AsTyped);
    entered(m_calendar, m_figures.calendarYearPayments, Then::Recalculate, Taken::AsTyped);
    entered(m_penalty, m_figures.penaltyOnTaxDue, Then::Recalculate, Taken::AsTyped);
    entered(m_interest, m_figures.interestOnTaxDue, Then::Recalculate, Taken::AsTyped);
    entered(m_lateFiling, m_figures.penaltyForLateFiling, Then::Recalculate, Taken::AsTyped);

    m_status = new QLabel(QStringLiteral("Select a Filing Cycle"), this);
    m_status->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    m_blink.setInterval(BlinkMs);
    connect(&m_blink, &QTimer::timeout, this, [this] {
        // Blinks only while no cycle is chosen; once one is, recalculate keeps the prompt hidden.
        if (m_figures.cycle == IdahoFilingCycle::None)
            m_status->setVisible(!m_status->isVisible());
    });

    auto* body = new QVBoxLayout;
    body->addWidget(cycleBox);
    body->addWidget(reconciliationGroup());
    finishLayout(body, m_status);
}

void TIDW2::SetFigures(const TIdahoFigures& given)
{
    m_figures = given;
    // Whatever the given figures hold, the typed amounts start at zero and the cycle at None.
    m_figures.payments = m_figures.januaryPayments = m_figures.calendarYearPayments = Money();
    m_figures.penaltyOnTaxDue = m_figures.interestOnTaxDue = Money();
    m_figures.penaltyForLateFiling = Money();
    m_figures.cycle = IdahoFilingCycle::None;
    setHeader(given.year, given.ein, QStringLiteral("State Acct #"), given.account);
    // Each YYYY in the caption becomes given.year.
    m_januaryCaption->setText(QStringLiteral("Payments 1/1/YYYY - 1/15/YYYY")
                                  .replace(QStringLiteral("YYYY"), given.year));
    m_w2s->setCount(given.w2Count);
    m_wages->setValue(given.wages);
    m_withheld->setValue(given.withheld);
    for (auto* edit : {m_payments, m_january, m_calendar, m_penalty, m_interest, m_lateFiling})
        edit->setValue(Money());
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while all buttons are cleared.
    m_cycles->setExclusive(false);
    for (QAbstractButton* button : m_cycles->buttons())
        button->setChecked(false);
    m_cycles->setExclusive(true);
    // With the cycle at None, this disables OK and the amounts and shows the prompt.
    recalculate();
    m_blink.start();
    ctx().shell().showBalloon(QStringLiteral("State of Idaho"),
                              QStringLiteral("Electronic Reporting Reconciliation"));
}

void TIDW2::SetFilingCycle(IdahoFilingCycle cycle)
{
    m_figures.cycle = cycle;
    // When no button carries the cycle's id, nothing is checked and the current button stays as it
    // is.
    if (QAbstractButton* button = m_cycles->button(int(cycle)))
        button->setChecked(true);
    recalculate();
    // Focus goes to the first typed amount once a cycle is chosen.
    if (cycle != IdahoFilingCycle::None)
        m_payments->setFocus();
}

void TIDW2::recalculate()
{
    const bool chosen = m_figures.cycle != IdahoFilingCycle::None;
    const bool split = m_figures.cycle == IdahoFilingCycle::SplitMonthly;
    okButton()->setEnabled(chosen);
    reconciliationGroup()->setEnabled(chosen);
    m_status->setVisible(!chosen);
    // The January and calendar-year rows and their captions are open only for the split monthly
    // cycle.
    m_januaryCaption->setEnabled(split);
    m_january->setEnabled(split);
    m_calendar->setEnabled(split);
    if (QWidget* caption = reconciliationForm()->labelForField(m_calendar))
        caption->setEnabled(split);
    // Update derives the totals from the stored amounts; only the three derived rows are refreshed
    // here.
    m_figures.Update();
    m_remaining->setValue(m_figures.remainingTaxDue);
    m_totalAmountDue->setValue(m_figures.totalAmountDue);
    m_totalDue->setValue(m_figures.totalDue);
}

void TIDW2::SetPayments(Money amount)
{
    // Each setter stores the amount and shows it as if it were typed, with the same recalculation
    // choice as its row's entered call.
    enter(m_payments, m_figures.payments, amount, Then::Recalculate);
}

void TIDW2::SetJanuaryPayments(Money amount)
{
    enter(m_january, m_figures.januaryPayments, amount, Then::Keep);
}

void TIDW2::SetCalendarYearPayments(Money amount)
{
    enter(m_calendar, m_figures.calendarYearPayments, amount, Then::Recalculate);
}

void TIDW2::SetPenaltyOnTaxDue(Money amount)
{
    enter(m_penalty, m_figures.penaltyOnTaxDue, amount, Then::Recalculate);
}

void TIDW2::SetInterestOnTaxDue(Money amount)
{
    enter(m_interest, m_figures.interestOnTaxDue, amount, Then::Recalculate);
}

void TIDW2::SetPenaltyForLateFiling(Money amount)
{
    enter(m_lateFiling, m_figures.penaltyForLateFiling, amount, Then::Recalculate);
}

bool TIDW2::okEnabled() const
{
    return okButton()->isEnabled();
}

bool TIDW2::splitPaymentsEnabled() const
{
    return m_january->isEnabled();
}

// Returns what RunReconciliation gives for a TIDW2 run with the given figures.
std::optional<TIdahoFigures> ShowIdahoReconciliation(const TIdahoFigures& given, QWidget* parent)
{
    return RunReconciliation<TIDW2>(given, parent);
}

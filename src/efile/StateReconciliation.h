#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

// Maryland's annual withholding reconciliation (Form MW508) that its W-2 file carries: the
// figures the writer hands over, what the user enters and what follows from them.
struct TMw508Figures
{
    // Given by the writer.
    QString year, ein, centralRegistration;
    int w2Count = 0;
    Money grossPayroll;
    Money stateLocalWithholding;
    // Entered.
    Money withholdingReported;
    Money taxPaid;
    Money taxExemptCredit;
    Money credit; // of an overpayment, at most the overpayment
    QString representativeName, representativeTitle, representativeTelephone;
    QDate dateSubmitted;
    bool complete = true;
    // Computed.
    Money amountDue, overpayment, refund;

    // Amount due or overpayment from the withholding, the tax paid and the credit; the credit
    // is limited to the overpayment and the refund is what is left of it.
    void Recalculate();
    bool creditEnabled() const { return overpayment > Money(); }
};

enum class IdahoFilingCycle { None, Monthly, SplitMonthly, Quarterly, Yearly };

// Idaho's reconciliation in its W-2 file.
struct TIdahoFigures
{
    QString year, ein, account;
    int w2Count = 0;
    Money wages, withheld;
    IdahoFilingCycle cycle = IdahoFilingCycle::None;
    Money payments, januaryPayments, calendarYearPayments;
    Money penaltyOnTaxDue, interestOnTaxDue, penaltyForLateFiling;
    Money remainingTaxDue, totalAmountDue, totalDue;

    // Remaining tax due, total amount due and total due, in that order.
    void Update();
    QString FilingCycleCode() const;

    // The first four characters of the name's letters as the file carries them (AgencyAscii:
    // "Łęczna" as LECZ), upper-cased, of A-Z, 0-9, "&" and "-" only, blank-filled to four.
    static QString NameControl(const QString& name);
    // Whole dollars (half a dollar up) as nine digits followed by "00".
    static QString DollarText(Money amount);
};

// The dialogs the writer shows for the two reconciliations; each answers nothing on Cancel.
struct TStateReconciliation
{
    std::function<std::optional<TMw508Figures>(const TMw508Figures&)> maryland;
    std::function<std::optional<TIdahoFigures>(const TIdahoFigures&)> idaho;
};

// Whole dollars, half a dollar rounded up (away from zero).
qint64 WholeDollarsHalfUp(Money amount);

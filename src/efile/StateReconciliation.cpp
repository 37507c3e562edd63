/*
 * Works out the Maryland MW508 figures and the Idaho reconciliation figures, and formats Idaho's
 * name control and dollar fields.
 */
#include "StateReconciliation.h"

#include "core/TextFields.h"

void TMw508Figures::Recalculate()
{
    const Money difference = stateLocalWithholding - taxPaid - taxExemptCredit;
    // A difference of exactly zero takes this branch: nothing is due and any entered credit is
    // cleared.
    if (difference >= Money()) {
        amountDue = difference;
        overpayment = Money();
        credit = Money();
        refund = Money();
        return;
    }
    amountDue = Money();
    // Withholding 100.00 with 130.00 paid gives an overpayment of 30.00; a credit of 50.00 is cut
    // to 30.00 and the refund is 0.00.
    overpayment = -difference;
    if (credit > overpayment)
        credit = overpayment;
    if (credit < Money())
        credit = Money();
    refund = overpayment - credit;
}

void TIdahoFigures::Update()
{
    remainingTaxDue =
        withheld - (cycle == IdahoFilingCycle::SplitMonthly ? calendarYearPayments : payments);
    totalAmountDue = remainingTaxDue + penaltyOnTaxDue + interestOnTaxDue;
    totalDue = totalAmountDue + penaltyForLateFiling;
}

QString TIdahoFigures::FilingCycleCode() const
{
    switch (cycle) {
    case IdahoFilingCycle::Monthly:
        return QStringLiteral("M");
    case IdahoFilingCycle::SplitMonthly:
        return QStringLiteral("B");
    case IdahoFilingCycle::Quarterly:
        return QStringLiteral("Q");
    case IdahoFilingCycle::Yearly:
        return QStringLiteral("Y");
    case IdahoFilingCycle::None:
        break;
    }
    return QStringLiteral(" ");
}

QString TIdahoFigures::NameControl(const QString& name)
{
    QString control;
    for (QChar ch : AgencyAsciiText(name.trimmed()).toUpper()) {
        // Characters outside the set are skipped, not blanked: "A.B. Co" becomes "ABCO".
        if ((ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u'&' || ch == u'-')
            control += ch;
        if (control.size() == 4)
            break;
    }
    return BlankPadRight(4, control);
}

qint64 WholeDollarsHalfUp(Money amount)
{
    return divideRoundHalfUp(amount.raw(), Money::Scale);
}

QString TIdahoFigures::DollarText(Money amount)
{
    // 1234.50 rounds to 1235 and is written as "00000123500".
    return ZeroPadLeft(9, QString::number(WholeDollarsHalfUp(amount))) + QStringLiteral("00");
}

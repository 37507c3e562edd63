/*
 * Checks the state reconciliation figures: TMw508Figures turns withholding, payments and credits
 * into an amount due or an overpayment and keeps the credit within the overpayment, while
 * TIdahoFigures works out the remaining tax by filing cycle and formats name controls and dollar
 * texts. Each figure object is filled field by field, and its recalculating call runs before any
 * result is read.
 */
#include "efile/StateReconciliation.h"

#include <gtest/gtest.h>

namespace {

Money dollars(qint64 value)
{
    return Money::fromDollars(value);
}

TEST(StateReconciliationTest, MarylandAmountDueOrOverpayment)
{
    TMw508Figures f;
    f.stateLocalWithholding = dollars(1000);
    f.taxPaid = dollars(1200);
    // 1000 withheld against 1200 paid leaves 200 over, so nothing is due and, with no credit set,
    // the whole 200 is refunded.
    f.Recalculate();
    EXPECT_EQ(Money(), f.amountDue);
    EXPECT_EQ(dollars(200), f.overpayment);
    EXPECT_TRUE(f.creditEnabled());
    EXPECT_EQ(dollars(200), f.refund);
    f.credit = dollars(50);
    f.Recalculate();
    EXPECT_EQ(dollars(150), f.refund);
    // A credit above the overpayment is cut back by Recalculate, so 500 becomes 200.
    f.credit = dollars(500);
    f.Recalculate();
    EXPECT_EQ(dollars(200), f.credit) << "at most the overpayment";

    f.taxPaid = dollars(400);
    f.taxExemptCredit = dollars(100);
    // Now 1000 less 400 paid less 100 of exempt credit leaves 500 due, and with no overpayment the
    // credit is turned off.
    f.Recalculate();
    EXPECT_EQ(dollars(500), f.amountDue);
    EXPECT_EQ(Money(), f.overpayment);
    EXPECT_FALSE(f.creditEnabled());
}

TEST(StateReconciliationTest, IdahoRemainingTaxDueByCycle)
{
    TIdahoFigures f;
    f.withheld = dollars(5000);
    f.payments = dollars(4000);
    f.calendarYearPayments = dollars(4500);
    f.cycle = IdahoFilingCycle::SplitMonthly;
    // SplitMonthly counts the calendar-year payments: 5000 - 4500 = 500.
    f.Update();
    EXPECT_EQ(dollars(500), f.remainingTaxDue);
    f.cycle = IdahoFilingCycle::Monthly;
    f.penaltyOnTaxDue = dollars(10);
    f.interestOnTaxDue = dollars(2);
    f.penaltyForLateFiling = dollars(20);
    // Monthly counts the payments instead, so 5000 - 4000 = 1000; penalty and interest on the tax
    // make 1012, and the late-filing penalty brings the total to 1032.
    f.Update();
    EXPECT_EQ(dollars(1000), f.remainingTaxDue);
    EXPECT_EQ(dollars(1012), f.totalAmountDue);
    EXPECT_EQ(dollars(1032), f.totalDue);
    EXPECT_EQ("M", f.FilingCycleCode());
}

TEST(StateReconciliationTest, NameControlAndDollarTexts)
{
    // Spaces and punctuation other than & and - are dropped, letters are upper-cased and the first
    // four kept, and a shorter result is padded with spaces, as X and Y then two spaces.
    EXPECT_EQ("A&BC", TIdahoFigures::NameControl("A & B Co., Inc."));
    EXPECT_EQ("AL-N", TIdahoFigures::NameControl("Al-Noor Cafe"));
    EXPECT_EQ("XY  ", TIdahoFigures::NameControl(" x.y "));
    // Cents round to whole dollars, half up, and the text is those dollars with 00 cents
    // zero-filled to eleven digits: 123.49 gives 123 and 123.50 gives 124.
    EXPECT_EQ("00000012300", TIdahoFigures::DollarText(Money::fromCents(12349)));
    EXPECT_EQ("00000012400", TIdahoFigures::DollarText(Money::fromCents(12350)));
}

// The name control is taken from the letters the file carries for the name.
TEST(StateReconciliationTest, NameControlOfANameOfOtherLatinLetters)
{
    // Each case pairs a UTF-16 employer name with the four letters expected; a letter with no
    // plain Latin form is left out, and the ash or thorn yields two letters.
    struct Case
    {
        const char* name;
        const char16_t* employer;
        const char* control;
    };
    const Case cases[] = {
        {"stroke l and ogonek", u"\u0141\u0119czna Foods", "LECZ"},
        {"thorn and acute", u"\u00DE\u00F3ra Ltd", "THOR"},
        {"slashed o", u"\u00D8sterberg AS", "OSTE"},
        {"sharp s at the fourth letter", u"Gro\u00DF GmbH", "GROS"},
        {"ash", u"\u00C6gir Co", "AEGI"},
        {"another script left out", u"\u674E Wong Trading", "WONG"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.control, TIdahoFigures::NameControl(QString::fromUtf16(c.employer))) << c.name;
}

} // namespace

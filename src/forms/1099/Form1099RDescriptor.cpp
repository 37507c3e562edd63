#include "forms/CodeGrammar.h"
#include "forms/ReturnTypes.h"

// 1099-R: its identity, the amounts its IRS payee record carries and its codes.
TFormFacts Form1099RFacts()
{
    TFormFacts f;
    f.formType = ftR;
    f.formName = "1099-R";
    f.returnTypeCode = "9";
    f.recordNounId = 519; // recipient
    f.windowClass = "TqyR";
    f.combinedFederalState = true;
    f.form1096Row = 2;
    f.fields = {
        AmountField("Gross").inBox("1").irs('1').filedAsZeroWhenNegative(),
        AmountField("Taxable").inBox("2a").irs('2'),
        AmountField("Capital").inBox("3").irs('3'),
        AmountField("Federal").inBox("4").irs('4'),
        AmountField("Employee").inBox("5").irs('5'),
        AmountField("NetUnreal").inBox("6").irs('6'),
        AmountField("Other").inBox("8").irs('8'),
        AmountField("TotalEmployee").inBox("9b").irs('9'),
        CodeField("DistCode", DistributionCodeGrammar()).inBox("7"),
        IntegerField("OtherPct").coded(PercentGrammar()).inBox("8"),
        IntegerField("YourPct").coded(PercentGrammar()).inBox("9a"),
        CodeField("RothDate", FourDigitYearGrammar()),
    };
    // Amount A repeats box 1 for the returns that have IRASEP set.
    f.extraIrsAmounts = {{.code = 'A',
                          .field = QStringLiteral("Gross"),
                          .box = QStringLiteral("1"),
                          .negativeBecomesZero = true,
                          .onlyWhen = QStringLiteral("IRASEP")}};
    return f;
}

#include "forms/ReturnTypes.h"

// 1099-PATR: its identity and the amounts its IRS payee record carries.
TFormFacts Form1099PatrFacts()
{
    TFormFacts f;
    f.formType = ftPATR;
    f.formName = "1099-PATR";
    f.returnTypeCode = "7";
    f.recordNounId = 519; // recipient
    f.windowClass = "TqyPATR";
    f.combinedFederalState = true;
    f.form1096Row = 2;
    f.fields = {
        AmountField("Patronage").inBox("1").irs('1'),
        AmountField("NonPatronage").inBox("2").irs('2'),
        AmountField("PerUnitRetain").inBox("3").irs('3'),
        AmountField("Federal").inBox("4").irs('4'),
        AmountField("Redemption").inBox("5").irs('5'),
        AmountField("DomesticDeduction").inBox("6").irs('6'),
        AmountField("InvestmentCredit").inBox("7").irs('7'),
        AmountField("WorkOpportunityCredit").inBox("8").irs('8'),
        AmountField("PatronAMTAdjustment").inBox("9").irs('9'),
        AmountField("Box10").inBox("10").irs('A'),
    };
    return f;
}

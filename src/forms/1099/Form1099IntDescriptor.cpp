#include "forms/ReturnTypes.h"

// 1099-INT: its identity and the amounts its IRS payee record carries.
TFormFacts Form1099IntFacts()
{
    TFormFacts f;
    f.formType = ftINT;
    f.formName = "1099-INT";
    f.returnTypeCode = "6";
    f.recordNounId = 519; // recipient
    f.windowClass = "TqyINT";
    f.combinedFederalState = true;
    f.form1096Row = 1;
    f.fields = {
        AmountField("InterestIncome").inBox("1").irs('1'),
        AmountField("Early").inBox("2").irs('2'),
        AmountField("InterestOnBonds").inBox("3").irs('3'),
        AmountField("Federal").inBox("4").irs('4'),
        AmountField("Investment").inBox("5").irs('5'),
        AmountField("ForeignTax").inBox("6").irs('6'),
        AmountField("TaxExempt").inBox("8").irs('8'),
        AmountField("PrivateActivity").inBox("9").irs('9'),
    };
    return f;
}

#include "forms/ReturnTypes.h"

// 1099-C: its identity and the amounts its IRS payee record carries.
TFormFacts Form1099CFacts()
{
    TFormFacts f;
    f.formType = ftC;
    f.formName = "1099-C";
    f.returnTypeCode = "5";
    f.recordNounId = 540; // debtor
    f.windowClass = "TqyC";
    f.form1096Row = 1;
    f.fields = {
        AmountField("Amount").inBox("2").irs('2'),
        AmountField("Interest").inBox("3").irs('3'),
        AmountField("FairMarket").inBox("7").irs('7'),
    };
    return f;
}

#include "forms/ReturnTypes.h"

// 1099-A: its identity and the amounts its IRS payee record carries.
TFormFacts Form1099AFacts()
{
    TFormFacts f;
    f.formType = ftA;
    f.formName = "1099-A";
    f.returnTypeCode = "4";
    f.recordNounId = 523; // borrower
    f.windowClass = "TqyA";
    f.form1096Row = 1;
    f.fields = {
        AmountField("Balance").inBox("2").irs('2'),
        AmountField("FairMarket").inBox("4").irs('4'),
    };
    return f;
}

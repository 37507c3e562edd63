#include "forms/ReturnTypes.h"

// 1099-S: its identity and the amounts its IRS payee record carries.
TFormFacts Form1099SFacts()
{
    TFormFacts f;
    f.formType = ftS;
    f.formName = "1099-S";
    f.returnTypeCode = "S";
    f.recordNounId = 524; // transferor
    f.windowClass = "TqyS";
    f.form1096Row = 2;
    f.fields = {
        AmountField("Gross").inBox("2").irs('2'),
        AmountField("Tax").inBox("5").irs('5'),
    };
    return f;
}

#include "forms/ReturnTypes.h"

// 1098-E: its identity and the amounts its IRS payee record carries.
TFormFacts Form1098EFacts()
{
    TFormFacts f;
    f.formType = ft1098E;
    f.formName = "1098-E";
    f.returnTypeCode = "2";
    f.recordNounId = 523; // borrower
    f.windowClass = "TqyT98E";
    f.form1096Row = 1;
    f.fields = {
        AmountField("Box1").inBox("1").irs('1'),
    };
    return f;
}

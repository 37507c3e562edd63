#include "forms/ReturnTypes.h"

// 1098-C: its identity and the amounts its IRS payee record carries.
TFormFacts Form1098CFacts()
{
    TFormFacts f;
    f.formType = ft1098C;
    f.formName = "1098-C";
    f.returnTypeCode = "X";
    f.recordNounId = 584; // donor
    f.windowClass = "TqyT98C";
    f.form1096Row = 1;
    f.hasAccount = false; // the vehicle's number stands in its place
    f.fields = {
        AmountField("Box4c").inBox("4c").irs('4'),
        AmountField("Box6b").inBox("6b").irs('6'),
    };
    return f;
}

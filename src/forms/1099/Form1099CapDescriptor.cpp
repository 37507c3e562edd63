#include "forms/ReturnTypes.h"

// 1099-CAP: its identity and the amounts its IRS payee record carries.
TFormFacts Form1099CapFacts()
{
    TFormFacts f;
    f.formType = ftCAP;
    f.formName = "1099-CAP";
    f.returnTypeCode = "P";
    f.recordNounId = 581; // shareholder
    f.windowClass = "TqyCAP";
    f.form1096Row = 1;
    f.fields = {
        AmountField("Receipts").inBox("2").irs('2'),
    };
    return f;
}

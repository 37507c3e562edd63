#include "forms/ReturnTypes.h"

// 1099-CAP: its identity, the amounts its IRS payee record carries and its count of shares.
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
        IntegerField("Shares").inBox("3").summed().negativeChecked(),
    };
    return f;
}

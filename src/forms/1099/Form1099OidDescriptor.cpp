#include "forms/ReturnTypes.h"

// 1099-OID: its identity and the amounts its IRS payee record carries.
TFormFacts Form1099OidFacts()
{
    TFormFacts f;
    f.formType = ftOID;
    f.formName = "1099-OID";
    f.returnTypeCode = "D";
    f.recordNounId = 519; // recipient
    f.windowClass = "TqyOID";
    f.combinedFederalState = true;
    f.form1096Row = 2;
    f.fields = {
        AmountField("Original").inBox("1").irs('1'),
        AmountField("Other").inBox("2").irs('2'),
        AmountField("Early").inBox("3").irs('3'),
        AmountField("Federal").inBox("4").irs('4'),
        AmountField("OriginalUS").inBox("6").irs('6'),
        AmountField("Investment").inBox("7").irs('7'),
    };
    return f;
}

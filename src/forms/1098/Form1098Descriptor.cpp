#include "forms/ReturnTypes.h"

// 1098: its identity and the amounts its IRS payee record carries.
TFormFacts Form1098Facts()
{
    TFormFacts f;
    f.formType = ft1098;
    f.formName = "1098";
    f.returnTypeCode = "3";
    f.recordNounId = 520; // payer
    f.windowClass = "TqyT98";
    f.form1096Row = 1;
    f.fields = {
        AmountField("Interest").inBox("1").irs('1'),
        AmountField("PointsPaid").inBox("2").irs('2'),
        AmountField("Refund").inBox("3").irs('3'),
        AmountField("Insurance").inBox("4").irs('4'),
    };
    return f;
}

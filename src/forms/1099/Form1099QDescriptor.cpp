#include "forms/ReturnTypes.h"

// 1099-Q: its identity and the amounts its IRS payee record carries.
TFormFacts Form1099QFacts()
{
    TFormFacts f;
    f.formType = ftQ;
    f.formName = "1099-Q";
    f.returnTypeCode = "Q";
    f.recordNounId = 519; // recipient
    f.windowClass = "TqyQ";
    f.form1096Row = 2;
    f.fields = {
        AmountField("Box1").inBox("1").irs('1'),
        AmountField("Box2").inBox("2").irs('2'),
        AmountField("Box3").inBox("3").irs('3'),
    };
    return f;
}

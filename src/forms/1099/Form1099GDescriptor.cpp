#include "forms/ReturnTypes.h"

// 1099-G: its identity and the amounts its IRS payee record carries.
TFormFacts Form1099GFacts()
{
    TFormFacts f;
    f.formType = ftG;
    f.formName = "1099-G";
    f.returnTypeCode = "F";
    f.recordNounId = 519; // recipient
    f.windowClass = "TqyG";
    f.combinedFederalState = true;
    f.form1096Row = 1;
    f.fields = {
        AmountField("Box1").inBox("1").irs('1'), AmountField("Box2").inBox("2").irs('2'),
        AmountField("Box4").inBox("4").irs('4'), AmountField("Box5").inBox("5").irs('5'),
        AmountField("Box6").inBox("6").irs('6'), AmountField("Box7").inBox("7").irs('7'),
        AmountField("Box9").inBox("9").irs('9'),
    };
    return f;
}

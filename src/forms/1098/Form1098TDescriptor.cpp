#include "forms/ReturnTypes.h"

// 1098-T: its identity and the amounts its IRS payee record carries.
TFormFacts Form1098TFacts()
{
    TFormFacts f;
    f.formType = ft1098T;
    f.formName = "1098-T";
    f.returnTypeCode = "8";
    f.recordNounId = 541; // student
    f.windowClass = "TqyT98T";
    f.form1096Row = 1;
    f.fields = {
        AmountField("Box1").inBox("1").irs('1'), AmountField("Box2").inBox("2").irs('2'),
        AmountField("Box4").inBox("4").irs('3'), AmountField("Box5").inBox("5").irs('4'),
        AmountField("Box6").inBox("6").irs('5'), AmountField("Box10").inBox("10").irs('7'),
    };
    return f;
}

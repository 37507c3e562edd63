#include "forms/ReturnTypes.h"

// 1099-LTC: its identity and the amounts its IRS payee record carries.
TFormFacts Form1099LtcFacts()
{
    TFormFacts f;
    f.formType = ftLTC;
    f.formName = "1099-LTC";
    f.returnTypeCode = "T";
    f.recordNounId = 522; // policyholder
    f.windowClass = "TqyLTC";
    f.form1096Row = 1;
    f.fields = {
        AmountField("Box1").inBox("1").irs('1'),
        AmountField("Box2").inBox("2").irs('2'),
    };
    return f;
}

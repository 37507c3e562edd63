#include "forms/ReturnTypes.h"

// 3921: its identity, the amounts its IRS payee record carries and its shares.
TFormFacts Form3921Facts()
{
    TFormFacts f;
    f.formType = ft3921;
    f.formName = "3921";
    f.returnTypeCode = "N";
    f.recordNounId = 525; // employee
    f.windowClass = "Tqy3921";
    f.form1096Row = 2;
    f.fields = {
        AmountField("SharePrice").inBox("3").irs('3'),
        AmountField("FMV").inBox("4").irs('4'),
        DecimalField("SharesTransferred").inBox("5").summed(),
    };
    f.traits.firstUseNotice = false;
    return f;
}

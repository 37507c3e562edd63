#include "forms/ReturnTypes.h"

// 3922: its identity, the amounts its IRS payee record carries and its shares.
TFormFacts Form3922Facts()
{
    TFormFacts f;
    f.formType = ft3922;
    f.formName = "3922";
    f.returnTypeCode = "Z";
    f.recordNounId = 525; // employee
    f.windowClass = "Tqy3922";
    f.form1096Row = 2;
    f.fields = {
        AmountField("FMVG").inBox("3").irs('3'),
        AmountField("FMVE").inBox("4").irs('4'),
        AmountField("SharePrice").inBox("5").irs('5'),
        AmountField("SharePriceDetermined").inBox("8").irs('8'),
        DecimalField("SharesTransferred").inBox("6").summed(),
    };
    f.traits.firstUseNotice = false;
    return f;
}

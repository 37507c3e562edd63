#include "forms/ReturnTypes.h"

// 5498-ESA: its identity and the amounts its IRS payee record carries.
TFormFacts Form5498EsaFacts()
{
    TFormFacts f;
    f.formType = ft5498ESA;
    f.formName = "5498-ESA";
    f.returnTypeCode = "V";
    f.recordNounId = 579; // beneficiary
    f.windowClass = "Tqy5498ESA";
    f.form1096Row = 2;
    f.fields = {
        AmountField("Box1").inBox("1").irs('1'),
        AmountField("Box2").inBox("2").irs('2'),
    };
    return f;
}

#include "forms/ReturnTypes.h"

// 5498-SA: its identity and the amounts its IRS payee record carries.
TFormFacts Form5498SaFacts()
{
    TFormFacts f;
    f.formType = ft5498SA;
    f.formName = "5498-SA";
    f.returnTypeCode = "K";
    f.recordNounId = 521; // participant
    f.windowClass = "Tqy5498MSA";
    f.form1096Row = 2;
    f.fields = {
        AmountField("Box1").inBox("1").irs('1'), AmountField("Box2").inBox("2").irs('2'),
        AmountField("Box3").inBox("3").irs('3'), AmountField("Box4").inBox("4").irs('4'),
        AmountField("Box5").inBox("5").irs('5'),
    };
    return f;
}

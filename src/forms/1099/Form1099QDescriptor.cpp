#include "forms/CodeGrammar.h"
#include "forms/ReturnTypes.h"

// 1099-Q: its identity, the amounts its IRS payee record carries and its distribution code.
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
        // Earnings may be a loss: Verify leaves them out of its negative checks.
        AmountField("Box2").inBox("2").irs('2').negativeChecked(false),
        AmountField("Box3").inBox("3").irs('3'),
        CodeField("DistCode", OneToSixCodeGrammar()),
    };
    return f;
}

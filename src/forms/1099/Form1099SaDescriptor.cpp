#include "forms/CodeGrammar.h"
#include "forms/ReturnTypes.h"

// 1099-SA: its identity, the amounts its IRS payee record carries and its distribution code.
TFormFacts Form1099SaFacts()
{
    TFormFacts f;
    f.formType = ftSA;
    f.formName = "1099-SA";
    f.returnTypeCode = "M";
    f.recordNounId = 519; // recipient
    f.windowClass = "TqyMSA";
    f.form1096Row = 2;
    f.fields = {
        AmountField("Box1").inBox("1").irs('1'),
        AmountField("Box2").inBox("2").irs('2'),
        AmountField("Box4").inBox("4").irs('4'),
        CodeField("DistributionCode", OneToSixCodeGrammar()).inBox("3"),
    };
    return f;
}

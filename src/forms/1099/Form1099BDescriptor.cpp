#include "forms/ReturnTypes.h"

// 1099-B: its identity and the amounts its IRS payee record carries.
TFormFacts Form1099BFacts()
{
    TFormFacts f;
    f.formType = ftB;
    f.formName = "1099-B";
    f.returnTypeCode = "B";
    f.recordNounId = 519; // recipient
    f.windowClass = "TqyB";
    f.form1096Row = 1;
    f.fields = {
        AmountField("Stocks").inBox("2").irs('2'),
        AmountField("Bartering").inBox("3").irs('3'),
        AmountField("Federal").inBox("4").irs('4'),
        AmountField("Profit").inBox("8").irs('6'),
        AmountField("UnrealLastYear").inBox("9").irs('7'),
        AmountField("UnrealThisYear").inBox("10").irs('8'),
        AmountField("Aggregate").inBox("11").irs('9'),
    };
    return f;
}

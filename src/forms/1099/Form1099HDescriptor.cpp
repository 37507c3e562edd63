#include "forms/ReturnTypes.h"

// 1099-H: its identity and the amounts its IRS payee record carries.
TFormFacts Form1099HFacts()
{
    TFormFacts f;
    f.formType = ftH;
    f.formName = "1099-H";
    f.returnTypeCode = "J";
    f.recordNounId = 519; // recipient
    f.windowClass = "TqyH";
    f.form1096Row = 1;
    f.fields = {
        AmountField("HCTCAdvance").inBox("1").irs('1'), AmountField("Jan").inBox("3").irs('2'),
        AmountField("Feb").inBox("4").irs('3'),         AmountField("Mar").inBox("5").irs('4'),
        AmountField("Apr").inBox("6").irs('5'),         AmountField("May").inBox("7").irs('6'),
        AmountField("Jun").inBox("8").irs('7'),         AmountField("Jul").inBox("9").irs('8'),
        AmountField("Aug").inBox("10").irs('9'),        AmountField("Sep").inBox("11").irs('A'),
        AmountField("Oct").inBox("12").irs('B'),        AmountField("Nov").inBox("13").irs('C'),
        AmountField("Dec").inBox("14").irs('D'),
    };
    return f;
}

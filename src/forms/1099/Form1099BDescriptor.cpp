#include "forms/ReturnTypes.h"

// 1099-B: its identity, the amounts its IRS payee record carries and its count of shares.
TFormFacts Form1099BFacts()
{
    TFormFacts f;
    f.formType = ftB;
    f.formName = "1099-B";
    f.returnTypeCode = "B";
    f.recordNounId = 519; // recipient
    f.windowClass = "TqyB";
    f.form1096Row = 1;
    // Verify asks only bartering and the tax withheld not to be negative.
    f.fields = {
        AmountField("Stocks").inBox("2").irs('2').negativeChecked(false),
        AmountField("Bartering").inBox("3").irs('3'),
        AmountField("Federal").inBox("4").irs('4'),
        AmountField("Profit").inBox("8").irs('6').negativeChecked(false),
        AmountField("UnrealLastYear").inBox("9").irs('7').negativeChecked(false),
        AmountField("UnrealThisYear").inBox("10").irs('8').negativeChecked(false),
        AmountField("Aggregate").inBox("11").irs('9').negativeChecked(false),
        IntegerField("Shares").inBox("5").summed(),
    };
    return f;
}

#include "forms/ReturnTypes.h"

// 1099-DIV: its identity and the amounts its IRS payee record carries.
TFormFacts Form1099DivFacts()
{
    TFormFacts f;
    f.formType = ftDIV;
    f.formName = "1099-DIV";
    f.returnTypeCode = "1";
    f.recordNounId = 519; // recipient
    f.windowClass = "TqyDIVI";
    f.combinedFederalState = true;
    f.form1096Row = 1;
    f.fields = {
        AmountField("Ordinary").inBox("1a").irs('1'),
        AmountField("QualifiedDividends").inBox("1b").irs('2'),
        AmountField("Capital").inBox("2a").irs('3'),
        AmountField("S1250").inBox("2b").irs('6'),
        AmountField("S1202").inBox("2c").irs('7'),
        AmountField("Collectibles").inBox("2d").irs('8'),
        AmountField("Nondividend").inBox("3").irs('9'),
        AmountField("Federal").inBox("4").irs('A'),
        AmountField("Investment").inBox("5").irs('B'),
        AmountField("ForeignTax").inBox("6").irs('C'),
        AmountField("Cash").inBox("8").irs('D'),
        AmountField("NonCash").inBox("9").irs('E'),
    };
    return f;
}

#include "forms/CodeGrammar.h"
#include "forms/ReturnTypes.h"

// 5498: its identity, the amounts its IRS payee record carries and its codes.
TFormFacts Form5498Facts()
{
    TFormFacts f;
    f.formType = ft5498;
    f.formName = "5498";
    f.returnTypeCode = "L";
    f.recordNounId = 521; // participant
    f.windowClass = "Tqy5498";
    f.combinedFederalState = true;
    f.form1096Row = 2;
    f.fields = {
        AmountField("IRA").inBox("1").irs('1'),
        AmountField("Rollover").inBox("2").irs('2'),
        AmountField("RothIRAConversion").inBox("3").irs('3'),
        AmountField("Rechar").inBox("4").irs('4'),
        AmountField("FairMarket").inBox("5").irs('5'),
        AmountField("LifeInsurance").inBox("6").irs('6'),
        AmountField("SEP").inBox("8").irs('8'),
        AmountField("SIMPLE").inBox("9").irs('9'),
        AmountField("RothIRA").inBox("10").irs('A'),
        AmountField("Box12b").inBox("12b").irs('B'),
        AmountField("Box13a").inBox("13a").irs('C'),
        AmountField("Box14a").inBox("14a").irs('D'),
        CodeField("Box13b", PostponedYearGrammar()).inBox("13b"),
        CodeField("Box13c", TwoCharacterCodeGrammar()).inBox("13c"),
        CodeField("Box14b", TwoCharacterCodeGrammar()).inBox("14b"),
    };
    return f;
}

#include "forms/CodeGrammar.h"
#include "forms/ReturnTypes.h"

// W-2G: its identity, the amounts its IRS payee record carries and its type of wager.
TFormFacts FormW2gFacts()
{
    TFormFacts f;
    f.formType = ftW2G;
    f.formName = "W2G";
    f.returnTypeCode = "W";
    f.recordNounId = 573; // winner
    f.windowClass = "TqyW2G";
    f.form1096Row = 1;
    f.fields = {
        AmountField("Box1").inBox("1").irs('1'),
        AmountField("Box2").inBox("2").irs('2'),
        AmountField("Box7").inBox("7").irs('7'),
        CodeField("Box3Type", WagerTypeGrammar()).inBox("3"),
    };
    f.hasAccount = false;
    f.traits = TFormTraits{.telephoneForQuestions = true, .printDialog = {.fedCopyA = false}};
    return f;
}

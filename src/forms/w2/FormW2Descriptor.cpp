#include "forms/ReturnTypes.h"

// W-2: its identity.
TFormFacts FormW2Facts()
{
    TFormFacts f;
    f.formType = ftW2;
    f.formName = "W2";
    f.returnTypeCode = "W2";
    f.recordNounId = 525; // employee
    f.windowClass = "TqyW2";
    return f;
}

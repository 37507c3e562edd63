/*
 * Builds the fixed identity record of the W-2c form: type, names, record noun and window class.
 */
#include "forms/ReturnTypes.h"

// W-2c: its identity.
TFormFacts FormW2cFacts()
{
    TFormFacts f;
    f.formType = ftW2C;
    f.formName = "W2C";
    f.returnTypeCode = "W2C";
    f.recordNounId = 525; // employee
    f.windowClass = "TqyW2C";
    return f;
}

#include "forms/ReturnTypes.h"

namespace {

// Boxes 16 to 19 of one state and local slot.
std::vector<TFormField> stateSlot(const char* state, const char* local)
{
    const auto amount = [](const char* slot, const char* name, const char* box) {
        return AmountField((QByteArray(slot) + name).constData()).inBox(box);
    };
    return {amount(state, "Wages", "16"), amount(state, "Tax", "17"), amount(local, "Wages", "18"),
            amount(local, "Tax", "19")};
}

} // namespace

// W-2: its identity, and the amounts and flags of a wage statement (boxes 1 to 19), which a new
// W-2 starts at 0 and off.
TFormFacts FormW2Facts()
{
    TFormFacts f;
    f.formType = ftW2;
    f.formName = "W2";
    f.returnTypeCode = "W2";
    f.recordNounId = 525; // employee
    f.windowClass = "TqyW2";
    f.fields = {
        CheckField("AppliedFor"),
        CheckField("Corrected"),
        CheckField("Reissue"),
        AmountField("Wages").inBox("1"),
        AmountField("Federal").inBox("2"),
        AmountField("SSWages").inBox("3"),
        AmountField("SSTax").inBox("4"),
        AmountField("MDWages").inBox("5"),
        AmountField("MDTax").inBox("6"),
        AmountField("SSTips").inBox("7"),
        AmountField("AllTips").inBox("8"),
        AmountField("AdvEIC").inBox("9"),
        AmountField("DepCare").inBox("10"),
        AmountField("Nonqual").inBox("11"),
        AmountField("NonqualNot457").inBox("11"),
        AmountField("B12Amt1").inBox("12a"),
        AmountField("B12Amt2").inBox("12b"),
        AmountField("B12Amt3").inBox("12c"),
        AmountField("B12Amt4").inBox("12d"),
        CheckField("StatutoryEmployee").inBox("13"),
        CheckField("RetirementPlan").inBox("13"),
        CheckField("ThirdPartySickPay").inBox("13"),
    };
    for (const auto& slot : {stateSlot("State1", "Local1"), stateSlot("State2", "Local2")})
        f.fields.insert(f.fields.end(), slot.begin(), slot.end());
    // Employers that file as payers of third-party sick pay are spared these.
    f.required = {{QStringLiteral("FirstName"), QStringLiteral("First name")},
                  {QStringLiteral("LastName"), QStringLiteral("Last name")},
                  {QStringLiteral("Street"), QStringLiteral("Street Address")}};
    return f;
}

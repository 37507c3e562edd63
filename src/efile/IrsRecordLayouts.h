#pragma once

#include "core/Money.h"
#include "forms/FormDescriptor.h"

#include <QString>
#include <array>
#include <vector>

// The IRS types of return: the code of the payer record, the form name that lists of payers
// show, and the amount codes the payer record declares (14 characters, blank-filled).
struct AmountCodeRow
{
    const char* typeOfReturn;
    const char* formName;
    const char* amountCodes;
};
extern const std::array<AmountCodeRow, 28> AmountCodeTable;

// The 14-character amount codes of a type of return; blanks for an unknown type.
QString AmountCodesOf(const QString& typeOfReturn);
// The form name of a type of return ("A" gives "1099-MISC"); empty for an unknown type.
QString FormNameOfTypeOfReturn(const QString& typeOfReturn);

// The positions of a payment amount (and of the state and local tax) in the payee record: the
// amount of index k (AmountIndex of its code) at MagFirstAmountAt + k * MagAmountWidth.
constexpr int MagAmountWidth = 12;
constexpr int MagFirstAmountAt = 55;
constexpr int MagStateTaxAt = 723;
constexpr int MagLocalTaxAt = 735;

// How a return field lands in the type's own part of the payee record (positions 544-748).
enum class MagPut {
    Text,      // the text, cut to the width when one is given
    TextRight, // the text's letters right-aligned in the width, blank-filled on the left
    Flag,      // mark when the Boolean is set, else nothing
    FlagElse,  // mark when set, else otherMark
    Date,      // YYYYMMDD, nothing for an empty date
    Count,     // the integer zero-filled to the width
    Joined,    // the fields trimmed, joined by one blank, trimmed, cut to the width
    JoinedRaw, // the fields joined by one blank, trimmed, cut to the width
    // The kinds of the return type's fields (forms/FieldKinds.h).
    Code,    // a code as its field's grammar files it ("A7" as "7A", a percentage of 100 blank)
    Decimal, // the shortest decimal text zero-filled to the width; nothing for zero
};

// Which payees a field applies to (the 1099-LTC insured's address follows the payee's).
enum class MagWhen { Always, PayeeForeign, PayeeDomestic };

struct MagField
{
    int position;
    MagPut put;
    const char* source; // the return field; Joined: the fields separated by '|'
    int width = 0;
    char mark = '1';
    char otherMark = ' ';
    MagWhen when = MagWhen::Always;
    // The return type's row of the field (from its descriptor; nullptr for none): a value
    // outside its count range or its code grammar stops the file.
    const TFormField* row = nullptr;
    // How the IRSTAX import reads the positions back where it does not take them as written:
    // only the first readWidth (the rest, if readRest names a field, into that one), untrimmed.
    int readWidth = 0;
    const char* readRest = nullptr;
    bool readAsItStands = false;
    // A mark of a check-box group that refuses a second mark (its descriptor says): a second
    // mark at the same position stops the file rather than overwrite the first.
    bool oneMark = false;

    MagField& readFirst(int width, const char* rest = nullptr);
    MagField& readUntrimmed();
};

// The descriptor of one return type's IRS payee record, as data: the type of return, where
// its amounts come from, and the type's own positions. The writer and the reporting run read
// it; an entry window hands it over with its table.
struct TMagLayout
{
    int formType; // the row of FormTypeTable
    QString typeOfReturn;
    const char* writerClass;         // the name the type's writer is known by ("TMag1099MISC")
    std::vector<TIrsAmount> amounts; // from the return type's descriptor
    std::vector<MagField> fields;
    // Amounts keep their sign (1099-B, 1099-Q); for every other type a negative amount stops
    // the file.
    bool signedAmounts = false;
    // Takes part in the combined federal/state program (the descriptor says): the return's CFSP
    // state gives its code.
    bool combinedFederalState = false;
    // Writes state and local income tax withheld at 723-734 and 735-746.
    bool stateLocalTax = false;
    const char* stateTax = nullptr; // fields added together, separated by '+'
    const char* localTax = nullptr;
    // The field the IRSTAX import reads a tax that adds several fields back into (1099-R: the
    // first state's and locality's); none: such a tax is not read back.
    const char* stateTaxReadInto = nullptr;
    const char* localTaxReadInto = nullptr;
    // The account number: the field, or the first of several ('|') that is not blank, trimmed.
    const char* account = "Account";
    // A Boolean of the client that leaves the apartment off the payee's street (1098).
    const char* clientDropsApartment = nullptr;

    QString formName() const;
    QString tableCode() const;
    // Whether the payee record can carry the amount in one of its payment amounts: its whole
    // cents within the field's digits, a sign taking one of them where the type keeps signs.
    bool amountFits(Money amount) const;
    // The amounts with the most digits that the payee record carries.
    Money largestAmount() const;
    Money smallestAmount() const;
};

// The 26 types of return that the file carries, in the order of FormTypeTable.
const std::vector<TMagLayout>& MagLayouts();
// nullptr for a form type without an IRS payee record (W-2, W-2c, the transmittals).
const TMagLayout* MagLayoutOfFormType(int formType);
const TMagLayout* MagLayoutOfTypeOfReturn(const QString& typeOfReturn);

#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class T1099Window;

// A field of the form's own on the plain-paper image: what a "~" token prints.
struct TFormToken
{
    enum class Kind {
        Amount,    // the amount by the picture; empty for a suppressed zero
        Check,     // "+" ticked, "," empty
        Text,      // the field as stored
        StateSlash // state + "/" + its payer state number, cut to 15; empty without a state
    };
    const char* token;
    Kind kind;
    const char* field;
    const char* picture = nullptr; // Amount: nullptr for the usual picture
    const char* other = nullptr;   // StateSlash: the calculated state-number field
};

// A box that a save requires (for clients that file originals).
struct TRequiredInput
{
    QString control;
    QString label;
    bool domesticOnly = false; // a foreign address has no state
};

// A look-up box of a payer state whose long hint shows the client's state id.
struct TPayerStateHint
{
    QString control;   // "coPayerState1"
    QString stateField;
    QString calcField; // the calculated state id, "PayerState1Number"
};

// What sets one member of the 1099 family of windows apart from the others: the member tables
// of the editing, validation, address, totals and token rules, as data. The window class of a
// member adds only what is truly its own.
struct T1099Member
{
    QStringList insertFlags;   // set false on insert, in order
    QStringList insertAmounts; // set 0 on insert, in order
    QStringList stateBoxes;    // look-up boxes of the States table
    QStringList refocusAfterSave; // look-up boxes given the focus again after a save
    bool cfsp = false;            // has the CFSP box, proposed from the state of a new return
    std::vector<TPayerStateHint> payerStates;
    std::vector<TRequiredInput> required;
    // The member's own acceptance rule; it shows its message and ends the save, or returns.
    std::function<void(T1099Window&)> ownRule;
    QStringList summedFields;      // the tally's sums, shown in the scratch record
    QString federalField;          // 1096 box 4; empty for none
    QStringList amountTotalFields; // 1096 box 5
    double typeColumn = 0;         // the type-of-form mark on a preprinted 1096
    bool filerFiveLines = true;    // the filer block of the printed forms keeps five lines
    std::vector<TFormToken> tokens;
    bool hasAccount = true;        // "~OA" prints the account
};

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

// One item of a return printed as text on preprinted stock (Copy A): a column in tenths and a
// line in sixths of an inch from the top of the form.
struct TPrintItem
{
    enum class Kind {
        CheckX,        // "X" when the field is set
        Text,          // the field as stored
        Amount,        // the field by the picture; nothing for a suppressed zero
        FilerLine,     // line `index` (1-5) of the filer block
        FilerPhone,    // the filer's telephone line
        FilerTin,      // the client's TIN, formatted
        RecipientTin,  // the return's TIN, masked when the dialog truncates
        RecipientLine, // line `index` (1-6) of the recipient block (not on Fed Copy A)
        FedText,       // Fed Copy A only: the field as stored
        FedStreet,     // Fed Copy A only: Street + " #" + Apartment, cut to 40
        FedCity,       // Fed Copy A only: Street3 abroad, else the city line of width 40
        StateSlash     // state + "/" + its payer state number, 9-point; column - 0.5 for a
                       // 15-character number; nothing without a state
    };
    Kind kind;
    float column;
    float line;
    const char* field = nullptr;
    const char* picture = nullptr; // Amount: nullptr for the layout's usual picture
    int index = 0;
    const char* other = nullptr; // StateSlash: the calculated state-number field
};

// Where a plain-paper image goes on the sheet, in inches; a slot's image moves down by the
// pitch (11 / forms per page) times the slot.
struct TImagePlace
{
    double left, top, width, height;
};

// How a member prints on the GDI printer: the sheet's slots, the image places and the text
// layout of the preprinted copy.
struct T1099PrintLayout
{
    int formsPerPage = 2;
    double textPitch = 5.5; // inches from one preprinted form to the next
    const char* amountPicture = "000000000.00;(0000000.00)";
    TImagePlace firstImage{0.5, 0.3, 7.3, 4.7};
    TImagePlace secondImage{0.5, 0.25, 7.3, 4.7};
    double tearLine = 5.5;
    TImagePlace pressureSeal[3] = {
        {0.625, 0.5, 7.3, 4.7}, {0.625, 5.25, 7.3, 4.7}, {0.5, 11, 7.3, 2.75}};
    bool legalPaperForPressureSeal = false;
    std::vector<TPrintItem> textItems;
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
    QString control; // "coPayerState1"
    QString stateField;
    QString calcField; // the calculated state id, "PayerState1Number"
};

// What sets one member of the 1099 family of windows apart from the others: the member tables
// of the editing, validation, address, totals and token rules, as data. The window class of a
// member adds only what is truly its own.
struct T1099Member
{
    QStringList insertFlags;      // set false on insert, in order
    QStringList insertAmounts;    // set 0 on insert, in order
    QStringList stateBoxes;       // look-up boxes of the States table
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
    T1099PrintLayout print;
    bool suppressInstructionsOption = false; // the client may swap Copy B's instructions
    bool hasAccount = true;                  // "~OA" prints the account
};

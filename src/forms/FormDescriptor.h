#pragma once

#include "core/FormTypeTable.h"
#include "core/Refusal.h"
#include "db/TableDef.h"
#include "forms/DateFacts.h"
#include "forms/FormTraits.h"
#include "forms/ImageSheet.h"
#include "forms/MarkGroup.h"
#include "forms/OrderedLimit.h"
#include "forms/PrintValue.h"
#include "forms/RuleContext.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

class Table;
struct TCodeGrammar;

// What one control of a form box edits.
enum class TBoxKind {
    Text,   // an edit of a text field
    Amount, // an edit of a currency field, read through the window's amount parser
    Check,  // a check box of a Boolean field
    Combo,  // a list of fixed items, or of the ids of a look-up table
    Number, // an edit of a whole or decimal number field
    Date,   // a date edit with its calendar, read and shown by its field's date facts
};

// One data control inside a box of the form image.
struct TBoxControl
{
    QString name;  // component name, kept as the registry's tab-stop value name ("edRents")
    QString field; // the return table's field
    TBoxKind kind = TBoxKind::Text;
    QString mask;           // picture mask ("{*9#}", "#[#]"); empty for none
    bool upperCase = false; // the text is forced to upper case; otherwise the words may be
                            // capitalised, as the CapitalizeFirst preference says
    int maxLength = 0;      // 0: the field's size
    QStringList items;      // Combo: the fixed items
    QStringList itemCodes;  // Combo: what each item stores, when not its text (the W-2G's
                            // wager list shows "Horses" and stores "1")
    QString lookupTable;    // Combo: a global table whose key column gives the items
    // Combo: the look-up table's columns of the code the box keeps and of the name shown
    // beside it; a code may be typed, or only chosen from the list.
    QString lookupKey = QStringLiteral("Id");
    QString lookupName = QStringLiteral("Name");
    bool lookupTyped = true;
    bool clearable = false;   // Combo: the clear key empties the choice
    bool autoAdvance = false; // the edit moves on when full (with the AutoMaticReturn preference)
    bool readOnly = false;    // shows the field (a calculated one) without taking the focus
    QString hint;
    QRect bounds;    // within the box; empty: the box's controls stand one under the other
    QString caption; // Check: the text beside the box
    // Check: the text stands left of the box, in the box captions' face, so that a text with
    // its dot leaders fits the box whole.
    bool captionLeft = false;
    // The control's help topic: its right click offers "What's this?", which shows the topic,
    // and F1 opens it; 0 for none (F1 then opens its box's topic, where the box has one).
    int help = 0;
};

// One captioned box of the paper form.
struct TFormBox
{
    QString name;      // "pnRents"
    QString caption;   // "1 Rents"
    QString boxNumber; // the number printed on the paper form ("1", "15a"); empty for none
    int tabOrder = 0;
    QRect bounds;            // left, top, width, height within the form
    bool releasable = false; // the user may release its tab stop (right click on the box)
    QString hint;
    int help = 0;       // the box's help topic, which F1 on its controls opens; 0 for none
    QStringList labels; // further caption lines drawn as labels inside the box
    std::vector<TBoxControl> controls;
    bool patternFilled = false; // a box the form leaves unused: filled with a pattern
    // A fixed text the box shows in place of controls, a line an entry; it never takes the
    // focus (1099-Q: what to enter for a Coverdell ESA).
    QStringList note;
    // The box it stands in, its bounds then within that box, so that the outer box's hint shows
    // where the inner box has none (1098: the cooperative's totals in its panel); empty: the
    // form's.
    QString within;
};

// A field of the form's own on the plain-paper image: what a "~" token prints.
struct TFormToken
{
    enum class Kind {
        Amount,        // the amount by the picture; empty for a suppressed zero
        Check,         // "+" ticked, "," empty
        Text,          // the field as stored
        StateSlash,    // state + "/" + its payer state number, cut to `cut` characters when not
                       // 0; empty without a state
        NonZeroAmount, // the amount by the picture when it is not 0 (whatever SuppressZero says)
        NonZeroText,   // the text `other` when the amount is not 0
        ClientText,    // the active client's field as stored
        Date           // the date by the picture ("MM/dd/yyyy" when empty); empty for no date
    };
    QString token;
    Kind kind;
    QString field;
    QString picture; // Amount: empty for the usual picture
    QString other;   // StateSlash: the calculated state-number field; NonZeroText: the text
    int cut = 0;     // StateSlash: the characters it keeps; 0 for the whole text

    // A value kind of its own (forms/PrintValue.h), which then makes the text; the kind above
    // is not read.
    std::optional<TPrintValue> value;
};
// A token that prints a value kind.
TFormToken ValueToken(const QString& token, TPrintValue value);

// One item of a return printed as text on preprinted stock (Copy A): a column in tenths and a
// line in sixths of an inch from the top of the form.
struct TPrintItem
{
    enum class Kind {
        CheckX,            // "X" when the field is set
        Text,              // the field as stored
        Amount,            // the field by the picture; nothing for a suppressed zero
        FilerLine,         // line `index` (1-5) of the filer block
        FilerPhone,        // the filer's telephone line
        FilerTin,          // the client's TIN, formatted
        RecipientTin,      // the return's TIN, masked when the dialog truncates
        RecipientLine,     // line `index` (1-6) of the recipient block (not on Fed Copy A)
        FedText,           // Fed Copy A only: the field as stored
        FedStreet,         // Fed Copy A only: Street + " #" + Apartment, cut to 40
        FedCity,           // Fed Copy A only: Street3 abroad, else the city line of width 40
        StateSlash,        // state + "/" + its payer state number, nothing without a state:
                           // cut to `index` characters in the layout's font, or with 0 whole in
                           // 9 points and half a column further left for a 15-character number,
                           // so that the longest number fits the box
        TextOffFedCopyA,   // the field as stored, but not on Fed Copy A
        TextSmallWhenLong, // the field as stored, 8-point when longer than 11 characters
        TextRight,         // the field trimmed, right-aligned in `index` characters
        ClientText,        // the active client's field as stored
        Date               // the date by the picture ("MM/dd/yyyy" when empty); nothing for none
    };
    Kind kind;
    float column;
    float line;
    QString field;
    QString picture; // Amount: empty for the layout's usual picture
    int index = 0;
    QString other; // StateSlash: the calculated state-number field

    // A value kind of its own (forms/PrintValue.h), which then makes the text and may move it
    // to another column; the kind above is not read.
    std::optional<TPrintValue> value;
};
// A Copy A item that prints a value kind.
TPrintItem ValueItem(float column, float line, TPrintValue value);

// Where a plain-paper image goes on the sheet, in inches; a slot's image moves down by the
// pitch (11 / forms per page) times the slot.
struct TImagePlace
{
    double left, top, width, height;
};

// How a return type prints on the GDI printer: the sheet's slots, the image places and the
// items of the preprinted copy that are not fields of its own (the filer and recipient blocks).
struct TPrintLayout
{
    int formsPerPage = 2;
    double textPitch = 5.5; // inches from one preprinted form to the next
    QString amountPicture = QStringLiteral("000000000.00;(0000000.00)");
    TImagePlace firstImage{.left = 0.5, .top = 0.3, .width = 7.3, .height = 4.7};
    TImagePlace secondImage{.left = 0.5, .top = 0.25, .width = 7.3, .height = 4.7};
    double tearLine = 5.5;
    TImagePlace pressureSeal[3] = {{.left = 0.625, .top = 0.5, .width = 7.3, .height = 4.7},
                                   {.left = 0.625, .top = 5.25, .width = 7.3, .height = 4.7},
                                   {.left = 0.5, .top = 11, .width = 7.3, .height = 2.75}};
    bool legalPaperForPressureSeal = false;
    // The recipient block of a copy on preprinted stock (and of a laser page without an
    // overlay) leaves the apartment out.
    bool copyAWithoutApartment = false;
    int pressureSealImages = 3; // the images of the pressure-seal copy
    // The filer's lines ("~F.1"-"~F.5") of the form images are cut to this many characters,
    // except on the image of a sheet that prints the addresses full width (its flag); 0: whole.
    int imageFilerWidth = 0;
    int transmittalRow = 29; // the row of the print offsets of the transmittal's copy
    std::vector<TPrintItem> commonItems;

    // The sheets of the copies printed from form images (forms/ImageSheet.h). A type whose
    // sheets are the usual ones (one image a slot, a copy and its instructions across the tear
    // line, the pressure-seal copy) states the places above and leaves them empty: they are
    // derived from the places.
    std::vector<TImageSheet> sheets;
    int slotsPerPage = 0;         // the image copies' slots a page; 0 for formsPerPage
    TImageSheet transmittalSheet; // the transmittal drawn from its images; no spots for none
    int imageSlotsPerPage() const { return slotsPerPage > 0 ? slotsPerPage : formsPerPage; }

    // Three forms a page: each image a third of the sheet high, the back (the copy with its
    // instructions, and the pressure seal's first image) as high as given, the pressure seal's
    // upper two images at the given left edge.
    void placeThreeAPage(double backHeight = 3.2, double sealLeft = 0.625)
    {
        formsPerPage = 3;
        textPitch = 11.0 / 3;
        tearLine = 11.0 / 3;
        firstImage = {.left = 0.5, .top = 0.35, .width = 7.3, .height = 3.2};
        secondImage = {.left = 0.5, .top = 0.35, .width = 7.3, .height = backHeight};
        pressureSeal[0] = {.left = sealLeft, .top = 0.25, .width = 7.3, .height = backHeight};
        pressureSeal[1] = {.left = sealLeft, .top = 3.8, .width = 7.3, .height = 3.2};
        pressureSeal[2] = {.left = 0.5, .top = 7.375, .width = 7.3, .height = 3.2};
    }
};
// The usual sheets of the places of a print layout: the pressure-seal copy's images at their
// places, one image at the first place of its slot, and a copy with its instructions (or more
// images, of which two play) at the first place and across the tear line at the second.
std::vector<TImageSheet> UsualSheets(const TPrintLayout& layout);

// One item of a return printed by a raw printer: on the laser printer at a row (text lines at
// six to the inch, counted from the top of the form's slot) and a column (tenths of an inch);
// on the dot-matrix printer at a line (1 at the top of the form) and a character column.
struct TRawItem
{
    enum class Kind {
        CheckX,            // "X" when the field is set; nothing otherwise
        Text,              // the field as stored, cut to `index` characters when not 0
        Amount,            // the field by the picture; nothing for a suppressed zero
        Date,              // a date by the picture ("MMddyyyy" when empty); nothing when empty
        FilerLine,         // line `index` of the filer block
        FilerPhone,        // the filer's telephone line; with an index, only while that filer
                           // line is blank (it prints in its place)
        FilerTin,          // the client's TIN, formatted
        RecipientTin,      // the return's TIN, masked when the laser dialog truncates
        InsuredTin,        // the field as an SSN, masked when the laser dialog truncates
        RecipientLine,     // laser block A: line `index` of the recipient block
        InsuredLine,       // laser block A: line `index` of the type's second address block
        FedText,           // laser block B: the field as stored
        FedStreet,         // laser block B: Street + " #" + Apartment, cut to 40
        FedCity,           // laser block B: Street3 abroad, else the city line of width 40
        InsuredCity,       // laser block B: InsStreet3 abroad, else "city, state zip"
        DotStreet,         // Street + " #" + Apartment, cut to 32
        DotCity,           // Street3 abroad, else the city line of width 32
        StateSlash,        // state + "/" + its payer state number, cut to `index` (0: whole);
                           // nothing without a state
        ClientText,        // the active client's field as stored
        TextRight,         // the field trimmed, right-aligned in `index` characters
        TextSmallWhenLong, // laser: the field in the small font when longer than 11 characters
    };
    // When the laser item prints.
    enum class When { Always, WithOverlay, WithoutOverlay, BlockA };
    Kind kind;
    float row;    // laser row or dot-matrix line
    float column; // laser tenths of an inch or dot-matrix column
    QString field;
    QString picture; // Amount: empty for the layout's usual picture
    int index = 0;
    QString other; // StateSlash: the calculated state-number field
    When when = When::Always;
    float overlayRow = 0; // added to the row while an overlay is loaded

    TRawItem& withOverlay(float shift = 0)
    {
        when = When::WithOverlay;
        overlayRow = shift;
        return *this;
    }
    TRawItem& withoutOverlay()
    {
        when = When::WithoutOverlay;
        return *this;
    }
    TRawItem& blockA()
    {
        when = When::BlockA;
        return *this;
    }
    TRawItem& lowerWithOverlay(float shift)
    {
        overlayRow = shift;
        return *this;
    }

    // A value kind of its own (forms/PrintValue.h), which then makes the text and may move it
    // to another column; the kind above is not read.
    std::optional<TPrintValue> value;
};
// A raw item that prints a value kind.
TRawItem RawValue(float row, float column, TPrintValue value);
TRawItem RawField(TRawItem::Kind kind, float row, float column, const char* field = "",
                  const char* picture = nullptr, int index = 0);
TRawItem RawLine(TRawItem::Kind kind, float row, float column, int index = 0);

// The raw laser items every three-to-a-sheet form repeats (Void, Corrected, four payer lines,
// the payer's phone, both TINs, the recipient's six lines or their Fed Copy A name and address,
// the account number), with the form's own items spliced in where they print among them: the
// laser printer writes the items in this order.
struct TLaserBlock
{
    float correctedRow = 1.75f, correctedColumn = 30;
    float tinRow = 9.7f, recipientTinColumn = 23;
    float recipientRow = 11.8f; // the first of the recipient's six lines
    float fedRow = 11.7f;       // Fed Copy A's Name1; Name2, street and city below it
    float accountRow = 18.7f;
    bool account = true; // false: the form places the account number among its own items
    std::vector<TRawItem> afterFiler, afterPhone, afterTins, afterFed, afterAccount;
};
std::vector<TRawItem> LaserBlockItems(const TLaserBlock& at);

// The dot-matrix items every three-to-a-sheet form repeats (Void, Corrected, four payer lines,
// the payer's phone, both TINs, the recipient's name and address, the account number), then
// the form's own items: the printer sorts a form's items by line and column.
struct TDotBlock
{
    float recipientTinColumn = 26;
    std::vector<TRawItem> own;
};
std::vector<TRawItem> DotBlockItems(const TDotBlock& at);

// How a return type prints on the raw printers: the pages of its forms, the items of a return
// and what it prints on Form 1096.
struct TRawPrintLayout
{
    int laserLinesPerForm = 22, laserFormsPerPage = 3;
    // On preprinted stock (no overlay) a form of other lines and forms a page (1098-C: one
    // form a sheet, its rows counted from the top of the sheet); 0: as on the overlay pages.
    int laserPreprintedLinesPerForm = 0, laserPreprintedFormsPerPage = 0;
    QString laserPicture = QStringLiteral("000000000.00;(0000000.00)");
    std::vector<TRawItem> laser;
    bool laser1096Federal = true;
    bool laser1096Total = true; // Form 1096 box 5 is printed
    float laser1096FinalRow = 21;
    float laser1096TypeRow = 24, laser1096TypeColumn = 0;
    // The filer's lines are cut to this many characters (0: as the address block gives them).
    int laserFilerWidth = 0;

    int dotLinesPerForm = 22, dotFormsPerPage = 3;
    QString dotPicture = QStringLiteral("00000000.00;(000000.00)");
    std::vector<TRawItem> dot;
    bool dot1096Federal = true;
    bool dot1096Total = true;
    int dotFilerWidth = 32;
    int dot1096TypeLine = 17, dot1096TypeColumn = 0;
    QString dot1096TypeMark = QStringLiteral("X");

    // The alignment sample: fields filled with 32 "X" and flags set besides Void.
    QStringList alignmentNames = {QStringLiteral("Name1"), QStringLiteral("Name2"),
                                  QStringLiteral("Street")};
    QStringList alignmentFlags;
    // Dates of the alignment sample, set to the day it prints.
    QStringList alignmentDates;
    // The lines of a second address block of the return (InsuredLine items), in the letters
    // given; none by default.
    QStringList (*secondBlock)(Table& row, TextLetters letters) = nullptr;

    // The laser printer's 4-UP copy: the return four times on a page in the grid, its items
    // placed as on the upper left form; none for a type without one.
    std::vector<TRawItem> laserFourUp;
    TFourUpGrid laserFourUpGrid;
    bool laserFourUpApartmentOnStreet = true; // the recipient block's apartment on its street
};

// What a client that suppresses the instructions of Copy B gets instead: another copy in their
// place, and its pressure-seal images.
struct TInstructionsSwap
{
    QString caption; // the check box of the print dialog
    QString formIds; // the images of that copy
    QString pressureSealIds;
};

// A field that a save requires (for clients that file originals).
struct TRequiredInput
{
    QString field;
    QString label;
    bool domesticOnly = false; // a foreign address has no state
};

// A payer state of the form: its look-up box, whose long hint shows the client's state id, and
// the calculated field that carries that id.
struct TPayerStateHint
{
    QString control; // "coPayerState1"
    QString stateField;
    QString calcField; // "PayerState1Number"
};

// An IRS payment amount of the payee record: its code, the return field and the box named in
// messages.
struct TIrsAmount
{
    char code;     // '1'-'9', 'A'-'G'
    QString field; // the return field
    QString box;
    bool negativeBecomesZero = false;
    QString onlyWhen; // a Boolean of the return; the amount is 0 while it is clear
};

// A position of a text-import line after the recipient block, and what it does to the return.
// Text, indicator and code positions are written on new returns only; amounts are added to the
// return the line makes or matches.
struct TImportPosition
{
    enum class Rule {
        Text,      // the text as it stands, cut to the field
        EveryLine, // text written on every line taken, new or matched
        Indicator, // "X" sets it, anything else clears it
        Amount,    // a decimal number, added
        Cfsp,      // kept only when it names a state of the combined federal/state program
        TaxYear,   // a year between low and high, 0 or empty
        Count,     // a whole number between low and high; empty is 0
        Code12,    // "1" sets field, "2" sets second
        Date,      // MMDDYY, MMDDYYYY or MM/DD/YYYY, read by the field's date facts
        Ssn,       // empty or nine digits
        // Counts, decimals and codes.
        Code,       // a code of the grammar, or empty
        CountAdded, // a whole number between low and high, added (an empty one adds nothing)
        Decimal,    // a decimal number, read as an amount is
        AmountSet,  // a decimal number that replaces the field's amount
    };
    Rule rule = Rule::Text;
    QString field;
    QString second;
    int low = 0, high = 0;
    // Code: the grammar; Count, CountAdded, Code: what the refusals call the value (empty:
    // the field's name).
    const TCodeGrammar* grammar = nullptr;
    QString caption;
    // Code: the refusal of an empty column; empty when a blank code is taken.
    QString needed;
    // Code: the refusal of a code outside the grammar in the type's own words, its "%1" the
    // column's text; empty for the grammar's.
    QString codeRefusal;

    // --- the variants of the types' readers ---
    // Date: how the column is read and checked.
    TDateFacts date;
    // Written on a rolled-up return too, and then only when the column is not blank.
    bool everyLine = false;
    bool whenNotBlank = false;
    // Count: a line that makes a new return refuses the column empty.
    bool neededWhenNew = false;
};

// When the IRSTAX import reads a position of a payee record: always, with the payment amounts,
// or with the amounts only when the payee record's payment year is this year or the prior one.
enum class TIrsReadWhen { Always, WithAmounts, WithAmountsInYear };

// What an own field of a return type is, where it shows, prints and files. Written with the
// builders below, so each descriptor reads like the paper form.
struct TFormField
{
    enum class Kind {
        Amount, // a currency field: 0 on insert
        Check,  // a Boolean: false on insert
        Text,
        State,   // a payer state, from the States look-up table
        Integer, // a whole-number count (of months, of shares): 0 on insert; its token and
                 // Copy A item print a count value by their pictures (forms/PrintValue.h), the
                 // token 0 too
        Date,
        Decimal, // a decimal number (of shares, a percentage): 0 on insert
    };
    // Its role in the totals and on Form 1096.
    enum Role : unsigned {
        NoRole = 0,
        Summed = 1,     // summed by File > Totals
        Federal = 2,    // Form 1096 box 4 (federal income tax withheld)
        AmountTotal = 4 // Form 1096 box 5 (total amount reported)
    };

    QString field;
    Kind kind = Kind::Text;
    QString box;      // the box of the paper form ("1", "15a")
    char irsCode = 0; // the IRS payment-amount code; 0 for none
    bool negativeFiledAsZero = false;
    unsigned roles = NoRole;
    QString token;        // the "~" token of the form image; empty for none
    QString tokenPicture; // Amount token: empty for the usual picture; a count's picture
    QString stateNumber;  // State: the calculated field of the client's state id
    int tokenCut = 0;     // State: the characters its token keeps; 0 for the whole text
    bool printed = false; // printed as text on the preprinted copy
    float printColumn = 0, printLine = 0;
    QString printPicture; // Amount: empty for the layout's usual picture; a count's picture
    TFormBox screen;      // the box of the entry window; an empty name for none

    // What a roll forward does with it: lasting fields are carried every year, yearly ones
    // only when the year is not started afresh.
    enum class Carry { No, Lasting, Yearly };
    Carry carry = Carry::No;
    // The export chooser offers it, before the account, among the own fields or after the
    // record's history.
    enum class Offer { No, BeforeAccount, WithOwnFields, AfterHistory };
    Offer offer = Offer::WithOwnFields;
    QString exportField; // the field itself or a calculated stand-in
    // Placed before the own field of that 1-based row in the export chooser's list; 0 keeps its
    // own row's place.
    int exportColumn = 0;
    // Its columns of the print-and-mail file (a payer state is followed by its state id): the
    // field itself or a calculated stand-in; none when empty.
    QString mailField;
    // Placed before the own field of that 1-based row; 0 keeps its own row's place.
    int mailColumn = 0;
    // How its column of the shared text-import layout, found by the field's name, is read;
    // none for the kind's usual rule.
    std::optional<TImportPosition::Rule> importRule;
    const char* importSecond = ""; // Code12: the Boolean that "2" sets
    int importLow = 0, importHigh = 0;
    // When the IRSTAX import reads the field from the payee record, where the type's rule
    // does not do (own positions: always; amounts: as the type's import says).
    std::optional<TIrsReadWhen> irsWhen;

    // Counts, decimals and codes.
    // A code field's grammar, the one rule of every path: the entry edit's picture and the one
    // check of the imports, the save rules, Verify and the IRS file; nullptr for none.
    const TCodeGrammar* grammar = nullptr;
    // A count's whole numbers, low to high, refused outside as typed, imported, saved, verified
    // and filed; none: any whole number.
    std::optional<std::pair<int, int>> range;
    // What the imports' refusals call the field ("Months Eligible"); empty: its name.
    QString caption;
    // A code the file needs although a save may leave it blank: the text import refuses a line
    // without it, Verify reports a return without it and the IRS file stops at one, each with
    // this text ("Distribution code required"); empty when a blank is filed as it stands.
    QString neededText;
    // Whether Verify reports the field below zero: an amount is checked unless its form allows
    // a negative, a count or a decimal only where its form asks for it; none: by its kind.
    std::optional<bool> negativesChecked;
    bool checksNegatives() const;

    // What its token and its Copy A item print when not the kind's usual value (a value kind
    // over this field), and a second token printing the opposite mark (a Yes/No pair's No box).
    std::optional<TPrintValue> tokenValue;
    std::optional<TPrintValue> paperValue;
    QString inverseToken;

    // --- dates, required fields, and the variants of the text import and the roll forward ---
    // Date: its box, its days, what a new return starts with and how the imports read it.
    TDateFacts date;
    // A save refuses the field empty (a date: no date) with this text, before the TIN checks
    // and for a correcting client too; empty when the field may stay so.
    QString requiredFirst;
    // Its text-import column is written on a rolled-up return too (and then only when the
    // column is not blank).
    bool importEveryLine = false;
    bool importWhenNotBlank = false;
    // A line that makes a new return must give its text-import column (a count: a number).
    bool importNeededWhenNew = false;
    // What every rolled-forward return gets before the yearly fields are copied.
    std::optional<TFixedValue> rollValue;
    // The select-range dialog offers the field after the shared columns, under this caption
    // (1098-C: box 3, "Vehicle ID"); empty when it is not offered.
    QString rangeCaption;

    // Builders.
    TFormField& inBox(const char* number);
    TFormField& irs(char code);
    TFormField& filedAsZeroWhenNegative();
    TFormField& summed();
    TFormField& federal();     // summed, and 1096 box 4
    TFormField& amountTotal(); // summed, and 1096 box 5
    TFormField& tokenAs(const char* text, const char* picture = nullptr);
    TFormField& printAt(float column, float line, const char* picture = nullptr);
    TFormField& stateIdIn(const char* calcField);
    TFormField& tokenCutTo(int characters);
    TFormField& lasting();
    TFormField& yearly();
    TFormField& notExported();
    TFormField& exportedBeforeAccount();
    TFormField& exportedAfterHistory();
    TFormField& notMailed();
    TFormField& mailedAs(const char* calcField);
    TFormField& filedAs(const char* calcField); // in the export and print-and-mail files
    TFormField& mailedAt(int column);
    TFormField& exportedAt(int column);
    TFormField& importedAs(TImportPosition::Rule rule, int low = 0, int high = 0);
    TFormField& importedAsCode12(const char* second);
    TFormField& readFromIrs(TIrsReadWhen when);
    // The entry window's box holding the field's one control.
    TFormField& onScreen(int tabOrder, const char* boxName, const char* caption, QRect bounds,
                         const char* control, bool releasable = true, const char* hint = "");
    // Further caption lines of its screen box.
    TFormField& labelled(std::initializer_list<const char*> lines);
    // The picture mask and hint of its screen control.
    TFormField& masked(const QString& mask, const QString& hint);
    // The help topic of its screen control ("What's this?" and F1).
    TFormField& helpedAs(int topic);
    // The text beside its check box ("Yes (if no, do not check)").
    TFormField& checkCaptioned(const char* text);
    // Counts, decimals and codes.
    TFormField& coded(const TCodeGrammar& codeGrammar);
    TFormField& inRange(int low, int high, const char* refusalCaption = "");
    TFormField& neededToFile(const char* text);
    TFormField& negativeChecked(bool checked = true);
    // Its token and Copy A item print the value kind (its field is this field), or one of
    // them; the Copy A item may name a picture of its own.
    TFormField& printedAs(TPrintValue value);
    TFormField& tokenPrints(TPrintValue value);
    TFormField& paperPrints(TPrintValue value);
    // A Yes/No pair on the form: the token of the No box, "+" while the flag is clear.
    TFormField& inverseTokenAs(const char* token);

    TFormField& dated(const TDateFacts& facts);
    TFormField& requiredBeforeTin(const QString& text);
    TFormField& importedOnEveryLine(bool onlyWhenNotBlank = false);
    TFormField& importedNeededWhenNew();
    TFormField& rolledForwardAs(TFixedValue value);

    // --- the IRSTAX import ---
    // A count whose positions in an agency file are not a whole number reads as 0 rather than
    // refuse the file.
    bool irsNotNumberZero = false;
    TFormField& zeroWhenIrsNotNumber();

    // --- a code that the save holds to its grammar in the form's own words ---
    // The save refuses a code outside its grammar with this text (its "%1" the field's name)
    // rather than the grammar's words; empty: the grammar's.
    QString codeSaveRefusal;
    // A correcting client's save and typing leave the code as it is; the imports, Verify and
    // the IRS file still hold it to its grammar.
    bool codeUncheckedForCorrections = false;
    TFormField& savedCodeRefusedAs(const char* text, bool uncheckedForCorrections = false);
    // The text import refuses a code outside its grammar with this text (its "%1" the column's
    // text) rather than the grammar's words; empty: the grammar's.
    QString importCodeRefusal;
    TFormField& importedCodeRefusedAs(const char* text);
    // --- the totals ---
    // A decimal that Totals and the control report sum as a calculated field's values (1098:
    // the shares weighted by occupancy and maintenance); the totals show the sum in this field,
    // rounded to two decimals. Empty: the field's own values.
    QString summedFrom;
    TFormField& summedAs(const char* calcField);

    // --- what a new return repeats ---
    // A new return starts with the field's value of the last return saved in the window (a
    // text only when it is not blank).
    bool carried = false;
    TFormField& carriedFromLastSaved();
    TFormField& offeredInRanges(const char* caption);
};

TFormField AmountField(const char* field);
TFormField CheckField(const char* field);
TFormField TextField(const char* field);
TFormField StateField(const char* field);
TFormField IntegerField(const char* field);
TFormField DateField(const char* field);
TFormField DecimalField(const char* field);
// A text field that takes the codes of a grammar.
TFormField CodeField(const char* field, const TCodeGrammar& grammar);

// Rows that the 1099 types repeat word for word, at the type's own places: each type adds what
// it states otherwise (`notMailed`, `labelled`).
// The second-TIN notice ("~2TIN"): kept from year to year and never exported.
TFormField SecondTinNoticeField(float printColumn, float printLine, int tabOrder, QRect bounds);
// Box 4, the federal income tax withheld: IRS amount code 4, Form 1096 box 4 ("~4").
TFormField FederalWithheldField(float printColumn, float printLine, int tabOrder, QRect bounds,
                                const char* caption = "4 Federal income tax withheld");

// A calculated field of the return table that a type computes from the row, given as text
// (a currency field reads it as an amount).
// What a calculated field may read besides the row: the user's preferences that change it.
struct TCalcOptions
{
    bool suppressDashes = false;
    // The client, the tax year and the window's run.
    TRuleContext context;
};

struct TCalculatedField
{
    QString name;
    int size = 0;
    QString (*value)(Table& row, const TCalcOptions& options) = nullptr;
    FieldType type = FieldType::Text;
    // A sum of stored amounts: the fields it adds, so that a condition on it can be written
    // over the table.
    QStringList sumOf;
};

// Builders of the preprinted copy's items that are not a type's own fields: a numbered line of
// a block (filer, recipient) and an item of one field of the common record.
TPrintItem PrintLine(TPrintItem::Kind kind, float column, float row, int index);
TPrintItem PrintField(TPrintItem::Kind kind, float column, float row, const char* field);

// Where Copy A of an information return places the blocks every form has: the VOID and
// CORRECTED marks, the filer's lines and telephone, both TINs, the recipient's six lines and the
// federal copy's name, street and city lines.
struct TCopyABlocks
{
    float marksLine = 2.9f;
    float voidColumn = 25.3f, correctedColumn = 33.3f;
    bool voidMark = true; // false: the paper form has no VOID box, only CORRECTED
    float filerColumn = 6.5f, filerLine = 4.8f;
    int filerLines = 4;
    float phoneLine = 8.8f;
    float tinLine = 10.8f;
    float filerTinColumn = 10, recipientTinColumn = 27;
    float recipientColumn = 6.5f, recipientLine = 12.8f; // six lines, one under the other
    float fedNameLine = 12.8f, fedStreetLine = 15.8f, fedCityLine = 17.8f;
    float fedStreet2Line = 0; // 0: the federal copy has no second street line
};
// The items of those blocks, in the order the forms print them.
std::vector<TPrintItem> CopyABlockItems(const TCopyABlocks& at);

// Builders of the boxes of the common return record, which every form places differently.
TBoxControl TextControl(const char* name, const char* field, bool upperCase = false);
TBoxControl CheckControl(const char* name, const char* field);
// The list of the box 12 codes of the wage statements, blank first, with the codes' help topic.
TBoxControl Box12CodeControl(const char* name, const char* field);
// The help topics of the wage statements' box 12 codes and box 13 check boxes.
inline constexpr int Box12Help = 2610;
inline constexpr int Box13Help = 2620;
// The help topic of a city box: the recipient's, and any other address's city a form asks for.
inline constexpr int CityHelp = 456;
// A drop-down list of the Country table's codes, each shown with its country, that the clear
// key empties.
TBoxControl CountryControl(const char* name, const char* field);
// A look-up list of a global table ("States", "CFSPPS") of two-letter codes.
TBoxControl LookupControl(const char* name, const char* field, const char* lookupTable);
// Where a form places one box of the common return record ("pnTINType" ... "pnDP", the payer's
// information, Federal ID and OMB boxes); a caption replaces the common one where the form
// names the recipient or the payer otherwise (the OMB box has none of its own), and a hint where
// the form gives the box one (the payer's box names whom a click edits).
struct TCommonPlace
{
    const char* box;
    int tabOrder;
    QRect bounds;
    const char* caption = nullptr;
    const char* hint = nullptr;
};
// The boxes of the common return record at a form's places, with the controls, hints, labels
// and help that every form gives them.
std::vector<TFormBox> CommonBoxes(std::initializer_list<TCommonPlace> places);
TFormBox Box(int tabOrder, const char* name, const char* caption, QRect bounds, bool releasable,
             std::vector<TBoxControl> controls, const char* boxNumber = "");
// A box of the paper form that the type leaves unused: filled with a pattern, without caption
// or input.
TFormBox UnusedBox(int tabOrder, const char* name, QRect bounds);

// A column of File > Locate's grid: a field of the return table, its width in characters and
// its title. A flag column shows its mark as a check box, which the user may tick in the grid.
struct TLocateColumn
{
    QString field;
    int width = 0;
    QString title;
    bool flag = false;
    // How a date column shows its dates ("MM/dd/yy"); empty: as every grid shows a date.
    QString picture;
};
// The four flag columns that end most types' Locate grids: VOID, Efile, 1096 and Printed.
std::vector<TLocateColumn> LocateFlagColumns();

// Where the entry window of a type places what is not a box: each form image is drawn apart.
struct TScreenLayout
{
    QSize clientSize{651, 460};    // the window's client area
    QSize containerSize{653, 465}; // the white panel of the boxes, at 4, 0
    QPoint modeIcon{609, 85};      // the 32 x 32 mode icon
    QPoint locator{218, 165};      // the 16 x 16 locate hand
    // The left edges of the top strip's check boxes: VOID, CORR (G), CORR (C), Efile, 1096 and
    // Printed.
    int topStrip[6] = {188, 250, 340, 431, 488, 549};
    // Their help topics, which "What's this?" on each shows.
    int topStripHelp[6] = {189, 211, 212, 618, 619, 191};
    // The payer memo's font: 0 keeps it at 10 points; otherwise 10 points for three or four
    // lines, this size for more, and the size it had for fewer.
    int payerMemoLongPoints = 0;
    // A click on the payer box outside its memo and telephone line opens the client's editor.
    bool payerBoxOpensClient = true;
    // A payer box lower than 1099-MISC's: the memo starts right under the caption without a
    // margin and ends on the telephone line, so that five lines fit.
    bool shortPayerBox = false;
    // The columns of File > Locate's grid. Empty: the recipient's name (called after the record
    // noun), TIN, ID #, the account where the table has one, ZIP, extension, CFSP where the form
    // has the box, and the four flags; the name and account columns are as wide as these say.
    std::vector<TLocateColumn> locateColumns;
    int locateNameWidth = 25;
    int locateAccountWidth = 15;
    // The table reads its rows again after Locate puts the order back.
    bool refreshAfterLocate = false;
    // A Locate search that fails (a date not yet typed whole) leaves the table where it was
    // instead of showing the error.
    bool locateIgnoresFailedSearch = false;
    // The check boxes along the top edge (VOID, CORR, Efile, 1096, Printed); a form without them
    // places its flags in boxes of its own.
    bool topChecks = true;
    QRect recordLabel{25, 4, 160, 17};
    QPoint filersButton{3, 4};
    // Abroad, the city box holds the city line (Street3) and the state and ZIP boxes hide; a form
    // with boxes of its own for a foreign address switches them itself.
    bool foreignCityLine = true;
    // The employee's or recipient's TIN: its box and field (Cancel of a new return without one
    // asks nothing; the filers of that TIN), and the box the commands leave the focus in.
    QString tinControl = QStringLiteral("edTIN");
    QString tinField = QStringLiteral("TIN");
    QString firstControl = QStringLiteral("edTIN");
    // The box that Locate's Edit button focuses; empty: the first amount's (a form whose first
    // box is a date names the date's box).
    QString locateEditControl;
    // Locate's Edit button leaves the focus in the box that had it before, or the next tab stop
    // after it, instead of moving it to the first box.
    bool locateEditKeepsFocus = false;
    // The control focused when the window opens; empty: firstControl.
    QString openControl;
};
// The window of a quarter-page form: its boxes' panel three pixels taller than the client area,
// the top strip and the icons where that form image puts them, and a short payer box that opens
// the client's editor only from its memo and telephone line, the memo at 8 points when long.
TScreenLayout SmallFormScreen(QSize clientSize = {649, 350});

// What Verify checks of a return after the checks every return shares, in order: the account
// number, the CFSP code, negative amounts, the type's own checks, and what its rows and rules
// state as data. Those last four are added after the type's steps when it states a finding of
// theirs and does not place them.
enum class TVerifyStep {
    Account,
    Cfsp,
    Negatives,
    Own,
    Limits,     // the type's ordered limits that have a finding
    MarkGroups, // the type's check-box groups with a finding for a second mark
    Kinds,      // the counts outside their range and the codes outside their grammar
    Dates,      // the dates without a date whose facts name a finding
};
struct TVerifyPlan
{
    std::vector<TVerifyStep> steps{TVerifyStep::Account, TVerifyStep::Cfsp, TVerifyStep::Negatives};
    // The type's own findings of a return, one line each ("ID # 12: Tax year is required").
    QStringList (*own)(Table& row, qint64 counter) = nullptr;
};

// The shape of the recipient block that an information return opens with.
enum class TRecipientShape {
    Standard, // names, two street lines, city, state, ZIP, delivery point, foreign flag and line,
              // TIN type, TIN, name control
    // The same; its text import reads the apartment number between the foreign line and the
    // TIN type.
    WithApartment,
    Narrow, // no second street line and no delivery point
};

// How a type reads a text-import line: its positions after the recipient block (the client id
// follows them), derived from the type's layout of the shared import file and its fields, and
// what a line does after its amounts are added.
struct TTextImport
{
    std::vector<TImportPosition> positions;
    void (*afterLine)(Table& row) = nullptr;
    // The line's field count: the recipient block, the positions and the client id.
    int fieldCount() const { return frontCount + int(positions.size()) + 1; }

    // --- the variants of the types' readers ---
    // The columns of the recipient block, by the type's recipient shape.
    int frontCount = 13;
    // How a line meets the returns on file when the user asks to merge (the second choice of
    // the rollup dialog): its amounts added to the return with its TIN; left out when a return
    // (or an earlier line) holds its key, and counted; or never: every line is a new return.
    enum class Merge { ByTin, ByKey, Never };
    Merge merge = Merge::ByTin;
    QString mergeKey;        // ByKey: the field ("Box3")
    QString mergeIndex;      // ByKey: the index that finds it ("IX_VIN")
    QString mergeKeyName;    // ByKey: what the rollup dialog and the end message call it ("VIN")
    bool amountsSet = false; // the amount columns replace the fields' amounts; else added
    // Written into a new return before its columns.
    std::vector<TFieldValue> fixedValues;
    // The type's own check of a line in the first pass, a function of its rules file over the
    // line's columns by field (empty for a field without one): the refusal's text, empty when
    // the line passes.
    QString (*lineRefusal)(const std::function<QString(const QString& field)>& column) = nullptr;
};

// The end message of a text import that left out lines whose key was on file: its caption and
// text, from the count of lines confirmed and the count left out.
struct TTextImportEnd
{
    QString caption;
    QString text;
};
TTextImportEnd KeyedImportEnd(const TTextImport& import, int confirmed, int leftOut);

// That a type takes its returns out of an IRS information-return file (IRSTAX), and what its
// payee layout and its field rows do not say of it, which give the positions read.
struct TIrsImport
{
    // When the payment amounts and the state and local tax are read, where their row does not
    // say.
    TIrsReadWhen amounts = TIrsReadWhen::WithAmountsInYear;
    // Runs after the positions of a record that was read with its payment amounts.
    void (*afterAmounts)(Table& row) = nullptr;
    const char* menuCaption = "IRSTAX File...";
};

// What a roll forward carries from last year's return of the type: the fields copied always
// (after the recipient block every type shares) and the yearly ones copied only when the year is
// not started afresh, derived from the fields for an information return; the CFSP code only
// while it names a state of the combined program.
struct TRollForward
{
    QStringList always;
    QStringList yearly;
    // The information returns' recipient block comes with the lists; a wage statement names
    // all its fields in them.
    bool recipientBlock = true;
    bool cfsp = false;
    bool freshYearByDefault = true; // "Initialize for a new calendar year" when the dialog opens

    // --- the variants ---
    // What every rolled return gets before the yearly fields are copied, derived from the
    // fields (a date set to January 1 of the tax year, a text emptied).
    std::vector<TFieldValue> fixedValues;
    // Only a prior return whose date field holds this day (counted from the tax year) rolls
    // forward; the others are counted excluded.
    struct SourceFilter
    {
        QString field;
        TYearDay day;
    };
    std::optional<SourceFilter> sourceFilter;
    // The dialog's third check box: its caption (empty: the dialog's own), help, and what
    // ticking it means: its fields are not copied, or its one field takes the box's state.
    // None: the box stays disabled.
    struct ThirdBox
    {
        QString caption;
        int help = 0;
        enum class Meaning { LeavesOut, Sets };
        Meaning meaning = Meaning::LeavesOut;
        QStringList fields;
    };
    std::optional<ThirdBox> thirdBox;
};

// Columns that a type's per-form backup writes elsewhere than in table order, as its window
// lists them: the fields, in this order, right after the column named (first of all when it
// is empty).
struct TBackupPlace
{
    QString after;
    QStringList fields;
};

// The File commands that move a type's returns to files: the export chooser's fields (chosen,
// in order, and offered; the others are not offered) and the columns of the print-and-mail file
// after the filer's, derived from the fields for an information return. The per-form backup
// takes every stored field.
struct TReturnFiles
{
    QStringList exportChosen;
    QStringList exportAvailable;
    QStringList printAndMail;
    // Fields the backup heads elsewhere than its table lists them, one place after another.
    std::vector<TBackupPlace> backupPlaces;
    // Fields the backup writes after every other column, in table order (3921, 3922: the shares,
    // which their tables list last).
    QStringList backupLast;
    // Where the export chooser offers the recipient's name control, as the window lists it: with
    // the recipient's block before the type's own fields, after the account, or not at all.
    enum class NameControlOffer { First, AfterAccount, No };
    NameControlOffer nameControl = NameControlOffer::First;
};

// An item of a type's menus that differs from the entry windows' shared menus: an item of its
// own (a family's command, which its window gives under the item's name) placed after another,
// or a shared item moved, captioned, keyed, named or separated otherwise.
struct TMenuItemFacts
{
    const char* name = "";
    const char* menu = "muMainFile"; // the menu of an item of its own
    const char* after = "";          // the item it follows; empty: a shared item stays in place
    const char* caption = "";        // empty: the shared caption
    const char* shortcut = "";
    const char* newName = "";           // a shared item that this type knows by another name
    std::optional<bool> separatorAfter; // none: the shared item's
};
// An entry of the Order By menu: the index the returns are ordered by.
struct TOrderByFacts
{
    const char* name = "";
    const char* caption = "";
    const char* index = "";
    // A plain item that shows a check mark when its order is the table's; the others are radio
    // items of one group and show a bullet.
    bool checkMark = false;
};
// How a type's menus differ from the shared menus of the entry windows.
struct TMenuFacts
{
    std::vector<TMenuItemFacts> items; // applied in order
    std::vector<const char*> removed;  // shared items it does not offer
    // The Order By entries; a type that leaves them empty offers the shared ones (account,
    // apartment, name control, natural order, its name entry, TIN and ZIP code). Either way
    // the menu lists them in the alphabetical order of their captions.
    std::vector<TOrderByFacts> orderBy;
    // The shared entry that orders by name, called after whom the return is about.
    TOrderByFacts nameOrder{
        .name = "muMainOrderByRecipientName", .caption = "Recipient Name", .index = "IX_NAME1"};
};

// A command of a type's File menu that changes every return of the window at once, in one
// transaction of the database, through a function of its rules file (1098: Apportion divides
// the cooperative's totals among its shareholders). The window asks first, walks every return
// in its order (void ones too) and commits, or rolls all of it back on a failure.
struct TBatchCommand
{
    const char* item = "";     // the menu item ("muMainFileApportion")
    const char* after = "";    // the File menu item it follows ("muMainFileTotals")
    const char* caption = "";  // "Apportion..."
    const char* shortcut = ""; // "F7"
    QString question;          // asked with "Okay to proceed?"; No ends the command
    QString progressTitle;     // the notice of a long run ("Apportioning...")
    QString done;              // told at the end ("Apportionment complete.")
    // Offered, beyond a window that may add returns and holds some, for the client: none,
    // always.
    bool (*offered)(const TRuleContext& context) = nullptr;
    // What the command writes into one return; it may refuse the return, which stops the run
    // and leaves every return as it was.
    void (*apply)(Table& row, const TRuleContext& context) = nullptr;
};

// A type's own save rule, a function of its rules file: over the row, or over the row and the
// rule context where it reads the client, the tax year or the window's run.
class TOwnRule
{
public:
    using RowRule = RuleResult (*)(Table& row);
    using ContextRule = RuleResult (*)(Table& row, const TRuleContext& context);

    TOwnRule() = default;
    TOwnRule(std::nullptr_t) {}
    TOwnRule(RowRule rule) : m_row(rule) {}
    TOwnRule(ContextRule rule) : m_context(rule) {}

    RuleResult operator()(Table& row, const TRuleContext& context) const
    {
        if (m_context)
            return m_context(row, context);
        return m_row ? m_row(row) : std::nullopt;
    }
    explicit operator bool() const { return m_row || m_context; }
    bool operator==(std::nullptr_t) const { return !m_row && !m_context; }

private:
    RowRule m_row = nullptr;
    ContextRule m_context = nullptr;
};

// The facts of a return type that are its own, as its descriptor file states them; the
// framework fills in the rest.
struct TFormFacts
{
    int formType = -1;
    const char* formName = "";        // the entry window's name ("1099-MISC", "W2", "W2C", "W2G")
    const char* returnTypeCode = "";  // the IRS type-of-return code ("A"), "W2" or "W2C"
    int recordNounId = 0;             // string-table text of what one return is about
    const char* windowClass = "";     // names the registry values of the window's orders
    const char* transmittal = "1096"; // the transmittal its Summary flag marks returns for
    // The amounts go to the wage files, which carry whole cents in eleven digits and no sign.
    bool wageFileAmounts = false;
    // Takes part in the combined federal/state program: its payer records may carry the CFSP
    // state codes.
    bool combinedFederalState = false;
    int form1096Row = 0;       // the row of the type boxes on Form 1096 (1 or 2); 0 for none
    double form1096Column = 0; // the column of its box on a preprinted Form 1096
    TScreenLayout screen;
    std::vector<TFormField> fields;
    std::vector<TIrsAmount> extraIrsAmounts; // amounts that repeat a field under another code
    std::vector<TFormToken> extraTokens;     // tokens that are not one field's own value
    std::vector<TCalculatedField> calculatedFields;
    std::vector<TFormBox> commonBoxes; // the boxes of the common return record and the labels
    std::vector<TRequiredInput> required;
    TOwnRule ownRule;
    TPrintLayout print;
    TRawPrintLayout raw;
    bool filerFiveLines = true; // the filer block of the printed forms keeps five
    // The preprinted copy has room for the filer's name, street and city line only.
    bool filerThreeLines = false;
    std::optional<TInstructionsSwap> instructionsSwap; // the client may swap Copy B's
    bool hasAccount = true;                            // "~OA" prints the account
    TVerifyPlan verify;
    std::optional<TTextImport> textImport;   // none: the type has no text import yet
    std::optional<TRollForward> rollForward; // none: the type has no roll forward yet
    std::optional<TIrsImport> irsImport;     // none: the type has no IRSTAX import yet
    std::optional<TReturnFiles> files;       // none: no export, backup or restore yet
    TMenuFacts menu;                         // its menus' differences from the shared ones
    TFormTraits traits;

    // The rules over a return that are data: its check-box groups, its ordered limits (checked
    // on saving after the required boxes, in this order, before the own rule), and the
    // defaults of a new return that a function of its rules file adds to the shared ones.
    std::vector<TMarkGroup> markGroups;
    std::vector<TOrderedLimit> limits;
    void (*ownDefaults)(Table& row, const TRuleContext& context) = nullptr;
    // The shape of its recipient block (the text import's front, the roll forward's copy).
    TRecipientShape recipientShape = TRecipientShape::Standard;

    // --- the 1098 family ---
    // With the repeated city line, whether a new return repeats the last street too, for the
    // client (1098: a cooperative's shareholders live at one street); none: never.
    bool (*repeatsStreet)(const TRuleContext& context) = nullptr;
    // The type's commands over all its returns at once, each in one transaction.
    std::vector<TBatchCommand> batchCommands;
    // A new return takes the TIN type of the last return saved; otherwise it always starts as
    // an SSN.
    bool repeatsTinType = true;
    // Texts the totals record shows in a field beside the sums: (field, text) (1099-PATR:
    // box 10's type reads "= TOTAL CREDITS"); an empty text leaves the field without a value
    // (3921's option dates).
    std::vector<std::pair<const char*, const char*>> totalsTexts;
};

// One return type, as data: its identity, its table, its own fields and the boxes of its entry
// window, with every list the framework needs derived from the fields.
struct TFormDescriptor
{
    int formType = -1; // row of FormTypeTable, kept in the window's Tag
    const FormTypeRow* row = nullptr;
    QString tableCode;      // a client's returns live in tableCode + client id
    QString formName;       // the entry window's name
    QString returnTypeCode; // the IRS type-of-return code
    int recordNounId = 0;
    QString passwordField;   // the client's per-form password column
    int alsoPasswordOf = -1; // another form type whose password guards this window too
    QString windowClass;
    QString transmittal;
    bool wageFileAmounts = false;
    bool bulkTinApplies = false;
    bool combinedFederalState = false;
    int form1096Row = 0;
    double form1096Column = 0;
    TScreenLayout screen;
    std::vector<TFormField> fields;
    std::vector<TRequiredInput> required;
    TOwnRule ownRule;
    bool filerFiveLines = true;
    bool filerThreeLines = false;
    std::optional<TInstructionsSwap> instructionsSwap;
    bool hasAccount = true;
    std::vector<TCalculatedField> calculatedFields;
    TVerifyPlan verify;
    std::optional<TTextImport> textImport;
    std::optional<TRollForward> rollForward;
    std::optional<TIrsImport> irsImport;
    std::optional<TReturnFiles> files;
    TMenuFacts menu;
    TFormTraits traits;
    std::vector<TMarkGroup> markGroups;
    std::vector<TOrderedLimit> limits;
    void (*ownDefaults)(Table& row, const TRuleContext& context) = nullptr;
    TRecipientShape recipientShape = TRecipientShape::Standard;
    bool (*repeatsStreet)(const TRuleContext& context) = nullptr;
    std::vector<TBatchCommand> batchCommands;
    bool repeatsTinType = true;
    std::vector<std::pair<const char*, const char*>> totalsTexts;
    // The type-of-return code padded to three ("00A"): print-and-mail prefix, backup extension.
    QString paddedTypeCode() const;

    // Derived from the fields.
    std::vector<TFormBox> boxes;   // common boxes and the fields' boxes; empty without a window
    QStringList insertFlags;       // set false on insert
    QStringList insertAmounts;     // set 0 on insert
    QStringList summedFields;      // the tally's sums
    QString federalField;          // 1096 box 4; empty for none
    QStringList amountTotalFields; // 1096 box 5
    QStringList stateBoxes;        // look-up boxes of the States table
    QStringList refocusAfterSave;  // look-up boxes given the focus again after a save
    bool cfsp = false;             // has the CFSP box
    std::vector<TPayerStateHint> payerStates;
    std::vector<TFormToken> tokens;
    TPrintLayout print;
    TRawPrintLayout raw;
    std::vector<TPrintItem> printItems; // the common items and the fields' items
    std::vector<TIrsAmount> irsAmounts; // in the order of the fields
    QString irsAmountCodes;             // the codes, sorted, blank-filled to 14 characters
    // The tally's sums of whole-number counts and of decimals, each beside summedFields.
    QStringList summedCounts;
    QStringList summedDecimals;
    // What each of summedDecimals sums: the field itself or the calculated field it is summed as.
    QStringList summedDecimalSources;

    QString typeName() const { return QString::fromLatin1(row->formName); }
    QString recordNoun() const;
    bool hasBoxes() const { return !boxes.empty(); }
    // The own field of that name; nullptr when it is not one.
    const TFormField* field(const QString& name) const;
};

// The 28 return types in form-type order.
const std::vector<TFormDescriptor>& FormDescriptors();
// A return type's descriptor made from its facts, every list derived, as the registered ones
// are made.
TFormDescriptor MakeFormDescriptor(TFormFacts facts);
// The descriptor of a return type's form-type index; nullptr for a row without a table.
const TFormDescriptor* FormDescriptorOf(int formType);
// The form-type index of an entry window's name ("W2C" gives 26); -1 when none has it.
int FormTypeOfFormName(const QString& formName);
// The entry window's name of a form-type index ("W-2C" is "W2C"); empty for a row without one.
QString FormNameOf(int formType);
// The descriptor whose IRS type-of-return code is given ("A"); nullptr for none.
const TFormDescriptor* FormDescriptorOfReturnType(const QString& returnTypeCode);

// A check box of the form images: "+" ticked, "," empty, as the images' tax font draws them.
inline QString CheckBoxText(bool ticked)
{
    return ticked ? QStringLiteral("+") : QStringLiteral(",");
}

#pragma once

#include "core/Money.h"
#include "forms/WrappedText.h"

#include <QDate>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

class Field;
class Table;

// A type's own behaviour on its entry window, as data over its box, control and field names and
// functions of its rules file, which the shared entry window applies: no window class of its
// own.

// A box whose caption names more while one of its controls has the focus.
struct TFocusCaption
{
    QString control;        // "edBlankBox"
    QString box;            // "pnForFilerUse"; its own caption comes back when the focus leaves
    QString focusedCaption; // "For filer's use (F1 for Help)"
    // The caption once the focus has left, when it is not the box's own.
    QString leftCaption;
};

// A sign in a box that points at the control holding the focus, and shows nothing while none of
// them has it (1099-R box 2b: an arrow at the check box being set).
struct TFocusSign
{
    QString box;   // "pn2b"
    QString label; // the sign's name ("lb2bDirection")
    QRect bounds;  // within the box
    // Each control and the sign while it has the focus.
    std::vector<std::pair<QString, QString>> signs;
};

// A notice while a control has the focus, withdrawn when the focus leaves: a balloon, shown
// only while another control reads a given text (W-2: an Indiana locality ends with its
// county's code), or a text in the main window's Messages pane.
struct TFocusNotice
{
    QString control;     // "edLocal1"
    QString whenControl; // with whenText: the notice shows only while its trimmed text is that
    QString whenText;
    QString title; // the balloon's title; empty: the text goes to the Messages pane
    QString text;
};

// A field of the client's record shown in a box of the form (not a field of the return); a
// click opens the client's editor on that field.
struct TClientFieldBox
{
    QString box;                // "pnRTN"
    QString control;            // the label's name ("dbtextClientRTN")
    QString field;              // the client's field ("RTN")
    QString printAndMailColumn; // its filer column of the print-and-mail file; empty for none
    // A click opens the client's editor on the type's setup page (1098: the cooperative's
    // shares) rather than on the field's own page.
    bool opensTypeSetup = false;
    QString hint; // the shown figure's
};

// A box marked yellow, with a hint, while a flag of the return is set (1098-C box 7: the
// donor may not claim more than $500, so Copy A is not filed).
struct TFlagMark
{
    QString field; // "Box7"
    QString box;   // "pnBox7"
    QString hint;
};

// A text box whose whole value shows as its hint while the mouse is over it, when the value is
// longer than the box shows (1098-C: the description of 6c).
struct TLongTextHint
{
    QString control; // "edBox6cDesc"
    QString field;
    int shown = 0; // the characters the box shows; a longer trimmed value is the hint
};

// A word inside a box whose click puts the focus into one of the box's controls while that
// control takes input (1098: "From" and "To" of the period occupied).
struct TFocusLabel
{
    QString box;     // "pnPeriodOccupied"
    QString name;    // the label's name ("Label3")
    QString text;    // "From"
    QRect bounds;    // within the box
    QString control; // "edFrom"
};

// A box or a control whose click gives the focus to another control (W-2G: box 9 shows the
// winner's TIN, which the recipient's ID box edits).
struct TFocusRedirect
{
    QStringList sources; // "pnBox9", "dbtTaxpayerID"
    QString control;     // "edTIN"
};

// Boxes that a number of the client's row enables while it is above 0 (1098: a cooperative's
// total shares enable the period, shares and percentage boxes); the rules that read them say
// for themselves when they apply.
struct TClientEnabledBoxes
{
    QString clientField; // "T98TotalShares"
    QStringList boxes;   // "pnPeriodOccupied"
};

// A whole number typed in a box: empty is 0, anything outside low..high is refused as typed.
// Derived from the range of a count field (TFormField::inRange).
struct TCountRange
{
    QString field;
    int low = 0;
    int high = 0;
};

// A segment display laid over a box: what a function of the rules file computes from the row,
// hidden at zero and while the totals show, in red below zero.
struct TBalanceDisplay
{
    QString box;
    QString control;
    QString hint;
    int help = 0;
    int digits = 12;
    Money (*value)(Table& row) = nullptr;
};

// A second address block that follows the return's foreign layout (F6 in its city box switches
// it too): abroad its city box edits the foreign line, as wide as its street, and its state and
// ZIP boxes hide.
struct TSecondAddress
{
    QString cityControl;     // "edInsCity"
    QString cityBox;         // "pnInsCity"
    QString cityField;       // "InsCity"
    QString foreignField;    // "InsStreet3"
    QString domesticCaption; // the city box's caption at home
    QString streetBox;       // the box and edit whose width the foreign line takes
    QString streetControl;
    QStringList domesticOnlyBoxes; // hidden abroad
};

// What a rules file's tokens and printed items read besides the row.
struct TTraitPrintOptions
{
    bool truncateTin = false; // the print dialog masks the TINs
    bool suppressDashes = false;
    // The image now playing carries its sheet's flag (the full width of a mailer's address).
    bool imageFlag = false;
    // The client's row, positioned on the client; nullptr without one.
    Table* client = nullptr;
};

// A text placed on the preprinted copy: a column in tenths and a line in sixths of an inch.
struct TPlacedText
{
    QString text;
    float column = 0;
    float line = 0;
};

// How the print dialogs offer a type's copies, beyond what its copy catalogue lists.
struct TPrintDialogTraits
{
    // The dialog offers to truncate the recipients' TINs; a wage statement prints them whole.
    bool truncateTins = true;
    // Copy A on preprinted stock may be the federal copy ("Fed Copy A") or another.
    bool fedCopyA = true;
    // Copy A and the transmittal may be drawn on blank paper ("SSA Approved").
    bool ssaApproved = false;
};

struct TFormTraits
{
    std::vector<TFocusCaption> focusCaptions;
    std::vector<TFocusSign> focusSigns;
    std::vector<TFocusNotice> focusNotices;
    // Edits whose text shows from its first character again when the focus leaves them while a
    // return is edited (a long name stays readable from its start).
    QStringList homeOnExit;
    QStringList shortcutsRemoved; // menu items whose key the edits keep (Ctrl+V pastes)
    // Controls whose double-click shows their help topic, as their hint promises (the
    // distribution codes of 1099-R, 1099-Q and 1099-SA).
    QStringList helpOnDoubleClick;
    QStringList hintColourBoxes; // boxes that show the colour of a hint
    std::vector<TClientFieldBox> clientFields;
    std::vector<TCountRange> countRanges;
    std::optional<TBalanceDisplay> balanceDisplay;
    // Controls the totals' scratch record has nothing for; with those of the counts the totals
    // do not sum, which are derived.
    QStringList hiddenDuringTotals;
    std::optional<TSecondAddress> secondAddress;
    // The filer's telephone of the print-and-mail file is the client's telephone for questions.
    bool telephoneForQuestions = false;
    // The filer's telephone line shows and prints only while the client's PrintTelephone is
    // set; otherwise it always does.
    bool telephoneAsClientSays = false;
    // The recipient's instructions that File > "Print Recipient Instructions..." opens, a PDF
    // of the forms folder ("RI2010.PDF"); none for a type without the command.
    const char* recipientInstructions = nullptr;
    // The window's first opening on no returns tells how to roll last year's forward and how to
    // designate tab stops; the corrections and the stock-option statements start bare.
    bool firstUseNotice = true;
    // The type's own "~" tokens that no field gives; false for a token it does not know.
    bool (*ownToken)(Table& row, const QString& token, const TTraitPrintOptions& options,
                     QString& value) = nullptr;
    // The type's own texts of the preprinted copy that no field gives.
    std::vector<TPlacedText> (*ownPrintedTexts)(Table& row, bool fedCopyA,
                                                const TTraitPrintOptions& options) = nullptr;
    TPrintDialogTraits printDialog;

    // --- the 1098 family ---
    std::optional<TClientEnabledBoxes> clientEnabledBoxes;
    std::vector<TFlagMark> flagMarks;
    std::vector<TLongTextHint> longTextHints;
    std::vector<TFocusLabel> focusLabels;
    std::vector<TFocusRedirect> focusRedirects;
    // Date boxes whose double-click opens their calendar (1098: the period occupied).
    QStringList calendarOnDoubleClick;
    // A flag of the client's row that leaves the apartment number off every printout and the
    // IRS file (1098: T98SuppressApartment); the apartment box then shows it greyed with a
    // hint. Empty: the apartment always prints.
    QString apartmentSuppressedBy;
    // A memo of the client's row that the plain-paper copies print as numbered lines, wrapped
    // when they print (1098-T: the student instructions).
    std::optional<TWrappedClientText> wrappedClientText;
    // The type's own tokens come before the ones every return shares, whose names it gives
    // other values (W-2G: "~F.6" is the filer's TIN, "~R.1" the winner's name as stored).
    bool ownTokensFirst = false;
};

// Whether the client's row leaves the apartment off the type's printouts.
bool ApartmentSuppressed(const TFormTraits& traits, Table* client);

// Writes a whole number typed for a count field: empty is 0; a text that is no whole number or
// lies outside low..high is refused with the engine's message and the field keeps its value.
void SetTypedCount(Field& field, const QString& text, int low, int high);

/*
 * Turns each return type's declared facts into a complete TFormDescriptor and serves the finished
 * descriptors by form type, form name or return type code. The TFormField builder methods each set
 * one setting and return *this, so a field is described as one chain that starts at a kind factory
 * such as AmountField. The control, box, print and raw-item helpers build the screen and paper
 * pieces those chains and the types refer to. MakeFormDescriptor copies a type's facts and then
 * runs the derive steps in a fixed order, each filling lists that later steps or readers use.
 * FormDescriptors builds every registered type once, sorts them by form type and throws
 * std::logic_error when a form type is missing or given twice.
 */
#include "forms/FormDescriptor.h"

#include "ReturnTypes.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "forms/CodeGrammar.h"
#include "forms/FormFactsList.h"
#include "importfile/FieldTypeCode.h"
#include "importfile/ImportSchemaTable.h"

#include <QSet>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

// --- builders -------------------------------------------------------------------------------

TFormField& TFormField::inBox(const char* number)
{
    // onScreen copies this value into its box when it runs, so inBox has to come earlier in the
    // chain for the number to reach the screen. deriveLists also copies it into the field's IRS
    // amount entry.
    box = QString::fromLatin1(number);
    return *this;
}

TFormField& TFormField::irs(char code)
{
    // A nonzero code makes deriveLists add an IRS amount entry for this field and put the code
    // into the sorted irsAmountCodes string.
    irsCode = code;
    return *this;
}

TFormField& TFormField::filedAsZeroWhenNegative()
{
    // deriveLists passes this flag on as negativeBecomesZero in the field's IRS amount entry.
    negativeFiledAsZero = true;
    return *this;
}

TFormField& TFormField::summed()
{
    // Summed fields go to summedCounts, summedDecimals or summedFields in deriveLists, depending
    // on their kind.
    roles |= Summed;
    return *this;
}

TFormField& TFormField::federal()
{
    // Federal implies Summed. When more than one field carries Federal, deriveLists keeps the last
    // one as federalField because each match overwrites it.
    roles |= Summed | Federal;
    return *this;
}

TFormField& TFormField::amountTotal()
{
    // Such fields are also listed in amountTotalFields.
    roles |= Summed | AmountTotal;
    return *this;
}

TFormField& TFormField::tokenAs(const char* text, const char* picture)
{
    // Only a non-empty token makes deriveLists emit a TFormToken for the field, built by tokenOf.
    // A null picture is stored as an empty string.
    token = QString::fromLatin1(text);
    tokenPicture = QString::fromLatin1(picture ? picture : "");
    return *this;
}

TFormField& TFormField::printAt(float column, float line, const char* picture)
{
    // Only fields with printed set get a print item, which printItemOf builds in field order after
    // the common print items.
    printed = true;
    printColumn = column;
    printLine = line;
    printPicture = QString::fromLatin1(picture ? picture : "");
    return *this;
}

TFormField& TFormField::stateIdIn(const char* calcField)
{
    // For State fields this name becomes the "other" part of the slash token and print item, the
    // calc field of a payer state entry, and an extra print-and-mail column placed right after the
    // state field.
    stateNumber = QString::fromLatin1(calcField);
    return *this;
}

TFormField& TFormField::tokenCutTo(int characters)
{
    // Read only by tokenOf, and only for State fields. Print items ignore it.
    tokenCut = characters;
    return *this;
}

TFormField& TFormField::lasting()
{
    // deriveRollForward puts Lasting fields in the roll forward's always list and Yearly fields in
    // its yearly list.
    carry = Carry::Lasting;
    return *this;
}

TFormField& TFormField::yearly()
{
    carry = Carry::Yearly;
    return *this;
}

TFormField& TFormField::notExported()
{
    // deriveFiles never offers Offer::No in any of its passes, so such a field stays out of
    // exportAvailable.
    offer = Offer::No;
    return *this;
}

TFormField& TFormField::exportedBeforeAccount()
{
    // deriveFiles lists these fields just before Account in exportAvailable.
    offer = Offer::BeforeAccount;
    return *this;
}

TFormField& TFormField::exportedAfterHistory()
{
    // deriveFiles lists these fields after the history columns and before the type's own trailing
    // entries.
    offer = Offer::AfterHistory;
    return *this;
}

TFormField& TFormField::offeredInRanges(const char* caption)
{
    rangeCaption = QString::fromLatin1(caption);
    return *this;
}

TFormField& TFormField::notMailed()
{
    // An empty mail name makes deriveFiles skip the field, and any state number it has, in
    // printAndMail.
    mailField.clear();
    return *this;
}

TFormField& TFormField::mailedAs(const char* calcField)
{
    // Changes only the print-and-mail name. The export name stays as fieldOf set it.
    mailField = QString::fromLatin1(calcField);
    return *this;
}

TFormField& TFormField::filedAs(const char* calcField)
{
    // Sets the export and the print-and-mail names together.
    exportField = mailField = QString::fromLatin1(calcField);
    return *this;
}

TFormField& TFormField::mailedAt(int column)
{
    // A nonzero column moves the field ahead of the field at that row in inListOrder. Zero keeps
    // its row place.
    mailColumn = column;
    return *this;
}

TFormField& TFormField::exportedAt(int column)
{
    // Used the same way as mailColumn, but for the export list order.
    exportColumn = column;
    return *this;
}

TFormField& TFormField::importedAs(TImportPosition::Rule rule, int low, int high)
{
    // importRuleOf takes this rule ahead of any kind or type-code rule. It replaces the field's
    // range with low and high only when at least one of them is nonzero.
    importRule = rule;
    importLow = low;
    importHigh = high;
    return *this;
}

TFormField& TFormField::importedAsCode12(const char* second)
{
    // Marks a two-column code read. The second column's name is kept here and turned into a
    // QString by importRuleOf.
    importRule = TImportPosition::Rule::Code12;
    importSecond = second;
    return *this;
}

TFormField& TFormField::readFromIrs(TIrsReadWhen when)
{
    irsWhen = when;
    return *this;
}

TFormField& TFormField::dated(const TDateFacts& facts)
{
    // importPositionOf copies these facts into the field's import position. A non-empty verifyText
    // on a Date field adds the Dates verify step.
    date = facts;
    return *this;
}

TFormField& TFormField::requiredBeforeTin(const QString& text)
{
    // Stored as is. Nothing in this file reads it.
    requiredFirst = text;
    return *this;
}

TFormField& TFormField::importedOnEveryLine(bool onlyWhenNotBlank)
{
    // importPositionOf copies both flags, as everyLine and whenNotBlank, into the field's import
    // position.
    importEveryLine = true;
    importWhenNotBlank = onlyWhenNotBlank;
    return *this;
}

TFormField& TFormField::importedNeededWhenNew()
{
    // importPositionOf copies this flag as neededWhenNew.
    importNeededWhenNew = true;
    return *this;
}

TFormField& TFormField::rolledForwardAs(TFixedValue value)
{
    // deriveRollForward turns a set value into a fixed-value entry for this field.
    rollValue = value;
    return *this;
}

// Replaces the field's whole screen box, so labelled, masked, helpedAs and checkCaptioned must
// come after this call. A second onScreen call discards what they set.
TFormField& TFormField::onScreen(int tabOrder, const char* boxName, const char* caption,
                                 QRect bounds, const char* control, bool releasable,
                                 const char* hint)
{
    TBoxControl c;
    c.name = QString::fromLatin1(control);
    c.field = field;
    c.hint = QString::fromLatin1(hint);
    // Text keeps the kind that TextControl-like defaults give a TBoxControl. Integer and Decimal
    // both edit as numbers.
    switch (kind) {
    case Kind::Amount:
        c.kind = TBoxKind::Amount;
        break;
    case Kind::Check:
        c.kind = TBoxKind::Check;
        break;
    case Kind::Text:
        break;
    case Kind::Date:
        c.kind = TBoxKind::Date;
        break;
    case Kind::Integer:
    case Kind::Decimal:
        c.kind = TBoxKind::Number;
        break;
    case Kind::State:
        // A State field gets a combo on the "States" lookup table. LookupControl is given an empty
        // field, so the field name is set again on the next line.
        c = LookupControl(control, "", "States");
        c.field = field;
        break;
    }
    // The box holds exactly one control, the one built above. That is the control that masked,
    // helpedAs and checkCaptioned reach through front().
    screen = Box(tabOrder, boxName, caption, bounds, releasable, {c});
    screen.boxNumber = box;
    return *this;
}

// Appends to the labels, so repeated calls add more lines.
TFormField& TFormField::labelled(std::initializer_list<const char*> lines)
{
    for (const char* line : lines)
        screen.labels.append(QString::fromLatin1(line));
    return *this;
}

// Needs onScreen first, since it writes the box's first control. A mask set here is kept by
// deriveLists, which applies a grammar's picture only to controls whose mask is still empty.
TFormField& TFormField::masked(const QString& mask, const QString& hint)
{
    screen.controls.front().mask = mask;
    screen.controls.front().hint = hint;
    return *this;
}

TFormField& TFormField::helpedAs(int topic)
{
    screen.controls.front().help = topic;
    return *this;
}

TFormField& TFormField::checkCaptioned(const char* text)
{
    screen.controls.front().caption = QString::fromLatin1(text);
    return *this;
}

TFormField& TFormField::coded(const TCodeGrammar& codeGrammar)
{
    // Only the grammar's address is kept, so the grammar has to outlive the descriptor. Once set,
    // the edit takes the grammar's picture, the field counts for the Kinds verify step, the import
    // reads it by Rule::Code, and an Integer field with a grammar stays visible during totals.
    grammar = &codeGrammar;
    return *this;
}

TFormField& TFormField::neededToFile(const char* text)
{
    // importRuleOf copies this text into the import position as needed.
    neededText = QString::fromLatin1(text);
    return *this;
}

TFormField& TFormField::inRange(int low, int high, const char* refusalCaption)
{
    // For Integer fields the range becomes a count range and the import bounds. Any field with a
    // range adds the Kinds verify step. The refusal caption goes into the import position.
    range = std::pair(low, high);
    caption = QString::fromLatin1(refusalCaption);
    return *this;
}

TFormField& TFormField::negativeChecked(bool checked)
{
    // Overrides the kind-based default that checksNegatives uses.
    negativesChecked = checked;
    return *this;
}

TFormField& TFormField::summedAs(const char* calcField)
{
    // The source name matters only for Decimal fields. deriveLists lists it in
    // summedDecimalSources in place of the field's own name.
    roles |= Summed;
    summedFrom = QString::fromLatin1(calcField);
    return *this;
}

TFormField& TFormField::zeroWhenIrsNotNumber()
{
    irsNotNumberZero = true;
    return *this;
}

TFormField& TFormField::savedCodeRefusedAs(const char* text, bool uncheckedForCorrections)
{
    // Both settings are stored only. Nothing in this file reads them.
    codeSaveRefusal = QString::fromLatin1(text);
    codeUncheckedForCorrections = uncheckedForCorrections;
    return *this;
}

TFormField& TFormField::importedCodeRefusedAs(const char* text)
{
    // importRuleOf copies this text into the import position as codeRefusal.
    importCodeRefusal = QString::fromLatin1(text);
    return *this;
}

TFormField& TFormField::carriedFromLastSaved()
{
    carried = true;
    return *this;
}

// An unset override means only Amount fields are checked. For example, a Decimal field with no
// negativeChecked call gives false, while negativeChecked(true) gives true whatever the kind.
bool TFormField::checksNegatives() const
{
    return negativesChecked.value_or(kind == Kind::Amount);
}

namespace {

TFormField fieldOf(const char* name, TFormField::Kind kind)
{
    // Every factory starts here, so by default a field is both exported and mailed under its own
    // name until a builder changes that.
    TFormField f;
    f.field = QString::fromLatin1(name);
    f.mailField = f.exportField = f.field;
    f.kind = kind;
    return f;
}

} // namespace

TFormField AmountField(const char* field)
{
    return fieldOf(field, TFormField::Kind::Amount);
}

TFormField CheckField(const char* field)
{
    return fieldOf(field, TFormField::Kind::Check);
}

// Kept for every type with the same token, help topic and box names. Only the paper and screen
// places vary.
TFormField SecondTinNoticeField(float printColumn, float printLine, int tabOrder, QRect bounds)
{
    return CheckField("SecondTINNotice")
        .lasting()
        .notExported()
        .tokenAs("~2TIN")
        .printAt(printColumn, printLine)
        .onScreen(tabOrder, "pnSecondTINNotice", "2nd TIN", bounds, "chSecondTINNotice")
        .helpedAs(195);
}

TFormField FederalWithheldField(float printColumn, float printLine, int tabOrder, QRect bounds,
                                const char* caption)
{
    // inBox("4") runs before onScreen here, so the screen box also carries box number 4.
    return AmountField("Federal")
        .yearly()
        .inBox("4")
        .irs('4')
        .federal()
        .tokenAs("~4")
        .printAt(printColumn, printLine)
        .onScreen(tabOrder, "pnFederal", caption, bounds, "edFederal");
}

TFormField TextField(const char* field)
{
    return fieldOf(field, TFormField::Kind::Text);
}

TFormField StateField(const char* field)
{
    return fieldOf(field, TFormField::Kind::State);
}

TFormField IntegerField(const char* field)
{
    return fieldOf(field, TFormField::Kind::Integer);
}

TFormField DateField(const char* field)
{
    return fieldOf(field, TFormField::Kind::Date);
}

TFormField DecimalField(const char* field)
{
    return fieldOf(field, TFormField::Kind::Decimal);
}

// A code is stored as text. The grammar is what makes it read, edit and verify as a code.
TFormField CodeField(const char* field, const TCodeGrammar& grammar)
{
    return fieldOf(field, TFormField::Kind::Text).coded(grammar);
}

// Leaves the kind at TBoxControl's default. The other control helpers start from this and change
// only what differs.
TBoxControl TextControl(const char* name, const char* field, bool upperCase)
{
    TBoxControl c;
    c.name = QString::fromLatin1(name);
    c.field = field;
    c.upperCase = upperCase;
    return c;
}

TBoxControl CheckControl(const char* name, const char* field)
{
    TBoxControl c = TextControl(name, field);
    c.kind = TBoxKind::Check;
    return c;
}

// The first entry is a single space, which gives the combo a blank choice.
TBoxControl Box12CodeControl(const char* name, const char* field)
{
    TBoxControl c = TextControl(name, field, true);
    c.kind = TBoxKind::Combo;
    c.items = {QStringLiteral(" "),  QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
               QStringLiteral("D"),  QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"),
               QStringLiteral("H"),  QStringLiteral("J"), QStringLiteral("K"), QStringLiteral("L"),
               QStringLiteral("M"),  QStringLiteral("N"), QStringLiteral("P"), QStringLiteral("Q"),
               QStringLiteral("R"),  QStringLiteral("S"), QStringLiteral("T"), QStringLiteral("V"),
               QStringLiteral("W"),  QStringLiteral("Y"), QStringLiteral("Z"), QStringLiteral("AA"),
               QStringLiteral("BB"), QStringLiteral("CC")};
    c.help = Box12Help;
    return c;
}

TBoxControl CountryControl(const char* name, const char* field)
{
    // Starts from LookupControl, so it is an upper-case combo with a two-character limit that
    // looks up by the Code column and shows the Country column. Untyped lookup is off and the box
    // can be cleared.
    TBoxControl c = LookupControl(name, field, "Country");
    c.lookupKey = QStringLiteral("Code");
    c.lookupName = QStringLiteral("Country");
    c.lookupTyped = false;
    c.clearable = true;
    return c;
}

// Any control with a lookup table adds its name to refocusAfterSave in deriveLists, unless its
// field is "State". A "States" table also adds it to stateBoxes.
TBoxControl LookupControl(const char* name, const char* field, const char* lookupTable)
{
    TBoxControl c = TextControl(name, field, true);
    c.kind = TBoxKind::Combo;
    c.maxLength = 2;
    c.lookupTable = QString::fromLatin1(lookupTable);
    return c;
}

// Filled by index, for numbered lines such as a filer's or a recipient's.
TPrintItem PrintLine(TPrintItem::Kind kind, float column, float row, int index)
{
    return TPrintItem{.kind = kind, .column = column, .line = row, .index = index};
}

// Filled by field name.
TPrintItem PrintField(TPrintItem::Kind kind, float column, float row, const char* field)
{
    return TPrintItem{
        .kind = kind, .column = column, .line = row, .field = QString::fromLatin1(field)};
}

std::vector<TPrintItem> CopyABlockItems(const TCopyABlocks& at)
{
    using P = TPrintItem::Kind;
    std::vector<TPrintItem> items;
    // The Void mark is printed only when the layout has one.
    if (at.voidMark)
        items.push_back(PrintField(P::CheckX, at.voidColumn, at.marksLine, "Void"));
    items.push_back(PrintField(P::CheckX, at.correctedColumn, at.marksLine, "CorrectedG"));
    for (int line = 1; line <= at.filerLines; ++line)
        items.push_back(
            PrintLine(P::FilerLine, at.filerColumn, at.filerLine + float(line - 1), line));
    items.push_back(PrintLine(P::FilerPhone, at.filerColumn, at.phoneLine, 0));
    items.push_back(PrintLine(P::FilerTin, at.filerTinColumn, at.tinLine, 0));
    items.push_back(PrintLine(P::RecipientTin, at.recipientTinColumn, at.tinLine, 0));
    for (int line = 1; line <= 6; ++line)
        items.push_back(PrintLine(P::RecipientLine, at.recipientColumn,
                                  at.recipientLine + float(line - 1), line));
    items.push_back(PrintField(P::FedText, at.recipientColumn, at.fedNameLine, "Name1"));
    // Name2 sits exactly one line below Name1.
    items.push_back(PrintField(P::FedText, at.recipientColumn, at.fedNameLine + 1, "Name2"));
    items.push_back(PrintLine(P::FedStreet, at.recipientColumn, at.fedStreetLine, 0));
    // A zero line means the layout has no separate Street2 line.
    if (at.fedStreet2Line != 0)
        items.push_back(PrintField(P::FedText, at.recipientColumn, at.fedStreet2Line, "Street2"));
    items.push_back(PrintLine(P::FedCity, at.recipientColumn, at.fedCityLine, 0));
    return items;
}

TRawItem RawField(TRawItem::Kind kind, float row, float column, const char* field,
                  const char* picture, int index)
{
    // A null picture leaves the item's default picture in place.
    TRawItem item{.kind = kind, .row = row, .column = column, .field = QString::fromLatin1(field)};
    if (picture)
        item.picture = QString::fromLatin1(picture);
    item.index = index;
    return item;
}

TRawItem RawLine(TRawItem::Kind kind, float row, float column, int index)
{
    TRawItem item{.kind = kind, .row = row, .column = column};
    item.index = index;
    return item;
}

// The void mark, the filer rows and the filer TIN column are fixed for every laser layout. A type
// moves only the rows and columns held in the block and adds its own items through the four
// "after" lists, which are spliced in at those points in order.
std::vector<TRawItem> LaserBlockItems(const TLaserBlock& at)
{
    using K = TRawItem::Kind;
    std::vector<TRawItem> items = {
        RawField(K::CheckX, 1.75f, 21.5f, "Void"),
        RawField(K::CheckX, at.correctedRow, at.correctedColumn, "CorrectedG")};
    const auto append = [&items](const std::vector<TRawItem>& own) {
        items.insert(items.end(), own.begin(), own.end());
    };
    // Filer lines land on rows 3.8, 4.8, 5.8 and 6.8, with indexes 1 to 4.
    for (int line = 1; line <= 4; ++line)
        items.push_back(RawLine(K::FilerLine, 2.8f + float(line), 3, line));
    append(at.afterFiler);
    items.push_back(RawLine(K::FilerPhone, 7.8f, 3));
    append(at.afterPhone);
    items.push_back(RawLine(K::FilerTin, at.tinRow, 7));
    items.push_back(RawLine(K::RecipientTin, at.tinRow, at.recipientTinColumn));
    append(at.afterTins);
    for (int line = 1; line <= 6; ++line)
        items.push_back(RawLine(K::RecipientLine, at.recipientRow + float(line - 1), 3, line));
    items.push_back(RawField(K::FedText, at.fedRow, 3, "Name1"));
    items.push_back(RawField(K::FedText, at.fedRow + 1, 3, "Name2"));
    // The street is three rows below the first name row and the city five, leaving room for Name2
    // one row down.
    items.push_back(RawLine(K::FedStreet, at.fedRow + 3, 3));
    items.push_back(RawLine(K::FedCity, at.fedRow + 5, 3));
    append(at.afterFed);
    // The account is printed only when the block asks for it.
    if (at.account)
        items.push_back(RawField(K::Text, at.accountRow, 4, "Account"));
    append(at.afterAccount);
    return items;
}

// Every item sits on a fixed grid except the recipient TIN's column. The type's own items follow
// the shared ones, in the order given.
std::vector<TRawItem> DotBlockItems(const TDotBlock& at)
{
    using K = TRawItem::Kind;
    std::vector<TRawItem> items = {RawField(K::CheckX, 1, 25, "Void"),
                                   RawField(K::CheckX, 1, 33, "CorrectedG")};
    // Filer lines go on rows 3 to 6, with indexes 1 to 4.
    for (int line = 1; line <= 4; ++line)
        items.push_back(RawLine(K::FilerLine, float(line + 2), 7, line));
    items.insert(items.end(), {
                                  RawLine(K::FilerPhone, 7, 7),
                                  RawLine(K::FilerTin, 9, 9),
                                  RawLine(K::RecipientTin, 9, at.recipientTinColumn),
                                  RawField(K::Text, 11, 7, "Name1", nullptr, 32),
                                  RawField(K::Text, 12, 7, "Name2", nullptr, 32),
                                  RawLine(K::DotStreet, 14, 7),
                                  RawLine(K::DotCity, 16, 7),
                                  RawField(K::Text, 18, 7, "Account"),
                              });
    items.insert(items.end(), at.own.begin(), at.own.end());
    return items;
}

namespace {

// The controls of the common return record whose settings every form shares.
TBoxControl tinTypeControl()
{
    // Three fixed choices, shown in this order.
    TBoxControl c = TextControl("coTINType", "TINType", true);
    c.kind = TBoxKind::Combo;
    c.items = {QStringLiteral("SSN"), QStringLiteral("EIN"), QStringLiteral("N/A")};
    return c;
}

TBoxControl tinControl()
{
    // The input mask is fixed here. The hint is loaded from string 585 of the string table.
    TBoxControl c = TextControl("edTIN", "TIN");
    c.mask = QStringLiteral("{*9#}");
    c.hint = LoadStr(585);
    return c;
}

TBoxControl advancingControl(const char* name, const char* field)
{
    // Marked to advance on its own, upper case like the other address parts.
    TBoxControl c = TextControl(name, field, true);
    c.autoAdvance = true;
    return c;
}

TBoxControl deliveryPointControl()
{
    // The mask allows one required digit and an optional second digit.
    TBoxControl c = TextControl("edDP", "DeliveryPoint", true);
    c.mask = QStringLiteral("#[#]");
    return c;
}

// The help topics of the common record's boxes and controls.
constexpr int AccountNumberHelp = 194;

// A control of the common record with its help topic.
TBoxControl helped(TBoxControl control, int topic)
{
    // Works on a copy and returns it, so the source control is left unchanged.
    control.help = topic;
    return control;
}

// A box of the common return record as every form has it; only its place and, for some, its
// caption differ from form to form.
TFormBox commonBox(const QString& name)
{
    // Looks the name up in the shared table and builds the box with tab order 0 and empty bounds.
    // CommonBoxes then sets those for each form. An unknown name throws std::logic_error naming
    // the box. Three entries (payer information, payer federal id and the OMB box) match no branch
    // below, so they come out without controls.
    constexpr bool Rel = true;
    constexpr bool Fixed = false;
    struct Common
    {
        const char* name;
        const char* caption;
        bool releasable;
    };
    static const Common commons[] = {
        {.name = "pnTINType", .caption = "TIN Type", .releasable = Fixed},
        {.name = "pnRecipientId", .caption = "RECIPIENT'S ID Number", .releasable = Fixed},
        {.name = "pnRecipientName", .caption = "RECIPIENT'S name", .releasable = Fixed},
        {.name = "pnNameControl", .caption = "NAME", .releasable = Rel},
        {.name = "pnStreetAddress", .caption = "Street address", .releasable = Fixed},
        {.name = "pnApartment", .caption = "APT.", .releasable = Rel},
        {.name = "pnCity", .caption = "City", .releasable = Fixed},
        {.name = "pnState", .caption = "State", .releasable = Fixed},
        {.name = "pnZipCode", .caption = "Zip Code", .releasable = Fixed},
        {.name = "pnZipExt", .caption = "Zip Ext.", .releasable = Rel},
        {.name = "pnAccountNumber", .caption = "Account number", .releasable = Rel},
        {.name = "pnForeign", .caption = "Foreign", .releasable = Rel},
        {.name = "pnCFSP", .caption = "CFSP", .releasable = Fixed},
        {.name = "pnDP", .caption = "USPS DP", .releasable = Rel},
        {.name = "pnPayerInformation",
         .caption = "PAYER'S name, street address, city, state, ZIP code, and telephone number",
         .releasable = Fixed},
        {.name = "pnPayerFederalId", .caption = "PAYER'S Federal ID Number", .releasable = Fixed},
        {.name = "pnOMBInformation", .caption = "", .releasable = Fixed},
    };
    // A linear search. Names compare exactly, in case as well, against the Latin-1 table entries.
    const auto common = std::find_if(std::begin(commons), std::end(commons), [&](const Common& c) {
        return name == QLatin1String(c.name);
    });
    if (common == std::end(commons))
        throw std::logic_error("no common box " + name.toStdString());
    TFormBox b = Box(0, common->name, common->caption, {}, common->releasable, {});
    if (name == QLatin1String("pnTINType")) {
        b.controls = {helped(tinTypeControl(), 199)};
        b.hint = QStringLiteral("SSN=Social Security~EIN=Employer ID~N/A=Not Available|");
    } else if (name == QLatin1String("pnRecipientId")) {
        b.controls = {tinControl()};
    } else if (name == QLatin1String("pnRecipientName")) {
        b.controls = {TextControl("edName1", "Name1"), TextControl("edName2", "Name2")};
    } else if (name == QLatin1String("pnNameControl")) {
        b.controls = {helped(TextControl("edNameControl", "NameControl", true), 193)};
        b.labels = {QStringLiteral("CTRL")};
    } else if (name == QLatin1String("pnStreetAddress")) {
        b.controls = {TextControl("edStreet", "Street"), TextControl("edStreet2", "Street2")};
    } else if (name == QLatin1String("pnApartment")) {
        b.controls = {TextControl("edApartment", "Apartment", true)};
    } else if (name == QLatin1String("pnCity")) {
        b.controls = {TextControl("edCity", "City")};
        b.help = CityHelp;
    } else if (name == QLatin1String("pnState")) {
        // The field here is "State", so deriveLists adds this control to stateBoxes and leaves it
        // out of refocusAfterSave.
        b.controls = {LookupControl("coState", "State", "States")};
    } else if (name == QLatin1String("pnZipCode")) {
        b.controls = {advancingControl("edZip", "Zip")};
    } else if (name == QLatin1String("pnZipExt")) {
        b.controls = {advancingControl("edZipExt", "ZipExt")};
    } else if (name == QLatin1String("pnAccountNumber")) {
        b.controls = {TextControl("edAccount", "Account", true)};
        b.hint = LoadStr(1067);
        b.help = AccountNumberHelp;
    } else if (name == QLatin1String("pnForeign")) {
        b.controls = {helped(CheckControl("chForeign", "Foreign"), 390)};
    } else if (name == QLatin1String("pnCFSP")) {
        // A control on the CFSP field sets d.cfsp in deriveLists, which adds the CFSP column to
        // the locate grid.
        b.controls = {helped(LookupControl("coCFSP", "CFSP", "CFSPPS"), 806)};
    } else if (name == QLatin1String("pnDP")) {
        b.controls = {helped(deliveryPointControl(), 893)};
        b.hint = LoadStr(1042);
    }
    return b;
}

} // namespace

// Boxes keep the order of the places given. Tab order and bounds always come from the place.
// Caption and hint replace the common ones only when the place gives them as non-null.
std::vector<TFormBox> CommonBoxes(std::initializer_list<TCommonPlace> places)
{
    std::vector<TFormBox> boxes;
    boxes.reserve(places.size());
    for (const TCommonPlace& place : places) {
        TFormBox b = commonBox(QString::fromLatin1(place.box));
        b.tabOrder = place.tabOrder;
        b.bounds = place.bounds;
        if (place.caption)
            b.caption = QString::fromLatin1(place.caption);
        if (place.hint)
            b.hint = QString::fromLatin1(place.hint);
        boxes.push_back(std::move(b));
    }
    return boxes;
}

// Stores everything as given. boxNumber is turned into a QString like the names are.
TFormBox Box(int tabOrder, const char* name, const char* caption, QRect bounds, bool releasable,
             std::vector<TBoxControl> controls, const char* boxNumber)
{
    TFormBox b;
    b.tabOrder = tabOrder;
    b.name = QString::fromLatin1(name);
    b.caption = QString::fromLatin1(caption);
    b.boxNumber = QString::fromLatin1(boxNumber);
    b.bounds = bounds;
    b.releasable = releasable;
    b.controls = std::move(controls);
    return b;
}

// A placeholder box: not releasable, with no controls, and drawn pattern-filled.
TFormBox UnusedBox(int tabOrder, const char* name, QRect bounds)
{
    TFormBox b = Box(tabOrder, name, "", bounds, false, {});
    b.patternFilled = true;
    return b;
}

// The container is exactly three units taller than the client area. For example, a 600x400 client
// gives a 600x403 container. The other positions are fixed for every small form.
TScreenLayout SmallFormScreen(QSize clientSize)
{
    TScreenLayout s;
    s.clientSize = clientSize;
    s.containerSize = {clientSize.width(), clientSize.height() + 3};
    s.modeIcon = {607, 83};
    s.locator = {218, 131};
    const int topStrip[6] = {185, 247, 337, 428, 485, 546};
    std::copy(std::begin(topStrip), std::end(topStrip), std::begin(s.topStrip));
    s.payerMemoLongPoints = 8;
    s.payerBoxOpensClient = false;
    s.shortPayerBox = true;
    return s;
}

// --- the descriptors --------------------------------------------------------------------------

namespace {

// The count value of a count field: its number by that picture.
TPrintValue countOf(const TFormField& f, const QString& picture, TPrintValue::Shown shown)
{
    // Starts from an unnamed count value, then puts in the field's name and the given picture.
    TPrintValue count = CountOf("", "", shown);
    count.field = f.field;
    count.picture = picture;
    return count;
}

// Decimal fields share the amount token and keep their picture. Integer fields become value tokens
// that also show zero. State fields leave the switch and get the slash token below, which pairs
// the field with its state number and cut.
TFormToken tokenOf(const TFormField& f)
{
    using K = TFormToken::Kind;
    switch (f.kind) {
    case TFormField::Kind::Amount:
    case TFormField::Kind::Decimal: // through the amount picture, with its decimals
        return {.token = f.token, .kind = K::Amount, .field = f.field, .picture = f.tokenPicture};
    case TFormField::Kind::Check:
        return {.token = f.token, .kind = K::Check, .field = f.field};
    case TFormField::Kind::Text:
        return {.token = f.token, .kind = K::Text, .field = f.field};
    case TFormField::Kind::Date:
        return {.token = f.token, .kind = K::Date, .field = f.field, .picture = f.tokenPicture};
    case TFormField::Kind::Integer: // right-aligned in its picture's places, and 0 too
        return ValueToken(f.token, countOf(f, f.tokenPicture, TPrintValue::Shown::ZeroToo));
    case TFormField::Kind::State:
        break;
    }
    return {.token = f.token,
            .kind = K::StateSlash,
            .field = f.field,
            .other = f.stateNumber,
            .cut = f.tokenCut};
}

// Mirrors tokenOf for paper. An Integer prints through a count value with Shown::Always, not
// ZeroToo, and a State item carries the state number but no cut.
TPrintItem printItemOf(const TFormField& f)
{
    using P = TPrintItem::Kind;
    switch (f.kind) {
    case TFormField::Kind::Integer: // by its picture of whole digits ("00")
        return ValueItem(f.printColumn, f.printLine,
                         countOf(f, f.printPicture, TPrintValue::Shown::Always));
    case TFormField::Kind::Amount:
    case TFormField::Kind::Decimal: // by the amount picture, with its decimals
        return {.kind = P::Amount,
                .column = f.printColumn,
                .line = f.printLine,
                .field = f.field,
                .picture = f.printPicture};
    case TFormField::Kind::Check:
        return {.kind = P::CheckX, .column = f.printColumn, .line = f.printLine, .field = f.field};
    case TFormField::Kind::Text:
        return {.kind = P::Text, .column = f.printColumn, .line = f.printLine, .field = f.field};
    case TFormField::Kind::Date:
        return {.kind = P::Date,
                .column = f.printColumn,
                .line = f.printLine,
                .field = f.field,
                .picture = f.printPicture};
    case TFormField::Kind::State:
        break;
    }
    return {.kind = P::StateSlash,
            .column = f.printColumn,
            .line = f.printLine,
            .field = f.field,
            .other = f.stateNumber};
}

// Fills every list that comes from the field rows. deriveKinds, deriveLocateColumns and the
// readers depend on what it leaves in d.
void deriveLists(TFormDescriptor& d, std::vector<TFormBox> commonBoxes,
                 const std::vector<TIrsAmount>& extraAmounts,
                 const std::vector<TFormToken>& extraTokens)
{
    // Common boxes come first, so after the stable sort a common box stays ahead of a field's box
    // with the same tab order, and field boxes keep their row order among themselves.
    d.boxes = std::move(commonBoxes);
    for (const TFormField& f : d.fields) {
        // Fields that never called onScreen contribute no box.
        if (f.screen.name.isEmpty())
            continue;
        d.boxes.push_back(f.screen);
        // A code's edit takes what its grammar takes, as the grammar writes it.
        if (f.grammar)
            for (TBoxControl& c : d.boxes.back().controls)
                if (c.field == f.field && c.mask.isEmpty()) {
                    c.mask = QString::fromLatin1(f.grammar->picture);
                    c.upperCase = f.grammar->upperCase;
                }
    }
    std::stable_sort(d.boxes.begin(), d.boxes.end(),
                     [](const TFormBox& a, const TFormBox& b) { return a.tabOrder < b.tabOrder; });

    // Field print items follow the type's common items, in field order.
    d.printItems = d.print.commonItems;
    for (const TFormField& f : d.fields) {
        // Amount, Integer and Decimal fields all go into insertAmounts.
        if (f.kind == TFormField::Kind::Amount || f.kind == TFormField::Kind::Integer ||
            f.kind == TFormField::Kind::Decimal)
            d.insertAmounts.append(f.field);
        if (f.kind == TFormField::Kind::Check)
            d.insertFlags.append(f.field);
        if (f.roles & TFormField::Summed) {
            // Summed fields split by kind: Integer goes to counts, Decimal goes to decimals with a
            // parallel source list, and every other kind goes to summedFields.
            if (f.kind == TFormField::Kind::Integer)
                d.summedCounts.append(f.field);
            else if (f.kind == TFormField::Kind::Decimal) {
                d.summedDecimals.append(f.field);
                d.summedDecimalSources.append(f.summedFrom.isEmpty() ? f.field : f.summedFrom);
            } else
                d.summedFields.append(f.field);
        }
        if (f.roles & TFormField::Federal)
            d.federalField = f.field;
        if (f.roles & TFormField::AmountTotal)
            d.amountTotalFields.append(f.field);
        if (!f.token.isEmpty())
            d.tokens.push_back(tokenOf(f));
        // back() is the token just pushed for this field, so the override applies only to fields
        // that have a token.
        if (!f.token.isEmpty() && f.tokenValue)
            d.tokens.back().value = f.tokenValue;
        // An inverse token is an extra value token for the same field that shows the opposite
        // mark.
        if (!f.inverseToken.isEmpty()) {
            TPrintValue no = InverseMarkOf("");
            no.field = f.field;
            d.tokens.push_back(ValueToken(f.inverseToken, std::move(no)));
        }
        if (f.printed)
            d.printItems.push_back(printItemOf(f));
        // Like the token override, this touches only the item this field just added.
        if (f.printed && f.paperValue)
            d.printItems.back().value = f.paperValue;
        if (f.irsCode)
            d.irsAmounts.push_back({.code = f.irsCode,
                                    .field = f.field,
                                    .box = f.box,
                                    .negativeBecomesZero = f.negativeFiledAsZero});
    }
    // The type's extra tokens and IRS amounts come after the field-derived ones.
    d.tokens.insert(d.tokens.end(), extraTokens.begin(), extraTokens.end());
    d.irsAmounts.insert(d.irsAmounts.end(), extraAmounts.begin(), extraAmounts.end());
    // Collects each code once, sorts the characters and pads with spaces to 14. For example, codes
    // '4', '1', '4' and '2' give "124" followed by 11 spaces. leftJustified does not cut a longer
    // string.
    for (const TIrsAmount& amount : d.irsAmounts)
        if (!d.irsAmountCodes.contains(QLatin1Char(amount.code)))
            d.irsAmountCodes.append(QLatin1Char(amount.code));
    std::sort(d.irsAmountCodes.begin(), d.irsAmountCodes.end());
    d.irsAmountCodes = d.irsAmountCodes.leftJustified(14);

    for (const TFormBox& box : d.boxes) {
        for (const TBoxControl& c : box.controls) {
            // Any control on the CFSP field, whether in a common or an own box, marks the type as
            // having CFSP.
            if (c.field == QLatin1String("CFSP"))
                d.cfsp = true;
            if (c.lookupTable == QLatin1String("States"))
                d.stateBoxes.append(c.name);
            // The payer's look-up boxes lose their focus to a save; the recipient's state not.
            if (!c.lookupTable.isEmpty() && c.field != QLatin1String("State"))
                d.refocusAfterSave.append(c.name);
        }
    }
    // Only State fields with a state number and a screen control become payer states, keyed by
    // that control's name.
    for (const TFormField& f : d.fields)
        if (f.kind == TFormField::Kind::State && !f.stateNumber.isEmpty() &&
            !f.screen.controls.empty())
            d.payerStates.push_back({.control = f.screen.controls.front().name,
                                     .stateField = f.field,
                                     .calcField = f.stateNumber});
}

// What the counts and codes ask of the window: a count's range is kept as typed, and a count
// that the totals do not sum is hidden while they show (the totals record has nothing for it; a
// coded number such as a percentage shows).
void deriveKinds(TFormDescriptor& d)
{
    // Only Integer fields matter here.
    for (const TFormField& f : d.fields) {
        if (f.kind != TFormField::Kind::Integer)
            continue;
        // A range is kept as typed, as low and high.
        if (f.range)
            d.traits.countRanges.push_back(
                {.field = f.field, .low = f.range->first, .high = f.range->second});
        // A percentage or another coded number shows in the totals record as it is.
        if (!(f.roles & TFormField::Summed) && !f.grammar)
            for (const TBoxControl& c : f.screen.controls)
                if (c.field == f.field && !d.traits.hiddenDuringTotals.contains(c.name))
                    d.traits.hiddenDuringTotals.append(c.name);
    }
}

// Verify reports what the rows and rules state as data (the limits' and the groups' findings,
// the counts and codes, the dates' findings) after the type's own steps, in that order, unless
// the type places the step itself: a finding that a type states is never left unreported.
void deriveVerifySteps(TFormDescriptor& d)
{
    // Holds when any element of the list meets the given test.
    const auto any = [](const auto& list, const auto& states) {
        return std::any_of(list.begin(), list.end(), states);
    };
    // Candidate steps in the order they are added: limits, mark groups, kinds, dates.
    const std::pair<TVerifyStep, bool> stated[] = {
        {TVerifyStep::Limits,
         any(d.limits, [](const TOrderedLimit& l) { return !l.finding.isEmpty(); })},
        {TVerifyStep::MarkGroups,
         any(d.markGroups, [](const TMarkGroup& g) { return !g.secondMarkFinding.isEmpty(); })},
        {TVerifyStep::Kinds,
         any(d.fields, [](const TFormField& f) { return f.grammar || f.range; })},
        {TVerifyStep::Dates, any(d.fields,
                                 [](const TFormField& f) {
                                     return f.kind == TFormField::Kind::Date &&
                                            !f.date.verifyText.isEmpty();
                                 })},
    };
    std::vector<TVerifyStep>& steps = d.verify.steps;
    // Steps the type already lists keep their places, and missing ones are appended. For example,
    // a list of {Dates} with limit findings and a dated verify text becomes {Dates, Limits}.
    for (const auto& [step, findings] : stated)
        if (findings && std::find(steps.begin(), steps.end(), step) == steps.end())
            steps.push_back(step);
}

// The own fields in the order of a list: a field placed by column goes before the field of that
// row; the others keep their rows' order.
std::vector<const TFormField*> inListOrder(const TFormDescriptor& d, int TFormField::*column)
{
    // Pointers into d.fields, valid as long as that vector is not changed.
    std::vector<const TFormField*> rows;
    for (const TFormField& f : d.fields)
        rows.push_back(&f);
    // The sort key is (column, 0) for a placed field and (row number, 1) otherwise. For example,
    // fields A and B with no column and C with column 1 give C (1,0), A (1,1) and B (2,1), so the
    // order is C, A, B.
    const auto placeOf = [&](const TFormField* f) {
        return f->*column ? std::pair(f->*column, 0) : std::pair(int(f - d.fields.data()) + 1, 1);
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const TFormField* a, const TFormField* b) {
        return placeOf(a) < placeOf(b);
    });
    return rows;
}

// The columns of the recipient block that a return layout of the import file opens with, by
// the type's recipient shape; the reader takes them itself.
int importRecipientColumns(TRecipientShape shape)
{
    // The count of leading columns that deriveTextImport skips and checks the layout against.
    switch (shape) {
    case TRecipientShape::WithApartment:
        return 14;
    case TRecipientShape::Narrow:
        return 11;
    case TRecipientShape::Standard:
        break;
    }
    return 13;
}

// How the text import reads a column: by the field's own rule, else by the column's type code
// in the shared layout.
TImportPosition importRuleOf(const TFormDescriptor& d, const QString& name, QChar code)
{
    using Rule = TImportPosition::Rule;
    // A column that names no field of the type gets only the CFSP or type-code rules below.
    TImportPosition position{.field = name};
    const TFormField* f = d.field(name);
    if (f) {
        position.grammar = f->grammar;
        position.caption = f->caption;
        position.needed = f->neededText;
        position.codeRefusal = f->importCodeRefusal;
    }
    // A count is read within its range (any whole number without one).
    if (f && f->kind == TFormField::Kind::Integer) {
        // Without a range the bounds are the whole int range, from INT_MIN to INT_MAX.
        position.low = f->range ? f->range->first : std::numeric_limits<int>::min();
        position.high = f->range ? f->range->second : std::numeric_limits<int>::max();
    }
    // A field's own rule wins over everything below. Its import bounds replace the range bounds
    // only when not both are zero.
    if (f && f->importRule) {
        position.rule = *f->importRule;
        position.second = QString::fromLatin1(f->importSecond);
        if (f->importLow != 0 || f->importHigh != 0) {
            position.low = f->importLow;
            position.high = f->importHigh;
        }
        return position;
    }
    // The kinds read as they are kept: a code by its grammar, a count within its range.
    if (f && f->grammar) {
        position.rule = Rule::Code;
        return position;
    }
    if (f && f->kind == TFormField::Kind::Integer) {
        position.rule = Rule::Count;
        return position;
    }
    if (f && f->kind == TFormField::Kind::Decimal) {
        position.rule = Rule::Decimal;
        return position;
    }
    // A type code that none of these branches match leaves the position's default rule.
    if (name == QLatin1String("CFSP"))
        position.rule = Rule::Cfsp;
    else if (code == QLatin1Char(FieldTypeCode::Indicator))
        position.rule = Rule::Indicator;
    else if (code == QLatin1Char(FieldTypeCode::Amount) ||
             code == QLatin1Char(FieldTypeCode::SignedAmount))
        position.rule = Rule::Amount;
    else if (code == QLatin1Char(FieldTypeCode::WholeNumber))
        position.rule = Rule::Count;
    else if (code == QLatin1Char(FieldTypeCode::Ssn))
        position.rule = Rule::Ssn;
    else if (code == QLatin1Char(FieldTypeCode::OptionalDate) ||
             code == QLatin1Char(FieldTypeCode::RequiredDate))
        position.rule = Rule::Date;
    return position;
}

// A column's rule, with what the field and the type's reader say of it: a date's facts,
// whether a rolled-up return takes it, whether amounts are set rather than added.
TImportPosition importPositionOf(const TFormDescriptor& d, const QString& name, QChar code)
{
    // importRuleOf sets the rule first, so the Amount check below also upgrades a rule a field
    // named itself.
    TImportPosition position = importRuleOf(d, name, code);
    if (const TFormField* f = d.field(name)) {
        position.date = f->date;
        position.everyLine = f->importEveryLine;
        position.whenNotBlank = f->importWhenNotBlank;
        position.neededWhenNew = f->importNeededWhenNew;
    }
    // d.textImport is known to be set here, because deriveTextImport returns early without one.
    if (position.rule == TImportPosition::Rule::Amount && d.textImport->amountsSet)
        position.rule = TImportPosition::Rule::AmountSet;
    return position;
}

// The text import's positions: the type's layout of the shared import file between the
// recipient block and the client id, each column found by the field name the layout gives it.
void deriveTextImport(TFormDescriptor& d)
{
    if (!d.textImport)
        return;
    // The layout is found by the form name, so that name has to match the import layout's table.
    const int layout = ImportLayoutOfFormName(d.formName);
    const QStringList names = ImportFieldNames(layout);
    const QStringList entries = BuildSchemaFields(layout);
    const int front = importRecipientColumns(d.recipientShape);
    // The layout's recipient block is the one the type's shape reads.
    const auto firstNamed =
        std::find_if(names.begin(), names.end(), [](const QString& n) { return !n.isEmpty(); });
    // The first named column has to sit exactly where the type's recipient shape ends. For
    // example, a Narrow type requires 11 unnamed leading columns, or this throws.
    if (firstNamed - names.begin() != front)
        throw std::logic_error("the recipient block of " + d.formName.toStdString() +
                               " is not the shape its import layout gives");
    d.textImport->frontCount = front;
    // The loop stops before the last column, which the reader takes as the client id. With 20
    // names and a front of 13, positions come from columns 13 to 18, six in all.
    for (qsizetype i = front; i + 1 < names.size(); ++i) {
        if (names[i].isEmpty())
            throw std::logic_error("an unnamed import column of " + d.formName.toStdString());
        d.textImport->positions.push_back(
            importPositionOf(d, names[i], FieldTypeCodeOf(entries[i])));
    }
    // A keyed merge needs its key among the positions just built. Otherwise building the
    // descriptor fails with a std::logic_error.
    if (d.textImport->merge == TTextImport::Merge::ByKey &&
        std::none_of(d.textImport->positions.begin(), d.textImport->positions.end(),
                     [&](const TImportPosition& p) { return p.field == d.textImport->mergeKey; }))
        throw std::logic_error("the merge key of " + d.formName.toStdString() +
                               " is no column of its import layout");
}

// The roll forward's lists: the account first where the type has one, then the fields that
// say they are carried.
void deriveRollForward(TFormDescriptor& d)
{
    // A wage statement names its own fields, its employee block among them.
    if (!d.rollForward || !d.rollForward->recipientBlock)
        return;
    // The roll forward's CFSP setting follows the type's combined federal/state setting.
    d.rollForward->cfsp = d.combinedFederalState;
    // The account goes first, ahead of every field's carry entry.
    if (d.hasAccount)
        d.rollForward->always.append(QStringLiteral("Account"));
    for (const TFormField& f : d.fields) {
        if (f.carry == TFormField::Carry::Lasting)
            d.rollForward->always.append(f.field);
        else if (f.carry == TFormField::Carry::Yearly)
            d.rollForward->yearly.append(f.field);
        if (f.rollValue)
            d.rollForward->fixedValues.push_back({.field = f.field, .value = *f.rollValue});
    }
}

// The file lists of an information return: the recipient block, its history fields and the
// own fields that say they go to the export or the print-and-mail file.
void deriveFiles(TFormDescriptor& d)
{
    // The wage statements list their own files.
    if (!d.files || !d.files->exportChosen.isEmpty())
        return;
    TReturnFiles& files = *d.files;
    // What a type lists itself (calculated fields, W-2G's wager and payer's state number) is
    // offered last.
    const QStringList ownLast = files.exportAvailable;
    files.exportAvailable.clear();
    files.exportChosen = {"Name1", "Name2", "Street", "Street2", "Street3",      "Apartment",
                          "City",  "State", "Zip",    "ZipExt",  "DeliveryPoint"};
    using NameControl = TReturnFiles::NameControlOffer;
    // The offer order is: CFSP, a first name control, the before-account fields, Account, a name
    // control placed after the account, the own fields, the history columns, the after-history
    // fields and then the type's own entries.
    if (d.combinedFederalState)
        files.exportAvailable.append(QStringLiteral("CFSP"));
    if (files.nameControl == NameControl::First)
        files.exportAvailable.append(QStringLiteral("NameControl"));
    const auto offered = [&](TFormField::Offer offer) {
        // Each pass walks the fields in export-column order and picks out only the fields with the
        // asked offer.
        for (const TFormField* f : inListOrder(d, &TFormField::exportColumn))
            if (f->offer == offer)
                files.exportAvailable.append(f->exportField);
    };
    offered(TFormField::Offer::BeforeAccount);
    if (d.hasAccount)
        files.exportAvailable.append(QStringLiteral("Account"));
    if (files.nameControl == NameControl::AfterAccount)
        files.exportAvailable.append(QStringLiteral("NameControl"));
    offered(TFormField::Offer::WithOwnFields);
    files.exportAvailable.append(
        {"CreateDate", "CreateUser", "UpdateDate", "UpdateUser", "TaxpayerID"});
    offered(TFormField::Offer::AfterHistory);
    files.exportAvailable.append(ownLast);

    files.printAndMail = {"CorrectedG", "TaxpayerID", "Name1",   "Name2",   "Street",
                          "Street2",    "Apartment",  "Foreign", "Street3", "City",
                          "State",      "Zip",        "ZipExt"};
    if (d.hasAccount)
        files.printAndMail.append(QStringLiteral("Account"));
    // Mailed fields follow in mail-column order. A State field with a state number puts that
    // number right after itself.
    for (const TFormField* f : inListOrder(d, &TFormField::mailColumn)) {
        if (f->mailField.isEmpty())
            continue;
        files.printAndMail.append(f->mailField);
        if (f->kind == TFormField::Kind::State && !f->stateNumber.isEmpty())
            files.printAndMail.append(f->stateNumber);
    }
    // The narrow recipient block has no second street line and no delivery point.
    if (d.recipientShape == TRecipientShape::Narrow)
        for (QStringList* list : {&files.exportChosen, &files.printAndMail})
            for (const char* absent : {"Street2", "DeliveryPoint"})
                list->removeAll(QLatin1String(absent));
}

// File > Locate's grid where the type gives none of its own: whom the return is about, the
// TIN, the return's number, the account, the address's ZIP code, the CFSP code and the flags.
void deriveLocateColumns(TFormDescriptor& d)
{
    std::vector<TLocateColumn>& columns = d.screen.locateColumns;
    // A grid the type gives is left exactly as it is.
    if (!columns.empty())
        return;
    QString noun = d.recordNoun();
    // Only the first letter is raised. For example, the noun "recipient" gives the title
    // "Recipient's Name".
    if (!noun.isEmpty())
        noun[0] = noun[0].toUpper();
    columns = {
        {.field = QStringLiteral("Name1"),
         .width = d.screen.locateNameWidth,
         .title = noun + QStringLiteral("'s Name")},
        {.field = QStringLiteral("TIN"), .width = 9, .title = QStringLiteral("Taxpayer ID")},
        {.field = QStringLiteral("Counter"), .width = 6, .title = QStringLiteral("ID #")},
    };
    if (d.hasAccount)
        columns.push_back({.field = QStringLiteral("Account"),
                           .width = d.screen.locateAccountWidth,
                           .title = QStringLiteral("Account")});
    columns.push_back({.field = QStringLiteral("Zip"), .width = 5, .title = QStringLiteral("Zip")});
    columns.push_back(
        {.field = QStringLiteral("ZipExt"), .width = 4, .title = QStringLiteral("Ext")});
    // d.cfsp is set by deriveLists, so this step has to run after it.
    if (d.cfsp)
        columns.push_back(
            {.field = QStringLiteral("CFSP"), .width = 4, .title = QStringLiteral("CFSP")});
    // The four flag columns always come last.
    std::ranges::copy(LocateFlagColumns(), std::back_inserter(columns));
}

// The Order By entries: the type's own or the shared ones with its name entry, listed in the
// alphabetical order of their captions.
void deriveOrderBy(TFormDescriptor& d)
{
    std::vector<TOrderByFacts>& entries = d.menu.orderBy;
    // The defaults are used only when the type lists no entries. The type's name entry goes into
    // this set.
    if (entries.empty())
        entries = {
            {.name = "muMainOrderByAccount", .caption = "Account", .index = "IX_ACCOUNT"},
            {.name = "muMainOrderByApartment", .caption = "Apartment", .index = "IX_APARTMENT"},
            {.name = "muMainOrderByNameControl",
             .caption = "Name Control",
             .index = "IX_NAMECONTROL"},
            {.name = "muMainOrderBySequence", .caption = "Natural Order", .index = "IX_DEFAULT"},
            d.menu.nameOrder,
            {.name = "muMainOrderByTaxpayerID", .caption = "Taxpayer ID", .index = "IX_TIN"},
            {.name = "muMainOrderByZip", .caption = "Zip Code", .index = "IX_ZIP"},
        };
    // Both default and type-given entries are sorted. strcmp compares bytes, so an upper-case
    // letter sorts before any lower-case one, and every caption must be non-null. Entries with
    // equal captions keep their order.
    std::ranges::stable_sort(entries, [](const TOrderByFacts& a, const TOrderByFacts& b) {
        return std::strcmp(a.caption, b.caption) < 0;
    });
}

std::vector<TFormDescriptor> buildDescriptors()
{
    std::vector<TFormDescriptor> list;
    list.reserve(ReturnTypeCount);
    // Each registered entry is a function that yields one type's facts.
    for (auto facts : RegisteredFormFacts)
        list.push_back(MakeFormDescriptor(facts()));
    // Indexed by form type: one descriptor for each row of the form-type table.
    std::sort(list.begin(), list.end(), [](const TFormDescriptor& a, const TFormDescriptor& b) {
        return a.formType < b.formType;
    });
    // After sorting, index i must hold form type i. For example, types 0, 1, 1, 3 throw at index
    // 2, and a negative type throws at index 0.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].formType != int(i))
            throw std::logic_error("the descriptor of form type " + std::to_string(i) +
                                   " is missing or given twice");
    // Also catches a list that is consistent but shorter than ReturnTypeCount.
    if (list.size() != std::size_t(ReturnTypeCount))
        throw std::logic_error("a return type has no descriptor");
    return list;
}

} // namespace

TFormDescriptor MakeFormDescriptor(TFormFacts f)
{
    TFormDescriptor d;
    d.formType = f.formType;
    // Indexes the form-type table directly, so f.formType must be a valid row of it.
    d.row = &FormTypeTable[std::size_t(f.formType)];
    d.tableCode = QString::fromLatin1(d.row->tableCode);
    d.formName = QString::fromLatin1(f.formName);
    d.returnTypeCode = QString::fromLatin1(f.returnTypeCode);
    d.recordNounId = f.recordNounId;
    // The return type code is appended. For example, code "X" gives the field name "PasswordX".
    d.passwordField = QStringLiteral("Password") + d.returnTypeCode;
    d.windowClass = QString::fromLatin1(f.windowClass);
    d.transmittal = QString::fromLatin1(f.transmittal);
    d.wageFileAmounts = f.wageFileAmounts;
    // True only when the row's tinMatching text is exactly "1".
    d.bulkTinApplies = QLatin1String(d.row->tinMatching) == QLatin1String("1");
    // Opening the W-2c window asks for the W-2 password after its own.
    d.alsoPasswordOf = f.formType == ftW2C ? int(ftW2) : -1;
    d.combinedFederalState = f.combinedFederalState;
    d.form1096Row = f.form1096Row;
    d.form1096Column = f.form1096Column;
    d.screen = f.screen;
    d.fields = std::move(f.fields);
    d.required = std::move(f.required);
    d.ownRule = f.ownRule;
    d.print = std::move(f.print);
    // A type without its own sheets gets UsualSheets, computed from its print facts.
    if (d.print.sheets.empty())
        d.print.sheets = UsualSheets(d.print);
    d.raw = std::move(f.raw);
    d.filerFiveLines = f.filerFiveLines;
    d.filerThreeLines = f.filerThreeLines;
    d.instructionsSwap = std::move(f.instructionsSwap);
    d.hasAccount = f.hasAccount;
    d.calculatedFields = std::move(f.calculatedFields);
    d.verify = f.verify;
    d.textImport = f.textImport;
    d.rollForward = f.rollForward;
    d.irsImport = f.irsImport;
    d.files = f.files;
    d.menu = std::move(f.menu);
    d.traits = std::move(f.traits);
    d.markGroups = std::move(f.markGroups);
    d.limits = std::move(f.limits);
    d.ownDefaults = f.ownDefaults;
    d.recipientShape = f.recipientShape;
    d.repeatsStreet = f.repeatsStreet;
    d.batchCommands = std::move(f.batchCommands);
    d.repeatsTinType = f.repeatsTinType;
    d.totalsTexts = std::move(f.totalsTexts);
    // The derive steps run last and in this order. deriveLists fills cfsp and the boxes that
    // deriveLocateColumns reads, and the later steps read fields, hasAccount and
    // combinedFederalState, which are copied above.
    deriveLists(d, std::move(f.commonBoxes), f.extraIrsAmounts, f.extraTokens);
    deriveKinds(d);
    deriveVerifySteps(d);
    deriveTextImport(d);
    deriveRollForward(d);
    deriveFiles(d);
    deriveLocateColumns(d);
    deriveOrderBy(d);
    return d;
}

std::vector<TLocateColumn> LocateFlagColumns()
{
    // Four flag columns, in this order, each with a fixed width.
    return {
        {.field = QStringLiteral("Void"),
         .width = 4,
         .title = QStringLiteral("Void"),
         .flag = true},
        {.field = QStringLiteral("Mag"),
         .width = 3,
         .title = QStringLiteral("Efile"),
         .flag = true},
        {.field = QStringLiteral("Summary"),
         .width = 4,
         .title = QStringLiteral("1096"),
         .flag = true},
        {.field = QStringLiteral("Printed"),
         .width = 5,
         .title = QStringLiteral("Printed"),
         .flag = true},
    };
}

QString TFormDescriptor::paddedTypeCode() const
{
    // Pads the return type code to three places through ZeroPadLeft.
    return ZeroPadLeft(3, returnTypeCode);
}

QString TFormDescriptor::recordNoun() const
{
    // Loads the noun from the string table on each call, and deriveLocateColumns capitalizes it.
    return LoadStr(recordNounId);
}

const TFormField* TFormDescriptor::field(const QString& name) const
{
    // A linear search that returns the first exact match. The pointer stays valid while fields is
    // not resized.
    for (const TFormField& f : fields)
        if (f.field == name)
            return &f;
    return nullptr;
}

TTextImportEnd KeyedImportEnd(const TTextImport& import, int confirmed, int leftOut)
{
    // The imported count is confirmed minus left out. For example, confirmed 10, left out 3 and
    // key name "Account" give the caption "Accounts Suppressed" and the text "Records Imported =
    // 7\r\nDuplicate Accounts =3".
    return {.caption = import.mergeKeyName + QStringLiteral("s Suppressed"),
            .text = QStringLiteral("Records Imported = ") + QString::number(confirmed - leftOut) +
                    QStringLiteral("\r\nDuplicate ") + import.mergeKeyName + QStringLiteral("s =") +
                    QString::number(leftOut)};
}

const std::vector<TFormDescriptor>& FormDescriptors()
{
    // Built on the first call as a function-local static. If buildDescriptors throws, the
    // exception reaches the caller and the next call tries the build again.
    static const std::vector<TFormDescriptor> descriptors = buildDescriptors();
    return descriptors;
}

const TFormDescriptor* FormDescriptorOf(int formType)
{
    // buildDescriptors guarantees that index equals form type, so a range check is all that is
    // needed.
    if (formType < 0 || formType >= ReturnTypeCount)
        return nullptr;
    return &FormDescriptors()[std::size_t(formType)];
}

int FormTypeOfFormName(const QString& formName)
{
    // Compares exactly, in case as well, and returns -1 when no type has that name.
    for (const TFormDescriptor& d : FormDescriptors())
        if (d.formName == formName)
            return d.formType;
    return -1;
}

QString FormNameOf(int formType)
{
    const TFormDescriptor* d = FormDescriptorOf(formType);
    // An out-of-range form type gives an empty QString.
    return d ? d->formName : QString();
}

const TFormDescriptor* FormDescriptorOfReturnType(const QString& returnTypeCode)
{
    // Only the code passed in is trimmed. Stored codes compare as they are, so " X " matches a
    // type whose code is "X".
    const QString code = returnTypeCode.trimmed();
    for (const TFormDescriptor& d : FormDescriptors())
        if (d.returnTypeCode == code)
            return &d;
    return nullptr;
}

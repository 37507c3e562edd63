/*
 * Holds the IRS types of return with their form names and declared amount codes, and builds a
 * table of payee-record layouts once. Each layout lists where a return type's fields go in
 * positions 544-748, how they are formatted and how the import reads them back. On first use
 * MagLayouts fills each layout's type code, amounts, combined federal/state part and field rows
 * from the form descriptor. The lookups search that table by form type or by type-of-return code,
 * and the amount limits bound what a twelve-position amount field holds.
 */
#include "IrsRecordLayouts.h"

#include "core/FormTypeTable.h"
#include "forms/FormDescriptor.h"

// Each row holds the type-of-return code, the form name and the amount codes, blank-padded to 14
// characters. For example, "6" is 1099-INT, whose "12345689" declares eight of the sixteen
// amounts.
const std::array<AmountCodeRow, 28> AmountCodeTable = {{
    {"BT", "1097-BTC", "34567         "}, {"3", "1098", "12345         "},
    {"X", "1098-C", "46            "},    {"2", "1098-E", "1             "},
    {"8", "1098-T", "123457        "},    {"4", "1099-A", "24            "},
    {"B", "1099-B", "2346789       "},    {"5", "1099-C", "237           "},
    {"P", "1099-CAP", "2             "},  {"1", "1099-DIV", "1236789ABCDE  "},
    {"F", "1099-G", "1245679       "},    {"J", "1099-H", "123456789ABCD "},
    {"6", "1099-INT", "12345689      "},  {"T", "1099-LTC", "12            "},
    {"A", "1099-MISC", "12345678ABCDE "}, {"D", "1099-OID", "123467        "},
    {"7", "1099-PATR", "123456789A    "}, {"Q", "1099-Q", "123           "},
    {"9", "1099-R", "12345689A     "},    {"S", "1099-S", "25            "},
    {"M", "1099-SA", "124           "},   {"N", "3921", "34            "},
    {"Z", "3922", "3458          "},      {"L", "5498", "12345689ABCD  "},
    {"V", "5498-ESA", "12            "},  {"K", "5498-SA", "12345         "},
    {"U", "8935", "123456        "},      {"W", "W-2G", "127           "},
}};

namespace {

// The code is trimmed before it is compared, so a padded "A " still finds 1099-MISC. The search is
// linear and the first matching row wins. An unknown code gives nullptr.
const AmountCodeRow* amountRow(const QString& typeOfReturn)
{
    const QString code = typeOfReturn.trimmed();
    for (const AmountCodeRow& row : AmountCodeTable)
        if (code == QLatin1String(row.typeOfReturn))
            return &row;
    return nullptr;
}

// Short forms, so that each type's positions read like the record layout.
MagField text(int position, const char* field, int width = 0)
{
    // A width of 0 means the text is not cut. The mark stays '1', otherMark stays blank and the
    // field applies to every payee.
    return {position, MagPut::Text, field, width};
}
MagField right(int position, const char* field, int width)
{
    return {position, MagPut::TextRight, field, width};
}
// A flag always takes one position, and its mark is what lands there when the Boolean is set.
MagField flag(int position, const char* field, char mark = '1')
{
    return {position, MagPut::Flag, field, 1, mark};
}
// The width is always 8, room for YYYYMMDD.
MagField date(int position, const char* field)
{
    return {position, MagPut::Date, field, 8};
}
MagField count(int position, const char* field, int width)
{
    return {position, MagPut::Count, field, width};
}
MagField joined(int position, const char* fields, int width)
{
    return {position, MagPut::Joined, fields, width};
}
MagField decimal(int position, const char* field, int width)
{
    return {position, MagPut::Decimal, field, width};
}
MagField code(int position, const char* field, int width)
{
    return {position, MagPut::Code, field, width};
}

// 1099-OID and 1099-A both join these two lines into one 39-position description.
const char* const Descriptions2 = "Description1|Description2";

// Only the hand-written facts are set here. The type code, amounts, combined federal/state part
// and field rows stay empty until MagLayouts copies them from the descriptor.
std::vector<TMagLayout> buildLayouts()
{
    std::vector<TMagLayout> layouts;

    // The state income tax written is the two state fields added together.
    layouts.push_back({
        .formType = ftMISC,
        .writerClass = "TMag1099MISC",
        .fields = {flag(544, "SecondTINNotice", '2'), flag(547, "DirectSalesIndicator")},
        .stateLocalTax = true,
        .stateTax = "State1IncomeTax+State2IncomeTax",
    });
    layouts.push_back({
        .formType = ftDIV,
        .writerClass = "TMag1099DIV",
        // The country's field holds ten characters; the import reads no more of the forty.
        .fields = {flag(544, "SecondTINNotice", '2'),
                   text(547, "ForeignCountry", 40).readFirst(10)},
        .stateLocalTax = true,
    });
    layouts.push_back({
        .formType = ftINT,
        .writerClass = "TMag1099INT",
        // The country's field holds ten characters; the import reads no more of the forty.
        .fields = {flag(544, "SecondTINNotice", '2'), text(547, "ForeignCountry", 40).readFirst(10),
                   right(587, "CUSIP", 13)},
        .stateLocalTax = true,
    });
    layouts.push_back({
        .formType = ftOID,
        .writerClass = "TMag1099OID",
        // The import reads the description back as its two lines: 26 positions and the rest.
        .fields = {flag(544, "SecondTINNotice", '2'),
                   joined(547, Descriptions2, 39).readFirst(26, "Description2")},
        .stateLocalTax = true,
    });
    layouts.push_back({
        .formType = ftPATR,
        .writerClass = "TMag1099PATR",
        .fields = {flag(544, "SecondTINNotice", '2')},
        .stateLocalTax = true,
    });
    layouts.push_back({
        .formType = ftA,
        .writerClass = "TMag1099A",
        // The import reads the description's first 26 positions into its first line and the
        // rest into the second, each as it stands: unlike 1099-C's, 1099-A's lines keep their
        // blanks, the one that joined them too.
        .fields = {flag(547, "Responsible"), date(548, "Acquired"),
                   joined(556, Descriptions2, 39).readFirst(26, "Description2").readUntrimmed()},
    });
    // Each field starts where the one before it ends: 556 + 13 = 569, 569 + 39 = 608, 608 + 8 =
    // 616, 616 + 10 = 626. 1099-B keeps the sign of its amounts.
    layouts.push_back({
        .formType = ftB,
        .writerClass = "TMag1099B",
        // Gp and Gplc share 547; the later one wins when both are set.
        .fields = {flag(544, "SecondTINNotice", '2'), flag(547, "Gp", '1'), flag(547, "Gplc", '2'),
                   date(548, "Sale"), right(556, "Cusip", 13), text(569, "Description", 39),
                   count(608, "Shares", 8), text(616, "Classes", 10), flag(626, "Box12")},
        .signedAmounts = true,
        .stateLocalTax = true,
    });
    layouts.push_back({
        .formType = ftC,
        .writerClass = "TMag1099C",
        // The import reads the description's first 26 positions into its first line and the
        // rest into the second, each trimmed.
        .fields = {flag(547, "Bankrupt"), date(548, "Canceled"),
                   joined(556, "Description1|Description2|Description3", 39)
                       .readFirst(26, "Description2"),
                   flag(595, "Liable")},
    });
    layouts.push_back({
        .formType = ftCAP,
        .writerClass = "TMag1099CAP",
        .fields = {date(548, "TransactionDate"), count(608, "Shares", 8), text(616, "Classes", 10)},
    });
    layouts.push_back({
        .formType = ftG,
        .writerClass = "TMag1099G",
        .fields = {flag(547, "Box8"), text(548, "Box3", 4)},
        .stateLocalTax = true,
        .stateTax = "State1IncomeTax",
    });
    // With no account field, 1099-H payees carry no account number.
    layouts.push_back({
        .formType = ftH,
        .writerClass = "TMag1099H",
        .fields = {count(547, "Months", 2)},
        .account = nullptr,
    });
    // The three Box5 flags share position 548, each with its own mark ('1', '2', '3').
    layouts.push_back({
        .formType = ftQ,
        .writerClass = "TMag1099Q",
        .fields = {flag(547, "Box4"), flag(548, "Box5P", '1'), flag(548, "Box5S", '2'),
                   flag(548, "Box5C", '3'), flag(549, "Box6")},
        .signedAmounts = true,
    });
    // The state and local taxes each add two fields. On import, each sum is read back into the
    // first state's or locality's field.
    layouts.push_back({
        .formType = ftR,
        .writerClass = "TMag1099R",
        .fields = {code(545, "DistCode", 2), flag(547, "TaxableNotDetermined"), flag(548, "IRASEP"),
                   flag(549, "TotalDist"), code(550, "YourPct", 2), text(552, "RothDate", 4)},
        .stateLocalTax = true,
        .stateTax = "State1Tax+State2Tax",
        .localTax = "Local1Tax+Local2Tax",
        .stateTaxReadInto = "State1Tax",
        .localTaxReadInto = "Local1Tax",
    });
    layouts.push_back({
        .formType = ftS,
        .writerClass = "TMag1099S",
        // The import reads the description back as its first two lines: 26 positions and the
        // rest.
        .fields = {flag(547, "Receive"), date(548, "Closing"),
                   joined(556, "Description1|Description2|Description3|Description4", 39)
                       .readFirst(26, "Description2")},
        .stateLocalTax = true,
    });
    // The insured's address depends on the payee. A foreign payee gets a 51-position street from
    // 637 to 688. A domestic payee gets city 637-676, state 677-678 and ZIP 679-687. Both cases
    // end where the chronic/terminal mark at 688 begins.
    layouts.push_back({
        .formType = ftLTC,
        .writerClass = "TMag1099LTC",
        .fields = {flag(547, "PerDiem", '1'),
                   flag(547, "Reimbursed", '2'),
                   // The import keeps the insured's TIN as filed, and reads the name's forty
                   // positions into the first name line's 26 characters and the second line.
                   text(548, "InsTIN", 9).readUntrimmed(),
                   text(557, "InsName1", 40).readFirst(26, "InsName2"),
                   text(597, "InsStreet", 40),
                   {637, MagPut::Text, "InsStreet3", 51, '1', ' ', MagWhen::PayeeForeign},
                   {637, MagPut::Text, "InsCity", 40, '1', ' ', MagWhen::PayeeDomestic},
                   {677, MagPut::Text, "InsState", 2, '1', ' ', MagWhen::PayeeDomestic},
                   {679, MagPut::Text, "InsZip", 9, '1', ' ', MagWhen::PayeeDomestic},
                   flag(688, "Chronic", '1'),
                   flag(688, "Terminal", '2'),
                   date(689, "Certified"),
                   flag(697, "Qualified")},
        .stateLocalTax = true,
    });
    layouts.push_back({
        .formType = ftSA,
        .writerClass = "TMag1099SA",
        // The distribution code is one character; the import does not read 546.
        .fields = {text(545, "DistributionCode", 2).readFirst(1), flag(547, "Box5MSA"),
                   flag(548, "Box5HSA"), flag(549, "Box5Archer")},
        .stateLocalTax = true,
    });
    // The client Boolean named here decides whether the apartment is left off the payee's street.
    layouts.push_back({
        .formType = ft1098,
        .writerClass = "TMag1098",
        .fields = {},
        .clientDropsApartment = "T98SuppressApartment",
    });
    // 1098-C has no state or local tax, so 723 is free for the Box4b date. 723 + 8 = 731, and the
    // 16-character description ends at 746. Box6a always writes something: '1' when it is set,
    // else '2'.
    layouts.push_back({
        .formType = ft1098C,
        .writerClass = "TMag1098C",
        .fields = {flag(546, "Box4a"),
                   flag(547, "Box5a"),
                   flag(548, "Box5b"),
                   text(549, "Box2", 39),
                   text(588, "Box3", 25),
                   text(613, "Box5c", 39),
                   date(652, "Box1"),
                   {660, MagPut::FlagElse, "Box6a", 1, '1', '2'},
                   flag(661, "Box6c"),
                   flag(662, "Box7"),
                   date(723, "Box4b"),
                   text(731, "Box6cDesc", 16)},
        .account = nullptr,
    });
    layouts.push_back({
        .formType = ft1098E,
        .writerClass = "TMag1098E",
        .fields = {flag(547, "Box2")},
    });
    layouts.push_back({
        .formType = ft1098T,
        .writerClass = "TMag1098T",
        .fields = {flag(547, "Halftime"), flag(548, "Graduate"), flag(549, "Box7"),
                   flag(550, "Box3")},
    });
    // JoinedRaw keeps each line's own blanks. The import reads the first 25 positions as the first
    // line and the rest into Other2.
    layouts.push_back({
        .formType = ft3921,
        .writerClass = "TMag3921",
        .fields = {date(547, "OptionGranted"), date(555, "OptionExercised"),
                   decimal(563, "SharesTransferred", 8),
                   // The corporation's lines joined; they read back as its first line and
                   // the rest of the name.
                   MagField{575, MagPut::JoinedRaw, "Other1|Other2|Other3|Other4", 40}.readFirst(
                       25, "Other2")},
    });
    layouts.push_back({
        .formType = ft3922,
        .writerClass = "TMag3922",
        .fields = {date(547, "OptionGranted"), date(555, "OptionExercised"),
                   decimal(563, "SharesTransferred", 8), date(571, "TransferDate")},
    });
    layouts.push_back({
        .formType = ft5498,
        .writerClass = "TMag5498",
        .fields = {flag(547, "IRAInd"), flag(548, "SEPInd"), flag(549, "SIMPLEInd"),
                   flag(550, "RothIRAInd"), flag(551, "RMDInd"), code(552, "Box13b", 4),
                   code(556, "Box13c", 2), code(558, "Box14b", 2), date(562, "Box12a")},
    });
    layouts.push_back({
        .formType = ft5498ESA,
        .writerClass = "TMag5498ESA",
        .fields = {},
    });
    layouts.push_back({
        .formType = ft5498SA,
        .writerClass = "TMag5498SA",
        .fields = {flag(547, "Box6MSA"), flag(548, "Box6HSA"), flag(549, "Box6Archer")},
    });
    // Box13's 60 positions run from 663 to 722, ending just before the state tax at 723. The
    // account is Box11 when it is not blank, else Box12.
    layouts.push_back({
        .formType = ftW2G,
        .writerClass = "TMagW2G",
        .fields = {text(547, "Box3Type", 1), date(548, "Box4"), text(556, "Box5", 15),
                   text(571, "Box6", 5), text(576, "Box8", 5), text(581, "Box10", 5),
                   text(586, "Box11", 15), text(601, "Box12", 15), text(663, "Box13", 60)},
        .stateLocalTax = true,
        .stateTax = "Box14",
        // The account number is the winner's first identification, else the second.
        .account = "Box11|Box12",
    });
    return layouts;
}

} // namespace

// Returns the field itself, so calls can be chained on the temporaries in buildLayouts'
// initializers. With no rest field, positions past the width are not read back.
MagField& MagField::readFirst(int width, const char* rest)
{
    readWidth = width;
    readRest = rest;
    return *this;
}

MagField& MagField::readUntrimmed()
{
    readAsItStands = true;
    return *this;
}

// An unknown type gives 14 blanks, the same width as a table row's codes.
QString AmountCodesOf(const QString& typeOfReturn)
{
    const AmountCodeRow* row = amountRow(typeOfReturn);
    return row ? QString::fromLatin1(row->amountCodes) : QString(14, QLatin1Char(' '));
}

// An unknown type gives an empty name rather than a guess.
QString FormNameOfTypeOfReturn(const QString& typeOfReturn)
{
    const AmountCodeRow* row = amountRow(typeOfReturn);
    return row ? QString::fromLatin1(row->formName) : QString();
}

QString TMagLayout::formName() const
{
    return FormTypeName(formType);
}

QString TMagLayout::tableCode() const
{
    return FormTypeTableCode(formType);
}

namespace {
// Twelve digits fill one 12-position amount field (MagAmountWidth): 999,999,999,999 cents is
// $9,999,999,999.99.
constexpr qint64 LargestCents = 999'999'999'999;      // twelve digits
// Eleven digits leave the twelfth position for the sign.
constexpr qint64 LargestSignedCents = 99'999'999'999; // eleven digits after the sign
} // namespace

// The upper bound is the same for signed and unsigned types.
Money TMagLayout::largestAmount() const
{
    return Money::fromCents(LargestCents);
}

// For 1099-B this is -99,999,999,999 cents. Other types get the negated twelve-digit bound.
Money TMagLayout::smallestAmount() const
{
    return Money::fromCents(signedAmounts ? -LargestSignedCents : -LargestCents);
}

// Both bounds are inclusive. For example, -$1,000,000,000.00 is -100,000,000,000 cents: below
// 1099-B's -99,999,999,999, so it does not fit there, but above 1099-MISC's -999,999,999,999, so
// it fits there.
bool TMagLayout::amountFits(Money amount) const
{
    const qint64 cents = amount.wholeCents();
    return cents <= largestAmount().wholeCents() && cents >= smallestAmount().wholeCents();
}

const std::vector<TMagLayout>& MagLayouts()
{
    // The static local is built once, on the first call. Pointers handed out by the lookups point
    // into this vector and stay valid for the rest of the program.
    static const std::vector<TMagLayout> layouts = [] {
        std::vector<TMagLayout> list = buildLayouts();
        // The type of return, its amounts, its part in the combined federal/state program and
        // the kinds of its fields are the return type's own facts.
        for (TMagLayout& layout : list) {
            // Each form type listed in buildLayouts must have a descriptor, because the result is
            // dereferenced here with no check.
            const TFormDescriptor& d = *FormDescriptorOf(layout.formType);
            layout.typeOfReturn = d.returnTypeCode;
            layout.amounts = d.irsAmounts;
            layout.combinedFederalState = d.combinedFederalState;
            for (MagField& field : layout.fields) {
                // A source the descriptor does not know leaves the row as whatever field() returns
                // for it.
                field.row = d.field(QString::fromLatin1(field.source));
                // A field is marked oneMark when it is a mark of any group whose secondMarkRefused
                // is not empty. A field in no such group keeps false.
                for (const TMarkGroup& group : d.markGroups)
                    for (const TMark& mark : group.marks)
                        if (!group.secondMarkRefused.isEmpty() &&
                            mark.field == QLatin1String(field.source))
                            field.oneMark = true;
            }
        }
        return list;
    }();
    return layouts;
}

// The search is linear over the built table, and the first layout of the form type wins.
const TMagLayout* MagLayoutOfFormType(int formType)
{
    for (const TMagLayout& layout : MagLayouts())
        if (layout.formType == formType)
            return &layout;
    return nullptr;
}

// The code is trimmed as in amountRow, but it is compared against the descriptor's type code
// copied into each layout, not against AmountCodeTable.
const TMagLayout* MagLayoutOfTypeOfReturn(const QString& typeOfReturn)
{
    const QString code = typeOfReturn.trimmed();
    for (const TMagLayout& layout : MagLayouts())
        if (code == layout.typeOfReturn)
            return &layout;
    return nullptr;
}

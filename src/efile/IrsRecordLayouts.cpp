#include "IrsRecordLayouts.h"

#include "core/FormTypeTable.h"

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
    return {position, MagPut::Text, field, width};
}
MagField right(int position, const char* field, int width)
{
    return {position, MagPut::TextRight, field, width};
}
MagField flag(int position, const char* field, char mark = '1')
{
    return {position, MagPut::Flag, field, 1, mark};
}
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
MagField shares(int position, const char* field)
{
    return {position, MagPut::Shares, field, 8};
}

const char* const Descriptions2 = "Description1|Description2";

std::vector<TMagLayout> buildLayouts()
{
    std::vector<TMagLayout> layouts;

    layouts.push_back({
        .formType = ftMISC,
        .typeOfReturn = "A",
        .writerClass = "TMag1099MISC",
        .amounts = {{'1', "Rents", "1"},
                    {'2', "Royalties", "2"},
                    {'3', "Other", "3"},
                    {'4', "Federal", "4"},
                    {'5', "Fishing", "5"},
                    {'6', "Medical", "6"},
                    {'7', "Nonemployee", "7"},
                    {'8', "Substitute", "8"},
                    {'A', "CropInsurance", "10"},
                    {'B', "ExcessGoldenParachute", "13"},
                    {'C', "AttorneyFees", "14"},
                    {'D', "Box15a", "15a"},
                    {'E', "Box15b", "15b"}},
        .fields = {flag(544, "SecondTINNotice", '2'), flag(547, "DirectSalesIndicator")},
        .combinedFederalState = true,
        .stateLocalTax = true,
        .stateTax = "State1IncomeTax+State2IncomeTax",
    });
    layouts.push_back({
        .formType = ftDIV,
        .typeOfReturn = "1",
        .writerClass = "TMag1099DIV",
        .amounts = {{'1', "Ordinary", "1a"},
                    {'2', "QualifiedDividends", "1b"},
                    {'3', "Capital", "2a"},
                    {'6', "S1250", "2b"},
                    {'7', "S1202", "2c"},
                    {'8', "Collectibles", "2d"},
                    {'9', "Nondividend", "3"},
                    {'A', "Federal", "4"},
                    {'B', "Investment", "5"},
                    {'C', "ForeignTax", "6"},
                    {'D', "Cash", "8"},
                    {'E', "NonCash", "9"}},
        .fields = {flag(544, "SecondTINNotice", '2'), text(547, "ForeignCountry", 40)},
        .combinedFederalState = true,
        .stateLocalTax = true,
    });
    layouts.push_back({
        .formType = ftINT,
        .typeOfReturn = "6",
        .writerClass = "TMag1099INT",
        .amounts = {{'1', "InterestIncome", "1"},
                    {'2', "Early", "2"},
                    {'3', "InterestOnBonds", "3"},
                    {'4', "Federal", "4"},
                    {'5', "Investment", "5"},
                    {'6', "ForeignTax", "6"},
                    {'8', "TaxExempt", "8"},
                    {'9', "PrivateActivity", "9"}},
        .fields = {flag(544, "SecondTINNotice", '2'), text(547, "ForeignCountry", 40),
                   right(587, "CUSIP", 13)},
        .combinedFederalState = true,
        .stateLocalTax = true,
    });
    layouts.push_back({
        .formType = ftOID,
        .typeOfReturn = "D",
        .writerClass = "TMag1099OID",
        .amounts = {{'1', "Original", "1"},
                    {'2', "Other", "2"},
                    {'3', "Early", "3"},
                    {'4', "Federal", "4"},
                    {'6', "OriginalUS", "6"},
                    {'7', "Investment", "7"}},
        .fields = {flag(544, "SecondTINNotice", '2'), joined(547, Descriptions2, 39)},
        .combinedFederalState = true,
        .stateLocalTax = true,
    });
    layouts.push_back({
        .formType = ftPATR,
        .typeOfReturn = "7",
        .writerClass = "TMag1099PATR",
        .amounts = {{'1', "Patronage", "1"},
                    {'2', "NonPatronage", "2"},
                    {'3', "PerUnitRetain", "3"},
                    {'4', "Federal", "4"},
                    {'5', "Redemption", "5"},
                    {'6', "DomesticDeduction", "6"},
                    {'7', "InvestmentCredit", "7"},
                    {'8', "WorkOpportunityCredit", "8"},
                    {'9', "PatronAMTAdjustment", "9"},
                    {'A', "Box10", "10"}},
        .fields = {flag(544, "SecondTINNotice", '2')},
        .combinedFederalState = true,
        .stateLocalTax = true,
    });
    layouts.push_back({
        .formType = ftA,
        .typeOfReturn = "4",
        .writerClass = "TMag1099A",
        .amounts = {{'2', "Balance", "2"}, {'4', "FairMarket", "4"}},
        .fields = {flag(547, "Responsible"), date(548, "Acquired"), joined(556, Descriptions2, 39)},
    });
    layouts.push_back({
        .formType = ftB,
        .typeOfReturn = "B",
        .writerClass = "TMag1099B",
        .amounts = {{'2', "Stocks", "2"},
                    {'3', "Bartering", "3"},
                    {'4', "Federal", "4"},
                    {'6', "Profit", "8"},
                    {'7', "UnrealLastYear", "9"},
                    {'8', "UnrealThisYear", "10"},
                    {'9', "Aggregate", "11"}},
        // Gp and Gplc share 547; the later one wins when both are set.
        .fields = {flag(544, "SecondTINNotice", '2'), flag(547, "Gp", '1'), flag(547, "Gplc", '2'),
                   date(548, "Sale"), right(556, "Cusip", 13), text(569, "Description", 39),
                   count(608, "Shares", 8), text(616, "Classes", 10), flag(626, "Box12")},
        .signedAmounts = true,
        .stateLocalTax = true,
    });
    layouts.push_back({
        .formType = ftC,
        .typeOfReturn = "5",
        .writerClass = "TMag1099C",
        .amounts = {{'2', "Amount", "2"}, {'3', "Interest", "3"}, {'7', "FairMarket", "7"}},
        .fields = {flag(547, "Bankrupt"), date(548, "Canceled"),
                   joined(556, "Description1|Description2|Description3", 39), flag(595, "Liable")},
    });
    layouts.push_back({
        .formType = ftCAP,
        .typeOfReturn = "P",
        .writerClass = "TMag1099CAP",
        .amounts = {{'2', "Receipts", "2"}},
        .fields = {date(548, "TransactionDate"), count(608, "Shares", 8), text(616, "Classes", 10)},
    });
    layouts.push_back({
        .formType = ftG,
        .typeOfReturn = "F",
        .writerClass = "TMag1099G",
        .amounts = {{'1', "Box1", "1"},
                    {'2', "Box2", "2"},
                    {'4', "Box4", "4"},
                    {'5', "Box5", "5"},
                    {'6', "Box6", "6"},
                    {'7', "Box7", "7"},
                    {'9', "Box9", "9"}},
        .fields = {flag(547, "Box8"), text(548, "Box3", 4)},
        .combinedFederalState = true,
        .stateLocalTax = true,
        .stateTax = "State1IncomeTax",
    });
    layouts.push_back({
        .formType = ftH,
        .typeOfReturn = "J",
        .writerClass = "TMag1099H",
        .amounts = {{'1', "HCTCAdvance", "1"},
                    {'2', "Jan", "3"},
                    {'3', "Feb", "4"},
                    {'4', "Mar", "5"},
                    {'5', "Apr", "6"},
                    {'6', "May", "7"},
                    {'7', "Jun", "8"},
                    {'8', "Jul", "9"},
                    {'9', "Aug", "10"},
                    {'A', "Sep", "11"},
                    {'B', "Oct", "12"},
                    {'C', "Nov", "13"},
                    {'D', "Dec", "14"}},
        .fields = {count(547, "Months", 2)},
        .account = nullptr,
    });
    layouts.push_back({
        .formType = ftQ,
        .typeOfReturn = "Q",
        .writerClass = "TMag1099Q",
        .amounts = {{'1', "Box1", "1"}, {'2', "Box2", "2"}, {'3', "Box3", "3"}},
        .fields = {flag(547, "Box4"), flag(548, "Box5P", '1'), flag(548, "Box5S", '2'),
                   flag(548, "Box5C", '3'), flag(549, "Box6")},
        .signedAmounts = true,
    });
    layouts.push_back({
        .formType = ftR,
        .typeOfReturn = "9",
        .writerClass = "TMag1099R",
        // A negative gross distribution is filed as 0; amount A repeats it for IRA/SEP/SIMPLE.
        .amounts = {{'1', "Gross", "1", true},
                    {'2', "Taxable", "2a"},
                    {'3', "Capital", "3"},
                    {'4', "Federal", "4"},
                    {'5', "Employee", "5"},
                    {'6', "NetUnreal", "6"},
                    {'8', "Other", "8"},
                    {'9', "TotalEmployee", "9b"},
                    {'A', "Gross", "1", true, "IRASEP"}},
        .fields = {{545, MagPut::DistributionCode, "DistCode", 2},
                   flag(547, "TaxableNotDetermined"),
                   flag(548, "IRASEP"),
                   flag(549, "TotalDist"),
                   {550, MagPut::CountInRange, "YourPct", 2},
                   text(552, "RothDate", 4)},
        .combinedFederalState = true,
        .stateLocalTax = true,
        .stateTax = "State1Tax+State2Tax",
        .localTax = "Local1Tax+Local2Tax",
    });
    layouts.push_back({
        .formType = ftS,
        .typeOfReturn = "S",
        .writerClass = "TMag1099S",
        .amounts = {{'2', "Gross", "2"}, {'5', "Tax", "5"}},
        .fields = {flag(547, "Receive"), date(548, "Closing"),
                   joined(556, "Description1|Description2|Description3|Description4", 39)},
        .stateLocalTax = true,
    });
    layouts.push_back({
        .formType = ftLTC,
        .typeOfReturn = "T",
        .writerClass = "TMag1099LTC",
        .amounts = {{'1', "Box1", "1"}, {'2', "Box2", "2"}},
        .fields = {flag(547, "PerDiem", '1'),
                   flag(547, "Reimbursed", '2'),
                   text(548, "InsTIN", 9),
                   text(557, "InsName1", 40),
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
        .typeOfReturn = "M",
        .writerClass = "TMag1099SA",
        .amounts = {{'1', "Box1", "1"}, {'2', "Box2", "2"}, {'4', "Box4", "4"}},
        .fields = {text(545, "DistributionCode", 2), flag(547, "Box5MSA"), flag(548, "Box5HSA"),
                   flag(549, "Box5Archer")},
        .stateLocalTax = true,
    });
    layouts.push_back({
        .formType = ft1098,
        .typeOfReturn = "3",
        .writerClass = "TMag1098",
        .amounts = {{'1', "Interest", "1"},
                    {'2', "PointsPaid", "2"},
                    {'3', "Refund", "3"},
                    {'4', "Insurance", "4"}},
        .fields = {},
        .clientDropsApartment = "T98SuppressApartment",
    });
    layouts.push_back({
        .formType = ft1098C,
        .typeOfReturn = "X",
        .writerClass = "TMag1098C",
        .amounts = {{'4', "Box4c", "4c"}, {'6', "Box6b", "6b"}},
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
        .typeOfReturn = "2",
        .writerClass = "TMag1098E",
        .amounts = {{'1', "Box1", "1"}},
        .fields = {flag(547, "Box2")},
    });
    layouts.push_back({
        .formType = ft1098T,
        .typeOfReturn = "8",
        .writerClass = "TMag1098T",
        .amounts = {{'1', "Box1", "1"},
                    {'2', "Box2", "2"},
                    {'3', "Box4", "4"},
                    {'4', "Box5", "5"},
                    {'5', "Box6", "6"},
                    {'7', "Box10", "10"}},
        .fields = {flag(547, "Halftime"), flag(548, "Graduate"), flag(549, "Box7"),
                   flag(550, "Box3")},
    });
    layouts.push_back({
        .formType = ft3921,
        .typeOfReturn = "N",
        .writerClass = "TMag3921",
        .amounts = {{'3', "SharePrice", "3"}, {'4', "FMV", "4"}},
        .fields = {date(547, "OptionGranted"),
                   date(555, "OptionExercised"),
                   shares(563, "SharesTransferred"),
                   {575, MagPut::JoinedRaw, "Other1|Other2|Other3|Other4", 40}},
    });
    layouts.push_back({
        .formType = ft3922,
        .typeOfReturn = "Z",
        .writerClass = "TMag3922",
        .amounts = {{'3', "FMVG", "3"},
                    {'4', "FMVE", "4"},
                    {'5', "SharePrice", "5"},
                    {'8', "SharePriceDetermined", "8"}},
        .fields = {date(547, "OptionGranted"), date(555, "OptionExercised"),
                   shares(563, "SharesTransferred"), date(571, "TransferDate")},
    });
    layouts.push_back({
        .formType = ft5498,
        .typeOfReturn = "L",
        .writerClass = "TMag5498",
        .amounts = {{'1', "IRA", "1"},
                    {'2', "Rollover", "2"},
                    {'3', "RothIRAConversion", "3"},
                    {'4', "Rechar", "4"},
                    {'5', "FairMarket", "5"},
                    {'6', "LifeInsurance", "6"},
                    {'8', "SEP", "8"},
                    {'9', "SIMPLE", "9"},
                    {'A', "RothIRA", "10"},
                    {'B', "Box12b", "12b"},
                    {'C', "Box13a", "13a"},
                    {'D', "Box14a", "14a"}},
        .fields = {flag(547, "IRAInd"), flag(548, "SEPInd"), flag(549, "SIMPLEInd"),
                   flag(550, "RothIRAInd"), flag(551, "RMDInd"), text(552, "Box13b", 4),
                   text(556, "Box13c", 2), text(558, "Box14b", 4), date(562, "Box12a")},
        .combinedFederalState = true,
    });
    layouts.push_back({
        .formType = ft5498ESA,
        .typeOfReturn = "V",
        .writerClass = "TMag5498ESA",
        .amounts = {{'1', "Box1", "1"}, {'2', "Box2", "2"}},
        .fields = {},
    });
    layouts.push_back({
        .formType = ft5498SA,
        .typeOfReturn = "K",
        .writerClass = "TMag5498SA",
        .amounts = {{'1', "Box1", "1"},
                    {'2', "Box2", "2"},
                    {'3', "Box3", "3"},
                    {'4', "Box4", "4"},
                    {'5', "Box5", "5"}},
        .fields = {flag(547, "Box6MSA"), flag(548, "Box6HSA"), flag(549, "Box6Archer")},
    });
    layouts.push_back({
        .formType = ftW2G,
        .typeOfReturn = "W",
        .writerClass = "TMagW2G",
        .amounts = {{'1', "Box1", "1"}, {'2', "Box2", "2"}, {'7', "Box7", "7"}},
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

QString AmountCodesOf(const QString& typeOfReturn)
{
    const AmountCodeRow* row = amountRow(typeOfReturn);
    return row ? QString::fromLatin1(row->amountCodes) : QString(14, QLatin1Char(' '));
}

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
constexpr qint64 LargestCents = 999'999'999'999;      // twelve digits
constexpr qint64 LargestSignedCents = 99'999'999'999; // eleven digits after the sign
} // namespace

Money TMagLayout::largestAmount() const
{
    return Money::fromCents(LargestCents);
}

Money TMagLayout::smallestAmount() const
{
    return Money::fromCents(signedAmounts ? -LargestSignedCents : -LargestCents);
}

bool TMagLayout::amountFits(Money amount) const
{
    const qint64 cents = amount.wholeCents();
    return cents <= largestAmount().wholeCents() && cents >= smallestAmount().wholeCents();
}

const std::vector<TMagLayout>& MagLayouts()
{
    static const std::vector<TMagLayout> layouts = buildLayouts();
    return layouts;
}

const TMagLayout* MagLayoutOfFormType(int formType)
{
    for (const TMagLayout& layout : MagLayouts())
        if (layout.formType == formType)
            return &layout;
    return nullptr;
}

const TMagLayout* MagLayoutOfTypeOfReturn(const QString& typeOfReturn)
{
    const QString code = typeOfReturn.trimmed();
    for (const TMagLayout& layout : MagLayouts())
        if (code == QLatin1String(layout.typeOfReturn))
            return &layout;
    return nullptr;
}

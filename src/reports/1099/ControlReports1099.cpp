// The control report rows of the 1099-MISC, G, H, INT and LTC windows. Positions are inches
// from the left margin; a right-aligned amount names where it ends.
#include "core/FormTypeTable.h"
#include "core/TextFields.h"
#include "core/TinFormat.h"
#include "db/Table.h"
#include "reports/ControlReport.h"

#include <QDate>

namespace {

using namespace RV;

// A box caption left at x with its amount ending at right.
std::vector<TReportCell> boxPair(double x, const QString& caption, double right, TReportValue v)
{
    // Two cells: the caption's left edge sits at x and the value is right-aligned to end at right,
    // so in the 1099-MISC left column a box caption starts at 4.00 and its amount ends at 5.57.
    return {At(x, Text(caption)), RightAt(right, std::move(v))};
}

// Flattens the groups into one line of the given height, keeping the groups' order and each
// group's own order; an empty group adds nothing, and no cell is merged or removed.
TReportLine line(double height, std::initializer_list<std::vector<TReportCell>> groups)
{
    TReportLine out{height, {}};
    for (const auto& group : groups)
        out.cells.insert(out.cells.end(), group.begin(), group.end());
    return out;
}

// Wraps a single cell as a group, so a lone cell can sit in the same list as the boxPair and
// countAndHash groups passed to line.
std::vector<TReportCell> one(TReportCell cell)
{
    return {std::move(cell)};
}

// The captions of a state's amounts: the state and " Income" / " Tax" when a state is given.
TReportValue stateCaption(const char* field, const char* suffix)
{
    // The field name and suffix become QStrings here and are captured by value, so the returned
    // value does not read the char pointers when the report later calls it.
    const QString name = QString::fromLatin1(field);
    const QString tail = QString::fromLatin1(suffix);
    return [name, tail](TReturnReport& r) {
        const QString state = r.text(name);
        // Blankness is tested on the trimmed text but the untrimmed state is printed: a state of
        // "NY" with " Income" gives "NY Income", while an empty or all-space state gives an empty
        // caption, so no lone suffix prints beside a missing state.
        return state.trimmed().isEmpty() ? QString() : state + tail;
    };
}

// The count and hash captions and values of a summary, at the rows given.
std::vector<TReportCell> countAndHash(double captionAt, double valueAt, double countRow,
                                      double hashRow,
                                      const QString& noun = QStringLiteral("recipients"))
{
    // Count and hash each take a caption cell and a value cell on their own row offset; with the
    // default noun the count caption reads "Total recipients recorded:", and the LTC layout passes
    // "policyholders" instead.
    return {
        Below(At(captionAt, Text(QStringLiteral("Total ") + noun + QStringLiteral(" recorded:"))),
              countRow),
        Below(At(valueAt, Count()), countRow),
        Below(At(captionAt, Text(QStringLiteral("Hash of Taxpayer ID:"))), hashRow),
        Below(At(valueAt, Hash()), hashRow)};
}

// The total of one field, right-aligned to end at right and moved down by row within the summary
// line.
TReportCell totalAt(double right, const char* field, double row)
{
    return Below(RightAt(right, Total(field)), row);
}

// Caption and total share one row; total is a TReportValue rather than a field name so a caller
// can pass TotalOf for a sum across several fields.
std::vector<TReportCell> captionTotal(double x, const char* caption, double right,
                                      TReportValue total, double row)
{
    return {Below(At(x, Text(QString::fromLatin1(caption))), row),
            Below(RightAt(right, std::move(total)), row)};
}

// --- 1099-MISC, the model -------------------------------------------------------------------

TControlReportLayout misc()
{
    TControlReportLayout l;
    l.formType = ftMISC;
    l.className = "TrptMISC";
    l.formName = "rptMISC";
    l.title = "1099-MISC Control Report";
    l.clientInfo = ClientTaxpayerId();
    // Only this layout sets trimAddress; the other layouts in this file keep the struct's default.
    l.trimAddress = false;
    l.sortSubtitles = ControlReportSorts();
    l.columnHeader = {0.18,
                      {CaptionAt(0.01, "Name"), CaptionAt(0.60, "Name and Address", 14),
                       CaptionAt(3.19, "Taxpayer ID"),
                       CaptionAt(4.00, "Numerical Information", 26)}};
    // a and ar bound the left column (captions at 4.00, amounts ending at 5.57) and b and br the
    // right one (5.68 to 7.46); the record lines and the summary both use them, so each box's
    // caption, amount and total stay in one column.
    const double a = 4.00, ar = 5.57, b = 5.68, br = 7.46;
    l.lines = {
        line(0.21, {one(At(0, Value("NameControl"))), one(At(0.60, Address(1))),
                    one(At(3.19, Tin())), boxPair(a, "Box 1", ar, Amount("Rents")),
                    boxPair(b, "Box 7", br, Amount("Nonemployee"))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.60, Address(2))),
                    one(At(3.19, Flag("SecondTINNotice", "2nd Notice"), 10)),
                    boxPair(a, "Box 2", ar, Amount("Royalties")),
                    boxPair(b, "Box 8", br, Amount("Substitute"))}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.60, Address(3))),
                    one(At(3.19, Text("Apt. "))), one(At(3.48, Value("Apartment"))),
                    boxPair(a, "Box 3", ar, Amount("Other")),
                    boxPair(b, "Box 10", br, Amount("CropInsurance"))}),
        line(0.18, {one(At(0, ForeignMark())), one(At(0.60, Address(4))), one(At(3.19, Cfsp())),
                    boxPair(a, "Box 4", ar, Amount("Federal")),
                    boxPair(b, "Box 13", br, Amount("ExcessGoldenParachute"))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.60, Address(5))),
                    boxPair(a, "Box 5", ar, Amount("Fishing")),
                    boxPair(b, "Box 14", br, Amount("AttorneyFees"))}),
        line(0.18, {one(At(0.60, Account())), boxPair(a, "Box 6", ar, Amount("Medical")),
                    boxPair(b, "Box 9", br, Flag("DirectSalesIndicator", "[X]  "))}),
        line(0.18, {boxPair(a, "Box 15a", ar, Amount("Box15a")),
                    boxPair(b, "Box 15b", br, Amount("Box15b"))}),
        line(0.18,
             {one(RightAt(3.92, Bracketed("PayerState1Number"))),
              one(At(a, stateCaption("State1", " Income"))),
              one(RightAt(ar, Amount("State1Income"))), one(At(b, stateCaption("State1", " Tax"))),
              one(RightAt(br, Amount("State1IncomeTax")))}),
        line(0.18,
             {one(RightAt(3.92, Bracketed("PayerState2Number"))),
              one(At(a, stateCaption("State2", " Income"))),
              one(RightAt(ar, Amount("State2Income"))), one(At(b, stateCaption("State2", " Tax"))),
              one(RightAt(br, Amount("State2IncomeTax")))}),
    };
    l.separator = 0.09;
    // Summary rows step about 0.18 down from 0.03 to 1.30 inside a 1.56 line, each row repeating a
    // record line's two boxes at the same x positions; Box 9 is a flag and gets no total, so Box 6
    // stands alone at 0.94, and ST Income and ST Tax each add both states' fields into one total.
    l.summary = line(
        1.56,
        {countAndHash(0.73, 2.23, 0.38, 0.57), captionTotal(a, "Box 1", ar, Total("Rents"), 0.03),
         captionTotal(b, "Box 7", br, Total("Nonemployee"), 0.03),
         captionTotal(a, "Box 2", ar, Total("Royalties"), 0.21),
         captionTotal(b, "Box 8", br, Total("Substitute"), 0.21),
         captionTotal(a, "Box 3", ar, Total("Other"), 0.39),
         captionTotal(b, "Box 10", br, Total("CropInsurance"), 0.39),
         captionTotal(a, "Box 4", ar, Total("Federal"), 0.57),
         captionTotal(b, "Box 13", br, Total("ExcessGoldenParachute"), 0.57),
         captionTotal(a, "Box 5", ar, Total("Fishing"), 0.76),
         captionTotal(b, "Box 14", br, Total("AttorneyFees"), 0.76),
         captionTotal(a, "Box 6", ar, Total("Medical"), 0.94),
         captionTotal(a, "Box 15a", ar, Total("Box15a"), 1.12),
         captionTotal(b, "Box 15b", br, Total("Box15b"), 1.12),
         captionTotal(a, "ST Income", ar, TotalOf({"State1Income", "State2Income"}), 1.30),
         captionTotal(b, "ST Tax", br, TotalOf({"State1IncomeTax", "State2IncomeTax"}), 1.30)});
    return l;
}

// --- 1099-G ------------------------------------------------------------------------------------

TControlReportLayout g()
{
    TControlReportLayout l;
    l.formType = ftG;
    l.className = "TrptG";
    l.formName = "rptG";
    l.title = "1099-G Control Report";
    l.clientInfo = ClientTin();
    l.sortSubtitles = ControlReportSorts();
    // Three caption rows at offsets 0, 0.18 and 0.36 in a 0.57 header; captions sharing an x stack
    // the boxes printed in that column, e.g. at 3.98 Box 1 over Box 2 over State, matching record
    // lines one, two and three.
    l.columnHeader = {
        0.57,
        {CaptionAt(3.98, "Box 1"), CaptionAt(4.88, "Tax Year"), CaptionAt(5.78, "Box 5"),
         CaptionAt(6.68, "Box 7"), Below(CaptionAt(3.98, "Box 2"), 0.18),
         Below(CaptionAt(4.88, "Box 4"), 0.18), Below(CaptionAt(5.78, "Box 6"), 0.18),
         Below(CaptionAt(6.68, "Box 9"), 0.18), Below(CaptionAt(0.01, "Name"), 0.36),
         Below(CaptionAt(0.60, "Name and Address"), 0.36),
         Below(CaptionAt(3.11, "Taxpayer ID"), 0.36), Below(CaptionAt(3.98, "State"), 0.36),
         Below(CaptionAt(4.88, "State WH"), 0.36), Below(CaptionAt(6.68, "* Filer's Use"), 0.36)}};
    // Box3 is tested after trimming but printed as stored inside brackets, so "09" prints "[ 09 ]"
    // and a blank Box3 prints nothing rather than empty brackets.
    const TReportValue taxYear = [](TReturnReport& r) {
        const QString year = r.text(QStringLiteral("Box3")).trimmed();
        return year.isEmpty()
                   ? QString()
                   : QStringLiteral("[ ") + r.text(QStringLiteral("Box3")) + QStringLiteral(" ]");
    };
    // Six lines per record; amounts reuse the right edges 4.77, 5.65, 6.56 and 7.45 of the four
    // caption columns, BlankBox under "* Filer's Use" ends at 7.45, and the Box8 flag prints its
    // sentence in the TIN column on the account line rather than as an amount.
    l.lines = {
        line(0.18,
             {one(At(0, Value("NameControl"))), one(At(0.60, Address(1))), one(At(3.11, Tin())),
              one(RightAt(4.77, Amount("Box1"))), one(Centred(5.16, 5.44, taxYear)),
              one(RightAt(6.56, Amount("Box5"))), one(RightAt(7.45, Amount("Box7")))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.60, Address(2))), one(At(3.11, Text("Apt. "))),
                    one(At(3.40, Value("Apartment"))), one(RightAt(4.77, Amount("Box2"))),
                    one(RightAt(5.65, Amount("Box4"))), one(RightAt(6.56, Amount("Box6"))),
                    one(RightAt(7.45, Amount("Box9")))}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.60, Address(3))),
                    one(At(3.11, Cfsp())), one(At(4.27, Value("State1"))),
                    one(RightAt(5.65, Amount("State1IncomeTax", true))),
                    one(RightAt(7.45, Amount("BlankBox", true)))}),
        line(0.18, {one(At(0, ForeignMark(), 10)), one(At(0.60, Address(4)))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.60, Address(5)))}),
        line(0.18, {one(At(0.60, Account())),
                    one(At(3.11, Flag("Box8", "Box 2 is trade or business income.")))}),
    };
    l.separator = 0.08;
    // Totals end at the same right edges as their amounts: Box 1, 5 and 7 on row 0.03, Box 2, 4, 6
    // and 9 on row 0.21, and the state withholding and BlankBox on row 0.39 beside the asterisked
    // footnote; the Box8 flag has no total.
    l.summary = line(0.59, {countAndHash(0.60, 2.10, 0.03, 0.21), one(totalAt(4.77, "Box1", 0.03)),
                            one(totalAt(6.56, "Box5", 0.03)), one(totalAt(7.45, "Box7", 0.03)),
                            one(totalAt(4.77, "Box2", 0.21)), one(totalAt(5.65, "Box4", 0.21)),
                            one(totalAt(6.56, "Box6", 0.21)), one(totalAt(7.45, "Box9", 0.21)),
                            one(Below(At(0.51, Text("* Reflects interest payments of less than "
                                                    "$600")),
                                      0.39)),
                            one(totalAt(5.65, "State1IncomeTax", 0.39)),
                            one(totalAt(7.45, "BlankBox", 0.39))});
    return l;
}

// --- 1099-H ------------------------------------------------------------------------------------

TControlReportLayout h()
{
    TControlReportLayout l;
    l.formType = ftH;
    l.className = "TrptH";
    l.formName = "rptH";
    l.title = "1099-H Control Report";
    l.clientInfo = ClientTin();
    l.sortSubtitles = ControlReportSorts({{"IX_ACCOUNT", 0}});
    l.columnHeader = {0.18,
                      {CaptionAt(0.01, "Name"), CaptionAt(0.60, "Name and Address"),
                       CaptionAt(3.02, "Taxpayer ID"), CaptionAt(3.85, "Total"),
                       CaptionAt(4.73, "Mos"), CaptionAt(5.08, "Monthly Distribution")}};
    // Both the amount field names and the captions come from this table, so Amount("Jan") reads
    // the field named Jan; indexes m and m + 6 pair each month of the first half with the month
    // six later.
    static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Four cells for months m and m + 6 side by side: the first caption at 5.09 with its amount
    // ending at 6.22, the second at 6.29 ending at 7.43; m must stay in 0 to 5 or m + 6 runs past
    // the table, e.g. monthPair(2) prints Mar and Sep.
    const auto monthPair = [](int m) {
        return std::vector<TReportCell>{At(5.09, Text(QString::fromLatin1(months[m])), 10),
                                        RightAt(6.22, Amount(months[m])),
                                        At(6.29, Text(QString::fromLatin1(months[m + 6])), 10),
                                        RightAt(7.43, Amount(months[m + 6]))};
    };
    // Six lines call monthPair with 0 to 5 in order, so all twelve months print exactly once per
    // record; the HCTCAdvance amount and the count of months print only on the first line.
    l.lines = {
        line(0.18, {one(At(0, Value("NameControl"))), one(At(0.60, Address(1))),
                    one(At(3.02, Tin())), one(RightAt(4.64, AmountWithDollar("HCTCAdvance"))),
                    one(At(4.78, Value("Months"))), monthPair(0)}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.60, Address(2))), one(At(3.02, Text("Apt. "))),
                    one(At(3.31, Value("Apartment"))), monthPair(1)}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.60, Address(3))),
                    monthPair(2)}),
        line(0.18, {one(At(0, ForeignMark(), 10)), one(At(0.60, Address(4))), monthPair(3)}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.60, Address(5))), monthPair(4)}),
        line(0.18, {monthPair(5)}),
    };
    l.separator = 0.12;
    // The summary starts with the count, the hash and the HCTCAdvance total on the first two rows,
    // and the loop below then appends the twelve monthly totals.
    TReportLine summary =
        line(1.15, {countAndHash(0.60, 2.12, 0.04, 0.22), one(totalAt(4.64, "HCTCAdvance", 0.04))});
    // One row offset per month pair, about 0.18 apart, the last at 0.95 inside the 1.15 summary
    // line.
    const double rows[6] = {0.04, 0.22, 0.40, 0.59, 0.77, 0.95};
    // captionTotal returns a vector, so its two cells are appended one by one; for m = 0 the loop
    // adds Jan at 5.09 and Jul at 6.29, both on row 0.04, with totals ending at 6.24 and 7.45.
    for (int m = 0; m < 6; ++m) {
        for (const TReportCell& cell :
             captionTotal(5.09, months[m], 6.24, Total(months[m]), rows[m]))
            summary.cells.push_back(cell);
        for (const TReportCell& cell :
             captionTotal(6.29, months[m + 6], 7.45, Total(months[m + 6]), rows[m]))
            summary.cells.push_back(cell);
    }
    l.summary = summary;
    return l;
}

// --- 1099-INT ----------------------------------------------------------------------------------

TControlReportLayout interest()
{
    TControlReportLayout l;
    l.formType = ftINT;
    l.className = "TrptINT";
    l.formName = "rptINT";
    l.title = "1099-INT Control Report";
    // Reads the client's RTN field directly: a missing field (null pointer) and an empty value
    // both give the TIN alone; otherwise the text is the TIN, " RTN # " and the number.
    l.clientInfo = [](TReturnReport& r) {
        const QString tin = ClientTin()(r);
        const Field* rtn = r.client().findField(QStringLiteral("RTN"));
        const QString number = rtn ? rtn->asString() : QString();
        return number.isEmpty() ? tin : tin + QStringLiteral(" RTN # ") + number;
    };
    l.sortSubtitles = ControlReportSorts();
    l.columnHeader = {0.18,
                      {CaptionAt(0.01, "Name"), CaptionAt(0.60, "Name and Address"),
                       CaptionAt(3.16, "Taxpayer ID"), CaptionAt(3.97, "Numerical Information")}};
    // Column bounds for 1099-INT: the left column's amounts end at 5.81 and the right column's
    // captions start at 5.86.
    const double a = 3.97, ar = 5.81, b = 5.86, br = 7.46;
    // Six lines per record; the right column carries Foreign tax, the foreign country as bare text
    // under it, Tax-exempt, Priv. Activity and the CUSIP, which is a value right-aligned at br
    // rather than an amount.
    l.lines = {
        line(0.18, {one(At(0, Value("NameControl"))), one(At(0.60, Address(1))),
                    one(At(3.16, Tin())), boxPair(a, "Int. income", ar, Amount("InterestIncome")),
                    boxPair(b, "Foreign tax", br, Amount("ForeignTax"))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.60, Address(2))),
                    one(At(3.16, Flag("SecondTINNotice", "2nd Notice"), 10)),
                    boxPair(a, "Early withdrawal", ar, Amount("Early")),
                    one(At(b, Value("ForeignCountry")))}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.60, Address(3))),
                    one(At(3.16, Text("Apt. "))), one(At(3.45, Value("Apartment"))),
                    boxPair(a, "Int. on bonds", ar, Amount("InterestOnBonds")),
                    boxPair(b, "Tax-exempt", br, Amount("TaxExempt"))}),
        line(0.18, {one(At(0, ForeignMark())), one(At(0.60, Address(4))), one(At(3.16, Cfsp())),
                    boxPair(a, "Federal", ar, Amount("Federal")),
                    boxPair(b, "Priv. Activity", br, Amount("PrivateActivity"))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.60, Address(5))),
                    boxPair(a, "Investment", ar, Amount("Investment")), one(At(b, Text("CUSIP"))),
                    one(RightAt(br, Value("CUSIP")))}),
        line(0.18, {one(At(0.60, Account()))}),
    };
    l.separator = 0.12;
    // Right-column totals end at tr, 7.47, while the record lines' right-column amounts end at br,
    // 7.46.
    const double tr = 7.47;
    // Each summary row matches a record line's row; the foreign country and the CUSIP are text and
    // get no total, so row 0.21 holds Early withdrawal alone and row 0.76 Investment alone.
    l.summary = line(0.95, {countAndHash(0.60, 2.10, 0.03, 0.21),
                            captionTotal(a, "Int. income", ar, Total("InterestIncome"), 0.03),
                            captionTotal(b, "Foreign tax", tr, Total("ForeignTax"), 0.03),
                            captionTotal(a, "Early withdrawal", ar, Total("Early"), 0.21),
                            captionTotal(a, "Int. on bonds", ar, Total("InterestOnBonds"), 0.39),
                            captionTotal(b, "Tax-exempt", tr, Total("TaxExempt"), 0.39),
                            captionTotal(a, "Federal", ar, Total("Federal"), 0.57),
                            captionTotal(b, "Priv. Activity", tr, Total("PrivateActivity"), 0.57),
                            captionTotal(a, "Investment", ar, Total("Investment"), 0.76)});
    return l;
}

// --- 1099-LTC ----------------------------------------------------------------------------------

TControlReportLayout ltc()
{
    TControlReportLayout l;
    l.formType = ftLTC;
    l.className = "TrptLTC";
    l.formName = "rptLTC";
    l.title = "1099-LTC Control Report";
    l.clientInfo = ClientTin();
    l.sortSubtitles = ControlReportSorts({{"IX_NAME1", 547}});
    l.columnHeader = {0.18,
                      {CaptionAt(0.01, "Name"), CaptionAt(0.52, "Policyholder"),
                       CaptionAt(2.60, "Taxpayer ID"), CaptionAt(3.45, "Insured"),
                       CaptionAt(5.21, "SS Number"), CaptionAt(6.05, "Gross LTC"),
                       CaptionAt(6.84, "Acc Death")}};
    // The insured's address is named by the Ins-prefixed fields, with zipExt left null so no ZIP
    // extension field is named; the record lines print Address(6) to Address(10) in the Insured
    // column at 3.45, beside the policyholder's Address(1) to Address(5).
    TAddressFields insured;
    insured.name1 = "InsName1";
    insured.name2 = "InsName2";
    insured.street = "InsStreet";
    insured.street2 = "InsStreet2";
    insured.street3 = "InsStreet3";
    insured.city = "InsCity";
    insured.state = "InsState";
    insured.zip = "InsZip";
    insured.zipExt = nullptr;
    insured.zip5 = true;
    l.secondAddress = insured;
    // The insured's TIN is always formatted as an SSN from InsTIN, following the report's
    // dash-suppression setting.
    const TReportValue insuredTin = [](TReturnReport& r) {
        return FormatTIN(QStringLiteral("SSN"), r.text(QStringLiteral("InsTIN")),
                         r.suppressDashes());
    };
    // Reimbursed is checked first, so a return with both flags set shows Reimbursed; neither flag
    // gives an empty cell.
    const TReportValue payment = [](TReturnReport& r) {
        if (r.flag(QStringLiteral("Reimbursed")))
            return QStringLiteral("Reimbursed");
        return r.flag(QStringLiteral("PerDiem")) ? QStringLiteral("Per Diem") : QString();
    };
    // Terminal wins over Chronic; the trailing space lets the certification follow, so a chronic
    // return with a valid Certified date reads "Chronically ill Certified " then the date as
    // MM/dd/yyyy, while a missing field or invalid date leaves only the illness words.
    const TReportValue illness = [](TReturnReport& r) {
        QString text;
        if (r.flag(QStringLiteral("Terminal")))
            text = QStringLiteral("Terminally ill ");
        else if (r.flag(QStringLiteral("Chronic")))
            text = QStringLiteral("Chronically ill ");
        // Certified is looked up through r.returns() rather than r.text or r.flag, and a null
        // result is treated as no date.
        const Field* certified = r.returns().findField(QStringLiteral("Certified"));
        const QDate date = certified ? certified->asDate() : QDate();
        if (date.isValid())
            text += QStringLiteral("Certified ") + date.toString(QStringLiteral("MM/dd/yyyy"));
        return text;
    };
    l.lines = {
        line(0.18, {one(At(0, Value("NameControl"))), one(At(0.52, Address(1))),
                    one(At(2.60, Tin())), one(At(3.45, Address(6))), one(At(5.21, insuredTin)),
                    one(RightAt(6.69, Amount("Box1"))), one(RightAt(7.47, Amount("Box2")))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.52, Address(2))), one(At(2.60, Text("Apt. "))),
                    one(At(2.88, Value("Apartment"))), one(At(3.45, Address(7))),
                    one(At(5.21, payment, 10))}),
        line(0.18,
             {one(At(0, CorrectionMark("COR-G", "COR-C"))), one(At(0.52, Address(3))),
              one(At(3.45, Address(8))), one(At(5.21, Flag("Qualified", "Qual. contract"), 10))}),
        line(0.36,
             {one(At(0, ForeignMark(), 10)), one(At(0.52, Address(4))), one(At(3.45, Address(9))),
              one(At(5.21, illness, 10)), one(Below(At(0, DeliveryPoint()), 0.18)),
              one(Below(At(0.52, Address(5)), 0.18)), one(Below(At(3.45, Address(10)), 0.18))}),
        line(0.18, {one(At(0.52, Account(true)))}),
    };
    l.separator = 0.10;
    // The count names policyholders; the Box 1 and Box 2 totals end at 6.71 and 7.49, beside the
    // record amounts ending at 6.69 and 7.47.
    l.summary = line(0.40, {countAndHash(0.52, 2.21, 0.03, 0.21, QStringLiteral("policyholders")),
                            one(totalAt(6.71, "Box1", 0.03)), one(totalAt(7.49, "Box2", 0.03))});
    return l;
}

} // namespace

// The five layouts are built once, on the first call, in a function-local static and returned by
// reference in the order MISC, G, H, INT, LTC; the reference stays valid for the rest of the
// program.
const std::vector<TControlReportLayout>& ControlReportLayouts1099()
{
    static const std::vector<TControlReportLayout> rows = {misc(), g(), h(), interest(), ltc()};
    return rows;
}

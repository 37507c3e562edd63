// The 1099-R's control report and register rows: one column of boxes, a column of indicators
// and state ids, and the state and local rows under the record. Positions are inches from the
// left margin; a right-aligned amount names where it ends.
#include "core/FormTypeTable.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/RegisterListing.h"

using namespace RV;
using namespace Cells1099;

namespace {

// "(25%)" beside an amount: the percentage as the field shows it, zero too.
TReportValue percentOf(const char* field)
{
    // The lambda captures the field name as a QString, so the value it returns keeps no pointer to
    // the caller's text. Trimming removes padding before the brackets go on: " 25 " prints
    // "(25%)". A blank field still prints "(%)", because nothing is tested.
    return [name = QString::fromLatin1(field)](TReturnReport& r) {
        return QStringLiteral("(") + r.text(name).trimmed() + QStringLiteral("%)");
    };
}

// The state and its payer's id, "CA/123456789", or nothing without an id.
TReportValue stateIdOf(const char* state, const char* number)
{
    return [state = QString::fromLatin1(state),
            number = QString::fromLatin1(number)](TReturnReport& r) {
        // Only the id is tested. A blank id empties the cell even when a state is present, while
        // an id with a blank state prints "/123456789".
        const QString id = r.text(number).trimmed();
        return id.isEmpty() ? QString() : r.text(state).trimmed() + QLatin1Char('/') + id;
    };
}

// A locality's name as the report shows it: each word capitalised.
TReportValue properCase(const char* field)
{
    return [name = QString::fromLatin1(field)](TReturnReport& r) {
        // Lowering the whole text first means only word starts come out upper case: "SAN JOSE"
        // becomes "san jose" and then "San Jose".
        QString text = r.text(name).toLower();
        bool start = true;
        for (QChar& c : text) {
            if (start && c.isLetter())
                c = c.toUpper();
            // Any character that is not a letter or digit starts a new word, so "o'brien" gives
            // "O'Brien". A digit ends the start state without raising anything, so "3rd" stays
            // "3rd".
            start = !c.isLetterOrNumber();
        }
        return text;
    };
}

// With always set, the prefix prints even for a blank field, as on the DIST CODE line, giving
// "DIST CODE = ". Without it, a blank field leaves the cell empty, as the Roth year does.
TReportValue prefixed(const char* prefix, const char* field, bool always)
{
    return [prefix = QString::fromLatin1(prefix), name = QString::fromLatin1(field),
            always](TReturnReport& r) {
        const QString value = r.text(name).trimmed();
        return always || !value.isEmpty() ? prefix + value : QString();
    };
}

// One state's row under the record: state, tax, distribution, locality and its two amounts.
std::vector<TReportCell> stateRow(int which)
{
    // Only 1 picks the first set of fields; any other number, not just 2, picks the second.
    const bool first = which == 1;
    // These cells sit directly under the headings row built in Form1099RControlReport. For
    // example, the state tax amount ends at 0.89, just past " State Tax " at 0.30, and the
    // locality text starts at 1.82 under " Locality " at 1.84.
    return {At(0.01, Value(first ? "State1" : "State2"), 8),
            RightAt(0.89, Amount(first ? "State1Tax" : "State2Tax")),
            RightAt(1.71, Amount(first ? "State1Dist" : "State2Dist")),
            At(1.82, properCase(first ? "Local1" : "Local2"), 8),
            RightAt(3.02, Amount(first ? "Local1Tax" : "Local2Tax")),
            RightAt(3.82, Amount(first ? "Local1Dist" : "Local2Dist"))};
}

} // namespace

// Each call builds and returns a fresh layout by value, filling the page header, the column
// captions, nine record lines and the summary.
TControlReportLayout Form1099RControlReport()
{
    TControlReportLayout l;
    l.formType = ftR;
    l.className = "TrptR";
    l.formName = "rptR";
    // The page header's title and the preview's caption keep the two blanks they have always
    // had on this report.
    l.title = "1099-R  Control Report";
    l.clientInfo = ClientTin();
    l.sortSubtitles = ControlReportSorts();
    l.columnHeader = {0.18,
                      {CaptionAt(0.01, "Name"), CaptionAt(0.59, "Name and Address", 14),
                       CaptionAt(3.07, "Taxpayer ID"),
                       CaptionAt(3.97, QString(10, u' ') + QStringLiteral("Numerical Information") +
                                           QString(9, u' ')),
                       CaptionAt(6.16, "Indicators/State ID", 2)}};
    // a is where each box caption starts and ar is where its amount ends; every boxPair line and
    // captionTotal below uses both. ind is the indicator column, the same 6.16 as the
    // "Indicators/State ID" caption.
    const double a = 3.96, ar = 6.07, ind = 6.16;
    // These eight names are exactly the fields whose Total cells the summary prints, so a field
    // added here needs its own captionTotal as well.
    l.summedFields = {"Gross",    "Taxable",   "Capital", "Federal",
                      "Employee", "NetUnreal", "Other",   "TotalEmployee"};
    std::vector<TReportCell> headings = {
        Rule(0.01, 3.81, 0.16),        At(0.01, Text("ST"), 8),
        At(0.30, Text(" State Tax ")), At(1.05, Text(" State Dist. ")),
        At(1.84, Text(" Locality ")),  At(2.47, Text("Local Tax")),
        At(3.20, Text("Local Dist.")),
    };
    // Each line is a height and a list of cell vectors. one() wraps a single cell, while boxPair,
    // headings and stateRow supply several at once. Address parts 1 to 5 run down the first five
    // lines in order.
    l.lines = {
        line(0.18, {one(At(0, Value("NameControl"))), one(At(0.59, Address(1))),
                    one(At(3.07, Tin())), boxPair(a, "Box 1", ar, Amount("Gross")),
                    one(At(ind, Flag("TotalDist", "TOTAL DISTRIBUTION")))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.59, Address(2))), one(At(3.07, Text("Apt. "))),
                    one(At(3.35, Value("Apartment"))), boxPair(a, "Box 2a", ar, Amount("Taxable")),
                    one(At(ind, Flag("TaxableNotDetermined", "NOT DETERMINED")))}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.59, Address(3))),
                    one(At(3.07, Cfsp())), boxPair(a, "Box 3", ar, Amount("Capital")),
                    one(At(ind, prefixed("1st YR ROTH = ", "RothDate", false)))}),
        line(0.18, {one(At(0, ForeignMark())), one(At(0.59, Address(4))),
                    boxPair(a, "Box 4", ar, Amount("Federal"))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.59, Address(5))),
                    boxPair(a, "Box 5", ar, Amount("Employee")),
                    one(At(ind, prefixed("DIST CODE = ", "DistCode", true)))}),
        line(0.18, {one(At(0.59, Account())), boxPair(a, "Box 6", ar, Amount("NetUnreal")),
                    one(At(ind, Flag("IRASEP", "IRA/SEP/SIMPLE")))}),
        line(0.18, {headings, boxPair(a, "Box 8", ar, Amount("Other")),
                    one(At(4.31, percentOf("OtherPct")))}),
        line(0.18, {stateRow(1), boxPair(a, "Box 9a,b", ar, Amount("TotalEmployee")),
                    one(At(4.48, percentOf("YourPct"))),
                    one(At(ind, stateIdOf("State1", "PayerState1Number")))}),
        line(0.18, {stateRow(2), one(At(ind, stateIdOf("State2", "PayerState2Number")))}),
    };
    l.separator = 0.09;
    // The row arguments step down by about 0.18, from 0.03 for Box 1 to 1.30 for Box 9b. The last
    // total therefore ends near 1.48, inside the summary's 1.50 height.
    l.summary = line(1.50, {countAndHash(0.59, 2.08, 0.46, 0.65),
                            captionTotal(a, "Box 1", ar, Total("Gross"), 0.03),
                            captionTotal(a, "Box 2a", ar, Total("Taxable"), 0.21),
                            captionTotal(a, "Box 3", ar, Total("Capital"), 0.39),
                            captionTotal(a, "Box 4", ar, Total("Federal"), 0.57),
                            captionTotal(a, "Box 5", ar, Total("Employee"), 0.76),
                            captionTotal(a, "Box 6", ar, Total("NetUnreal"), 0.94),
                            captionTotal(a, "Box 8", ar, Total("Other"), 1.12),
                            captionTotal(a, "Box 9b", ar, Total("TotalEmployee"), 1.30)});
    return l;
}

TRegisterRow Form1099RRegisterRow()
{
    // Designated initialisers must follow TRegisterRow's member order, and any member not named
    // keeps its default.
    return {.formType = ftR,
            .className = "TrptRRegister",
            .formName = "rptRRegister",
            .title = "1099-R Register Listing",
            .countAt = 1.84,
            .ownSortSubtitles = {{"IX_DEFAULT", 529}},
            .apartmentAt = 5.79};
}

#pragma once

#include "ReturnReport.h"

#include "db/Table.h"

#include <QDate>
#include <optional>

// A range of dates on one field that a control report may be narrowed to, as its window's
// dialog asks for it first (1098-C: the dates of contribution and of sale).
struct TDateRangeGroup
{
    const char* caption = "";  // the dialog's group (" Date of &Contribution ")
    const char* field = "";    // the date field ("Box1")
    const char* subtitle = ""; // the report's words before the group's range ("Contributions ")
    const char* invalid = "";  // the refusal of a To before its From
    const char* fromWord = "From ";
    const char* toWord = "To ";
};
struct TDateRanges
{
    const char* caption = ""; // the dialog's caption
    std::vector<TDateRangeGroup> groups;
    const char* noneFound = ""; // the refusal when no return lies within the ranges
    int help = 0;
    // The refusal names the first group's range after its text (W-2G: "No activity found "
    // and the dates).
    bool noneFoundNamesRange = false;
    // A choice of the dialog that narrows the report to the recipient of the window's current
    // return, by its TIN as a bound condition (W-2G: " Check for the Selected Winner Only "),
    // and the report's line for it; none when the caption is null.
    const char* oneRecipientCaption = nullptr;
    const char* oneRecipientLine = "";
};
// One group's bounds as chosen: none, one or both.
struct TDateBounds
{
    std::optional<QDate> from, to;
};
// The filter conditions of the chosen bounds, each date a bound value of its field, in the
// groups' order.
std::vector<FilterCondition> DateRangeConditions(const TDateRanges& ranges,
                                                 const std::vector<TDateBounds>& bounds);
// A group's range as the report shows it: "d1 - d2" (d1 alone for one day), the from or to
// word and its date, or empty; dates as "MM/dd/yyyy".
QString DateRangeText(const TDateRangeGroup& group, const TDateBounds& bounds);
// The report's subtitle: "Complete Listing" without a range, else each group's words and range,
// the last group first ("Sales 03/01/2010, Contributions From 01/01/2010").
QString DateRangeSubtitle(const TDateRanges& ranges, const std::vector<TDateBounds>& bounds);

// The row of one control report: what a member of the family prints and sums. The family
// rules are the class's; a member is its row.
struct TControlReportLayout
{
    int formType = -1;
    const char* className = ""; // the member's name, "TrptMISC"
    const char* formName = "";  // its instance, "rptMISC"
    const char* title = "";     // "1099-MISC Control Report"
    TReportValue clientInfo;    // the page header's client information line
    TAddressFields address;     // lines 1-5 of the record block
    bool trimAddress = true;    // address lines 1 to 4 trimmed
    const char* hashField = "TIN";
    std::vector<TSortSubtitle> sortSubtitles;
    TReportLine columnHeader;
    std::vector<TReportLine> lines; // the record block, the first line the detail band
    double separator = 0.09;        // the grey rule under each record block; 0 for none
    // What the grey rule carries (the account line of 5498-ESA and 5498-SA); none by default.
    std::vector<TReportCell> separatorCells;
    std::optional<TAddressFields> secondAddress; // lines 6-10 (the insured of a 1099-LTC)
    QStringList summedFields;       // the running totals, in order; empty: the descriptor's sums
    std::vector<TNamedSum> ownSums; // totals that are not one field's
    TReportLine summary;
    // The dates its window asks for before it runs; none: every return.
    std::optional<TDateRanges> dateRanges;
};

// A control report: every return of the window's table in its current order, with the
// recipient's address block, TIN and amounts, then the count, the hash of TINs and one total
// per summed field. Voided returns print and count but add nothing to the totals and the hash.
class TControlReport : public TReturnReport
{
public:
    TControlReport(const TControlReportLayout& layout, Table& returns, Table& client);
    const TControlReportLayout& layout() const { return m_layout; }

private:
    const TControlReportLayout& m_layout;
};

// The control report rows of the return types that have one so far; nullptr for another type.
// A type's row registers itself: its file in its family's folder (`1099/ControlReport1099G.cpp`)
// defines `TControlReportLayout <Type>ControlReport()` at the start of a line, and the build
// lists every such function (cmake/FunctionList.cmake).
const TControlReportLayout* ControlReportLayout(int formType);
// The client information lines of the family: "Taxpayer ID " with the trimmed TIN (the model),
// "TIN " with the TIN as formatted (the other members).
TReportValue ClientTaxpayerId();
TReportValue ClientTin();
// The sort subtitles of the control reports, before a member's changes.
std::vector<TSortSubtitle> ControlReportSorts(std::vector<TSortSubtitle> changes = {});

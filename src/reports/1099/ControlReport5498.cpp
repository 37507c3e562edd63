// The control reports and register rows of 5498, 5498-ESA and 5498-SA. Positions are inches
// from the left margin; a right-aligned amount names where it ends.
#include "core/FormTypeTable.h"
#include "db/Table.h"
#include "forms/DateFacts.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/RegisterListing.h"

using namespace RV;
using namespace Cells1099;

namespace {

// "Box n" at x with its amount ending at right.
std::vector<TReportCell> box(double x, const char* caption, double right, const char* field)
{
    // box turns the caption into a QString and wraps the field in Amount, so a row names a box in
    // one call. Box 12a and Box 14b call boxPair directly because their values are not amounts.
    return boxPair(x, QString::fromLatin1(caption), right, Amount(field));
}

// A summary total with its caption.
std::vector<TReportCell> total(double x, const char* caption, double right, const char* field,
                               double row)
{
    // row is passed to captionTotal as the total's offset down the summary, as the callers' rising
    // 0.03 to 0.94 show.
    return captionTotal(x, caption, right, Total(field), row);
}

// Box 7: the kind of IRA of the last of its flags that is set.
QString kindOfIra(TReturnReport& r)
{
    // Later flags overwrite earlier ones. With IRAInd and RothIRAInd both set, the loop ends on
    // "[ROTH" and prints "[ROTH IRA]". With no flag set, the kind stays empty and nothing prints,
    // rather than " IRA]".
    QString kind;
    const std::pair<const char*, const char*> kinds[] = {{"IRAInd", "[TRADITIONAL"},
                                                         {"SEPInd", "[SEP"},
                                                         {"SIMPLEInd", "[SIMPLE"},
                                                         {"RothIRAInd", "[ROTH"}};
    for (const auto& [field, word] : kinds)
        if (r.flag(QString::fromLatin1(field)))
            kind = QString::fromLatin1(word);
    return kind.isEmpty() ? QString() : kind + QStringLiteral(" IRA]");
}

// Box 12a's date; nothing for no date.
QString rmdDate(TReturnReport& r)
{
    // The pointer is tested before IsNoDate, so a missing Box12a field and an empty date both
    // print nothing. A set date prints with a four-digit year.
    const Field* date = r.returns().findField(QStringLiteral("Box12a"));
    return date && !IsNoDate(*date) ? date->asDate().toString(QStringLiteral("MM/dd/yyyy"))
                                    : QString();
}

// A prefix and a field when the field is not blank.
TReportValue Prefixed(const char* prefix, const char* field)
{
    // Unlike prefixed in the 1099-R report, only the blank test trims; the value is appended as
    // stored. A Box13b of " 5" prints "YEAR:  5".
    const QString text = QString::fromLatin1(prefix);
    const QString name = QString::fromLatin1(field);
    return [text, name](TReturnReport& r) {
        const QString value = r.text(name);
        return value.trimmed().isEmpty() ? QString() : text + value;
    };
}

} // namespace

TControlReportLayout Form5498ControlReport()
{
    TControlReportLayout l;
    l.formType = ft5498;
    l.className = "Trpt5498";
    l.formName = "rpt5498";
    l.title = "5498 Control Report";
    l.clientInfo = ClientTin();
    l.sortSubtitles = ControlReportSorts({{"IX_NAME1", 544}});
    l.columnHeader = {
        0.18,
        {CaptionAt(0.01, "Name"), CaptionAt(0.60, "Name and Address", 10),
         CaptionAt(3.09, "Taxpayer ID"),
         CaptionAt(3.91, QString(27, QLatin1Char(' ')) + QStringLiteral("Numerical Information") +
                             QString(26, QLatin1Char(' ')))}};
    // L and R are where the left and right box captions start, and LR and RR are where their
    // amounts end. The header's "Numerical Information" caption also starts at L.
    constexpr double L = 3.91, LR = 5.56, R = 5.73, RR = 7.41;
    l.lines = {
        line(0.18,
             {one(At(0, Value("NameControl"))), one(At(0.60, Address(1))), one(At(3.09, Tin())),
              box(L, "Box 1", LR, "IRA"), box(R, "Box 2", RR, "Rollover")}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.60, Address(2))), one(At(3.09, Text("Apt. "))),
                    one(At(3.37, Value("Apartment"))), box(L, "Box 3", LR, "RothIRAConversion"),
                    box(R, "Box 4", RR, "Rechar")}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.60, Address(3))),
                    one(At(3.09, Cfsp())), box(L, "Box 5", LR, "FairMarket"),
                    box(R, "Box 6", RR, "LifeInsurance")}),
        line(0.18, {one(At(0, ForeignMark())), one(At(0.60, Address(4))), one(At(L, kindOfIra)),
                    box(R, "Box 8", RR, "SEP")}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.60, Address(5))),
                    box(L, "Box 9", LR, "SIMPLE"), box(R, "Box 10", RR, "RothIRA")}),
        line(0.18, {one(At(0.60, Account())), boxPair(L, QStringLiteral("Box 12a"), LR, rmdDate),
                    box(R, "Box 12b", RR, "Box12b")}),
        line(0.18, {box(L, "Box 13a", LR, "Box13a"), one(At(R, Prefixed("YEAR: ", "Box13b"))),
                    one(RightAt(RR, Prefixed("CODE: ", "Box13c")))}),
        line(0.18, {one(At(0.60, Flag("RMDInd", "REQUIRED MINIMUM DISTRIBUTION FOR 2011"))),
                    box(L, "Box 14a", LR, "Box14a"),
                    boxPair(R, QStringLiteral("Box 14b"), RR, Value("Box14b"))}),
    };
    l.separator = 0.01;
    constexpr double TR = 7.40;
    // Totals pair up on the same row offsets, 0.03 to 0.94. The right column's order differs from
    // the record lines: Box 8 sits beside Box 9, and Box 10 beside Box 13a.
    l.summary = line(
        1.13,
        {countAndHash(0.60, 2.21, 0.23, 0.43, QStringLiteral("participants")),
         total(L, "Box 1", LR, "IRA", 0.03), total(R, "Box 2", TR, "Rollover", 0.03),
         total(L, "Box 3", LR, "RothIRAConversion", 0.21), total(R, "Box 4", TR, "Rechar", 0.21),
         total(L, "Box 5", LR, "FairMarket", 0.39), total(R, "Box 6", TR, "LifeInsurance", 0.39),
         total(L, "Box 9", LR, "SIMPLE", 0.57), total(R, "Box 8", TR, "SEP", 0.57),
         total(L, "Box 13a", LR, "Box13a", 0.76), total(R, "Box 10", TR, "RothIRA", 0.76),
         total(L, "Box 14a", LR, "Box14a", 0.94), total(R, "Box 12b", TR, "Box12b", 0.94)});
    return l;
}

// This layout has a single amount per column, so its two amounts are right-aligned at 5.47 and
// 7.25 rather than set in box pairs.
TControlReportLayout Form5498EsaControlReport()
{
    TControlReportLayout l;
    l.formType = ft5498ESA;
    l.className = "Trpt5498esa";
    l.formName = "rpt5498esa";
    l.title = "5498-ESA Control Report";
    l.clientInfo = ClientTin();
    l.sortSubtitles = ControlReportSorts({{"IX_NAME1", 580}});
    l.columnHeader = {0.18,
                      {CaptionAt(0.00, "Name"), CaptionAt(0.59, "Name and Address", 14),
                       CaptionAt(3.48, "Taxpayer ID"),
                       CaptionAt(4.30, "Coverdell ESA Contributions"),
                       CaptionAt(6.12, "Rollover Contributions")}};
    l.lines = {
        line(0.18,
             {one(At(0, Value("NameControl"))), one(At(0.59, Address(1))), one(At(3.48, Tin())),
              one(RightAt(5.47, Amount("Box1"))), one(RightAt(7.25, Amount("Box2")))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.59, Address(2))), one(At(3.46, Text("Apt. "))),
                    one(At(3.74, Value("Apartment")))}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.59, Address(3)))}),
        line(0.18, {one(At(0, ForeignMark())), one(At(0.59, Address(4)))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.59, Address(5)))}),
    };
    // The grey strip under each block carries the account line.
    l.separator = 0.18;
    // A separator of 0.18 matches a record line's height, so the account cell in the strip gets a
    // full line.
    l.separatorCells = {At(0.59, Account())};
    l.summary = line(0.40, {countAndHash(0.59, 2.27, 0.03, 0.21, QStringLiteral("beneficiaries")),
                            one(totalAt(5.47, "Box1", 0.03)), one(totalAt(7.25, "Box2", 0.03))});
    return l;
}

// This builds one box column at L with the account-type flags beside it at T, and puts the account
// line in the separator as the 5498-ESA does.
TControlReportLayout Form5498SaControlReport()
{
    TControlReportLayout l;
    l.formType = ft5498SA;
    l.className = "Trpt5498msa";
    l.formName = "rpt5498msa";
    l.title = "5498-SA Control Report";
    l.clientInfo = ClientTin();
    l.sortSubtitles = ControlReportSorts({{"IX_NAME1", 544}});
    l.columnHeader = {0.18,
                      {CaptionAt(0.01, "Name"), CaptionAt(0.57, "Name and Address", 15),
                       CaptionAt(3.39, "Taxpayer ID"), CaptionAt(4.22, "Numerical Information", 4),
                       CaptionAt(5.95, "Type of Account", 6)}};
    // T is the "Type of Account" column, the same 5.95 as its header caption.
    constexpr double L = 4.23, LR = 5.86, T = 5.95;
    l.lines = {
        line(0.18,
             {one(At(0, Value("NameControl"))), one(At(0.57, Address(1))), one(At(3.39, Tin())),
              box(L, "Box 1", LR, "Box1"), one(At(T, Flag("Box6HSA", "HEALTH SAVINGS (HSA)")))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.57, Address(2))), one(At(3.39, Text("Apt. "))),
                    one(At(3.66, Value("Apartment"))), box(L, "Box 2", LR, "Box2"),
                    one(At(T, Flag("Box6Archer", "ARCHER MSA")))}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.57, Address(3))),
                    box(L, "Box 3", LR, "Box3"), one(At(T, Flag("Box6MSA", "MA MSA")))}),
        line(0.18,
             {one(At(0, ForeignMark())), one(At(0.57, Address(4))), box(L, "Box 4", LR, "Box4")}),
        line(0.18,
             {one(At(0, DeliveryPoint())), one(At(0.57, Address(5))), box(L, "Box 5", LR, "Box5")}),
    };
    l.separator = 0.18;
    l.separatorCells = {At(0.57, Account())};
    // Five totals run down the 0.95-tall summary from 0.03 to 0.76, each ending at LR like the
    // line amounts. The count sits on the second and third rows, 0.21 and 0.39.
    l.summary =
        line(0.95, {countAndHash(0.57, 2.16, 0.21, 0.39, QStringLiteral("participants")),
                    total(4.22, "Box 1", LR, "Box1", 0.03), total(4.22, "Box 2", LR, "Box2", 0.21),
                    total(4.22, "Box 3", LR, "Box3", 0.39), total(4.22, "Box 4", LR, "Box4", 0.57),
                    total(4.22, "Box 5", LR, "Box5", 0.76)});
    return l;
}

// The IX_NAME1 ids in these three register rows (544, 580, 544) match the ids passed to
// ControlReportSorts in each form's control report.
TRegisterRow Form5498RegisterRow()
{
    return {.formType = ft5498,
            .className = "Trpt5498Register",
            .formName = "rpt5498Register",
            .title = "5498 Register Listing",
            .nameCaption = "                Participant's Name                ",
            .countCaption = "Total participants recorded:",
            .ownSortSubtitles = {{"IX_DEFAULT", 529}, {"IX_NAME1", 544}}};
}

TRegisterRow Form5498EsaRegisterRow()
{
    return {.formType = ft5498ESA,
            .className = "Trpt5498eRegister",
            .formName = "rpt5498eRegister",
            .title = "5498-ESA Register Listing",
            .nameCaption = "              Beneficiary's Name             ",
            .countCaption = "Total beneficiaries recorded:",
            .ownSortSubtitles = {{"IX_DEFAULT", 529}, {"IX_NAME1", 580}}};
}

TRegisterRow Form5498SaRegisterRow()
{
    return {.formType = ft5498SA,
            .className = "Trpt5498mRegister",
            .formName = "rpt5498mRegister",
            .title = "5498-SA Register Listing",
            .nameCaption = "            Participant's Name           ",
            .countCaption = "Total participants recorded:",
            .ownSortSubtitles = {{"IX_DEFAULT", 529}, {"IX_NAME1", 544}}};
}

// The control report row of the W-2c window: each W-2c in fifteen lines, the employee's corrected
// and previous name and address, SSNs and box-13 marks on the left, every box with its
// previously reported and its corrected amount side by side on the right; then the count, the
// hash of the corrected SSNs and the totals of both columns. A box that stands as reported
// shows and adds nothing. Positions are inches from the left margin; a right-aligned value
// names where it ends.
#include "core/FormTypeTable.h"
#include "core/TinFormat.h"
#include "forms/w2c/W2cRules.h"
#include "reports/ControlReport.h"

namespace {

using namespace RV;

constexpr double BoxCaptionAt = 3.91;
constexpr double PreviousEnd = 6.11;
constexpr double CorrectedEnd = 7.47;

// The boxes in the order of their lines and of the totals: caption and field without its side.
struct BoxRow
{
    const char* caption;
    const char* field;
};
constexpr BoxRow Boxes[15] = {{"Wages", "Wages"},           {"Federal", "Federal"},
                              {"SS Wages", "SSWages"},      {"SS Withheld", "SSTax"},
                              {"MD Wages", "MDWages"},      {"MD Withheld", "MDTax"},
                              {"SS Tips", "SSTips"},        {"Allocated Tips", "AllTips"},
                              {"Advanced EIC", "AdvEIC"},   {"Dependent Care", "DepCare"},
                              {"Nonqual Plans", "Nonqual"}, {"12a)", "B12Amt1"},
                              {"12b)", "B12Amt2"},          {"12c)", "B12Amt3"},
                              {"12d)", "B12Amt4"}};

QString sided(const char* side, const char* field)
{
    return QLatin1String(side) + QLatin1String(field);
}

// "(C) " or "(X) " and the SSN; empty without one.
TReportValue markedSsn(const char* mark, const char* field)
{
    const QString prefix = QLatin1String(mark);
    return [prefix, formatted = Ssn(field)](TReturnReport& r) {
        const QString ssn = formatted(r);
        return ssn.isEmpty() ? QString() : prefix + ssn;
    };
}

// Whether the box of the line (0 to 14) corrects something; a box-12 line is its slot.
bool corrects(TReturnReport& r, int box)
{
    return box < 11 ? TW2cRules::boxCorrects(r.returns(), QLatin1String(Boxes[box].field))
                    : TW2cRules::box12SlotCorrects(r.returns(), box - 10);
}

// A box amount, or for box 12 the slot's code in brackets before it; nothing on either side for
// a box that stands as reported.
TReportValue boxAmount(const char* side, int box)
{
    const QString field = sided(side, Boxes[box].field);
    if (box < 11)
        return [field, box](TReturnReport& r) {
            return corrects(r, box) ? ReportAmountText(r.money(field)) : QString();
        };
    const QString code = sided(side, "B12Code") + QString::number(box - 10);
    return [field, code, box](TReturnReport& r) {
        if (!corrects(r, box))
            return QString();
        const QString value = r.text(code);
        const QString amount = ReportAmountText(r.money(field));
        return value.trimmed().isEmpty() ? amount
                                         : QLatin1Char('[') + value + QStringLiteral("] ") + amount;
    };
}

// The total of a box's side: the amounts of the boxes that correct something.
TNamedSum boxSum(const char* side, int box)
{
    const QString field = sided(side, Boxes[box].field);
    return {field, [field, box](TReturnReport& r) {
                return corrects(r, box) ? r.money(field).raw() : qint64(0);
            }};
}

// A box-14 line of one side, when the line corrects something.
TReportValue otherLine(const char* side, int line)
{
    const QString field = QStringLiteral("B14Line%1").arg(line);
    const QString value = QLatin1String(side) + field;
    return [field, value](TReturnReport& r) {
        return TW2cRules::boxCorrects(r.returns(), field) ? r.text(value) : QString();
    };
}

TReportCell left(double x, TReportValue value, double points = 9)
{
    return At(x, std::move(value), points);
}

TReportCell underlined(TReportCell cell)
{
    cell.underline = true;
    return cell;
}

// The box-13 mark of one side: "X" when set and the mark corrects something.
TReportCell mark(double x, const char* side, const char* field)
{
    const QString name = QLatin1String(field);
    const QString sidedName = sided(side, field);
    return At(
        x,
        [name, sidedName](TReturnReport& r) {
            return TW2cRules::boxCorrects(r.returns(), name) && r.flag(sidedName)
                       ? QStringLiteral("X")
                       : QString();
        },
        8);
}

} // namespace

TControlReportLayout FormW2cControlReport()
{
    TControlReportLayout l;
    l.formType = ftW2C;
    l.className = "TrptW2c";
    l.formName = "rptW2c";
    l.title = "W-2c Control Report";
    l.clientInfo = ClientTin();
    l.sortSubtitles = {
        {"IX_DEFAULT", 529}, {"IX_TIN", 530}, {"IX_STATE", 567}, {"IX_ZIP", 576}, {"IX_NAME", 552}};
    l.columnHeader = {0.21,
                      {CaptionAt(0.01, QStringLiteral("Employee Name and Address")),
                       CaptionAt(2.62, QStringLiteral("SS Number")),
                       CaptionAt(3.92, QStringLiteral("Form W-2 Box  ")),
                       CaptionAt(5.57, QStringLiteral("Previous")),
                       underlined(RightAt(CorrectedEnd, Text(QStringLiteral("Corrected")), 10))}};
    l.address.name1 = "EmployeeFullName";
    l.address.name2 = "EmployeePFullName";
    l.address.street3 = "ForeignStatePostalCC";
    l.address.bracketName2 = true;
    l.address.closeUpEveryLine = true;
    l.hashField = "SSN";

    // The left part of each line; the box columns follow below.
    TReportCell name = left(0.01, Address(1));
    name.width = 2.41;
    std::vector<std::vector<TReportCell>> lefts = {
        {name, At(2.47, markedSsn("(C) ", "SSN")), At(4.39, Value("Year"))},
        {left(0.01, Address(2)), At(2.47, markedSsn("(X) ", "IncorrectSSN"))},
        {left(0.01, Address(3))},
        {left(0.01, Address(4))},
        {left(0.01, Address(5))},
        {left(0.01, Value("ForeignCountry"))},
        {left(0.01, Flag("CorrectedSSNorName", QStringLiteral("[CORRECTED SSN OR NAME]")), 8)},
        {left(0.01, VoidMark(QStringLiteral("*** V O I D ***")), 8),
         underlined(At(1.59, Text(QStringLiteral("Previous")))),
         underlined(At(2.83, Text(QStringLiteral("Corrected"))))},
        {left(0, Text(QStringLiteral("Statutory employee"))), mark(1.76, "P", "STA"),
         mark(3.06, "C", "STA"), Rule(0.05, 7.32, 0.17)},
        {left(0, Text(QStringLiteral("Retirement plan"))), mark(1.76, "P", "RET"),
         mark(3.06, "C", "RET")},
        {left(0, Text(QStringLiteral("Third-party sick pay"))), mark(1.76, "P", "TPS"),
         mark(3.06, "C", "TPS")},
        {},
    };
    for (int line = 1; line <= 3; ++line) {
        const QString n = QString::number(line);
        lefts.push_back({left(0, Text(QStringLiteral("Other line ") + n)),
                         At(1.39, otherLine("P", line)), At(2.64, otherLine("C", line))});
    }
    for (int box = 0; box < 15; ++box) {
        std::vector<TReportCell> cells = lefts[std::size_t(box)];
        cells.push_back(At(BoxCaptionAt, Text(QLatin1String(Boxes[box].caption))));
        cells.push_back(RightAt(PreviousEnd, boxAmount("P", box)));
        cells.push_back(RightAt(CorrectedEnd, boxAmount("C", box)));
        l.lines.push_back({0.18, cells});
    }
    l.separator = 0.17;

    for (const char* side : {"P", "C"})
        for (int box = 0; box < 15; ++box)
            l.ownSums.push_back(boxSum(side, box));
    std::vector<TReportCell> summary = {
        At(0, Text(QStringLiteral("Total employees:"))), At(1.02, Count()),
        At(1.56, Text(QStringLiteral("Hash of (C) SSN:"))), At(2.58, Hash())};
    for (int box = 0; box < 15; ++box) {
        const double top = 0.18 * box;
        summary.push_back(Below(At(BoxCaptionAt, Text(QLatin1String(Boxes[box].caption))), top));
        for (const auto& [side, end] : {std::pair{"P", PreviousEnd}, std::pair{"C", CorrectedEnd}})
            summary.push_back(Below(RightAt(end, TotalOf({sided(side, Boxes[box].field)})), top));
    }
    l.summary = {2.75, summary};
    return l;
}

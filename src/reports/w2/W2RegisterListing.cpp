/*
 * Builds the W-2 register listing, which shows each W-2 as a detail line and a child line beneath
 * it, then a summary with a count and an SSN hash. The constructor fills the base register's page
 * header, column header, detail band with its child band, and summary band. Each cell holds a
 * value that is read from the current record through the TReturnReport passed at print time, so
 * the helpers here return lambdas rather than text. wide() fixes a cell's width so long names and
 * addresses stay inside their column.
 */
#include "W2RegisterListing.h"

#include "core/TextFields.h"
#include "core/TinFormat.h"
#include "reports/ControlReport.h"

namespace {

using namespace RV;

// The city line with the delivery point; abroad the province line and the country code.
TReportValue cityLine()
{
    // The Foreign flag is tested first, so a foreign record never prints City, State, Zip or the
    // delivery point, even when those fields hold data.
    return [](TReturnReport& r) {
        if (r.flag(QStringLiteral("Foreign")))
            return r.text(QStringLiteral("ForeignStatePostalCC")) + QStringLiteral(" (") +
                   r.text(QStringLiteral("CountryCode")) + QLatin1Char(')');
        // The " DP: " label is appended even when DeliveryPoint is empty.
        return CityStateZip40(r.text(QStringLiteral("City")), r.text(QStringLiteral("State")),
                              r.text(QStringLiteral("Zip")), r.text(QStringLiteral("ZipExt"))) +
               QStringLiteral(" DP: ") + r.text(QStringLiteral("DeliveryPoint"));
    };
}

// The SSN as the W-2 prints it: "APPLIED FOR", or blank for third-party sick pay.
TReportValue ssn()
{
    return [](TReturnReport& r) {
        // FormatTINForPrint chooses between the formatted TIN, "APPLIED FOR" and blank from the
        // TIN type and the two flags. Dashes follow the report's suppressDashes setting, not a
        // field of the record.
        return FormatTINForPrint(r.text(QStringLiteral("TINType")), r.text(QStringLiteral("TIN")),
                                 r.flag(QStringLiteral("ThirdPartySickPay")),
                                 r.flag(QStringLiteral("AppliedFor")), r.suppressDashes());
    };
}

// All callers use it for 8-point detail text whose column would otherwise be overrun by the next
// cell.
TReportCell wide(double x, double width, TReportValue value)
{
    TReportCell cell = At(x, std::move(value), 8);
    cell.width = width;
    return cell;
}

} // namespace

TrptW2Register::TrptW2Register(Table& returns, Table& client)
    : TrptRegister(FormName(), QStringLiteral("W-2 Register Listing"), returns, client)
{
    // Unlike the W-2c listings, this one maps IX_CONTROL as well, matching its control-number
    // column.
    sortSubtitles = {{"IX_DEFAULT", 529}, {"IX_TIN", 530}, {"IX_CONTROL", 551},
                     {"IX_STATE", 567},   {"IX_ZIP", 576}, {"IX_NAME", 552}};
    BuildPageHeader(9, ClientTaxpayerId());
    Report.columnHeader = Band(
        TReportBand::Kind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"),
        {0.18,
         {CaptionAt(0, "Control No", 0, 9), CaptionAt(0.73, " Employee's Name & Location ", 0, 9),
          CaptionAt(2.94, "SS Number", 0, 9), CaptionAt(3.75, "Address", 24, 9),
          CaptionAt(6.65, "ST", 0, 9), CaptionAt(6.90, " Locality ", 0, 9)}});
    // The first line holds the control number, name, SSN, street and the first state and locality
    // slots. Its columns line up with the caption positions above.
    Report.detail =
        Band(TReportBand::Kind::Detail, QStringLiteral("DetailBand1"),
             {0.18,
              {wide(0, 0.66, Value("Control")), wide(0.73, 2.16, Value("EmployeeFullName")),
               At(2.94, ssn(), 8), wide(3.75, 2.86, Value("Street")), At(6.65, Value("State1"), 8),
               At(6.93, Value("Local1"), 8)}});
    // The second line places the void mark under the control number, the second street line under
    // the name and the city line under the address. It also holds the second state and locality
    // slots.
    Report.detail.children.push_back(Band(
        TReportBand::Kind::Child, QStringLiteral("ChildBand1"),
        {0.21,
         {At(0, VoidMark(), 8), wide(0.73, 2.16, Value("Street2")), wide(3.75, 2.86, cityLine()),
          At(6.65, Value("State2"), 8), At(6.93, Value("Local2"), 8)}}));
    // The 0.42-inch band holds the count line and, 0.22 inch lower, the hash line.
    Report.summary =
        Band(TReportBand::Kind::Summary, QStringLiteral("SummaryBand1"),
             {0.42,
              {At(0.73, Text(QStringLiteral("Total employees recorded:")), 8), At(2.10, Count(), 8),
               Below(At(0.73, Text(QStringLiteral("Hash of social security:")), 8), 0.22),
               Below(At(2.10, Hash(true), 8), 0.22)}});
}

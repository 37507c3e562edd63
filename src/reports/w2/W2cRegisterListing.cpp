/*
 * Builds the W-2c register listing. The detail line shows year, name, SSN and street. A child band
 * beneath it carries the void mark, the previous name, the incorrect SSN, the city line and the
 * foreign country. The summary holds the count and the hash of the SSN field. enclosed() wraps a
 * value in brackets only when it has visible text, so a blank previous name or incorrect SSN
 * leaves no empty brackets.
 */
#include "W2cRegisterListing.h"

#include "core/TinFormat.h"
#include "reports/ControlReport.h"

namespace {

using namespace RV;

// Abroad the province and postal code take the places of the state and the ZIP.
TReportValue cityLine()
{
    return [](TReturnReport& r) {
        const bool foreign = r.flag(QStringLiteral("Foreign"));
        // For a foreign address the ZIP extension is dropped and an empty string is passed in its
        // place.
        return CityStateZip40(
            r.text(QStringLiteral("City")),
            r.text(foreign ? QStringLiteral("ForeignState") : QStringLiteral("State")),
            r.text(foreign ? QStringLiteral("ForeignPostalCode") : QStringLiteral("Zip")),
            foreign ? QString() : r.text(QStringLiteral("ZipExt")));
    };
}

TReportValue enclosed(const QString& open, TReportValue inner, const QString& close)
{
    return [open, inner, close](TReturnReport& r) {
        const QString text = inner(r);
        // A value of only spaces also counts as empty, so "   " yields an empty string rather than
        // "(   )".
        return text.trimmed().isEmpty() ? QString() : open + text + close;
    };
}

} // namespace

TrptW2CRegister::TrptW2CRegister(Table& returns, Table& client)
    : TrptRegister(FormName(), QStringLiteral("W-2c Register Listing"), returns, client)
{
    // The hash covers the SSN printed on the detail line, not IncorrectSSN.
    SetHashField(QStringLiteral("SSN"));
    // A table without an index name is in its natural order.
    sortSubtitles = {{"", 529},         {"IX_DEFAULT", 529}, {"IX_TIN", 530},
                     {"IX_STATE", 567}, {"IX_NAME", 552},    {"IX_ZIP", 576}};
    BuildPageHeader(9, ClientTaxpayerId());
    Report.columnHeader = Band(TReportBand::Kind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"),
                               {0.18,
                                {CaptionAt(0.01, QStringLiteral("Year"), 0, 9),
                                 CaptionAt(0.59, QStringLiteral("Employee's Name"), 14, 9),
                                 CaptionAt(3.36, QStringLiteral("SS Number"), 0, 9),
                                 CaptionAt(4.43, QStringLiteral("Street Address"), 13, 9)}});
    Report.detail = Band(TReportBand::Kind::Detail, QStringLiteral("DetailBand1"),
                         {0.18,
                          {At(0, Value("Year"), 8), At(0.59, Value("EmployeeFullName"), 8),
                           At(3.36, Ssn("SSN"), 8), At(4.43, Value("Street"), 8)}});
    // The band is 0.39 inch tall so the ForeignCountry cell, 0.20 inch below the city line, fits
    // inside it.
    Report.detail.children.push_back(Band(
        TReportBand::Kind::Child, QStringLiteral("ChildBand1"),
        {0.39,
         {At(0, VoidMark(), 8),
          At(0.59, enclosed(QStringLiteral("( "), Value("EmployeePFullName"), QStringLiteral(" )")),
             8),
          At(3.32, enclosed(QStringLiteral("("), Ssn("IncorrectSSN"), QStringLiteral(")")), 8),
          At(4.43, cityLine(), 8), Below(At(4.43, Value("ForeignCountry"), 8), 0.20)}}));
    // The count and hash lines are 0.18 inch apart, and the values start at 1.94 after their
    // labels.
    Report.summary =
        Band(TReportBand::Kind::Summary, QStringLiteral("SummaryBand1"),
             {0.42,
              {At(0.59, Text(QStringLiteral("Total employees recorded:")), 8), At(1.94, Count(), 8),
               Below(At(0.59, Text(QStringLiteral("Hash of social security:")), 8), 0.18),
               Below(At(1.94, Hash(true), 8), 0.18)}});
}

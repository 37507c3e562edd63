// The 1099-LTC's control report and register rows. Positions are inches from the left
// margin; a right-aligned amount names where it ends.
#include "core/FormTypeTable.h"
#include "core/TinFormat.h"
#include "db/Table.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/RegisterListing.h"

#include <QDate>

using namespace RV;
using namespace Cells1099;

TControlReportLayout Form1099LtcControlReport()
{
    TControlReportLayout l;
    l.formType = ftLTC;
    l.className = "TrptLTC";
    l.formName = "rptLTC";
    l.title = "1099-LTC Control Report";
    l.clientInfo = ClientTin();
    // Adds the {"IX_NAME1", 547} sort. The register below also lists this pair in
    // ownSortSubtitles, so both reports carry it.
    l.sortSubtitles = ControlReportSorts({{"IX_NAME1", 547}});
    l.columnHeader = {0.18,
                      {CaptionAt(0.01, "Name"), CaptionAt(0.52, "Policyholder"),
                       CaptionAt(2.60, "Taxpayer ID"), CaptionAt(3.45, "Insured"),
                       CaptionAt(5.21, "SS Number"), CaptionAt(6.05, "Gross LTC"),
                       CaptionAt(6.84, "Acc Death")}};
    // Field names for the insured's address, assigned to l.secondAddress. zipExt is null and zip5
    // is true for this address. The lines print Address(6) through Address(10) at 3.45, under the
    // "Insured" caption.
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
    // Formats InsTIN as an SSN and honours the report's suppressDashes setting. The cell sits
    // under the "SS Number" caption.
    const TReportValue insuredTin = [](TReturnReport& r) {
        return FormatTIN(QStringLiteral("SSN"), r.text(QStringLiteral("InsTIN")),
                         r.suppressDashes());
    };
    // Reimbursed takes precedence: if both flags are set, only "Reimbursed" prints. If neither is
    // set, the result is empty.
    const TReportValue payment = [](TReturnReport& r) {
        if (r.flag(QStringLiteral("Reimbursed")))
            return QStringLiteral("Reimbursed");
        return r.flag(QStringLiteral("PerDiem")) ? QStringLiteral("Per Diem") : QString();
    };
    // Terminal takes precedence over Chronic. The trailing space keeps the illness text apart from
    // the certification text that may follow.
    const TReportValue illness = [](TReturnReport& r) {
        QString text;
        if (r.flag(QStringLiteral("Terminal")))
            text = QStringLiteral("Terminally ill ");
        else if (r.flag(QStringLiteral("Chronic")))
            text = QStringLiteral("Chronically ill ");
        // Certified is read from r.returns() as a date field. A missing field yields an invalid
        // QDate, so no certification text is added. With Chronic set and a valid date, the result
        // reads "Chronically ill Certified " followed by the date in MM/dd/yyyy form.
        const Field* certified = r.returns().findField(QStringLiteral("Certified"));
        const QDate date = certified ? certified->asDate() : QDate();
        if (date.isValid())
            text += QStringLiteral("Certified ") + date.toString(QStringLiteral("MM/dd/yyyy"));
        return text;
    };
    // The fourth line is 0.36 high and uses Below with 0.18 to fit the delivery point, Address(5)
    // and Address(10) as a second row. That leaves five lines in this layout. The correction marks
    // here are "COR-G" and "COR-C", not the "CORR-" pair used by the other forms.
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
    // countAndHash receives an extra "policyholders" argument. Totals end at 6.71 and 7.49, which
    // is 0.02 right of the detail Box1 and Box2 edges.
    l.summary = line(0.40, {countAndHash(0.52, 2.21, 0.03, 0.21, QStringLiteral("policyholders")),
                            one(totalAt(6.71, "Box1", 0.03)), one(totalAt(7.49, "Box2", 0.03))});
    return l;
}

TRegisterRow Form1099LtcRegisterRow()
{
    // The name caption is padded with spaces on both sides. Both sort pairs from the control
    // report appear here.
    return {.formType = ftLTC,
            .className = "TrptLTCRegister",
            .formName = "rptLTCRegister",
            .title = "1099-LTC Register Listing",
            .nameCaption = "          Policyholder's Name          ",
            .countCaption = "Total policyholders recorded:",
            .ownSortSubtitles = {{"IX_DEFAULT", 529}, {"IX_NAME1", 547}}};
}

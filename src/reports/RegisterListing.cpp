/*
 * Builds the register listings. One constructor turns a type's register row into a page header, a
 * column header, a two-line record block and a count-and-hash summary; W-2 and W-2c have classes
 * of their own. A register becomes a variant by retitling, filtering the window's table and
 * dropping its second line, and the destructor lifts the filter. The lookup functions try the
 * registered rows first, then the W-2 classes.
 */
#include "RegisterListing.h"

#include <QDate>

#include "ControlReport.h"
#include "core/FormTypeTable.h"
#include "db/Table.h"
#include "reports/RegisterRowList.h"
#include "reports/w2/W2RegisterListing.h"
#include "reports/w2/W2cRegisterListing.h"

TrptRegister::TrptRegister(const QString& formName, const QString& title, Table& returns,
                           Table& client)
    : TReturnReport(formName, title, returns, client)
{
}

// Clears whatever filter the active table has, not only a variant's; exceptions are swallowed so
// none leaves the destructor.
TrptRegister::~TrptRegister()
{
    // The window's table shows all its returns again.
    try {
        if (returns().isActive() && returns().isFiltered())
            returns().clearFilter();
    } catch (const std::exception&) {
    }
}

Trpt1099Register::Trpt1099Register(const TRegisterRow& row, Table& returns, Table& client)
    : TrptRegister(QString::fromLatin1(row.formName), QString::fromLatin1(row.title), returns,
                   client),
      m_row(row)
{
    using namespace RV;
    // The base sorts come first and the row's own follow.
    sortSubtitles = {{"IX_NAMECONTROL", 531}, {"IX_TIN", 530},     {"IX_APARTMENT", 532},
                     {"IX_NAME1", 542},       {"IX_ACCOUNT", 543}, {"IX_STATE", 567},
                     {"IX_ZIP", 576}};
    sortSubtitles.insert(sortSubtitles.end(), row.ownSortSubtitles.begin(),
                         row.ownSortSubtitles.end());
    BuildPageHeader(9, ClientTaxpayerId());

    TReportLine header{
        0.18,
        {CaptionAt(0.01, "Name", 0, 9),
         CaptionOver(row.nameAt, row.nameAt + 1.81, QString::fromLatin1(row.nameCaption), 9),
         CaptionAt(row.tinAt, "Taxpayer ID", 0, 9),
         CaptionOver(row.streetAt, row.streetAt + 2.05, QString::fromLatin1(row.streetCaption), 9),
         CaptionOver(row.apartmentAt, row.apartmentAt + 0.22,
                     QString::fromLatin1(row.apartmentCaption), 9)}};
    // A months row heads the last column Months; every other row heads it with its account
    // caption, underlined out to 7.43.
    if (row.monthsColumn)
        header.cells.push_back(CaptionAt(7.02, "Months", 0, 9));
    else
        header.cells.push_back(
            CaptionOver(row.accountAt, 7.43, QString::fromLatin1(row.accountCaption), 9));
    Report.columnHeader =
        Band(TReportBand::Kind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), header);

    TReportCell name = At(row.nameAt, Trimmed("Name1"), 8);
    name.width = 2.21;
    TReportCell street = At(row.streetAt, Trimmed("Street"), 8);
    street.width = 2.27;
    TReportLine first{0.18,
                      {At(0, Value("NameControl"), 8), name, At(row.tinAt, Tin(), 8), street,
                       At(row.apartmentAt, Value("Apartment"), 8)}};
    first.cells.push_back(row.monthsColumn ? RightAt(7.33, Value("Months"), 8)
                                           : At(row.accountAt, Value(row.accountField), 8));
    // One mark per return by precedence: a voided return shows VOID even when flagged corrected,
    // and CorrectedC wins over CorrectedG.
    const TReportValue mark = [](TReturnReport& r) {
        if (r.flag(QStringLiteral("Void")))
            return QStringLiteral("VOID");
        if (r.flag(QStringLiteral("CorrectedC")))
            return QStringLiteral("(C)");
        return r.flag(QStringLiteral("CorrectedG")) ? QStringLiteral("(G)") : QString();
    };
    TReportCell name2 = At(row.nameAt, Trimmed("Name2"), 8);
    name2.width = 2.21;
    TReportLine second{0.21,
                       {At(0, mark, 8), name2, At(row.streetAt, CityLine(), 8),
                        At(row.deliveryPointAt, DeliveryPoint(), 8)}};
    if (row.secondTinNotice)
        second.cells.push_back(At(row.tinAt, Flag("SecondTINNotice", "2nd Notice"), 8));
    if (row.dateBelowAccount) {
        const QString field = QString::fromLatin1(row.dateBelowAccount);
        second.cells.push_back(At(
            row.accountAt,
            [field](TReturnReport& r) {
                // A table without the field, an invalid date or one not after 12/30/1899 prints
                // nothing.
                const Field* date = r.returns().findField(field);
                const QDate day = date ? date->asDate() : QDate();
                return day.isValid() && day > QDate(1899, 12, 30)
                           ? day.toString(QStringLiteral("MM/dd/yyyy"))
                           : QString();
            },
            8));
    }
    Report.detail = Band(TReportBand::Kind::Detail, QStringLiteral("DetailBand1"), first);
    Report.detail.children.push_back(
        Band(TReportBand::Kind::Child, QStringLiteral("ChildBand1"), second));

    // Two summary lines: the count at the row's count column, and 0.22 below it the hash.
    Report.summary = Band(
        TReportBand::Kind::Summary, QStringLiteral("SummaryBand1"),
        {0.42,
         {At(0.46, Text(QString::fromLatin1(row.countCaption)), 8), At(row.countAt, Count(), 8),
          Below(At(0.46, Text(QStringLiteral("Hash of Taxpayer ID:")), 8), 0.22),
          Below(At(row.countAt, Hash(true), 8), 0.22)}});
}

void TrptRegister::becomeVariant(const QString& name, const std::vector<FilterCondition>& filter)
{
    // Keeps the title through its first blank: "1099-MISC Register Listing" becomes "1099-MISC
    // Missing TIN Register"; a title without a blank becomes the name alone, and a second variant
    // keeps the same first word.
    const qsizetype blank = Report.title.indexOf(QLatin1Char(' '));
    Report.title = (blank < 0 ? QString() : Report.title.left(blank + 1)) + name;
    // The window's own table is filtered, so its view stays narrowed until the register is
    // destroyed.
    returns().setFilter(filter);
    // Disabling the first child leaves one line per return; the detail must have a child, which
    // the 1099 constructor adds.
    Report.detail.children.front().enabled = false;
}

void TrptRegister::SetMissingTIN(bool flag)
{
    // False leaves the register unchanged; it does not undo an earlier variant.
    if (flag)
        becomeVariant(QStringLiteral("Missing TIN Register"),
                      {{QStringLiteral("TIN"), FilterOp::IsEmpty, {}}});
}

void TrptRegister::SetTINMatchingErrors(bool flag)
{
    // The answers that report a problem: 1 to 4 (6 to 8 are matches, 5 a duplicate request).
    if (flag)
        becomeVariant(
            QStringLiteral("TIN Matching Error Register"),
            {{QStringLiteral("BulkTinResult"), FilterOp::GreaterOrEqual, QStringLiteral("1")},
             {QStringLiteral("BulkTinResult"), FilterOp::LessOrEqual, QStringLiteral("4")}});
}

const TRegisterRow* RegisterRow(int formType)
{
    // Built once on first use, like the control report rows, so pointers into it stay valid.
    static const std::vector<TRegisterRow> rows = [] {
        std::vector<TRegisterRow> out;
        for (auto row : RegisteredRegisterRows)
            out.push_back(row());
        return out;
    }();
    for (const TRegisterRow& row : rows)
        if (row.formType == formType)
            return &row;
    return nullptr;
}

QString RegisterFormName(int formType)
{
    // Registered rows are checked before the W-2 and W-2c classes, so a row for either type would
    // take precedence.
    if (const TRegisterRow* row = RegisterRow(formType))
        return QString::fromLatin1(row->formName);
    if (formType == ftW2C)
        return TrptW2CRegister::FormName();
    return formType == ftW2 ? TrptW2Register::FormName() : QString();
}

// The caller owns the register; nullptr for any type without a row that is neither W-2 nor W-2c,
// matching an empty RegisterFormName.
std::unique_ptr<TrptRegister> MakeRegister(int formType, Table& returns, Table& client)
{
    if (const TRegisterRow* row = RegisterRow(formType))
        return std::make_unique<Trpt1099Register>(*row, returns, client);
    if (formType == ftW2)
        return std::make_unique<TrptW2Register>(returns, client);
    if (formType == ftW2C)
        return std::make_unique<TrptW2CRegister>(returns, client);
    return nullptr;
}

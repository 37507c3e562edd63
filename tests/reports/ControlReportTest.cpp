// The control report and register rows register themselves by their types' report files: a
// type whose entry window is built (its descriptor lists its files) has both, another neither,
// and each row is its own type's.
#include "reports/ControlReport.h"
#include "core/FormTypeTable.h"
#include "forms/FormDescriptor.h"
#include "reports/RegisterListing.h"

#include "datastore/tables/ClientTable.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"

// The test checks every return type from 0 up to ReturnTypeCount, so a newly built type is covered
// without being listed here.
TEST(ControlReportRows, EachBuiltTypeHasItsOwnControlReportAndRegister)
{
    for (int type = 0; type < ReturnTypeCount; ++type) {
        const TFormDescriptor& d = *FormDescriptorOf(type);
        const std::string name = d.typeName().toStdString();
        // A type counts as built when its descriptor's optional files value is set.
        const bool built = d.files.has_value();
        const TControlReportLayout* layout = ControlReportLayout(type);
        // This is an ASSERT, so the layout is never dereferenced below when it is null.
        ASSERT_EQ(built, layout != nullptr) << name;
        // A built type has a non-empty register form name, and a type that is not built has an
        // empty one.
        EXPECT_EQ(built, !RegisterFormName(type).isEmpty()) << name;
        if (!built)
            continue;
        EXPECT_EQ(type, layout->formType) << name;
        // The title only has to begin with the type name, ignoring case.
        EXPECT_TRUE(
            QString::fromLatin1(layout->title).startsWith(d.typeName(), Qt::CaseInsensitive))
            << name;
        // A built type may have no register row, so the row is checked only where one exists.
        if (const TRegisterRow* row = RegisterRow(type)) {
            EXPECT_EQ(type, row->formType) << name;
            EXPECT_TRUE(
                QString::fromLatin1(row->title).startsWith(d.typeName(), Qt::CaseInsensitive))
                << name;
        }
    }
}

namespace {

// A control report of a type with summed counts or decimals totals them beside its amounts:
// whole numbers and decimals as they stand, over the returns that are not void.
TEST(ControlReportSums, CountsAndDecimalsOfTheDescriptor)
{
    // The in-memory database starts with just the client table, and each case adds its own return
    // table.
    Database db;
    db.openInMemory();
    db.createTable(Client_f::DefineTable());
    Table client(db, QStringLiteral("Client"));
    client.open();
    struct Case
    {
        int formType;
        const char* field;
        std::vector<QVariant> values; // the last one on a void return
        const char* printed;
    };
    // Case ftB: 40 + 60 = 100, and 1000 is on the void return, so it is left out. Case 3921:
    // 1000.5 + 234.25 = 1,234.75, printed with a thousands separator, and the void 7.0 is left
    // out.
    const Case cases[] = {{ftB, "Shares", {40, 60, 1000}, "100"},
                          {ft3921, "SharesTransferred", {1000.5, 234.25, 7.0}, "1,234.75"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const TFormDescriptor& d = *FormDescriptorOf(c.formType);
        // The definition is a function of the table's suffix; the table's name is the type's code
        // followed by that suffix.
        db.createTable(ReturnTableDefinitionOf(d.tableCode)(QStringLiteral("C1")));
        Table returns(db, d.tableCode + QStringLiteral("C1"));
        returns.open();
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            returns.append();
            // Only the last row appended (i + 1 == size) is marked void.
            returns.fieldByName("Void").setAsBool(i + 1 == c.values.size());
            returns.fieldByName(QLatin1String(c.field)).setValue(c.values[i]);
            returns.post();
        }
        // The layout is built here by hand, not taken from the registered ones, and its summary
        // holds a single count cell at x 1.
        TControlReportLayout layout;
        layout.formType = c.formType;
        layout.formName = "rptKinds";
        layout.title = "Kinds";
        layout.summary.cells = {{.x = 1, .value = RV::Count()}};
        TControlReport report(layout, returns, client);
        ASSERT_TRUE(report.Report.run());
        const TReportValue total =
            d.summedCounts.isEmpty() ? RV::DecimalTotal(c.field) : RV::CountTotal(c.field);
        EXPECT_EQ(QString(c.printed), total(report));
    }
}

// A register heads its columns with underlined captions padded with blanks, so that the
// underline spans the column; a type pads them as its form does, the others as the base.
TEST(RegisterHeadings, PaddedAsTheType)
{
    Database db;
    db.openInMemory();
    db.createTable(Client_f::DefineTable());
    Table client(db, QStringLiteral("Client"));
    // The helper gives count blanks, so the expected paddings below read as numbers.
    const auto blanks = [](int count) { return std::string(std::size_t(count), ' '); };
    struct Case
    {
        int formType;
        std::string name, street, account;
        // Every type heads the apartment column with "Apt." except 1098-C, which pads it with one
        // blank on each side.
        std::string apartment = "Apt.";
    };
    // These are the base paddings: Street Address is 19 + 14 + 19 = 52 characters wide, Account
    // Number 5 + 14 + 5 = 24, and Recipient's Name 13 + 16 + 12 = 41. Types such as OID, S or 3921
    // pad differently.
    const std::string street = blanks(19) + "Street Address" + blanks(19);
    const std::string account = blanks(5) + "Account Number" + blanks(5);
    const std::string recipient = blanks(13) + "Recipient's Name" + blanks(12);
    const Case cases[] = {
        {ftMISC, recipient, street, account},
        {ftG, recipient, street, account},
        {ftH, recipient, street, "Months"},
        {ftINT, recipient, street, account},
        {ftLTC, blanks(10) + "Policyholder's Name" + blanks(10), street, account},
        {ftA, blanks(13) + "Borrower's Name" + blanks(12), street, account},
        {ftB, recipient, street, account},
        {ftC, blanks(15) + "Debtor's Name" + blanks(14), street, account},
        {ftCAP, blanks(10) + "Shareholder's Name" + blanks(10), street, account},
        {ftDIV, recipient, street, account},
        {ft5498, blanks(16) + "Participant's Name" + blanks(16),
         blanks(19) + "Street Address" + blanks(19), blanks(5) + "Account Number" + blanks(5)},
        {ft5498ESA, blanks(14) + "Beneficiary's Name" + blanks(13), street,
         blanks(5) + "Account Number" + blanks(5)},
        {ft5498SA, blanks(12) + "Participant's Name" + blanks(11), street,
         blanks(5) + "Account Number" + blanks(5)},
        {ft1098, blanks(20) + "Payer's Name" + blanks(20), street,
         blanks(5) + "Account Number" + blanks(5)},
        {ft1098C, blanks(19) + "Donor's Name" + blanks(20), street,
         blanks(11) + "Vehicle ID" + blanks(11), " Apt. "},
        {ft1098E, blanks(15) + "Borrower's Name" + blanks(16), street,
         blanks(5) + "Account Number" + blanks(5)},
        {ft1098T, blanks(17) + "Student's Name" + blanks(19), street, "Service Provider/Acct No"},
        {ftW2G, blanks(15) + "Winner's Name" + blanks(16), street,
         blanks(7) + "Transaction" + blanks(7)},
        {ftOID, blanks(15) + "Recipient's Name" + blanks(14),
         blanks(12) + "Street Address" + blanks(12), account},
        {ftPATR, blanks(13) + "Recipient's Name" + blanks(12), street, account},
        {ftQ, blanks(17) + "Recipient's Name" + blanks(16), street, account},
        {ftR, blanks(13) + "Recipient's Name" + blanks(12), street, account},
        {ftS, blanks(16) + "Transferor's Name" + blanks(16),
         blanks(21) + "Street Address" + blanks(21), blanks(2) + "Account/Escrow No." + blanks(2)},
        {ftSA, blanks(17) + "Recipient's Name" + blanks(16), street, account},
        {ft3921, blanks(14) + "Employee's Name" + blanks(20), street, account},
        {ft3922, blanks(14) + "Employee's Name" + blanks(20), street, account},
    };
    for (const Case& c : cases) {
        const TFormDescriptor& d = *FormDescriptorOf(c.formType);
        SCOPED_TRACE(d.typeName().toStdString());
        db.createTable(ReturnTableDefinitionOf(d.tableCode)(QStringLiteral("C1")));
        Table returns(db, d.tableCode + QStringLiteral("C1"));
        // MakeRegister builds the register for the form type, and the ASSERT stops before a null
        // one is used.
        const std::unique_ptr<TrptRegister> listing = MakeRegister(c.formType, returns, client);
        ASSERT_TRUE(listing);
        std::vector<std::string> headings;
        // Every column heading must be underlined, and the texts are collected in the order the
        // header holds them.
        for (const TReportItem& item : listing->Report.columnHeader.items) {
            EXPECT_TRUE(item.font.underline);
            headings.push_back(item.text().toStdString());
        }
        // There are six headings in a fixed order, and only the name, street, apartment and
        // account columns change by type.
        EXPECT_EQ(headings, (std::vector<std::string>{"Name", c.name, "Taxpayer ID", c.street,
                                                      c.apartment, c.account}));
    }
}

// A register's page header prints in 9 pt throughout, its title lines bold, where a control
// report's prints in 10 pt.
TEST(ReportPageHeaders, PrintInTheSizeOfTheirReport)
{
    Database db;
    db.openInMemory();
    db.createTable(Client_f::DefineTable());
    Table client(db, QStringLiteral("Client"));
    struct Case
    {
        const char* name;
        int formType;
        bool controlReport;
        double points;
    };
    // The 1099-MISC table serves both its register and its control report.
    const Case cases[] = {{"1099-MISC register", ftMISC, false, 9},
                          {"1098-C register", ft1098C, false, 9},
                          {"W-2 register", ftW2, false, 9},
                          {"W-2c register", ftW2C, false, 9},
                          {"1099-MISC control report", ftMISC, true, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TFormDescriptor& d = *FormDescriptorOf(c.formType);
        const QString table = d.tableCode + QStringLiteral("C1");
        // The 1099-MISC table is created only for the first case that needs it, and the later case
        // reuses it.
        if (!db.tableExists(table))
            db.createTable(ReturnTableDefinitionOf(d.tableCode)(QStringLiteral("C1")));
        Table returns(db, table);
        std::unique_ptr<TReturnReport> report;
        if (c.controlReport)
            report =
                std::make_unique<TControlReport>(*ControlReportLayout(c.formType), returns, client);
        else
            report = MakeRegister(c.formType, returns, client);
        ASSERT_TRUE(report);
        const std::vector<TReportItem>& items = report->Report.pageHeader.items;
        // Every page header here has exactly six items.
        ASSERT_EQ(items.size(), 6u);
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].font.points, c.points) << i;
            // Items 0 and 1 are plain and items 2 onward are bold, all in the report's point size.
            EXPECT_EQ(items[i].font.bold, i >= 2) << i;
        }
    }
}

} // namespace

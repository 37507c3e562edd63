// What each return type's window offers of its own, pinned for every descriptor: the columns of
// File > Locate's grid, the entries of the Order By menu and the items of File > Import, as the
// window builds them from the type's descriptor. A new type needs its row here.
#include "core/FormTypeTable.h"
#include "datastore/tables/TableCatalog.h"
#include "forms/FormDescriptor.h"
#include "support/FormTypeParamName.h"
#include "taxform/ReturnEntryWindow.h"
#include "taxform/SearchDialog.h"

#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <cstring>
#include <map>

namespace {

// One column that Locate's grid or the correction's fetch grid is expected to have; the tests
// compare it with the window's TSearchColumn at the same position, one member at a time.
struct Column
{
    // The table field the column shows; the Locate test also requires the type's table for client
    // 1001 to define it.
    const char* field;
    // The expected width, compared exactly.
    int width;
    // The heading the grid shows; SCOPED_TRACE also uses it to label failures by column.
    const char* title;
    const char* picture = ""; // a date column's
};
using Columns = std::vector<Column>;
using Captions = std::vector<std::string>;

// The expected window contents for one return type, keyed by form type in cases().
struct Case
{
    // Locate's grid columns in grid order; the vector's size must equal the window's column count,
    // or the test stops before comparing.
    Columns locate;
    // The visible Order By captions in menu order, compared as a whole vector, so a missing, extra
    // or reordered item fails.
    Captions orderBy;
    // The visible File > Import captions, compared exactly, so spelling, case, accelerator
    // ampersands and trailing dots all count.
    Captions import;
    // The Order By items that show a check mark; the others are radio items with a bullet.
    Captions checkMarked = {};
};

// Appends the second list to the first. The first list is taken by value, so a shared constant
// such as kFlags or a built list is never changed by the join.
Columns operator+(Columns first, const Columns& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The four flag columns that close most grids. These are the only fields whose check the Locate
// test expects to be set. Types whose flags differ in width or title, such as 1098 or W-2, spell
// them out instead.
const Columns kFlags{
    {"Void", 4, "Void"}, {"Mag", 3, "Efile"}, {"Summary", 4, "1096"}, {"Printed", 5, "Printed"}};

// The grid of most information returns, as their windows' descriptions give it: the name, the
// TIN, the ID, the account (0: none), ZIP code and extension, the CFSP code, then the flags.
Columns nameFirst(const char* name, int nameWidth, int accountWidth, bool cfsp)
{
    // The first three columns are always the name, then the TIN and the ID, whatever the type.
    Columns columns{{"Name1", nameWidth, name}, {"TIN", 9, "Taxpayer ID"}, {"Counter", 6, "ID #"}};
    // An account width of 0 leaves the Account column out. For example, ftH's row becomes Name1,
    // TIN, Counter, Zip, ZipExt and the four flags, which is nine columns.
    if (accountWidth)
        columns.push_back({"Account", accountWidth, "Account"});
    columns.push_back({"Zip", 5, "Zip"});
    columns.push_back({"ZipExt", 4, "Ext"});
    // For example, nameFirst("Recipient's Name", 22, 15, true) for ftMISC gives 7 columns before
    // the flags and 11 in all.
    if (cfsp)
        columns.push_back({"CFSP", 4, "CFSP"});
    return columns + kFlags;
}

// The grid of 3921 and 3922, which lead with the ID and show the exercise date by its picture.
Columns stockTransfer(const char* exercisedPicture)
{
    // Ten columns in all. Only the exercise date's picture varies: ft3921 passes a four-digit-year
    // picture and ft3922 a two-digit one.
    return {{"Counter", 6, "ID #"},    {"Name1", 25, "Employee's Name"},
            {"Apartment", 6, "Apt."},  {"OptionExercised", 8, "Exercised", exercisedPicture},
            {"TIN", 9, "Taxpayer ID"}, {"Account", 15, "Account"},
            {"Void", 5, "Void"},       {"Mag", 5, "EFile"},
            {"Summary", 5, "1096"},    {"Printed", 5, "Print"}};
}

// The standard Import items. The three lists below each differ from it in one place, and the rows
// name the list their window shows.
const Captions kImport{"ASCII Text File...", "Roll Forward Prior Year...",
                       "Another Client's Returns...", "IRSTAX File..."};
// The same items with ampersand accelerator markers, which the exact comparison treats as part of
// the caption.
const Captions kImportAccelerated{"&ASCII Text File...", "&Roll Forward Prior Year...",
                                  "Another &Client's Returns...", "&IRSTAX File..."};
// Differs only in the lower-case "file" of the last item.
const Captions kImportLowerFile{"ASCII Text File...", "Roll Forward Prior Year...",
                                "Another Client's Returns...", "IRSTAX file..."};
// Differs only in the third item, which lacks the trailing dots.
const Captions kImportNoDots{"ASCII Text File...", "Roll Forward Prior Year...",
                             "Another Client's Returns", "IRSTAX File..."};

// Already in alphabetical order, which is the order the window must list them in.
const Captions kByRecipient{"Account",        "Apartment",   "Name Control", "Natural Order",
                            "Recipient Name", "Taxpayer ID", "Zip Code"};

// Built once on first use and shared by every parameterized instance. A form type in the test
// range that has no entry fails in SetUp.
const std::map<int, Case>& cases()
{
    // The W-2, W-2c and W-2G rows set checkMarked. Every other row leaves it empty, so all of its
    // Order By items must be radio items.
    static const std::map<int, Case> table{
        {ftMISC, {nameFirst("Recipient's Name", 22, 15, true), kByRecipient, kImport}},
        {ftDIV, {nameFirst("Recipient's Name", 25, 15, true), kByRecipient, kImportNoDots}},
        {ftINT, {nameFirst("Recipient's Name", 25, 15, true), kByRecipient, kImportLowerFile}},
        {ftOID, {nameFirst("Recipient's Name", 25, 15, true), kByRecipient, kImport}},
        {ftPATR, {nameFirst("Recipient's Name", 25, 15, true), kByRecipient, kImportLowerFile}},
        {ftA,
         {nameFirst("Borrower's Name", 25, 20, false),
          {"Account", "Apartment", "Borrower Name", "Name Control", "Natural Order", "Taxpayer ID",
           "Zip Code"},
          kImport}},
        {ftB, {nameFirst("Recipient's Name", 20, 20, false), kByRecipient, kImport}},
        {ftC,
         {nameFirst("Debtor's Name", 25, 15, false),
          {"Account", "Apartment", "Debtor Name", "Name Control", "Natural Order", "Taxpayer ID",
           "Zip Code"},
          kImport}},
        {ftCAP,
         {nameFirst("Shareholder's Name", 25, 15, false),
          {"Account", "Apartment", "Name Control", "Natural Order", "Shareholder Name",
           "Taxpayer ID", "Zip Code"},
          kImport}},
        {ftG, {nameFirst("Recipient's Name", 25, 15, true), kByRecipient, kImport}},
        {ftH,
         {nameFirst("Recipient's Name", 25, 0, false),
          {"Apartment", "Name Control", "Natural Order", "Recipient Name", "Taxpayer ID",
           "Zip Code"},
          kImport}},
        {ftQ, {nameFirst("Recipient's Name", 25, 15, false), kByRecipient, kImport}},
        {ftR, {nameFirst("Recipient's Name", 25, 15, true), kByRecipient, kImport}},
        {ftS,
         {nameFirst("Transferor's Name", 25, 20, false),
          {"Account", "Apartment", "Name Control", "Natural Order", "Taxpayer ID",
           "Transferor Name", "Zip Code"},
          kImport}},
        {ftLTC,
         {nameFirst("Policyholder's Name", 25, 15, false),
          {"Account", "Apartment", "Name Control", "Natural Order", "Policyholder Name",
           "Taxpayer ID", "Zip Code"},
          kImport}},
        {ftSA, {nameFirst("Recipient's Name", 25, 20, false), kByRecipient, kImport}},
        {ft1098,
         {{{"Counter", 6, "ID #"},
           {"Name1", 25, "Payer's Name"},
           {"Apartment", 6, "Apt."},
           {"OwnedFrom", 8, "From"},
           {"OwnedTo", 8, "To"},
           {"TIN", 9, "Taxpayer ID"},
           {"Account", 15, "Account"},
           {"Void", 5, "Void"},
           {"Mag", 5, "EFile"},
           {"Summary", 5, "1096"},
           {"Printed", 5, "Print"}},
          {"Account", "Apartment", "Name Control", "Natural Order", "Payer Name", "Taxpayer ID",
           "Zip Code"},
          kImportAccelerated}},
        {ft1098C,
         {Columns{{"Counter", 6, "ID #"},
                  {"Name1", 30, "Donor's Name"},
                  {"TIN", 9, "Taxpayer ID"},
                  {"Box2", 20, "Make, Model, Year"},
                  {"Box3", 20, "Vehicle ID"}} +
              kFlags,
          {"Apartment", "Donor Name", "Name Control", "Natural Order", "Taxpayer ID", "Vehicle ID",
           "Zip Code"},
          kImportNoDots}},
        {ft1098E,
         {nameFirst("Borrower's Name", 19, 20, false),
          {"Account", "Apartment", "Borrower Name", "Name Control", "Natural Order", "Taxpayer ID",
           "Zip Code"},
          kImport}},
        {ft1098T,
         {nameFirst("Student's Name", 25, 15, false),
          {"Account", "Apartment", "Name Control", "Natural Order", "Student Name", "Taxpayer ID",
           "Zip Code"},
          kImport}},
        {ft3921,
         {stockTransfer("MM/dd/yyyy"),
          {"Account", "Apartment", "Employee", "Name Control", "Natural Order", "Taxpayer ID",
           "Zip Code"},
          kImportAccelerated}},
        {ft3922,
         {stockTransfer("MM/dd/yy"),
          {"Account", "Apartment", "Employee", "Name Control", "Natural Order", "Taxpayer ID",
           "Zip Code"},
          kImportAccelerated}},
        {ft5498,
         {nameFirst("Participant's Name", 25, 15, true),
          {"Account", "Apartment", "Name Control", "Natural Order", "Participant Name",
           "Taxpayer ID", "Zip Code"},
          kImport}},
        {ft5498ESA,
         {nameFirst("Beneficiary's Name", 25, 20, false),
          {"Account", "Apartment", "Beneficiary Name", "Name Control", "Natural Order",
           "Taxpayer ID", "Zip Code"},
          kImport}},
        {ft5498SA,
         {nameFirst("Participant's Name", 25, 15, false),
          {"Account", "Apartment", "Name Control", "Natural Order", "Participant Name",
           "Taxpayer ID", "Zip Code"},
          kImport}},
        {ftW2,
         {{{"Control", 10, "Control No."},
           {"LastName", 13, "Last Name"},
           {"FirstName", 13, "First Name"},
           {"MiddleInitial", 1, "MI"},
           {"TIN", 10, "SSN"},
           {"State", 3, "ST"},
           {"Zip", 5, "Zip"},
           {"Counter", 6, "ID #"},
           {"Void", 4, "Void"},
           {"Mag", 3, "Efile"},
           {"Summary", 4, "W3"},
           {"Printed", 6, "Printed"}},
          {"Control Number", "Employee Name", "Natural Order", "State", "Taxpayer ID (SSN)",
           "Zip Code"},
          {"ASCII Text File...", "Roll Forward Prior Year...", "Another Client's W-2s...",
           "W2REPORT (EFW2) File..."},
          {"Control Number", "Employee Name", "Natural Order", "State", "Taxpayer ID (SSN)",
           "Zip Code"}}},
        {ftW2C,
         {{{"SSN", 10, "SSN"},
           {"LastName", 13, "Last Name"},
           {"FirstName", 13, "First Name"},
           {"MiddleInitial", 1, "MI"},
           {"State", 3, "ST"},
           {"Zip", 5, "Zip"},
           {"Year", 4, "Year"},
           {"Counter", 6, "ID #"},
           {"Void", 4, "Void"},
           {"Mag", 3, "Efile"},
           {"Summary", 4, "W-3c"},
           {"Printed", 6, "Printed"}},
          {"Employee Name", "Natural Order", "State", "Taxpayer ID (SSN)", "Zip Code"},
          {"ASCII Text File...", "Another Client's W-2c Returns..."},
          {"Employee Name", "Natural Order", "State", "Taxpayer ID (SSN)", "Zip Code"}}},
        {ftW2G,
         {Columns{{"Box4", 8, "Date Won"},
                  {"Name1", 25, "Winner's Name"},
                  {"TIN", 9, "Taxpayer ID"},
                  {"Box5", 18, "Transaction ID"},
                  {"Counter", 6, "ID #"}} +
              kFlags,
          {"Apartment", "Date Won", "Name Control", "Natural Order", "Taxpayer ID", "Transaction",
           "Winner Name"},
          kImport,
          {"Date Won"}}},
    };
    return table;
}

// Runs once per form type number. The descriptor and the expected row are fixed from the parameter
// before the body runs.
class EveryDescriptorWindow : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        // Finds the row for this instance's form type.
        const auto found = cases().find(GetParam());
        // A fatal failure here keeps gtest from running the body, so expected is never
        // dereferenced while it is null.
        ASSERT_NE(cases().end(), found) << "no row for this type";
        expected = &found->second;
    }

    // The captions of one menu's items that the window shows, in menu order.
    Captions shownIn(const char* menu) const
    {
        Captions captions;
        // Walks the specs in the order ComposeMenus returns them and keeps only those of the named
        // menu that are not hidden. The result's order is therefore the menu order the tests
        // compare.
        for (const MenuItemSpec& spec : TReturnEntryWindow::ComposeMenus(d))
            if (std::strcmp(spec.menu, menu) == 0 && !spec.hidden)
                captions.emplace_back(spec.caption);
        return captions;
    }

    // Set when the fixture is constructed from the parameter, before SetUp runs.
    const TFormDescriptor& d = *FormDescriptorOf(GetParam());
    const Case* expected = nullptr;
};

// Locate's grid shows the type's fields under its titles and widths, a date by its picture; the
// user ticks the flags of the type's own returns in the grid.
TEST_P(EveryDescriptorWindow, LocateShowsTheTypesColumns)
{
    // The definition of the type's return table for client 1001, used to check that each column's
    // field exists.
    const TableDef table = ReturnTableDefinitionOf(d.tableCode)("1001");
    const QSet<QString> flags{"Void", "Mag", "Summary", "Printed"};
    // Both vectors are indexed below, so their sizes are asserted equal first.
    const std::vector<TSearchColumn> columns = TReturnEntryWindow::SearchColumnsOf(d);
    ASSERT_EQ(expected->locate.size(), columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column& want = expected->locate[i];
        SCOPED_TRACE(want.title);
        EXPECT_EQ(QString::fromLatin1(want.field), columns[i].field);
        EXPECT_EQ(want.width, columns[i].width);
        EXPECT_EQ(QString::fromLatin1(want.title), columns[i].title);
        EXPECT_EQ(QString::fromLatin1(want.picture), columns[i].picture);
        // A column's check must be set exactly when its field is one of the four flags.
        EXPECT_EQ(flags.contains(columns[i].field), columns[i].check);
        EXPECT_NE(nullptr, table.field(columns[i].field));
    }
}

// The correction's fetch of the source filer's return has a grid of its own, the same five
// columns for every type that a client corrects with CORR (G) or CORR (C), the account blank
// where the table keeps none; another client's returns are only looked at there.
TEST_P(EveryDescriptorWindow, TheCorrectionsFetchShowsItsOwnColumns)
{
    const TableDef table = ReturnTableDefinitionOf(d.tableCode)("1001");
    // A table without a CorrectedG field has no correction fetch, so the test is skipped for that
    // type.
    if (!table.field("CorrectedG"))
        GTEST_SKIP() << "the wage statements are corrected on W-2c";
    // These widths differ from Locate's; for example, the ID is 7 wide here against 6 there.
    const Columns want{{"Counter", 7, "ID #"},
                       {"Name1", 32, "Name"},
                       {"NameControl", 10, "Name Control"},
                       {"TIN", 11, "Taxpayer ID"},
                       {"Account", 20, "Account"}};
    // FetchColumns takes no descriptor, so every type that gets this far is held to the same five
    // columns.
    const std::vector<TSearchColumn> columns = TReturnEntryWindow::FetchColumns();
    ASSERT_EQ(want.size(), columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(want[i].title);
        EXPECT_EQ(QString::fromLatin1(want[i].field), columns[i].field);
        EXPECT_EQ(want[i].width, columns[i].width);
        EXPECT_EQ(QString::fromLatin1(want[i].title), columns[i].title);
        EXPECT_FALSE(columns[i].check);
        // Account is exempt from the field check because a table may lack it; the line after the
        // loop instead requires d.hasAccount to agree with whether the field exists.
        if (columns[i].field != "Account") {
            EXPECT_NE(nullptr, table.field(columns[i].field));
        }
    }
    EXPECT_EQ(d.hasAccount, table.field("Account") != nullptr);
}

// Order By lists the type's entries in the alphabetical order of their captions, each on an
// index of the type's table.
TEST_P(EveryDescriptorWindow, OrderByListsTheTypesEntries)
{
    // Compares the whole visible list, captions and order together.
    EXPECT_EQ(expected->orderBy, shownIn("muMainOrderBy"));
    const TableDef table = ReturnTableDefinitionOf(d.tableCode)("1001");
    for (const MenuItemSpec& spec : TReturnEntryWindow::ComposeMenus(d))
        if (std::strcmp(spec.menu, "muMainOrderBy") == 0 && !spec.hidden) {
            // Asserted before use, because a visible item without an index name could not be
            // looked up.
            ASSERT_NE(nullptr, spec.orderIndex) << spec.caption;
            // The index name must be defined on the type's table for client 1001.
            EXPECT_NE(nullptr, table.index(QString::fromLatin1(spec.orderIndex))) << spec.caption;
        }
}

// Order By's items are radio items of one group, which show a bullet at the table's order; an
// item that shows a check mark instead stands apart from them.
TEST_P(EveryDescriptorWindow, OrderByItemsAreRadioItemsUnlessTheyShowACheckMark)
{
    // Collects the visible Order By items that are not radio items. For ftW2G only "Date Won"
    // qualifies; every other type must yield an empty list.
    Captions checkMarked;
    for (const MenuItemSpec& spec : TReturnEntryWindow::ComposeMenus(d))
        if (std::strcmp(spec.menu, "muMainOrderBy") == 0 && !spec.hidden && !spec.radio)
            checkMarked.emplace_back(spec.caption);
    EXPECT_EQ(expected->checkMarked, checkMarked);
}

TEST_P(EveryDescriptorWindow, ImportOffersTheTypesItemsInOrder)
{
    // Compares File > Import's visible captions in order with the row's list.
    EXPECT_EQ(expected->import, shownIn("muMainFileImport"));
}

// One instance for each form type from 0 up to ReturnTypeCount minus 1, each named by
// FormTypeParamName.
INSTANTIATE_TEST_SUITE_P(ReturnTypes, EveryDescriptorWindow, ::testing::Range(0, ReturnTypeCount),
                         FormTypeParamName);

} // namespace

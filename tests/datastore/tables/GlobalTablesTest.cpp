/*
 * Checks the global table definitions in the catalog. It checks that GlobalTables() yields them in
 * a fixed order, each defining a table under its own name, and with set key field types and index
 * lists. It then compares the two state lists and pins the client table's field count, its widened
 * password columns and the mapping from return type to password column. Last, it checks employee
 * column widths against a W-2 table. The expectations are plain strings, compared with the text
 * that describeField and describeIndexes give.
 */
#include "TableSupport.h"

#include "core/FormTypeTable.h"
#include "datastore/tables/CfspTable.h"
#include "datastore/tables/ClientTable.h"
#include "datastore/tables/EmployeeTable.h"
#include "datastore/tables/FormW2Table.h"
#include "datastore/tables/StatesTable.h"
#include "datastore/tables/TableCatalog.h"
#include "support/TestEnvironment.h"

#include <QSet>

namespace {

TEST(GlobalTables, CreatedInStartUpOrderUnderTheirOwnNames)
{
    QStringList order;
    for (const GlobalTable& table : GlobalTables()) {
        order << QString::fromLatin1(table.name);
        // Each catalog entry's name must equal the name of the table its define() builds, so a
        // lookup by catalog name finds that table.
        EXPECT_EQ(QString::fromLatin1(table.name), table.define().name);
    }
    // The list is compared in order, so moving a table in the catalog fails this check.
    EXPECT_EQ(QStringList({"Country", "States", "CFSPPS", "Client", "CSID", "ActiveUsers",
                           "Indicia", "Transmitter", "Recipient", "Employee"}),
              order);
}

TEST(GlobalTables, KeysAndIndexes)
{
    struct Case
    {
        const char* table;
        const char* keyField;
        const char* keyType;
        const char* indexes;
    };
    // Each index string names the index, its fields joined by ";" and marks a primary index;
    // "CSID(ClientID;State) primary" is one primary index over two fields.
    const Case cases[] = {
        {"Country", "Code", "Text 2", "COUNTRY(Counter) primary IX_COUNTRY(Country) IX_CODE(Code)"},
        {"States", "Id", "Text 2", "STATES(Id) primary IX_NAME(Name)"},
        {"CFSPPS", "Id", "Text 2", "CFSPPS(Id) primary IX_NAME(Name)"},
        {"Client", "Id", "Text 8", "CLIENT(Id) primary IX_NAME(Name1) IX_TIN(TIN)"},
        {"CSID", "ClientID", "Text 8", "CSID(ClientID;State) primary"},
        {"ActiveUsers", "MyGuid", "Text 38",
         "IX_MYGUID(MyGuid) primary IX_USERID(UserID;LogonDate)"},
        {"Indicia", "Counter", "AutoInc", "IX_DEFAULT(Counter) primary"},
        // Not unique, so two rows may share a TIN and the table has no primary index.
        {"Transmitter", "TIN", "Text 9", "TRANSMITTER(TIN)"},
        {"Recipient", "TIN", "Text 9",
         "RECIPIENT(TIN) primary IX_NAME1(Name1) IX_NAMECONTROL(NameControl) "
         "IX_ZIP(Zip;ZipExt;DeliveryPoint;Name1)"},
        {"Employee", "TIN", "Text 9",
         "EMPLOYEE(TIN) primary IX_NAME(LastName;FirstName;MiddleInitial)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const auto found =
            std::find_if(GlobalTables().begin(), GlobalTables().end(), [&](const GlobalTable& t) {
                return QLatin1String(t.name) == QLatin1String(c.table);
            });
        // The ASSERT ends this case when the name is missing, so define() is never called through
        // end().
        ASSERT_NE(GlobalTables().end(), found);
        const TableDef table = found->define();
        EXPECT_EQ(QString::fromLatin1(c.keyType), describeField(table, c.keyField));
        EXPECT_EQ(QString::fromLatin1(c.indexes), describeIndexes(table));
    }
}

TEST(GlobalTables, StateListsDifferOnlyInTheirNames)
{
    const TableDef states = States_f::DefineTable();
    const TableDef cfsp = CFSP_f::DefineTable();
    EXPECT_EQ(fieldNames(states), fieldNames(cfsp));
    EXPECT_EQ(QStringLiteral("CFSPPS"), cfsp.name);
    // The two field lists match, and the States table's first index is named STATES.
    EXPECT_EQ(QStringLiteral("STATES"), states.indexes.front().name);
}

TEST(ClientTable, NinetyNineFieldsWithThePasswordColumnsWidenedForTheHash)
{
    const TableDef client = Client_f::DefineTable();
    EXPECT_EQ(99u, client.fields.size());
    EXPECT_EQ(QStringLiteral("Text 128"), describeField(client, "Password"));
    const QStringList perForm = Client_f::FormPasswordFields();
    EXPECT_EQ(29, perForm.size());
    for (const QString& field : perForm)
        EXPECT_EQ(QStringLiteral("Text 128"), describeField(client, field)) << field;
    // The per-form columns follow the deletion password in table order, the memos close it.
    const QStringList names = fieldNames(client);
    // The 29 names right after Password must be the per-form list in the same order; if Password
    // were absent, indexOf gives -1 and mid starts at the first field.
    EXPECT_EQ(perForm, names.mid(names.indexOf("Password") + 1, 29));
    // With 99 fields, mid(97) takes exactly the last two.
    EXPECT_EQ(QStringList({"Notes", "1098TInstructions"}), names.mid(97));
    EXPECT_EQ(QStringLiteral("Memo 128"), describeField(client, "1098TInstructions"));
}

TEST(ClientTable, EachReturnTypeHasAPasswordColumnOfItsOwn)
{
    struct Case
    {
        int formType;
        const char* field;
    };
    const Case cases[] = {
        {ftMISC, "PasswordA"},
        {ft1098, "Password3"},
        // W-2's code ends in "2" like 1098-E's.
        {ft1098E, "Password2"},
        {ftW2, "PasswordW2"},
        {ftW2C, "PasswordW2C"},
        {ftW2G, "PasswordW"},
        {ftW3, ""},
        {-1, ""},
    };
    // ftW3 and -1 have no column of their own and map to the empty string.
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.field), Client_f::FormPasswordField(c.formType))
            << c.formType;

    const TableDef client = Client_f::DefineTable();
    QSet<QString> used;
    // Every return type from 0 to ReturnTypeCount - 1 must map to a real client field, and the set
    // size equalling the count means no two types share a column.
    for (int i = 0; i < ReturnTypeCount; ++i) {
        const QString field = Client_f::FormPasswordField(i);
        EXPECT_NE(nullptr, client.field(field)) << field;
        used.insert(field);
    }
    EXPECT_EQ(ReturnTypeCount, used.size());
    // No return type maps to PasswordU.
    EXPECT_FALSE(used.contains("PasswordU"));
}

TEST(GlobalTables, AddressBookWidthsDifferFromTheW2Table)
{
    const TableDef employee = Employee_f::DefineTable();
    const TableDef w2 = W2_f::DefineTable("1");
    EXPECT_EQ(QStringLiteral("Text 4"), describeField(employee, "Suffix"));
    EXPECT_EQ(QStringLiteral("Text 3"), describeField(w2, "Suffix"));
    EXPECT_EQ(QStringLiteral("Text 3"), describeField(employee, "CountryCode"));
    // In the employee table, Suffix and CountryCode are each one character wider than in the W-2
    // table.
    EXPECT_EQ(QStringLiteral("Text 2"), describeField(w2, "CountryCode"));
}

} // namespace

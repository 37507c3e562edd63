/*
 * Checks the definitions of the per-client return tables, the single W-3c table and every global
 * table: their names, field counts, field order, field widths and index sets. A definition is
 * turned into plain strings by the TableSupport helpers, so a mismatch shows up as a readable
 * string difference rather than a struct comparison. defineReturnTable wraps the lookup of a
 * type's definition and records a failure instead of calling a null definition when a code has
 * none. The last test holds rules that every table must keep, whatever its type.
 */
#include "TableSupport.h"

#include "core/FormTypeTable.h"
#include "datastore/tables/FormW3cTable.h"
#include "datastore/tables/TableCatalog.h"
#include "support/TestEnvironment.h"

#include <QSet>

namespace {

// Index set expected for most return tables, written in the same one-line form that
// describeIndexes produces. A case whose indexes member is nullptr is compared against this
// string. No suffix on an index means it is neither primary nor unique and is case-insensitive.
const char* const StandardIndexes =
    "IX_DEFAULT(Counter) primary IX_BULKTINID(BulkTinId) IX_TIN(TIN) IX_NAMECONTROL(NameControl) "
    "IX_APARTMENT(Apartment) IX_NAME1(Name1;Counter) IX_ACCOUNT(Account) "
    "IX_ZIP(Zip;ZipExt;DeliveryPoint;Name1)";

// The client id defaults to "12345". For an unknown code the helper adds a non-fatal failure and
// returns an empty TableDef, so the test goes on and its field checks then read "missing".
TableDef defineReturnTable(const char* code, const QString& clientId = QStringLiteral("12345"))
{
    const ReturnTableDefinition define = ReturnTableDefinitionOf(QString::fromLatin1(code));
    if (!define) {
        ADD_FAILURE() << "no definition for " << code;
        return {};
    }
    return define(clientId);
}

// Walks every form type in order. Types below ReturnTypeCount must have a definition that builds a
// table named code plus client id, whose first index is the primary IX_DEFAULT. Types from
// ReturnTypeCount up must have none.
TEST(ReturnTables, EveryReturnTypeOfTheFormTypeTableHasADefinition)
{
    for (int i = 0; i < FormTypeCount; ++i) {
        const QString code = FormTypeTableCode(i);
        const ReturnTableDefinition define = ReturnTableDefinitionOf(code);
        // Return types come first in the form type table, so any index at or past ReturnTypeCount
        // maps to a type without a return table.
        if (i >= ReturnTypeCount) {
            EXPECT_EQ(nullptr, define) << FormTypeName(i); // W-3 and 1096 keep no returns
            continue;
        }
        ASSERT_NE(nullptr, define) << FormTypeName(i);
        const TableDef table = define(QStringLiteral("C1"));
        EXPECT_EQ(code + QStringLiteral("C1"), table.name);
        ASSERT_FALSE(table.indexes.empty());
        // Only the front index is described, by wrapping it in a TableDef of its own. The
        // remaining indexes differ by type and are checked in the next test.
        EXPECT_EQ(QStringLiteral("IX_DEFAULT(Counter) primary"),
                  describeIndexes({table.name, table.fields, {table.indexes.front()}}));
    }
    // The lookup ignores letter case: both spellings must give the same definition. TW3C has no
    // per-client definition because its table comes from W3C_f, and an empty code finds nothing.
    EXPECT_EQ(ReturnTableDefinitionOf("T00A"), ReturnTableDefinitionOf("t00a"));
    EXPECT_EQ(nullptr, ReturnTableDefinitionOf("TW3C"));
    EXPECT_EQ(nullptr, ReturnTableDefinitionOf(""));
}

TEST(ReturnTables, FieldCountsFrontVariationsAndIndexSets)
{
    // fields is the total field count. cfsp and account say whether CFSP and Account must be
    // present and in place.
    struct Case
    {
        const char* code;
        size_t fields;
        bool cfsp;
        bool account;
        const char* indexes; // nullptr: the standard set
    };
    const Case cases[] = {
        {"T003", 45, false, true,
         "IX_DEFAULT(Counter) primary IX_BULKTINID(BulkTinId) IX_TIN(TIN) "
         "IX_NAMECONTROL(NameControl) IX_APARTMENT(Apartment;OwnedFrom;OwnedTo) "
         "IX_NAME1(Name1;Counter) IX_ACCOUNT(Account) IX_ZIP(Zip;ZipExt;DeliveryPoint;Name1)"},
        {"T00X", 43, false, false,
         "IX_DEFAULT(Counter) primary IX_BULKTINID(BulkTinId) IX_TIN(TIN) "
         "IX_NAMECONTROL(NameControl) IX_APARTMENT(Apartment) IX_NAME1(Name1;Counter) "
         "IX_VIN(Box3) IX_ZIP(Zip;ZipExt;DeliveryPoint;Name1)"},
        {"T002", 32, false, true, nullptr},
        {"T008", 40, false, true, nullptr},
        {"T004", 36, false, true, nullptr},
        {"T00B", 48, false, true, nullptr},
        {"T005", 39, false, true, nullptr},
        {"T00P", 34, false, true, nullptr},
        {"T001", 45, true, true, nullptr},
        {"T00F", 43, true, true, nullptr},
        {"T00J", 43, false, false,
         "IX_DEFAULT(Counter) primary IX_BULKTINID(BulkTinId) IX_TIN(TIN) "
         "IX_NAMECONTROL(NameControl) IX_APARTMENT(Apartment) IX_NAME1(Name1;Counter) "
         "IX_ZIP(Zip;ZipExt;DeliveryPoint;Name1)"},
        {"T006", 42, true, true, nullptr},
        {"T00T", 47, false, true, nullptr},
        {"T00A", 52, true, true, nullptr},
        {"T00D", 40, true, true, nullptr},
        {"T007", 43, true, true, nullptr},
        {"T00Q", 40, false, true, nullptr},
        {"T009", 58, true, true, nullptr},
        {"T00S", 38, false, true, nullptr},
        {"T00M", 37, false, true, nullptr},
        {"T00N", 39, false, true,
         "IX_DEFAULT(Counter) primary IX_BULKTINID(BulkTinId) IX_GRANTED(OptionGranted) "
         "IX_TIN(TIN) IX_NAMECONTROL(NameControl) IX_APARTMENT(Apartment) "
         "IX_NAME1(Name1;Counter) IX_ACCOUNT(Account) IX_ZIP(Zip;ZipExt;DeliveryPoint;Name1)"},
        {"T00Z", 38, false, true,
         "IX_DEFAULT(Counter) primary IX_BULKTINID(BulkTinId) IX_GRANTED(OptionGranted) "
         "IX_TIN(TIN) IX_NAMECONTROL(NameControl) IX_APARTMENT(Apartment) "
         "IX_NAME1(Name1;Counter) IX_ACCOUNT(Account) IX_ZIP(Zip;ZipExt;DeliveryPoint;Name1)"},
        {"T00L", 52, true, true, nullptr},
        {"T00V", 32, false, true, nullptr},
        {"T00K", 38, false, true, nullptr},
        {"T00W", 41, false, false,
         "IX_DEFAULT(Counter) primary IX_BULKTINID(BulkTinId) IX_TIN(TIN) "
         "IX_NAMECONTROL(NameControl) IX_APARTMENT(Apartment) IX_NAME1(Name1;Box4) "
         "IX_TRX(Box5) IX_DATEWON(Box4;Name1)"},
        {"T0W2", 74, false, false,
         "IX_DEFAULT(Counter) primary IX_TIN(TIN) IX_CONTROL(Control) "
         "IX_NAME(LastName;FirstName;MiddleInitial) "
         "IX_STATE(State;LastName;FirstName;MiddleInitial) "
         "IX_ZIP(Zip;ZipExt;DeliveryPoint;LastName;FirstName;MiddleInitial)"},
        {"TW2C", 112, false, false,
         "IX_DEFAULT(Counter) primary IX_TIN(SSN) "
         "IX_STATE(State;LastName;FirstName;MiddleInitial) "
         "IX_NAME(LastName;FirstName;MiddleInitial) "
         "IX_ZIP(Zip;ZipExt;LastName;FirstName;MiddleInitial)"},
    };
    // The set collects distinct codes. A code listed twice would leave the set smaller than
    // ReturnTypeCount and fail the final check.
    QSet<QString> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        covered.insert(QString::fromLatin1(c.code));
        const TableDef table = defineReturnTable(c.code);
        const QStringList names = fieldNames(table);
        EXPECT_EQ(c.fields, table.fields.size());
        // When a case gives no index string of its own, it is compared against StandardIndexes.
        EXPECT_EQ(QString::fromLatin1(c.indexes ? c.indexes : StandardIndexes),
                  describeIndexes(table));

        // Every return table begins with its key pair and ends with the common back.
        EXPECT_EQ(QStringLiteral("Text 8"), describeField(table, "Id"));
        // Id and Counter must be the first two fields, in that order.
        EXPECT_EQ(QStringList({"Id", "Counter"}), names.mid(0, 2));
        EXPECT_EQ(QStringLiteral("AutoInc"), describeField(table, "Counter"));
        // The last six fields are fixed and in this order: mid takes the slice starting at size
        // minus 6.
        EXPECT_EQ(QStringList({"CreateDate", "CreateUser", "UpdateDate", "UpdateUser",
                               "BulkTinResult", "BulkTinId"}),
                  names.mid(names.size() - 6));
        EXPECT_EQ(QStringLiteral("Text 15"), describeField(table, "UpdateUser"));
        EXPECT_EQ(QStringLiteral("Integer"), describeField(table, "BulkTinId"));

        // CFSP is the two-character state code between Foreign and TINType.
        if (c.cfsp) {
            EXPECT_EQ(QStringLiteral("Text 2"), describeField(table, "CFSP"));
            // Adjacency check: CFSP must come directly after Foreign, and TINType directly after
            // CFSP. If Foreign were absent, indexOf would give -1 and demand CFSP at position 0,
            // so the check fails.
            EXPECT_EQ(names.indexOf("Foreign") + 1, names.indexOf("CFSP"));
            EXPECT_EQ(names.indexOf("CFSP") + 1, names.indexOf("TINType"));
        } else {
            EXPECT_EQ(QStringLiteral("missing"), describeField(table, "CFSP"));
        }
        if (c.account) {
            EXPECT_EQ(QStringLiteral("Text 20"), describeField(table, "Account"));
            // Account follows DeliveryPoint in every table that has it, except T00B, where it
            // follows CorporateLine2.
            const QString before = QLatin1String(c.code) == QLatin1String("T00B")
                                       ? QStringLiteral("CorporateLine2")
                                       : QStringLiteral("DeliveryPoint");
            EXPECT_EQ(names.indexOf(before) + 1, names.indexOf("Account"));
        } else {
            EXPECT_EQ(QStringLiteral("missing"), describeField(table, "Account"));
        }
    }
    // Together with the set above, this proves the case list covers exactly as many distinct codes
    // as there are return types.
    EXPECT_EQ(ReturnTypeCount, covered.size());
}

// Checks single fields of the tables whose front part departs from the common layout. A value of
// "missing" asserts that the field is absent.
TEST(ReturnTables, NarrowAndOwnFronts)
{
    struct Case
    {
        const char* code;
        const char* field;
        const char* expected;
    };
    const Case cases[] = {
        // W-2G keeps the widths of its paper form.
        {"T00W", "Name1", "Text 32"},
        {"T00W", "Name2", "Text 32"},
        {"T00W", "Street", "Text 32"},
        {"T00W", "Street3", "Text 32"},
        {"T00W", "City", "Text 19"},
        {"T00W", "Street2", "missing"},
        {"T00W", "DeliveryPoint", "missing"},
        {"T00W", "Box9", "missing"},
        {"T00W", "Apartment", "Text 4"},
        {"T00A", "Name1", "Text 40"},
        {"T00A", "City", "Text 25"},
        {"T00B", "CorporateLine1", "Text 40"},
        {"T00A", "CorporateLine1", "missing"},
        // The wage forms carry the employee's name in parts.
        {"T0W2", "Name1", "missing"},
        {"T0W2", "NameControl", "missing"},
        {"T0W2", "Street3", "missing"},
        {"T0W2", "Apartment", "missing"},
        {"T0W2", "CorrectedG", "missing"},
        {"T0W2", "DeliveryPoint", "Text 2"},
        {"T0W2", "Street", "Text 37"},
        {"TW2C", "Name2", "missing"},
        {"TW2C", "CorrectedC", "missing"},
        {"TW2C", "TIN", "missing"},
        {"TW2C", "TINType", "missing"},
        {"TW2C", "DeliveryPoint", "missing"},
        {"TW2C", "Street", "Text 34"},
        {"TW2C", "City", "Text 17"},
        {"TW2C", "LastName", "Text 16"},
        {"TW2C", "PLastName", "Text 20"},
        {"TW2C", "Year", "SmallInt"},
    };
    // A fresh table is defined for each case, and the streamed code and field name identify the
    // failing pair.
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.expected),
                  describeField(defineReturnTable(c.code), c.field))
            << c.code << "." << c.field;
}

// Fields with the same or similar names keep the type and width of their own table. For example,
// Classes is Text 10 in T00B but Text 12 in T00P.
TEST(ReturnTables, LikeFieldsKeepTheWidthsOfTheirOwnTables)
{
    struct Case
    {
        const char* code;
        const char* field;
        const char* expected;
    };
    const Case cases[] = {
        {"T00B", "Cusip", "Text 12"},
        {"T006", "CUSIP", "Text 13"},
        {"T00B", "Classes", "Text 10"},
        {"T00P", "Classes", "Text 12"},
        {"T009", "DistCode", "Text 2"},
        {"T00Q", "DistCode", "Text 1"},
        {"T00M", "DistributionCode", "Text 1"},
        {"T00B", "Shares", "Integer"},
        {"T00N", "SharesTransferred", "Float"},
        {"T00Z", "SharesTransferred", "Float"},
        {"T00F", "Federal", "missing"},
        {"T00F", "Box4", "Currency"},
        {"T003", "Desc1", "Text 26"},
        {"T00N", "Other1", "Text 25"},
        {"T009", "Local1", "Text 12"},
        {"T0W2", "Local1", "Text 7"},
        {"TW2C", "PLocal1", "Text 10"},
        {"TW2C", "CLocal2", "Text 10"},
        {"T0W2", "NonqualNot457", "Currency"},
        {"TW2C", "PNonqualNot457", "missing"},
        {"T0W2", "Local1Type", "Text 1"},
        {"TW2C", "CLocal1Type", "missing"},
        {"T009", "OtherPct", "SmallInt"},
        {"T00B", "Profit", "Currency"},
        {"T003", "TotalShares", "Float"},
        {"T00X", "Box5c", "Text 58"},
        {"T00W", "Box4", "Date"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.expected),
                  describeField(defineReturnTable(c.code), c.field))
            << c.code << "." << c.field;
}

// TW2C holds a block of 40 P-prefixed fields and a block of 40 C-prefixed fields, placed back to
// back and defined alike. If PWages sits at k, then PLocal2 is at k+39, CWages at k+40 and CLocal2
// at k+79.
TEST(ReturnTables, W2cPreviousAndCorrectBlocksMatch)
{
    const TableDef table = defineReturnTable("TW2C");
    const QStringList names = fieldNames(table);
    const qsizetype previous = names.indexOf("PWages");
    const qsizetype correct = names.indexOf("CWages");
    // The assert stops the test before at() is given a negative index.
    ASSERT_GE(previous, 0);
    EXPECT_EQ(previous + 40, correct);
    EXPECT_EQ(QStringLiteral("PLocal2"), names.at(correct - 1));
    EXPECT_EQ(QStringLiteral("CLocal2"), names.at(correct + 39));
    for (qsizetype i = 0; i < 40; ++i) {
        const FieldDef& p = table.fields.at(previous + i);
        const FieldDef& c = table.fields.at(correct + i);
        // mid(1) drops the P or C prefix, so the rest of each name must match pair by pair.
        EXPECT_EQ(p.name.mid(1), c.name.mid(1));
        EXPECT_TRUE(p.type == c.type && p.size == c.size) << p.name;
    }
}

TEST(ReturnTables, TableNameIsTheCodeFollowedByTheClientId)
{
    struct Case
    {
        const char* clientId;
        const char* name;
    };
    // An 8-character client id gives a 12-character name. An empty id gives the bare code.
    const Case cases[] = {
        {"12345678", "T00A12345678"}, // the longest name, 12 characters
        {"", "T00A"},                 // the bare table the openers make sure of
        {"7", "T00A7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.name),
                  defineReturnTable("T00A", QString::fromLatin1(c.clientId)).name);
}

// TW3C is one shared table: its name carries no client id. It has 10 fields and two indexes.
TEST(W3cTable, OneTableForAllClients)
{
    const TableDef table = W3C_f::DefineTable();
    EXPECT_EQ(QStringLiteral("TW3C"), table.name);
    EXPECT_EQ(10u, table.fields.size());
    EXPECT_EQ(QStringLiteral("IX_DEFAULT(Counter) primary IX_ID(ID)"), describeIndexes(table));
    EXPECT_EQ(QStringLiteral("Text 60"), describeField(table, "DecreasesLine2"));
    EXPECT_EQ(QStringLiteral("Currency"), describeField(table, "CSickPay"));
}

// Holds for every table of the system: names unique regardless of case, every index on fields
// of its own table, no size but on text and memo fields.
TEST(AllTables, DefinitionsAreConsistent)
{
    // Collects the global tables, every return table (built for client "9") and the W-3c table.
    std::vector<TableDef> tables;
    for (const GlobalTable& table : GlobalTables())
        tables.push_back(table.define());
    // The definition is called without a null check; the first test asserts that one exists for
    // every index below ReturnTypeCount.
    for (int i = 0; i < ReturnTypeCount; ++i)
        tables.push_back(ReturnTableDefinitionOf(FormTypeTableCode(i))(QStringLiteral("9")));
    tables.push_back(W3C_f::DefineTable());

    for (const TableDef& table : tables) {
        SCOPED_TRACE(table.name.toStdString());
        QSet<QString> seen;
        for (const FieldDef& field : table.fields) {
            // Names are compared in upper case, so two names that differ only in letter case count
            // as a duplicate.
            EXPECT_FALSE(seen.contains(field.name.toUpper())) << field.name;
            seen.insert(field.name.toUpper());
            const bool sized = field.type == FieldType::Text || field.type == FieldType::Memo;
            // Text and Memo fields must have a positive size. Every other type must have a size
            // that is not positive.
            EXPECT_EQ(sized, field.size > 0) << field.name;
        }
        QSet<QString> indexNames;
        for (const IndexDef& index : table.indexes) {
            // Index names must also be unique regardless of case.
            EXPECT_FALSE(indexNames.contains(index.name.toUpper())) << index.name;
            indexNames.insert(index.name.toUpper());
            for (const IndexField& field : index.fields)
                EXPECT_NE(nullptr, table.field(field.name)) << index.name << " " << field.name;
        }
        // No '?' in the description means every index is either primary, unique and
        // case-sensitive, or neither primary nor unique and case-insensitive.
        EXPECT_FALSE(describeIndexes(table).contains(QLatin1Char('?')));
    }
}

} // namespace

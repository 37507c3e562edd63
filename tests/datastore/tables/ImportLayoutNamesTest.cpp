// The field names of the shared import file's layouts against the return tables: the main
// program's text import reads each named column into that field of the type's table.
#include "core/FormTypeTable.h"
#include "datastore/tables/TableCatalog.h"
#include "importfile/FieldTypeCode.h"
#include "importfile/ImportSchemaTable.h"
#include "support/TestEnvironment.h"

#include <QSet>
#include <set>

namespace {

// The columns at the front of a type's layout that its reader takes itself: the recipient
// block in the shape that layout gives it. The wage statements' readers keep their own column
// lists, so their layouts name nothing (-1).
int readerFrontOf(int formType)
{
    switch (formType) {
    case ft1098:
        return 14; // the apartment number inside the block
    case ftW2G:
        return 11; // the winner's block: no second street line and no delivery point
    case ftW2:
    case ftW2C:
        return -1;
    default:
        return 13;
    }
}

// The kinds of table column that a column of each type code can fill.
std::set<FieldType> columnKindsOf(QChar code)
{
    using enum FieldType;
    switch (code.toLatin1()) {
    case FieldTypeCode::Indicator:
        return {Boolean};
    case FieldTypeCode::Amount:
    case FieldTypeCode::SignedAmount:
        return {Currency};
    case FieldTypeCode::OptionalDate:
    case FieldTypeCode::RequiredDate:
        return {Date};
    case FieldTypeCode::Number:
        return {Float, Integer, SmallInt};
    case FieldTypeCode::WholeNumber:
        return {Integer, SmallInt};
    case FieldTypeCode::OptionalYear:
    case FieldTypeCode::RequiredYear:
        return {Text, Integer, SmallInt};
    default: // text, TINs, the delivery point, the employer type and wager codes
        return {Text, Memo};
    }
}

// Text columns that hold a code ("1" or "2") which sets one of a pair of flags: the column
// names the first of the pair.
bool isCodedFlagPair(int formType, const QString& field)
{
    return formType == ftLTC &&
           (field == QLatin1String("PerDiem") || field == QLatin1String("Chronic"));
}

class ImportLayoutNames : public ::testing::TestWithParam<int>
{
protected:
    const int formType = GetParam();
    const int layout = ImportLayoutOfName(FormTypeName(formType));
    const TableDef table = ReturnTableDefinitionOf(FormTypeTableCode(formType))("1001");
};

// Between the front that the reader takes itself and the client id, every column names a field
// of the type's table, of a kind that the column's type code can fill, and no field twice.
TEST_P(ImportLayoutNames, EveryOwnColumnNamesAFieldOfItsTable)
{
    ASSERT_GT(layout, ImportLayoutClients);
    const QStringList names = ImportFieldNames(layout);
    const QStringList entries = BuildSchemaFields(layout);
    ASSERT_EQ(entries.size(), names.size());
    const int front = readerFrontOf(formType);
    const int clientId = ClientIdField(layout) - 1;
    QSet<QString> named;
    for (int i = 0; i < int(names.size()); ++i) {
        const QString& name = names[i];
        const bool own = front >= 0 && i >= front && i != clientId;
        EXPECT_EQ(own, !name.isEmpty()) << "column " << i + 1 << ": " << entries[i];
        if (name.isEmpty())
            continue;
        EXPECT_FALSE(named.contains(name.toUpper())) << name;
        named.insert(name.toUpper());
        const FieldDef* field = table.field(name);
        if (!field) {
            ADD_FAILURE() << name << " is no field of " << table.name;
            continue;
        }
        const QChar code = FieldTypeCodeOf(entries[i]);
        if (isCodedFlagPair(formType, name)) {
            EXPECT_EQ(QChar(QLatin1Char(FieldTypeCode::Text)), code) << name;
            EXPECT_EQ(FieldType::Boolean, field->type) << name;
        } else {
            EXPECT_TRUE(columnKindsOf(code).contains(field->type))
                << name << " filled by a column of code " << QString(code);
        }
    }
}

std::string typeName(const ::testing::TestParamInfo<int>& info)
{
    std::string name = FormTypeName(info.param).toStdString();
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(ReturnTypes, ImportLayoutNames, ::testing::Range(0, ReturnTypeCount),
                         typeName);

} // namespace

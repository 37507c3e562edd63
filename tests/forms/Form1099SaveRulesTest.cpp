#include "forms/ReturnRules.h"

#include "core/FormTypeTable.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "support/TestEnvironment.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

using Values = std::vector<std::pair<const char*, QVariant>>;

// The save rules of the types built over the shared window, in their order and with their
// messages: each case starts from a complete domestic return of its type.
struct SaveCase
{
    const char* name;
    int formType;
    bool clientFilesCorrections;
    Values values;
    const char* field; // nullptr: the return may be saved
    const char* message;
};

const char* const kNoName = "Field \"Name Line 1\" requires input";
const char* const kNoState = "Field \"State\" requires input";

const SaveCase kCases[] = {
    {"OID: blank descriptions and zero amounts", ftOID, false, {}, nullptr, nullptr},
    {"OID: the name comes first", ftOID, false, {{"Name1", ""}, {"State", ""}}, "Name1", kNoName},
    {"OID: a domestic return needs its state", ftOID, false, {{"State", ""}}, "State", kNoState},
    {"OID: abroad no state",
     ftOID,
     false,
     {{"Foreign", true}, {"State", ""}, {"Street3", "LYON FRANCE"}},
     nullptr,
     nullptr},
    {"OID: a correction needs no name",
     ftOID,
     true,
     {{"CorrectedG", true}, {"Name1", ""}},
     nullptr,
     nullptr},
};

void PrintTo(const SaveCase& c, std::ostream* out)
{
    *out << c.name;
}

class Form1099SaveRulesTest : public QyTest, public ::testing::WithParamInterface<SaveCase>
{
protected:
    Form1099SaveRulesTest() : form(*FormDescriptorOf(GetParam().formType)), rules(form)
    {
        db.openInMemory();
        db.createTable(ReturnTableDefinitionOf(form.tableCode)(QStringLiteral("1001")));
        returns = std::make_unique<Table>(db, form.tableCode + QStringLiteral("1001"));
        returns->open();
    }
    ~Form1099SaveRulesTest() override { returns->cancel(); }

    void set(const Values& values)
    {
        for (const auto& [name, value] : values)
            returns->fieldByName(QLatin1String(name)).setValue(value);
    }

    const TFormDescriptor& form;
    const TReturnRules rules;
    Database db;
    std::unique_ptr<Table> returns;
};

} // namespace

TEST_P(Form1099SaveRulesTest, RefusesInOrderWithItsMessage)
{
    const SaveCase& c = GetParam();
    returns->insert();
    rules.insertDefaults(*returns, QStringLiteral("1001"), {}, false);
    set({{"TINType", "SSN"},
         {"TIN", "123456789"},
         {"Name1", "JOHN Q PUBLIC"},
         {"Street", "12 ELM STREET"},
         {"City", "CHAMPAIGN"},
         {"State", "IL"},
         {"Zip", "61820"}});
    set(c.values);
    const RuleResult refusal = rules.check(*returns, c.clientFilesCorrections);
    ASSERT_EQ(c.field != nullptr, refusal.has_value()) << (refusal ? refusal->message : "");
    if (refusal) {
        EXPECT_EQ(QLatin1String(c.field), refusal->field);
        EXPECT_EQ(QLatin1String(c.message), refusal->message);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, Form1099SaveRulesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

/*
 * These tests check the static table of form descriptors against the table catalog, the client
 * password fields and the 1099-MISC box layout. The descriptors are read straight from
 * FormDescriptors() and FormDescriptorOf, with no fixture. Each descriptor's form type, table
 * code, names and window class must match the other lookups built from the same type. The
 * 1099-MISC boxes must place their controls inside the client area, keep unique tab orders, and
 * bind each control to a field of the matching type.
 */
#include "datastore/tables/ClientTable.h"
#include "datastore/tables/Form1099MiscTable.h"
#include "datastore/tables/TableCatalog.h"
#include "support/TestEnvironment.h"
#include "taxform/FormBoxes.h"
#include "taxform/FormDescriptor.h"

#include <QSet>

namespace {

TEST(FormDescriptors, EveryReturnTypeHasItsIdentity)
{
    // There is one descriptor per return type. FormDescriptorOf must hand back the very element of
    // this vector, since the check compares addresses.
    const std::vector<TFormDescriptor>& all = FormDescriptors();
    ASSERT_EQ(std::size_t(ReturnTypeCount), all.size());
    QSet<QString> names;
    QSet<QString> classes;
    for (const TFormDescriptor& d : all) {
        SCOPED_TRACE(d.formName.toStdString());
        EXPECT_EQ(&d, FormDescriptorOf(d.formType));
        EXPECT_EQ(QString::fromLatin1(FormTypeTable[std::size_t(d.formType)].tableCode),
                  d.tableCode);
        EXPECT_NE(nullptr, ReturnTableDefinitionOf(d.tableCode));
        EXPECT_EQ(Client_f::FormPasswordField(d.formType), d.passwordField);
        EXPECT_FALSE(d.recordNoun().isEmpty());
        EXPECT_FALSE(d.returnTypeCode.isEmpty());
        EXPECT_TRUE(d.windowClass.startsWith("Tqy"));
        EXPECT_EQ(d.formType, FormTypeOfFormName(d.formName));
        // Collected into sets so that a set size equal to ReturnTypeCount proves no form name or
        // window class is repeated.
        names.insert(d.formName);
        classes.insert(d.windowClass);
    }
    EXPECT_EQ(ReturnTypeCount, names.size());
    EXPECT_EQ(ReturnTypeCount, classes.size());
    // Lookups outside the information returns give nullptr: ftW3 has no descriptor, and neither
    // does the out-of-range -1.
    EXPECT_EQ(nullptr, FormDescriptorOf(ftW3));
    EXPECT_EQ(nullptr, FormDescriptorOf(-1));
}

// typeName is the display form and formName the stored one. For W-2C these are "W-2C" and "W2C",
// and the return type code need not match either (W-2G uses "W").
TEST(FormDescriptors, WageFormsKeepBothNames)
{
    struct Case
    {
        const char* name;
        int formType;
        const char* typeName;
        const char* formName;
        const char* returnTypeCode;
    };
    const Case cases[] = {
        {"W-2", ftW2, "W-2", "W2", "W2"},
        {"W-2c", ftW2C, "W-2C", "W2C", "W2C"},
        {"W-2G", ftW2G, "W-2G", "W2G", "W"},
        {"1099-MISC", ftMISC, "1099-MISC", "1099-MISC", "A"},
        {"1098-T", ft1098T, "1098-T", "1098-T", "8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TFormDescriptor* d = FormDescriptorOf(c.formType);
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(QString(c.typeName), d->typeName());
        EXPECT_EQ(QString(c.formName), d->formName);
        EXPECT_EQ(QString(c.formName), FormNameOf(c.formType));
        EXPECT_EQ(QString(c.returnTypeCode), d->returnTypeCode);
    }
    // FormTypeOfFormName accepts only the stored name, so the display spelling "W-2C" is unknown
    // (-1).
    EXPECT_EQ(-1, FormTypeOfFormName("W-2C"));
}

TEST(FormDescriptors, RecordNounsAndPasswordsThatDiffer)
{
    EXPECT_EQ(QStringLiteral("policyholder"), FormDescriptorOf(ftLTC)->recordNoun());
    EXPECT_EQ(QStringLiteral("transferor"), FormDescriptorOf(ftS)->recordNoun());
    EXPECT_EQ(QStringLiteral("employee"), FormDescriptorOf(ftW2)->recordNoun());
    EXPECT_EQ(QStringLiteral("winner"), FormDescriptorOf(ftW2G)->recordNoun());
    EXPECT_EQ(QStringLiteral("payer"), FormDescriptorOf(ft1098)->recordNoun());
    // alsoPasswordOf links W-2c to the W-2 password, which is why opening a W-2c asks twice; -1
    // means no second password.
    EXPECT_EQ(int(ftW2), FormDescriptorOf(ftW2C)->alsoPasswordOf);
    EXPECT_EQ(-1, FormDescriptorOf(ftW2)->alsoPasswordOf);
    EXPECT_FALSE(FormDescriptorOf(ft3921)->bulkTinApplies);
    EXPECT_TRUE(FormDescriptorOf(ftMISC)->bulkTinApplies);
}

TEST(FormDescriptors, MiscBoxesEditFieldsOfItsTable)
{
    const TFormDescriptor& misc = *FormDescriptorOf(ftMISC);
    ASSERT_TRUE(misc.hasBoxes());
    EXPECT_EQ(QSize(651, 460), misc.clientSize);
    // The table is defined for client "1001". Every control must name one of its fields, with
    // Amount mapping to Currency, Check to Boolean and everything else to Text.
    const TableDef table = Misc_f::DefineTable("1001");
    QSet<int> tabOrders;
    QSet<QString> controls;
    QSet<QString> fields;
    for (const TFormBox& box : misc.boxes) {
        SCOPED_TRACE(box.name.toStdString());
        EXPECT_FALSE(tabOrders.contains(box.tabOrder));
        tabOrders.insert(box.tabOrder);
        // Each box must lie wholly inside the 651 by 460 client area set above.
        EXPECT_TRUE(QRect(0, 0, 651, 460).contains(box.bounds));
        for (const TBoxControl& c : box.controls) {
            const FieldDef* field = table.field(c.field);
            ASSERT_NE(nullptr, field) << c.field.toStdString();
            const FieldType expected = c.kind == TBoxKind::Amount  ? FieldType::Currency
                                       : c.kind == TBoxKind::Check ? FieldType::Boolean
                                                                   : FieldType::Text;
            EXPECT_EQ(expected, field->type) << c.name.toStdString();
            controls.insert(c.name);
            fields.insert(c.field);
        }
    }
    // 17 amounts, three check boxes and 17 texts and lists, each on a field of its own.
    EXPECT_EQ(37, controls.size());
    EXPECT_EQ(37, fields.size());
}

TEST(FormDescriptors, MiscBoxesByNumber)
{
    struct Case
    {
        const char* box;
        const char* number;
        const char* caption;
        const char* field;
        bool releasable;
    };
    const Case cases[] = {
        {"pnRents", "1", "1 Rents", "Rents", true},
        {"pnFederal", "4", "4 Federal income tax withheld", "Federal", true},
        {"pnDirectSales", "9", "9 Payer made direct sales of", "DirectSalesIndicator", true},
        {"pnGrossProceeds", "14", "14 Gross proceeds paid to...", "AttorneyFees", true},
        {"pnBox15b", "15b", "15b Section 409A income", "Box15b", true},
        {"pnState2IncomeTax", "16", "16 State 2 tax withheld", "State2IncomeTax", true},
        {"pnRecipientId", "", "RECIPIENT'S ID Number", "TIN", false},
        {"pnCFSP", "", "CFSP", "CFSP", false},
    };
    // Boxes are found by panel name. The caption number and the bound field are checked as given,
    // e.g. box 14 edits the field "AttorneyFees". The ID and CFSP boxes have no number and cannot
    // be released.
    const std::vector<TFormBox> boxes = Boxes1099MISC();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        auto found = std::find_if(boxes.begin(), boxes.end(),
                                  [&](const TFormBox& b) { return b.name == c.box; });
        ASSERT_NE(boxes.end(), found);
        EXPECT_EQ(QString(c.number), found->boxNumber);
        EXPECT_EQ(QString(c.caption), found->caption);
        ASSERT_EQ(1u, found->controls.size());
        EXPECT_EQ(QString(c.field), found->controls.front().field);
        EXPECT_EQ(c.releasable, found->releasable);
    }
}

} // namespace

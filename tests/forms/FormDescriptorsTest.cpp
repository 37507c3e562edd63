/*
 * Checks the registry of form descriptors from several sides. Every return type has exactly one
 * descriptor, found back by its own form type and agreeing with FormTypeTable, its return table
 * definition, the client's password field and name lookup. Further tests cover the wage forms' two
 * spellings, facts that differ per type, the lists, tokens and boxes derived for 1099-MISC, and
 * the common boxes placed on every entry window. The tests only read FormDescriptors() and
 * FormDescriptorOf(), and build table definitions for client "1001" without opening a database, so
 * they share no state.
 */
#include "datastore/tables/ClientTable.h"
#include "datastore/tables/Form1099MiscTable.h"
#include "datastore/tables/TableCatalog.h"
#include "efile/IrsRecordLayouts.h"
#include "forms/FormDescriptor.h"
#include "support/TestEnvironment.h"

#include <QSet>

namespace {

TEST(FormDescriptors, EveryReturnTypeHasItsIdentity)
{
    const std::vector<TFormDescriptor>& all = FormDescriptors();
    // One descriptor per return type. The sets below then show that the names and window classes
    // are distinct: a duplicate would leave a set smaller than ReturnTypeCount.
    ASSERT_EQ(std::size_t(ReturnTypeCount), all.size());
    QSet<QString> names;
    QSet<QString> classes;
    for (const TFormDescriptor& d : all) {
        SCOPED_TRACE(d.formName.toStdString());
        // Compared by address, so the lookup must return the registry entry itself rather than an
        // equal descriptor.
        EXPECT_EQ(&d, FormDescriptorOf(d.formType));
        EXPECT_EQ(QString::fromLatin1(FormTypeTable[std::size_t(d.formType)].tableCode),
                  d.tableCode);
        EXPECT_NE(nullptr, ReturnTableDefinitionOf(d.tableCode));
        EXPECT_EQ(Client_f::FormPasswordField(d.formType), d.passwordField);
        EXPECT_FALSE(d.recordNoun().isEmpty());
        EXPECT_FALSE(d.returnTypeCode.isEmpty());
        EXPECT_TRUE(d.windowClass.startsWith("Tqy"));
        // Round trip: formName must lead back to the same form type through FormTypeOfFormName.
        EXPECT_EQ(d.formType, FormTypeOfFormName(d.formName));
        names.insert(d.formName);
        classes.insert(d.windowClass);
    }
    EXPECT_EQ(ReturnTypeCount, names.size());
    EXPECT_EQ(ReturnTypeCount, classes.size());
    // A type without a descriptor, and an out-of-range type, both yield nullptr.
    EXPECT_EQ(nullptr, FormDescriptorOf(ftW3));
    EXPECT_EQ(nullptr, FormDescriptorOf(-1));
}

// typeName() is the hyphenated spelling, while formName is the one stored and looked up. For W-2c
// these are "W-2C" and "W2C".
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
    // Only formName is accepted by lookup, so the hyphenated "W-2C" gives -1.
    EXPECT_EQ(-1, FormTypeOfFormName("W-2C"));
}

TEST(FormDescriptors, RecordNounsAndPasswordsThatDiffer)
{
    EXPECT_EQ(QStringLiteral("policyholder"), FormDescriptorOf(ftLTC)->recordNoun());
    EXPECT_EQ(QStringLiteral("transferor"), FormDescriptorOf(ftS)->recordNoun());
    EXPECT_EQ(QStringLiteral("employee"), FormDescriptorOf(ftW2)->recordNoun());
    EXPECT_EQ(QStringLiteral("winner"), FormDescriptorOf(ftW2G)->recordNoun());
    EXPECT_EQ(QStringLiteral("payer"), FormDescriptorOf(ft1098)->recordNoun());
    // W-2c also takes W-2's password; -1 means no other type's password applies.
    EXPECT_EQ(int(ftW2), FormDescriptorOf(ftW2C)->alsoPasswordOf);
    EXPECT_EQ(-1, FormDescriptorOf(ftW2)->alsoPasswordOf);
    EXPECT_FALSE(FormDescriptorOf(ft3921)->bulkTinApplies);
    EXPECT_TRUE(FormDescriptorOf(ftMISC)->bulkTinApplies);
}

// The types of the combined federal/state program, and the row of their box on Form 1096.
TEST(FormDescriptors, CombinedFederalStateAndForm1096Rows)
{
    const QSet<int> cfsp = {ftDIV, ftG, ftINT, ftMISC, ftOID, ftPATR, ftR, ft5498};
    const QSet<int> secondRow = {ftMISC, ftOID,  ftPATR, ftQ,    ftR,       ftS,
                                 ftSA,   ft3921, ft3922, ft5498, ft5498ESA, ft5498SA};
    for (const TFormDescriptor& d : FormDescriptors()) {
        SCOPED_TRACE(d.formName.toStdString());
        EXPECT_EQ(cfsp.contains(d.formType), d.combinedFederalState);
        const bool wage = d.formType == ftW2 || d.formType == ftW2C;
        // W-2 and W-2c have row 0, the types in secondRow have row 2, and every other type has row
        // 1. So ftOID gives 2 and ftDIV gives 1.
        EXPECT_EQ(wage ? 0 : secondRow.contains(d.formType) ? 2 : 1, d.form1096Row);
    }
}

// The facts that the windows and print dialogs once read off the type's name: the account
// number (the PDF naming offered it to all but five types, and the table holds it exactly
// there), the wage statements' whole TINs, Copy A and transmittal, the SSA as their agency, and
// the types that open without the first-use notice.
TEST(FormDescriptors, FactsOnceTakenFromTheTypesName)
{
    struct Case
    {
        const char* name;
        QSet<int> types;
        // Captureless lambdas convert to this function pointer, which lets every fact sit in one
        // table.
        bool (*fact)(const TFormDescriptor&);
    };
    const Case cases[] = {
        {"no account number",
         {ft1098C, ftH, ftW2G, ftW2, ftW2C},
         [](const TFormDescriptor& d) { return !d.hasAccount; }},
        {"TINs never truncated",
         {ftW2, ftW2C},
         [](const TFormDescriptor& d) { return !d.traits.printDialog.truncateTins; }},
        {"no federal Copy A",
         {ftW2, ftW2C, ftW2G},
         [](const TFormDescriptor& d) { return !d.traits.printDialog.fedCopyA; }},
        {"Copy A approved by the SSA",
         {ftW2},
         [](const TFormDescriptor& d) { return d.traits.printDialog.ssaApproved; }},
        {"a transmittal other than Form 1096",
         {ftW2, ftW2C},
         [](const TFormDescriptor& d) { return d.transmittal != QLatin1String("1096"); }},
        {"reported to the SSA",
         {ftW2, ftW2C},
         [](const TFormDescriptor& d) { return d.wageFileAmounts; }},
        {"no first-use notice",
         {ftW2C, ft3921, ft3922},
         [](const TFormDescriptor& d) { return !d.traits.firstUseNotice; }},
    };
    // Checked in both directions: each type in the set must have the fact and every other type
    // must lack it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const TFormDescriptor& d : FormDescriptors())
            EXPECT_EQ(c.types.contains(d.formType), c.fact(d)) << d.formName.toStdString();
    }
    // hasAccount must agree with the table definition: a type has the flag exactly when its table
    // has an Account field.
    for (const TFormDescriptor& d : FormDescriptors()) {
        SCOPED_TRACE(d.formName.toStdString());
        const TableDef table = ReturnTableDefinitionOf(d.tableCode)("1001");
        EXPECT_EQ(d.hasAccount, table.field(QStringLiteral("Account")) != nullptr);
    }
}

// What the framework derives from 1099-MISC's fields is what its window always used.
TEST(FormDescriptors, MiscListsDerivedFromItsFields)
{
    const TFormDescriptor& misc = *FormDescriptorOf(ftMISC);
    const QStringList amounts = {
        "Rents",           "Royalties",   "Other",      "Federal",         "Fishing",
        "Medical",         "Nonemployee", "Substitute", "CropInsurance",   "ExcessGoldenParachute",
        "AttorneyFees",    "Box15a",      "Box15b",     "State1IncomeTax", "State1Income",
        "State2IncomeTax", "State2Income"};
    // The same seventeen fields are inserted as amounts and summed.
    EXPECT_EQ(amounts, misc.insertAmounts);
    EXPECT_EQ(amounts, misc.summedFields);
    EXPECT_EQ(QStringList({"SecondTINNotice", "DirectSalesIndicator"}), misc.insertFlags);
    EXPECT_EQ(QString("Federal"), misc.federalField);
    // Box 5 leaves out Federal, boxes 15a and 15b, and the state fields that are summed above.
    EXPECT_EQ(QStringList({"Rents", "Royalties", "Other", "Fishing", "Medical", "Nonemployee",
                           "Substitute", "CropInsurance", "ExcessGoldenParachute", "AttorneyFees"}),
              misc.amountTotalFields);
    EXPECT_EQ(QStringList({"coState", "coPayerState1", "coPayerState2"}), misc.stateBoxes);
    EXPECT_EQ(QStringList({"coCFSP", "coPayerState1", "coPayerState2"}), misc.refocusAfterSave);
    EXPECT_TRUE(misc.cfsp);
    ASSERT_EQ(2u, misc.payerStates.size());
    EXPECT_EQ(QString("coPayerState2"), misc.payerStates[1].control);
    EXPECT_EQ(QString("PayerState2Number"), misc.payerStates[1].calcField);
    EXPECT_EQ(21u, misc.tokens.size());
    EXPECT_EQ(43u, misc.printItems.size());
    EXPECT_EQ(8, misc.form1096Column);
    // The amount codes are looked up by the return type code ("A" for 1099-MISC, as the wage-forms
    // test shows).
    EXPECT_EQ(QString("12345678ABCDE "), AmountCodesOf(misc.returnTypeCode));
    EXPECT_EQ(13u, misc.irsAmounts.size());

    struct Case
    {
        const char* token;
        TFormToken::Kind kind;
        const char* field;
        const char* picture;
        const char* other;
    };
    using K = TFormToken::Kind;
    // Only ~15B carries a picture, and only the state-slash token ~17A names a second field.
    const Case cases[] = {
        {"~2TIN", K::Check, "SecondTINNotice", "", ""},
        {"~10", K::Amount, "CropInsurance", "", ""},
        {"~15B", K::Amount, "Box15b", "000000000.00;(0000000.00)", ""},
        {"~17A", K::StateSlash, "State1", "", "PayerState1Number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        auto found = std::find_if(misc.tokens.begin(), misc.tokens.end(),
                                  [&](const TFormToken& t) { return t.token == c.token; });
        // Asserted so that found is never dereferenced at end().
        ASSERT_NE(misc.tokens.end(), found);
        EXPECT_EQ(c.kind, found->kind);
        EXPECT_EQ(QString(c.field), found->field);
        EXPECT_EQ(QString(c.picture), found->picture);
        EXPECT_EQ(QString(c.other), found->other);
    }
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
    // Box 14 is bound to the AttorneyFees field despite its caption. The recipient ID and CFSP
    // boxes have no box number and are the only non-releasable cases listed.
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
    const std::vector<TFormBox>& boxes = FormDescriptorOf(ftMISC)->boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        auto found = std::find_if(boxes.begin(), boxes.end(),
                                  [&](const TFormBox& b) { return b.name == c.box; });
        ASSERT_NE(boxes.end(), found);
        EXPECT_EQ(QString(c.number), found->boxNumber);
        EXPECT_EQ(QString(c.caption), found->caption);
        // Asserted so that front() is valid.
        ASSERT_EQ(1u, found->controls.size());
        EXPECT_EQ(QString(c.field), found->controls.front().field);
        EXPECT_EQ(c.releasable, found->releasable);
    }
}

} // namespace

// The boxes of the common return record come from one place: each form that has an entry window
// places them, and they keep their controls, hint and help there.
TEST(FormDescriptors, CommonBoxesKeepTheirControlsHintAndHelpOnEveryForm)
{
    for (const TFormDescriptor& d : FormDescriptors()) {
        // Forms without an entry window have no boxes, and wage statements are skipped because
        // they place boxes of their own.
        if (d.boxes.empty() || d.wageFileAmounts) // a wage statement has boxes of its own
            continue;
        SCOPED_TRACE(d.formName.toStdString());
        // Returns nullptr when the name is absent, so each use below is asserted before it is
        // dereferenced.
        const auto box = [&d](const char* name) -> const TFormBox* {
            for (const TFormBox& b : d.boxes)
                if (b.name == QLatin1String(name))
                    return &b;
            return nullptr;
        };
        const TFormBox* tinType = box("pnTINType");
        ASSERT_NE(nullptr, tinType);
        ASSERT_EQ(1u, tinType->controls.size());
        EXPECT_EQ(QStringList({"SSN", "EIN", "N/A"}), tinType->controls.front().items);
        EXPECT_FALSE(tinType->hint.isEmpty());
        const TFormBox* tin = box("pnRecipientId");
        ASSERT_NE(nullptr, tin);
        EXPECT_EQ(QString("{*9#}"), tin->controls.front().mask);
        // A form without account numbers (1098-C) has no box for one.
        const TFormBox* account = box("pnAccountNumber");
        // An account box is required only when the type has accounts. Wherever one is placed, its
        // help must match.
        if (d.hasAccount) {
            ASSERT_NE(nullptr, account);
        }
        if (account) {
            EXPECT_EQ(194, account->help);
        }
        const TFormBox* omb = box("pnOMBInformation");
        ASSERT_NE(nullptr, omb);
        EXPECT_TRUE(omb->caption.startsWith("OMB No. 1545-")) << omb->caption.toStdString();
        // Both ZIP boxes must advance on their own when full.
        for (const char* advancing : {"pnZipCode", "pnZipExt"}) {
            const TFormBox* zip = box(advancing);
            ASSERT_NE(nullptr, zip) << advancing;
            EXPECT_TRUE(zip->controls.front().autoAdvance) << advancing;
        }
    }
}

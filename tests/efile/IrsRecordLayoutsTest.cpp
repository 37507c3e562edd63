/*
 * Checks the table of IRS payee layouts against the rest of the program. Each return type has one
 * layout, found by form type or by type-of-return code, and only W-2 and W-2C have none. Each
 * layout's amount codes must match what its payer record declares, and every source it names must
 * be a field of the type's table with a fitting field type. Text boxes must fit their record
 * widths, and the layout's own positions must stay between 544 and the tax or CFSP area without
 * overlapping. Amounts must fit their digits, with or without a sign.
 */
#include "efile/IrsRecordLayouts.h"

#include "core/FormTypeTable.h"
#include "datastore/tables/ClientTable.h"
#include "datastore/tables/TableCatalog.h"
#include "forms/FormDescriptor.h"
#include "support/TestEnvironment.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Gives the 0-based slot of an amount code among the sixteen codes 1-9 then A-G. For example '1'
// gives 0, 'A' gives 9, 'E' gives 13 and 'G' gives 15; any other character gives -1, which the
// amounts test rejects.
int amountIndex(char code)
{
    return QByteArray("123456789ABCDEFG").indexOf(code);
}

// Splits a layout's source text at each '|' or '+' into field names, so "A|B+C" gives A, B and C.
// A null pointer gives an empty list, so a layout with no such source adds no checks.
QStringList sourcesOf(const char* names)
{
    return names ? QString::fromLatin1(names).split(QRegularExpression("[|+]")) : QStringList();
}

TEST(MagLayouts, EveryIrsReturnTypeHasOneLayout)
{
    // Form types already met; a second layout for the same type fails and names its writer class.
    QSet<int> seen;
    for (const TMagLayout& layout : MagLayouts()) {
        EXPECT_FALSE(seen.contains(layout.formType)) << layout.writerClass;
        seen.insert(layout.formType);
        // Compares addresses, so the lookup by code must return the very entry of the list, not an
        // equal one.
        EXPECT_EQ(&layout, MagLayoutOfTypeOfReturn(layout.typeOfReturn));
        EXPECT_EQ(FormNameOfTypeOfReturn(layout.typeOfReturn), layout.formName())
            << "the append list and the windows name the type alike";
    }
    // Walks every form type below ReturnTypeCount, so a new type without a layout fails here
    // unless it is one of the two wage types.
    for (int formType = 0; formType < ReturnTypeCount; ++formType) {
        const bool wage = formType == ftW2 || formType == ftW2C;
        EXPECT_EQ(!wage, MagLayoutOfFormType(formType) != nullptr) << FormTypeName(formType);
    }
    EXPECT_EQ(26u, MagLayouts().size());
    EXPECT_EQ("1097-BTC", FormNameOfTypeOfReturn("BT")) << "listed although never written";
    // An unknown code still gives the full width of 14 blanks, so callers can index it without a
    // size check.
    EXPECT_EQ(QString(14, ' '), AmountCodesOf("ZZ"));
}

TEST(MagLayouts, AmountsAreThoseTheirPayerRecordDeclares)
{
    for (const TMagLayout& layout : MagLayouts()) {
        SCOPED_TRACE(layout.writerClass);
        // Holds one character per declared code, blank-padded to 14. For example "1234" followed
        // by ten blanks trims to "1234".
        const QString declared = AmountCodesOf(layout.typeOfReturn);
        ASSERT_EQ(14, declared.size());
        QString used;
        for (const TIrsAmount& amount : layout.amounts) {
            ASSERT_GE(amountIndex(amount.code), 0);
            // Amount codes F and G have no place in this year's payee record.
            EXPECT_LT(amountIndex(amount.code), 14) << amount.code;
            // Keeps each code once, in the order of its first use, so two fields feeding one code
            // still match. With amounts coded 1, 2, 2, 3 and 4, used is "1234", so the amounts
            // must also follow the declared order.
            if (!used.contains(QLatin1Char(amount.code)))
                used += QLatin1Char(amount.code);
        }
        // The 1098 declares code 5 for its box 5, which no field feeds.
        const QString expected = layout.formType == ft1098 ? QString("1234") : declared.trimmed();
        EXPECT_EQ(expected, used);
    }
}

TEST(MagLayouts, SourcesAreFieldsOfTheirTables)
{
    // The client table definition, used only to check the apartment field a layout may drop.
    const TableDef client = Client_f::DefineTable();
    for (const TMagLayout& layout : MagLayouts()) {
        SCOPED_TRACE(layout.writerClass);
        // The table definition of the layout's return table, built below for a sample client code.
        const ReturnTableDefinition define = ReturnTableDefinitionOf(layout.tableCode());
        ASSERT_NE(nullptr, define);
        const TableDef table = define("ACME");
        // Fails when the table lacks the field, or when its type is not one of those the write can
        // use.
        auto expectField = [&table](const QString& name, std::initializer_list<FieldType> types) {
            const FieldDef* field = table.field(name);
            ASSERT_NE(nullptr, field) << name.toStdString();
            EXPECT_TRUE(std::find(types.begin(), types.end(), field->type) != types.end())
                << name.toStdString();
        };
        for (const TIrsAmount& amount : layout.amounts) {
            expectField(amount.field, {FieldType::Currency});
            // An amount written only under a condition names a Boolean field that decides it.
            if (!amount.onlyWhen.isEmpty())
                expectField(amount.onlyWhen, {FieldType::Boolean});
        }
        // State and local tax sources may sum several fields, and each of them must be a Currency
        // field.
        for (const QString& name : sourcesOf(layout.stateTax) + sourcesOf(layout.localTax))
            expectField(name, {FieldType::Currency});
        for (const QString& name : sourcesOf(layout.account))
            expectField(name, {FieldType::Text});
        if (layout.clientDropsApartment) {
            EXPECT_NE(nullptr, client.field(QLatin1String(layout.clientDropsApartment)));
        }
        for (const MagField& field : layout.fields) {
            for (const QString& name : sourcesOf(field.source)) {
                // Maps each way of putting a value to the field types it can format. Text and the
                // other ways not listed take Text fields only.
                switch (field.put) {
                case MagPut::Flag:
                case MagPut::FlagElse:
                    expectField(name, {FieldType::Boolean});
                    break;
                case MagPut::Date:
                    expectField(name, {FieldType::Date});
                    break;
                case MagPut::Count:
                    expectField(name, {FieldType::Integer, FieldType::SmallInt});
                    break;
                case MagPut::Code:
                    expectField(name, {FieldType::Text, FieldType::Integer, FieldType::SmallInt});
                    break;
                case MagPut::Decimal:
                    expectField(name, {FieldType::Float});
                    break;
                default:
                    expectField(name, {FieldType::Text});
                    break;
                }
            }
        }
        // A layout is marked as part of the combined program exactly when its table keeps a CFSP
        // field.
        EXPECT_EQ(layout.combinedFederalState, table.field("CFSP") != nullptr)
            << "the types of the combined program keep the payee's CFSP state";
    }
}

// A text box of the window takes no more characters than the payee record carries for it, so
// nothing typed is cut off in the file without a word.
TEST(MagLayouts, NoTextBoxTakesMoreThanItsPositionsCarry)
{
    // Only these five types are checked, each through its form descriptor's boxes.
    for (const int formType : {ftA, ftB, ftC, ftCAP, ftDIV}) {
        const TMagLayout& layout = *MagLayoutOfFormType(formType);
        const TFormDescriptor* form = FormDescriptorOf(formType);
        ASSERT_NE(form, nullptr);
        SCOPED_TRACE(form->formName.toStdString());
        const TableDef table = ReturnTableDefinitionOf(layout.tableCode())("ACME");
        for (const TFormBox& box : form->boxes)
            for (const TBoxControl& control : box.controls)
                for (const MagField& field : layout.fields) {
                    // Looks only at text puts with a positive width whose single source is the
                    // control's own field.
                    if ((field.put != MagPut::Text && field.put != MagPut::TextRight) ||
                        field.width <= 0 || control.field != QLatin1String(field.source))
                        continue;
                    const FieldDef* def = table.field(control.field);
                    // The length a user can type is the control's maxLength when set, otherwise
                    // the Text field's size. Otherwise it is 0, which always passes.
                    const int typed = control.maxLength > 0                 ? control.maxLength
                                      : def && def->type == FieldType::Text ? def->size
                                                                            : 0;
                    EXPECT_LE(typed, field.width) << control.field.toStdString();
                }
    }
}

// Foreign and domestic conditions never hold for the same payee, so fields under them may share
// positions.
bool exclusive(MagWhen a, MagWhen b)
{
    return (a == MagWhen::PayeeForeign && b == MagWhen::PayeeDomestic) ||
           (a == MagWhen::PayeeDomestic && b == MagWhen::PayeeForeign);
}

TEST(MagLayouts, OwnPositionsStayInTheirPlace)
{
    for (const TMagLayout& layout : MagLayouts()) {
        SCOPED_TRACE(layout.writerClass);
        // With the combined program, 747-748 carry the payee's program code, so own fields end at
        // 746. Otherwise they may run to 748, just before the CR LF.
        const int last = layout.combinedFederalState ? 746 : 748;
        // With state and local tax, 723 onward is taken by the tax withheld, so own fields must
        // end by 722.
        const int taxFrom = layout.stateLocalTax ? 723 : 749;
        for (std::size_t i = 0; i < layout.fields.size(); ++i) {
            const MagField& a = layout.fields[i];
            // A field of width 0 or less still takes its one position. For example, position 547
            // with width 0 ends at 547.
            const int aEnd = a.position + std::max(a.width, 1) - 1;
            EXPECT_GE(a.position, 544) << a.source;
            EXPECT_LE(aEnd, last) << a.source;
            EXPECT_TRUE(aEnd < taxFrom) << a.source << " runs into the tax withheld";
            for (std::size_t j = i + 1; j < layout.fields.size(); ++j) {
                const MagField& b = layout.fields[j];
                const int bEnd = b.position + std::max(b.width, 1) - 1;
                // Two closed ranges overlap when each starts no later than the other ends. For
                // example, 547-548 and 548-556 share 548.
                const bool overlap = a.position <= bEnd && b.position <= aEnd;
                // Two flags may share one position when each writes its own mark, such as '1' for
                // one box and '2' for another.
                const bool sharedMark = a.put == MagPut::Flag && b.put == MagPut::Flag &&
                                        a.position == b.position && a.mark != b.mark;
                EXPECT_TRUE(!overlap || sharedMark || exclusive(a.when, b.when))
                    << a.source << " and " << b.source;
            }
        }
    }
}

TEST(MagLayouts, OnlyTheCombinedProgramTypesAreCodedAndOnlyBrokersAndTuitionSigned)
{
    QStringList coded, signedTypes;
    for (const TMagLayout& layout : MagLayouts()) {
        if (layout.combinedFederalState)
            coded << layout.formName();
        if (layout.signedAmounts)
            signedTypes << layout.formName();
    }
    // Sorted, since the layouts' order need not follow the names.
    coded.sort();
    EXPECT_EQ((QStringList{"1099-DIV", "1099-G", "1099-INT", "1099-MISC", "1099-OID", "1099-PATR",
                           "1099-R", "5498"}),
              coded);
    EXPECT_EQ((QStringList{"1099-B", "1099-Q"}), signedTypes);
}

TEST(MagLayouts, AmountsFitTheDigitsOfTheirField)
{
    // One amount in cents, the type whose layout formats it, and whether it fits the amount field.
    struct Case
    {
        const char* name;
        int formType;
        qint64 cents;
        bool fits;
    };
    const Case cases[] = {
        {"twelve digits", ftMISC, 999'999'999'999, true},
        {"thirteen digits", ftMISC, 1'000'000'000'000, false},
        {"twelve-digit loss where no sign is kept", ftMISC, -999'999'999'999, true},
        {"eleven-digit loss with its sign", ftB, -99'999'999'999, true},
        {"twelve-digit loss with its sign", ftB, -100'000'000'000, false},
        {"twelve-digit gain with a sign kept", ftQ, 999'999'999'999, true},
    };
    // Each case checks the 12 characters of an amount. Without a sign, all 12 hold digits; with a
    // sign, a loss needs "-" plus at most 11 digits. So -100'000'000'000 needs 13 characters and
    // fails for 1099-B, while a gain keeps all 12 digits.
    for (const Case& c : cases)
        EXPECT_EQ(c.fits, MagLayoutOfFormType(c.formType)->amountFits(Money::fromCents(c.cents)))
            << c.name;
}

} // namespace

// What holds for every return type, checked once over all descriptors: the descriptor agrees
// with its table, the shared import layout, the IRS payee layout and the totals of its reports;
// its boxes do not overlap on screen; and each of its fields is printed where the form has it.
// A new type needs its golden files here, not a test that copies its rectangles.
#include "datastore/tables/TableCatalog.h"
#include "efile/IrsRecordLayouts.h"
#include "efile/ReturnIrsImport.h"
#include "forms/FormDescriptor.h"
#include "importfile/ImportSchemaTable.h"
#include "support/TestEnvironment.h"

#include <QSet>
#include <algorithm>

namespace {

FieldType storedAs(TFormField::Kind kind)
{
    switch (kind) {
    case TFormField::Kind::Amount:
        return FieldType::Currency;
    case TFormField::Kind::Check:
        return FieldType::Boolean;
    case TFormField::Kind::Integer:
        return FieldType::Integer;
    case TFormField::Kind::Date:
        return FieldType::Date;
    case TFormField::Kind::Text:
    case TFormField::Kind::State:
        break;
    }
    return FieldType::Text;
}

FieldType storedAs(TBoxKind kind)
{
    return kind == TBoxKind::Amount   ? FieldType::Currency
           : kind == TBoxKind::Check  ? FieldType::Boolean
           : kind == TBoxKind::Number ? FieldType::Integer
                                      : FieldType::Text;
}

class EveryDescriptor : public ::testing::TestWithParam<int>
{
protected:
    const TFormDescriptor& d = *FormDescriptorOf(GetParam());
    const TableDef table = ReturnTableDefinitionOf(d.tableCode)("1001");

    // The table's field of that name; its type, a number of either width counted as one.
    void expectField(const QString& name, FieldType type) const
    {
        const FieldDef* field = table.field(name);
        ASSERT_NE(nullptr, field) << name.toStdString();
        const FieldType stored =
            field->type == FieldType::SmallInt ? FieldType::Integer : field->type;
        EXPECT_EQ(type, stored) << name.toStdString();
    }
    // A stored field, a calculated one or the client's id for a payer state.
    bool isField(const QString& name) const
    {
        return table.field(name) != nullptr ||
               std::any_of(d.calculatedFields.begin(), d.calculatedFields.end(),
                           [&](const TCalculatedField& c) { return c.name == name; }) ||
               std::any_of(d.fields.begin(), d.fields.end(),
                           [&](const TFormField& f) { return f.stateNumber == name; });
    }
};

std::string typeName(const ::testing::TestParamInfo<int>& info)
{
    std::string name = FormDescriptorOf(info.param)->typeName().toStdString();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
    return name;
}

// Each field is one of the table's, of the kind the descriptor says, and listed once; each box
// control edits one; an amount's messages can name its box.
TEST_P(EveryDescriptor, FieldsAreThoseOfItsTable)
{
    QSet<QString> names;
    for (const TFormField& f : d.fields) {
        EXPECT_FALSE(names.contains(f.field)) << "listed twice: " << f.field.toStdString();
        names.insert(f.field);
        expectField(f.field, storedAs(f.kind));
        if (f.irsCode) {
            EXPECT_FALSE(f.box.isEmpty()) << f.field.toStdString();
        }
    }
    for (const TFormBox& box : d.boxes)
        for (const TBoxControl& c : box.controls) {
            if (c.readOnly) { // shows a payer's state id, which the table computes
                EXPECT_TRUE(
                    std::any_of(d.payerStates.begin(), d.payerStates.end(),
                                [&c](const TPayerStateHint& s) { return s.calcField == c.field; }))
                    << c.field.toStdString();
                continue;
            }
            expectField(c.field, storedAs(c.kind));
        }
    for (const TRequiredInput& required : d.required)
        expectField(required.field, FieldType::Text);
}

// Tab orders and control names are unique, every box lies inside the form, and no two boxes
// cover each other beyond their shared one-pixel border.
TEST_P(EveryDescriptor, BoxesDoNotOverlapOnScreen)
{
    // The wage forms show some boxes in turn (a foreign address, the state page), which their
    // descriptors do not state yet; only their other checks apply.
    const bool boxesInTurn = d.formType == ftW2 || d.formType == ftW2C;
    QSet<int> tabOrders;
    QSet<QString> controls;
    for (std::size_t i = 0; i < d.boxes.size(); ++i) {
        const TFormBox& box = d.boxes[i];
        SCOPED_TRACE(box.name.toStdString());
        EXPECT_FALSE(tabOrders.contains(box.tabOrder));
        tabOrders.insert(box.tabOrder);
        EXPECT_TRUE(QRect(QPoint(0, 0), d.screen.containerSize).contains(box.bounds));
        for (const TBoxControl& c : box.controls) {
            EXPECT_FALSE(controls.contains(c.name)) << c.name.toStdString();
            controls.insert(c.name);
        }
        for (std::size_t j = i + 1; j < d.boxes.size() && !boxesInTurn; ++j) {
            const QRect shared = box.bounds.intersected(d.boxes[j].bounds);
            EXPECT_TRUE(shared.width() <= 1 || shared.height() <= 1)
                << "covers " << d.boxes[j].name.toStdString();
        }
    }
}

// The totals of the reports and of Form 1096 add up currency fields of the table; the federal
// tax and the box 5 amounts are among the sums.
TEST_P(EveryDescriptor, ReportSumsAreAmountsOfItsTable)
{
    for (const QString& field : d.summedFields)
        expectField(field, FieldType::Currency);
    if (!d.federalField.isEmpty()) {
        EXPECT_TRUE(d.summedFields.contains(d.federalField));
    }
    for (const QString& field : d.amountTotalFields)
        EXPECT_TRUE(d.summedFields.contains(field)) << field.toStdString();
}

// The text import reads the type's layout of the shared import file column for column: the
// same number of columns, each a field of the table that the layout names.
TEST_P(EveryDescriptor, TextImportFollowsTheSharedLayout)
{
    if (!d.textImport)
        GTEST_SKIP() << "no text import yet";
    const int layout = ImportLayoutOfFormName(d.formName);
    ASSERT_GE(layout, 0);
    EXPECT_EQ(ImportFieldCount(layout), d.textImport->fieldCount());
    const QStringList names = ImportFieldNames(layout);
    for (std::size_t i = 0; i < d.textImport->positions.size(); ++i) {
        const TImportPosition& p = d.textImport->positions[i];
        EXPECT_EQ(names.value(qsizetype(13 + i)), p.field);
        EXPECT_NE(nullptr, table.field(p.field)) << p.field.toStdString();
        if (!p.second.isEmpty())
            expectField(p.second, FieldType::Boolean);
    }
}

// The IRS payee layout and the descriptor agree: each amount code is declared by the payer
// record once, on a currency field; the IRSTAX import reads each amount back at its code's
// place and each of the type's own positions where the writer puts it.
TEST_P(EveryDescriptor, IrsPayeeLayoutAgrees)
{
    const TMagLayout* layout = MagLayoutOfFormType(d.formType);
    if (d.formType == ftW2 || d.formType == ftW2C) {
        EXPECT_EQ(nullptr, layout) << "the wage forms go to the SSA";
        EXPECT_TRUE(d.irsAmounts.empty());
        return;
    }
    ASSERT_NE(nullptr, layout);
    EXPECT_EQ(d.returnTypeCode, layout->typeOfReturn);
    const QString declared = AmountCodesOf(d.returnTypeCode);
    QSet<QChar> codes;
    for (const TIrsAmount& amount : d.irsAmounts) {
        EXPECT_TRUE(declared.contains(QLatin1Char(amount.code))) << amount.code;
        EXPECT_FALSE(codes.contains(QLatin1Char(amount.code))) << amount.code;
        codes.insert(QLatin1Char(amount.code));
        expectField(amount.field, FieldType::Currency);
        if (!amount.onlyWhen.isEmpty())
            expectField(amount.onlyWhen, FieldType::Boolean);
    }
    EXPECT_FALSE(codes.isEmpty());
    for (const MagField& own : layout->fields)
        for (const QString& source : QString::fromLatin1(own.source).split(QLatin1Char('|')))
            EXPECT_TRUE(isField(source)) << source.toStdString();

    // The import's positions, derived for every type that has a payee layout.
    const std::vector<TIrsImportPosition> read = IrsImportPositions(d);
    for (const TIrsImportPosition& p : read)
        EXPECT_NE(nullptr, table.field(p.field)) << p.field.toStdString();
    const QString codeOrder = QStringLiteral("123456789ABCDEFG");
    const auto readAt = [&](const QString& field, int from) {
        return std::any_of(read.begin(), read.end(), [&](const TIrsImportPosition& p) {
            return p.field == field && p.from == from;
        });
    };
    for (const TIrsAmount& amount : d.irsAmounts) {
        if (amount.onlyWhen.isEmpty()) {
            EXPECT_TRUE(readAt(amount.field, 55 + 12 * int(codeOrder.indexOf(amount.code))))
                << amount.field.toStdString();
        }
    }
    // A row that says when the import reads its field names one that it reads.
    for (const TFormField& f : d.fields) {
        if (f.irsWhen) {
            EXPECT_TRUE(std::any_of(read.begin(), read.end(), [&](const TIrsImportPosition& p) {
                return p.field == f.field;
            })) << f.field.toStdString();
        }
    }
    if (!d.irsImport)
        return;
    for (const MagField& own : layout->fields) {
        if (own.put != MagPut::Joined && own.put != MagPut::JoinedRaw) {
            EXPECT_TRUE(readAt(QString::fromLatin1(own.source), own.position)) << own.source;
        }
    }
}

// A field with a token on the plain-paper image prints on the preprinted Copy A and on both raw
// printers, and every printed field is one of the table's or a calculated one.
TEST_P(EveryDescriptor, EveryFieldIsPrintedWhereTheFormHasIt)
{
    const auto printed = [](const auto& items, const QString& field) {
        return std::any_of(items.begin(), items.end(),
                           [&](const auto& item) { return item.field == field; });
    };
    for (const TFormField& f : d.fields) {
        if (f.token.isEmpty())
            continue;
        SCOPED_TRACE(f.field.toStdString());
        EXPECT_TRUE(printed(d.printItems, f.field)) << "on Copy A";
        if (!d.raw.laser.empty()) {
            EXPECT_TRUE(printed(d.raw.laser, f.field)) << "by the laser printer";
        }
        if (!d.raw.dot.empty()) {
            EXPECT_TRUE(printed(d.raw.dot, f.field)) << "by the dot-matrix printer";
        }
    }
    // The client's own fields (ClientText) are the client table's, not the return's.
    for (const TFormToken& token : d.tokens) {
        if (token.kind != TFormToken::Kind::ClientText) {
            EXPECT_TRUE(isField(token.field)) << token.token.toStdString();
        }
    }
    for (const TPrintItem& item : d.printItems) {
        if (!item.field.isEmpty() && item.kind != TPrintItem::Kind::ClientText) {
            EXPECT_TRUE(isField(item.field)) << item.field.toStdString();
        }
    }
    for (const auto* items : {&d.raw.laser, &d.raw.dot}) {
        for (const TRawItem& item : *items) {
            if (!item.field.isEmpty() && item.kind != TRawItem::Kind::ClientText) {
                EXPECT_TRUE(isField(item.field)) << item.field.toStdString();
            }
        }
    }
}

// The roll forward and the file lists name fields of the table (or calculated ones), each once.
TEST_P(EveryDescriptor, RollForwardAndFileListsNameItsFields)
{
    const auto once = [&](const QStringList& list, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(list.size(), QSet<QString>(list.begin(), list.end()).size());
        for (const QString& field : list) {
            if (field != QLatin1String("TaxpayerID")) { // the TIN as the files show it
                EXPECT_TRUE(isField(field)) << field.toStdString();
            }
        }
    };
    if (d.rollForward) {
        once(d.rollForward->always + d.rollForward->yearly, "roll forward");
        EXPECT_EQ(d.combinedFederalState, d.rollForward->cfsp);
    }
    if (d.files) {
        once(d.files->exportChosen + d.files->exportAvailable, "export");
        once(d.files->printAndMail, "print and mail");
    }
}

INSTANTIATE_TEST_SUITE_P(ReturnTypes, EveryDescriptor, ::testing::Range(0, ReturnTypeCount),
                         typeName);

} // namespace

// What holds for every return type, checked once over all descriptors: the descriptor agrees
// with its table, the shared import layout, the IRS payee layout and the totals of its reports;
// its boxes do not overlap on screen; and each of its fields is printed where the form has it.
// A new type needs its golden files here, not a test that copies its rectangles. The
// transmittals that sum the types (Form 1096, W-3, W-3c) are held against their images, their
// raw layouts and the totals they print.
#include "W2cFixture.h"
#include "datastore/tables/ClientTable.h"
#include "datastore/tables/FormW2cTable.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "efile/IrsRecordLayouts.h"
#include "efile/ReturnIrsImport.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnFiles.h"
#include "forms/w2/W2RawLayout.h"
#include "forms/w2/W2Totals.h"
#include "forms/w2c/W2cTokens.h"
#include "forms/w2c/W3cTotals.h"
#include "importfile/ImportSchemaTable.h"
#include "support/FormTypeParamName.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QFile>
#include <QPointF>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <map>
#include <optional>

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
    case TFormField::Kind::Decimal:
        return FieldType::Float;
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
           : kind == TBoxKind::Date   ? FieldType::Date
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
            // Shows a payer's state id, which the table computes, or the recipient's TIN as
            // every entry window formats it.
            if (c.readOnly) {
                EXPECT_TRUE(
                    c.field == QLatin1String("TaxpayerID") ||
                    std::any_of(d.payerStates.begin(), d.payerStates.end(),
                                [&c](const TPayerStateHint& s) { return s.calcField == c.field; }))
                    << c.field.toStdString();
                continue;
            }
            // A number box edits a count or a decimal, as its row says.
            const TFormField* own = d.field(c.field);
            expectField(c.field,
                        own && c.kind == TBoxKind::Number ? storedAs(own->kind) : storedAs(c.kind));
        }
    for (const TRequiredInput& required : d.required)
        expectField(required.field, FieldType::Text);
}

// Tab orders and control names are unique, every box lies inside the form (a box that stands in
// another inside that one), and no two boxes cover each other beyond their shared one-pixel
// border.
TEST_P(EveryDescriptor, BoxesDoNotOverlapOnScreen)
{
    // The wage forms show some boxes in turn (a foreign address in place of the domestic one's
    // boxes, the W-2c's state lines in place of its boxes 1 to 14), which their descriptors do
    // not state yet; only their other checks apply.
    const bool boxesInTurn = d.formType == ftW2 || d.formType == ftW2C;
    QSet<int> tabOrders;
    QSet<QString> controls;
    for (std::size_t i = 0; i < d.boxes.size(); ++i) {
        const TFormBox& box = d.boxes[i];
        SCOPED_TRACE(box.name.toStdString());
        EXPECT_FALSE(tabOrders.contains(box.tabOrder));
        tabOrders.insert(box.tabOrder);
        const auto outer = std::find_if(d.boxes.begin(), d.boxes.end(), [&](const TFormBox& b) {
            return !box.within.isEmpty() && b.name == box.within;
        });
        EXPECT_EQ(outer != d.boxes.end(), !box.within.isEmpty()) << "stands in a known box";
        const QSize room = outer != d.boxes.end() ? outer->bounds.size() : d.screen.containerSize;
        EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(box.bounds));
        for (const TBoxControl& c : box.controls) {
            EXPECT_FALSE(controls.contains(c.name)) << c.name.toStdString();
            controls.insert(c.name);
        }
        for (std::size_t j = i + 1; j < d.boxes.size() && !boxesInTurn; ++j) {
            // A box that stands in another has its place there, not on the form.
            const TFormBox& other = d.boxes[j];
            if (box.within != other.within)
                continue;
            const QRect shared = box.bounds.intersected(other.bounds);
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
        EXPECT_EQ(names.value(qsizetype(d.textImport->frontCount) + qsizetype(i)), p.field);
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

// --- what the IRSTAX import takes without the payment amounts -------------------------------

// The own fields each type's import reads from a payee record whether or not the user asks for
// the payment amounts (beside the payee block every type shares); every other position, the
// state and local tax included, comes only with the amounts. W-2G keeps reading its state.
const std::map<int, QStringList>& irsAlwaysRead()
{
    static const std::map<int, QStringList> fields = {
        {ftMISC, {"SecondTINNotice"}},
        {ftDIV, {"SecondTINNotice"}},
        {ftINT, {"SecondTINNotice", "ForeignCountry"}},
        {ftOID, {"SecondTINNotice"}},
        {ftPATR, {"SecondTINNotice"}},
        {ftA, {"Responsible", "Acquired", "Description1", "Description2"}},
        {ftB, {"SecondTINNotice"}},
        {ftC, {"Bankrupt", "Canceled", "Description1", "Description2", "Liable"}},
        {ftCAP, {}},
        {ftG, {}},
        {ftH, {}},
        {ftQ, {}},
        {ftR, {"RothDate"}},
        {ftS, {}},
        {ftLTC,
         {"PerDiem", "Reimbursed", "InsTIN", "InsName1", "InsName2", "InsStreet", "InsCity",
          "InsState", "InsZip", "InsStreet3", "Chronic", "Terminal", "Certified", "Qualified"}},
        {ftSA, {"DistributionCode"}},
        {ft1098, {}},
        {ft1098C,
         {"Box1", "Box2", "Box3", "Box4a", "Box4b", "Box5a", "Box5b", "Box5c", "Box6a", "Box6c",
          "Box6cDesc", "Box7"}},
        {ft1098E, {}},
        {ft1098T, {"Halftime", "Graduate", "Box7", "Box3"}},
        {ft3921, {}},
        {ft3922, {}},
        {ft5498, {}},
        {ft5498ESA, {}},
        {ft5498SA, {}},
        {ftW2G, {"Box13"}},
    };
    return fields;
}

TEST_P(EveryDescriptor, IrsImportWithoutAmountsReadsOnlyWhatItsTypeAlwaysTakes)
{
    const std::vector<TIrsImportPosition> read = IrsImportPositions(d);
    if (read.empty())
        return; // the wage forms have no IRS payee record
    ASSERT_TRUE(irsAlwaysRead().contains(d.formType));
    QStringList always;
    for (const TIrsImportPosition& p : read)
        if (p.when == TIrsReadWhen::Always && !always.contains(p.field))
            always << p.field;
    QStringList expected = irsAlwaysRead().at(d.formType);
    always.sort();
    expected.sort();
    EXPECT_EQ(always.join(", ").toStdString(), expected.join(", ").toStdString());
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
                         FormTypeParamName);

// --- the transmittals -------------------------------------------------------------------------

// Where a form image places its values: "token" and "check" lines of its layout file, by token.
std::map<QString, QPointF> imagePlaces(const char* formId)
{
    QFile file(QStringLiteral(QY_FORM_LAYOUTS "/%1.form").arg(QLatin1String(formId)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << formId;
    static const QRegularExpression line(
        QStringLiteral(R"(^(?:token|check)\s+(\S+)\s+(\S+)\s+(~\S+)\s*$)"));
    std::map<QString, QPointF> places;
    for (const QString& text : QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text.trimmed());
        if (m.hasMatch())
            places[m.captured(3)] = QPointF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return places;
}

// The type boxes of the Form 1096 image ("~A" for 1099-MISC) by type code: their row (1 or 2,
// from the top) and their left edge.
struct TypeBox
{
    int row;
    double x;
};
std::map<QString, TypeBox> form1096TypeBoxes()
{
    std::map<QString, QPointF> checks = imagePlaces("1096");
    std::erase_if(checks, [](const auto& check) { return check.first.size() != 2; });
    std::vector<double> rows;
    for (const auto& [token, at] : checks)
        rows.push_back(at.y());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::map<QString, TypeBox> boxes;
    for (const auto& [token, at] : checks)
        boxes[token.mid(1)] = {int(std::find(rows.begin(), rows.end(), at.y()) - rows.begin()) + 1,
                               at.x()};
    return boxes;
}

// Each type goes with one of the transmittals. A Form 1096 type has its type box on the image,
// in the row its descriptor names.
TEST_P(EveryDescriptor, TransmittalHasTheTypesBox)
{
    const QStringList transmittals{QStringLiteral("1096"), QStringLiteral("W-3"),
                                   QStringLiteral("W-3c")};
    ASSERT_TRUE(transmittals.contains(d.transmittal)) << d.transmittal.toStdString();
    if (d.transmittal != QLatin1String("1096")) {
        EXPECT_EQ(0, d.form1096Row);
        return;
    }
    const auto boxes = form1096TypeBoxes();
    const auto box = boxes.find(d.returnTypeCode);
    ASSERT_NE(boxes.end(), box) << "no box on the Form 1096 image";
    EXPECT_EQ(box->second.row, d.form1096Row);
    // Box 4 of the raw 1096 prints the federal tax of a type whose totals add one up.
    if (!d.federalField.isEmpty()) {
        EXPECT_TRUE(d.raw.laser.empty() || d.raw.laser1096Federal) << "by the laser printer";
        EXPECT_TRUE(d.raw.dot.empty() || d.raw.dot1096Federal) << "by the dot-matrix printer";
    }
}

// Where each way of printing Form 1096 ticks a type's box: a column and a row of its own units
// and the width of the mark in columns; none where that way does not print the type.
struct TypeMarkWay
{
    const char* name;
    std::optional<QPointF> (*at)(const TFormDescriptor& d);
    double (*width)(const TFormDescriptor& d);
};
const TypeMarkWay typeMarkWays[] = {
    {"preprinted",
     [](const TFormDescriptor& d) {
         return d.form1096Column > 0 ? std::optional(QPointF(d.form1096Column, d.form1096Row))
                                     : std::nullopt;
     },
     [](const TFormDescriptor&) { return 1.0; }},
    {"laser",
     [](const TFormDescriptor& d) {
         return d.raw.laser.empty()
                    ? std::nullopt
                    : std::optional(QPointF(d.raw.laser1096TypeColumn, d.raw.laser1096TypeRow));
     },
     [](const TFormDescriptor&) { return 10.0 / 12; }},
    {"dot matrix",
     [](const TFormDescriptor& d) {
         return d.raw.dot.empty()
                    ? std::nullopt
                    : std::optional(QPointF(d.raw.dot1096TypeColumn, d.raw.dot1096TypeLine));
     },
     [](const TFormDescriptor& d) { return double(d.raw.dot1096TypeMark.size()); }},
};

// Each way ticks the types' boxes where the image has them: the types of one row of the image
// on one printed row, left to right as on the image and apart; the second row below the first.
TEST(Form1096, EachTypeTicksItsOwnBoxAsTheImagePlacesIt)
{
    const auto boxes = form1096TypeBoxes();
    for (const TypeMarkWay& way : typeMarkWays) {
        SCOPED_TRACE(way.name);
        std::vector<std::pair<TypeBox, const TFormDescriptor*>> placed;
        for (int type = 0; type < ReturnTypeCount; ++type) {
            const TFormDescriptor& d = *FormDescriptorOf(type);
            if (d.transmittal == QLatin1String("1096") && way.at(d))
                placed.emplace_back(boxes.at(d.returnTypeCode), &d);
        }
        ASSERT_GE(placed.size(), 2u);
        std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
            return std::pair(a.first.row, a.first.x) < std::pair(b.first.row, b.first.x);
        });
        for (std::size_t i = 1; i < placed.size(); ++i) {
            const TFormDescriptor& left = *placed[i - 1].second;
            const TFormDescriptor& right = *placed[i].second;
            SCOPED_TRACE(left.formName.toStdString() + " then " + right.formName.toStdString());
            const QPointF a = *way.at(left), b = *way.at(right);
            if (placed[i - 1].first.row == placed[i].first.row) {
                EXPECT_LT(std::abs(a.y() - b.y()), 1.0);
                EXPECT_GE(b.x(), a.x() + way.width(left));
            } else {
                EXPECT_GE(b.y(), a.y() + 1.0);
            }
        }
    }
}

// The W-3 on a raw printer: its items, the last row the form has, the columns of the page and
// how many columns a character takes.
struct W3RawCase
{
    const char* name;
    std::span<const TW2RawItem> (*items)();
    float lastRow;
    float columns;
    float characterColumns;
};
const W3RawCase w3RawCases[] = {
    {"laser", W3LaserLayout, 66, 80, 10.0f / 12}, // rows of 1/6 inch, 12 characters an inch
    {"dot matrix", W3DotLayout, W3DotLines, 80, 1},
};

void PrintTo(const W3RawCase& c, std::ostream* out)
{
    *out << c.name;
}

class W3RawLayout : public ::testing::TestWithParam<W3RawCase>
{
protected:
    const TableDef client = Client_f::DefineTable();

    // The widest text an item writes, in characters.
    int characters(const TW2RawItem& item) const
    {
        using V = TW2RawItem::Value;
        const FieldDef* field = client.field(QLatin1String(item.field));
        switch (item.value) {
        case V::W3Amount:
        case V::ClientAmount:
            return int(QString::fromLatin1(item.mask).section(QLatin1Char(';'), 0, 0).size());
        case V::ClientText:
        case V::ClientPhone:
            return item.cut > 0 ? item.cut : field ? field->size : 0;
        case V::ClientCityLine:
            return std::max(item.cut, item.cityWidth);
        case V::W3Text:
            return item.cut > 0                          ? item.cut
                   : qstrcmp(item.field, "State") == 0   ? 2
                   : qstrcmp(item.field, "StateId") == 0 ? 15
                                                         : int(qstrlen(ThirdPartySickPayRecap));
        case V::W3Count:
            return 7;
        case V::EmployerTin:
        case V::OtherEin:
            return 10; // "12-3456789"
        default:
            return 1; // a mark
        }
    }
};

// Every item prints what the W-3 has: a field of the client's of the kind the item reads, a
// figure or text of the W-3 totals, or the employer's TINs and count; nothing of one W-2.
// Every W-3 figure is printed.
TEST_P(W3RawLayout, ItemsPrintTheClientAndTheTotals)
{
    using V = TW2RawItem::Value;
    const auto expectClientField = [&](const TW2RawItem& item, FieldType type) {
        const FieldDef* field = client.field(QLatin1String(item.field));
        ASSERT_NE(nullptr, field) << item.field;
        EXPECT_EQ(type, field->type) << item.field;
    };
    QStringList figures;
    for (const TW2RawItem& item : GetParam().items()) {
        switch (item.value) {
        case V::ClientText:
        case V::ClientPhone:
            expectClientField(item, FieldType::Text);
            break;
        case V::ClientMark:
            expectClientField(item, FieldType::Boolean);
            break;
        case V::ClientAmount:
            expectClientField(item, FieldType::Currency);
            break;
        case V::W3Amount:
            EXPECT_TRUE(W3Figure(TW3Totals(), item.field)) << item.field;
            figures.append(QLatin1String(item.field));
            break;
        case V::W3Text:
            EXPECT_TRUE(W3Text(TW3Totals(), item.field)) << item.field;
            break;
        case V::W3Count:
        case V::EmployerTin:
        case V::OtherEin:
        case V::EmployerKind:
        case V::ClientCityLine:
            break;
        default:
            ADD_FAILURE() << "a value of a W-2 at " << item.row << ", " << item.column;
        }
    }
    std::sort(figures.begin(), figures.end());
    QStringList all = W3FigureNames();
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, figures);
}

// Every item lies on the form and no two cover each other: a text stands from its row to the
// next, from its column as far as its widest value reaches.
TEST_P(W3RawLayout, ItemsLieOnTheFormApart)
{
    const W3RawCase& c = GetParam();
    const std::span<const TW2RawItem> items = c.items();
    const auto right = [&](const TW2RawItem& item) {
        return item.column + float(characters(item)) * c.characterColumns;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TW2RawItem& item = items[i];
        SCOPED_TRACE(std::to_string(item.row) + ", " + std::to_string(item.column));
        EXPECT_GE(item.row, c.characterColumns < 1 ? 0.0f : 1.0f);
        EXPECT_LE(item.row, c.lastRow);
        EXPECT_GE(item.column, 0.0f);
        EXPECT_LE(right(item), c.columns);
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            const TW2RawItem& other = items[j];
            if (std::abs(item.row - other.row) < 1 && item.column < right(other) &&
                other.column < right(item)) {
                ADD_FAILURE() << "covers the item at " << other.row << ", " << other.column;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Printers, W3RawLayout, ::testing::ValuesIn(w3RawCases),
                         [](const ::testing::TestParamInfo<W3RawCase>& info) {
                             return info.param.characterColumns < 1 ? "Laser" : "DotMatrix";
                         });

// Form W-3c prints from its image: each of its tokens has a value, and each amount box (the
// previous and the correct side) prints a total of its own. Every box of one W-2c corrects
// something, each amount with a value no other has.
class FormW3c : public W2cFixture
{
};

TEST_F(FormW3c, EveryTokenPrintsAndEachAmountBoxATotalOfItsOwn)
{
    W2Values values{{"SSN", "123456789"}, {"Year", 2009},     {"Summary", true},
                    {"PB12Code1", "D"},   {"CB12Code1", "D"}, {"PB12Code2", "CC"},
                    {"CB12Code2", "CC"},  {"PState1", "NJ"},  {"CState1", "NJ"}};
    QStringList amounts;
    for (const char* box : W2C_f::PairedBoxes)
        amounts << QLatin1String(box);
    amounts << QStringLiteral("B12Amt1") << QStringLiteral("B12Amt2")
            << QStringLiteral("State1Wages") << QStringLiteral("State1Tax")
            << QStringLiteral("Local1Wages") << QStringLiteral("Local1Tax");
    std::vector<QByteArray> fields;
    for (const QString& amount : amounts)
        for (const char* side : {"P", "C"})
            fields.push_back(side + amount.toLatin1());
    for (std::size_t i = 0; i < fields.size(); ++i)
        values.emplace_back(fields[i].constData(),
                            QString::number(100 + i) + QStringLiteral(".00"));
    addW2c(values);
    const TW3cTotals totals = TW3cTotals::tally(*w2c, true, QString());
    TW2cPrintContext context;
    context.row = w2c.get();
    context.totals = &totals;
    context.items.previousSickPayTax = Money::fromDollars(9001);
    context.items.correctedSickPayTax = Money::fromDollars(9002);

    QSet<QString> printed;
    for (const auto& [token, at] : imagePlaces("W3C")) {
        SCOPED_TRACE(token.toStdString());
        QString value;
        EXPECT_TRUE(TW2cTokens::w3cToken(token, context, value));
        // The amount boxes: "~1P" to "~19C", previous and correct side.
        if (!token.endsWith(QLatin1Char('P')) && !token.endsWith(QLatin1Char('C')))
            continue;
        EXPECT_FALSE(value.trimmed().isEmpty());
        EXPECT_FALSE(printed.contains(value)) << value.toStdString();
        printed.insert(value);
    }
    EXPECT_FALSE(printed.isEmpty());
}

} // namespace

// --- the per-form backup ----------------------------------------------------------------------

// The header line of each type's per-form backup, column by column as the type's window lists
// its fields; a restore finds columns by name, so only the writer's order is held here.
QString backupHeaderLine(int formType)
{
    const QString front = "ID,CORRECTEDG,CORRECTEDC,VOID,PRINTED,SUMMARY,MAG,FOREIGN,";
    const QString recipient = "NAME1,NAME2,NAMECONTROL,STREET,STREET2,STREET3,APARTMENT,CITY,"
                              "STATE,ZIP,ZIPEXT,DELIVERYPOINT,";
    const QString history = "CREATEDATE,CREATEUSER,UPDATEDATE,UPDATEUSER,";
    const QString matching = "BULKTINRESULT,BULKTINID";
    const QString head = front + "TINTYPE,TIN," + recipient + "ACCOUNT,";
    const QString headCfsp = front + "CFSP,TINTYPE,TIN," + recipient + "ACCOUNT,";
    // The 40 boxes of a W-2c side, previously reported (P) or correct (C).
    const auto w2cSide = [](const QString& p) {
        QStringList boxes;
        for (const char* box :
             {"WAGES",       "FEDERAL",     "SSWAGES",   "SSTAX",    "MDWAGES",     "MDTAX",
              "SSTIPS",      "ALLTIPS",     "ADVEIC",    "DEPCARE",  "NONQUAL",     "B12CODE1",
              "B12AMT1",     "B12CODE2",    "B12AMT2",   "B12CODE3", "B12AMT3",     "B12CODE4",
              "B12AMT4",     "STA",         "RET",       "TPS",      "B14LINE1",    "B14LINE2",
              "B14LINE3",    "B14LINE4",    "STATE1",    "STATE1ID", "STATE1WAGES", "STATE1TAX",
              "LOCAL1WAGES", "LOCAL1TAX",   "LOCAL1",    "STATE2",   "STATE2ID",    "STATE2WAGES",
              "STATE2TAX",   "LOCAL2WAGES", "LOCAL2TAX", "LOCAL2"})
            boxes << p + QLatin1String(box);
        return boxes.join(',') + ',';
    };
    switch (formType) {
    case ftMISC:
        return headCfsp +
               "SECONDTINNOTICE,RENTS,ROYALTIES,OTHER,FEDERAL,FISHING,MEDICAL,"
               "NONEMPLOYEE,SUBSTITUTE,DIRECTSALESINDICATOR,CROPINSURANCE,"
               "EXCESSGOLDENPARACHUTE,ATTORNEYFEES,BOX15A,BOX15B,STATE1,STATE1INCOME,"
               "STATE1INCOMETAX,STATE2,STATE2INCOME,STATE2INCOMETAX," +
               history + matching;
    case ftG:
        return headCfsp + "BOX1,BOX2,BOX3,BOX4,BOX5,BOX6,BOX7,BOX8," + history +
               "BOX9,BLANKBOX,STATE1,STATE1INCOMETAX," + matching;
    case ftH:
        return front + "TINTYPE,TIN," + recipient +
               "HCTCADVANCE,MONTHS,JAN,FEB,MAR,APR,MAY,JUN,JUL,AUG,SEP,OCT,NOV,DEC," + history +
               matching;
    case ftINT:
        return front +
               "CFSP,TINTYPE,TIN,NAME1,NAME2,NAMECONTROL,STREET,APARTMENT,CITY,STATE,"
               "STREET2,STREET3,ZIP,ZIPEXT,DELIVERYPOINT,ACCOUNT,SECONDTINNOTICE,"
               "INTERESTINCOME,EARLY,INTERESTONBONDS,FEDERAL,INVESTMENT,FOREIGNTAX,"
               "FOREIGNCOUNTRY,TAXEXEMPT,PRIVATEACTIVITY," +
               history + "CUSIP," + matching;
    case ftLTC:
        return head +
               "QUALIFIED,BOX1,BOX2,PERDIEM,REIMBURSED,INSTIN,INSNAME1,INSNAME2,INSSTREET,"
               "INSSTREET2,INSSTREET3,INSCITY,INSSTATE,INSZIP,CHRONIC,TERMINAL,CERTIFIED," +
               history + matching;
    case ftA:
        return head + "ACQUIRED,RESPONSIBLE,BALANCE,FAIRMARKET,DESCRIPTION1,DESCRIPTION2," +
               history + matching;
    case ftB:
        return front + "TINTYPE,TIN," + recipient +
               "CORPORATELINE1,CORPORATELINE2,ACCOUNT,SECONDTINNOTICE,SALE,CUSIP,STOCKS,GP,GPLC,"
               "BARTERING,FEDERAL,SHARES,CLASSES,DESCRIPTION,PROFIT,UNREALLASTYEAR,"
               "UNREALTHISYEAR,AGGREGATE,BOX12," +
               history + matching;
    case ftC:
        return head + "CANCELED,BANKRUPT,AMOUNT,INTEREST,FAIRMARKET,DESCRIPTION1,DESCRIPTION2," +
               history + "DESCRIPTION3,LIABLE," + matching;
    case ftCAP:
        return head + "TRANSACTIONDATE,RECEIPTS,SHARES,CLASSES," + history + matching;
    case ftDIV:
        return headCfsp +
               "SECONDTINNOTICE,ORDINARY,QUALIFIEDDIVIDENDS,CAPITAL,S1250,S1202,"
               "COLLECTIBLES,NONDIVIDEND,FEDERAL,INVESTMENT,FOREIGNTAX,FOREIGNCOUNTRY,"
               "CASH,NONCASH," +
               history + matching;
    case ftOID:
        return headCfsp +
               "SECONDTINNOTICE,ORIGINAL,OTHER,EARLY,FEDERAL,ORIGINALUS,INVESTMENT,"
               "DESCRIPTION1,DESCRIPTION2," +
               history + matching;
    case ftPATR:
        return headCfsp +
               "SECONDTINNOTICE,PATRONAGE,NONPATRONAGE,PERUNITRETAIN,FEDERAL,"
               "REDEMPTION,DOMESTICDEDUCTION,INVESTMENTCREDIT,WORKOPPORTUNITYCREDIT,"
               "PATRONAMTADJUSTMENT,BOX10,BOX10TYPE," +
               history + matching;
    case ftQ:
        return head + "BOX1,BOX2,BOX3,BOX4,BOX5P,BOX5S,BOX5C,BOX6,FMV,DISTCODE," + history +
               matching;
    case ftR:
        return headCfsp +
               "ROTHDATE,GROSS,TAXABLE,TAXABLENOTDETERMINED,TOTALDIST,CAPITAL,FEDERAL,"
               "EMPLOYEE,NETUNREAL,DISTCODE,IRASEP,OTHER,OTHERPCT,YOURPCT,"
               "TOTALEMPLOYEE,STATE1,STATE1TAX,STATE1DIST,LOCAL1,LOCAL1TAX,LOCAL1DIST,"
               "STATE2,STATE2TAX,STATE2DIST,LOCAL2,LOCAL2TAX,LOCAL2DIST," +
               history + matching;
    case ftS:
        return head +
               "CLOSING,GROSS,DESCRIPTION1,DESCRIPTION2,DESCRIPTION3,DESCRIPTION4,RECEIVE,"
               "TAX," +
               history + matching;
    case ft1098:
        return "NAME1,APARTMENT,OWNEDFROM,OWNEDTO,TIN,ACCOUNT,VOID,MAG,SUMMARY,PRINTED,ID,"
               "CORRECTEDG,CORRECTEDC,FOREIGN,TINTYPE,NAME2,NAMECONTROL,STREET,STREET2,STREET3,"
               "CITY,STATE,ZIP,ZIPEXT,DELIVERYPOINT,TOTALSHARES,MNTPAIDPCT,INTEREST,POINTSPAID,"
               "REFUND,INSURANCE,RETAX,AMORTIZATION,DESC1,DESC2,DESC3,DESC4," +
               history + "CAPITALRESERVE," + matching;
    case ft1098C:
        return front + "TINTYPE,TIN," + recipient +
               "BOX1,BOX2,BOX3,BOX4A,BOX4B,BOX4C,BOX5A,BOX5B,BOX5C,BOX6A,BOX6B,BOX6C,BOX6CDESC,"
               "BOX7," +
               history + matching;
    case ft1098E:
    case ft5498ESA:
        return head + "BOX1,BOX2," + history + matching;
    case ft1098T:
        return head + "BOX1,BOX2,BOX3,BOX4,BOX5,BOX6,BOX7,HALFTIME,GRADUATE,BOX10," + history +
               matching;
    case ftW2G:
        return "BOX4,NAME1,TIN,BOX5,VOID,MAG,SUMMARY,PRINTED,ID,CORRECTEDG,CORRECTEDC,FOREIGN,"
               "TINTYPE,NAME2,NAMECONTROL,STREET,STREET3,APARTMENT,CITY,STATE,ZIP,ZIPEXT,BOX1,"
               "BOX2,BOX3TYPE,BOX3AMOUNT,BOX6,BOX7,BOX8,BOX10,BOX11,BOX12,BOX13,BOX14," +
               history + matching;
    case ft5498:
        return headCfsp +
               "IRA,ROLLOVER,ROTHIRACONVERSION,RECHAR,FAIRMARKET,LIFEINSURANCE,IRAIND,"
               "SEPIND,SIMPLEIND,ROTHIRAIND,SEP,SIMPLE,ROTHIRA,RMDIND," +
               history + "BOX12A,BOX12B,BOX13A,BOX13B,BOX13C,BOX14A,BOX14B," + matching;
    case ft5498SA:
        return head + "BOX1,BOX2,BOX3,BOX4,BOX5,BOX6HSA,BOX6ARCHER,BOX6MSA," + history + matching;
    case ftSA:
        return head + "BOX1,BOX2,DISTRIBUTIONCODE,BOX4,BOX5HSA,BOX5ARCHER,BOX5MSA," + history +
               matching;
    case ft3921:
        return head + "OPTIONGRANTED,OPTIONEXERCISED,SHAREPRICE,FMV,OTHER1,OTHER2,OTHER3,OTHER4," +
               history + matching + ",SHARESTRANSFERRED";
    case ft3922:
        return head +
               "OPTIONGRANTED,OPTIONEXERCISED,FMVG,FMVE,SHAREPRICE,TRANSFERDATE,"
               "SHAREPRICEDETERMINED," +
               history + matching + ",SHARESTRANSFERRED";
    case ftW2:
        return "ID,CONTROL,VOID,REISSUE,CORRECTED,PRINTED,SUMMARY,MAG,FOREIGN,APPLIEDFOR,TINTYPE,"
               "TIN,FIRSTNAME,MIDDLEINITIAL,LASTNAME,SUFFIX,STREET,STREET2,CITY,STATE,ZIP,ZIPEXT,"
               "DELIVERYPOINT,FOREIGNSTATE,FOREIGNPOSTALCODE,COUNTRYCODE,WAGES,FEDERAL,SSWAGES,"
               "SSTAX,MDWAGES,MDTAX,SSTIPS,ALLTIPS,ADVEIC,DEPCARE,NONQUAL,NONQUALNOT457,B12CODE1,"
               "B12AMT1,B12CODE2,B12AMT2,B12CODE3,B12AMT3,B12CODE4,B12AMT4,B14LINE1,B14LINE2,"
               "B14LINE3,B14LINE4,STATUTORYEMPLOYEE,RETIREMENTPLAN,THIRDPARTYSICKPAY,STATE1,"
               "STATE1WAGES,STATE1TAX,LOCAL1,LOCAL1TYPE,LOCAL1WAGES,LOCAL1TAX,STATE2,STATE2WAGES,"
               "STATE2TAX,LOCAL2,LOCAL2TYPE,LOCAL2WAGES,LOCAL2TAX," +
               history + matching;
    case ftW2C:
        return "ID,VOID,PRINTED,SUMMARY,MAG,YEAR,SSN,FIRSTNAME,PFIRSTNAME,MIDDLEINITIAL,"
               "PMIDDLEINITIAL,LASTNAME,PLASTNAME,SUFFIX,STREET,STREET2,CITY,STATE,ZIP,ZIPEXT,"
               "FOREIGN,FOREIGNSTATE,FOREIGNPOSTALCODE,COUNTRYCODE,INCORRECTSSN," +
               w2cSide("P") + w2cSide("C") + history + matching;
    }
    return QString();
}

// A per-form backup written by the type's own writer heads its columns as the type's window
// lists them, whatever order its table definition has.
TEST_P(EveryDescriptor, BackupColumnsFollowTheTypesHeaderLine)
{
    ASSERT_TRUE(d.files.has_value()) << "every type backs up its returns";
    Database db;
    db.openInMemory();
    db.createTable(table);
    Table returns(db, table.name);
    returns.open();
    TReturnFileOptions options;
    options.kind = TReturnFileKind::Backup;
    options.fields = BackupColumns(returns, d);
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    WriteReturnFile(returns, file, options);
    const QString header = QString::fromLatin1(file.data()).section(QStringLiteral("\r\n"), 0, 0);
    const QStringList expected = backupHeaderLine(GetParam()).split(QLatin1Char(','));
    const QStringList written = header.split(QLatin1Char(','));
    for (qsizetype i = 0; i < std::max(expected.size(), written.size()); ++i)
        ASSERT_EQ(written.value(i).toStdString(), expected.value(i).toStdString())
            << "column " << i + 1 << " of " << header.toStdString();
}

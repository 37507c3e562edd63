// The traits of the return types: the typed count's rule, and every trait naming a box, a
// control and a field that its type really has.
#include "forms/FormTraits.h"

#include "core/Exceptions.h"
#include "core/FormTypeTable.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "support/TestEnvironment.h"

#include <memory>

namespace {

// Fixture for the typed count: an in-memory database holding the table of the H return type for
// client "1001", with one unposted row whose Months field starts at 5, so that a refused entry can
// be seen to leave that 5 in place.
class TypedCountTest : public QyTest
{
protected:
    TypedCountTest()
    {
        db.openInMemory();
        // The table definition and the Table must use the same client suffix "1001", because the
        // table's name is the descriptor's table code followed by it.
        db.createTable(ReturnTableDefinitionOf(h().tableCode)(QStringLiteral("1001")));
        returns = std::make_unique<Table>(db, h().tableCode + QStringLiteral("1001"));
        returns->open();
        // The row stays inserted and unposted, so each case can write Months directly without an
        // edit call.
        returns->insert();
        returns->fieldByName("Months").setAsInteger(5);
    }
    static const TFormDescriptor& h() { return *FormDescriptorOf(ftH); }

    Database db;
    std::unique_ptr<Table> returns;
};

TEST_F(TypedCountTest, EmptyIsNoneAndAnythingOutsideTheRangeIsRefusedAsTyped)
{
    // stored is the value Months holds after the call, refusal is the expected message (null when
    // the entry is taken), and convertError selects which exception the refusal must arrive as.
    struct Case
    {
        const char* name;
        const char* typed;
        qint64 stored;       // the field afterwards
        const char* refusal; // nullptr: taken
        bool convertError;
    };
    // Traced through the range 0 to 12: "  " is empty and stores 0, " 12 " stores 12 once trimmed,
    // "13" and "-1" raise EQyError with the range message and leave the 5, and "7.5" fails as an
    // integer and raises EConvertError, also leaving the 5.
    const Case cases[] = {
        {"empty is none", "  ", 0, nullptr, false},
        {"the lowest", "0", 0, nullptr, false},
        {"the highest, blanks around", " 12 ", 12, nullptr, false},
        {"above the range", "13", 5,
         "13 is not a valid value for field 'Months'. The allowed range is 0 to 12.", false},
        {"below the range", "-1", 5,
         "-1 is not a valid value for field 'Months'. The allowed range is 0 to 12.", false},
        {"no whole number", "7.5", 5, "'7.5' is not a valid integer value", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field& months = returns->fieldByName("Months");
        // Reset before each case so a refused entry is compared with 5 and not with whatever the
        // previous case stored.
        months.setAsInteger(5);
        try {
            SetTypedCount(months, QLatin1String(c.typed), 0, 12);
            EXPECT_EQ(c.refusal, nullptr);
        } catch (const EConvertError& error) {
            EXPECT_TRUE(c.convertError);
            EXPECT_EQ(error.message(), QLatin1String(c.refusal));
        } catch (const EQyError& error) {
            EXPECT_FALSE(c.convertError);
            EXPECT_EQ(error.message(), QLatin1String(c.refusal));
        }
        // Checked after both paths, so accepted and refused entries alike prove what the field
        // holds.
        EXPECT_EQ(months.asInteger(), c.stored);
    }
}

// The traits are names: a misspelt one would silently do nothing on the window.
TEST(FormTraits, NameTheBoxesControlsAndFieldsOfTheirType)
{
    for (const TFormDescriptor& d : FormDescriptors()) {
        SCOPED_TRACE(d.formName.toStdString());
        const TFormTraits& t = d.traits;
        // Box and control names are pooled over all boxes, so a trait's control is only required
        // to exist somewhere on the form, not in a particular box.
        QStringList boxes, controls;
        for (const TFormBox& box : d.boxes) {
            boxes << box.name;
            for (const TBoxControl& control : box.controls)
                controls << control.name;
        }
        // ReturnTableDefinitionOf yields a callable, null for an unknown table code; calling it
        // with a client id builds the TableDef whose fields the traits are checked against.
        const ReturnTableDefinition define = ReturnTableDefinitionOf(d.tableCode);
        ASSERT_NE(define, nullptr);
        const TableDef table = define(QStringLiteral("1001"));
        // TableDef::field returns null for a name the table does not have.
        const auto hasField = [&](const QString& name) { return table.field(name) != nullptr; };
        for (const TFocusCaption& caption : t.focusCaptions) {
            EXPECT_TRUE(controls.contains(caption.control)) << caption.control.toStdString();
            EXPECT_TRUE(boxes.contains(caption.box)) << caption.box.toStdString();
        }
        for (const QString& box : t.hintColourBoxes)
            EXPECT_TRUE(boxes.contains(box)) << box.toStdString();
        for (const TClientFieldBox& field : t.clientFields)
            EXPECT_TRUE(boxes.contains(field.box)) << field.box.toStdString();
        for (const TCountRange& range : t.countRanges) {
            EXPECT_TRUE(hasField(range.field)) << range.field.toStdString();
            EXPECT_LE(range.low, range.high);
        }
        if (t.balanceDisplay) {
            EXPECT_TRUE(boxes.contains(t.balanceDisplay->box));
            EXPECT_NE(t.balanceDisplay->value, nullptr);
        }
        for (const QString& control : t.hiddenDuringTotals)
            EXPECT_TRUE(controls.contains(control)) << control.toStdString();
        // A date field's box is a date box, whose days make a range.
        for (const TFormField& f : d.fields) {
            if (f.kind != TFormField::Kind::Date)
                continue;
            for (const TBoxControl& c : f.screen.controls)
                EXPECT_EQ(c.kind, TBoxKind::Date) << c.name.toStdString();
            // Both bounds are optional; when both are set they are resolved for the year 2010 and
            // compared, so an earliest day after the latest is caught.
            if (f.date.earliest && f.date.latest) {
                EXPECT_LE(f.date.earliest->in(2010), f.date.latest->in(2010))
                    << f.field.toStdString();
            }
        }
        if (const auto& second = t.secondAddress) {
            // The domestic-only boxes, the city box and the street box are joined into one list
            // and each must name a box of the form.
            for (const QString& box :
                 second->domesticOnlyBoxes + QStringList{second->cityBox, second->streetBox})
                EXPECT_TRUE(boxes.contains(box)) << box.toStdString();
            EXPECT_TRUE(controls.contains(second->cityControl));
            EXPECT_TRUE(controls.contains(second->streetControl));
            EXPECT_TRUE(hasField(second->cityField) && hasField(second->foreignField));
        }
    }
}

// Each type registers by its descriptor file: one descriptor per form type, in its place.
TEST(FormTraits, EveryFormTypeHasItsRegisteredDescriptor)
{
    // The count must equal ReturnTypeCount and each descriptor must sit at the index of its own
    // formType, so a descriptor can be found by indexing with the type.
    ASSERT_EQ(FormDescriptors().size(), std::size_t(ReturnTypeCount));
    for (int type = 0; type < ReturnTypeCount; ++type)
        EXPECT_EQ(FormDescriptors()[std::size_t(type)].formType, type);
}

} // namespace

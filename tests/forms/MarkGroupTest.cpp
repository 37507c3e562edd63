// Check-box groups as data: one mark of a group on entry, an amount at 0 clearing its marks, a
// mark needed while the amount is not, and the one "at most one" count that the save rules,
// the text import and Verify share.
#include "forms/MarkGroup.h"

#include "ReturnRowFixture.h"
#include "core/FormTypeTable.h"
#include "core/Money.h"
#include "forms/ReturnTextImport.h"
#include "forms/ReturnVerify.h"

#include <QBuffer>
#include <utility>
#include <vector>

namespace {

// The same text is both accountKind's save refusal and its Verify finding, so all four checks in
// the second-mark test compare against this one constant.
const char* const kSecondMark = "More than one item is checked in box 5";

// 1099-Q box 5: private or state tuition program, or a Coverdell ESA; one of three.
TMarkGroup tuitionProgram()
{
    // No amount, no markNeeded and oneMark left at its default. The ticking test shows that
    // default clears the other marks, and the last test shows it refuses nothing on save.
    return {.box = "5", .marks = {{.field = "Box5P"}, {.field = "Box5S"}, {.field = "Box5C"}}};
}

// 1099-B box 2: how the gross proceeds were reported, one of two while there are any.
TMarkGroup grossProceeds()
{
    // Because an amount is named, ClearMarksAtZero empties these marks while Stocks is 0.
    // markNeeded is the save refusal while Stocks is nonzero and no mark is set, and that refusal
    // names Gp, the first mark.
    return {.box = "2",
            .marks = {{.field = "Gp"}, {.field = "Gplc"}},
            .amount = "Stocks",
            .markNeeded = "You must specify how gross proceeds were reported to IRS"};
}

// 1099-SA box 5, the kind of account: independent check boxes on entry, which Verify reports
// when more than one is ticked; here also refused by the save and the imports.
TMarkGroup accountKind()
{
    // With oneMark false, KeepOneMark leaves every tick. The two second-mark texts are what make
    // the save, both imports and Verify act on two or more ticks.
    return {.box = "5",
            .marks = {{.field = "Box5HSA"}, {.field = "Box5Archer"}, {.field = "Box5MSA"}},
            .oneMark = false,
            .secondMarkRefused = kSecondMark,
            .secondMarkFinding = kSecondMark};
}

// A type's descriptor with the given groups (and text-import positions), its table of client
// C1 and a return in insert.
class MarkGroupTest : public ReturnRowTest
{
protected:
    // Works on a copy of the registered descriptor, so each test's groups and import positions
    // apply to the fixture's form only. Positions default to empty, and only the second-mark test
    // passes any.
    void use(int formType, std::vector<TMarkGroup> groups,
             std::vector<TImportPosition> positions = {})
    {
        TFormDescriptor d = *FormDescriptorOf(formType);
        d.markGroups = std::move(groups);
        d.textImport = TTextImport{.positions = std::move(positions)};
        ReturnRowTest::use(std::move(d));
    }
    // A complete domestic return with an account in insert, then the case's values.
    Table& start(const Values& values)
    {
        // The case's values are set after this base row, so they land on top of its defaults.
        ReturnRowTest::start({{"Account", "A1"}});
        set(*returns, values);
        return *returns;
    }
    // Collects ticked fields in the group's declared order, not the order they were ticked, so
    // expected lists follow that order, e.g. {"Box5P", "Box5C"}.
    QStringList marksSet(const TMarkGroup& group)
    {
        QStringList set;
        for (const TMark& mark : group.marks)
            if (returns->fieldByName(mark.field).asBool())
                set << mark.field;
        return set;
    }
};

// Walks every registered descriptor, not just the ones the fixture edits. A group that names a
// missing or non-Boolean field fails here, before any behaviour test runs.
TEST(MarkGroups, EveryTypesGroupsNameBooleanFieldsWithCheckBoxes)
{
    for (const TFormDescriptor& d : FormDescriptors()) {
        SCOPED_TRACE(d.formName.toStdString());
        // Builds the return table definition for client code "1"; only its field names and types
        // are read.
        const TableDef table = ReturnTableDefinitionOf(d.tableCode)(QStringLiteral("1"));
        QStringList checks;
        for (const TFormBox& box : d.boxes)
            for (const TBoxControl& control : box.controls)
                if (control.kind == TBoxKind::Check)
                    checks << control.field;
        for (const TMarkGroup& group : d.markGroups) {
            EXPECT_FALSE(group.marks.empty()) << group.box.toStdString();
            for (const TMark& mark : group.marks) {
                const FieldDef* field = table.field(mark.field);
                ASSERT_NE(field, nullptr) << mark.field.toStdString();
                EXPECT_EQ(field->type, FieldType::Boolean) << mark.field.toStdString();
                // Only types with entry boxes must show each mark as a check-box control; other
                // types are held to the field type alone.
                if (d.hasBoxes()) {
                    EXPECT_TRUE(checks.contains(mark.field)) << mark.field.toStdString();
                }
            }
            if (!group.amount.isEmpty()) {
                const FieldDef* amount = table.field(group.amount);
                ASSERT_NE(amount, nullptr) << group.amount.toStdString();
                EXPECT_EQ(amount->type, FieldType::Currency);
            }
            // A markNeeded message without an amount could never be given, since a mark is needed
            // only while the group's amount is nonzero.
            EXPECT_TRUE(group.markNeeded.isEmpty() || !group.amount.isEmpty());
        }
    }
}

TEST_F(MarkGroupTest, TickingOneMarkClearsTheOthersOfItsGroup)
{
    use(ftQ, {tuitionProgram()});
    struct Step
    {
        const char* field;
        bool ticked;
        QStringList marks; // afterwards
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    // Each step sets a field and then calls KeepOneMark for that field. Unticking never ticks
    // another mark back: in the third case Box5S stays set after Box5P is unticked.
    const Case cases[] = {
        {"private, then Coverdell", {{"Box5P", true, {"Box5P"}}, {"Box5C", true, {"Box5C"}}}},
        {"Coverdell unticked afterwards leaves none",
         {{"Box5P", true, {"Box5P"}}, {"Box5C", true, {"Box5C"}}, {"Box5C", false, {}}}},
        {"unticking changes nothing else",
         {{"Box5S", true, {"Box5S"}}, {"Box5P", false, {"Box5S"}}}},
    };
    const TMarkGroup& group = form.markGroups.front();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start({});
        for (const Step& step : c.steps) {
            returns->fieldByName(QLatin1String(step.field)).setAsBool(step.ticked);
            KeepOneMark(*returns, group, QLatin1String(step.field));
            EXPECT_EQ(marksSet(group), step.marks) << step.field;
        }
    }
    // Independent check boxes keep every tick.
    start({{"Box5P", true}, {"Box5C", true}});
    // A copy of the group, so the form's own group stays a one-mark group.
    TMarkGroup independent = group;
    independent.oneMark = false;
    // With oneMark false, KeepOneMark returns false and both ticks set directly by start remain.
    EXPECT_FALSE(KeepOneMark(*returns, independent, QStringLiteral("Box5C")));
    EXPECT_EQ(marksSet(group), (QStringList{"Box5P", "Box5C"}));
}

TEST_F(MarkGroupTest, TheCodeIsTheLastMarkSet)
{
    use(ftQ, {tuitionProgram()});
    struct Case
    {
        const char* name;
        Values marks;
        const char* code;
    };
    // The code is the 1-based position of the last ticked mark in group order, or empty when none
    // is ticked. For example, Box5P with Box5C gives "3", the third mark's position, not "1".
    const Case cases[] = {
        {"none", {}, ""},
        {"the first", {{"Box5P", true}}, "1"},
        {"the first and the second", {{"Box5P", true}, {"Box5S", true}}, "2"},
        {"the first and the third", {{"Box5P", true}, {"Box5C", true}}, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.marks);
        EXPECT_EQ(MarkCode(*returns, form.markGroups.front()), QLatin1String(c.code));
    }
}

TEST_F(MarkGroupTest, AnAmountLeftAtZeroClearsItsMarksAndOtherwiseNeedsOne)
{
    use(ftB, {grossProceeds()});
    const TMarkGroup& group = form.markGroups.front();
    struct Case
    {
        const char* name;
        qint64 cents;
        Values marks;
        QStringList kept;         // the marks after leaving the amount's box
        bool correctingClient;    // the client files corrected returns only
        const char* refusedField; // nullptr: saved
    };
    // The negative case shows that any nonzero amount needs a mark, not only a positive one. The
    // last case shows a client that files only corrected returns is spared markNeeded even with an
    // amount and no mark.
    const Case cases[] = {
        {"0 and no mark", 0, {}, {}, false, nullptr},
        {"0 clears a mark", 0, {{"Gp", true}}, {}, false, nullptr},
        {"an amount keeps its mark", 10000, {{"Gplc", true}}, {"Gplc"}, false, nullptr},
        {"an amount without a mark", 10000, {}, {}, false, "Gp"},
        {"a negative amount without a mark", -10000, {}, {}, false, "Gp"},
        {"a correcting client needs no mark", 10000, {{"CorrectedG", true}}, {}, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.marks);
        // The amount is set after start, so ClearMarksAtZero sees the case's marks and amount
        // together, as on leaving the amount's box.
        returns->fieldByName("Stocks").setAsMoney(Money::fromCents(c.cents));
        ClearMarksAtZero(*returns, group);
        EXPECT_EQ(marksSet(group), c.kept);
        TRuleContext context;
        context.correctsReturns = c.correctingClient;
        // When the row saves, the expected message and field are empty. Otherwise the refusal
        // carries markNeeded and names Gp.
        expectRefusal(TReturnRules(form).check(*returns, context),
                      c.refusedField ? group.markNeeded : QString(), QLatin1String(c.refusedField));
    }
}

TEST_F(MarkGroupTest, ASecondMarkIsRefusedBySaveAndImportAndReportedByVerify)
{
    using R = TImportPosition::Rule;
    // Indicator positions tie the three box-5 marks, in group order, to the three text-import
    // columns that lineOf fills after its thirteen leading fields.
    use(ftSA, {accountKind()},
        {{.rule = R::Indicator, .field = "Box5HSA"},
         {.rule = R::Indicator, .field = "Box5Archer"},
         {.rule = R::Indicator, .field = "Box5MSA"}});
    // Account and Negatives run before MarkGroups, so the mark finding is expected as the last
    // entry.
    form.verify.steps = {TVerifyStep::Account, TVerifyStep::Negatives, TVerifyStep::MarkGroups};
    // The expected finding is kSecondMark with the prefix Verify puts before this return's
    // findings.
    const QString finding = QStringLiteral("ID # 7: ") + kSecondMark;
    struct Case
    {
        const char* name;
        Values marks;
        const char* secondField; // nullptr: the return holds
    };
    // The refused field is the second ticked mark in group order. With HSA, Archer and MSA ticked
    // that is Archer, and three ticks still give a single finding.
    const Case cases[] = {
        {"none", {}, nullptr},
        {"one", {{"Box5Archer", true}}, nullptr},
        {"two", {{"Box5HSA", true}, {"Box5MSA", true}}, "Box5MSA"},
        {"three give one finding",
         {{"Box5HSA", true}, {"Box5Archer", true}, {"Box5MSA", true}},
         "Box5Archer"},
    };
    // Builds one comma-separated line: thirteen fixed fields, then an X or an empty column for
    // each mark in group order, then the client code C1.
    const auto lineOf = [](const Values& marks) {
        QStringList fields{"JOHN", "", "1 ELM", "",    "AKRON",     "OH",  "44301",
                           "",     "", "",      "SSN", "123456789", "JOHN"};
        for (const char* box : {"Box5HSA", "Box5Archer", "Box5MSA"}) {
            bool marked = false;
            for (const auto& [name, value] : marks)
                marked = marked || (QLatin1String(name) == QLatin1String(box) && value.toBool());
            fields << (marked ? "X" : "");
        }
        return (fields << "C1").join(QLatin1Char(','));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entry: the save.
        start(c.marks);
        // The save, the IRSTAX import and Verify all read the same inserted row before it is
        // cancelled.
        const RuleResult refusal = TReturnRules(form).check(*returns, false);
        // The IRSTAX import, over the return it read.
        const RuleResult imported = SecondMarkRefused(*returns, form.markGroups);
        // Verify.
        const QStringList findings = VerifyReturn(*returns, form, false, false);
        // Cancels the insert once the three checks have read the row. The text import below reads
        // only the buffer.
        returns->cancel();
        // The text import's first pass, over the line's columns.
        QByteArray bytes = (lineOf({}) + "\r\n" + lineOf(c.marks) + "\r\n").toLatin1();
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        std::optional<int> refusedLine;
        QString importRefusal;
        // scan reports a refusal by throwing ETextImportRefused with the line and message. A clean
        // scan throws nothing and leaves refusedLine empty.
        try {
            TReturnTextImport(form).scan(file, "C1");
        } catch (const ETextImportRefused& refused) {
            refusedLine = refused.line();
            importRefusal = refused.message();
        }
        // With at most one mark, none of the four checks may refuse or report anything.
        if (!c.secondField) {
            EXPECT_FALSE(refusal.has_value()) << refusal->message.toStdString();
            EXPECT_FALSE(imported.has_value());
            EXPECT_FALSE(refusedLine.has_value()) << importRefusal.toStdString();
            EXPECT_FALSE(findings.contains(finding));
            continue;
        }
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->message, QLatin1String(kSecondMark));
        EXPECT_EQ(refusal->field, QLatin1String(c.secondField));
        ASSERT_TRUE(imported.has_value());
        EXPECT_EQ(imported->field, QLatin1String(c.secondField));
        EXPECT_EQ(refusedLine, 2);
        EXPECT_EQ(importRefusal, QLatin1String(kSecondMark));
        // Counting the finding proves that three ticks add it once, not once per extra mark.
        EXPECT_EQ(findings.count(finding), 1);
        EXPECT_EQ(findings.last(), finding);
    }
}

TEST_F(MarkGroupTest, AGroupThatKeepsASecondMarkLetsItPass)
{
    // 1099-Q: nothing on saving holds box 5 to one mark, so imported values keep what they
    // hold.
    use(ftQ, {tuitionProgram()});
    // These are the same two ticks accountKind refuses. They pass here because tuitionProgram sets
    // no second-mark texts.
    start({{"Box5P", true}, {"Box5C", true}});
    EXPECT_FALSE(TReturnRules(form).check(*returns, false).has_value());
    EXPECT_FALSE(SecondMarkRefused(*returns, form.markGroups).has_value());
    form.verify.steps = {TVerifyStep::MarkGroups};
    EXPECT_TRUE(VerifyReturn(*returns, form, false, false).isEmpty());
    // MarkCount still counts both ticks, even though nothing refused them.
    EXPECT_EQ(MarkCount(*returns, form.markGroups.front()), 2);
}

} // namespace

/*
 * Tests FieldBinding, which ties one control to one field of the current row. show() fills the
 * control from a field, or blanks it when given no field. write() stores what the control holds,
 * optionally through a StoreText routine. writeGuarded() runs a write, and when it throws, runs
 * the given re-show step, reports the error and returns false. The fixture opens an in-memory
 * table with one row, holding a field of each type, left in edit. makeControl builds a control of
 * the binding's kind, enter plays the user's entry and shown reads the control back as text; two
 * parameterized tables drive show and write.
 */
#include "common/FieldBinding.h"

#include "core/Exceptions.h"
#include "db/Database.h"
#include "db/Table.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <memory>
#include <stdexcept>

namespace {

using Kind = FieldBinding::Kind;

// None: no code list. Stored: the codes "A" and "S" stand for the two captions in order. Editable:
// an editable combo box without codes.
enum class Codes { None, Stored, Editable };

// One row of every field type a control is bound to, and a control of the binding's kind.
class FieldBindingTest : public ::testing::Test
{
protected:
    FieldBindingTest()
    {
        db.openInMemory();
        TableDef def;
        def.name = "Rows";
        def.fields = {{"Counter", FieldType::AutoInc, 0}, {"Name", FieldType::Text, 40},
                      {"Rents", FieldType::Currency, 0},  {"Ratio", FieldType::Float, 0},
                      {"Foreign", FieldType::Boolean, 0}, {"Code", FieldType::Text, 4},
                      {"Notes", FieldType::Memo, 240}};
        // A unique primary index on the auto-increment Counter field.
        def.indexes = {{"IX_DEFAULT", {{"Counter", false}}, true, true, false}};
        db.createTable(def);
        table = std::make_unique<Table>(db, "Rows");
        table->open();
        // One row is appended and posted, then put back in edit, so store() and write() can change
        // its fields.
        table->append();
        table->post();
        table->edit();
    }
    ~FieldBindingTest() override
    {
        // The binding's widget pointer is cleared before the controls that own the widget are
        // deleted, and the table goes before the database.
        binding.widget = nullptr;
        controls.reset();
        table.reset();
    }

    // Looks up the field named in the binding, so it is only valid after makeControl has set
    // binding.field.
    Field& field() { return table->fieldByName(binding.field); }
    void store(const char* value)
    {
        // A null value clears the field, giving the "empty" cases in the table.
        if (value)
            field().setAsString(value);
        else
            field().clear();
    }

    // A control of the kind; choices are "Accounting Firm" and "Service Bureau".
    void makeControl(Kind kind, const char* fieldName, Codes codes)
    {
        controls = std::make_unique<QWidget>();
        binding.field = fieldName;
        binding.kind = kind;
        if (codes == Codes::Stored)
            binding.values = {"A", "S"};
        const QStringList captions{"Accounting Firm", "Service Bureau"};
        switch (kind) {
        case Kind::Text:
        case Kind::Money:
        case Kind::Float:
            binding.widget = new QLineEdit(controls.get());
            break;
        case Kind::Check:
            binding.widget = new QCheckBox(controls.get());
            break;
        case Kind::Choice: {
            auto* combo = new QComboBox(controls.get());
            combo->setEditable(codes == Codes::Editable);
            combo->addItems(captions);
            binding.widget = combo;
            break;
        }
        case Kind::Radio: {
            auto* box = new QGroupBox(controls.get());
            // The buttons get ids 0 and 1 in caption order.
            binding.group = new QButtonGroup(box);
            for (int id = 0; id < captions.size(); ++id)
                binding.group->addButton(new QRadioButton(captions.at(id), box), id);
            binding.widget = box;
            break;
        }
        case Kind::Memo:
            binding.widget = new QPlainTextEdit(controls.get());
            break;
        }
    }

    // What the control shows, as one text.
    QString shown() const
    {
        switch (binding.kind) {
        case Kind::Text:
        case Kind::Money:
        case Kind::Float:
            return static_cast<QLineEdit*>(binding.widget)->text();
        case Kind::Check:
            return static_cast<QCheckBox*>(binding.widget)->isChecked() ? "checked" : "unchecked";
        case Kind::Choice:
            return static_cast<QComboBox*>(binding.widget)->currentText();
        case Kind::Radio: {
            QAbstractButton* checked = binding.group->checkedButton();
            // With no button checked, the radio group shows as an empty text.
            return checked ? checked->text() : QString();
        }
        case Kind::Memo:
            return static_cast<QPlainTextEdit*>(binding.widget)->toPlainText();
        }
        return QString();
    }

    // The user's entry into the control.
    void enter(const char* entry)
    {
        const QString text = QString::fromUtf8(entry);
        switch (binding.kind) {
        case Kind::Text:
        case Kind::Money:
        case Kind::Float:
            static_cast<QLineEdit*>(binding.widget)->setText(text);
            break;
        case Kind::Check:
            // "checked" ticks the box; any other text clears it.
            static_cast<QCheckBox*>(binding.widget)->setChecked(text == "checked");
            break;
        case Kind::Choice: {
            auto* combo = static_cast<QComboBox*>(binding.widget);
            // An editable list takes any text. A fixed list looks the text up, and an unknown text
            // gives index -1, which leaves no item chosen.
            if (combo->isEditable())
                combo->setEditText(text);
            else
                combo->setCurrentIndex(combo->findText(text));
            break;
        }
        case Kind::Radio:
            // Checks the button whose caption matches and unchecks the rest, so an unknown text
            // leaves none checked.
            for (QAbstractButton* button : binding.group->buttons())
                button->setChecked(button->text() == text);
            break;
        case Kind::Memo:
            static_cast<QPlainTextEdit*>(binding.widget)->setPlainText(text);
            break;
        }
    }

    // Declared first, so it is built before the database and table and torn down after them.
    TestEnvironment env;
    Database db;
    std::unique_ptr<Table> table;
    std::unique_ptr<QWidget> controls;
    FieldBinding binding;
};

struct ShowCase
{
    const char* name;
    Kind kind;
    const char* field;
    Codes codes;
    // hasRow false makes the test call show() with no field at all.
    const char* stored; // nullptr: the field is empty
    bool hasRow;
    const char* shows;
};

// For example, a currency of "1234.5" shows as "1234.50", and " S " finds the code S, so "Service
// Bureau" is shown. An editable list shows " ZZ " as "ZZ" although ZZ is no code, and an unknown
// "X" chooses nothing.
const ShowCase kShows[] = {
    {"textShowsTheRow", Kind::Text, "Name", Codes::None, "Acme Co", true, "Acme Co"},
    {"textIsBlankWithoutARow", Kind::Text, "Name", Codes::None, "Acme Co", false, ""},
    {"amountInPlainDigits", Kind::Money, "Rents", Codes::None, "1234.5", true, "1234.50"},
    {"emptyAmountIsBlank", Kind::Money, "Rents", Codes::None, nullptr, true, ""},
    {"amountIsBlankWithoutARow", Kind::Money, "Rents", Codes::None, "12", false, ""},
    {"currencyInATextControl", Kind::Text, "Rents", Codes::None, "7", true, "7.00"},
    {"float", Kind::Float, "Ratio", Codes::None, "0.25", true, "0.25"},
    {"checked", Kind::Check, "Foreign", Codes::None, "True", true, "checked"},
    {"emptyCheckIsUnchecked", Kind::Check, "Foreign", Codes::None, nullptr, true, "unchecked"},
    {"checkIsUncheckedWithoutARow", Kind::Check, "Foreign", Codes::None, "True", false,
     "unchecked"},
    {"storedCodeChoosesItsItem", Kind::Choice, "Code", Codes::Stored, " S ", true,
     "Service Bureau"},
    {"unknownCodeChoosesNothing", Kind::Choice, "Code", Codes::Stored, "X", true, ""},
    {"codeIsNoItemWithoutARow", Kind::Choice, "Code", Codes::Stored, "S", false, ""},
    {"itemTextWithoutCodes", Kind::Choice, "Name", Codes::None, "Accounting Firm", true,
     "Accounting Firm"},
    {"editableListShowsAnyCode", Kind::Choice, "Code", Codes::Editable, " ZZ ", true, "ZZ"},
    {"radioCode", Kind::Radio, "Code", Codes::Stored, "A", true, "Accounting Firm"},
    {"unknownRadioCodeChoosesNothing", Kind::Radio, "Code", Codes::Stored, "Q", true, ""},
    {"memo", Kind::Memo, "Notes", Codes::None, "line one\nline two", true, "line one\nline two"},
};

class FieldBindingShowTest : public FieldBindingTest, public ::testing::WithParamInterface<ShowCase>
{
};

TEST_P(FieldBindingShowTest, ShowsTheFieldOrBlanks)
{
    const ShowCase& c = GetParam();
    makeControl(c.kind, c.field, c.codes);
    // A choice left over from another row goes too.
    enter(c.kind == Kind::Check ? "checked" : "Service Bureau");
    store(c.stored);
    binding.show(c.hasRow ? &field() : nullptr);
    EXPECT_EQ(QString::fromUtf8(c.shows), shown());
}

// Each case's name becomes the test name, so the names are kept as plain identifiers.
INSTANTIATE_TEST_SUITE_P(Kinds, FieldBindingShowTest, ::testing::ValuesIn(kShows),
                         [](const auto& info) { return std::string(info.param.name); });

struct WriteCase
{
    const char* name;
    Kind kind;
    const char* field;
    Codes codes;
    const char* entry;
    bool throughRoutine;
    const char* stored;
};

// For example, an unreadable "12x" amount stores "0.00", and the upper-casing routine turns "acme
// co" into "ACME CO".
const WriteCase kWrites[] = {
    {"text", Kind::Text, "Name", Codes::None, "Acme Co", false, "Acme Co"},
    {"textThroughTheFieldsRoutine", Kind::Text, "Name", Codes::None, "acme co", true, "ACME CO"},
    {"amount", Kind::Money, "Rents", Codes::None, "1234.50", false, "1234.50"},
    {"unreadableAmountIsZero", Kind::Money, "Rents", Codes::None, "12x", false, "0.00"},
    {"float", Kind::Float, "Ratio", Codes::None, "0.5", false, "0.5"},
    {"check", Kind::Check, "Foreign", Codes::None, "checked", false, "True"},
    {"itemStoresItsCode", Kind::Choice, "Code", Codes::Stored, "Service Bureau", false, "S"},
    {"itemStoresItsTextWithoutCodes", Kind::Choice, "Name", Codes::None, "Service Bureau", false,
     "Service Bureau"},
    {"editableListThroughTheRoutine", Kind::Choice, "Code", Codes::Editable, "ab", true, "AB"},
    {"radioStoresItsCode", Kind::Radio, "Code", Codes::Stored, "Accounting Firm", false, "A"},
    {"memo", Kind::Memo, "Notes", Codes::None, "a\nb", false, "a\nb"},
};

class FieldBindingWriteTest : public FieldBindingTest,
                              public ::testing::WithParamInterface<WriteCase>
{
};

TEST_P(FieldBindingWriteTest, WritesWhatTheControlHolds)
{
    const WriteCase& c = GetParam();
    makeControl(c.kind, c.field, c.codes);
    enter(c.entry);
    const FieldBinding::StoreText upper = [](Field& f, const QString& text) {
        f.setAsString(text.toUpper());
    };
    // An empty StoreText leaves the storing to the binding itself.
    binding.write(field(), c.throughRoutine ? upper : FieldBinding::StoreText());
    EXPECT_EQ(QString::fromUtf8(c.stored), field().asString());
}

INSTANTIATE_TEST_SUITE_P(Kinds, FieldBindingWriteTest, ::testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// A refused edit shows the row again before its error is reported, and only then.
TEST_F(FieldBindingTest, ARefusedEditShowsTheRowAgainBeforeTheError)
{
    makeControl(Kind::Text, "Name", Codes::None);
    store("Acme");
    binding.show(&field());
    enter("Acme Co");

    // Runs whileShown just before each prompt is answered, so the test sees what the control shows
    // while the error is up.
    struct Prompts : ScriptedPrompter
    {
        std::function<void()> whileShown;
        int show(const Prompt& prompt) override
        {
            whileShown();
            return ScriptedPrompter::show(prompt);
        }
    } prompts;
    // The expected prompt matches on the error text and is answered with OK.
    prompts.expectContaining("", "Record is locked by another user!", IDOK);
    QString shownWithTheError;
    prompts.whileShown = [&] { shownWithTheError = shown(); };
    // The field still holds "Acme" whenever the write failed, so re-showing it brings the old text
    // back into the control.
    const auto showAgain = [this] { binding.show(&field()); };

    EXPECT_FALSE(FieldBinding::writeGuarded(
        [] { throw std::runtime_error("Record is locked by another user!"); }, showAgain));
    // The control already showed "Acme" when the error came up, so the re-show ran before the
    // report.
    EXPECT_EQ("Acme", shownWithTheError);
    EXPECT_EQ(1, prompts.shown.size());

    enter("Acme Co");
    // EAbort makes no prompt; the count stays 1 at the end, yet the control is still shown again.
    EXPECT_FALSE(FieldBinding::writeGuarded([] { throw EAbort(); }, showAgain));
    EXPECT_EQ("Acme", shown()) << "a silent end shows the row again too";

    enter("Acme Co");
    // A write that succeeds returns true, stores the entry and reports nothing.
    EXPECT_TRUE(FieldBinding::writeGuarded([this] { binding.write(field()); }, showAgain));
    EXPECT_EQ("Acme Co", field().asString());
    EXPECT_EQ(1, prompts.shown.size());
}

} // namespace

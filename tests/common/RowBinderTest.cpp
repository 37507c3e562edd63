/*
 * Checks RowBinder, which ties text edits, a check box and a radio group of label and code pairs
 * to fields of the Transmitter row. The fixture opens a data module on a test data folder, moves
 * to the first row and binds the controls. Its helpers write the row either through this table or
 * through a second Table on the same year, standing in for another station. The tests cover typing
 * that starts an edit, writes from clicks, blank controls while hasRow returns false, and a reload
 * when beginEdit refuses.
 */
#include "common/RowBinder.h"
#include "support/DataFolderFixture.h"

#include "core/Exceptions.h"
#include "datastore/DataModule.h"
#include "db/Table.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

using Kind = RowBinder::Kind;

// An editor of the transmitter row: two edits, a check box and a group of two codes.
class RowBinderTest : public DataFolderTest
{
protected:
    RowBinderTest()
    {
        // The data module is made first because the binder is handed its Transmitter table and the
        // controls read from it.
        dm = std::make_unique<TQYDM>();
        row().first();
        editor = std::make_unique<QWidget>();
        // Only a raw pointer is kept; the fixture never deletes the binder itself.
        binder = new RowBinder(editor.get(), row());
        auto* layout = new QVBoxLayout(editor.get());
        name = new QLineEdit(editor.get());
        city = new QLineEdit(editor.get());
        foreign = new QCheckBox(editor.get());
        binder->bind(name, "Name1", Kind::Text);
        binder->bind(city, "City", Kind::Text);
        binder->bind(foreign, "ForeignEntity", Kind::Check);
        // Button 0 stands for code A and button 1 for code S, which is what the click and load
        // tests below rely on.
        QGroupBox* codes = binder->radioGroup("Preparer", "PreparerCode",
                                              {{"Accounting Firm", "A"}, {"Service Bureau", "S"}});
        // The button group is taken from the binding so tests can read checkedButton and click
        // buttons by index.
        group = binder->bindingOf(codes)->group;
        for (QWidget* widget : {static_cast<QWidget*>(name), static_cast<QWidget*>(city),
                                static_cast<QWidget*>(foreign), static_cast<QWidget*>(codes)})
            layout->addWidget(widget);
        editor->show();
    }
    // The editor goes before the data module, so no bound control outlives the table it reads.
    ~RowBinderTest() override
    {
        editor.reset();
        dm.reset();
    }

    Table& row() { return dm->Transmitter; }
    // What another station writes to the row.
    void storeElsewhere(const char* field, const QVariant& value)
    {
        // A separate Table on the current year's Transmitter data edits and posts on its own, so
        // row() sees the value only once it reads the record again.
        Table other(dm->CurrentYear(), "Transmitter");
        other.open();
        other.first();
        other.edit();
        other.fieldByName(field).setValue(value);
        other.post();
    }
    void store(const char* field, const QVariant& value)
    {
        row().edit();
        row().fieldByName(field).setValue(value);
        row().post();
    }

    std::unique_ptr<TQYDM> dm;
    std::unique_ptr<QWidget> editor;
    RowBinder* binder = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* city = nullptr;
    QCheckBox* foreign = nullptr;
    QButtonGroup* group = nullptr;
};

TEST_F(RowBinderTest, TypingStartsTheEditAndKeepsWhatWasTypedWhileTheOthersShowTheFreshRow)
{
    store("Name1", "Acme");
    binder->loadControls();
    ASSERT_EQ("Acme", name->text());
    // City changes behind this table's back, and the city edit keeps its old text until something
    // reloads it.
    storeElsewhere("City", "Akron");
    // As the editors do: the row's own notifications refill the controls.
    QObject::connect(&row(), &Table::recordChanged, editor.get(),
                     [this] { binder->loadControls(); });

    name->setCursorPosition(4);
    // Typing puts row() into Edit; that reads the record afresh, recordChanged refills every
    // control, yet name keeps the typed text while city now shows Akron.
    QTest::keyClicks(name, " Co");
    EXPECT_EQ(TableState::Edit, row().state());
    EXPECT_EQ("Acme Co", row().fieldByName("Name1").asString());
    EXPECT_EQ("Acme Co", name->text());
    EXPECT_EQ("Akron", city->text()) << "the edit read the row afresh";
}

TEST_F(RowBinderTest, ChecksAndCodesAreWrittenAndAnUnknownCodeChoosesNothing)
{
    // X matches neither A nor S, so loading must leave every button unchecked.
    store("PreparerCode", "X");
    binder->loadControls();
    EXPECT_EQ(nullptr, group->checkedButton());

    group->button(1)->click();
    foreign->click();
    EXPECT_EQ("S", row().fieldByName("PreparerCode").asString());
    EXPECT_TRUE(row().fieldByName("ForeignEntity").asBool());

    // Cancelling drops the unposted S and true, so the row holds X and false again and reloading
    // checks nothing.
    row().cancel();
    binder->loadControls();
    EXPECT_EQ(nullptr, group->checkedButton()) << "the cancelled choice is gone";
    EXPECT_FALSE(foreign->isChecked());
}

TEST_F(RowBinderTest, ControlsAreBlankWhileTheRowHasNothingToShow)
{
    store("Name1", "Acme");
    store("PreparerCode", "S");
    store("ForeignEntity", true);
    bool hasRow = false;
    // While hasRow returns false every control is blank although the row holds values; once it
    // returns true, S checks button 1.
    binder->hasRow = [&hasRow] { return hasRow; };
    binder->loadControls();
    EXPECT_EQ("", name->text());
    EXPECT_FALSE(foreign->isChecked());
    EXPECT_EQ(nullptr, group->checkedButton());

    hasRow = true;
    binder->loadControls();
    EXPECT_EQ("Acme", name->text());
    EXPECT_TRUE(foreign->isChecked());
    EXPECT_EQ(group->button(1), group->checkedButton());
}

TEST_F(RowBinderTest, ARowThatCannotBeEditedShowsWhatItHoldsAgain)
{
    store("Name1", "Acme");
    int loads = 0;
    binder->loaded = [&loads] { ++loads; };
    binder->loadControls();
    // A throwing beginEdit acts as a row that cannot be edited: the typed X is undone by a reload,
    // counted as the second call of loaded.
    binder->beginEdit = [] { throw EAbort(); };

    QTest::keyClicks(name, "X");
    EXPECT_EQ("Acme", name->text());
    EXPECT_EQ(TableState::Browse, row().state());
    EXPECT_EQ(2, loads);
}

} // namespace

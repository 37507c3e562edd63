// The family's window as the user types and picks: a refused text stays in its box with the
// focus, a state picked from the list with the mouse stays, and a key typed into a box of an
// empty window is refused audibly.
#include "FamilyWindowFixture.h"

#include "support/FormTypeParamName.h"
#include "taxform/DbControls.h"
#include "taxform/SearchDialog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QTest>

namespace {

// A text that its box refuses on leaving, the error it gets, and a text the box takes.
struct RefusedCase
{
    const char* name;
    int formType;
    const char* box;
    const char* field;
    const char* refused;
    const char* error;
    const char* taken;
    const char* stored; // the field's text after the taken text
};

const RefusedCase kRefusedCases[] = {
    {"Amount", ftDIV, "edOrdinary", "Ordinary", "1200.100.00",
     "'1200.100.00' is not a valid floating point value", "1200.10", "1200.10"},
    {"Date", ftA, "edAcquired", "Acquired", "13/45/2010", "13/45/2010", "03/15/2010", "03/15/2010"},
    {"Count", ftH, "edMonths", "Months", "99", "99", "7", "7"},
};

class RefusedTextTest : public TypeWindowTest, public ::testing::WithParamInterface<RefusedCase>
{
protected:
    RefusedTextTest() : TypeWindowTest(GetParam().formType) {}
};

// After the error the box still holds what was typed, selected, and keeps the focus, so the
// next keys go into it; the record keeps its value until the box is given a text it takes.
// Esc still cancels the return.
TEST_P(RefusedTextTest, StaysInItsBoxWithTheFocus)
{
    const RefusedCase& c = GetParam();
    T1099Window& w = openWindow();
    ASSERT_TRUE(runCommand([&] { w.muMainFileNewClick(); }));
    auto* box = w.Control<TDBEdit>(QLatin1String(c.box));
    ASSERT_NE(box, nullptr);
    Field& field = w.txForm().fieldByName(QLatin1String(c.field));
    const QString before = field.asString();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, c.refused);
    {
        ScriptedPrompter prompts;
        prompts.expectContaining(promptKindCaption(PromptKind::Error), c.error, IDOK);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->text(), c.refused);
    EXPECT_EQ(box->selectedText(), c.refused);
    EXPECT_EQ(field.asString(), before);

    QTest::keyClicks(QApplication::focusWidget(), c.taken);
    EXPECT_EQ(box->text(), c.taken);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), box);
    EXPECT_EQ(field.asString(), c.stored);

    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, c.refused);
    {
        ScriptedPrompter prompts;
        prompts.expectContaining(promptKindCaption(PromptKind::Error), c.error, IDOK);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(w.txForm().state(), TableState::Browse);
}

INSTANTIATE_TEST_SUITE_P(Boxes, RefusedTextTest, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every type of the family whose recipient has a State list.
std::vector<int> typesWithAStateList()
{
    std::vector<int> types;
    for (const TFormDescriptor& d : FormDescriptors())
        if (d.formType != ftW2 && d.formType != ftW2C &&
            d.stateBoxes.contains(QStringLiteral("coState")))
            types.push_back(d.formType);
    return types;
}

// Drops the list and clicks the state's line, as the user does.
void pickStateWithMouse(QComboBox& box, const QString& code)
{
    box.setFocus();
    box.showPopup();
    QAbstractItemView* list = box.view();
    const QModelIndex item = list->model()->index(box.findText(code), 0);
    ASSERT_TRUE(item.isValid()) << code.toStdString();
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
}

class StatePickTest : public TypeWindowTest, public ::testing::WithParamInterface<int>
{
protected:
    StatePickTest() : TypeWindowTest(GetParam())
    {
        const QString code = FormDescriptorOf(GetParam())->tableCode;
        dm->EnsureFormTable(code, QString());
        dm->EnsureFormTable(code, "1001");
        Table returns(dm->CurrentYear(), code + "1001");
        returns.open();
        returns.append();
        returns.fieldByName("Id").setAsString("1001");
        returns.fieldByName("TINType").setAsString("SSN");
        returns.fieldByName("TIN").setAsString("111223333");
        returns.fieldByName("Name1").setAsString("ALPHA ONE");
        returns.fieldByName("State").setAsString("IL");
        returns.post();
    }
};

// The state picked stays in the box and in the return, on a return being edited as on a new
// one, whose CFSP box follows the state.
TEST_P(StatePickTest, AStatePickedWithTheMouseStays)
{
    T1099Window& w = openWindow(false);
    auto* state = w.Control<TDBComboBox>(QStringLiteral("coState"));
    ASSERT_NE(state, nullptr);
    Table& t = w.txForm();
    for (const char* code : {"OH", "WI"}) {
        SCOPED_TRACE(code);
        if (t.state() == TableState::Browse)
            EXPECT_EQ(t.fieldByName("State").asString(), "IL");
        else
            EXPECT_TRUE(t.fieldByName("State").isNull());
        pickStateWithMouse(*state, QLatin1String(code));
        EXPECT_EQ(state->currentText(), code);
        EXPECT_EQ(t.fieldByName("State").asString(), code);
        ASSERT_TRUE(runCommand([&] { w.DataSource().updateRecord(); }));
        EXPECT_EQ(t.fieldByName("State").asString(), code);
        EXPECT_NE(t.state(), TableState::Browse);
        t.cancel();
        ASSERT_TRUE(runCommand([&] { w.muMainFileNewClick(); }));
    }
    t.cancel();
}

INSTANTIATE_TEST_SUITE_P(Types, StatePickTest, ::testing::ValuesIn(typesWithAStateList()),
                         FormTypeParamName);

using PensionStatePickTest = TypeWindowOf<ftR>;

// A new 1099-R whose state was picked with the mouse saves with it, and with the CFSP code
// that follows it.
TEST_F(PensionStatePickTest, SavesTheStatePickedWithTheMouse)
{
    T1099Window& w = openWindow();
    fillNew(w);
    Table& t = w.txForm();
    t.fieldByName("State").clear();
    t.fieldByName("DistCode").setAsString("7");
    auto* state = w.Control<TDBComboBox>(QStringLiteral("coState"));
    ASSERT_NE(state, nullptr);
    pickStateWithMouse(*state, QStringLiteral("OH"));
    ASSERT_TRUE(runCommand([&] { w.muMainFileSaveChangesClick(); }));
    EXPECT_EQ(t.state(), TableState::Browse);
    EXPECT_EQ(t.fieldByName("State").asString(), "OH");
    EXPECT_EQ(t.fieldByName("CFSP").asString(), "OH");
}

using EmptyWindowTest = TypeWindowOf<ftDIV>;

// Before New the boxes of an empty window take nothing, and every key typed into one beeps;
// after New they take what is typed without a sound.
TEST_F(EmptyWindowTest, AKeyTypedIntoABoxBeepsUntilNew)
{
    struct Case
    {
        const char* name;
        const char* box;
        const char* keys;
        int beeps;
    };
    const Case cases[] = {
        {"amount", "edOrdinary", "12", 2},
        {"name", "edName1", "Al", 2},
        {"state list", "coState", "IL", 2},
        {"check box", "chSecondTINNotice", " ", 1},
    };
    T1099Window& w = openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* box = w.ControlWidget(QLatin1String(c.box));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        SoundRecorder sounds;
        QTest::keyClicks(box, c.keys);
        EXPECT_EQ(sounds.played.size(), c.beeps);
    }
    EXPECT_TRUE(w.Control<TDBEdit>(QStringLiteral("edOrdinary"))->text().isEmpty());
    EXPECT_TRUE(w.Control<TDBEdit>(QStringLiteral("edName1"))->text().isEmpty());
    EXPECT_EQ(w.txForm().state(), TableState::Browse);

    ASSERT_TRUE(runCommand([&] { w.muMainFileNewClick(); }));
    auto* ordinary = w.Control<TDBEdit>(QStringLiteral("edOrdinary"));
    ordinary->setFocus();
    ordinary->selectAll();
    SoundRecorder sounds;
    QTest::keyClicks(ordinary, "12");
    EXPECT_TRUE(sounds.played.isEmpty());
    EXPECT_EQ(ordinary->text(), "12");
    w.txForm().cancel();
}

} // namespace

using WinnerWindowTest = TypeWindowOf<ftW2G>;

// W-2G's Locate leads with the date won: while the date is typed a character at a time the
// table stays on its return, without an error at each key, and a whole date finds its return.
TEST_F(WinnerWindowTest, LocateByDateWonWaitsForAWholeDate)
{
    const QString table = FormTypeTableCode(ftW2G) + "1001";
    dm->EnsureFormTable(FormTypeTableCode(ftW2G), "1001");
    {
        Table t(dm->CurrentYear(), table);
        t.open();
        for (const auto& [name, day] :
             {std::pair{"ALPHA", QDate(2010, 3, 1)}, std::pair{"BRAVO", QDate(2010, 9, 1)}}) {
            appendZeroed(t);
            t.fieldByName("Id").setAsString("1001");
            t.fieldByName("Name1").setAsString(name);
            t.fieldByName("Box4").setAsDate(day);
            t.post();
        }
    }
    T1099Window& w = openWindow(false);
    ScopedDialogHook search("TSearchDialog", [&w](QDialog& dialog) {
        auto& d = static_cast<TSearchDialog&>(dialog);
        d.SetSearchIndex(QStringLiteral("IX_DATEWON"));
        d.Search(QString());
        EXPECT_EQ(w.txForm().fieldByName("Name1").asString(), "ALPHA");
        for (const char* typed : {"0", "09", "09/", "09/0", "09/01/2"}) {
            SCOPED_TRACE(typed);
            EXPECT_NO_THROW(d.Search(QString::fromLatin1(typed)));
            EXPECT_EQ(w.txForm().fieldByName("Name1").asString(), "ALPHA");
        }
        d.Search(QStringLiteral("09/01/2010"));
        EXPECT_EQ(w.txForm().fieldByName("Name1").asString(), "BRAVO");
        dialog.reject();
        return dialog.result();
    });
    ASSERT_TRUE(runCommand([&] { w.muMainFileLocateClick(); }));
}

// W-2G's "Date Won" is a plain item with a check mark; its other orders are radio items of one
// group, which show a bullet. One item is checked at a time, whichever the table's order is.
TEST_F(WinnerWindowTest, OrderByDateWonIsAPlainItemBesideTheRadioItems)
{
    T1099Window& w = openWindow();
    QAction* dateWon = w.MenuItem(QStringLiteral("muMainOrderByDateWon"));
    ASSERT_NE(dateWon, nullptr);
    EXPECT_TRUE(dateWon->isCheckable());
    EXPECT_EQ(dateWon->actionGroup(), nullptr);
    const QList<QAction*> items = w.MenuItem(QStringLiteral("muMainOrderBy"))->menu()->actions();
    for (QAction* item : items)
        if (item != dateWon) {
            ASSERT_NE(item->actionGroup(), nullptr) << item->text().toStdString();
            EXPECT_TRUE(item->actionGroup()->isExclusive());
            EXPECT_EQ(item->actionGroup(), items.front()->actionGroup());
        }
    for (const auto& [index, item] : {std::pair{"IX_DATEWON", "muMainOrderByDateWon"},
                                      {"IX_TIN", "muMainOrderByTaxpayerID"},
                                      {"IX_DATEWON", "muMainOrderByDateWon"},
                                      {"IX_DEFAULT", "muMainOrderBySequence"}}) {
        SCOPED_TRACE(index);
        w.SetOrder(QLatin1String(index));
        QStringList checked;
        for (QAction* action : items)
            if (action->isChecked())
                checked << action->objectName();
        EXPECT_EQ(checked, QStringList{QLatin1String(item)});
    }
}

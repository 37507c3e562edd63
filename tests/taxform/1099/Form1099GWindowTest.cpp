// The 1099-G window: its screen, its own refusal, its boxes that change with the focus, the
// payer block's font and the tokens of its images.
#include "taxform/1099/FamilyWindowFixture.h"

#include "common/DialogRunner.h"
#include "shell/Hints.h"
#include "taxform/1099/Form1099Window.h"
#include "taxform/DbControls.h"
#include "taxform/TaxPanel.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

namespace {

class GWindowTest : public TypeWindowTest
{
protected:
    GWindowTest() : TypeWindowTest(ftG) {}

    // The return value is runCommand's: false when the save is refused at a prompt.
    bool save(T1099Window& w)
    {
        return runCommand([&] { w.muMainFileSaveChangesClick(); });
    }

    // Only the named fields are changed, so successive calls build on each other's values for
    // client 1001.
    void setClient(const std::vector<std::pair<const char*, const char*>>& values)
    {
        dm->Client.setIndexName("CLIENT");
        ASSERT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        for (const auto& [field, value] : values)
            dm->Client.fieldByName(field).setAsString(value);
        dm->Client.post();
    }
};

TEST_F(GWindowTest, OpensOnItsTableAndLeavesNoPointerBehind)
{
    T1099Window& w = openWindow();
    EXPECT_EQ(w.windowTitle(), "1099-G - 1001");
    EXPECT_EQ(w.size(), QSize(649, 350));
    EXPECT_EQ(w.txForm().tableName(), "T00F1001");
    EXPECT_EQ(w.findChild<QLabel*>("lbFormType")->text(), "1099-G");
    // The state ID panel takes the tooltip background colour, and the payer state ID control
    // cannot take focus.
    auto* stateId = w.Control<TTaxPanel>("pnState1ID");
    ASSERT_NE(stateId, nullptr);
    EXPECT_EQ(stateId->color(), QApplication::palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(w.ControlWidget("rzPayerStateID")->focusPolicy(), Qt::NoFocus);
    // No Customize (the client's choice of Copy B's instructions is 1099-MISC's) and Ctrl+V
    // is not Verify.
    ctx().prefs.ConfigLGD = "G";
    ASSERT_TRUE(runCommand([&] { w.updateMenuStates(); }));
    EXPECT_FALSE(w.MenuItem("muMainFileCustomize")->isVisible());
    EXPECT_TRUE(w.MenuItem("muMainToolsVerify")->shortcut().isEmpty());
    closeAll();
    // After closeAll the window lookup for ftG returns null instead of a pointer to the closed
    // window.
    EXPECT_EQ(openedWindow<T1099Window>(ftG), nullptr);
}

TEST_F(GWindowTest, RefundWithoutItsYearIsRefusedAtTheYearBox)
{
    struct Case
    {
        const char* name;
        qint64 box2Cents;
        const char* box3;
        bool accepted;
    };
    // A refund of 0 needs no year, 1000 cents without a year is refused, and the same refund with
    // 2008 is accepted.
    const Case cases[] = {
        {"no refund, no year", 0, "", true},
        {"a refund without its year", 1000, "", false},
        {"a refund with its year", 1000, "2008", true},
    };
    T1099Window& w = openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a fresh record. An accepted one is posted, and a refused one is
        // cancelled below.
        fillNew(w);
        w.txForm().fieldByName("Box2").setAsMoney(Money::fromCents(c.box2Cents));
        w.txForm().fieldByName("Box3").setAsString(c.box3);
        {
            ScriptedPrompter prompts;
            if (!c.accepted)
                prompts.expect("",
                               "Enter the tax year for which the refund, credit, or offset "
                               "was issued.",
                               {IDOK}, IDOK);
            EXPECT_EQ(save(w), c.accepted);
        }
        if (c.accepted) {
            EXPECT_EQ(w.txForm().state(), TableState::Browse);
            continue;
        }
        EXPECT_EQ(w.txForm().state(), TableState::Insert);
        // The refusal leaves the record in Insert state with focus on the year box.
        EXPECT_EQ(QApplication::focusWidget(), w.ControlWidget("edBox3"));
        w.txForm().cancel();
    }
}

TEST_F(GWindowTest, YearBoxTakesOnlyTheYearsOfItsHint)
{
    T1099Window& w = openWindow();
    fillNew(w);
    auto* year = w.Control<TDBEdit>("edBox3");
    ASSERT_NE(year, nullptr);
    // The hint's range of 2000 through 2009 is the limit the keystroke cases below check.
    EXPECT_EQ(year->property("hint").toString(), "Valid range: 2000 through 2009~(if applicable)|");
    struct Case
    {
        const char* typed;
        const char* shown;
    };
    // A keystroke is kept only while the text can still become a year in range. For "2010", "2"
    // and "20" are kept, "1" is dropped because no year 201x is in range, and "0" gives "200". For
    // "1999" every key is dropped.
    const Case cases[] = {{"2008", "2008"}, {"2000", "2000"}, {"2010", "200"}, {"1999", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        year->setFocus();
        // Focus and clearing come first in each case, so the cases do not type onto each other's
        // text.
        year->clear();
        QTest::keyClicks(year, c.typed);
        EXPECT_EQ(year->text(), c.shown);
    }
    w.txForm().cancel();
}

TEST_F(GWindowTest, BoxesChangeWithTheFocus)
{
    T1099Window& w = openWindow();
    fillNew(w);
    auto* filerUse = w.Control<TTaxPanel>("pnForFilerUse");
    auto* box8 = w.Control<TTaxPanel>("pnBox8");
    ASSERT_NE(filerUse, nullptr);
    ASSERT_NE(box8, nullptr);
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);

    w.ControlWidget("edBlankBox")->setFocus();
    // The filer's-use caption carries the F1 hint only while its own edit has focus.
    EXPECT_EQ(filerUse->caption(), "For filer's use (F1 for Help)");
    w.ControlWidget("chBox8")->setFocus();
    EXPECT_EQ(filerUse->caption(), "For filer's use");
    // Box 8's panel shows the button face while its check box has focus, and turns white once
    // focus moves on to box 9.
    EXPECT_EQ(box8->color(), buttonFace);
    w.ControlWidget("edBox9")->setFocus();
    EXPECT_EQ(box8->color(), QColor(Qt::white));
    w.txForm().cancel();
}

TEST_F(GWindowTest, PayerBlockFontFollowsItsLines)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> client;
        int lines;
        int pointSize; // 0: as it was before
    };
    // Client edits accumulate from case to case: four lines are the name, two streets and the
    // city, and adding Name2 makes five, which drops the font to 8 points.
    const Case cases[] = {
        {"no name, a blank city line: as it was", {{"Name1", ""}}, 2, 0},
        {"name and city line", {{"Name1", "CLIENT 1001"}, {"City", "SPRINGFIELD"}}, 3, 10},
        {"four lines", {{"Street1", "1 MAIN ST"}, {"Street2", "SUITE 9"}}, 4, 10},
        {"five lines", {{"Name2", "DBA WIDGETS"}}, 5, 8},
    };
    T1099Window& w = openWindow();
    auto* memo = w.findChild<QPlainTextEdit*>("memoClientInformation");
    ASSERT_NE(memo, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFont before = memo->font();
        // The font is set first to 9 points for the case expected to leave it alone and to 12
        // points otherwise, so any change the refresh makes is visible.
        before.setPointSize(c.pointSize == 0 ? 9 : 12);
        memo->setFont(before);
        setClient(c.client);
        ASSERT_TRUE(runCommand([&] { w.RefreshPayerBlock(); }));
        EXPECT_EQ(memo->toPlainText().split('\n').size(), c.lines);
        EXPECT_EQ(memo->font().pointSize(), c.pointSize == 0 ? 9 : c.pointSize);
    }
}

TEST_F(GWindowTest, PayerMemoOpensTheClientButNotItsBox)
{
    T1099Window& w = openWindow();
    struct Case
    {
        const char* name;
        QWidget* target;
        QPoint at;
        int opened;
    };
    auto* box = w.Control<TTaxPanel>("pnPayerInformation");
    auto* memo = w.findChild<QPlainTextEdit*>("memoClientInformation");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(memo, nullptr);
    // The click on the caption lands 4 pixels from the box's right edge and opens nothing. The
    // click inside the memo's viewport opens the client exactly once.
    const Case cases[] = {
        {"the box's caption", box, QPoint(box->width() - 4, 6), 0},
        {"the memo", memo->viewport(), QPoint(10, 10), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int editors = 0;
        // The hook counts the client dialog and rejects it, so the test does not block on a modal
        // editor.
        ScopedDialogHook editor("TqyClient", [&editors](QDialog&) {
            ++editors;
            return int(QDialog::Rejected);
        });
        const int before = clientManagementShown;
        QTest::mouseClick(c.target, Qt::LeftButton, {}, c.at);
        // Either the client dialog or the client management counter may account for the opening.
        // The sum must equal the case's count.
        EXPECT_EQ(editors + clientManagementShown - before, c.opened);
    }
}

// The figures that Form 1096 prints, from the window's Totals in its 1096 mode.
TEST_F(GWindowTest, Form1096FiguresOfTheTotalsPass)
{
    dm->EnsureFormTable("T00F", QString());
    dm->EnsureFormTable("T00F", "1001");
    {
        Table returns(dm->CurrentYear(), "T00F1001");
        returns.open();
        struct Row
        {
            bool isVoid, summary;
            qint64 box1, box2, box4, box6, blankBox, stateTax; // dollars
        };
        // Rows three and four are left out, one because it is void and one because its summary
        // flag is off. That leaves 2 forms, federal tax of 10 + 2 = 12, and an amount of 100 + 20
        // + 3 + 50 = 173.
        const Row rows[] = {
            {false, true, 100, 20, 10, 3, 5, 7},
            {false, true, 50, 0, 2, 0, 0, 0},
            {true, true, 1000, 0, 99, 0, 0, 0}, // void
            {false, false, 7, 0, 1, 0, 0, 0},   // not for the 1096
        };
        for (const Row& r : rows) {
            returns.append();
            returns.fieldByName("Id").setAsString("1001");
            returns.fieldByName("TINType").setAsString("SSN");
            returns.fieldByName("TIN").setAsString("123456789");
            returns.fieldByName("Void").setAsBool(r.isVoid);
            returns.fieldByName("Summary").setAsBool(r.summary);
            returns.fieldByName("Box1").setAsMoney(Money::fromDollars(r.box1));
            returns.fieldByName("Box2").setAsMoney(Money::fromDollars(r.box2));
            returns.fieldByName("Box3").setAsString("2008");
            returns.fieldByName("Box4").setAsMoney(Money::fromDollars(r.box4));
            returns.fieldByName("Box6").setAsMoney(Money::fromDollars(r.box6));
            returns.fieldByName("BlankBox").setAsMoney(Money::fromDollars(r.blankBox));
            returns.fieldByName("State1IncomeTax").setAsMoney(Money::fromDollars(r.stateTax));
            returns.post();
        }
    }
    ASSERT_TRUE(open(ftG));
    T1099Window& w = *openedWindow<T1099Window>(ftG);
    // The 1096 mode is switched on before Totals runs, so passTotals holds the 1096 figures.
    w.setTotalsFor1096(true);
    EXPECT_TRUE(runCommand([&] { w.muMainFileTotalsClick(); }));
    EXPECT_EQ(w.passTotals().formCount, 2);
    EXPECT_EQ(w.passTotals().federal, Money::fromDollars(12));
    // Boxes 1, 2 and 6; neither the filer's own box nor the state's tax.
    EXPECT_EQ(w.passTotals().amount, Money::fromDollars(173));
}

TEST_F(GWindowTest, TokensOfOneReturn)
{
    T1099Window& w = openWindow();
    fillNew(w);
    Table& t = w.txForm();
    t.fieldByName("Box1").setAsMoney(Money::fromCents(123450));
    t.fieldByName("Box3").setAsString("2008");
    t.fieldByName("Box8").setAsBool(true);
    t.fieldByName("State1").setAsString("IL");
    const auto token = [&w](const char* name) {
        QString value = QStringLiteral("unknown");
        w.FormToken(QString::fromLatin1(name), value);
        return value;
    };
    struct Case
    {
        const char* name;
        qint64 blankBoxCents;
        bool suppressZero;
        const char* title;
        const char* blank;
    };
    // A zero in the filer's box prints neither its title nor its amount, even with SuppressZero
    // off. A negative amount prints in parentheses at the same eleven-character width.
    const Case cases[] = {
        {"no filer's amount", 0, false, "", ""},
        {"a filer's amount", 1250, true, "INTEREST INCOME", "      12.50"},
        {"a negative one prints too", -300, true, "INTEREST INCOME", "(     3.00)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx().prefs.SuppressZero = c.suppressZero;
        t.fieldByName("BlankBox").setAsMoney(Money::fromCents(c.blankBoxCents));
        EXPECT_EQ(token("~BLANKTITLE"), c.title);
        EXPECT_EQ(token("~BLANK"), c.blank);
    }
    EXPECT_EQ(token("~1"), "    1234.50");
    EXPECT_EQ(token("~3"), "2008");
    EXPECT_EQ(token("~8"), "+");
    // State1's code fills ~10A, and ~10B stays empty because State2 is unset.
    EXPECT_EQ(token("~10A"), "IL");
    EXPECT_EQ(token("~10B"), "");
    EXPECT_EQ(token("~OA"), "");
    EXPECT_EQ(token("~17A"), "unknown"); // 1099-MISC's, not this form's
    ctx().prefs.SuppressZero = true;
    t.cancel();
}

} // namespace

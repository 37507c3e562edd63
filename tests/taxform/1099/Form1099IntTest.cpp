/*
 * Drives the 1099-INT entry window through TaxFormTest. The fixture registers T1099Window as the
 * INT window, records each opening of the client editor together with the page the window asked
 * for, and seeds client fields and numbered returns before each open. The tests check that the
 * payer block's font shrinks with its line count, that the routing number follows the client
 * record and opens the editor on its page, that only the memo, telephone and routing number open
 * the editor, and how form tokens render one return.
 */
#include "taxform/TaxFormFixture.h"

#include "taxform/1099/Form1099Window.h"
#include "taxform/TaxPanel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

namespace {

class IntWindowTest : public TaxFormTest
{
protected:
    IntWindowTest()
    {
        SetEntryWindowFactory(ftINT, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new T1099Window(descriptor);
        });
        // The client editor stands outside these tests: its opening is recorded with the page
        // the window asked for.
        main->setCommand(QStringLiteral("muMainModuleClientManagementClick"),
                         [this] { editorOpenedOnRtn << main->TakeShowClientRTN(); });
    }
    // Closes the windows first, then removes the INT factory so later fixtures start without it.
    ~IntWindowTest() override
    {
        closeAll();
        SetEntryWindowFactory(ftINT, nullptr);
    }

    // Sets only the listed client fields, as strings, and posts; fields not listed keep their
    // earlier values.
    void setClient(const std::vector<std::pair<const char*, const char*>>& values)
    {
        dm->Client.setIndexName("CLIENT");
        ASSERT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        for (const auto& [field, value] : values)
            dm->Client.fieldByName(QLatin1String(field)).setAsString(QLatin1String(value));
        dm->Client.post();
    }

    // Returns of the client's 1099-INT table, made before the window opens.
    void addReturns(int count)
    {
        // Each call appends, so calling it again adds more returns to the same table.
        dm->EnsureFormTable("T006", QString());
        dm->EnsureFormTable("T006", "1001");
        Table returns(dm->CurrentYear(), "T0061001");
        returns.open();
        for (int i = 0; i < count; ++i) {
            returns.append();
            returns.fieldByName("Id").setAsString("1001");
            returns.fieldByName("TINType").setAsString("SSN");
            // TINs run from 123456780 upward and names from RECIPIENT 0, so the second record is
            // RECIPIENT 1.
            returns.fieldByName("TIN").setAsString(QString::number(123456780 + i));
            returns.fieldByName("Name1").setAsString(QString("RECIPIENT %1").arg(i));
            returns.fieldByName("Street").setAsString("1 MAIN ST");
            returns.fieldByName("State").setAsString("OH");
            returns.post();
        }
    }

    T1099Window& openWindow(int returns)
    {
        addReturns(returns);
        EXPECT_TRUE(open(ftINT));
        EXPECT_NE(openedWindow<T1099Window>(ftINT), nullptr);
        openedWindow<T1099Window>(ftINT)->activateWindow();
        return *openedWindow<T1099Window>(ftINT);
    }

    void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        // Clicks at (2, 2) near the top-left corner, so the press lands inside even a small label.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(2, 2));
    }

    // One entry per editor opening: true when the window asked for the routing number page, false
    // otherwise.
    QList<bool> editorOpenedOnRtn;
};

TEST_F(IntWindowTest, PayerMemoFontFollowsItsLines)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> client;
        int lines;
        int points;
    };
    // Client changes carry over between cases, so the second case still has AKRON as its city;
    // three lines give 10 points, five give 9, and the telephone label follows the memo's size.
    const Case cases[] = {
        {"a name and a city line under an empty line", {{"City", "AKRON"}}, 3, 10},
        {"two names and two streets close up to five lines",
         {{"Name2", "TRUST DEPT"}, {"Street1", "1 BANK PLAZA"}, {"Street2", "SUITE 9"}},
         5,
         9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setClient(c.client);
        T1099Window& w = openWindow(1);
        auto* memo = w.findChild<QPlainTextEdit*>("memoClientInformation");
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->toPlainText().split('\n').size(), c.lines);
        EXPECT_EQ(memo->font().pointSize(), c.points);
        EXPECT_EQ(w.findChild<QLabel*>("lbTelephone")->font().pointSize(), c.points);
        // Each case opens and closes its own window, so the memo is built afresh from the changed
        // client.
        closeAll();
    }
}

// The routing number is the client's: it stays while the user moves between returns, follows
// the client's record, and a click on it opens the client's editor on it.
TEST_F(IntWindowTest, RoutingNumberBelongsToTheClient)
{
    setClient({{"RTN", "071000013"}});
    T1099Window& w = openWindow(2);
    QLabel* rtn = w.findChild<QLabel*>("dbtextClientRTN");
    ASSERT_NE(rtn, nullptr);
    EXPECT_EQ(rtn->parentWidget(), w.ControlWidget("pnRTN"));
    EXPECT_EQ(rtn->text(), "071000013");
    w.txForm().next();
    EXPECT_EQ(w.txForm().fieldByName("Name1").asString(), "RECIPIENT 1");
    EXPECT_EQ(rtn->text(), "071000013");

    // The routing number is changed behind the window; the label shows it only after the editor
    // opens and the payer block is shown again.
    setClient({{"RTN", "021000021"}});
    click(rtn);
    EXPECT_EQ(editorOpenedOnRtn, QList<bool>{true});
    EXPECT_EQ(rtn->text(), "021000021") << "the payer block is shown again after the editor";
}

TEST_F(IntWindowTest, OnlyTheMemoTelephoneAndRoutingNumberOpenTheEditor)
{
    T1099Window& w = openWindow(1);
    // The panel is clicked outside its memo, which must not open the editor.
    click(w.ControlWidget("pnPayerInformation")); // its caption, outside the memo
    EXPECT_TRUE(editorOpenedOnRtn.isEmpty());
    click(w.findChild<QPlainTextEdit*>("memoClientInformation")->viewport());
    click(w.findChild<QLabel*>("lbTelephone"));
    EXPECT_EQ(editorOpenedOnRtn, (QList<bool>{false, false}));
    // TakeShowClientRTN is read once more to prove the clicks left no routing-number request
    // pending.
    EXPECT_FALSE(main->TakeShowClientRTN()) << "no request is left for the next editor";
}

TEST_F(IntWindowTest, TokensOfOneReturn)
{
    setClient({{"RTN", "071000013"}});
    T1099Window& w = openWindow(1);
    Table& t = w.txForm();
    t.edit();
    t.fieldByName("InterestIncome").setAsMoney(Money::fromCents(123450));
    t.fieldByName("SecondTINNotice").setAsBool(true);
    t.fieldByName("ForeignCountry").setAsString("CANADA");
    t.fieldByName("CUSIP").setAsString("912828AB1");
    // With SuppressZero on, the empty box 2 gives an empty token rather than a zero amount.
    ctx().prefs.SuppressZero = true;
    const auto token = [&w](const char* name) {
        QString value = QStringLiteral("unknown");
        w.FormToken(QString::fromLatin1(name), value);
        return value;
    };
    // Box 1 of 123450 cents reads "    1234.50", right-aligned in 11 characters; "~11" keeps the
    // "unknown" placed in it beforehand, so FormToken did not write it.
    EXPECT_EQ(token("~RTN"), "071000013");
    EXPECT_EQ(token("~1"), "    1234.50");
    EXPECT_EQ(token("~2"), "");
    EXPECT_EQ(token("~2TIN"), "+");
    EXPECT_EQ(token("~7"), "CANADA");
    EXPECT_EQ(token("~10"), "912828AB1");
    EXPECT_EQ(token("~11"), "unknown");
    t.cancel();
}

} // namespace

// The 1099-B window: its screen, the gross-proceeds marks of box 2 on screen, the tokens of its
// images and its control report with the count of shares.
#include "taxform/1099/FamilyWindowFixture.h"

#include "taxform/ReportTestSupport.h"

#include "common/DialogRunner.h"
#include "platform/PrinterList.h"
#include "platform/emf/RecordingPaintDevice.h"
#include "print/PdfText.h"
#include "print/PrintFormsDialog.h"
#include "reports/ReportForm.h"
#include "taxform/1099/Form1099Window.h"
#include "taxform/DbControls.h"
#include "taxform/SearchDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace Form1099BWindowTests {

using namespace ReportTest;

using BWindowTest = TypeWindowOf<ftB>;

// Opens the 1099-B window and checks its title, size and table name, one control for each box it
// must have, and where the focus starts.
TEST_F(BWindowTest, OpensOnItsTableWithItsBoxes)
{
    // The window opens over client 1001's 1099-B table, as the title and table name checked below
    // show.
    T1099Window& w = openWindow();
    EXPECT_EQ(w.windowTitle(), "1099-B - 1001");
    EXPECT_EQ(w.size(), QSize(649, 447));
    EXPECT_EQ(w.txForm().tableName(), "T00B1001");
    for (const char* control : {"edCorporateLine1", "edCorporateLine2", "chSecondTINNotice",
                                "edSale", "edCusip", "edStocks", "chGP", "chGPLC", "edBartering",
                                "edFederal", "edShares", "edClasses", "edDescription", "edProfit",
                                "edUnrealLastYear", "edUnrealThisYear", "edAggregate", "chBox12"})
        EXPECT_NE(w.ControlWidget(QLatin1String(control)), nullptr) << control;
    // The two gross-proceeds marks of box 2 must sit in the same parent widget, so they are laid
    // out together on screen.
    EXPECT_EQ(w.ControlWidget("chGP")->parentWidget(), w.ControlWidget("chGPLC")->parentWidget());
    // A fresh window starts with the focus in the TIN type box, not in the form's first box.
    EXPECT_EQ(w.focusWidget(), w.ControlWidget("coTINType"));
}

// The Locate dialog lists the account wider than the other forms do; its Edit button leaves
// the focus in the date of sale, the form's first box.
TEST_F(BWindowTest, LocateEditFocusesTheDateOfSale)
{
    // A return is filled and saved first, so that Locate has a record to list and Edit has one to
    // open.
    T1099Window& w = openWindow();
    fillNew(w);
    ASSERT_TRUE(runCommand([&] { w.muMainFileSaveChangesClick(); }));
    // The hook stands in for the user in the search dialog: it checks the columns, presses the
    // second user button and hands back the dialog's result as its own.
    ScopedDialogHook search("TSearchDialog", [](QDialog& dialog) {
        auto& d = static_cast<TSearchDialog&>(dialog);
        // The name column is narrower than the others' and the account's wider.
        EXPECT_EQ(d.Columns()[0].width, 20);
        EXPECT_EQ(d.Columns()[3].field, "Account");
        EXPECT_EQ(d.Columns()[3].width, 20);
        d.ClickUserButton(1); // "&Edit"
        return dialog.result();
    });
    // The focus is checked only after the Locate command has run and the dialog has closed.
    ASSERT_TRUE(runCommand([&] { w.muMainFileLocateClick(); }));
    ASSERT_NE(w.focusWidget(), nullptr);
    EXPECT_EQ(w.focusWidget(), w.ControlWidget("edSale"));
}

// A tick of one mark clears the other; proceeds without a mark are refused at the first mark,
// and leaving box 2 at zero clears the marks.
TEST_F(BWindowTest, TheMarksOfBox2OnScreen)
{
    T1099Window& w = openWindow();
    fillNew(w);
    Table& t = w.txForm();
    // Proceeds of 100 dollars with neither mark ticked is the case that saving must refuse.
    t.fieldByName("Stocks").setAsMoney(Money::fromDollars(100));
    {
        // The prompter expects just this message with an OK button and answers OK, so the test
        // fails if the message differs or does not appear.
        ScriptedPrompter prompts;
        prompts.expect("", "You must specify how gross proceeds were reported to IRS.", {IDOK},
                       IDOK);
        // The refused save returns false and leaves the focus on the first mark, as checked next.
        EXPECT_FALSE(runCommand([&] { w.muMainFileSaveChangesClick(); }));
    }
    EXPECT_EQ(QApplication::focusWidget(), w.ControlWidget("chGP"));
    auto* gp = qobject_cast<TDBCheckBox*>(w.ControlWidget("chGP"));
    auto* gplc = qobject_cast<TDBCheckBox*>(w.ControlWidget("chGPLC"));
    ASSERT_TRUE(gp && gplc);
    // The click lands six pixels from the left edge at mid-height; the field follows the widget at
    // once.
    QTest::mouseClick(gp, Qt::LeftButton, {}, QPoint(6, gp->height() / 2));
    EXPECT_TRUE(t.fieldByName("Gp").asBool());
    // Ticking the other mark must clear the first one, both in its field and in its widget.
    QTest::mouseClick(gplc, Qt::LeftButton, {}, QPoint(6, gplc->height() / 2));
    EXPECT_TRUE(t.fieldByName("Gplc").asBool());
    EXPECT_FALSE(t.fieldByName("Gp").asBool());
    EXPECT_FALSE(gp->isChecked());
    // Box 2 is set to zero in the field, then left with Tab, since the marks are cleared only when
    // the box is left.
    t.fieldByName("Stocks").setAsMoney(Money());
    auto* stocks = w.ControlWidget("edStocks");
    stocks->setFocus();
    QTest::keyClick(stocks, Qt::Key_Tab);
    // Events are processed so that the exit from box 2 has run before the field is checked.
    QApplication::processEvents();
    EXPECT_FALSE(t.fieldByName("Gplc").asBool());
    // With no proceeds and no mark the save now goes through, and the table returns to browsing.
    EXPECT_TRUE(runCommand([&] { w.muMainFileSaveChangesClick(); }));
    EXPECT_EQ(t.state(), TableState::Browse);
}

// Box 2 left at zero by a mouse click on one of its marks: leaving the box clears the marks
// first, and the click then ticks its mark, as when the box is left with Tab before the click.
TEST_F(BWindowTest, AMarkClickedStraightFromBox2AtZeroKeepsItsTick)
{
    // One case leaves box 2 at zero and only passes through it; the other types zero over 100.
    struct Case
    {
        const char* name;
        const char* typed; // nullptr: the box is only passed through
    };
    const Case cases[] = {
        {"zero left as it was", nullptr},
        {"zero typed over an amount", "0"},
    };
    T1099Window& w = openWindow();
    Table& t = w.txForm();
    auto* gp = qobject_cast<TDBCheckBox*>(w.ControlWidget("chGP"));
    auto* stocks = qobject_cast<TDBEdit*>(w.ControlWidget("edStocks"));
    ASSERT_TRUE(gp && stocks);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new return, because the previous case cancels its own.
        fillNew(w);
        // Box 2 starts at 100 only when zero is typed over it; otherwise it is already zero.
        t.fieldByName("Stocks").setAsMoney(Money::fromDollars(c.typed ? 100 : 0));
        // The other mark starts ticked, so the test can see that leaving the box clears it.
        t.fieldByName("Gplc").setAsBool(true);
        // The editor is reloaded so that it shows the value set straight into the field.
        stocks->reload();
        stocks->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), stocks);
        if (c.typed) {
            // Everything in the box is selected, so the typed zero replaces the amount instead of
            // being added to it.
            stocks->selectAll();
            QTest::keyClicks(stocks, c.typed);
        }
        // No Tab comes before this click: leaving box 2 must clear both marks, and the click must
        // then still tick Gp.
        QTest::mouseClick(gp, Qt::LeftButton, {}, QPoint(6, gp->height() / 2));
        QApplication::processEvents();
        EXPECT_TRUE(t.fieldByName("Stocks").asMoney().isZero());
        EXPECT_TRUE(t.fieldByName("Gp").asBool()) << "the mark clicked keeps its tick";
        EXPECT_FALSE(t.fieldByName("Gplc").asBool());
        EXPECT_TRUE(gp->isChecked());
        // The unsaved return is cancelled with Yes to the prompt, so the next case starts clean.
        ScriptedPrompter prompts;
        prompts.expect("", "Changes have been made!\r\nOkay to cancel?", {IDYES, IDNO}, IDYES);
        ASSERT_TRUE(runCommand([&] { w.CancelChanges(); }));
    }
}

// The print tokens of one unsaved return: the date of sale, the amounts, the marks and the
// corporation line.
TEST_F(BWindowTest, TokensOfOneReturn)
{
    T1099Window& w = openWindow();
    fillNew(w);
    Table& t = w.txForm();
    t.fieldByName("Stocks").setAsMoney(Money::fromCents(123450));
    t.fieldByName("Profit").setAsMoney(Money::fromCents(-2000));
    t.fieldByName("Gplc").setAsBool(true);
    t.fieldByName("Sale").setAsDate(QDate(2010, 3, 15));
    t.fieldByName("CorporateLine1").setAsString("XYZ CORP");
    // SuppressZero is on, so box 5 prints empty while the share count is zero and " 150" once it
    // is 150.
    ctx().prefs.SuppressZero = true;
    const auto token = [&w](const char* name) {
        QString value = QStringLiteral("unknown");
        w.FormToken(QString::fromLatin1(name), value);
        return value;
    };
    // 123450 cents gives "1234.50", padded to eleven characters; -2000 cents is printed in
    // parentheses as "(     20.00)".
    EXPECT_EQ(token("~1A"), "03/15/2010");
    EXPECT_EQ(token("~2"), "    1234.50");
    EXPECT_EQ(token("~2A"), ",");
    EXPECT_EQ(token("~2B"), "+");
    EXPECT_EQ(token("~8"), "(     20.00)");
    EXPECT_EQ(token("~5"), "");
    t.fieldByName("Shares").setAsInteger(150);
    EXPECT_EQ(token("~5"), "     150");
    EXPECT_EQ(token("~C1"), "XYZ CORP");
    EXPECT_EQ(token("~12"), ",");
    // The return is cancelled, so nothing of it stays in the table.
    t.cancel();
}

// Three returns in name order, one void, one foreign with both marks and box 12, printed to
// PDF as the control report; the shares of the returns that are not void are summed.
TEST_F(BWindowTest, TheControlReportPrintedToPdfReadsAsReviewed)
{
    usePdfPrinter(false);
    // A fixed clock keeps the report's printed date the same as in the golden text.
    TReport::DefaultClock() = [] { return QDateTime(QDate(2011, 1, 14), QTime(9, 30)); };
    // The filer's record is the client 1001, whose name and EIN stand in the report's heading.
    dm->Client.setIndexName("CLIENT");
    ASSERT_TRUE(dm->Client.findKey({"1001"}));
    dm->Client.edit();
    dm->Client.fieldByName("Name1").setAsString("ACME BROKERAGE");
    dm->Client.fieldByName("TINType").setAsString("EIN");
    dm->Client.fieldByName("TIN").setAsString("361234567");
    dm->Client.post();
    // Both the table with no client code and the table for client 1001 are created before the
    // returns are added.
    dm->EnsureFormTable("T00B", QString());
    dm->EnsureFormTable("T00B", "1001");
    {
        Table returns(dm->CurrentYear(), "T00B1001");
        returns.open();
        struct Ret
        {
            const char* name;
            const char* tin;
            qint64 stocksCents;
            int shares;
            bool isVoid = false;
            bool foreign = false;
        };
        // In this fixture the returns that are not void carry 100 and 25 shares; BRAVO TWO's 7
        // shares are printed but not summed.
        const Ret fixture[] = {
            {"ALPHA ONE", "111223333", 123450, 100},
            {"BRAVO TWO", "222334444", 99999, 7, true},
            {"CHARLIE THREE", "333445555", 50, 25, false, true},
        };
        for (const Ret& r : fixture) {
            returns.append();
            returns.fieldByName("Id").setAsString("1001");
            returns.fieldByName("TINType").setAsString("SSN");
            returns.fieldByName("TIN").setAsString(r.tin);
            returns.fieldByName("Name1").setAsString(r.name);
            returns.fieldByName("NameControl").setAsString(QString(r.name).left(4));
            returns.fieldByName("Street").setAsString("12 ELM STREET");
            returns.fieldByName("City").setAsString("CHAMPAIGN");
            returns.fieldByName("State").setAsString("IL");
            returns.fieldByName("Zip").setAsString("61820");
            returns.fieldByName("Stocks").setAsMoney(Money::fromCents(r.stocksCents));
            returns.fieldByName("Federal").setAsMoney(Money::fromCents(2500));
            returns.fieldByName("Profit").setAsMoney(Money::fromCents(-1000));
            returns.fieldByName("Shares").setAsInteger(r.shares);
            returns.fieldByName("Classes").setAsString("COMMON");
            returns.fieldByName("Description").setAsString("XYZ SHARES");
            returns.fieldByName("Cusip").setAsString("912828AB1");
            returns.fieldByName("Sale").setAsDate(QDate(2010, 3, 15));
            returns.fieldByName("Void").setAsBool(r.isVoid);
            // Each return carries one mark: Gp for the domestic ones, Gplc for the foreign one.
            returns.fieldByName("Gp").setAsBool(!r.foreign);
            if (r.foreign) {
                returns.fieldByName("Foreign").setAsBool(true);
                returns.fieldByName("CorrectedC").setAsBool(true);
                returns.fieldByName("Street3").setAsString("TORONTO ON M5V 2T6 CANADA");
                returns.fieldByName("Gplc").setAsBool(true);
                returns.fieldByName("Box12").setAsBool(true);
                returns.fieldByName("SecondTINNotice").setAsBool(true);
                returns.fieldByName("Account").setAsString("ACC-9");
            } else {
                // Only the domestic returns have an apartment; the foreign one puts its city line
                // in Street3 instead.
                returns.fieldByName("Apartment").setAsString("4B");
            }
            returns.post();
        }
    }
    T1099Window& w = openWindow(false);
    // The name index puts the returns in the order ALPHA, BRAVO, CHARLIE, the order the report is
    // expected to use.
    w.txForm().setIndexName("IX_NAME1");
    w.txForm().first();
    // The report is saved as a PDF, and its extracted text is compared with the golden file.
    const QString file = env.path("b-control.pdf");
    auto dest = destination(true);
    auto save = saveAs(file);
    ASSERT_TRUE(runCommand([&] { w.muMainFilePrintControlClick(); }));
    expectGolden(PdfText(file), "b-control.txt");
}

// Two forms a sheet from the images of copies B and C; Copy A as text at the form's places.
class BPrintTest : public TypePrintTest
{
protected:
    // The filer's name, address and EIN that the printed copies show.
    BPrintTest()
        : TypePrintTest(ftB, {{"Name1", "ACME BROKERAGE"},
                              {"Street1", "1 BANK PLAZA"},
                              {"City", "CHICAGO"},
                              {"State", "IL"},
                              {"Zip", "60603"},
                              {"TINType", "EIN"},
                              {"TIN", "361234567"}})
    {
        Table returns(dm->CurrentYear(), "T00B1001");
        returns.open();
        // Three returns with TINs 123456780 to 123456782 and proceeds of 100000 to 100002 cents,
        // so RECIPIENT 3 prints 1000.02.
        for (int i = 0; i < 3; ++i) {
            returns.append();
            returns.fieldByName("Id").setAsString("1001");
            returns.fieldByName("TINType").setAsString("SSN");
            returns.fieldByName("TIN").setAsString(QString::number(123456780 + i));
            returns.fieldByName("Name1").setAsString("RECIPIENT " + QString::number(i + 1));
            returns.fieldByName("Street").setAsString("12 ELM STREET");
            returns.fieldByName("Street2").setAsString("FLOOR " + QString::number(i + 1));
            returns.fieldByName("City").setAsString("CHAMPAIGN");
            returns.fieldByName("State").setAsString("IL");
            returns.fieldByName("Zip").setAsString("61820");
            returns.fieldByName("Stocks").setAsMoney(Money::fromCents(100000 + i));
            returns.fieldByName("Gp").setAsBool(true);
            // An aggregate of -4200 cents prints as "(42.00)", the text checked on Copy C and on
            // Copy A.
            returns.fieldByName("Aggregate").setAsMoney(Money::fromCents(-4200));
            returns.fieldByName("Sale").setAsDate(QDate(2010, 3, 15));
            returns.fieldByName("Shares").setAsInteger(100);
            returns.fieldByName("CorporateLine1").setAsString("XYZ CORP");
            returns.fieldByName("Box12").setAsBool(true);
            returns.post();
        }
        // The window opens only after the returns are posted, so it lists all three.
        openOnReturns();
    }
};

// Each copy of three returns takes two sheets and shows the return's boxes.
TEST_F(BPrintTest, CopiesBAndCTakeTwoReturnsASheet)
{
    struct Case
    {
        CopyBox copy;
        const char* file;
        QStringList texts;
    };
    const Case cases[] = {
        {CopyBox::B,
         "PDF/B.pdf",
         {"Copy B", "For Recipient", "RECIPIENT 3", "1000.02", "03/15/2010", "XYZ CORP"}},
        {CopyBox::C, "PDF/C.pdf", {"Copy C", "For Payer", "42.00)", "100", "VOID"}},
    };
    // For each copy, its box is ticked in the print dialog and Print is pressed; the PDF goes to
    // the file of that case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        printFormsToPdf(*window, [&](TGDIDlg& dialog) {
            dialog.box(c.copy)->click();
            dialog.bPrint->click();
        });
        const QString file = env.path(c.file);
        // Three returns at two forms a sheet take two pages.
        EXPECT_EQ(PdfPageCount(file), 2);
        const QString text = PdfText(file);
        for (const QString& expected : c.texts)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                                 << text.toStdString();
    }
}

// Copy A prints the return's values at the places of the preprinted form.
TEST_F(BPrintTest, CopyAPlacesItsBoxes)
{
    struct Case
    {
        const char* name;
        bool fedCopyA;
        const char* text;
        float column;
        float line;
    };
    // Places are given in columns of a tenth of an inch and lines of a sixth of an inch; the
    // federal cases tick Fed Copy A first.
    const Case cases[] = {
        {"date of sale", false, "03/15/2010", 43, 5.5f},
        {"stocks, bonds", false, "1000.00", 42, 11},
        {"shares", false, "100", 42, 17.8f},
        {"aggregate loss", false, "(42.00)", 56, 26.8f},
        {"corporation", false, "XYZ CORP", 6.5f, 25.8f},
        {"second street on the federal copy", true, "FLOOR 1", 6.5f, 20.8f},
        {"recipient TIN", true, "123-45-6780", 27, 14.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPaintDevice device(QSize(5100, 6600));
        // The second form of the sheet, 5.5 inches down.
        const int d = printCopyA(*window, device, "1099-B", 1, [&](TGDIDlg& dialog) {
            if (c.fedCopyA)
                dialog.chFedCopyA->setChecked(true);
            dm->FilerAddressBlock40(dm->FilerAddress, true);
            // The first return is RECIPIENT 1, hence FLOOR 1 and TIN 123-45-6780.
            window->txForm().first();
        });
        bool found = false;
        QPoint where;
        for (const PaintOp& op : device.ops(PaintOp::Kind::Text))
            if (op.text.trimmed().remove(' ') == QString(c.text).remove(' ') && !found) {
                found = true;
                where = op.origin.toPoint();
            }
        ASSERT_TRUE(found);
        EXPECT_NEAR(where.x(), 600 * ((c.column - 1) / 10.0), 1);
        EXPECT_NEAR(where.y(), 600 * (c.line / 6.0 + 5.5) - d, 2);
    }
}

} // namespace Form1099BWindowTests

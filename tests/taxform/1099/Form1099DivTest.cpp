// The 1099-DIV window: its screen, the limits its save refuses at their boxes, the CFSP box that
// follows the state of a new return, the tokens of its images and its control report.
#include "taxform/1099/FamilyWindowFixture.h"

#include "taxform/ReportTestSupport.h"

#include "common/DialogRunner.h"
#include "core/StringTable.h"
#include "platform/PrinterList.h"
#include "platform/emf/RecordingPaintDevice.h"
#include "print/PdfText.h"
#include "print/PrintFormsDialog.h"
#include "reports/ReportForm.h"
#include "taxform/1099/Form1099Window.h"
#include "taxform/TaxPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

using namespace ReportTest;

using DivWindowTest = TypeWindowOf<ftDIV>;

// The title joins the form name and the client id, and the table name is "T001" joined with that
// id, the same table the control-report test builds through EnsureFormTable("T001", "1001").
TEST_F(DivWindowTest, OpensOnItsTableWithItsBoxes)
{
    T1099Window& w = openWindow();
    EXPECT_EQ(w.windowTitle(), "1099-DIV - 1001");
    EXPECT_EQ(w.size(), QSize(649, 386));
    EXPECT_EQ(w.txForm().tableName(), "T0011001");
    EXPECT_EQ(w.findChild<QLabel*>("lbFormType")->text(), "1099-DIV");
    // The control's name is streamed into each failure, so a missing widget is named in the output
    // instead of being one anonymous failed comparison among fifteen.
    for (const char* control :
         {"coCFSP", "chSecondTINNotice", "edOrdinary", "edQualifiedDividends", "edCapital",
          "edS1250", "edS1202", "edCollectibles", "edNondividend", "edFederal", "edInvestment",
          "edForeignTax", "edForeignCountry", "edCash", "edNonCash"})
        EXPECT_NE(w.ControlWidget(QLatin1String(control)), nullptr) << control;
    // Left of box 5 the form is unused, and only there.
    for (const TFormBox& box : w.Descriptor().boxes) {
        // The panel is dereferenced just below, so ASSERT ends the test at the first descriptor
        // box that is not a TTaxPanel instead of crashing on a null pointer.
        auto* panel = qobject_cast<TTaxPanel*>(w.ControlWidget(box.name));
        ASSERT_NE(panel, nullptr) << box.name.toStdString();
        // Two booleans are compared, so the check fails both ways: a pattern fill on any box other
        // than pnUnused, or a pnUnused panel without one.
        EXPECT_EQ(panel->FillMethod() == TFillMethod::fmPattern, box.name == "pnUnused")
            << box.name.toStdString();
    }
    // QRect::right() is left() + width() - 1, so right() equal to box 5's left() means the two
    // panels share one pixel column and sit on the same top edge.
    const QRect unused = w.ControlWidget("pnUnused")->geometry();
    const QRect box5 = w.ControlWidget("pnInvestment")->geometry();
    EXPECT_EQ(unused.right(), box5.left());
    EXPECT_EQ(unused.top(), box5.top());
}

// A part above its whole is refused at the part's box with its message; the record stays new.
TEST_F(DivWindowTest, SaveRefusesAPartAboveItsWhole)
{
    T1099Window& w = openWindow();
    fillNew(w);
    Table& t = w.txForm();
    // Collectibles at $11 against Capital at $10 is a one-dollar excess of the part over its
    // whole.
    t.fieldByName("Capital").setAsMoney(Money::fromDollars(10));
    t.fieldByName("Collectibles").setAsMoney(Money::fromDollars(11));
    {
        // The prompter lives in its own block, so its expected prompt belongs only to the refused
        // save. The prompt is string 1070 of the string table with a period added, with an empty
        // caption and an OK button, answered with IDOK.
        ScriptedPrompter prompts;
        prompts.expect("", LoadStr(1070) + ".", {IDOK}, IDOK);
        // runCommand reports false here because the save stops at the prompt instead of posting.
        EXPECT_FALSE(runCommand([&] { w.muMainFileSaveChangesClick(); }));
    }
    // The refused record is still in Insert state, and focus goes to the part's box, not to
    // Capital.
    EXPECT_EQ(t.state(), TableState::Insert);
    EXPECT_EQ(QApplication::focusWidget(), w.ControlWidget("edCollectibles"));
    // At 10 against 10 the save is accepted, so only a part strictly above its whole is refused.
    t.fieldByName("Collectibles").setAsMoney(Money::fromDollars(10));
    EXPECT_TRUE(runCommand([&] { w.muMainFileSaveChangesClick(); }));
    EXPECT_EQ(t.state(), TableState::Browse);
    // One record after two saves shows that the refused save wrote nothing.
    EXPECT_EQ(t.recordCount(), 1);
}

TEST_F(DivWindowTest, TokensOfOneReturn)
{
    T1099Window& w = openWindow();
    fillNew(w);
    Table& t = w.txForm();
    // 123450 cents is 1234.50. The token pads it on the left to eleven characters, and the -500
    // cents below print in parentheses at the same width.
    t.fieldByName("Ordinary").setAsMoney(Money::fromCents(123450));
    t.fieldByName("NonCash").setAsMoney(Money::fromCents(-500));
    t.fieldByName("SecondTINNotice").setAsBool(true);
    t.fieldByName("ForeignCountry").setAsString("CANADA");
    t.fieldByName("CFSP").setAsString("IL");
    // SuppressZero is set before any token is read, so the unset box 1B comes back empty instead
    // of as a zero amount.
    ctx().prefs.SuppressZero = true;
    // The value starts as "unknown" so a token the form does not handle can be told apart from one
    // that yields an empty string. FormToken leaves it untouched for such names, as the last two
    // checks show.
    const auto token = [&w](const char* name) {
        QString value = QStringLiteral("unknown");
        w.FormToken(QString::fromLatin1(name), value);
        return value;
    };
    EXPECT_EQ(token("~1A"), "    1234.50");
    EXPECT_EQ(token("~1B"), "");
    EXPECT_EQ(token("~9"), "(     5.00)");
    // A set flag prints as "+".
    EXPECT_EQ(token("~2TIN"), "+");
    EXPECT_EQ(token("~7"), "CANADA");
    EXPECT_EQ(token("~10"), "unknown");   // the form has no box 10
    EXPECT_EQ(token("~CFSP"), "unknown"); // the CFSP code is not printed
    // Cancelling drops the inserted record, so nothing from this test is posted.
    t.cancel();
}

// Five returns in name order, one void, one corrected and foreign, one with a second TIN
// notice and a foreign tax, printed to PDF as the control report.
TEST_F(DivWindowTest, TheControlReportPrintedToPdfReadsAsReviewed)
{
    usePdfPrinter(false);
    // The report's clock is pinned so that its printed date and time match the golden text.
    TReport::DefaultClock() = [] { return QDateTime(QDate(2011, 1, 14), QTime(9, 30)); };
    dm->Client.setIndexName("CLIENT");
    ASSERT_TRUE(dm->Client.findKey({"1001"}));
    dm->Client.edit();
    // The payer's name, TIN type and TIN are posted on client 1001 before the window opens, so the
    // report's heading shows them.
    dm->Client.fieldByName("Name1").setAsString("ACME FUND TRUST");
    dm->Client.fieldByName("TINType").setAsString("EIN");
    dm->Client.fieldByName("TIN").setAsString("361234567");
    dm->Client.post();
    // Both the shared form table and client 1001's own table are made to exist before rows are
    // appended to T0011001.
    dm->EnsureFormTable("T001", QString());
    dm->EnsureFormTable("T001", "1001");
    {
        // The table is scoped to this block, so it is closed before the window opens the same
        // table.
        Table returns(dm->CurrentYear(), "T0011001");
        returns.open();
        struct Ret
        {
            const char* name;
            const char* tin;
            qint64 ordinaryCents;
            bool isVoid = false;
            bool foreign = false;
        };
        // Unset members keep their defaults: ALPHA is neither void nor foreign, BRAVO is void, and
        // CHARLIE is foreign.
        const Ret fixture[] = {
            {"ALPHA ONE", "111223333", 123450},
            {"BRAVO TWO", "222334444", 99999, true},
            {"CHARLIE THREE", "333445555", 50, false, true},
        };
        for (const Ret& r : fixture) {
            returns.append();
            returns.fieldByName("Id").setAsString("1001");
            returns.fieldByName("TINType").setAsString("SSN");
            returns.fieldByName("TIN").setAsString(r.tin);
            returns.fieldByName("Name1").setAsString(r.name);
            // The name control is the first four characters of the name, for example "ALPH" for
            // ALPHA ONE.
            returns.fieldByName("NameControl").setAsString(QString(r.name).left(4));
            returns.fieldByName("Street").setAsString("12 ELM STREET");
            returns.fieldByName("City").setAsString("CHAMPAIGN");
            returns.fieldByName("State").setAsString("IL");
            returns.fieldByName("Zip").setAsString("61820");
            returns.fieldByName("Ordinary").setAsMoney(Money::fromCents(r.ordinaryCents));
            returns.fieldByName("QualifiedDividends").setAsMoney(Money::fromCents(1000));
            returns.fieldByName("Federal").setAsMoney(Money::fromCents(2500));
            returns.fieldByName("Void").setAsBool(r.isVoid);
            // A foreign return also gets the corrected flag, a third street line, a foreign tax of
            // 7.75 and an account, and it gets no CFSP state.
            if (r.foreign) {
                returns.fieldByName("Foreign").setAsBool(true);
                returns.fieldByName("CorrectedG").setAsBool(true);
                returns.fieldByName("Street3").setAsString("TORONTO ON M5V 2T6 CANADA");
                returns.fieldByName("ForeignCountry").setAsString("CANADA");
                returns.fieldByName("ForeignTax").setAsMoney(Money::fromCents(775));
                returns.fieldByName("Account").setAsString("ACC-9");
            } else {
                returns.fieldByName("CFSP").setAsString("IL");
                // Only a domestic return that is not void gets the second TIN notice, so ALPHA has
                // it and BRAVO does not.
                returns.fieldByName("SecondTINNotice").setAsBool(!r.isVoid);
                returns.fieldByName("Apartment").setAsString("4B");
                returns.fieldByName("Cash").setAsMoney(Money::fromDollars(40));
            }
            returns.post();
        }
    }
    T1099Window& w = openWindow(false);
    // The name index puts the report in the order ALPHA, BRAVO, CHARLIE, whatever the order in
    // which the rows were appended.
    w.txForm().setIndexName("IX_NAME1");
    w.txForm().first();
    const QString file = env.path("div-control.pdf");
    // Both helpers' results are kept in named locals, so they still exist while the print command
    // below runs.
    auto dest = destination(true);
    auto save = saveAs(file);
    ASSERT_TRUE(runCommand([&] { w.muMainFilePrintControlClick(); }));
    // The whole text extracted from the PDF must match the stored golden file.
    expectGolden(PdfText(file), "div-control.txt");
}

// Two forms a sheet from the images of copies B and C; Copy A as text at the form's places.
class DivPrintTest : public TypePrintTest
{
protected:
    // The payer block has five lines: two names, two streets, and the city line.
    DivPrintTest()
        : TypePrintTest(ftDIV, {{"Name1", "ACME FUND TRUST"},
                                {"Name2", "C/O BANK"},
                                {"Street1", "1 BANK PLAZA"},
                                {"Street2", "SUITE 9"},
                                {"City", "CHICAGO"},
                                {"State", "IL"},
                                {"Zip", "60603"},
                                {"TINType", "EIN"},
                                {"TIN", "361234567"}})
    {
        Table returns(dm->CurrentYear(), "T0011001");
        returns.open();
        // The three returns get TINs 123456780 to 123456782 and ordinary dividends of 1000.00,
        // 1000.01 and 1000.02. Each has 42.00 noncash, CANADA and a second TIN notice.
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
            returns.fieldByName("Ordinary").setAsMoney(Money::fromCents(100000 + i));
            returns.fieldByName("NonCash").setAsMoney(Money::fromCents(4200));
            returns.fieldByName("ForeignCountry").setAsString("CANADA");
            returns.fieldByName("SecondTINNotice").setAsBool(true);
            returns.post();
        }
        // The window is opened only after the rows are posted, so it sees all three.
        openOnReturns();
    }
};

// Each copy of three returns takes two sheets; the payer's fifth line, the boxes and the second
// TIN notice's copy show their values.
TEST_F(DivPrintTest, CopiesBAndCTakeTwoReturnsASheet)
{
    struct Case
    {
        CopyBox copy;
        const char* file;
        QStringList texts;
    };
    // "1000.02" and "RECIPIENT 3" come from the third return, which is the lone form on the second
    // sheet. "CHICAGO IL 60603" is the payer's fifth line.
    const Case cases[] = {
        {CopyBox::B, "PDF/B.pdf", {"Copy B", "For Recipient", "RECIPIENT 3", "1000.02", "42.00"}},
        {CopyBox::C, "PDF/C.pdf", {"Copy C", "For Payer", "CHICAGO IL 60603", "CANADA", "VOID"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        printFormsToPdf(*window, [&](TGDIDlg& dialog) {
            dialog.box(c.copy)->click();
            dialog.bPrint->click();
        });
        const QString file = env.path(c.file);
        // At two forms a sheet, three returns need two pages: two forms on the first and one on
        // the second.
        EXPECT_EQ(PdfPageCount(file), 2);
        const QString text = PdfText(file);
        for (const QString& expected : c.texts)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                                 << text.toStdString();
    }
}

// Copy A prints the return's values at the places of the preprinted form, five filer lines
// and, on the federal copy, the second street line.
TEST_F(DivPrintTest, CopyAPlacesItsBoxes)
{
    struct Case
    {
        const char* name;
        bool fedCopyA;
        const char* text;
        float column;
        float line; // -1: not printed
    };
    const Case cases[] = {
        {"fifth filer line", false, "CHICAGO IL 60603", 6.5f, 9.5f},
        {"ordinary dividends", false, "1000.00", 42, 5.5f},
        {"noncash distributions", false, "42.00", 56, 23.8f},
        {"foreign country", false, "CANADA", 57, 21.5f},
        {"second TIN notice", false, "X", 36.25f, 26.9f},
        {"second street on the federal copy", true, "FLOOR 1", 6.5f, 21.8f},
        {"recipient TIN", true, "123-45-6780", 27, 14.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At 600 dots an inch, 5100 by 6600 is an 8.5 by 11 inch sheet.
        RecordingPaintDevice device(QSize(5100, 6600));
        // The second form of the sheet, 5.5 inches down.
        const int d = printCopyA(*window, device, "1099-DIV", 1, [&](TGDIDlg& dialog) {
            if (c.fedCopyA)
                dialog.chFedCopyA->setChecked(true);
            // This runs inside the dialog callback before the copy is printed, and the first
            // return is made current as well.
            dm->FilerAddressBlock40(dm->FilerAddress, true);
            window->txForm().first();
        });
        bool found = false;
        QPoint where;
        // `!found` keeps the position of the first matching text op and ignores later ones.
        for (const PaintOp& op : device.ops(PaintOp::Kind::Text))
            if (op.text.trimmed() == c.text && !found) {
                found = true;
                where = op.origin.toPoint();
            }
        ASSERT_TRUE(found);
        // Columns count tenths of an inch starting from 1. Column 42 gives 600 * 4.1 = 2460 dots,
        // checked to within one dot.
        EXPECT_NEAR(where.x(), 600 * ((c.column - 1) / 10.0), 1);
        EXPECT_NEAR(where.y(), 600 * (c.line / 6.0 + 5.5) - d, 2);
    }
}

} // namespace

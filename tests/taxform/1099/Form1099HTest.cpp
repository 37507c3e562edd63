/*
 * Drives the 1099-H entry window through a fixture built on TypeWindowTest. Each test seeds the
 * client record or the client's T00J1001 table, opens the window with openWindow, then acts
 * through menu commands, typed keys and form tokens. ScriptedPrompter objects script the messages
 * a command must raise, and dialog hooks answer the folder, file and option dialogs of e-filing
 * and IRSTAX import. Returns added with addReturn must exist before openWindow, because the
 * first-open notice is scripted only while the table is empty. Results are checked against window
 * geometry, the balance display, Form 1096 totals, Copy A text positions and a golden IRSTAX file.
 */
#include "taxform/1099/FamilyWindowFixture.h"

#include "common/DialogRunner.h"
#include "core/Prompter.h"
#include "efile/IrsFileTestSupport.h"
#include "efile/ui/DesktopFileQuestions.h"
#include "efile/ui/FileDestinationDialog.h"
#include "platform/emf/RecordingPaintDevice.h"
#include "print/GdiPrintJob.h"
#include "print/PrintFormsDialog.h"
#include "taxform/1099/Form1099Window.h"
#include "taxform/DbControls.h"
#include "taxform/IrstaxImportDialog.h"
#include "taxform/ReturnEntryTraits.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLCDNumber>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Records a test failure naming the text when parsing fails, but still returns, so the test goes
// on with the amount as parse left it.
Money dollars(const char* text)
{
    Money amount;
    EXPECT_TRUE(Money::parse(QLatin1String(text), amount)) << text;
    return amount;
}

// Lets cases list amounts as strings such as "100.00" and writes them into the named money field
// of the table's current record.
void setMoney(Table& table, const char* field, const char* amount)
{
    table.fieldByName(QLatin1String(field)).setAsMoney(dollars(amount));
}

class HWindowTest : public TypeWindowTest
{
protected:
    // Binds the fixture to the 1099-H type and ensures the T00J form table twice, once with no
    // client code and once for client 1001, so both exist before any test adds returns or opens
    // the window.
    HWindowTest() : TypeWindowTest(ftH)
    {
        dm->EnsureFormTable("T00J", QString());
        dm->EnsureFormTable("T00J", "1001");
    }

    // A return of the client's 1099-H table, made before the window opens.
    void addReturn(const QString& name, const Setter& setter = {})
    {
        Table t(dm->CurrentYear(), "T00J1001");
        t.open();
        // Passes the name together with its first four characters, so "ANN ADAMS" also gives "ANN
        // "; the optional setter receives the table to fill further fields of the new return.
        AppendReturn(t, "1001", name, name.left(4), setter);
    }

    T1099Window& openWindow()
    {
        Table t(dm->CurrentYear(), "T00J1001");
        t.open();
        // The notice for 1099-H of client 1001 is scripted only when the table has no returns, so
        // a seeded table opens without it.
        ScriptedPrompter prompts;
        if (t.isEmpty())
            prompts.expectContaining("IMPORTANT - PLEASE READ", notice("1099-H", "1001"), IDOK);
        EXPECT_TRUE(open(ftH));
        EXPECT_NE(openedWindow<T1099Window>(ftH), nullptr);
        // The main window is made active first and then the 1099-H window, so later focus and key
        // checks act inside this window.
        QApplication::setActiveWindow(main.get());
        openedWindow<T1099Window>(ftH)->activateWindow();
        return *openedWindow<T1099Window>(ftH);
    }

    // A new return with a complete domestic recipient, ready to save.
    void fillNew(T1099Window& w)
    {
        // Starts a new return through File New and asserts that the command ran; the fields below
        // go into the record being inserted, which stays in Insert state until a save command.
        ASSERT_TRUE(runCommand([&] { w.muMainFileNewClick(); }));
        Table& t = w.txForm();
        set(t, "TIN", "123456789");
        set(t, "Name1", "JOHN Q PUBLIC");
        set(t, "Street", "12 ELM STREET");
        set(t, "City", "CHAMPAIGN");
        set(t, "State", "IL");
        set(t, "Zip", "61820");
    }
};

// Checks the fixed layout: title naming form and client, window size, the picture box position,
// the box 1 and monthly edits present, and the account, combined filing, second TIN notice and
// payer state controls absent.
TEST_F(HWindowTest, OpensOnItsOwnScreenWithoutAccountOrCustomize)
{
    T1099Window& w = openWindow();
    EXPECT_EQ(QString("1099-H - 1001"), w.windowTitle());
    EXPECT_EQ(QSize(649, 354), w.size());
    EXPECT_EQ(QRect(607, 83, 32, 32), w.ControlWidget("PaintBox")->geometry());
    for (const char* control : {"edHCTC", "edMonths", "edJan", "edDec", "edTIN", "chForeign"})
        EXPECT_NE(nullptr, w.ControlWidget(control)) << control;
    for (const char* control : {"edAccount", "coCFSP", "chSecondTINNotice", "coPayerState1"})
        EXPECT_EQ(nullptr, w.ControlWidget(control)) << control;
    // Menu visibility is settled by updateMenuStates, so it runs before any menu item is checked.
    w.updateMenuStates();
    for (const char* item : {"muMainOrderByAccount", "muMainToolsAssign", "muMainFileCustomize"})
        EXPECT_FALSE(w.MenuItem(item)->isVisible()) << item;
    EXPECT_TRUE(w.MenuItem("muMainOrderByRecipientName")->isVisible());
    ASSERT_NE(nullptr, w.Traits().balanceDisplay());
    EXPECT_TRUE(w.Traits().balanceDisplay()->isHidden());
}

// The issuer's box is shorter than the payer's of 1099-MISC: a long address takes a smaller
// font, and the hint of a TIN owned by another names the issuer as the form does.
TEST_F(HWindowTest, IssuerBlockFitsItsShortBox)
{
    T1099Window& w = openWindow();
    auto* memo = w.findChild<QPlainTextEdit*>("memoClientInformation");
    ASSERT_NE(nullptr, memo);
    // The default issuer block fits at 10 points; after the client gets a second name, two street
    // lines and a corporate owner, the block needs five lines and drops to 8.
    EXPECT_EQ(10, memo->font().pointSize());
    dm->Client.setIndexName("CLIENT");
    ASSERT_TRUE(dm->Client.findKey({"1001"}));
    dm->Client.edit();
    for (const auto& [field, value] : {std::pair{"Name2", "CARE DIVISION"},
                                       {"Street1", "500 MAIN STREET"},
                                       {"Street2", "SUITE 9"},
                                       {"CorporateName1", "PARENT HOLDINGS"}})
        set(dm->Client, field, QLatin1String(value));
    set(dm->Client, "CorporateApplies", true);
    dm->Client.post();
    // The client record was changed directly on dm->Client rather than through the window, so the
    // window is told to rebuild its payer block.
    w.RefreshPayerBlock();
    EXPECT_EQ(8, memo->font().pointSize());
    EXPECT_EQ(5, memo->blockCount());
    auto* id = w.findChild<QLabel*>("lbPayerFederalId");
    ASSERT_NE(nullptr, id);
    // With CorporateApplies on, the hint stored in the label's "hint" property opens with the
    // issuer's wording.
    EXPECT_TRUE(
        id->property("hint").toString().startsWith("ISSUER'S/PROVIDER'S ID No. is owned by"))
        << id->property("hint").toString();
}

// The display shows box 1 less the months: green while part is undistributed, red when the
// months exceed box 1, nothing when they agree.
TEST_F(HWindowTest, UndistributedDisplayFollowsTheMonths)
{
    struct Case
    {
        const char* name;
        const char* advance;
        const char* january;
        const char* july;
        bool shown;
        const char* text;
        QColor segments;
    };
    // Worked cases with box 1 at 100.00: 40 + 20 leaves 40.00 shown in green; 60 + 60 gives -20.00
    // in red, with the sign padded apart from the figure; 50 + 50 leaves 0 and hides the display,
    // so its text and colour are not checked.
    const Case cases[] = {
        {"part undistributed", "100.00", "40.00", "20.00", true, "       40.00", QColor(0, 255, 0)},
        {"months exceed box 1", "100.00", "60.00", "60.00", true, "-      20.00", QColor(Qt::red)},
        {"months equal box 1", "100.00", "50.00", "50.00", false, "", QColor()},
    };
    T1099Window& w = openWindow();
    fillNew(w);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same three fields of the one inserted return, so the display
        // must follow the new values without any save.
        setMoney(w.txForm(), "HCTCAdvance", c.advance);
        setMoney(w.txForm(), "Jan", c.january);
        setMoney(w.txForm(), "Jul", c.july);
        EXPECT_EQ(!c.shown, w.Traits().balanceDisplay()->isHidden());
        if (!c.shown)
            continue;
        EXPECT_EQ(QString(c.text), w.Traits().balanceText());
        EXPECT_EQ(c.segments, w.Traits().balanceDisplay()->palette().color(QPalette::WindowText));
    }
    // Cancels the insert so the unsaved return never reaches the table.
    w.txForm().cancel();
}

TEST_F(HWindowTest, SaveRefusesMonthsAboveBox1WithFocusOnBox1)
{
    T1099Window& w = openWindow();
    fillNew(w);
    // Box 1 at 100.00 against March at 100.01 is one cent out of balance; after the refusal,
    // lowering March to 100.00 balances it and the save goes through to Browse.
    setMoney(w.txForm(), "HCTCAdvance", "100.00");
    setMoney(w.txForm(), "Mar", "100.01");
    {
        // The prompter is scoped to the refused save only, so the later save runs with no error
        // scripted.
        ScriptedPrompter prompts;
        prompts.expect(promptKindCaption(PromptKind::Error), "Out of balance.", {IDOK}, IDOK);
        EXPECT_FALSE(runCommand([&] { w.muMainFileSaveChangesClick(); }));
    }
    EXPECT_EQ(TableState::Insert, w.txForm().state());
    EXPECT_EQ(w.ControlWidget("edHCTC"), QApplication::focusWidget());
    setMoney(w.txForm(), "Mar", "100.00");
    EXPECT_TRUE(runCommand([&] { w.muMainFileSaveChangesClick(); }));
    EXPECT_EQ(TableState::Browse, w.txForm().state());
    EXPECT_TRUE(w.Traits().balanceDisplay()->isHidden());
}

TEST_F(HWindowTest, MonthsBoxTakesNoneToTwelve)
{
    struct Case
    {
        const char* name;
        const char* typed;
        qint64 stored; // what the return holds afterwards
        const char* error;
    };
    // Months is reset to 0 before each case, so a refused entry leaves 0 stored: "13" fits the
    // two-character limit but fails the 0 to 12 range, and "x" fails as a number, reported as 'X'.
    const Case cases[] = {
        {"a year", "12", 12, ""},
        {"none", "0", 0, ""},
        {"thirteen", "13", 0,
         "13 is not a valid value for field 'Months'. The allowed range is 0 to 12."},
        {"not a number", "x", 0, "'X' is not a valid integer value"},
    };
    T1099Window& w = openWindow();
    fillNew(w);
    auto* months = w.Control<TDBEdit>("edMonths");
    ASSERT_NE(nullptr, months);
    // A limit of two characters makes 13 the smallest out-of-range value that can be typed.
    EXPECT_EQ(2, months->maxLength());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.txForm().fieldByName("Months").setAsInteger(0);
        months->setFocus();
        months->selectAll();
        QTest::keyClicks(months, c.typed);
        ScriptedPrompter prompts;
        if (*c.error)
            prompts.expectContaining(promptKindCaption(PromptKind::Error), c.error, IDOK);
        // updateRecord moves the typed text into the field and must fail exactly in the cases that
        // script an error.
        EXPECT_EQ(!*c.error, runCommand([&] { w.DataSource().updateRecord(); }));
        EXPECT_EQ(c.stored, w.txForm().fieldByName("Months").asInteger());
    }
    w.txForm().cancel();
}

// Form 1096 counts the non-void returns marked for it and reports box 1 as the total amount;
// 1099-H withholds no tax.
TEST_F(HWindowTest, Form1096FiguresComeFromBox1)
{
    // Four returns: ANN at 300.00 and BOB at 45.50 count, CY is left off the 1096 by Summary false
    // and DEE is void, so the pass gives 2 forms and 300.00 + 45.50 = 345.50.
    addReturn("ANN", [](Table& t) {
        setMoney(t, "HCTCAdvance", "300.00");
        setMoney(t, "Jan", "100.00");
        setMoney(t, "Feb", "100.00");
    });
    addReturn("BOB", [](Table& t) { setMoney(t, "HCTCAdvance", "45.50"); });
    addReturn("CY NOT ON 1096", [](Table& t) {
        set(t, "Summary", false);
        setMoney(t, "HCTCAdvance", "1000.00");
    });
    addReturn("DEE VOID", [](Table& t) {
        set(t, "Void", true);
        setMoney(t, "HCTCAdvance", "5000.00");
    });
    T1099Window& w = openWindow();
    // The totals pass is switched to 1096 figures before the Totals command runs.
    w.setTotalsFor1096(true);
    ASSERT_TRUE(runCommand([&] { w.muMainFileTotalsClick(); }));
    EXPECT_EQ(2, w.passTotals().formCount);
    EXPECT_EQ(dollars("345.50"), w.passTotals().amount);
    EXPECT_EQ(Money(), w.passTotals().federal);
    // Only ANN has month amounts, so the tally's entries 1 and 2 together hold its 100.00 and
    // 100.00.
    EXPECT_EQ(dollars("200.00"), w.LastTally().sums[1] + w.LastTally().sums[2]);
    EXPECT_FALSE(w.ControlWidget("edMonths")->isHidden()) << "the months box shows again";
    EXPECT_EQ(TableState::Browse, w.txForm().state());
}

// Preprinted Copy A has room for three filer lines: the name, the street and the city line;
// the five-line block that Print Forms prepared stays for the image copies of the same job.
TEST_F(HWindowTest, CopyAPrintsAThreeLineFilerBlockAndTheCountOfMonths)
{
    dm->Client.setIndexName("CLIENT");
    ASSERT_TRUE(dm->Client.findKey({"1001"}));
    dm->Client.edit();
    for (const auto& [field, value] : {std::pair{"Name1", "HEALTH PLAN ISSUER INC"},
                                       {"Name2", "CARE DIVISION"},
                                       {"Street1", "500 MAIN STREET"},
                                       {"Street2", "SUITE 9"},
                                       {"City", "SPRINGFIELD"},
                                       {"State", "IL"},
                                       {"Zip", "62701"}})
        set(dm->Client, field, QLatin1String(value));
    dm->Client.post();
    addReturn("ANN ADAMS", [](Table& t) {
        set(t, "Months", 7);
        setMoney(t, "HCTCAdvance", "700.00");
        setMoney(t, "Dec", "100.00");
    });
    T1099Window& w = openWindow();
    // Fills dm->FilerAddress as Print Forms would, so the final check can show that Copy A leaves
    // the block's second line in place.
    dm->FilerAddressBlock40(dm->FilerAddress, true);
    // A page of 5100 by 6600 units, which is 8.5 by 11 inches at the 600 units per inch used in
    // at().
    RecordingPaintDevice device(QSize(5100, 6600));
    // The third form of the sheet, 2 x 11/3 inches down.
    const int d = printCopyA(w, device, "1099-H", 2, [&](TGDIDlg&) { w.txForm().first(); });
    // Turns a print position into device units: columns count tenths of an inch from 1, lines
    // count sixths of an inch, offset by the third form's 2 x 11/3 inches and less the descent d;
    // column 6.4 gives x = 600 x 0.54 = 324.
    const auto at = [d](float column, float line) {
        return QPoint(int(600 * ((column - 1) / 10.0)), int(600 * (line / 6.0 + 2 * 11.0 / 3)) - d);
    };
    QMap<QString, QPoint> printed;
    // Text is keyed by its trimmed string, so a string painted twice keeps only its last origin.
    for (const PaintOp& op : device.ops(PaintOp::Kind::Text))
        printed.insert(op.text.trimmed(), op.origin.toPoint());
    struct Case
    {
        const char* text;
        float column, line;
    };
    const Case cases[] = {{"HEALTH PLAN ISSUER INC", 6.4f, 5},
                          {"500 MAIN STREET", 6.4f, 6},
                          {"SPRINGFIELD IL 62701", 6.4f, 7},
                          {"700.00", 42, 5.3f},
                          {"7", 46, 7.8f},
                          {"100.00", 56, 19.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(printed.contains(c.text));
        EXPECT_EQ(at(c.column, c.line), printed.value(c.text));
    }
    EXPECT_FALSE(printed.contains("CARE DIVISION"));
    EXPECT_FALSE(printed.contains("SUITE 9"));
    EXPECT_EQ(QString("CARE DIVISION"), dm->FilerAddress.Line2);
}

TEST_F(HWindowTest, ElectronicFileCarriesBox1TheMonthsAndTheirCount)
{
    TDesktopMagQuestions questions;
    // Installs desktop answers for the file questions and keeps the previous set, which the test
    // puts back at its end.
    TMagFileQuestions* previous = setMagFileQuestions(&questions);
    const QString folder = env.path("irs");
    QDir().mkpath(folder);
    Table& transmitter = dm->Transmitter;
    transmitter.first();
    transmitter.edit();
    // The transmitter and client 1001 records are filled in directly before the window opens,
    // because the written file is built from them.
    const char* values[][2] = {
        {"TIN", "123456789"},
        {"TCC", "12A34"},
        {"Name1", "Acme Filing Services"},
        {"CompanyName1", "Acme Filing Services"},
        {"CompanyAddress", "1 Main St"},
        {"CompanyCity", "Dayton"},
        {"CompanyState", "OH"},
        {"CompanyZip", "45402"},
        {"ContactName", "Pat Doe"},
        {"ContactTelephone", "(937) 555-0100"},
        {"ContactEmail", "pat@acme.example"},
    };
    for (const auto& value : values)
        set(transmitter, value[0], QLatin1String(value[1]));
    transmitter.post();
    dm->Client.setIndexName("CLIENT");
    ASSERT_TRUE(dm->Client.findKey({"1001"}));
    dm->Client.edit();
    for (const auto& [field, value] : {std::pair{"TINType", "EIN"},
                                       {"TIN", "987654321"},
                                       {"NameControl", "CLIE"},
                                       {"Street1", "200 Elm Street"},
                                       {"City", "Columbus"},
                                       {"State", "OH"},
                                       {"Zip", "43215"},
                                       {"ZipExt", "0001"},
                                       {"OfficeCode", "OF1"},
                                       {"TelephoneForQuestions", "(614) 555-0142"}})
        set(dm->Client, field, QLatin1String(value));
    set(dm->Client, "CFSP", true); // a combined filer, but 1099-H has no part in the program
    dm->Client.post();

    // ANN has all twelve months at 100.00 against 1200.00 and BOB three months of 83.50 against
    // 250.50; CY has Mag false, which marks it as not for the electronic file.
    addReturn("ANN ADAMS", [](Table& t) {
        set(t, "Street", "9 Pine Rd");
        set(t, "Apartment", "4B");
        set(t, "Months", 12);
        setMoney(t, "HCTCAdvance", "1200.00");
        for (const char* month :
             {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
            setMoney(t, month, "100.00");
    });
    addReturn("BOB BROWN", [](Table& t) {
        set(t, "TIN", "222334444");
        set(t, "ZipExt", "1234");
        set(t, "Months", 3);
        setMoney(t, "HCTCAdvance", "250.50");
        setMoney(t, "Oct", "83.50");
        setMoney(t, "Nov", "83.50");
        setMoney(t, "Dec", "83.50");
    });
    addReturn("CY NOT FOR EFILE", [](Table& t) { set(t, "Mag", false); });

    T1099Window& w = openWindow();
    // Answers the folder dialog: checks that the combined filing label stays hidden, picks the
    // folder and presses OK; a dialog still visible after OK reports Rejected, otherwise the
    // dialog's own result is returned.
    ScopedDialogHook hook("TfmSelectDrive", [&](QDialog& dialog) {
        auto& options = static_cast<TfmSelectDrive&>(dialog);
        EXPECT_FALSE(options.cfspLabelShown());
        options.SelectFolder(folder);
        options.findChild<QPushButton*>("btOK")->click();
        return options.isVisible() ? int(QDialog::Rejected) : options.result();
    });
    ScriptedPrompter prompts;
    prompts.expectContaining("Information", "1099-H - 1001 has been successfully written", IDOK);
    ASSERT_TRUE(runCommand([&] { w.muMainFileMagMediaClick(); }));
    // The written IRSTAX file is compared with the window-1099h golden file, with
    // ConfiguredVendorBlock passed as an option of the comparison.
    EXPECT_TRUE(
        SameAsGolden("window-1099h", QDir(folder).filePath("IRSTAX"), {ConfiguredVendorBlock}));
    setMagFileQuestions(previous);
}

} // namespace

// A month count outside its range shows only once the returns are written: the message names
// its record, and none of the file's returns stays.
TEST_F(HWindowTest, AnIrstaxFileWithThirteenMonthsLeavesNothing)
{
    dm->Client.setIndexName("CLIENT");
    ASSERT_TRUE(dm->Client.findKey({"1001"}));
    dm->Client.edit();
    set(dm->Client, "TIN", "987654321");
    dm->Client.post();
    // This single return is the count the table must still hold after the import fails.
    addReturn("ON FILE");
    // Builds one fixed-width record of 748 spaces with the type character at byte 0 and each value
    // laid in at its 1-based position, then ends it with CR LF.
    const auto record = [](char type, const QMap<int, QString>& at) {
        QByteArray bytes(748, ' ');
        bytes[0] = type;
        for (auto it = at.begin(); it != at.end(); ++it)
            bytes.replace(it.key() - 1, it.value().size(), it.value().toLatin1());
        return bytes + "\r\n";
    };
    const QString path = QDir(env.path("irs")).filePath("IRSTAX");
    QDir().mkpath(env.path("irs"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One A record for client TIN 987654321, then two B records that differ in TIN, name and the
    // two digits at position 547: 12 in the second record and 13 in the third, the record the
    // error names.
    file.write(record('A', {{2, "2010"}, {12, "987654321"}, {26, "J"}}));
    file.write(record('B', {{2, "2010"}, {12, "123456789"}, {248, "TWELVE"}, {547, "12"}}));
    file.write(record('B', {{2, "2010"}, {12, "123456780"}, {248, "THIRTEEN"}, {547, "13"}}));
    file.close();

    T1099Window& w = openWindow();
    // The open dialog is answered with the written path, and the IRSTAX options dialog with
    // payment information included.
    ScopedDialogHook open("TTopMostOpenDialog", [path](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(path);
        return int(QDialog::Accepted);
    });
    ScopedDialogHook options("TfmIRSTAX", [](QDialog& dialog) {
        static_cast<TfmIRSTAX&>(dialog).SetIncludePaymentInfo(true);
        return int(QDialog::Accepted);
    });
    ScriptedPrompter prompts;
    prompts.expectContaining(
        "Import failed!",
        "Error: 13 is not a valid value for field 'Months'. The allowed range is 0 to 12.\r"
        "Record: 3",
        IDOK);
    EXPECT_FALSE(runCommand([&] { w.muMainFileImportIrstaxClick(); })); // the refusal ends it
    // A count of 1 is the ON FILE return alone, so even the valid first B record was not kept; the
    // window is also left browsing, not importing, with no transaction open.
    Query count(dm->CurrentYear(), "SELECT COUNT(*) FROM T00J1001");
    count.exec();
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.value(0).toInt(), 1);
    EXPECT_EQ(w.txForm().state(), TableState::Browse);
    EXPECT_FALSE(w.isActive(TTaxChild::Activity::Importing));
    EXPECT_FALSE(w.txForm().database().inTransaction());
}

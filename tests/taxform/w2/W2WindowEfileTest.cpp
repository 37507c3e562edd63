// The W-2 window's File > Electronic Reporting: the options answered as a user would, the
// W2REPORT it writes record by record, the second employer appended, and the refusals.
#include "taxform/TaxFormFixture.h"

#include "common/DialogRunner.h"
#include "controls/Meter.h"
#include "core/FormTypeTable.h"
#include "efile/IrsFileTestSupport.h"
#include "efile/SsaFileTestSupport.h"
#include "efile/ui/AppendFileDialog.h"
#include "efile/ui/DesktopFileQuestions.h"
#include "efile/ui/W2FileOptionsDialog.h"
#include "taxform/w2/W2Window.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Fixture for the electronic-reporting runs: it swaps in the desktop file questions, the TW2Window
// factory and a balloon-recording shell, sets up the SSA submitter and client 1001 as an Ohio
// employer, and creates the output folder; the destructor puts each swapped piece back.
class W2EfileTest : public TaxFormTest
{
protected:
    // log wraps the main window; making it the shell lets the tests and expectAtRest read every
    // balloon that is shown.
    W2EfileTest() : log(*main)
    {
        // The previous questions object that comes back is kept for the destructor to restore.
        previousQuestions = setMagFileQuestions(&desktopQuestions);
        SetEntryWindowFactory(ftW2, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new TW2Window(descriptor);
        });
        ctx().setShell(&log);
        ctx().prefs.AutoInsert = false;
        setSsaSubmitter();
        fillClient("1001", "987654321", "Bright Widgets Inc");
        QDir().mkpath(folder);
    }
    ~W2EfileTest() override
    {
        setMagFileQuestions(previousQuestions);
        // Windows are closed while the recording shell is still in place, and only then is the
        // main window made the shell again.
        closeAll();
        ctx().setShell(main.get());
        SetEntryWindowFactory(ftW2, nullptr);
    }

    // Finds the client by id on the CLIENT index, asserting that it exists, then edits, runs the
    // setter and posts; a failed assertion returns before the record is touched.
    void setClient(const QString& id, const Setter& setter)
    {
        dm->Client.setIndexName("CLIENT");
        ASSERT_TRUE(dm->Client.findKey({id}));
        dm->Client.edit();
        setter(dm->Client);
        dm->Client.post();
    }

    // An employer in Columbus OH filing ordinary W-2s.
    void fillClient(const QString& id, const char* ein, const char* name)
    {
        setClient(id, [&](Table& c) {
            set(c, "TINType", "EIN");
            set(c, "TIN", ein);
            set(c, "Name1", name);
            set(c, "Street1", "200 Elm Street");
            set(c, "City", "Columbus");
            set(c, "State", "OH");
            set(c, "Zip", "43215");
            set(c, "W2TypeOfEmployer", "R");
            set(c, "MMREFTaxCode", "?");
        });
    }

    // A domestic W-2 marked for e-filing with boxes 1 to 6 from the wages (in cents): federal
    // tax a tenth, social security and Medicare taxes at their rates; then the case's values.
    void addW2(const QString& id, const char* ssn, const char* last, qint64 wages,
               const Setter& setter = {})
    {
        // The form table with no client suffix and the client's own table are both ensured before
        // the client's table is opened by name.
        dm->EnsureFormTable(FormTypeTableCode(ftW2), QString());
        dm->EnsureFormTable(FormTypeTableCode(ftW2), id);
        Table t(dm->CurrentYear(), FormTypeTableCode(ftW2) + id);
        t.open();
        t.append();
        set(t, "Id", id);
        set(t, "Mag", true);
        set(t, "TIN", ssn);
        set(t, "FirstName", "John");
        set(t, "MiddleInitial", "Q");
        set(t, "LastName", last);
        set(t, "Street", "12 Oak Ave");
        set(t, "City", "Akron");
        set(t, "State", "OH");
        set(t, "Zip", "44308");
        // Amounts are in cents and use integer division, which truncates: wages of 5000000 give
        // federal 500000, social security tax 310000 (6.2%) and Medicare 72500 (1.45%); wages of
        // 123456 give 12345, 7654 and 1790.
        const auto money = [&t](const char* field, qint64 cents) {
            t.fieldByName(QLatin1String(field)).setAsMoney(Money::fromCents(cents));
        };
        money("Wages", wages);
        money("Federal", wages / 10);
        money("SSWages", wages);
        money("SSTax", wages * 62 / 1000);
        money("MDWages", wages);
        money("MDTax", wages * 145 / 10000);
        // The setter runs after the defaults, so a case can overwrite any of them, such as Mag or
        // Void.
        if (setter)
            setter(t);
        t.post();
    }

    TW2Window& openWindow(const QString& id)
    {
        // Closing first makes the window open anew for the client set just below; activating the
        // main window and then this one lets the menu command act on it.
        closeAll();
        ctx().CurrentClientId = id;
        EXPECT_TRUE(open(ftW2));
        TW2Window* w = qobject_cast<TW2Window*>(TTaxChild::Instance(ftW2));
        EXPECT_NE(w, nullptr);
        QApplication::setActiveWindow(main.get());
        w->activateWindow();
        return *w;
    }

    // File > Electronic Reporting with OK in the options on the test's folder; false when the
    // command ended early.
    bool report(TW2Window& w, ScopedDialogHook* options = nullptr)
    {
        // A caller's hook answers the options dialog itself; otherwise the hook below picks the
        // test's folder and clicks OK.
        if (options)
            return runCommand([&] { w.muMainFileMagMediaClick(); });
        ScopedDialogHook hook("TfmSelectDriveW2", [this](QDialog& dialog) {
            auto& d = static_cast<TfmSelectDriveW2&>(dialog);
            d.SelectFolder(folder);
            d.findChild<QPushButton*>("bOkay")->click();
            // If the dialog is still visible after the click, OK did not close it, and this counts
            // as a rejection; otherwise the dialog's own result is returned.
            return d.isVisible() ? int(QDialog::Rejected) : d.result();
        });
        return runCommand([&] { w.muMainFileMagMediaClick(); });
    }

    QString w2report() const { return QDir(folder).filePath("W2REPORT"); }
    // The exact text of the success message: the caption and the full path of W2REPORT, with lines
    // broken by bare carriage returns.
    QString written(const QString& caption) const
    {
        return caption + " has been successfully written to\r\r" + w2report() +
               ".\r\rYou can continue appending W2s to this file.\rSend your completed file to "
               "SSA BSO or Quillary's EFILE Service!\r\rVerify your file using the SSA AccuWage "
               "utility on the Module menu.";
    }

    // Whatever way the run ended, the window is at rest again.
    void expectAtRest(TW2Window& w)
    {
        EXPECT_FALSE(w.isActive(TTaxChild::Activity::RunningBatch));
        EXPECT_FALSE(w.txForm().controlsDisabled());
        EXPECT_EQ(TableState::Browse, w.txForm().state());
        EXPECT_TRUE(main->Meter()->isHidden());
        EXPECT_EQ(nullptr, QApplication::overrideCursor());
        // Balloons are logged as title and text joined by "|", as in "Electronic Reporting:
        // W2|Appending ..."; a lone "|" is an empty balloon, so the last entry must be that, or no
        // balloon was shown.
        EXPECT_TRUE(log.balloons.isEmpty() || log.balloons.last() == "|") << "balloon left up";
    }

    // The submitter record as the transmitter row gives it; the vendor code is the build's.
    LayoutRecord submitter(const QString& vendorCode) const
    {
        LayoutRecord ra;
        // Positions are 1-based columns of the 512-character record, so the vendor code placed at
        // 20 is what lines[0].mid(19, 4) reads.
        ra.at(1, "RA").at(3, "123456789").at(12, "AB12CD34").at(20, vendorCode).at(29, "0");
        ra.at(36, "99").at(38, "ACME FILING SERVICES").at(95, "SUITE 5").at(117, "1 MAIN ST");
        ra.at(139, "DAYTON").at(161, "OH").at(163, "45402").at(168, "1234");
        ra.at(217, "ACME FILING SERVICES").at(274, "SUITE 5").at(296, "1 MAIN ST");
        ra.at(318, "DAYTON").at(340, "OH").at(342, "45402").at(347, "1234").at(396, "PAT DOE");
        ra.at(423, "9375550100").at(438, "12").at(446, "PAT@ACME.EXAMPLE").at(499, "1");
        ra.at(500, "S"); // the transmitter row's default preparer code
        return ra;
    }
    static LayoutRecord employer(const char* ein, const char* name)
    {
        LayoutRecord re;
        re.at(1, "RE").at(3, "2010").at(8, ein).at(26, "0").at(40, name);
        re.at(119, "200 ELM STREET").at(141, "COLUMBUS").at(163, "OH").at(165, "43215");
        re.at(219, "R").at(221, "0");
        return re;
    }
    // A wage record of the W-2s addW2 makes, with the box-12 code D amount in cents.
    static LayoutRecord wages(const char* ssn, const char* last, qint64 wages, qint64 code401k,
                              bool retirementPlan)
    {
        LayoutRecord rw;
        rw.at(1, "RW").at(3, ssn).at(12, "JOHN").at(27, "Q").at(42, last);
        rw.at(88, "12 OAK AVE").at(110, "AKRON").at(132, "OH").at(134, "44308");
        // Zero-fills each 11-character amount field from 188 to 452, which is 25 fields, except
        // those at 342 and 397; the known amounts then overwrite their own fields.
        for (int position = 188; position <= 452; position += 11)
            if (position != 342 && position != 397)
                rw.zeros(position, 11);
        // These use the same truncating formulas as addW2, so each amount equals what the W-2
        // stored.
        rw.at(188, Zeros(wages, 11)).at(199, Zeros(wages / 10, 11)).at(210, Zeros(wages, 11));
        rw.at(221, Zeros(wages * 62 / 1000, 11)).at(232, Zeros(wages, 11));
        rw.at(243, Zeros(wages * 145 / 10000, 11)).at(287, Zeros(code401k, 11));
        rw.at(486, "0").at(488, retirementPlan ? "1" : "0").at(489, "0");
        return rw;
    }
    // An employer's totals: its W-2 count and, per box, the sums of its wage records' cents.
    static LayoutRecord totals(int count, qint64 wages, qint64 federal, qint64 ssTax, qint64 mdTax,
                               qint64 code401k)
    {
        LayoutRecord rt;
        rt.at(1, "RT").at(3, Zeros(count, 7));
        // The total fields are 15 characters wide, from 10 to 385, which is 26 fields; all but the
        // two at 220 and 295 are zero-filled before the sums go in.
        for (int position = 10; position <= 385; position += 15)
            if (position != 220 && position != 295)
                rt.zeros(position, 15);
        rt.at(10, Zeros(wages, 15)).at(25, Zeros(federal, 15)).at(40, Zeros(wages, 15));
        rt.at(55, Zeros(ssTax, 15)).at(70, Zeros(wages, 15)).at(85, Zeros(mdTax, 15));
        rt.at(145, Zeros(code401k, 15));
        return rt;
    }

    BalloonLog log;
    TDesktopMagQuestions desktopQuestions;
    TMagFileQuestions* previousQuestions = nullptr;
    QString folder = env.path("ssa");
};

// Four W-2s are on file, but the voided one and the one with Mag off are expected to be left out,
// so the file holds two wage records.
TEST_F(W2EfileTest, WritesTheEmployersW2sAndAppendsTheSecondEmployer)
{
    addW2("1001", "111223333", "Smith", 5000000, [](Table& t) {
        set(t, "B12Code1", "D");
        t.fieldByName("B12Amt1").setAsMoney(Money::fromCents(100000));
        set(t, "RetirementPlan", true);
    });
    addW2("1001", "222334444", "Jones", 123456);
    addW2("1001", "333445555", "Void", 100, [](Table& t) { set(t, "Void", true); });
    addW2("1001", "444556666", "Paper", 100, [](Table& t) { set(t, "Mag", false); });
    {
        TW2Window& w = openWindow("1001");
        // The last W-2 is shown and its TIN kept, to prove that the run leaves the window on the
        // same record.
        w.txForm().last();
        const QString current = w.txForm().fieldByName("TIN").asString();
        ScriptedPrompter prompts;
        prompts.expect("Information", written("W2 - 1001"), {IDOK}, IDOK);
        ASSERT_TRUE(report(w));
        expectAtRest(w);
        EXPECT_EQ(current, w.txForm().fieldByName("TIN").asString()) << "the W-2 shown stays";
        EXPECT_TRUE(log.balloons.contains("Electronic Reporting: W2|Appending " + w2report()));
    }

    const QByteArray first = FileBytes(w2report());
    // 6 * 514 = 3084 bytes.
    ASSERT_EQ(6 * 514, first.size()) << "RA RE RW RW RT RF, 512 characters and CR LF each";
    QList<QString> lines = LinesOf(w2report());
    ASSERT_EQ(6, lines.size());
    // The vendor code varies with the build, so it is read back from columns 20 to 23 and fed into
    // the expected submitter record.
    const QString vendorCode = lines[0].mid(19, 4);
    EXPECT_TRUE(vendorCode.contains(QRegularExpression("^[0-9]{4}$"))) << vendorCode.toStdString();
    EXPECT_TRUE(SameText(submitter(vendorCode).text(), lines[0]));
    EXPECT_TRUE(SameText(employer("987654321", "BRIGHT WIDGETS INC").text(), lines[1]));
    EXPECT_TRUE(SameText(wages("111223333", "SMITH", 5000000, 100000, true).text(), lines[2]));
    EXPECT_TRUE(SameText(wages("222334444", "JONES", 123456, 0, false).text(), lines[3]));
    // 310000 + 7654 = 317654 and 72500 + 1790 = 74290; the wages sum to 5123456 and federal tax to
    // 500000 + 12345.
    const qint64 ssTax = 5000000 * 62 / 1000 + 123456 * 62 / 1000;
    const qint64 mdTax = 5000000 * 145 / 10000 + 123456 * 145 / 10000;
    EXPECT_TRUE(SameText(totals(2, 5123456, 500000 + 12345, ssTax, mdTax, 100000).text(), lines[4]))
        << "the sums of the two wage records";
    LayoutRecord rf;
    // The count at column 8 of the final record is the number of wage records in the file.
    rf.at(1, "RF").at(8, "000000002");
    EXPECT_TRUE(SameText(rf.text(), lines[5]));

    // A second employer appends its block and one new final record counts both.
    addClient("1002");
    fillClient("1002", "555667777", "Second Employer LLC");
    addW2("1002", "555667788", "Brown", 250075);
    TW2Window& w = openWindow("1002");
    ScriptedPrompter prompts;
    // The existing file is confirmed with Yes; the append dialog then lists the employers already
    // in the file, one row whose first column is the name and whose fifth is the W-2 count, 2.
    prompts.expectContaining("Confirm...", "A W2REPORT transmittal file exists in folder", IDYES);
    prompts.expect("Information", written("W2 - 1002"), {IDOK}, IDOK);
    QList<QStringList> listed;
    ScopedDialogHook append("TfrmAppend", [&](QDialog& dialog) {
        listed = static_cast<TfrmAppend&>(dialog).Rows();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(report(w));
    expectAtRest(w);
    ASSERT_EQ(1, listed.size());
    EXPECT_EQ("BRIGHT WIDGETS INC", listed[0].value(0).toStdString());
    EXPECT_EQ("2", listed[0].value(4).toStdString());

    const QByteArray both = FileBytes(w2report());
    ASSERT_EQ(9 * 514, both.size());
    // The 9 records are the first 5 kept (RA to RT), then RE, RW and RT of the new employer and a
    // new RF; the old RF lies outside the first 5 * 514 bytes that must stay.
    EXPECT_EQ(first.left(5 * 514), both.left(5 * 514)) << "the first employer's block stays";
    lines = LinesOf(w2report());
    ASSERT_EQ(9, lines.size());
    EXPECT_TRUE(SameText(employer("555667777", "SECOND EMPLOYER LLC").text(), lines[5]));
    EXPECT_TRUE(SameText(wages("555667788", "BROWN", 250075, 0, false).text(), lines[6]));
    // For 250075 cents: federal 25007, social security 15504 and Medicare 3626, each truncated.
    EXPECT_TRUE(SameText(
        totals(1, 250075, 25007, 250075 * 62 / 1000, 250075 * 145 / 10000, 0).text(), lines[7]));
    // The count becomes 3, the wage records of both employers.
    rf.at(8, "000000003");
    EXPECT_TRUE(SameText(rf.text(), lines[8]));
    // QDir::Hidden is included so that a hidden leftover file also fails the check.
    EXPECT_EQ(QStringList{"W2REPORT"}, QDir(folder).entryList(QDir::Files | QDir::Hidden))
        << "no temporary or lock file stays behind";
}

// The command ends before the file is touched, and the window is left as it was.
TEST_F(W2EfileTest, RefusalsAndCancelWriteNothing)
{
    struct Case
    {
        const char* name;
        Setter client;
        bool reportable;
        QString error; // empty: the options dialog is shown and cancelled
    };
    const QString noReturns =
        "There are no returns to report?\r\n\r\nRecall that a return is not reported if it has "
        "been\r\nmarked \"Void\" or if its \"Efile\" indicator is NOT checked.";
    const Case cases[] = {
        {"no employer EIN", [](Table& c) { set(c, "TIN", ""); }, true,
         "A Taxpayed ID is required for\r\n\r\nBright Widgets Inc\r\n\r\nSee Edit Filer "
         "\"1001\" on the 'File' menu."},
        {"nothing to report", {}, false, noReturns},
        {"options cancelled", {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first restores the client, which undoes the empty TIN of the first case, and
        // then empties the W-2 table so that the case starts from a single W-2.
        fillClient("1001", "987654321", "Bright Widgets Inc");
        if (c.client)
            setClient("1001", c.client);
        dm->EnsureFormTable(FormTypeTableCode(ftW2), "1001");
        {
            Query clear(dm->CurrentYear());
            clear.prepare("DELETE FROM " + FormTypeTableCode(ftW2) + "1001");
            clear.exec();
        }
        // A W-2 that is not reportable is stored as void; being the only W-2 in the table, it
        // leaves nothing to report.
        addW2("1001", "111223333", "Smith", 100, [&c](Table& t) { set(t, "Void", !c.reportable); });
        TW2Window& w = openWindow("1001");
        ScriptedPrompter prompts;
        if (!c.error.isEmpty())
            prompts.expect("Error", c.error, {IDOK}, IDOK);
        // Passing this hook to report keeps report from adding its own, so the options dialog is
        // always cancelled.
        ScopedDialogHook options("TfmSelectDriveW2",
                                 [](QDialog&) { return int(QDialog::Rejected); });
        EXPECT_FALSE(report(w, &options));
        // The dialog is reached only when no error ends the command first: one call when
        // cancelled, none for an error.
        EXPECT_EQ(c.error.isEmpty() ? 1 : 0, options.calls());
        expectAtRest(w);
        EXPECT_FALSE(QFileInfo::exists(w2report()));
    }
}

} // namespace

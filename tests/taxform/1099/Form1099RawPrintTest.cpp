/*
 * Drives the 1099-family print dialogs from start to finish and checks the raw printer bytes that
 * each job writes. It covers laser overlays, preprinted laser stock, 4-UP sheets, Form 1096 and
 * dot-matrix continuous forms. The RawPrintTest fixture sends every window type to T1099Window and
 * stores one filer, client 1001. It also replaces the printers with a single file entry, so each
 * job lands in its own .prn file in the environment's jobs folder. Each test adds returns with
 * addReturn, opens a window and runs printForms with a lambda that clicks through the dialog. It
 * then reads the file back with job or takeJobs and compares it with bytes built from move,
 * textFont and the filer and recipient texts, while count reads the Printed flags to show which
 * returns a run marked.
 */
#include "taxform/TaxFormFixture.h"

#include "common/DialogRunner.h"
#include "core/TinFormat.h"
#include "platform/PclOverlayFile.h"
#include "platform/PrinterList.h"
#include "platform/RawSpooler.h"
#include "print/LaserPrintDialog.h"
#include "support/ValueControls.h"
#include "taxform/1099/Form1099Window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <map>

namespace {

// One text at a laser position: row (text lines) and column (tenths of an inch).
struct At
{
    // The row and column go to move unchanged, and the text follows that move as Latin-1; an empty
    // text still produces its move in the expected bytes.
    double row;
    double column;
    QString text;
};

// The cursor move of a position: the row, and the column in 300-dpi dots, both as the
// widened single-precision value with up to 15 significant digits.
QByteArray move(double row, double column)
{
    // Passing through float makes a row given as 10.2 and one given as 10.2f write the same
    // digits, so expected items written either way compare equal. For example, move(4.5, 3) is the
    // row text "4.5" and a column of 3 tenths times 30, which is 90 dots.
    const auto number = [](double v) { return QByteArray::number(double(float(v)), 'g', 15); };
    return "\033&a" + number(row) + "R\033*p" +
           QByteArray::number(double(float(column)) * 30, 'g', 15) + "X";
}

// The expected jobs place this font sequence after each overlay or page set-up and before the
// first text of the page; the tests only compare it and never parse it.
const QByteArray textFont = "\033(11U\033(s0p12h12v0s0b3T";

// The types whose forms print like 1099-INT's, three to a page.
constexpr int kOtherTypes[] = {ftOID, ftPATR, ftQ, ftS};

// Each test starts with the factories, the single file printer and client 1001 that are set up
// here; the destructor undoes the registrations and the printer entries.
class RawPrintTest : public TaxFormTest
{
protected:
    RawPrintTest()
    {
        // Each type needs its own factory so that open(type) builds a T1099Window from that type's
        // descriptor; the destructor clears the same list of types.
        SetEntryWindowFactory(
            ftMISC, [](const TFormDescriptor& d) -> TTaxChild* { return new T1099Window(d); });
        SetEntryWindowFactory(
            ftINT, [](const TFormDescriptor& d) -> TTaxChild* { return new T1099Window(d); });
        SetEntryWindowFactory(
            ftG, [](const TFormDescriptor& d) -> TTaxChild* { return new T1099Window(d); });
        SetEntryWindowFactory(
            ftDIV, [](const TFormDescriptor& d) -> TTaxChild* { return new T1099Window(d); });
        SetEntryWindowFactory(
            ftB, [](const TFormDescriptor& d) -> TTaxChild* { return new T1099Window(d); });
        for (int type : {ftA, ftC, ftCAP})
            SetEntryWindowFactory(
                type, [](const TFormDescriptor& d) -> TTaxChild* { return new T1099Window(d); });
        SetEntryWindowFactory(
            ftR, [](const TFormDescriptor& d) -> TTaxChild* { return new T1099Window(d); });
        for (int type : kOtherTypes)
            SetEntryWindowFactory(
                type, [](const TFormDescriptor& d) -> TTaxChild* { return new T1099Window(d); });
        // With system printers off, "Bytes" is the only printer and it is a file entry, so the
        // spooler asks the file question; the lambda answers with jobFile(title), giving one file
        // per job title.
        PrinterList::instance().setSystemPrintersEnabled(false);
        PrinterEntry file;
        file.name = QStringLiteral("Bytes");
        file.kind = PrinterEntry::Kind::File;
        PrinterList::instance().addEntry(file);
        RawSpooler::setFileQuestion([this](const QString& title) { return jobFile(title); });
        // The jobs folder must exist before a job is written; tests that loop remove it and create
        // it again so that each case reads only its own files.
        QDir().mkpath(env.path("jobs"));
        Preferences& prefs = ctx().prefs;
        // The laser and the dot-matrix printer are both "Bytes", and ConfigLGD later picks which
        // dialog a print runs through. Every expected job below assumes these preference values,
        // for example full TINs such as 123-45-6789 while TruncateSSN is off.
        prefs.LaserForm = prefs.DotForm = QStringLiteral("Bytes");
        prefs.SuppressZero = true;
        prefs.TruncateSSN = false;
        prefs.AutoRelease = true;
        ctx().SoftFontsPending = false;
        // The overlays the build draws, installed with the program.
        const QString forms = ctx().folders.AppFolder + "/FORMS/2010";
        QDir().mkpath(forms);
        const QDir built(QCoreApplication::applicationDirPath() + "/FORMS/2010");
        for (const QString& name : built.entryList({QStringLiteral("*.OVR")}))
            QFile::copy(built.filePath(name), forms + QLatin1Char('/') + name);
        // Client 1001 is the filer on every form. Its name, street and city are what filer() and
        // the filer32 arrays expect, and its EIN 361234567 prints as 36-1234567.
        dm->Client.setIndexName("CLIENT");
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        dm->Client.fieldByName("Name1").setAsString("ACME WIDGET CORPORATION");
        dm->Client.fieldByName("Street1").setAsString("100 INDUSTRIAL PKWY");
        dm->Client.fieldByName("City").setAsString("SPRINGFIELD");
        dm->Client.fieldByName("State").setAsString("IL");
        dm->Client.fieldByName("Zip").setAsString("62701");
        dm->Client.fieldByName("TINType").setAsString("EIN");
        dm->Client.fieldByName("TIN").setAsString("361234567");
        dm->Client.post();
    }
    ~RawPrintTest() override
    {
        // closeAll runs first, while the factories are still registered, and only then are the
        // factories, the spooler's file question and the printer entries reset.
        closeAll();
        SetEntryWindowFactory(ftMISC, nullptr);
        SetEntryWindowFactory(ftINT, nullptr);
        SetEntryWindowFactory(ftG, nullptr);
        SetEntryWindowFactory(ftDIV, nullptr);
        SetEntryWindowFactory(ftB, nullptr);
        for (int type : {ftA, ftC, ftCAP})
            SetEntryWindowFactory(type, nullptr);
        SetEntryWindowFactory(ftR, nullptr);
        for (int type : kOtherTypes)
            SetEntryWindowFactory(type, nullptr);
        RawSpooler::setFileQuestion(nullptr);
        PrinterList::instance().clearEntries();
    }

    // Each job goes to a file named after its title.
    QString jobFile(const QString& title) const
    {
        // For example, a title "1099-MISC (B)" becomes "1099_MISC_B_.prn", because each run of
        // other characters, such as " (" or ")", becomes one underscore. That is why job("_B_"),
        // job("_4UP_") and job("_1096") find copies by the end of their file names.
        QString name = title;
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        return env.path(QStringLiteral("jobs/") + name + QStringLiteral(".prn"));
    }

    void addReturn(const char* table, const char* tin, const char* name, qint64 cents)
    {
        // The table is ensured both with an empty id and for client 1001. Rows go to the
        // per-client table named table plus "1001", for example T00A1001.
        dm->EnsureFormTable(table, QString());
        dm->EnsureFormTable(table, "1001");
        Table returns(dm->CurrentYear(), QString::fromLatin1(table) + "1001");
        returns.open();
        returns.append();
        returns.fieldByName("Id").setAsString("1001");
        returns.fieldByName("TINType").setAsString("SSN");
        returns.fieldByName("TIN").setAsString(tin);
        returns.fieldByName("Name1").setAsString(name);
        returns.fieldByName("Street").setAsString("12 ELM STREET");
        returns.fieldByName("City").setAsString("CHAMPAIGN");
        returns.fieldByName("State").setAsString("IL");
        returns.fieldByName("Zip").setAsString("61820");
        returns.fieldByName("Summary").setAsBool(true);
        // Each form table keeps its one amount in its own field: T00A in Rents and T009 in Gross,
        // while a table not listed, such as T006, uses InterestIncome. Cents go through
        // Money::fromCents, so 250025 is 2500.25 and 7 is .07.
        const std::map<QString, const char*> amountOf = {
            {"T00A", "Rents"},    {"T00F", "Box1"},   {"T001", "Ordinary"}, {"T00B", "Stocks"},
            {"T004", "Balance"},  {"T005", "Amount"}, {"T009", "Gross"},    {"T00P", "Receipts"},
            {"T00D", "Original"}, {"T00S", "Gross"},  {"T00Q", "Box1"},     {"T007", "Patronage"},
            {"T00W", "Box1"}};
        returns.fieldByName(amountOf.count(table) ? amountOf.at(table) : "InterestIncome")
            .setAsMoney(Money::fromCents(cents));
        returns.post();
    }

    // With no flag every row counts; with a flag such as "Printed", only rows whose flag reads
    // true count. This is how the tests check which returns a run marked.
    int count(const char* table, const char* flag = nullptr)
    {
        Table returns(dm->CurrentYear(), QString::fromLatin1(table) + "1001");
        returns.open();
        int n = 0;
        for (returns.first(); !returns.eof(); returns.next())
            n += !flag || returns.fieldByName(flag).asBool() ? 1 : 0;
        return n;
    }

    // The job whose title (the window's caption first) ends as given.
    QByteArray job(const QString& ending)
    {
        // Exactly one .prn file must match, and with an empty ending that means the folder must
        // hold a single job. If none or several match, or the file cannot be opened, the method
        // returns "<jobs: ...>" listing the folder, so the failed comparison shows which files
        // were there.
        const QStringList files = QDir(env.path("jobs")).entryList({"*" + ending + ".prn"});
        QFile file(env.path("jobs/" + files.value(0)));
        return files.size() == 1 && file.open(QIODevice::ReadOnly)
                   ? file.readAll()
                   : "<jobs: " + QDir(env.path("jobs")).entryList().join(' ').toUtf8() + ">";
    }

    template <typename Dialog>
    void printForms(T1099Window* window, const char* dialogClass,
                    const std::function<void(Dialog&)>& drive)
    {
        // The hook catches the dialog of the named class when the print command shows it. It runs
        // drive on it, often with several Print clicks in one session, and then closes it as
        // Rejected; runCommand's result is checked so a command that did not run fails the test.
        ScopedDialogHook options(dialogClass, [&](QDialog& d) {
            drive(static_cast<Dialog&>(d));
            return int(QDialog::Rejected);
        });
        EXPECT_TRUE(runCommand([&] { window->muMainFilePrintFormsClick(); }));
    }

    // Every job written so far, by the file it went to after `kind`; the files are then
    // removed.
    void takeJobs(const QString& kind, std::map<QString, QByteArray>& jobs)
    {
        // Keys are kind plus file name, for example "laser " followed by the copy's file name.
        // Each file is removed after it is read, so the next batch is collected separately; a file
        // that cannot be opened is kept as "<unreadable>" so the comparison still sees it.
        QDir folder(env.path("jobs"));
        for (const QString& name : folder.entryList({"*.prn"})) {
            QFile file(folder.filePath(name));
            jobs[kind + name] = file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>";
            file.close();
            folder.remove(name);
        }
    }

    // The dot-matrix forms and Form 1096, and the laser Copy B on its overlay, Fed Copy A and
    // Form 1096 on preprinted stock: every raw job of the type's window.
    std::map<QString, QByteArray> printEveryRawJob(int formType)
    {
        std::map<QString, QByteArray> jobs;
        // This runs two dialog sessions in dot-matrix mode, then three in laser mode. The window
        // is closed and opened again after ConfigLGD changes, and the files of each mode are taken
        // under their own kind prefix.
        ctx().prefs.ConfigLGD = "D";
        EXPECT_TRUE(open(formType));
        printForms<TDotMatrixDlg>(openedWindow<T1099Window>(formType), "TDotMatrixDlg",
                                  [](TDotMatrixDlg& dialog) {
                                      // Forms and Form 1096 come from one dialog session: chForms
                                      // is clicked before the first Print and chSummary before the
                                      // second.
                                      dialog.chForms->click();
                                      dialog.bPrint->click();
                                      dialog.chSummary->click();
                                      dialog.bPrint->click();
                                  });
        closeAll();
        takeJobs("dot matrix ", jobs);
        ctx().prefs.ConfigLGD = "L";
        EXPECT_TRUE(open(formType));
        // There is one session per copy. chFedCopyA is ticked only for Copy A, so B prints on its
        // overlay, A on preprinted stock, and Summary prints Form 1096.
        for (TLaserDlg::Box copy : {TLaserDlg::B, TLaserDlg::A, TLaserDlg::Summary})
            printForms<TLaserDlg>(openedWindow<T1099Window>(formType), "TLaserDlg",
                                  [copy](TLaserDlg& dialog) {
                                      dialog.chFedCopyA->setChecked(copy == TLaserDlg::A);
                                      dialog.box(copy)->click();
                                      dialog.bPrint->click();
                                  });
        closeAll();
        takeJobs("laser ", jobs);
        return jobs;
    }

    QString filer(int line)
    {
        const QString lines[5] = {"ACME WIDGET CORPORATION", "100 INDUSTRIAL PKWY",
                                  CityStateZip40("SPRINGFIELD", "IL", "62701", ""), "", ""};
        return lines[line - 1];
    }
};

// A 1099-MISC return with only its rents, at the laser rows of its slot, on an overlay page:
// the recipient block is the address block of the envelope window.
QByteArray miscLaserReturn(int slot, const QString& name, const QString& tin, const QString& rents,
                           const std::function<QString(int)>& filer, const QString& phone)
{
    // Each slot sits 33 text lines below the last, so slot 0 starts its filer at row 4.5 and slot
    // 1 at row 37.5. The items are the five filer lines, the rents, the phone, the filer's and
    // recipient's TINs and the recipient block, and each empty box still contributes its cursor
    // move.
    const double b = 33.0 * slot;
    const QString city = CityStateZip40("CHAMPAIGN", "IL", "61820", "");
    const std::vector<At> items = {
        {b + 4.5, 3, filer(1)},
        {b + 5.5, 3, filer(2)},
        {b + 6.5, 3, filer(3)},
        {b + 7.5, 3, filer(4)},
        {b + 8.5, 3, filer(5)},
        {b + 4.5, 38, rents},
        {b + 7.5, 38, ""},
        {b + 10.2f, 3, phone},
        {b + 10.2f, 38, ""},
        {b + 10.2f, 52, ""},
        {b + 13.5, 7, "36-1234567"},
        {b + 13.5, 23, tin},
        {b + 13.5, 38, ""},
        {b + 13.5, 52, ""},
        {b + 16, 3, ""},
        {b + 17, 3, name},
        {b + 18, 3, "12 ELM STREET"},
        {b + 19, 3, city},
        {b + 20, 3, ""},
        {b + 21, 3, ""},
        {b + 17.6f, 38, ""},
        {b + 17.6f, 52, ""},
        {b + 20.5, 52, ""},
        {b + 25.5, 38, ""},
        {b + 25.5, 52, ""},
        {b + 25.6f, 4, ""},
        {b + 27.8f, 38, ""},
        {b + 27.8f, 66, ""},
        {b + 28.5, 4, ""},
        {b + 28.5, 21, ""},
        {b + 28.95f, 38, ""},
        {b + 28.95f, 66, ""},
    };
    QByteArray bytes;
    // Each item is its move followed by its text, in list order; the order matters because the job
    // is compared byte for byte.
    for (const At& at : items)
        bytes += move(at.row, at.column) + at.text.toLatin1();
    return bytes;
}

} // namespace

TEST_F(RawPrintTest, LaserCopyBPrintsTwoReturnsAPageOnItsOverlayAndMarksOnlyAfterTheJob)
{
    // Three returns go on Copy B: two fill page one and the third starts page two. Each page
    // begins with the decoded overlay and textFont, and one closing "\033E" ends the job.
    addReturn("T00A", "123456789", "JOHN Q PUBLIC", 150000);
    addReturn("T00A", "987654321", "MARY SMITH", 250025);
    addReturn("T00A", "111223333", "ANN LEE", 7);
    ctx().prefs.ConfigLGD = "L";
    ASSERT_TRUE(open(ftMISC));
    QString message;
    printForms<TLaserDlg>(openedWindow<T1099Window>(ftMISC), "TLaserDlg", [&](TLaserDlg& dialog) {
        // The dialog's overlay path for Copy B is checked before printing, so the file decoded
        // below is the one that this job used.
        EXPECT_EQ(dialog.OverlayOf(TLaserDlg::B), ctx().folders.AppFolder + "/FORMS/2010/MISB.OVR");
        // Marking is requested, so after the job all three rows must read Printed and the dialog
        // must report 3 returns.
        dialog.chMarkPrinted->setChecked(true);
        dialog.box(TLaserDlg::B)->click();
        dialog.bPrint->click();
        message = dialog.lbMessage->text();
    });
    EXPECT_EQ(message, "Total returns printed for each designated form: 3");
    EXPECT_EQ(count("T00A", "Printed"), 3);

    QFile overlayFile(ctx().folders.AppFolder + "/FORMS/2010/MISB.OVR");
    ASSERT_TRUE(overlayFile.open(QIODevice::ReadOnly));
    const QByteArray overlay = PclOverlayFile::decode(overlayFile.readAll());
    // The decoded overlay starts with the same page set-up that preprinted pages write, which is
    // why the overlay is compared whole at the head of each page.
    ASSERT_TRUE(overlay.startsWith("\033E\033&l1x2a0o0e66F"));
    const QString phone = dm->FilerTelephoneLine(true);
    const auto filerLine = [this](int n) { return filer(n); };
    // Laser amounts are 12 wide: 150000 cents prints as "     1500.00" and 7 cents as "
    // .07", with no zero before the point.
    const QByteArray expected =
        overlay + textFont +
        miscLaserReturn(0, "JOHN Q PUBLIC", "123-45-6789", "     1500.00", filerLine, phone) +
        miscLaserReturn(1, "MARY SMITH", "987-65-4321", "     2500.25", filerLine, phone) +
        overlay + textFont +
        miscLaserReturn(0, "ANN LEE", "111-22-3333", "         .07", filerLine, phone) + "\033E";
    EXPECT_EQ(job("_B_"), expected);
}

// The dialog is busy while the copies print: the INSTRUCTIONS choice still holds then.
TEST_F(RawPrintTest, LaserCopyBWithInstructionsPrintsOneReturnAPageOnTheInstructionsOverlay)
{
    // With Instructions also ticked, the MISBI overlay is used and each return gets its own page.
    // Both returns therefore sit in slot 0, each after its own overlay and font.
    addReturn("T00A", "123456789", "JOHN Q PUBLIC", 150000);
    addReturn("T00A", "987654321", "MARY SMITH", 250025);
    ctx().prefs.ConfigLGD = "L";
    ASSERT_TRUE(open(ftMISC));
    printForms<TLaserDlg>(openedWindow<T1099Window>(ftMISC), "TLaserDlg", [&](TLaserDlg& dialog) {
        dialog.box(TLaserDlg::B)->click();
        dialog.box(TLaserDlg::Instructions)->click();
        dialog.bPrint->click();
    });
    QFile overlayFile(ctx().folders.AppFolder + "/FORMS/2010/MISBI.OVR");
    ASSERT_TRUE(overlayFile.open(QIODevice::ReadOnly));
    const QByteArray overlay = PclOverlayFile::decode(overlayFile.readAll());
    const QString phone = dm->FilerTelephoneLine(true);
    const auto filerLine = [this](int n) { return filer(n); };
    const QByteArray expected =
        overlay + textFont +
        miscLaserReturn(0, "JOHN Q PUBLIC", "123-45-6789", "     1500.00", filerLine, phone) +
        overlay + textFont +
        miscLaserReturn(0, "MARY SMITH", "987-65-4321", "     2500.25", filerLine, phone) + "\033E";
    EXPECT_EQ(job("_B_"), expected);
}

// The laser 4-UP copy: the return four times a page at 8 lines an inch in the small font, the
// descriptor's items placed as on the upper left form. A value kind writes nothing and moves
// nowhere while its flag is clear. The copy is offered here on a type at hand.
TEST_F(RawPrintTest, LaserFourUpPrintsEachReturnOnTheFourFormsOfAPage)
{
    // The descriptor is static, so the factory lambda without captures can reach it and it
    // outlives every window built from it. It copies the MISC descriptor and swaps in five 4-UP
    // items: a CorrectedG mark whose flag stays clear, the rents, the recipient TIN, the first
    // recipient line and the street with an "AT " prefix.
    static const TFormDescriptor fourUp = [] {
        TFormDescriptor d = *FormDescriptorOf(ftMISC);
        using K = TRawItem::Kind;
        d.raw.laserFourUp = {RawValue(2.5f, 11.3f, MarkOf("CorrectedG")),
                             RawField(K::Amount, 5, 4, "Rents"), RawLine(K::RecipientTin, 9, 16),
                             RawLine(K::RecipientLine, 19, 5, 1),
                             RawValue(20, 5, TextWithPrefix("Street", "AT "))};
        return d;
    }();
    SetEntryWindowFactory(
        ftMISC, [](const TFormDescriptor&) -> TTaxChild* { return new T1099Window(fourUp); });
    addReturn("T00A", "123456789", "JOHN Q PUBLIC", 150000);
    addReturn("T00A", "987654321", "MARY SMITH", 250025);
    ctx().prefs.ConfigLGD = "L";
    ASSERT_TRUE(open(ftMISC));
    printForms<TLaserDlg>(openedWindow<T1099Window>(ftMISC), "TLaserDlg", [&](TLaserDlg& dialog) {
        // The FourUp box is enabled by hand before it is clicked.
        dialog.box(TLaserDlg::FourUp)->setEnabled(true);
        dialog.box(TLaserDlg::FourUp)->click();
        dialog.bPrint->click();
    });
    const QByteArray smallFont = "\033(8U\033(s0p16.67h8.5v0s0b0T";
    struct Return
    {
        const char* name;
        const char* tin;
        const char* rents;
    };
    QByteArray expected;
    for (const Return& r : {Return{"JOHN Q PUBLIC", "123-45-6789", "     1500.00"},
                            Return{"MARY SMITH", "987-65-4321", "     2500.25"}}) {
        // Each return gets its own page: page set-up, home move, small font, then four forms. Form
        // origins are at rows 0 and 44 and columns 0 and 41.9, and each item adds its own row and
        // column, so the lower-right rents go to move(49, 45.9). The CorrectedG mark adds no bytes
        // at all.
        expected += PclOverlayFile::pageSetup(true) + move(0, 0) + smallFont;
        for (const auto& [row, column] :
             {std::pair{0.0f, 0.0f}, {0.0f, 41.9f}, {44.0f, 0.0f}, {44.0f, 41.9f}})
            expected += move(row + 5.0f, column + 4.0f) + r.rents +
                        move(row + 9.0f, column + 16.0f) + r.tin +
                        move(row + 19.0f, column + 5.0f) + r.name +
                        move(row + 20.0f, column + 5.0f) + "AT 12 ELM STREET";
    }
    EXPECT_EQ(job("_4UP_"), expected + "\033E");
}

TEST_F(RawPrintTest, LaserFedCopyAPrintsOnPreprintedStockWithTheOffsetsAndTheReturnsOwnFields)
{
    addReturn("T00A", "123456789", "JOHN Q PUBLIC", 150000);
    ctx().prefs.ConfigLGD = "L";
    // These are per-type offsets: half a line down and 2 tenths right. Home becomes
    // "\033&a0.5R\033*p60X" (2 × 30 dots), the name at row 16, column 3 moves to move(16.5, 5),
    // and the rents at row 4.5, column 38 move to move(5, 40).
    ctx().prefs.RowOffset[std::size_t(ftMISC)] = 0.5;
    ctx().prefs.ColOffset[std::size_t(ftMISC)] = 2;
    ASSERT_TRUE(open(ftMISC));
    printForms<TLaserDlg>(openedWindow<T1099Window>(ftMISC), "TLaserDlg", [&](TLaserDlg& dialog) {
        dialog.chFedCopyA->setChecked(true);
        dialog.box(TLaserDlg::A)->click();
        EXPECT_TRUE(dialog.IsFedCopyA());
        dialog.bPrint->click();
    });
    const QByteArray bytes = job("_A_");
    // A page of its own: the page set-up, the cursor home with the offsets, the text font.
    EXPECT_TRUE(
        bytes.startsWith("\033E\033&l1x2a0o0e66F\033&a0L\033&l8C\033&a0.5R\033*p60X" + textFont));
    // Block B: the return's own name at row 16 and street at 19.75, moved by the offsets.
    EXPECT_TRUE(bytes.contains(move(16.5, 5) + "JOHN Q PUBLIC"));
    EXPECT_TRUE(bytes.contains(move(20.25, 5) + "12 ELM STREET"));
    EXPECT_TRUE(bytes.contains(move(5, 40) + "     1500.00"));
    EXPECT_TRUE(bytes.endsWith("\033E"));
    // Mark Printed was never ticked in this dialog, so no row is marked.
    EXPECT_EQ(count("T00A", "Printed"), 0);
}

// Form 1096 on preprinted stock: the filer, the count, box 4 and box 5 (the total amount of every
// type, 1099-G included), and the X of the type of return.
TEST_F(RawPrintTest, LaserTransmittalPrintsForm1096AtItsRows)
{
    // Each case adds two returns of its type, prints Summary only and compares the whole 1096
    // page. typeMark is the X for that type of return, and federal and total say whether boxes 4
    // and 5 print for it.
    struct Case
    {
        const char* name;
        int formType;
        const char* table;
        At typeMark;
        bool federal = true; // box 4 carries the type's federal tax withheld
        bool total = true;   // box 5 its total amount
    };
    const Case cases[] = {
        {"1099-MISC", ftMISC, "T00A", {28, 4.5, "X"}},
        {"1099-G", ftG, "T00F", {24, 57, "X"}},
        {"1099-DIV", ftDIV, "T001", {24, 51.5, "X"}},
        {"1099-B", ftB, "T00B", {24, 35.5, "X"}},
        {"1099-A", ftA, "T004", {24, 30.5, "X"}, false, false},
        {"1099-C", ftC, "T005", {24, 41, "X"}, false},
        {"1099-R", ftR, "T009", {28, 25.6f, "X"}},
        {"1099-CAP", ftCAP, "T00P", {24, 46.5, "X"}, false},
        {"1099-OID", ftOID, "T00D", {28, 9.5, "X"}},
        {"1099-PATR", ftPATR, "T007", {28, 15, "X"}},
        {"1099-Q", ftQ, "T00Q", {28, 20.5, "X"}, false},
        {"1099-S", ftS, "T00S", {28, 31, "X"}, false},
    };
    ctx().prefs.ConfigLGD = "L";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied per case so that job("_1096") sees only this case's file; each
        // case writes to a different table, so its count is 2.
        QDir(env.path("jobs")).removeRecursively();
        QDir().mkpath(env.path("jobs"));
        addReturn(c.table, "123456789", "JOHN Q PUBLIC", 150000);
        addReturn(c.table, "987654321", "MARY SMITH", 250025);
        ASSERT_TRUE(open(c.formType));
        auto* window = static_cast<T1099Window*>(TTaxChild::Instance(c.formType));
        ASSERT_NE(window, nullptr);
        printForms<TLaserDlg>(window, "TLaserDlg", [&](TLaserDlg& dialog) {
            dialog.box(TLaserDlg::Summary)->click();
            dialog.bPrint->click();
            EXPECT_EQ(dialog.lbMessage->text(), "Transmittal 1096 is complete and is now printing");
        });
        // The count prints as "2", and box 5 is 1500.00 + 2500.25 = 4000.25, 15 wide on this form.
        QByteArray expected = "\033E\033&l1x2a0o0e66F\033&a0L\033&l8C" + move(0, 0) + textFont;
        std::vector<At> items = {
            {8, 7, "ACME WIDGET CORPORATION"},
            {9, 7, ""},
            {11, 7, "100 INDUSTRIAL PKWY"},
            {12, 7, ""},
            {13.8f, 7, CityStateZip40("SPRINGFIELD", "IL", "62701", "")},
            {15.8f, 7, ""},
            {15.8f, 31.5, FormatPhoneForPrint("")},
            {17.8f, 4, ""},
            {17.8f, 31.5, FormatPhoneForPrint("")},
            {19.8f, 4, "36-1234567"},
            {19.8f, 36, "2"},
            {19.8f, 43, ""},
            {19.8f, 60, "        4000.25"},
            c.typeMark,
        };
        // A type without federal tax or total amount leaves its box alone.
        if (!c.federal)
            items.erase(items.end() - 3);
        if (!c.total)
            items.erase(items.end() - 2);
        for (const At& at : items)
            expected += move(at.row, at.column) + at.text.toLatin1();
        expected += "\033E";
        EXPECT_EQ(job("_1096"), expected);
        closeAll();
    }
}

TEST_F(RawPrintTest, AnAbortedCopySendsNothingAndMarksNothing)
{
    // The prompt script expects exactly one Yes/No question, the abort question, and answers Yes.
    // After that no file may remain and no row may be marked, even though marking was requested.
    addReturn("T00A", "123456789", "JOHN Q PUBLIC", 150000);
    addReturn("T00A", "987654321", "MARY SMITH", 250025);
    ctx().prefs.ConfigLGD = "L";
    ASSERT_TRUE(open(ftMISC));
    ScriptedPrompter prompts;
    prompts.expect("", "Operator interrupt acknowledged!\r\n\r\nOkay to abort?", {IDYES, IDNO},
                   IDYES);
    printForms<TLaserDlg>(openedWindow<T1099Window>(ftMISC), "TLaserDlg", [&](TLaserDlg& dialog) {
        dialog.chMarkPrinted->setChecked(true);
        dialog.box(TLaserDlg::B)->click();
        // The operator presses Cancel while the copy prints.
        std::function<void()> cancel = [&] {
            if (dialog.Busy)
                dialog.bCancel->click();
            else
                QTimer::singleShot(0, &dialog, cancel);
        };
        QTimer::singleShot(0, &dialog, cancel);
        dialog.bPrint->click();
        // The click returns only after the job has ended, so the final message can be read right
        // after it.
        EXPECT_EQ(dialog.lbMessage->text(), "Job aborted by operator");
    });
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(QDir(env.path("jobs")).isEmpty());
    EXPECT_EQ(count("T00A", "Printed"), 0);
}

// A laser job that ends early after Copy B printed names the copies printed and skipped, and
// marks nothing, however Copy C ends it: the operator's Yes to the interrupt (a second Cancel
// asks nothing more), the printer refusing the copy, no file chosen for it, its overlay missing.
// Copy B stays printed; the copies skipped stay ticked but for the refused one, which ended.
TEST_F(RawPrintTest, ALaserJobEndedAfterACopyNamesTheCopiesPrintedAndSkipped)
{
    struct Case
    {
        const char* name;
        // As Copy C starts its file is asked for: the file it goes to, or none.
        std::function<QString(TLaserDlg&, const QString& title)> fileOfC;
        const char* prompt; // the question or error box that the end brings, in part
        int answer;
        const char* message;
        bool cTicked;
    };
    // This is Copy C's overlay; the last case renames it away, and it is put back after every
    // case.
    const QString overlay = ctx().folders.AppFolder + "/FORMS/2010/MISC.OVR";
    const Case cases[] = {
        {"the operator aborts",
         [this](TLaserDlg& dialog, const QString& title) {
             // Two Cancel clicks are queued. The first brings the abort question, answered Yes;
             // the second must bring nothing, since the prompter expects exactly one box.
             QTimer::singleShot(0, &dialog, [&dialog] {
                 dialog.bCancel->click();
                 dialog.bCancel->click();
             });
             return jobFile(title);
         },
         "Okay to abort?", IDYES, "Job aborted by operator. Copies printed: B; skipped: C, 1",
         true},
        {"the printer refuses",
         [this](TLaserDlg&, const QString&) { return env.path("jobs/gone/C.prn"); },
         "Copy C did not print; no return was marked as printed", IDOK,
         "The job did not print. Copies printed: B; skipped: C, 1", false},
        {"no file chosen", [](TLaserDlg&, const QString&) { return QString(); }, "(Starting Job)",
         IDOK, "Copies printed: B; skipped: C, 1", true},
        {"the overlay is missing",
         [this, overlay](TLaserDlg&, const QString& title) {
             QFile::rename(overlay, overlay + ".away");
             return jobFile(title);
         },
         "MISC.OVR", IDOK, "Copies printed: B; skipped: C, 1", true},
    };
    addReturn("T00A", "123456789", "JOHN Q PUBLIC", 150000);
    addReturn("T00A", "987654321", "MARY SMITH", 250025);
    ctx().prefs.ConfigLGD = "L";
    ASSERT_TRUE(open(ftMISC));
    auto* window = openedWindow<T1099Window>(ftMISC);
    // Copy B's file name comes from the window title plus " (B)"; in every case it must be the
    // only file left.
    const QString copyB = QFileInfo(jobFile(window->windowTitle() + " (B)")).fileName();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(env.path("jobs")).removeRecursively();
        QDir().mkpath(env.path("jobs"));
        ScriptedPrompter prompts;
        prompts.expectContaining("", c.prompt, c.answer);
        printForms<TLaserDlg>(window, "TLaserDlg", [&](TLaserDlg& dialog) {
            // The file question is replaced inside the dialog so that the Copy C lambda can reach
            // the dialog. Titles that do not end in "(C)" still go to jobFile.
            RawSpooler::setFileQuestion([&](const QString& title) {
                return title.endsWith("(C)") ? c.fileOfC(dialog, title) : jobFile(title);
            });
            dialog.chMarkPrinted->setChecked(true);
            // The copies are ticked in order B, C, One: B prints first, C ends the job, and One is
            // never printed, so it stays ticked and is named as skipped in the message.
            for (TLaserDlg::Box copy : {TLaserDlg::B, TLaserDlg::C, TLaserDlg::One})
                dialog.box(copy)->click();
            dialog.bPrint->click();
            EXPECT_EQ(dialog.lbMessage->text(), QString(c.message));
            EXPECT_FALSE(dialog.Busy);
            EXPECT_FALSE(dialog.box(TLaserDlg::B)->isChecked());
            EXPECT_EQ(dialog.box(TLaserDlg::C)->isChecked(), c.cTicked);
            EXPECT_TRUE(dialog.box(TLaserDlg::One)->isChecked());
        });
        // The overlay is restored for the next case; where nothing was renamed, the rename finds
        // no file and does nothing.
        QFile::rename(overlay + ".away", overlay);
        EXPECT_EQ(prompts.shown.size(), 1);
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(QDir(env.path("jobs")).entryList({"*.prn"}), QStringList{copyB})
            << "Copy B alone printed";
        EXPECT_EQ(count("T00A", "Printed"), 0);
    }
}

// A Yes to the operator's interrupt said while the job's end message shows aborts the job all
// the same: no return is marked and the message says the job was aborted, not that it failed.
// The laser copy whose job had ended stays printed; the dot-matrix job is discarded.
TEST_F(RawPrintTest, AYesAsTheEndMessageShowsMarksNothing)
{
    struct Case
    {
        const char* name;
        // kind is the ConfigLGD value, message is the dialog's final text, and jobs lists the .prn
        // files that must remain.
        const char* kind;
        const char* message;
        QStringList jobs;
    };
    addReturn("T00A", "123456789", "JOHN Q PUBLIC", 150000);
    addReturn("T00A", "987654321", "MARY SMITH", 250025);
    ASSERT_TRUE(open(ftMISC));
    const QString title = openedWindow<T1099Window>(ftMISC)->windowTitle();
    closeAll();
    const Case cases[] = {
        {"laser",
         "L",
         "Job aborted by operator. Copies printed: B; skipped: none",
         {QFileInfo(jobFile(title + " (B)")).fileName()}},
        {"dot matrix", "D", "Job aborted by operator", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(env.path("jobs")).removeRecursively();
        QDir().mkpath(env.path("jobs"));
        {
            // The Printed flags are cleared before each case, so the final count reflects only
            // this case's marking.
            Table returns(dm->CurrentYear(), "T00A1001");
            returns.open();
            for (returns.first(); !returns.eof(); returns.next()) {
                returns.edit();
                returns.fieldByName("Printed").setAsBool(false);
                returns.post();
            }
        }
        ctx().prefs.ConfigLGD = c.kind;
        ASSERT_TRUE(open(ftMISC));
        auto* window = openedWindow<T1099Window>(ftMISC);
        ScriptedPrompter prompts;
        prompts.expect("", "Operator interrupt acknowledged!\r\n\r\nOkay to abort?", {IDYES, IDNO},
                       IDYES);
        QString message;
        // drive is written once against the shared base TPrintOptionsDlg, so the laser and
        // dot-matrix dialogs get the same Cancel timing. cancel waits for a message starting
        // "Total", which is the count shown as a job ends, and then clicks Cancel; the Yes answer
        // must still abort.
        const auto drive = [&](TPrintOptionsDlg& dialog) {
            dialog.chMarkPrinted->setChecked(true);
            // The operator presses Cancel as the count of the forms printed shows.
            std::function<void()> cancel = [&] {
                if (dialog.lbMessage->text().startsWith("Total"))
                    dialog.bCancel->click();
                else
                    QTimer::singleShot(0, &dialog, cancel);
            };
            QTimer::singleShot(0, &dialog, cancel);
            dialog.bPrint->click();
            message = dialog.lbMessage->text();
            EXPECT_FALSE(dialog.Busy);
        };
        // c.kind is a const char*, so it is compared through QLatin1String.
        if (c.kind == QLatin1String("L"))
            printForms<TLaserDlg>(window, "TLaserDlg", [&](TLaserDlg& dialog) {
                dialog.box(TLaserDlg::B)->click();
                drive(dialog);
            });
        else
            printForms<TDotMatrixDlg>(window, "TDotMatrixDlg", [&](TDotMatrixDlg& dialog) {
                dialog.chForms->click();
                drive(dialog);
            });
        EXPECT_EQ(message, QString(c.message));
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(QDir(env.path("jobs")).entryList({"*.prn"}), c.jobs);
        EXPECT_EQ(count("T00A", "Printed"), 0);
        closeAll();
    }
}

TEST_F(RawPrintTest, DotMatrixFormsFillTheirLinesAndFeedToThePageEnd)
{
    // Three 33-line forms print two to a page, then 33 empty lines finish page two: 3 × 33 + 33 =
    // 132 lines, or two pages of 66.
    addReturn("T00A", "123456789", "JOHN Q PUBLIC", 150000);
    addReturn("T00A", "987654321", "MARY SMITH", 250025);
    addReturn("T00A", "111223333", "ANN LEE", 7);
    ctx().prefs.ConfigLGD = "D";
    ASSERT_TRUE(open(ftMISC));
    QString message;
    printForms<TDotMatrixDlg>(openedWindow<T1099Window>(ftMISC), "TDotMatrixDlg",
                              [&](TDotMatrixDlg& dialog) {
                                  dialog.chForms->click();
                                  dialog.chMarkPrinted->setChecked(true);
                                  dialog.bPrint->click();
                                  message = dialog.lbMessage->text();
                              });
    EXPECT_EQ(message, "Total forms printed: 3");
    EXPECT_EQ(count("T00A", "Printed"), 3);

    // A form: its lines from 1, each text padded with blanks from where the line stands.
    const auto form = [this](const QString& name, const QString& tin, const QString& rents) {
        const QString city = CityStateZip32("CHAMPAIGN", "IL", "61820", "");
        const QString phone = dm->FilerTelephoneLine(true);
        const QString filer32[5] = {"ACME WIDGET CORPORATION", "100 INDUSTRIAL PKWY",
                                    CityStateZip32("SPRINGFIELD", "IL", "62701", ""), "", ""};
        std::map<int, std::vector<std::pair<int, QString>>> lines = {
            {3, {{7, filer32[0]}}},
            {4, {{7, filer32[1]}, {41, rents}}},
            {5, {{7, filer32[2]}}},
            {6, {{7, filer32[3]}}},
            {7, {{7, filer32[4]}}},
            {9, {{7, phone}}},
            {13, {{9, "36-1234567"}, {26, tin}}},
            {15, {{7, name}}},
            {16, {{7, ""}}},
            {19, {{7, "12 ELM STREET"}}},
            {20, {{7, ""}}},
            {22, {{7, city}}},
            {25, {{7, ""}}},
        };
        QByteArray bytes;
        for (int line = 1; line <= 33; ++line) {
            QString text;
            for (const auto& [column, value] : lines[line])
                text = text.leftJustified(column - 1, ' ') + value;
            bytes += text.toLatin1() + "\r\n";
        }
        return bytes;
    };
    QByteArray feed;
    for (int i = 0; i < 33; ++i)
        feed += "\r\n";
    // Dot-matrix amounts are 11 wide: "    1500.00", and 7 cents as "        .07".
    EXPECT_EQ(job(""), form("JOHN Q PUBLIC", "123-45-6789", "    1500.00") +
                           form("MARY SMITH", "987-65-4321", "    2500.25") +
                           form("ANN LEE", "111-22-3333", "        .07") + feed);
}

// A name and a street beyond ASCII go in their Latin letters, and the street is cut to its
// width in the letters printed, so that it never runs into the next box.
TEST_F(RawPrintTest, DotMatrixFormsPrintNamesInTheirLatinLettersWithinTheirWidth)
{
    addReturn("T00A", "123456789", "\u0141ukasz \u00d8ster-Strau\u00df", 150000);
    {
        Table returns(dm->CurrentYear(), "T00A1001");
        returns.open();
        returns.first();
        returns.edit();
        returns.fieldByName("Street").setAsString(
            "12 Gro\u00dfe Wei\u00dfenborner Stra\u00dfe 100");
        returns.post();
    }
    ctx().prefs.ConfigLGD = "D";
    ASSERT_TRUE(open(ftMISC));
    printForms<TDotMatrixDlg>(openedWindow<T1099Window>(ftMISC), "TDotMatrixDlg",
                              [&](TDotMatrixDlg& dialog) {
                                  dialog.chForms->click();
                                  dialog.bPrint->click();
                              });
    // Splitting on '\n' leaves the "\r" at the end of each line, so each expected line ends with
    // it.
    const QList<QByteArray> lines = job("").split('\n');
    ASSERT_GT(lines.size(), 19);
    EXPECT_EQ(lines[14], "      Lukasz Oster-Strauss\r");
    // After transliteration, "12 Grosse Weissenborner Strasse 100" is cut to 32 letters, which
    // ends at the blank before 100.
    EXPECT_EQ(lines[18], "      12 Grosse Weissenborner Strasse \r");
}

// 1099-R on continuous forms of 33 lines, two a page: a zero taxable amount prints for a
// distribution code that calls for it, the telephone only when the client prints it, and the
// state row's state with the payer's id.
TEST_F(RawPrintTest, DotMatrix1099RForcesBox2aAndFollowsTheClientsTelephone)
{
    dm->Client.edit();
    dm->Client.fieldByName("TelephoneForQuestions").setAsString("(217) 555-0100");
    dm->Client.fieldByName("PrintTelephone").setAsBool(false);
    dm->Client.post();
    // addReturn writes 0 to Gross; the block below sets Gross to 1500.00 and the other box fields
    // on that same row.
    addReturn("T009", "123456789", "JOHN Q PUBLIC", 0);
    {
        Table returns(dm->CurrentYear(), "T0091001");
        returns.open();
        returns.first();
        returns.edit();
        returns.fieldByName("Gross").setAsMoney(Money::fromCents(150000));
        returns.fieldByName("DistCode").setAsString("G");
        returns.fieldByName("YourPct").setAsInteger(25);
        returns.fieldByName("State1").setAsString("IL");
        returns.fieldByName("State1Tax").setAsMoney(Money::fromCents(2500));
        returns.fieldByName("RothDate").setAsString("2008");
        returns.post();
    }
    ctx().prefs.ConfigLGD = "D";
    ASSERT_TRUE(open(ftR));
    printForms<TDotMatrixDlg>(openedWindow<T1099Window>(ftR), "TDotMatrixDlg",
                              [&](TDotMatrixDlg& dialog) {
                                  dialog.chForms->click();
                                  dialog.bPrint->click();
                              });
    const QString filer32[5] = {"ACME WIDGET CORPORATION", "100 INDUSTRIAL PKWY",
                                CityStateZip32("SPRINGFIELD", "IL", "62701", ""), "", ""};
    std::map<int, std::vector<std::pair<int, QString>>> lines = {
        {4, {{7, filer32[0]}, {41, "     1500.00"}}},
        {5, {{7, filer32[1]}}},
        {6, {{7, filer32[2]}}},
        {7, {{7, filer32[3]}, {41, "        0.00"}}},
        {8, {{7, filer32[4]}}},
        {9, {{7, ""}}},
        {13, {{9, "36-1234567"}, {26, "123-45-6789"}}},
        {16, {{7, "JOHN Q PUBLIC"}}},
        {17, {{7, ""}}},
        {19, {{7, "12 ELM STREET"}}},
        {20, {{7, ""}, {45, "G"}}},
        {22, {{7, CityStateZip32("CHAMPAIGN", "IL", "61820", "")}, {49, " 25"}}},
        {24, {{41, "       25.00"}, {55, "IL/"}}},
        {25, {{29, "2008"}}},
        // The localities' names are text lines, which the form fills to their column.
        {27, {{55, ""}}},
        {28, {{8, ""}, {55, ""}}},
    };
    QByteArray expected;
    for (int line = 1; line <= 66; ++line) {
        QString text;
        for (const auto& [column, value] : lines[line])
            text = text.leftJustified(column - 1, ' ') + value;
        expected += text.toLatin1() + "\r\n";
    }
    EXPECT_EQ(job(""), expected);
}

// The 1099-R 4-UP sheet: the return four times at eight rows an inch, box 2a at zero for its
// code, and the telephone in the free fifth filer line only when the client prints it.
TEST_F(RawPrintTest, Laser1099RFourUpFollowsTheClientsTelephone)
{
    // The gross is 1500.00 from addReturn and the distribution code is N. Box 2a must still print
    // "        0.00" on each of the four forms.
    addReturn("T009", "123456789", "JOHN Q PUBLIC", 150000);
    {
        Table returns(dm->CurrentYear(), "T0091001");
        returns.open();
        returns.first();
        returns.edit();
        returns.fieldByName("DistCode").setAsString("N");
        returns.post();
    }
    ctx().prefs.ConfigLGD = "L";
    // PrintTelephone is switched per pass: "Telephone: (217) 555-0100" appears once per form, four
    // times, only when it is set.
    for (const bool printed : {true, false}) {
        SCOPED_TRACE(printed ? "telephone printed" : "telephone not printed");
        dm->Client.edit();
        dm->Client.fieldByName("TelephoneForQuestions").setAsString("(217) 555-0100");
        dm->Client.fieldByName("PrintTelephone").setAsBool(printed);
        dm->Client.post();
        QDir(env.path("jobs")).removeRecursively();
        QDir().mkpath(env.path("jobs"));
        ASSERT_TRUE(open(ftR));
        printForms<TLaserDlg>(openedWindow<T1099Window>(ftR), "TLaserDlg", [&](TLaserDlg& dialog) {
            dialog.box(TLaserDlg::FourUp)->click();
            dialog.bPrint->click();
        });
        const QByteArray bytes = job("_4UP_");
        EXPECT_TRUE(bytes.startsWith(PclOverlayFile::pageSetup(true))) << bytes.left(40).data();
        EXPECT_EQ(bytes.count("JOHN Q PUBLIC"), 4);
        EXPECT_EQ(bytes.count("        0.00"), 4) << "box 2a at zero on each form";
        EXPECT_EQ(bytes.count("Telephone: (217) 555-0100"), printed ? 4 : 0);
        closeAll();
    }
}

// Five 1099-OID returns print as five forms of 22 lines, then line feeds to the end of the
// second page; each form writes the return's own box at its line and column.
TEST_F(RawPrintTest, DotMatrixFormsOfThreeAPageFeedToThePageEnd)
{
    // The TINs run from 123456780 to 123456784, and the amounts of 100 × (i + 1) cents print as
    // 1.00 to 5.00.
    for (int i = 0; i < 5; ++i)
        addReturn("T00D", QByteArray::number(123456780 + i).constData(), "JOHN Q PUBLIC",
                  100 * (i + 1));
    ctx().prefs.ConfigLGD = "D";
    ASSERT_TRUE(open(ftOID));
    printForms<TDotMatrixDlg>(openedWindow<T1099Window>(ftOID), "TDotMatrixDlg",
                              [&](TDotMatrixDlg& dialog) {
                                  dialog.chForms->click();
                                  dialog.bPrint->click();
                                  EXPECT_EQ(dialog.lbMessage->text(), "Total forms printed: 5");
                              });
    const QList<QByteArray> lines = job("").split('\n');
    ASSERT_EQ(lines.size(), 66 * 2 + 1) << "two pages of 66 lines";
    for (int form = 0; form < 5; ++form) {
        SCOPED_TRACE(form);
        // Box 1, the original issue discount, on the form's fourth line from column 41.
        const QByteArray line = lines[22 * form + 3];
        EXPECT_EQ(line.mid(40).trimmed(), QByteArray::number(form + 1) + ".00");
    }
    for (int line = 22 * 5; line < 66 * 2; ++line)
        EXPECT_EQ(lines[line], "\r");
}

TEST_F(RawPrintTest, DotMatrixAlignmentPrintsOneSampleAndAddsNoRecord)
{
    // T006 is the table of the INT window here; addReturn puts its amount in InterestIncome.
    addReturn("T006", "123456789", "JOHN Q PUBLIC", 150000);
    ctx().prefs.ConfigLGD = "D";
    ASSERT_TRUE(open(ftINT));
    printForms<TDotMatrixDlg>(
        openedWindow<T1099Window>(ftINT), "TDotMatrixDlg", [&](TDotMatrixDlg& dialog) {
            dialog.chForms->click();
            dialog.chAlignment->click();
            dialog.bPrint->click();
            EXPECT_EQ(dialog.lbMessage->text(), "The alignment you requested is now printing!");
        });
    // The alignment prints a sample only, so the table still holds exactly its one row.
    EXPECT_EQ(count("T006"), 1);
    const QList<QByteArray> lines = job("").split('\n');
    ASSERT_EQ(lines.size(), 23); // 22 lines and nothing fed after the sample
    const QString x32(32, 'X');
    EXPECT_EQ(lines.at(0), QByteArray(24, ' ') + "X\r"); // VOID
    EXPECT_EQ(lines.at(10), "      " + x32.toLatin1() + "\r");
    // Every amount box shows, zero as 0.00, whatever SuppressZero says.
    EXPECT_EQ(lines.at(4).mid(40), "       0.00\r");
    EXPECT_EQ(lines.at(17).mid(36, 1), "X"); // second TIN notice
}

TEST_F(RawPrintTest, DotMatrixTransmittalAlignmentShowsTheFillers)
{
    addReturn("T00A", "123456789", "JOHN Q PUBLIC", 150000);
    ctx().prefs.ConfigLGD = "D";
    ASSERT_TRUE(open(ftMISC));
    printForms<TDotMatrixDlg>(openedWindow<T1099Window>(ftMISC), "TDotMatrixDlg",
                              [&](TDotMatrixDlg& dialog) {
                                  dialog.chSummary->click();
                                  dialog.chAlignment->click();
                                  dialog.bPrint->click();
                              });
    const QList<QByteArray> lines = job("1096_1001").split('\n');
    ASSERT_EQ(lines.size(), 67);
    EXPECT_EQ(lines.at(0), "         ACME WIDGET CORPORATION\r");
    EXPECT_EQ(lines.at(12), "       36-1234567" + QByteArray(22, ' ') + "9999" +
                                QByteArray(5, ' ') + "9999999.99" + QByteArray(7, ' ') +
                                "9999999.99\r");
    EXPECT_EQ(lines.at(20), "       X\r");
}

// One return of each form of two a page on continuous stock: every line of the form as its
// layout fills it from the return's one amount, then the feed to the page's end.
TEST_F(RawPrintTest, DotMatrixFormsOfTwoAPage)
{
    using Lines = std::map<int, std::vector<std::pair<int, QString>>>;
    const QString city = CityStateZip32("CHAMPAIGN", "IL", "61820", "");
    const QString filer32[5] = {"ACME WIDGET CORPORATION", "100 INDUSTRIAL PKWY",
                                CityStateZip32("SPRINGFIELD", "IL", "62701", ""), "", ""};
    struct Case
    {
        const char* name;
        int formType;
        const char* table;
        Lines lines; // besides the filer's, the TINs' and the recipient's own
    };
    const Case cases[] = {
        {"1099-DIV",
         ftDIV,
         "T001",
         {{3, {{7, filer32[0]}, {41, "    1500.00"}}},
          {9, {{7, ""}}},
          {12, {{9, "36-1234567"}, {26, "123-45-6789"}}},
          {15, {{7, "JOHN Q PUBLIC"}}},
          {16, {{7, ""}}},
          {19, {{7, "12 ELM STREET"}}},
          {20, {{7, ""}, {57, ""}}},
          {22, {{7, city}}},
          {25, {{7, ""}}}}},
        {"1099-B",
         ftB,
         "T00B",
         {{3, {{7, filer32[0]}}},
          {6, {{7, filer32[3]}, {42, ""}}},
          {9, {{7, ""}, {41, "     1500.00"}}},
          {13, {{9, "36-1234567"}, {26, "123-45-6789"}}},
          {15, {{7, "JOHN Q PUBLIC"}}},
          {16, {{7, ""}, {56, ""}}},
          {18, {{7, "12 ELM STREET"}, {41, ""}}},
          {19, {{7, ""}}},
          {22, {{7, city}}},
          {24, {{7, ""}}},
          {25, {{7, ""}}},
          {28, {{7, ""}}}}},
    };
    ctx().prefs.ConfigLGD = "D";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(env.path("jobs")).removeRecursively();
        QDir().mkpath(env.path("jobs"));
        addReturn(c.table, "123456789", "JOHN Q PUBLIC", 150000);
        ASSERT_TRUE(open(c.formType));
        printForms<TDotMatrixDlg>(static_cast<T1099Window*>(TTaxChild::Instance(c.formType)),
                                  "TDotMatrixDlg", [&](TDotMatrixDlg& dialog) {
                                      dialog.chForms->click();
                                      dialog.bPrint->click();
                                  });
        Lines lines = c.lines;
        for (int line = 4; line <= 7; ++line)
            if (lines.find(line) == lines.end())
                lines[line] = {{7, filer32[line - 3]}};
        lines[9].front().second = dm->FilerTelephoneLine(true);
        QByteArray expected;
        for (int line = 1; line <= 33; ++line) {
            QString text;
            for (const auto& [column, value] : lines[line])
                text = text.leftJustified(column - 1, ' ') + value;
            expected += text.toLatin1() + "\r\n";
        }
        // The 33-line form is followed by 33 blank lines that finish the 66-line page.
        for (int i = 0; i < 33; ++i)
            expected += "\r\n";
        EXPECT_EQ(job(""), expected);
        closeAll();
    }
}

// The dot-matrix form of each type with dates and Yes/No boxes: one return's lines, each text
// at its column, the date as mm/dd/yyyy, the Yes/No mark in one of its two places; the form
// then feeds to the end of the page.
TEST_F(RawPrintTest, DotMatrixFormsOfTheDatedTypes)
{
    using Lines = std::map<int, std::vector<std::pair<int, QString>>>;
    struct Case
    {
        const char* name;
        int formType;
        const char* table;
        std::vector<std::pair<const char*, QVariant>> values;
        Lines own; // the lines of the type's boxes, beside the recipient's; none: a line not used
    };
    const QString city = CityStateZip32("CHAMPAIGN", "IL", "61820", "");
    const Case cases[] = {
        {"1099-A",
         ftA,
         "T004",
         {{"Acquired", QDate(2010, 6, 15)},
          {"Responsible", true},
          {"Description1", "HOUSE"},
          {"Account", "L-1"}},
         {{9, {{42, "06/15/2010"}, {55, "    1500.00"}}},
          {14, {{60, "X"}}},
          {16, {{41, "HOUSE"}}},
          {17, {{41, ""}}},
          {18, {{7, "L-1"}}}}},
        {"1099-C",
         ftC,
         "T005",
         {{"Canceled", QDate(2010, 12, 31)},
          {"Bankrupt", true},
          {"Description3", "CARD"},
          {"FairMarket", 25.5}},
         {{3, {{42, "12/31/2010"}}},
          {5, {{41, "    1500.00"}}},
          {10, {{41, ""}}},
          {11, {{41, ""}}},
          {12, {{41, "CARD"}}},
          {16, {{63, "X"}}},
          {18, {{7, ""}, {46, "X"}, {55, "      25.50"}}}}},
        {"1099-CAP",
         ftCAP,
         "T00P",
         {{"TransactionDate", QDate(2010, 3, 1)}, {"Shares", 1250}, {"Classes", "COMMON"}},
         {{3, {{43, "03/01/2010"}}},
          {5, {{41, "    1500.00"}}},
          {7, {{41, "     1250"}, {55, "COMMON"}}},
          {9, {}},
          {10, {{9, "36-1234567"}, {26, "123-45-6789"}}},
          {11, {}},
          {12, {{7, "JOHN Q PUBLIC"}}},
          {18, {{7, ""}}}}},
    };
    ctx().prefs.ConfigLGD = "D";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(env.path("jobs")).removeRecursively();
        QDir().mkpath(env.path("jobs"));
        addReturn(c.table, "123456789", "JOHN Q PUBLIC", 150000);
        {
            Table returns(dm->CurrentYear(), QString::fromLatin1(c.table) + "1001");
            returns.open();
            returns.edit();
            for (const auto& [field, value] : c.values)
                returns.fieldByName(QLatin1String(field)).setValue(value);
            returns.post();
        }
        ASSERT_TRUE(open(c.formType));
        printForms<TDotMatrixDlg>(openedWindow<T1099Window>(c.formType), "TDotMatrixDlg",
                                  [&](TDotMatrixDlg& dialog) {
                                      dialog.chForms->click();
                                      dialog.bPrint->click();
                                  });
        const QString filer32[4] = {"ACME WIDGET CORPORATION", "100 INDUSTRIAL PKWY",
                                    CityStateZip32("SPRINGFIELD", "IL", "62701", ""), ""};
        Lines lines = {{3, {{7, filer32[0]}}},
                       {4, {{7, filer32[1]}}},
                       {5, {{7, filer32[2]}}},
                       {6, {{7, filer32[3]}}},
                       {7, {{7, dm->FilerTelephoneLine(true)}}},
                       {9, {{9, "36-1234567"}, {26, "123-45-6789"}}},
                       {11, {{7, "JOHN Q PUBLIC"}}},
                       {12, {{7, ""}}},
                       {14, {{7, "12 ELM STREET"}}},
                       {16, {{7, city}}}};
        for (const auto& [line, items] : c.own) {
            if (items.empty())
                lines.erase(line);
            lines[line].insert(lines[line].end(), items.begin(), items.end());
        }
        QByteArray expected;
        // The expected job is 66 lines long, built from the map.
        for (int line = 1; line <= 66; ++line) {
            QString text;
            for (const auto& [column, value] : lines[line])
                text = text.leftJustified(column - 1, ' ') + value;
            expected += text.toLatin1() + "\r\n";
        }
        EXPECT_EQ(job(""), expected);
        closeAll();
    }
}

// A 3921 on the dot-matrix printer, byte for byte: its dates and box 6 lines beside the filer's
// and the employee's, the employee's TIN ending its line, the shares through the amount mask;
// three forms of 22 lines a page.
TEST_F(RawPrintTest, Form3921DotMatrixLinesAndColumns)
{
    // The fixture does not register ft3921, so it is registered here and cleared at the end. The
    // row is filled by hand because addReturn sets none of the 3921 fields.
    SetEntryWindowFactory(
        ft3921, [](const TFormDescriptor& d) -> TTaxChild* { return new T1099Window(d); });
    dm->EnsureFormTable("T00N", QString());
    dm->EnsureFormTable("T00N", "1001");
    {
        Table returns(dm->CurrentYear(), "T00N1001");
        returns.open();
        returns.append();
        returns.fieldByName("Id").setAsString("1001");
        returns.fieldByName("TINType").setAsString("SSN");
        returns.fieldByName("TIN").setAsString("123456789");
        returns.fieldByName("Name1").setAsString("JOHN Q PUBLIC");
        returns.fieldByName("Name2").setAsString("C/O ANN");
        returns.fieldByName("Street").setAsString("12 ELM STREET");
        returns.fieldByName("City").setAsString("CHAMPAIGN");
        returns.fieldByName("State").setAsString("IL");
        returns.fieldByName("Zip").setAsString("61820");
        returns.fieldByName("Account").setAsString("ISO-1");
        returns.fieldByName("OptionGranted").setAsDate(QDate(2008, 3, 1));
        returns.fieldByName("OptionExercised").setAsDate(QDate(2010, 6, 15));
        returns.fieldByName("SharePrice").setAsMoney(Money::fromCents(1050));
        returns.fieldByName("FMV").setAsMoney(Money::fromCents(4275));
        returns.fieldByName("SharesTransferred").setAsFloat(100.25);
        returns.fieldByName("Other1").setAsString("ACME HOLDINGS");
        returns.fieldByName("Other2").setAsString("");
        returns.fieldByName("Other3").setAsString("1 MAIN ST");
        returns.fieldByName("Other4").setAsString("EIN 12-3456789");
        returns.post();
    }
    ctx().prefs.ConfigLGD = "D";
    ASSERT_TRUE(open(ft3921));
    printForms<TDotMatrixDlg>(openedWindow<T1099Window>(ft3921), "TDotMatrixDlg",
                              [&](TDotMatrixDlg& dialog) {
                                  dialog.chForms->click();
                                  dialog.bPrint->click();
                              });
    const QString filer32[5] = {"ACME WIDGET CORPORATION", "100 INDUSTRIAL PKWY",
                                CityStateZip32("SPRINGFIELD", "IL", "62701", ""), "", ""};
    std::map<int, std::vector<std::pair<int, QString>>> lines = {
        {3, {{7, filer32[0]}}},
        {4, {{7, filer32[1]}, {42, "03/01/2008"}}},
        {5, {{7, filer32[2]}}},
        {6, {{7, filer32[3]}}},
        {7, {{7, dm->FilerTelephoneLine(true)}, {42, "06/15/2010"}}},
        {9, {{9, "36-1234567"}, {27, "123-45-6789"}}},
        {10, {{41, "      10.50"}, {55, "      42.75"}}},
        {11, {{7, "JOHN Q PUBLIC"}}},
        {12, {{7, "C/O ANN"}, {41, "     100.25"}}},
        {14, {{7, "12 ELM STREET"}}},
        {15, {{42, "ACME HOLDINGS"}}},
        {16, {{7, CityStateZip32("CHAMPAIGN", "IL", "61820", "")}, {42, "1 MAIN ST"}}},
        {17, {{42, "EIN 12-3456789"}}},
        {18, {{7, "ISO-1"}, {42, ""}}},
    };
    QByteArray expected;
    for (int line = 1; line <= 22; ++line) {
        QString text;
        for (const auto& [column, value] : lines[line])
            text = text.leftJustified(column - 1, ' ') + value;
        expected += text.toLatin1() + "\r\n";
    }
    // One 22-line form is followed by 44 blank lines to the end of the 66-line page.
    for (int i = 0; i < 44; ++i)
        expected += "\r\n";
    EXPECT_EQ(job(""), expected);
    closeAll();
    SetEntryWindowFactory(ft3921, nullptr);
}

// The 1099-DIV alignment sample fills the name and the street line with X, not the second
// street line, which the returns print below the street.
TEST_F(RawPrintTest, Form1099DivAlignmentFillsTheStreetLineOnly)
{
    addReturn("T001", "123456789", "JOHN Q PUBLIC", 150000);
    ctx().prefs.ConfigLGD = "D";
    ASSERT_TRUE(open(ftDIV));
    printForms<TDotMatrixDlg>(openedWindow<T1099Window>(ftDIV), "TDotMatrixDlg",
                              [&](TDotMatrixDlg& dialog) {
                                  dialog.chForms->click();
                                  dialog.chAlignment->click();
                                  dialog.bPrint->click();
                              });
    const QList<QByteArray> sample = job("").split('\n');
    ASSERT_EQ(sample.size(), 34); // 33 lines and nothing fed after the sample
    const QByteArray x32(32, 'X');
    EXPECT_EQ(sample.at(18).mid(6, 32), x32) << "the street, line 19";
    EXPECT_TRUE(sample.at(19).left(40).trimmed().isEmpty()) << sample.at(19).toStdString();
}

// The 1099-A alignment sample carries today's date of acquisition and the Yes mark of box 5;
// its Form 1096 prints the count and no amount, neither on the sample nor from the returns.
TEST_F(RawPrintTest, Form1099AAlignmentAndTransmittalOnDotMatrix)
{
    addReturn("T004", "123456789", "JOHN Q PUBLIC", 150000);
    ctx().prefs.ConfigLGD = "D";
    ASSERT_TRUE(open(ftA));
    auto* window = openedWindow<T1099Window>(ftA);
    printForms<TDotMatrixDlg>(window, "TDotMatrixDlg", [&](TDotMatrixDlg& dialog) {
        dialog.chForms->click();
        dialog.chAlignment->click();
        dialog.bPrint->click();
    });
    const QList<QByteArray> sample = job("").split('\n');
    ASSERT_EQ(sample.size(), 23);
    EXPECT_EQ(sample.at(8).mid(41, 10), QDate::currentDate().toString("MM/dd/yyyy").toLatin1());
    EXPECT_EQ(sample.at(13).mid(59), "X\r");
    EXPECT_EQ(count("T004"), 1);

    for (bool alignment : {true, false}) {
        SCOPED_TRACE(alignment ? "alignment" : "the returns");
        QDir(env.path("jobs")).removeRecursively();
        QDir().mkpath(env.path("jobs"));
        printForms<TDotMatrixDlg>(window, "TDotMatrixDlg", [&](TDotMatrixDlg& dialog) {
            dialog.chSummary->click();
            if (alignment)
                dialog.chAlignment->click();
            dialog.bPrint->click();
        });
        const QList<QByteArray> lines = job("1096_1001").split('\n');
        ASSERT_EQ(lines.size(), 67);
        EXPECT_EQ(lines.at(12),
                  "       36-1234567" + QByteArray(22, ' ') + (alignment ? "9999" : "1") + "\r");
        EXPECT_EQ(lines.at(16), QByteArray(33, ' ') + "X\r");
    }
}

// A W-2G's filer lines stop before the amounts beside them: cut to 28 characters on continuous
// stock and to 35 on the laser form.
TEST_F(RawPrintTest, W2gFilerLinesStopBeforeTheAmounts)
{
    SetEntryWindowFactory(
        ftW2G, [](const TFormDescriptor& d) -> TTaxChild* { return new T1099Window(d); });
    // The name is 44 letters long, too wide for either form's filer box.
    const QString name = QStringLiteral("ACME WIDGET CORPORATION OF THE GREAT PLAINS");
    dm->Client.edit();
    dm->Client.fieldByName("Name1").setAsString(name);
    dm->Client.post();
    addReturn("T00W", "123456789", "JOHN Q PUBLIC", 0);
    {
        Table returns(dm->CurrentYear(), "T00W1001");
        returns.open();
        returns.first();
        returns.edit();
        returns.fieldByName("Box1").setAsMoney(Money::fromCents(150000));
        returns.fieldByName("Box4").setAsDate(QDate(2010, 5, 1));
        returns.post();
    }
    ctx().prefs.ConfigLGD = "D";
    ASSERT_TRUE(open(ftW2G));
    printForms<TDotMatrixDlg>(openedWindow<T1099Window>(ftW2G), "TDotMatrixDlg",
                              [&](TDotMatrixDlg& dialog) {
                                  dialog.chForms->click();
                                  dialog.bPrint->click();
                              });
    const QList<QByteArray> lines = job("").split('\n');
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(lines.at(2).left(35), QByteArray(4, ' ') + name.left(28).toLatin1() + "   ");
    closeAll();

    QDir(env.path("jobs")).removeRecursively();
    QDir().mkpath(env.path("jobs"));
    ctx().prefs.ConfigLGD = "L";
    ASSERT_TRUE(open(ftW2G));
    printForms<TLaserDlg>(openedWindow<T1099Window>(ftW2G), "TLaserDlg", [&](TLaserDlg& dialog) {
        dialog.box(TLaserDlg::B)->click();
        dialog.bPrint->click();
    });
    // The laser job contains the first 35 letters but not the first 36, so the name is cut at
    // exactly 35.
    const QByteArray laser = job("");
    EXPECT_TRUE(laser.contains(name.left(35).toLatin1()));
    EXPECT_FALSE(laser.contains(name.left(36).toLatin1()));
    closeAll();
    SetEntryWindowFactory(ftW2G, nullptr);
}

// A value's control characters (a restored backup or an import keeps them) never control the
// printer: every raw job of 1099-MISC returns and of W-2Gs (whose winner's lines the type makes
// itself) whose texts hold one sends the control bytes of the same job of plain texts: the job
// of a blank in each control character's place.
TEST_F(RawPrintTest, AValuesControlCharactersReachNoJobAsControls)
{
    SetEntryWindowFactory(
        ftW2G, [](const TFormDescriptor& d) -> TTaxChild* { return new T1099Window(d); });
    // The guard clears the W-2G factory even when an ASSERT leaves the test early.
    const auto restoreFactory = qScopeGuard([] { SetEntryWindowFactory(ftW2G, nullptr); });
    addReturn("T00A", "123456789", "JOHN Q PUBLIC", 150000);
    addReturn("T00A", "987654321", "MARY SMITH", 250025);
    addReturn("T00W", "123456789", "JOHN Q PUBLIC", 150000);
    // fill places the given control character inside every filer and recipient text through
    // WithControl, and sets Account only where the table has that field. The readback checks that
    // the table kept the text with the control character.
    const auto fill = [this](QChar control) {
        const auto with = [control](const char* left, const char* right) {
            return WithControl(control, left, right);
        };
        dm->Client.edit();
        dm->Client.fieldByName("Name1").setAsString(with("ACME", "WIDGET CORP"));
        dm->Client.fieldByName("Street1").setAsString(with("100", "(s3B PKWY"));
        dm->Client.fieldByName("City").setAsString(with("SPRING", "FIELD"));
        dm->Client.fieldByName("TelephoneForQuestions").setAsString(with("217", "5550100"));
        dm->Client.fieldByName("ContactForQuestions").setAsString(with("PAT", "DOE"));
        dm->Client.fieldByName("PrintContact").setAsBool(true);
        dm->Client.fieldByName("EMail").setAsString(with("PAT", "@ACME.COM"));
        dm->Client.post();
        for (const char* table : {"T00A1001", "T00W1001"}) {
            Table returns(dm->CurrentYear(), table);
            returns.open();
            for (returns.first(); !returns.eof(); returns.next()) {
                returns.edit();
                returns.fieldByName("Name1").setAsString(with("JOHN", "Q PUBLIC"));
                returns.fieldByName("Name2").setAsString(with("DBA", "JQP"));
                returns.fieldByName("Street").setAsString(with("12", "ELM STREET"));
                returns.fieldByName("Apartment").setAsString(with("4", "B"));
                returns.fieldByName("City").setAsString(with("CHAM", "PAIGN"));
                if (returns.findField("Account"))
                    returns.fieldByName("Account").setAsString(with("AC", "123"));
                returns.post();
            }
            returns.first();
            EXPECT_EQ(returns.fieldByName("Name1").asString(), with("JOHN", "Q PUBLIC"));
        }
    };
    // everyJob prints every raw job of both types through printEveryRawJob and keys each file by
    // type number, kind and file name.
    const auto everyJob = [this] {
        std::map<QString, QByteArray> jobs;
        for (int type : {ftMISC, ftW2G})
            for (const auto& [file, bytes] : printEveryRawJob(type))
                jobs[QString::number(type) + QLatin1Char(' ') + file] = bytes;
        return jobs;
    };
    ExpectNoValueControlReachesAJob(fill, everyJob, 10);
}

// The filer's and the recipient's lines are cut to their boxes in the letters they print, so
// that no line runs into the amounts beside it: the dot-matrix filer street stops before the
// rents, the laser recipient block and the W-2G filer name keep their widths. A word in
// capitals prints its sharp s as SS.
TEST_F(RawPrintTest, FilerAndRecipientLinesKeepTheirBoxesInTheLettersPrinted)
{
    SetEntryWindowFactory(
        ftW2G, [](const TFormDescriptor& d) -> TTaxChild* { return new T1099Window(d); });
    const auto restoreFactory = qScopeGuard([] { SetEntryWindowFactory(ftW2G, nullptr); });
    // Both names as held run to their fields' sizes.
    const QString name =
        QStringLiteral("Wei\u00DFenfels Gro\u00DFhandel Stra\u00DFenbau \u00C4\u00DF\u00DF GmbH");
    dm->Client.edit();
    dm->Client.fieldByName("Name1").setAsString(name);
    dm->Client.fieldByName("Street1").setAsString(
        QStringLiteral("GRO\u00DFE STRA\u00DFE 1, WEI\u00DFENFELSER STRA\u00DFE 99"));
    dm->Client.post();
    addReturn("T00A", "123456789", "JOHN Q PUBLIC", 150000);
    addReturn("T00W", "123456789", "JOHN Q PUBLIC", 150000);
    for (const char* table : {"T00A1001", "T00W1001"}) {
        Table returns(dm->CurrentYear(), table);
        returns.open();
        returns.first();
        returns.edit();
        returns.fieldByName("Name1").setAsString(name);
        returns.post();
    }
    // All raw jobs of both types are printed once, after the sharp-s names are stored in the
    // client and in both returns.
    const std::map<QString, QByteArray> misc = printEveryRawJob(ftMISC);
    const std::map<QString, QByteArray> w2g = printEveryRawJob(ftW2G);
    // The job of that kind whose file ends as given; the dot-matrix forms are the job that is
    // not Form 1096.
    const auto jobOf = [](const std::map<QString, QByteArray>& jobs, const QString& kind,
                          const QString& ending) {
        // With an empty ending, the first job of that kind whose file name lacks "1096" is taken,
        // which is the forms' job; if no job matches, "<no such job>" is returned so the
        // comparison fails visibly.
        for (const auto& [file, bytes] : jobs)
            if (file.startsWith(kind) && file.endsWith(ending) &&
                (!ending.isEmpty() || !file.contains(QLatin1String("1096"))))
                return bytes;
        return QByteArray("<no such job>");
    };

    const struct
    {
        const char* name;
        QByteArray job;
        // The field holds the bytes that follow the move, up to the next escape.
        QByteArray text; // what follows the move, up to the next move
        double row, column;
    } laserCases[] = {
        {"1099-MISC filer name", jobOf(misc, "laser", "_B_.prn"),
         "Weissenfels Grosshandel Strassenbau ASSS", 4.5, 3},
        {"1099-MISC filer street", jobOf(misc, "laser", "_B_.prn"),
         "GROSSE STRASSE 1, WEISSENFELSER STRASSE", 5.5, 3},
        {"1099-MISC recipient name", jobOf(misc, "laser", "_B_.prn"),
         "Weissenfels Grosshandel Strassenbau ASSS", 17, 3},
        {"1099-MISC Fed Copy A name", jobOf(misc, "laser", "_A_.prn"),
         "Weissenfels Grosshandel Strassenbau ASSS", 16, 3},
        {"1096 filer name", jobOf(misc, "laser", "_1096.prn"),
         "Weissenfels Grosshandel Strassenbau ASSS", 8, 7},
        {"W-2G filer name", jobOf(w2g, "laser", "_B_.prn"), "Weissenfels Grosshandel Strassenbau",
         4, 3},
        {"W-2G winner's name", jobOf(w2g, "laser", "_B_.prn"), "Weissenfels Grosshandel Strassen",
         12, 3},
    };
    for (const auto& c : laserCases) {
        SCOPED_TRACE(c.name);
        // The move is searched for as bytes, and the text runs from just after it up to the next
        // escape byte.
        const qsizetype at = c.job.indexOf(move(c.row, c.column));
        ASSERT_GE(at, 0);
        const QByteArray from = c.job.mid(at + move(c.row, c.column).size());
        EXPECT_EQ(from.left(from.indexOf('\033')).toStdString(), c.text.toStdString());
    }

    // On continuous forms the filer's lines stop before the rents (1099-MISC) and the winnings
    // (W-2G); the recipient's name stops at 32 letters.
    const QList<QByteArray> miscLines = jobOf(misc, "dot matrix", "").split('\n');
    ASSERT_GT(miscLines.size(), 15);
    EXPECT_EQ(miscLines.at(2), "      Weissenfels Grosshandel Strassen\r");
    // The filer street stops short of column 41, where the rents "    1500.00" begin.
    EXPECT_EQ(miscLines.at(3), "      GROSSE STRASSE 1, WEISSENFELSER       1500.00\r");
    EXPECT_EQ(miscLines.at(14), "      Weissenfels Grosshandel Strassen\r");
    const QList<QByteArray> w2gLines = jobOf(w2g, "dot matrix", "").split('\n');
    ASSERT_GT(w2gLines.size(), 3);
    // The W-2G filer line keeps 28 letters from column 5, followed by blanks.
    EXPECT_EQ(w2gLines.at(2).left(35), "    Weissenfels Grosshandel Stra   ");
}

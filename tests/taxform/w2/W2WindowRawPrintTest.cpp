// The W-2 window's raw print jobs: W-2s and the W-3 on dot-matrix continuous forms (one and two
// forms wide, column offsets, alignment samples) and on PCL laser printers (preprinted Copy A
// with its offsets, the 4-UP sheet, the W-3), each job's bytes read back from a FILE: printer.
#include "taxform/TaxFormFixture.h"

#include "common/DialogRunner.h"
#include "platform/PclOverlayFile.h"
#include "platform/PrinterList.h"
#include "platform/RawSpooler.h"
#include "print/LaserPrintDialog.h"
#include "support/ValueControls.h"
#include "taxform/w2/W2Window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <map>

namespace {

// A dot-matrix line: each text at its 1-based column, ended by CR LF.
QByteArray dotLine(std::initializer_list<std::pair<int, QString>> items = {})
{
    QByteArray line;
    for (const auto& [column, text] : items) {
        line += QByteArray(std::max(0, column - 1 - int(line.size())), ' ');
        line += text.toLatin1();
    }
    return line + "\r\n";
}

// An amount as the masks print it: right-aligned in the mask's width.
QString amount(int width, const char* digits)
{
    return QString::fromLatin1(digits).rightJustified(width);
}

// The cursor move of a laser position: row and column (tenths of an inch, sent as 300-dpi
// dots) as single-precision values widened, with up to 15 significant digits.
QByteArray move(float row, float column)
{
    return "\033&a" + QByteArray::number(double(row), 'g', 15) + "R\033*p" +
           QByteArray::number(double(column) * 30, 'g', 15) + "X";
}

struct At
{
    float row;
    float column;
    QString text;
};

// The laser items, each moved by the offsets of the page.
QByteArray laserItems(const std::vector<At>& items, float rowAdjust, float columnAdjust)
{
    QByteArray bytes;
    for (const At& at : items)
        bytes += move(at.row + rowAdjust, at.column + columnAdjust) + at.text.toLatin1();
    return bytes;
}

const QByteArray textFont = "\033(11U\033(s0p12h12v0s0b3T";
const QByteArray smallFont = "\033(8U\033(s0p16.67h8.5v0s0b0T";
const QByteArray sixLinesAnInch = "\033E\033&l1x2a0o0e66F\033&a0L\033&l8C";

class W2RawPrintTest : public TaxFormTest
{
protected:
    W2RawPrintTest()
    {
        SetEntryWindowFactory(ftW2, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new TW2Window(descriptor);
        });
        PrinterList::instance().setSystemPrintersEnabled(false);
        PrinterEntry file;
        file.name = QStringLiteral("Bytes");
        file.kind = PrinterEntry::Kind::File;
        PrinterList::instance().addEntry(file);
        // Each job goes to a file named after its title.
        RawSpooler::setFileQuestion([this](const QString& title) {
            QString name = title;
            name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
            return env.path(QStringLiteral("jobs/") + name + QStringLiteral(".prn"));
        });
        QDir().mkpath(env.path("jobs"));
        Preferences& prefs = ctx().prefs;
        prefs.LaserForm = prefs.DotForm = QStringLiteral("Bytes");
        prefs.SuppressZero = true;
        prefs.AutoRelease = true;
        prefs.W2Width = 1;
        prefs.W2Offset = 0;
        ctx().SoftFontsPending = false;
        // The overlays the build draws, installed with the program.
        const QString forms = ctx().folders.AppFolder + "/FORMS/2010";
        QDir().mkpath(forms);
        const QDir built(QCoreApplication::applicationDirPath() + "/FORMS/2010");
        for (const QString& name : built.entryList({QStringLiteral("*.OVR")}))
            QFile::copy(built.filePath(name), forms + QLatin1Char('/') + name);
        dm->Client.setIndexName("CLIENT");
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        const auto set = [this](const char* field, const char* value) {
            dm->Client.fieldByName(field).setAsString(value);
        };
        set("Name1", "ACME WIDGET CORPORATION");
        set("Street1", "100 INDUSTRIAL PKWY");
        set("City", "TRENTON");
        set("State", "NJ");
        set("Zip", "08601");
        set("TINType", "EIN");
        set("TIN", "361234567");
        set("W2TypeOfEmployer", "R");
        set("Contact", "PAT DOE");
        set("Telephone", "609-555-1212");
        set("EMail", "PAT@ACME.COM");
        dm->Client.post();
    }
    ~W2RawPrintTest() override
    {
        closeAll();
        SetEntryWindowFactory(ftW2, nullptr);
        RawSpooler::setFileQuestion(nullptr);
        PrinterList::instance().clearEntries();
    }

    // John: most boxes, a box-12 code without amount, a reissued statement.
    void addJohn()
    {
        addW2([](Table& w2) {
            const auto set = [&w2](const char* field, const char* value) {
                w2.fieldByName(field).setAsString(value);
            };
            const auto money = [&w2](const char* field, qint64 cents) {
                w2.fieldByName(field).setAsMoney(Money::fromCents(cents));
            };
            set("TIN", "123456789");
            set("FirstName", "JOHN");
            set("MiddleInitial", "Q");
            set("LastName", "PUBLIC");
            set("Control", "C123");
            money("Wages", 5000000);
            money("Federal", 600000);
            money("SSWages", 5000000);
            money("SSTax", 310000);
            money("MDWages", 5000000);
            money("MDTax", 72500);
            set("B12Code1", "D");
            money("B12Amt1", 70000);
            set("B12Code2", "DD");
            w2.fieldByName("RetirementPlan").setAsBool(true);
            set("B14Line1", "NJ SDI 61.50");
            set("State1", "NJ");
            money("State1Wages", 5000000);
            money("State1Tax", 120000);
            set("Local1", "NEWARKC");
            w2.fieldByName("Reissue").setAsBool(true);
        });
    }
    void addMary()
    {
        addW2([](Table& w2) {
            w2.fieldByName("TIN").setAsString("987654321");
            w2.fieldByName("FirstName").setAsString("MARY");
            w2.fieldByName("LastName").setAsString("SMITH");
            w2.fieldByName("Wages").setAsMoney(Money::fromCents(2500025));
            w2.fieldByName("State1").setAsString("NY");
            w2.fieldByName("State1Wages").setAsMoney(Money::fromCents(2500025));
        });
    }
    void addW2(const std::function<void(Table&)>& fill)
    {
        dm->EnsureFormTable("T0W2", QString());
        dm->EnsureFormTable("T0W2", "1001");
        Table w2(dm->CurrentYear(), "T0W21001");
        w2.open();
        w2.append();
        w2.fieldByName("Id").setAsString("1001");
        w2.fieldByName("TINType").setAsString("SSN");
        w2.fieldByName("Street").setAsString("12 ELM STREET");
        w2.fieldByName("City").setAsString("NEWARK");
        w2.fieldByName("State").setAsString("NJ");
        w2.fieldByName("Zip").setAsString("07102");
        w2.fieldByName("Summary").setAsBool(true);
        fill(w2);
        w2.post();
    }

    int printedCount()
    {
        Table w2(dm->CurrentYear(), "T0W21001");
        w2.open();
        int n = 0;
        for (w2.first(); !w2.eof(); w2.next())
            n += w2.fieldByName("Printed").asBool() ? 1 : 0;
        return n;
    }

    // The job whose title ends as given.
    QByteArray job(const QString& ending)
    {
        const QStringList files = QDir(env.path("jobs")).entryList({"*" + ending + ".prn"});
        QFile file(env.path("jobs/" + files.value(0)));
        return files.size() == 1 && file.open(QIODevice::ReadOnly)
                   ? file.readAll()
                   : "<jobs: " + QDir(env.path("jobs")).entryList().join(' ').toUtf8() + ">";
    }

    // Opens the W-2 window and runs Print Forms with the dialog driven by `drive`; returns
    // the dialog's last message.
    template <typename Dialog> QString printForms(const std::function<void(Dialog&)>& drive)
    {
        if (!qobject_cast<TW2Window*>(TTaxChild::Instance(ftW2))) {
            EXPECT_TRUE(open(ftW2));
        }
        QString message;
        ScopedDialogHook options(Dialog::staticMetaObject.className(), [&](QDialog& d) {
            auto& dialog = static_cast<Dialog&>(d);
            drive(dialog);
            message = dialog.lbMessage->text();
            return int(QDialog::Rejected);
        });
        EXPECT_TRUE(runCommand([&] {
            qobject_cast<TW2Window*>(TTaxChild::Instance(ftW2))->muMainFilePrintFormsClick();
        }));
        return message;
    }

    static QList<QByteArray> lines(const QByteArray& bytes) { return bytes.split('\n'); }

    // Every job written so far, by the file it went to after `kind`; the files are then
    // cleared away.
    void takeJobs(const QString& kind, std::map<QString, QByteArray>& jobs)
    {
        QDir folder(env.path("jobs"));
        for (const QString& name : folder.entryList({"*.prn"})) {
            QFile file(folder.filePath(name));
            jobs[kind + name] = file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>";
            file.close();
            folder.remove(name);
        }
    }

    // The dot-matrix W-2s and W-3, and the laser Copy A, 4-UP sheet and W-3 on preprinted
    // stock: every raw job of the window.
    std::map<QString, QByteArray> printEveryRawJob()
    {
        std::map<QString, QByteArray> jobs;
        ctx().prefs.ConfigLGD = "D";
        printForms<TDotMatrixDlg>([](TDotMatrixDlg& dialog) {
            dialog.chForms->click();
            dialog.bPrint->click();
            dialog.chSummary->click();
            dialog.bPrint->click();
        });
        closeAll();
        takeJobs("dot matrix ", jobs);
        ctx().prefs.ConfigLGD = "L";
        for (TLaserDlg::Box copy : {TLaserDlg::A, TLaserDlg::FourUp, TLaserDlg::Summary})
            printForms<TLaserDlg>([copy](TLaserDlg& dialog) {
                dialog.box(copy)->click();
                if (copy == TLaserDlg::FourUp)
                    dialog.box(TLaserDlg::Preprinted)->click();
                dialog.bPrint->click();
            });
        closeAll();
        takeJobs("laser ", jobs);
        return jobs;
    }
};

// The standard layout on 1-wide stock: each value at the line and column of its box; an odd
// W-2 is followed by a blank form, so the next job starts at the top of a page.
TEST_F(W2RawPrintTest, DotMatrixOneWidePutsEachValueOnItsLineAndColumn)
{
    addJohn();
    ctx().prefs.ConfigLGD = "D";
    const QString message = printForms<TDotMatrixDlg>([](TDotMatrixDlg& dialog) {
        EXPECT_EQ(dialog.lbGeneralInfo->text(), "1-Wide, Column offset = 0");
        dialog.chForms->click();
        dialog.chMarkPrinted->setChecked(true);
        dialog.bPrint->click();
    });
    EXPECT_EQ(message, "Total forms printed: 1");
    EXPECT_EQ(printedCount(), 1);
    QByteArray expected =
        dotLine({{26, "123-45-6789"}}) + dotLine() +
        dotLine({{20, "36-1234567"}, {47, amount(15, "50000.00")}, {64, amount(15, "6000.00")}}) +
        dotLine() +
        dotLine({{7, "ACME WIDGET CORPORATION"},
                 {47, amount(15, "50000.00")},
                 {64, amount(15, "3100.00")}}) +
        dotLine({{7, "100 INDUSTRIAL PKWY"}}) +
        dotLine(
            {{7, "TRENTON NJ 08601"}, {47, amount(15, "50000.00")}, {64, amount(15, "725.00")}}) +
        dotLine({{7, ""}}) + dotLine({{7, ""}}) + dotLine() + dotLine({{20, "C123"}}) + dotLine() +
        dotLine({{7, "JOHN Q"}, {26, "PUBLIC"}, {44, ""}, {66, "D"}, {69, amount(11, "700.00")}}) +
        dotLine() + dotLine({{7, "12 ELM STREET"}, {54, "X"}, {66, "DD"}}) + dotLine({{7, ""}}) +
        dotLine({{7, "NEWARK NJ 07102"}, {48, "NJ SDI 61.50"}, {66, ""}}) +
        dotLine({{7, ""}, {48, ""}}) + dotLine({{48, ""}, {66, ""}}) +
        dotLine({{49, "** REISSUED **"}}) + dotLine() +
        dotLine({{7, "NJ"},
                 {12, ""},
                 {28, amount(11, "50000.00")},
                 {40, amount(10, "1200.00")},
                 {74, "NEWARKC"}}) +
        dotLine() + dotLine({{7, ""}, {12, ""}, {74, ""}});
    for (int line = 25; line <= 66; ++line)
        expected += dotLine();
    EXPECT_EQ(job("W2_1001"), expected);
}

// Two forms wide the left form has a layout of its own and the standard one moves 54 columns
// right; its masks and the locality width follow the column offset, which moves every column.
TEST_F(W2RawPrintTest, DotMatrixStockWidthAndOffsetMoveTheColumns)
{
    addJohn();
    ctx().prefs.ConfigLGD = "D";
    struct Case
    {
        const char* name;
        int width, offset, line;
        QByteArray expected;
    };
    const Case cases[] = {
        {"1-wide, offset 3", 1, 3, 3,
         dotLine({{17, "36-1234567"}, {44, amount(15, "50000.00")}, {61, amount(15, "6000.00")}})},
        {"2-wide SSNs", 2, 0, 1,
         dotLine({{12, "123-45-6789"},
                  {24, amount(14, "50000.00")},
                  {39, amount(14, "6000.00")},
                  {80, "123-45-6789"}})},
        {"2-wide right form's wages", 2, 0, 3,
         dotLine({{7, "36-1234567"},
                  {24, amount(14, "50000.00")},
                  {39, amount(14, "3100.00")},
                  {74, "36-1234567"},
                  {101, amount(14, "50000.00")},
                  {118, amount(14, "6000.00")}})},
        {"2-wide box 12 and the employer", 2, 0, 11,
         dotLine({{4, "TRENTON NJ 08601"}, {40, " D"}, {42, amount(11, "700.00")}, {74, "C123"}})},
        {"2-wide locality cut to 4", 2, 0, 22,
         dotLine({{4, ""},
                  {9, ""},
                  {40, "** REISSUED **"},
                  {61, "NJ"},
                  {66, ""},
                  {82, amount(11, "50000.00")},
                  {94, amount(10, "1200.00")},
                  {128, "NEWA"}})},
        {"2-wide offset 2 box 12 mask", 2, 2, 13,
         dotLine({{13, "C123"},
                  {38, "DD"},
                  {59, "JOHN Q"},
                  {78, "PUBLIC"},
                  {96, ""},
                  {118, "D"},
                  {121, amount(11, "700.00")}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx().prefs.W2Width = c.width;
        ctx().prefs.W2Offset = c.offset;
        QFile::remove(env.path("jobs/W2_1001.prn"));
        printForms<TDotMatrixDlg>([](TDotMatrixDlg& dialog) {
            dialog.chForms->click();
            dialog.bPrint->click();
        });
        EXPECT_EQ(lines(job("W2_1001")).value(c.line - 1) + '\n', c.expected);
    }
}

TEST_F(W2RawPrintTest, DotMatrixRefusesAStockWidthOtherThanOneOrTwo)
{
    addJohn();
    ctx().prefs.ConfigLGD = "D";
    ctx().prefs.W2Width = 3;
    ASSERT_TRUE(open(ftW2));
    ScriptedPrompter prompts;
    prompts.expect("Error", "Invalid width specified for Form W-2.", {IDOK}, IDOK);
    bool shown = false;
    ScopedDialogHook options("TDotMatrixDlg", [&](QDialog&) {
        shown = true;
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(runCommand(
        [] { qobject_cast<TW2Window*>(TTaxChild::Instance(ftW2))->muMainFilePrintFormsClick(); }));
    EXPECT_FALSE(shown);
}

// The W-3 on its 66-line page: the W-2s marked for the W-3, two states as "X" without an id.
TEST_F(W2RawPrintTest, DotMatrixW3PrintsTheTotalsOfTheMarkedW2s)
{
    addJohn();
    addMary();
    ctx().prefs.ConfigLGD = "D";
    const QString message = printForms<TDotMatrixDlg>([](TDotMatrixDlg& dialog) {
        dialog.chSummary->click();
        dialog.bPrint->click();
    });
    EXPECT_EQ(message, "Transmittal W-3 is complete and is now printing");
    QByteArray expected =
        dotLine() + dotLine() +
        dotLine({{18, "X"}, {42, amount(14, "75000.25")}, {64, amount(14, "6000.00")}}) +
        dotLine() + dotLine({{42, amount(14, "50000.00")}, {64, amount(14, "3100.00")}}) +
        dotLine() +
        dotLine({{12, "2"}, {27, ""}, {42, amount(14, "50000.00")}, {64, amount(14, "725.00")}}) +
        dotLine() + dotLine({{15, "36-1234567"}}) + dotLine() +
        dotLine({{8, "ACME WIDGET CORPORATION"}}) + dotLine() +
        dotLine({{8, ""}, {64, amount(14, "700.00")}}) + dotLine({{8, "100 INDUSTRIAL PKWY"}}) +
        dotLine({{8, ""}, {40, ""}}) + dotLine({{8, "TRENTON NJ 08601"}}) + dotLine() + dotLine() +
        dotLine({{15, ""}}) + dotLine() +
        dotLine({{9, "X"}, {15, ""}, {42, amount(14, "75000.25")}, {64, amount(14, "1200.00")}}) +
        dotLine() + dotLine() + dotLine() + dotLine({{8, "PAT DOE"}, {41, "609 555-1212"}}) +
        dotLine() + dotLine({{8, "PAT@ACME.COM"}, {41, QString(12, ' ')}});
    for (int line = 28; line <= 66; ++line)
        expected += dotLine();
    EXPECT_EQ(job("W_3_1001"), expected);
    EXPECT_EQ(printedCount(), 0);
}

// Alignment prints the samples of X characters and nines, and stores nothing.
TEST_F(W2RawPrintTest, DotMatrixAlignmentPrintsSamplesAndStoresNothing)
{
    addJohn();
    ctx().prefs.ConfigLGD = "D";
    printForms<TDotMatrixDlg>([](TDotMatrixDlg& dialog) {
        dialog.chSummary->click();
        dialog.chAlignment->click();
        dialog.bPrint->click();
        dialog.chForms->click();
        dialog.bPrint->click();
    });
    const QList<QByteArray> w3 = lines(job("W_3_1001"));
    EXPECT_EQ(
        w3.value(2) + '\n',
        dotLine({{18, "X"}, {42, amount(14, "99999999.99")}, {64, amount(14, "99999999.99")}}));
    EXPECT_EQ(w3.value(6) + '\n', dotLine({{12, "9999999"},
                                           {27, ""},
                                           {42, amount(14, "99999999.99")},
                                           {64, amount(14, "99999999.99")}}));
    EXPECT_EQ(w3.value(20) + '\n', dotLine({{9, "XX"},
                                            {15, "XXXXXXXXXXXXXXX"},
                                            {42, amount(14, "99999999.99")},
                                            {64, amount(14, "99999999.99")}}));
    const QList<QByteArray> w2 = lines(job("W2_1001"));
    EXPECT_EQ(w2.size(), 34); // one sample of 33 lines
    EXPECT_EQ(w2.value(0) + '\n', dotLine({{26, "000-00-0000"}}));
    EXPECT_EQ(w2.value(12) + '\n', dotLine({{7, "XXXXXXXXXXXXXXX X"},
                                            {26, "XXXXXXXXXXXXXXXXX"},
                                            {44, ""},
                                            {47, amount(15, "9999.99")},
                                            {66, "X"},
                                            {69, amount(11, "9999.99")}}));
    EXPECT_EQ(w2.value(21) + '\n', dotLine({{7, "NJ"},
                                            {12, ""},
                                            {28, amount(11, "9999.99")},
                                            {40, amount(10, "9999.99")},
                                            {51, amount(11, "9999.99")},
                                            {63, amount(10, "9999.99")},
                                            {74, "XXXXXXX"}}));
    Table table(dm->CurrentYear(), "T0W21001");
    table.open();
    EXPECT_EQ(table.recordCount(), 1);
}

// Copy A on preprinted stock: the page set-up, every position moved by the Copy A offsets, the
// upper form's values at their rows; the page ejected after the copy; the W-2 marked.
TEST_F(W2RawPrintTest, LaserCopyAPutsEachValueAtItsRowAndColumn)
{
    addJohn();
    ctx().prefs.ConfigLGD = "L";
    ctx().prefs.RowOffset[ftW2] = 0.5;
    ctx().prefs.ColOffset[ftW2] = 2;
    ctx().prefs.RowOffset[ftW3] = -1;
    const QString message = printForms<TLaserDlg>([](TLaserDlg& dialog) {
        dialog.box(TLaserDlg::A)->click();
        dialog.chMarkPrinted->setChecked(true);
        dialog.bPrint->click();
    });
    EXPECT_EQ(message, "Total returns printed for each designated form: 1");
    EXPECT_EQ(printedCount(), 1);
    const std::vector<At> items = {
        {3.65f, 21, "123-45-6789"},
        {5.65f, 18, "36-1234567"},
        {5.75f, 45, amount(14, "50000.00")},
        {5.75f, 62, amount(14, "6000.00")},
        {7.65f, 5, "ACME WIDGET CORPORATION"},
        {8.65f, 5, "100 INDUSTRIAL PKWY"},
        {9.65f, 5, "TRENTON NJ 08601"},
        {10.65f, 5, ""},
        {11.65f, 5, ""},
        {7.75f, 45, amount(14, "50000.00")},
        {7.75f, 62, amount(14, "3100.00")},
        {9.75f, 45, amount(14, "50000.00")},
        {9.75f, 62, amount(14, "725.00")},
        {11.75f, 45, ""},
        {11.75f, 62, ""},
        {13.5f, 18, "C123"},
        {13.75f, 45, ""},
        {13.75f, 62, ""},
        {15.65f, 5, "JOHN Q"},
        {15.65f, 22, "PUBLIC"},
        {15.65f, 40.5f, ""},
        {15.75f, 45, ""},
        {15.75f, 63, "D"},
        {15.75f, 66, amount(11, "700.00")},
        {17.75f, 51, "X"},
        {17.75f, 63, "DD"},
        {17.9f, 5, "12 ELM STREET"},
        {18.9f, 5, ""},
        {18.9f, 5, "NEWARK NJ 07102"}, // no second street line: the city closes up
        {19.75f, 45, "NJ SDI 61.50"},
        {19.75f, 63, ""},
        {19.9f, 5, ""},
        {20.75f, 45, ""},
        {21.75f, 45, ""},
        {21.75f, 63, ""},
        {22.75f, 45, "** REISSUED **"},
        {24.65f, 3.5f, "NJ"},
        {24.65f, 8, ""},
        {24.65f, 25, amount(11, "50000.00")},
        {24.65f, 37, amount(10, "1200.00")},
        {24.65f, 48, ""},
        {24.65f, 60, ""},
        {24.65f, 71, "NEWARKC"},
        {26.55f, 3.5f, ""},
        {26.55f, 8, ""},
        {26.55f, 25, ""},
        {26.55f, 37, ""},
        {26.55f, 48, ""},
        {26.55f, 60, ""},
        {26.55f, 71, ""},
    };
    const QByteArray expected =
        sixLinesAnInch + move(0.5f, 2) + textFont + laserItems(items, 0.5f, 2) + "\033E";
    EXPECT_EQ(job("_Preprinted_"), expected);
}

// The 4-UP sheet on preprinted stock: eight lines an inch, the small font, the same W-2 in the
// four quadrants; the employer block starts a row higher only with five lines.
TEST_F(W2RawPrintTest, Laser4UpWritesTheW2InFourQuadrants)
{
    addJohn();
    ctx().prefs.ConfigLGD = "L";
    printForms<TLaserDlg>([](TLaserDlg& dialog) {
        dialog.box(TLaserDlg::FourUp)->click();
        dialog.box(TLaserDlg::Preprinted)->click();
        dialog.bPrint->click();
    });
    const QByteArray bytes = job("_4UP_");
    // The registration moves the sheet 0.07 inch left: its forms keep inside the margins.
    EXPECT_TRUE(bytes.startsWith("\033E\033&l1x-50u2a0o0e66f6C\033&a0L" + move(0, 0) + smallFont));
    for (const auto& [r, c] : {std::pair{0.0f, 0.0f}, {0.0f, 41.9f}, {44.0f, 0.0f}, {44, 41.9f}}) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(bytes.contains(move(r + 19, c + 3) + "JOHN Q PUBLIC"));
        EXPECT_TRUE(bytes.contains(move(r + 4.9f, c + 15) + amount(12, "50000.00").toLatin1()));
        EXPECT_TRUE(bytes.contains(move(r + 11.9f, c + 3) + "ACME WIDGET CORPORATION" +
                                   move(r + 12.9f, c + 3) + "100 INDUSTRIAL PKWY" +
                                   move(r + 13.9f, c + 3) + "TRENTON NJ 08601"));
        EXPECT_TRUE(bytes.contains(move(r + 18, c + 25) + "REISSUED STATEMENT"));
    }
    EXPECT_TRUE(bytes.endsWith("\033E"));
}

// The W-3 on its own page at the summary offsets, from the W-2s marked for it.
TEST_F(W2RawPrintTest, LaserW3PutsTheTotalsAtTheirRows)
{
    addJohn();
    addMary();
    ctx().prefs.ConfigLGD = "L";
    ctx().prefs.RowOffset[ftW2] = 3;
    ctx().prefs.RowOffset[ftW3] = 1;
    ctx().prefs.ColOffset[ftW3] = -1;
    const QString message = printForms<TLaserDlg>([](TLaserDlg& dialog) {
        EXPECT_EQ(dialog.box(TLaserDlg::Summary)->text(), "&Summary W-3");
        dialog.box(TLaserDlg::Summary)->click();
        dialog.bPrint->click();
    });
    EXPECT_EQ(message, "Transmittal W-3 is complete and is now printing");
    const std::vector<At> items = {
        {5.6f, 13.75f, "X"},
        {5.8f, 40, amount(14, "75000.25")},
        {5.8f, 61, amount(14, "6000.00")},
        {7.8f, 40, amount(14, "50000.00")},
        {7.8f, 61, amount(14, "3100.00")},
        {9.8f, 8, "2"},
        {9.8f, 22, ""},
        {9.8f, 40, amount(14, "50000.00")},
        {9.8f, 61, amount(14, "725.00")},
        {11.8f, 12, "36-1234567"},
        {11.8f, 40, ""},
        {11.8f, 61, ""},
        {13.8f, 3, "ACME WIDGET CORPORATION"},
        {13.8f, 40, ""},
        {13.8f, 61, ""},
        {15.7f, 3, ""},
        {15.8f, 40, ""},
        {15.8f, 61, amount(14, "700.00")},
        {17.1f, 3, "100 INDUSTRIAL PKWY"},
        {17.8f, 35, ""},
        {17.8f, 61, ""},
        {18.1f, 3, ""},
        {19.1f, 3, "TRENTON NJ 08601"},
        {19.8f, 40, ""},
        {21.8f, 12, ""},
        {23.8f, 5, "X"},
        {23.8f, 12, ""},
        {23.8f, 40, amount(14, "75000.25")},
        {23.8f, 61, amount(14, "1200.00")},
        {25.8f, 40, ""},
        {25.8f, 61, ""},
        {27.8f, 4, "PAT DOE"},
        {27.8f, 37.5f, "609 555-1212"},
        {29.8f, 4, "PAT@ACME.COM"},
        {29.8f, 37.5f, QString(12, ' ')},
    };
    // The page's home, moved left by the offset, stays at the page's left edge.
    const QByteArray expected =
        sixLinesAnInch + move(1, 0) + textFont + laserItems(items, 1, -1) + "\033E";
    EXPECT_EQ(job("W_3_1001"), expected);
    EXPECT_FALSE(job("W_3_1001").contains("\033*p-"));
}

// The plain-paper copies: every page starts with the copy's overlay, which brings its own page
// set-up, so the Copy A offsets move nothing; two W-2s share a page of Copy B, the 4-UP sheet
// takes one W-2 a page in the small font.
TEST_F(W2RawPrintTest, LaserPlainPaperPagesStartWithTheCopysOverlay)
{
    addJohn();
    addMary();
    ctx().prefs.ConfigLGD = "L";
    ctx().prefs.RowOffset[ftW2] = 3;
    ctx().prefs.ColOffset[ftW2] = 2;
    struct Case
    {
        const char* name;
        TLaserDlg::Box copy;
        const char* overlay;
        const char* job;
        QByteArray font;
        float maryRow; // where Mary's SSN starts: the lower slot or the next page
        float ssnRow, ssnColumn;
        int pages;
    };
    const Case cases[] = {
        {"Copy B", TLaserDlg::B, "W2B.OVR", "_B_", textFont, 33 + 3.65f, 3.65f, 21, 1},
        {"4-UP", TLaserDlg::FourUp, "W24UP.OVR", "_4UP_", smallFont, 5.25f, 5.25f, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile overlayFile(ctx().folders.AppFolder + "/FORMS/2010/" + c.overlay);
        ASSERT_TRUE(overlayFile.open(QIODevice::ReadOnly));
        const QByteArray overlay = PclOverlayFile::decode(overlayFile.readAll());
        ASSERT_TRUE(overlay.startsWith("\033E\033&l1x"));
        printForms<TLaserDlg>([&c](TLaserDlg& dialog) {
            dialog.box(c.copy)->click();
            dialog.bPrint->click();
        });
        const QByteArray bytes = job(c.job);
        EXPECT_TRUE(bytes.startsWith(overlay + c.font));
        EXPECT_EQ(bytes.count(overlay), c.pages);
        EXPECT_EQ(bytes.count("\033E"), overlay.count("\033E") * c.pages + 1); // no page set-up
        EXPECT_TRUE(bytes.contains(move(c.ssnRow, c.ssnColumn) + "123-45-6789"));
        EXPECT_TRUE(bytes.contains(move(c.maryRow, c.ssnColumn) + "987-65-4321"));
        EXPECT_TRUE(bytes.endsWith("\033E"));
    }
}

// A value's control characters (a restored backup or an import keeps them) never control the
// printer: every raw job of W-2s and W-3 whose texts hold one sends the control bytes of the
// same job of plain texts: the job of a blank in each control character's place.
TEST_F(W2RawPrintTest, AValuesControlCharactersReachNoJobAsControls)
{
    const auto fill = [this](QChar control) {
        const auto with = [control](const char* left, const char* right) {
            return WithControl(control, left, right);
        };
        dm->Client.edit();
        dm->Client.fieldByName("Name1").setAsString(with("ACME", "WIDGET CORP"));
        dm->Client.fieldByName("Name2").setAsString(with("DIV", "2"));
        dm->Client.fieldByName("Street1").setAsString(with("100", "(s3B PKWY"));
        dm->Client.fieldByName("Street2").setAsString(with("SUITE", "5"));
        dm->Client.fieldByName("City").setAsString(with("TREN", "TON"));
        dm->Client.fieldByName("Contact").setAsString(with("PAT", "DOE"));
        dm->Client.fieldByName("EMail").setAsString(with("PAT", "@ACME.COM"));
        dm->Client.post();
        Table w2(dm->CurrentYear(), "T0W21001");
        w2.open();
        for (w2.first(); !w2.eof(); w2.next()) {
            w2.edit();
            w2.fieldByName("FirstName").setAsString(with("JO", "HN"));
            w2.fieldByName("LastName").setAsString(with("PUB", "LIC"));
            w2.fieldByName("Street").setAsString(with("12", "ELM ST"));
            w2.fieldByName("Street2").setAsString(with("APT", "4"));
            w2.fieldByName("City").setAsString(with("NEW", "ARK"));
            w2.fieldByName("Control").setAsString(with("C1", "23"));
            w2.fieldByName("B14Line1").setAsString(with("NJ", "SDI"));
            w2.fieldByName("Local1").setAsString(with("NEW", "ARK"));
            w2.post();
        }
        w2.first();
        EXPECT_EQ(w2.fieldByName("FirstName").asString(), with("JO", "HN")) << "stored whole";
    };
    addJohn();
    addMary();
    ExpectNoValueControlReachesAJob(
        fill, [this] { return printEveryRawJob(); }, 5);
}

// The employer's line of the dot-matrix W-2 is cut to its box in the letters it prints, so the
// amounts of boxes 3 and 4 keep their columns and no line runs past the form; a word in
// capitals prints its sharp s as SS.
TEST_F(W2RawPrintTest, DotMatrixEmployerLinesKeepTheirBoxesInTheLettersPrinted)
{
    dm->Client.edit();
    dm->Client.fieldByName("Name1").setAsString(
        "Wei\u00DFenfels Gro\u00DFhandel Stra\u00DFenbau \u00C4\u00DF\u00DF GmbH");
    dm->Client.fieldByName("Street1").setAsString("GRO\u00DFE STRA\u00DFE 12");
    dm->Client.fieldByName("City").setAsString("Wei\u00DFenfels-Gro\u00DFkorbetha");
    dm->Client.post();
    addJohn();
    ctx().prefs.ConfigLGD = "D";
    printForms<TDotMatrixDlg>([](TDotMatrixDlg& dialog) {
        dialog.chForms->click();
        dialog.bPrint->click();
    });
    const QList<QByteArray> w2 = lines(job("W2_1001"));
    ASSERT_GT(w2.size(), 8);
    // The name as held runs to the field's 40 characters, as Weissenfels 45 letters.
    EXPECT_EQ(w2.value(4) + '\n', dotLine({{7, "Weissenfels Grosshandel Strassenbau ASSS"},
                                           {47, amount(15, "50000.00")},
                                           {64, amount(15, "3100.00")}}));
    EXPECT_EQ(w2.value(5) + '\n', dotLine({{7, "GROSSE STRASSE 12"}}));
    EXPECT_EQ(w2.value(6) + '\n', dotLine({{7, "Weissenfels-Grosskorbetha NJ 08601"},
                                           {47, amount(15, "50000.00")},
                                           {64, amount(15, "725.00")}}));
    for (const QByteArray& line : w2)
        EXPECT_LE(line.size(), 81) << line.toStdString(); // 80 columns and the CR
}

} // namespace

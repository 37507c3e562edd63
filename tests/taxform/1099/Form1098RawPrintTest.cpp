// The 1098-C on the dot-matrix printer: one return a sheet of 66 lines, its marks "XXX", the
// No box of 6a marked while 6a is clear.
#include "taxform/TaxFormFixture.h"

#include "common/DialogRunner.h"
#include "core/TinFormat.h"
#include "platform/PclOverlayFile.h"
#include "platform/PrinterList.h"
#include "platform/RawSpooler.h"
#include "print/LaserPrintDialog.h"
#include "taxform/1099/Form1099Window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <map>

namespace {

// The cursor move of a laser position: the row, and the column in 300-dpi dots, both as the
// widened single-precision value with up to 15 significant digits.
QByteArray move(double row, double column)
{
    // The value goes through float before widening, so a row of 16.9 prints as 16.8999996185303. A
    // column of 3 becomes 3 × 30 = 90 dots, giving "\033&a16.8999996185303R\033*p90X".
    const auto number = [](double v) { return QByteArray::number(double(float(v)), 'g', 15); };
    return "\033&a" + number(row) + "R\033*p" +
           QByteArray::number(double(float(column)) * 30, 'g', 15) + "X";
}

// Print jobs go to a single file printer, one .prn file for each job, and client 1001 is a
// complete EIN filer with an address.
class Form1098RawPrintTest : public TaxFormTest
{
protected:
    Form1098RawPrintTest()
    {
        SetEntryWindowFactory(
            ft1098C, [](const TFormDescriptor& d) -> TTaxChild* { return new T1099Window(d); });
        // With system printers off, "Bytes" is the only entry the print dialogs can offer.
        PrinterList::instance().setSystemPrintersEnabled(false);
        PrinterEntry file;
        file.name = QStringLiteral("Bytes");
        file.kind = PrinterEntry::Kind::File;
        PrinterList::instance().addEntry(file);
        // Each job goes to a file named after its title.
        RawSpooler::setFileQuestion([this](const QString& title) {
            QString name = title;
            // Each run of characters that are not letters or digits becomes one underscore, so a
            // title's words turn into the "_B_" or "_Preprinted_" parts that job() searches for.
            name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
            return env.path(QStringLiteral("jobs/") + name + QStringLiteral(".prn"));
        });
        QDir().mkpath(env.path("jobs"));
        Preferences& prefs = ctx().prefs;
        // Both the laser and the dot-matrix settings point at the file printer.
        prefs.LaserForm = prefs.DotForm = QStringLiteral("Bytes");
        prefs.SuppressZero = true;
        prefs.TruncateSSN = false;
        prefs.AutoRelease = true;
        ctx().SoftFontsPending = false;
        // The overlays the build draws, installed with the program.
        const QString forms = ctx().folders.AppFolder + "/FORMS/2010";
        QDir().mkpath(forms);
        const QDir built(QCoreApplication::applicationDirPath() + "/FORMS/2010");
        // QFile::copy does not overwrite a file that already exists, so overlays already in the
        // app folder are left as they are.
        for (const QString& name : built.entryList({QStringLiteral("*.OVR")}))
            QFile::copy(built.filePath(name), forms + QLatin1Char('/') + name);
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
    // Teardown undoes the constructor: windows, factory, file question and printer entries.
    ~Form1098RawPrintTest() override
    {
        closeAll();
        SetEntryWindowFactory(ft1098C, nullptr);
        RawSpooler::setFileQuestion(nullptr);
        PrinterList::instance().clearEntries();
    }

    // A donation of a sold vehicle, with every mark of the 66-line form.
    void addDonation(const QString& name)
    {
        dm->EnsureFormTable("T00X", QString());
        dm->EnsureFormTable("T00X", "1001");
        {
            Table returns(dm->CurrentYear(), "T00X1001");
            returns.open();
            returns.append();
            const std::pair<const char*, QVariant> values[] = {
                {"Id", "1001"},
                {"TINType", "SSN"},
                {"TIN", "123456789"},
                {"Name1", name},
                {"Street", "12 ELM STREET"},
                {"City", "CHAMPAIGN"},
                {"State", "IL"},
                {"Zip", "61820"},
                {"Box1", QDate(2010, 3, 15)},
                {"Box2", "2004 FORD TAURUS"},
                {"Box3", "VIN-1"},
                {"Box4a", true},
                {"Box4b", QDate(2010, 6, 30)},
                {"Box4c", QVariant::fromValue(Money::fromCents(150050))},
                {"Box5a", true},
                {"Box6c", true},
                {"Box6cDesc", "CANDLES"},
                {"Box7", true},
            };
            for (const auto& [field, value] : values)
                returns.fieldByName(field).setValue(value);
            returns.post();
        }
    }

    // Returns the contents of the only job whose file name ends in ending + ".prn". With no match,
    // several matches or a failed open, it returns a "<jobs: ...>" listing instead, so a failed
    // comparison shows which files exist.
    QByteArray job(const QString& ending)
    {
        const QStringList files = QDir(env.path("jobs")).entryList({"*" + ending + ".prn"});
        QFile file(env.path("jobs/" + files.value(0)));
        return files.size() == 1 && file.open(QIODevice::ReadOnly)
                   ? file.readAll()
                   : "<jobs: " + QDir(env.path("jobs")).entryList().join(' ').toUtf8() + ">";
    }
};

TEST_F(Form1098RawPrintTest, DotMatrixPrintsADonationOnAWholeSheet)
{
    addDonation("JOHN Q PUBLIC");
    ctx().prefs.ConfigLGD = "D";
    ASSERT_TRUE(open(ft1098C));
    // The hook ticks Forms and clicks Print itself; the Rejected it returns only closes the dialog
    // afterwards.
    ScopedDialogHook options("TDotMatrixDlg", [&](QDialog& d) {
        auto& dialog = static_cast<TDotMatrixDlg&>(d);
        dialog.chForms->click();
        dialog.bPrint->click();
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(
        runCommand([&] { openedWindow<T1099Window>(ft1098C)->muMainFilePrintFormsClick(); }));

    const QString phone = dm->FilerTelephoneLine(true);
    // The map goes from line number to pairs of (1-based column, text) for that line.
    std::map<int, std::vector<std::pair<int, QString>>> lines = {
        {3, {{7, "ACME WIDGET CORPORATION"}}},
        {4, {{7, "100 INDUSTRIAL PKWY"}}},
        {5, {{7, CityStateZip32("SPRINGFIELD", "IL", "62701", "")}}},
        {6, {{7, ""}, {42, "03/15/2010"}}},
        {7, {{7, ""}}},
        {9, {{7, phone}, {42, "2004 FORD TAURUS"}}},
        {12, {{9, "36-1234567"}, {26, "123-45-6789"}, {42, "VIN-1"}}},
        {14, {{43, "X"}}},
        {15, {{7, "JOHN Q PUBLIC"}}},
        {17, {{7, "12 ELM STREET"}}},
        {18, {{7, ""}, {48, "06/30/2010"}}},
        {20, {{7, CityStateZip32("CHAMPAIGN", "IL", "61820", "")}, {45, "      1500.50"}}},
        {21, {{9, "X"}}},
        {29, {{7, ""}}},
        {33, {{65, "XXX"}}}, // 6a is clear: its No box
        {37, {{65, "XXX"}}},
        {38, {{65, "XXX"}}},
        {40, {{7, "CANDLES"}}},
        {43, {{65, "XXX"}}},
    };
    QByteArray expected;
    for (int line = 1; line <= 66; ++line) {
        QString text;
        for (const auto& [column, value] : lines[line])
            text = text.leftJustified(column - 1, ' ') + value;
        // A line missing from the map gets an empty entry through operator[], so it is written as
        // a bare "\r\n".
        expected += text.toLatin1() + "\r\n";
    }
    // An empty ending matches every .prn file, so this also requires the dot-matrix run to have
    // written exactly one job.
    EXPECT_EQ(job(""), expected);
}

// On the laser printer the preprinted stock takes one return a sheet, its rows from the top of
// the sheet; the overlay pages take two, the second 33 lines lower.
TEST_F(Form1098RawPrintTest, LaserPrintsOneDonationASheetOnStockAndTwoAPageOnTheOverlay)
{
    addDonation("JOHN Q PUBLIC");
    addDonation("MARY SMITH");
    ctx().prefs.ConfigLGD = "L";
    ASSERT_TRUE(open(ft1098C));
    // Both runs write into the same jobs folder, so each one is then read back by the ending its
    // title produces.
    for (const bool overlay : {false, true}) {
        SCOPED_TRACE(overlay);
        ScopedDialogHook options("TLaserDlg", [&](QDialog& d) {
            auto& dialog = static_cast<TLaserDlg&>(d);
            dialog.chFedCopyA->setChecked(false); // Copy A is another preprinted copy
            dialog.box(overlay ? TLaserDlg::B : TLaserDlg::A)->click();
            dialog.bPrint->click();
            return int(QDialog::Rejected);
        });
        ASSERT_TRUE(
            runCommand([&] { openedWindow<T1099Window>(ft1098C)->muMainFilePrintFormsClick(); }));
        const QByteArray bytes = job(overlay ? "_B_" : "_Preprinted_");
        // Rows count from the top of each sheet, so on stock the second return repeats the first's
        // row on its own sheet; on the overlay it sits 33 lines lower on the same page.
        const double second = overlay ? 33 : 0;
        // A short recipient block starts a line lower, beside the envelope's window.
        const double nameRow = overlay ? 17 : 16.9;
        EXPECT_TRUE(bytes.contains(move(nameRow, 3) + "JOHN Q PUBLIC"));
        EXPECT_TRUE(bytes.contains(move(second + nameRow, 3) + "MARY SMITH"));
        // The amount is right-aligned in 15 characters, with eight spaces before "1500.50". Column
        // 41 becomes 1230 dots and column 40 becomes 1200.
        EXPECT_TRUE(
            bytes.contains(move(overlay ? 18.8 : 20.75, overlay ? 41 : 40) + "        1500.50"));
    }
}

} // namespace

// The 5498 family on the raw printers: the bytes of a job against the rows and columns of the
// type's layout, on the dot-matrix printer (5498, two forms of 33 lines a page) and the laser
// printer over its overlay (5498-SA, box 1 and the box 6 marks lower on the overlaid copy).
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
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <map>

namespace {

// Both printers write into one file per job under env's jobs folder. Each test adds a single
// return, prints through the hooked dialog, and compares that file byte for byte.
class Form5498RawPrintTest : public TaxFormTest
{
protected:
    // System printers are turned off so the only choice is the file entry "Bytes". Its file
    // question returns a path in jobs named after the job title, with each run of
    // non-alphanumerics becoming "_". For example, a title "A 5498-SA" becomes jobs/A_5498_SA.prn.
    Form5498RawPrintTest()
    {
        for (const int type : {ft5498, ft5498SA})
            SetEntryWindowFactory(
                type, [](const TFormDescriptor& d) -> TTaxChild* { return new T1099Window(d); });
        PrinterList::instance().setSystemPrintersEnabled(false);
        PrinterEntry file;
        file.name = QStringLiteral("Bytes");
        file.kind = PrinterEntry::Kind::File;
        PrinterList::instance().addEntry(file);
        RawSpooler::setFileQuestion([this](const QString& title) {
            QString name = title;
            name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
            return env.path(QStringLiteral("jobs/") + name + QStringLiteral(".prn"));
        });
        QDir().mkpath(env.path("jobs"));
        Preferences& prefs = ctx().prefs;
        // Both the laser and the dot-matrix form printer are pointed at the file entry.
        prefs.LaserForm = prefs.DotForm = QStringLiteral("Bytes");
        prefs.SuppressZero = true;
        // With truncation off, the recipient's SSN prints in full as 123-45-6789, as both expected
        // jobs show.
        prefs.TruncateSSN = false;
        prefs.AutoRelease = true;
        ctx().SoftFontsPending = false;
        // The overlays built beside the application are copied into the folder the program reads.
        // The laser test opens 5498SB.OVR from there to build its expected bytes.
        const QString forms = ctx().folders.AppFolder + "/FORMS/2010";
        QDir().mkpath(forms);
        const QDir built(QCoreApplication::applicationDirPath() + "/FORMS/2010");
        for (const QString& name : built.entryList({QStringLiteral("*.OVR")}))
            QFile::copy(built.filePath(name), forms + QLatin1Char('/') + name);
        // The client's name, street and city line fill the payer block at the top of both layouts.
        dm->Client.setIndexName("CLIENT");
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        dm->Client.fieldByName("Name1").setAsString("ACME TRUST COMPANY");
        dm->Client.fieldByName("Street1").setAsString("100 INDUSTRIAL PKWY");
        dm->Client.fieldByName("City").setAsString("SPRINGFIELD");
        dm->Client.fieldByName("State").setAsString("IL");
        dm->Client.fieldByName("Zip").setAsString("62701");
        dm->Client.fieldByName("TINType").setAsString("EIN");
        dm->Client.fieldByName("TIN").setAsString("361234567");
        dm->Client.post();
    }
    // Undoes each hook the constructor set, so later tests get their own factories, file question
    // and printers.
    ~Form5498RawPrintTest() override
    {
        closeAll();
        for (const int type : {ft5498, ft5498SA})
            SetEntryWindowFactory(type, nullptr);
        RawSpooler::setFileQuestion(nullptr);
        PrinterList::instance().clearEntries();
    }

    // A return of JOHN SMITH with the values given.
    void addReturn(int formType, const std::function<void(Table&)>& fill)
    {
        // The base table and client 1001's table are both made sure of before the row is appended.
        // fill runs before post, so its values are saved with the row.
        const QString table = FormDescriptorOf(formType)->tableCode;
        dm->EnsureFormTable(table, QString());
        dm->EnsureFormTable(table, "1001");
        Table returns(dm->CurrentYear(), table + "1001");
        returns.open();
        returns.append();
        returns.fieldByName("Id").setAsString("1001");
        returns.fieldByName("TINType").setAsString("SSN");
        returns.fieldByName("TIN").setAsString("123456789");
        returns.fieldByName("Name1").setAsString("JOHN SMITH");
        returns.fieldByName("Street").setAsString("12 ELM STREET");
        returns.fieldByName("City").setAsString("CHAMPAIGN");
        returns.fieldByName("State").setAsString("IL");
        returns.fieldByName("Zip").setAsString("61820");
        fill(returns);
        returns.post();
    }

    // Returns the job's bytes only when exactly one file was spooled. Otherwise it returns a
    // marker listing the file names (for no files, "<jobs: >") so a failed comparison shows what
    // was written.
    QByteArray onlyJob()
    {
        const QStringList files = QDir(env.path("jobs")).entryList(QDir::Files);
        QFile file(env.path("jobs/" + files.value(0)));
        return files.size() == 1 && file.open(QIODevice::ReadOnly)
                   ? file.readAll()
                   : "<jobs: " + files.join(' ').toUtf8() + ">";
    }

    // Opens the type's window and prints through the hooked dialog. drive clicks in the user's
    // place, printing happens inside those clicks, and the hook then ends the dialog as Rejected.
    template <typename Dialog>
    void printForms(int formType, const char* dialogClass,
                    const std::function<void(Dialog&)>& drive)
    {
        ASSERT_TRUE(open(formType));
        ScopedDialogHook options(dialogClass, [&](QDialog& d) {
            drive(static_cast<Dialog&>(d));
            return int(QDialog::Rejected);
        });
        EXPECT_TRUE(
            runCommand([&] { openedWindow<T1099Window>(formType)->muMainFilePrintFormsClick(); }));
    }
};

void setCents(Table& t, const char* field, qint64 cents)
{
    // Amounts are given in cents, so 500025 becomes 5000.25.
    t.fieldByName(field).setAsMoney(Money::fromCents(cents));
}

} // namespace

// A 5498 on continuous stock: each text padded with blanks from where its line stands, amounts
// in twelve places, the marks of boxes 7 and 11, the date and codes, then the feed to the page
// end.
TEST_F(Form5498RawPrintTest, DotMatrixLinesOfA5498)
{
    addReturn(ft5498, [](Table& t) {
        setCents(t, "IRA", 500025);
        setCents(t, "Box12b", 10000);
        setCents(t, "Box13a", 25000);
        t.fieldByName("IRAInd").setAsBool(true);
        t.fieldByName("RMDInd").setAsBool(true);
        t.fieldByName("Box12a").setAsDate(QDate(2011, 4, 1));
        t.fieldByName("Box13b").setAsString("2008");
        t.fieldByName("Box13c").setAsString("PO");
        t.fieldByName("Box14b").setAsString("QR");
        t.fieldByName("Account").setAsString("IRA-1");
    });
    // "D" pairs with hooking TDotMatrixDlg, as "L" pairs with TLaserDlg in the laser test.
    ctx().prefs.ConfigLGD = "D";
    QString message;
    printForms<TDotMatrixDlg>(ft5498, "TDotMatrixDlg", [&](TDotMatrixDlg& dialog) {
        dialog.chForms->click();
        dialog.bPrint->click();
        message = dialog.lbMessage->text();
    });
    EXPECT_EQ(message, "Total forms printed: 1");
    const QString city = CityStateZip32("CHAMPAIGN", "IL", "61820", "");
    // Maps each line number to its column and text pairs in left-to-right order. Entries with an
    // empty text still count as lines and contribute nothing visible.
    std::map<int, std::vector<std::pair<int, QString>>> lines = {
        {3, {{7, "ACME TRUST COMPANY"}}},
        {4, {{7, "100 INDUSTRIAL PKWY"}, {41, "     5000.25"}}},
        {5, {{7, CityStateZip32("SPRINGFIELD", "IL", "62701", "")}}},
        {6, {{7, ""}}},
        {7, {{7, ""}}},
        {9, {{7, dm->FilerTelephoneLine(true)}}},
        {13, {{9, "36-1234567"}, {26, "123-45-6789"}}},
        {14, {{45, "X"}}},
        {15, {{7, "JOHN SMITH"}}},
        {16, {{7, ""}}},
        {18, {{7, "12 ELM STREET"}, {66, "X"}}},
        {19, {{7, ""}}},
        {20, {{42, "04/01/2011"}, {55, "      100.00"}}},
        {22, {{7, city}, {41, "      250.00"}, {57, "2008"}, {64, "PO"}}},
        {25, {{60, "QR"}}},
        {28, {{7, "IRA-1"}}},
    };
    QByteArray expected;
    for (int line = 1; line <= 33; ++line) {
        QString text;
        for (const auto& [column, value] : lines[line])
            text = text.leftJustified(column - 1, ' ') + value;
        expected += text.toLatin1() + "\r\n";
    }
    // The second 33-line form slot of the page stays blank, since only one return is printed.
    for (int i = 0; i < 33; ++i)
        expected += "\r\n";
    EXPECT_EQ(onlyJob(), expected);
}

// A 5498-SA on its Copy B overlay: box 1 and the box 6 marks a fifth of a line lower than on
// preprinted stock, the recipient block as the envelope's window shows it.
TEST_F(Form5498RawPrintTest, LaserCopyBOfA5498Sa)
{
    // Box1's 100.00 and the HSA mark go to the lowered rows 5.0 and 14.0. Box5's 7000.00 goes to
    // row 12.5, column 52.
    addReturn(ft5498SA, [](Table& t) {
        setCents(t, "Box1", 10000);
        setCents(t, "Box5", 700000);
        t.fieldByName("Box6HSA").setAsBool(true);
    });
    ctx().prefs.ConfigLGD = "L";
    printForms<TLaserDlg>(ft5498SA, "TLaserDlg", [&](TLaserDlg& dialog) {
        dialog.box(TLaserDlg::B)->click();
        dialog.bPrint->click();
    });
    // The job is expected to start with the overlay's decoded bytes, so the overlay must have been
    // copied by the constructor.
    QFile overlayFile(ctx().folders.AppFolder + "/FORMS/2010/5498SB.OVR");
    ASSERT_TRUE(overlayFile.open(QIODevice::ReadOnly));
    const QByteArray overlay = PclOverlayFile::decode(overlayFile.readAll());
    // The cursor move of a row and column, both widened from single precision.
    const auto move = [](float row, float column) {
        const auto number = [](double v) { return QByteArray::number(v, 'g', 15); };
        return "\033&a" + number(double(row)) + "R\033*p" + number(double(column) * 30) + "X";
    };
    const QString city = CityStateZip40("CHAMPAIGN", "IL", "61820", "");
    // These are row, column and text in the order the job writes them. The two lowered rows are
    // written as float sums so they carry the same float rounding as the other rows.
    const std::vector<std::tuple<float, float, QString>> items = {
        {3.8f, 3, "ACME TRUST COMPANY"},
        {4.8f, 3, "100 INDUSTRIAL PKWY"},
        {5.8f, 3, CityStateZip40("SPRINGFIELD", "IL", "62701", "")},
        {6.8f, 3, ""},
        {7.8f, 3, dm->FilerTelephoneLine(true)},
        {9.8f, 7, "36-1234567"},
        {9.8f, 23, "123-45-6789"},
        {11.8f, 3, ""},
        {12.8f, 3, "JOHN SMITH"},
        {13.8f, 3, "12 ELM STREET"},
        {14.8f, 3, city},
        {15.8f, 3, ""},
        {16.8f, 3, ""},
        {0.0f + 4.8f + 0.2f, 38, "      100.00"},
        {0.0f + 13.8f + 0.2f, 43, "X"},
        {18.8f, 4, ""},
        {7.8f, 38, ""},
        {9.8f, 38, ""},
        {12.5f, 38, ""},
        {12.5f, 52, "     7000.00"},
    };
    // The fixed font selection follows the overlay, each item is then a cursor move plus its text,
    // and ESC E, the PCL reset, ends the job.
    QByteArray expected = overlay + "\033(11U\033(s0p12h12v0s0b3T";
    for (const auto& [row, column, text] : items)
        expected += move(row, column) + text.toLatin1();
    expected += "\033E";
    EXPECT_EQ(onlyJob(), expected);
}

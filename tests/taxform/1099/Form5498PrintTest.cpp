// Printing the 5498 family from its form images: every copy carries the return's values, the
// pressure-seal copy of 5498 takes legal paper (its third image reaches below a letter sheet)
// while 5498-ESA and 5498-SA stay on letter, and Form 1096 sums what the member's box 5 takes.
#include "taxform/TaxFormFixture.h"

#include "platform/PrinterList.h"
#include "platform/emf/RecordingPaintDevice.h"
#include "print/GdiPrintJob.h"
#include "print/PdfText.h"
#include "print/PrintFormsDialog.h"
#include "taxform/1099/Form1099Window.h"

#include <QDate>
#include <QDir>
#include <QFontMetrics>
#include <QPageSize>
#include <tuple>

namespace {

// Describes one member of the family. Its values go onto both returns, its printed texts are
// checked on every PDF copy, and its Copy A list gives column and line pairs that are turned into
// device positions.
struct PrintCase
{
    int formType;
    std::vector<std::pair<const char*, const char*>> values; // field, value
    QStringList printed;                                     // texts every copy shows
    const char* total1096;                                   // box 5 of Form 1096
    const char* sealPaper;                                   // the pressure-seal sheet's page size
    double pitch; // inches from one preprinted form of a sheet to the next
    // Texts of the federal Copy A at their column and line.
    std::vector<std::tuple<const char*, float, float>> copyA;
};

// Letter and Legal are page-size texts matched with startsWith against PdfPageSize. At 72 points
// an inch, 612 x 792 is 8.5 x 11 inches and 1008 points is 14 inches.
const char* const Letter = "612 x 792 pts";
const char* const Legal = "612 x 1008 pts";

const PrintCase kCases[] = {
    {ft5498,
     {{"IRA", "5000.25"},
      {"LifeInsurance", "12.34"},
      {"Box13b", "2008"},
      {"Box13c", "PO"},
      {"Box14b", "QR"}},
     {"5000.25", "12.34", "2008", "PO", "QR", "04/01/2011"},
     "10000.50",
     Legal,
     5.5,
     {{"5000.25", 42, 6.3f},
      {"12.34", 56, 14.5f},
      {"04/01/2011", 43, 21.801f},
      {"2008", 57, 23.785f},
      {"PO", 65, 23.785f},
      {"QR", 60, 26.7f},
      {"JOHN SMITH", 6.5f, 16.75f},
      {"ACME TRUST COMPANY", 6.5f, 4.9f}}},
    {ft5498ESA,
     {{"Box1", "2000.00"}, {"Box2", "350.50"}},
     {"2000.00", "350.50"},
     "4701.00",
     Letter,
     11.0 / 3,
     {{"2000.00", 42, 5.3f},
      {"350.50", 42, 7.8f},
      {"JOHN SMITH", 6.5f, 12},
      {"ACME TRUST COMPANY", 6.5f, 4.8f}}},
    {ft5498SA,
     {{"Box1", "100.00"}, {"Box5", "7000.00"}},
     {"100.00", "7000.00"},
     "200.00",
     Letter,
     11.0 / 3,
     {{"100.00", 42, 5.75f},
      {"7000.00", 56, 13.7f},
      {"JOHN SMITH", 6.5f, 12.7f},
      {"ACME TRUST COMPANY", 6.5f, 4.7f}}},
};

// googletest calls this to show a failing parameter by its form name rather than as raw bytes.
void PrintTo(const PrintCase& c, std::ostream* out)
{
    *out << FormNameOf(c.formType).toStdString();
}

class Form5498PrintTest : public TaxFormTest, public ::testing::WithParamInterface<PrintCase>
{
protected:
    // Order matters here. The factory must be set before open() so the window is a T1099Window.
    // The client and table rows must exist before the window opens and reads them.
    Form5498PrintTest()
    {
        const PrintCase& c = GetParam();
        SetEntryWindowFactory(c.formType, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new T1099Window(descriptor);
        });
        usePdfPrinter();
        installFormImages();
        dm->Client.setIndexName("CLIENT");
        // Client 1001 must already be in the fixture's data. Its TIN 361234567 is expected to
        // print as 36-1234567.
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        dm->Client.fieldByName("Name1").setAsString("ACME TRUST COMPANY");
        dm->Client.fieldByName("TINType").setAsString("EIN");
        dm->Client.fieldByName("TIN").setAsString("361234567");
        dm->Client.post();
        const QString table = FormDescriptorOf(c.formType)->tableCode;
        dm->EnsureFormTable(table, QString());
        dm->EnsureFormTable(table, "1001");
        Table returns(dm->CurrentYear(), table + "1001");
        returns.open();
        for (const char* name : {"JOHN SMITH", "MARY JONES"}) {
            returns.append();
            returns.fieldByName("Id").setAsString("1001");
            returns.fieldByName("TINType").setAsString("SSN");
            returns.fieldByName("TIN").setAsString("123456789");
            returns.fieldByName("Name1").setAsString(name);
            returns.fieldByName("Street").setAsString("12 ELM STREET");
            returns.fieldByName("City").setAsString("CHAMPAIGN");
            returns.fieldByName("State").setAsString("IL");
            returns.fieldByName("Zip").setAsString("61820");
            returns.fieldByName("Summary").setAsBool(true);
            // Currency fields are filled through Money::parse, and a text it rejects fails the
            // test naming that value. Every other field takes the text as it is.
            for (const auto& [field, value] : c.values) {
                Field& f = returns.fieldByName(field);
                if (f.type() == FieldType::Currency) {
                    Money amount;
                    EXPECT_TRUE(Money::parse(QLatin1String(value), amount)) << value;
                    f.setAsMoney(amount);
                } else {
                    f.setAsString(value);
                }
            }
            // Only the 5498 gets a Box12a date, which is why "04/01/2011" appears only in that
            // case's printed texts and Copy A list.
            if (c.formType == ft5498)
                returns.fieldByName("Box12a").setAsDate(QDate(2011, 4, 1));
            returns.post();
        }
        EXPECT_TRUE(open(c.formType));
        window = openedWindow<T1099Window>(c.formType);
        // printFormsToPdf writes into this folder, and the tests read PDF/B.pdf, PDF/C.pdf,
        // PDF/Seal.pdf and PDF/1096.pdf from it.
        QDir().mkpath(env.path("PDF"));
    }
    // The print job is detached before closeAll closes the window. Printer entries are cleared so
    // the next parameter starts from the fixture's own list.
    ~Form5498PrintTest() override
    {
        if (window)
            window->setPrintJob(nullptr);
        closeAll();
        SetEntryWindowFactory(GetParam().formType, nullptr);
        PrinterList::instance().clearEntries();
    }

    T1099Window* window = nullptr;
};

// Copies B, C and the pressure-seal copy are each printed to a PDF named by the pair's second
// text. Each is checked for the case's texts and its paper. Form 1096 is printed last.
TEST_P(Form5498PrintTest, EveryCopyCarriesTheValuesOnItsPaper)
{
    const PrintCase& c = GetParam();
    const std::pair<CopyBox, const char*> copies[] = {
        {CopyBox::B, "B"}, {CopyBox::C, "C"}, {CopyBox::PressureSeal, "Seal"}};
    for (const auto& [copy, file] : copies) {
        SCOPED_TRACE(file);
        printFormsToPdf(*window, [&](TGDIDlg& dialog) { press(dialog, {copy}); });
        const QString pdf = env.path(QStringLiteral("PDF/%1.pdf").arg(file));
        const QString text = PdfText(pdf);
        // Besides the member's own texts, every copy must show both recipients, the filer's name
        // and the EIN in its dashed form.
        for (const QString& expected : c.printed + QStringList{"JOHN SMITH", "MARY JONES",
                                                               "ACME TRUST COMPANY", "36-1234567"})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                                 << text.toStdString();
        // Only the pressure-seal copy uses the case's sealPaper, which is Legal for 5498 and
        // Letter for the others. Copies B and C must always be Letter.
        EXPECT_TRUE(
            PdfPageSize(pdf).startsWith(copy == CopyBox::PressureSeal ? c.sealPaper : Letter))
            << PdfPageSize(pdf).toStdString();
    }
    // Checking chInfoCopy and pressing Summary produces the 1096.pdf that is read next.
    printFormsToPdf(*window, [&](TGDIDlg& dialog) {
        dialog.chInfoCopy->setChecked(true);
        press(dialog, {CopyBox::Summary});
    });
    const QString form1096 = PdfText(env.path("PDF/1096.pdf"));
    EXPECT_TRUE(form1096.contains(c.total1096)) << form1096.toStdString();
}

// Copy A on preprinted stock, the second form of the sheet: the federal copy's name lines and
// the member's boxes at their columns and lines.
TEST_P(Form5498PrintTest, FederalCopyAPlacesTheBoxes)
{
    const PrintCase& c = GetParam();
    // The device is 5100 x 6600, which is an 8.5 x 11 inch sheet at 600 dots an inch, and it
    // records text operations rather than pixels.
    RecordingPaintDevice device(QSize(5100, 6600));
    const QByteArray formName = FormNameOf(c.formType).toLatin1();
    // Form index 1 puts the return in the sheet's second form slot. The callback ticks the federal
    // Copy A, builds the filer's address block and moves to the first return. The returned d is
    // subtracted from every expected y below.
    const int d = printCopyA(*window, device, formName.constData(), 1, [&](TGDIDlg& dialog) {
        dialog.chFedCopyA->setChecked(true);
        dm->FilerAddressBlock40(dm->FilerAddress, true);
        window->txForm().first();
    });
    for (const auto& [text, column, line] : c.copyA) {
        SCOPED_TRACE(text);
        // When the same text is drawn more than once, the origin of its last drawing is the one
        // kept.
        bool found = false;
        QPoint where;
        for (const PaintOp& op : device.ops(PaintOp::Kind::Text))
            if (op.text.trimmed() == text) {
                found = true;
                where = op.origin.toPoint();
            }
        ASSERT_TRUE(found);
        EXPECT_NEAR(where.x(), 600 * ((column - 1) / 10.0), 1);
        EXPECT_NEAR(where.y(), 600 * (line / 6.0 + c.pitch) - d, 2);
    }
}

// googletest names may hold only letters, digits and underscores, so "5498-ESA" becomes "5498ESA".
INSTANTIATE_TEST_SUITE_P(Members, Form5498PrintTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PrintCase>& info) {
                             return FormNameOf(info.param.formType).remove('-').toStdString();
                         });

} // namespace

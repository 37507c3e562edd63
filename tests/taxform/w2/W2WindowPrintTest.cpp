// The W-2 window's GDI printing: W-2 copies and the W-3 from their form images to PDF, Copy A
// on plain paper with its blank lower form, the W-3 on preprinted stock, and the state and
// local filter of a job.
#include "taxform/TaxFormFixture.h"

#include "common/DialogRunner.h"
#include "db/Query.h"
#include "platform/PrinterList.h"
#include "print/GdiPrintJob.h"
#include "print/PdfOptionsDialog.h"
#include "print/PdfText.h"
#include "print/PrintFormsDialog.h"
#include "taxform/w2/StateLocalDialog.h"
#include "taxform/w2/W2Window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

// Fixture for the GDI print tests: client 1001 gets employer data and three W-2s, the W-2 window
// is opened on them, and each test drives the Print Forms dialog through printForms and reads the
// resulting PDFs back.
class W2PrintTest : public TaxFormTest
{
protected:
    // The factory is registered before open(ftW2) below, so that TTaxChild::Instance yields a
    // TW2Window the qobject_cast can keep.
    W2PrintTest()
    {
        SetEntryWindowFactory(ftW2, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new TW2Window(descriptor);
        });
        usePdfPrinter();
        ctx().prefs.SuppressZero = true;
        installFormImages();
        dm->Client.setIndexName("CLIENT");
        // Client 1001 must already exist; the edits below change it in place and are posted before
        // any W-2 is added.
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        dm->Client.fieldByName("Name1").setAsString("ACME WIDGET CORPORATION");
        dm->Client.fieldByName("Street1").setAsString("100 INDUSTRIAL PKWY");
        dm->Client.fieldByName("City").setAsString("TRENTON");
        dm->Client.fieldByName("State").setAsString("NJ");
        dm->Client.fieldByName("Zip").setAsString("08601");
        dm->Client.fieldByName("TINType").setAsString("EIN");
        dm->Client.fieldByName("TIN").setAsString("361234567");
        dm->Client.fieldByName("W2TypeOfEmployer").setAsString("R");
        dm->Client.post();
        // Wages are in cents: 5000000 prints as 50000.00 and 2500025 as 25000.25, and these two
        // add to 75000.25, the W-3 total once the third W-2 is taken off it.
        addW2("123456789", "JOHN", "PUBLIC", "NJ", 5000000);
        addW2("987654321", "MARY", "SMITH", "NY", 2500025);
        addW2("555443333", "ANN", "LEE", "NJ", 100000);
        EXPECT_TRUE(open(ftW2));
        // This stays nullptr if the instance is not a TW2Window, which the destructor checks
        // before touching it.
        window = qobject_cast<TW2Window*>(TTaxChild::Instance(ftW2));
        // The tests read each copy's PDF from this folder.
        QDir().mkpath(env.path("PDF"));
    }
    // This undoes the constructor: the window's print job is cleared before closeAll, then the
    // factory and the printer entries are removed so the next test starts without them.
    ~W2PrintTest() override
    {
        if (window)
            window->setPrintJob(nullptr);
        closeAll();
        SetEntryWindowFactory(ftW2, nullptr);
        PrinterList::instance().clearEntries();
    }

    // The row goes to T0W21001, the client's own W-2 table, after both the shared and the client
    // table are ensured. The state argument fills only State1, while every employee's address
    // stays NEWARK NJ.
    void addW2(const char* ssn, const char* first, const char* last, const char* state,
               qint64 wagesCents)
    {
        dm->EnsureFormTable("T0W2", QString());
        dm->EnsureFormTable("T0W2", "1001");
        Table w2(dm->CurrentYear(), "T0W21001");
        w2.open();
        w2.append();
        w2.fieldByName("Id").setAsString("1001");
        w2.fieldByName("TINType").setAsString("SSN");
        w2.fieldByName("TIN").setAsString(ssn);
        w2.fieldByName("FirstName").setAsString(first);
        w2.fieldByName("LastName").setAsString(last);
        w2.fieldByName("Street").setAsString("12 ELM STREET");
        w2.fieldByName("City").setAsString("NEWARK");
        w2.fieldByName("State").setAsString("NJ");
        w2.fieldByName("Zip").setAsString("07102");
        // Summary marks the W-2 for the W-3; the W-3 test clears it on one row to leave that W-2
        // out.
        w2.fieldByName("Summary").setAsBool(true);
        w2.fieldByName("Wages").setAsMoney(Money::fromCents(wagesCents));
        w2.fieldByName("B12Code1").setAsString("D");
        w2.fieldByName("B12Amt1").setAsMoney(Money::fromDollars(700));
        w2.fieldByName("State1").setAsString(state);
        w2.fieldByName("State1Wages").setAsMoney(Money::fromCents(wagesCents));
        w2.post();
    }

    // This registers a state id for client 1001 with StateIndicator 1; the filter test adds NJ and
    // NY before the state dialog is driven.
    void addStateId(const char* state, const char* id)
    {
        Query insert(dm->CurrentYear());
        insert.prepare(
            "INSERT INTO CSID (ClientID, State, StateID, StateIndicator) VALUES (?, ?, ?, 1)");
        insert.bindValue(0, "1001");
        insert.bindValue(1, state);
        insert.bindValue(2, id);
        insert.exec();
    }

    // This counts the rows whose Printed flag is set, across every W-2 of client 1001.
    int printedCount()
    {
        Table w2(dm->CurrentYear(), "T0W21001");
        w2.open();
        int n = 0;
        for (w2.first(); !w2.eof(); w2.next())
            n += w2.fieldByName("Printed").asBool() ? 1 : 0;
        return n;
    }

    void printForms(const std::function<void(TGDIDlg&)>& drive) { printFormsToPdf(*window, drive); }

    TW2Window* window = nullptr;
};

TEST_F(W2PrintTest, CopiesBAndCShowTheW2sAndMarkThemPrinted)
{
    QString message;
    printForms([&](TGDIDlg& dialog) {
        dialog.chMarkPrinted->setChecked(true);
        press(dialog, {CopyBox::B, CopyBox::C});
        message = dialog.lbMessage->text();
    });
    // The count covers all three W-2s, since no filter limits this job.
    EXPECT_EQ(message, "Total returns printed for each designated form: 3");
    const QString copyB = PdfText(env.path("PDF/B.pdf"));
    // The TIN 361234567 prints dashed as 36-1234567 and each SSN as 123-45-6789; the amounts print
    // without thousands separators.
    for (const char* expected : {"ACME WIDGET CORPORATION", "36-1234567", "123-45-6789", "PUBLIC",
                                 "50000.00", "25000.25", "SMITH", "NEWARK NJ 07102", "700.00"})
        EXPECT_TRUE(copyB.contains(expected)) << expected << "\n" << copyB.toStdString();
    EXPECT_EQ(2, PdfPageCount(env.path("PDF/B.pdf"))); // two W-2s a page
    EXPECT_TRUE(PdfText(env.path("PDF/C.pdf")).contains("555-44-3333"));
    EXPECT_EQ(printedCount(), 3);
}

// A name is printed as held, a letter the code page lacks too.
TEST_F(W2PrintTest, CopyBShowsEveryNameAsTyped)
{
    dm->Client.edit();
    // The employer name is stored in mixed case, and Copy B prints it in capitals.
    dm->Client.fieldByName("Name1").setAsString(QStringLiteral("\u0141\u00f3d\u017a Caf\u00e9"));
    dm->Client.post();
    addW2("222334444", "\u0141ukasz", "\u00d8ster-Strau\u00df", "NJ", 100);
    addW2("333445555", "Ji\u0159\u00ed", "\u0160imek", "NJ", 100);
    printForms([&](TGDIDlg& dialog) { press(dialog, {CopyBox::B}); });
    const QString copyB = PdfText(env.path("PDF/B.pdf"));
    // Each expected name is the upper case of its stored form, with ß capitalised as SS, so
    // Øster-Strauß reads ØSTER-STRASS.
    for (const QString& name : {QStringLiteral("\u0141\u00d3D\u0179 CAF\u00c9"),
                                QStringLiteral("\u0141UKASZ"), QStringLiteral("\u00d8STER-STRAUSS"),
                                QStringLiteral("JI\u0158\u00cd"), QStringLiteral("\u0160IMEK")})
        EXPECT_TRUE(copyB.contains(name)) << name.toStdString() << "\n" << copyB.toStdString();
}

TEST_F(W2PrintTest, CopyAOnPlainPaperFillsItsLastPageWithABlankForm)
{
    QString message;
    printForms([&](TGDIDlg& dialog) {
        // One click toggles the box from its default, which in this test sends Copy A to plain
        // paper.
        dialog.chSSAApproved->click();
        press(dialog, {CopyBox::A});
        message = dialog.lbMessage->text();
    });
    const QString copyA = PdfText(env.path("PDF/A.pdf"));
    EXPECT_EQ(message, "Total returns printed for each designated form: 3");
    // Three W-2s at two a page take two pages, and the second page's lower form is left blank.
    EXPECT_EQ(2, PdfPageCount(env.path("PDF/A.pdf"))) << copyA.toStdString();
    // Each SSN appears once, so the blank lower form repeats no W-2.
    EXPECT_EQ(1, copyA.count("555-44-3333")) << copyA.toStdString();
    EXPECT_EQ(1, copyA.count("987-65-4321"));
}

// The 4-UP copy and the pressure seal: a page for each W-2, which shows in its four quadrants.
TEST_F(W2PrintTest, TheFourUpAndPressureSealSheetsShowEachW2FourTimesAPage)
{
    // The 4-UP copy may go to a PDF of each employee's own: here one file takes them all.
    ScopedDialogHook pdfOptions("TfmPDFOptions", [](QDialog& d) {
        static_cast<TfmPDFOptions&>(d).chSingleFile->setChecked(true);
        return int(QDialog::Accepted);
    });
    for (const auto& [copy, file] :
         {std::pair{CopyBox::FourUp, "4UP"}, std::pair{CopyBox::PressureSeal, "Seal"}}) {
        SCOPED_TRACE(file);
        QString message;
        printForms([&](TGDIDlg& dialog) {
            press(dialog, {copy});
            message = dialog.lbMessage->text();
        });
        EXPECT_EQ(message, "Total returns printed for each designated form: 3");
        const QString path = env.path(QStringLiteral("PDF/%1.pdf").arg(file));
        const QString sheets = PdfText(path);
        // Three W-2s give three pages, and each SSN shows four times, once per quadrant.
        EXPECT_EQ(3, PdfPageCount(path));
        for (const char* ssn : {"123-45-6789", "987-65-4321", "555-44-3333"})
            EXPECT_EQ(4, sheets.count(ssn)) << ssn << "\n" << sheets.toStdString();
    }
}

// The pressure-seal sheet reaches below a letter page: it prints on legal paper unless the
// settings leave the paper alone, and the printer has its own paper again afterwards.
TEST_F(W2PrintTest, ThePressureSealPrintsOnLegalPaper)
{
    const int pdf = PrinterList::instance().indexOf("ZORVPDF");
    ASSERT_EQ(PrinterList::instance().entry(pdf).paperSizeId, int(QPageSize::Letter));
    // Page sizes are in points at 72 an inch: 8.5 by 11 inches is 612 by 792, and 8.5 by 14 is 612
    // by 1008.
    const QString letter = "612 x 792 pts", legal = "612 x 1008 pts";
    for (const bool paperLeftAlone : {false, true}) {
        SCOPED_TRACE(paperLeftAlone ? "paper left alone" : "legal paper");
        // When this is set, the job leaves the paper alone, so the seal sheet stays on letter.
        ctx().prefs.SuppressPrintSet = paperLeftAlone;
        // Copy B is printed right after the seal sheet to show that the legal paper does not carry
        // over.
        for (const CopyBox copy : {CopyBox::PressureSeal, CopyBox::B})
            printForms([&](TGDIDlg& dialog) { press(dialog, {copy}); });
        const QString seal = PdfPageSize(env.path("PDF/Seal.pdf"));
        EXPECT_TRUE(seal.startsWith(paperLeftAlone ? letter : legal)) << seal.toStdString();
        // The printer entry keeps letter after each job, and the window's LegalPaper flag is
        // cleared again.
        EXPECT_EQ(PrinterList::instance().entry(pdf).paperSizeId, int(QPageSize::Letter));
        EXPECT_FALSE(window->LegalPaper);
        EXPECT_TRUE(PdfPageSize(env.path("PDF/B.pdf")).startsWith(letter))
            << "Copy B, printed next, is on letter";
    }
}

TEST_F(W2PrintTest, TheW3CountsTheMarkedW2sOnItsImagesAndOnPreprintedStock)
{
    // The last record is ANN LEE, the third W-2 added.
    window->txForm().last();
    window->txForm().edit();
    window->txForm().fieldByName("Summary").setAsBool(false); // ANN LEE stays off the W-3
    window->txForm().post();
    for (bool approved : {true, false}) {
        SCOPED_TRACE(approved);
        // The file is removed first so that a W-3 left by the previous pass cannot satisfy the
        // checks.
        QFile::remove(env.path("PDF/W-3.pdf"));
        printForms([&](TGDIDlg& dialog) {
            // The box is clicked only when it differs, so each pass runs once with it checked and
            // once without.
            if (approved != dialog.chSSAApproved->isChecked())
                dialog.chSSAApproved->click();
            press(dialog, {CopyBox::Summary});
        });
        const QString w3 = PdfText(env.path("PDF/W-3.pdf"));
        for (const char* expected : {"75000.25", "ACME WIDGET CORPORATION", "36-1234567"})
            EXPECT_TRUE(w3.contains(expected)) << expected << "\n" << w3.toStdString();
        // 76000.25 would be the total with ANN LEE's 1000.00 included.
        EXPECT_FALSE(w3.contains("76000.25")) << "a W-2 not marked for the W-3 is left out";
        // Printing the W-3 leaves every Printed flag clear.
        EXPECT_EQ(printedCount(), 0);
    }
}

TEST_F(W2PrintTest, TheStateFilterLimitsTheJobAndItsCancelEndsIt)
{
    addStateId("NJ", "NJ-1");
    addStateId("NY", "NY-1");
    {
        ScopedDialogHook filter("TfmStateLocalDialog", [](QDialog& d) {
            // The filter is typed in lower case, yet it still selects only the NY W-2 of MARY
            // SMITH.
            static_cast<TfmStateLocalDialog&>(d).edState->setEditText("ny");
            return int(QDialog::Accepted);
        });
        printForms([&](TGDIDlg& dialog) { press(dialog, {CopyBox::B}); });
    }
    const QString copyB = PdfText(env.path("PDF/B.pdf"));
    EXPECT_TRUE(copyB.contains("987-65-4321"));
    EXPECT_FALSE(copyB.contains("123-45-6789"));
    // The file is removed so the check below sees only what the aborted job writes.
    QFile::remove(env.path("PDF/C.pdf"));
    {
        ScopedDialogHook filter("TfmStateLocalDialog",
                                [](QDialog&) { return TfmStateLocalDialog::Aborted; });
        printForms([&](TGDIDlg& dialog) { press(dialog, {CopyBox::C}); });
    }
    EXPECT_FALSE(QFile::exists(env.path("PDF/C.pdf")));
}

// Matches takes the filter's state and locality, then the W-2's two state slots and two locality
// slots.
TEST(StateLocalFilter, MatchesByStateLocalityOrTheirSlot)
{
    struct Case
    {
        const char *state, *locality, *s1, *s2, *l1, *l2;
        bool matches;
    };
    // Each case reads filter state, filter locality, State1, State2, Local1, Local2, then the
    // result. An empty filter matches anything, and states compare case-insensitively with
    // trailing blanks ignored. A state and a locality must meet in the same slot.
    const Case cases[] = {
        {"", "", "NJ", "", "", "", true},
        {"NY", "", "NJ", "NY", "", "", true},
        {"NY", "", "ny ", "", "", "", true},
        {"NY", "", "NJ", "PA", "", "", false},
        {"", "NYC", "NJ", "NY", "", "NYC", true},
        {"NY", "NYC", "NY", "NJ", "", "NYC", false}, // one slot's state, the other's locality
        {"NY", "NYC", "NJ", "NY", "", "nyc", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.matches,
                  TfmStateLocalDialog::Matches(c.state, c.locality, c.s1, c.s2, c.l1, c.l2))
            << c.state << "/" << c.locality << " " << c.s1 << c.s2 << c.l1 << c.l2;
}

} // namespace

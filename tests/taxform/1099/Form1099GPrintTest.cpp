// Printing 1099-G: three forms a sheet from its images, Copy A as text with four filer lines.
#include "taxform/1099/FamilyWindowFixture.h"

#include "common/DialogRunner.h"
#include "platform/PrinterList.h"
#include "platform/emf/RecordingPaintDevice.h"
#include "print/GdiPrintJob.h"
#include "print/PdfOptionsDialog.h"
#include "print/PdfText.h"
#include "print/PrintFormsDialog.h"
#include "taxform/1099/Form1099Window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The fixture builds a five-line payer and four returns on the 1099-G table T00F1001, then opens
// the window on them.
class GPrintTest : public TypePrintTest
{
protected:
    // A payer of five lines: Copy A has room for four.
    GPrintTest()
        : TypePrintTest(ftG, {{"Name1", "STATE OF ILLINOIS"},
                              {"Name2", "DEPT OF EMPLOYMENT"},
                              {"Street1", "33 S STATE ST"},
                              {"Street2", "ROOM 900"},
                              {"City", "CHICAGO"},
                              {"State", "IL"},
                              {"Zip", "60603"},
                              {"TINType", "EIN"},
                              {"TIN", "361234567"}})
    {
        // Box 1 runs from 1000.00 to 1000.03, so "1000.03" identifies RECIPIENT 4.
        for (int i = 0; i < 4; ++i)
            addReturn(QString::number(123456780 + i), "RECIPIENT " + QString::number(i + 1),
                      100000 + i);
        openOnReturns();
    }

    // Each call opens its own Table and posts one row, so every return is written before
    // openOnReturns runs.
    void addReturn(const QString& tin, const QString& name, qint64 box1Cents)
    {
        Table returns(dm->CurrentYear(), "T00F1001");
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
        returns.fieldByName("Box1").setAsMoney(Money::fromCents(box1Cents));
        returns.fieldByName("Box4").setAsMoney(Money::fromCents(1000));
        // The 1250 cents in the filer's own box print as "12.50" on Copy C and as "INTEREST 12.50"
        // on Copy A.
        returns.fieldByName("BlankBox").setAsMoney(Money::fromCents(1250));
        returns.fieldByName("State1").setAsString("IL");
        returns.post();
    }

    // The wrapper always prints from the fixture's window.
    void printForms(const std::function<void(TGDIDlg&)>& drive) { printFormsToPdf(*window, drive); }
};

TEST_F(GPrintTest, CopyCForFourReturnsTakesTwoSheets)
{
    QString message;
    printForms([&](TGDIDlg& dialog) {
        dialog.box(CopyBox::C)->click();
        dialog.bPrint->click();
        message = dialog.lbMessage->text();
    });
    // The dialog's message counts all four returns, not the sheets.
    EXPECT_EQ(message, "Total returns printed for each designated form: 4");
    const QString file = env.path("PDF/C.pdf");
    // At three forms a sheet, four returns take two pages: three on the first and one on the
    // second.
    EXPECT_EQ(PdfPageCount(file), 2);
    const QString text = PdfText(file);
    for (const char* expected : {"Certain", "Copy C", "STATE OF ILLINOIS", "DEPT OF EMPLOYMENT",
                                 "RECIPIENT 4", "1000.03", "INTEREST INCOME", "12.50"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text;
}

// Copy B with its instructions: one return a sheet, the instructions below the tear line.
TEST_F(GPrintTest, CopyBWithInstructionsTakesASheetAReturn)
{
    // The hook answers the PDF options dialog with single file and the TIN option checked, and
    // accepts it without showing it.
    ScopedDialogHook pdfOptions("TfmPDFOptions", [](QDialog& d) {
        auto& options = static_cast<TfmPDFOptions&>(d);
        options.chSingleFile->setChecked(true);
        options.rbTIN->setChecked(true);
        return int(QDialog::Accepted);
    });
    printForms([&](TGDIDlg& dialog) {
        dialog.box(CopyBox::B)->click();
        dialog.box(CopyBox::BInstructions)->setChecked(true);
        dialog.bPrint->click();
    });
    const QString file = env.path("PDF/B.pdf");
    // With instructions, each of the four returns takes a page of its own, so there are four pages
    // and each carries the instructions heading once.
    EXPECT_EQ(PdfPageCount(file), 4);
    const QString text = PdfText(file);
    EXPECT_EQ(text.count("Instructions for Recipient"), 4) << text;
    EXPECT_TRUE(text.contains("For Recipient")) << text;
}

TEST_F(GPrintTest, CopyAPrintsFourFilerLinesAndItsOwnBoxes)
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
        {"first filer line", false, "STATE OF ILLINOIS", 6.5f, 4.8f},
        {"second name left out of a full block", false, "DEPT OF EMPLOYMENT", 0, -1},
        {"street as the second line", false, "33 S STATE ST", 6.5f, 5.8f},
        {"city line fourth", false, "CHICAGO IL 60603", 6.5f, 7.8f},
        {"unemployment", false, "1000.00", 42, 5.8f},
        {"federal tax", false, "10.00", 56, 10.8f},
        {"payer state apart", false, "IL", 42.5f, 19.8f},
        {"filer's own note", false, "INTEREST 12.50", 55, 17.8f},
        {"filer's own note is not the IRS's", true, "INTEREST 12.50", 0, -1},
        {"recipient TIN", true, "123-45-6780", 27, 10.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPaintDevice device(QSize(5100, 6600));
        // The second form of the sheet, 11/3 inches down.
        const int d = printCopyA(*window, device, "1099-G", 1, [&](TGDIDlg& dialog) {
            if (c.fedCopyA)
                dialog.chFedCopyA->setChecked(true);
            dm->FilerAddressBlock40(dm->FilerAddress, true);
            window->txForm().first();
        });
        // The image copies of the job take the five lines again.
        EXPECT_EQ(dm->FilerAddress.Line2, "DEPT OF EMPLOYMENT");
        bool found = false;
        QPoint where;
        for (const PaintOp& op : device.ops(PaintOp::Kind::Text))
            if (op.text.trimmed() == c.text) {
                found = true;
                where = op.origin.toPoint();
            }
        // A negative line marks text that must be absent from every op on the sheet.
        if (c.line < 0) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_NEAR(where.x(), 600 * ((c.column - 1) / 10.0), 1);
        EXPECT_NEAR(where.y(), 600 * (c.line / 6.0 + 11.0 / 3) - d, 2);
    }
}

} // namespace

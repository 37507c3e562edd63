/*
 * Tests the screen-print dialog component against a printer list that holds one PDF printer, which
 * is also the default. The fixture turns off system printers, adds that entry and titles a plain
 * window, and its destructor clears the entries. Each test builds a TPrintWindowDialog over that
 * window. ScopedDialogHooks answer the TPrintWindow dialog and the file dialog that names the PDF
 * output, and ScriptedPrompter stands in for the expected message boxes. Execute's result tells
 * whether the window was printed.
 */
#include "PdfText.h"

#include "common/DialogRunner.h"
#include "platform/PrinterList.h"
#include "print/PrintWindow.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

class ScreenPrintTest : public QyTest
{
protected:
    ScreenPrintTest()
    {
        // With system printers off, the list holds only the entry added below, so results do not
        // depend on the printers installed on the machine.
        PrinterList::instance().setSystemPrintersEnabled(false);
        PrinterEntry pdf;
        pdf.name = QStringLiteral("ZORVPDF");
        pdf.kind = PrinterEntry::Kind::Pdf;
        // Being the default makes this entry the one an empty or unknown printer name falls back
        // to.
        pdf.isDefault = true;
        PrinterList::instance().addEntry(pdf);
        window.setWindowTitle(QStringLiteral("1099-MISC Information Returns"));
        window.resize(400, 300);
    }
    // PrinterList is a shared instance, so its entries are cleared to keep them out of the next
    // test.
    ~ScreenPrintTest() override { PrinterList::instance().clearEntries(); }

    QWidget window;
};

TEST_F(ScreenPrintTest, CancelPrintsNothingAndAnEmptyNameTakesTheDefault)
{
    // Printer is left empty here, so the dialog should show the default printer's name.
    TPrintWindowDialog component(&window);
    EXPECT_EQ(&window, component.Window.data());
    QString printer;
    QString group;
    // The hook reads what the dialog shows and then rejects it, so nothing is printed and Execute
    // returns false.
    ScopedDialogHook cancel("TPrintWindow", [&](QDialog& dlg) {
        auto& w = static_cast<TPrintWindow&>(dlg);
        printer = w.lbPrinter->text();
        group = w.gbWindow->title();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(component.Execute());
    EXPECT_EQ(QString("ZORVPDF"), printer);
    // The group box title is the window title with one blank on each side.
    EXPECT_EQ(QString(" 1099-MISC Information Returns "), group);
}

TEST_F(ScreenPrintTest, AMissingPrinterIsNamedAndTheDefaultPrints)
{
    TPrintWindowDialog component(&window);
    // This name is not in the list, so a prompt names it and the default PDF printer is used
    // instead.
    component.Printer = QStringLiteral("Gone Laser");
    const QString file = env.path("screen.pdf");
    ScriptedPrompter prompter;
    // This scripts the one prompt the run should raise: the given text with an OK button, answered
    // with OK.
    prompter.expect("", "Printer not found: \r\rGone Laser\r\rThe default will be used!", {IDOK},
                    IDOK);
    ScopedDialogHook print("TPrintWindow", [](QDialog& dlg) {
        // Clicking OK accepts the dialog, so dlg.result() is the accepted code the hook hands
        // back.
        static_cast<TPrintWindow&>(dlg).bOK->click();
        return dlg.result();
    });
    QString title;
    ScopedDialogHook save("QFileDialog", [&](QDialog& dlg) {
        title = dlg.windowTitle();
        static_cast<QFileDialog&>(dlg).selectFile(file);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(component.Execute());
    // The file dialog's title is "SCREEN PRINT: " followed by the window's title.
    EXPECT_EQ(QString("SCREEN PRINT: 1099-MISC Information Returns"), title);
    // The whole window fits on one page of the PDF.
    EXPECT_EQ(1, PdfPageCount(file));
}

TEST_F(ScreenPrintTest, AFailedPrintSaysSoAndDoesNotReportPrinted)
{
    TPrintWindowDialog component(&window);
    ScriptedPrompter prompter;
    prompter.expect("", "Job aborted or printer error!", {IDOK}, IDOK);
    ScopedDialogHook print("TPrintWindow", [](QDialog& dlg) {
        static_cast<TPrintWindow&>(dlg).bOK->click();
        return dlg.result();
    });
    // Rejecting the file dialog makes the print fail, which raises the job-aborted prompt and
    // makes Execute report false.
    ScopedDialogHook save("QFileDialog", [](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(component.Execute());
}

} // namespace

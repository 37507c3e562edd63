/*
 * Records the standard file, font, print or page-setup dialog shown now, through TTopMost's
 * setVisible, so RaiseOpenCommonDialog can bring it forward; each wrapper presets its mode and
 * reports acceptance from runDialog as true.
 */
#include "TopMostDialogs.h"

#include "common/DialogRunner.h"

// A QPointer, so it turns null by itself when the dialog is destroyed.
QPointer<QWidget> OpenCommonDialogHandle;

bool RaiseOpenCommonDialog()
{
    QWidget* dialog = OpenCommonDialogHandle.data();
    // A dialog that still exists but is hidden counts as none.
    if (!dialog || !dialog->isVisible())
        return false;
    dialog->raise();
    dialog->activateWindow();
    return true;
}

TTopMostOpenDialog::TTopMostOpenDialog(QWidget* parent) : TTopMost<QFileDialog>(parent)
{
    // Open dialogs take only an existing file, save dialogs any name.
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
}

bool TTopMostOpenDialog::execute()
{
    return runDialog(*this) == QDialog::Accepted;
}

TTopMostSaveDialog::TTopMostSaveDialog(QWidget* parent) : TTopMost<QFileDialog>(parent)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
}

bool TTopMostSaveDialog::execute()
{
    return runDialog(*this) == QDialog::Accepted;
}

TTopMostFontDialog::TTopMostFontDialog(QWidget* parent) : TTopMost<QFontDialog>(parent) {}

bool TTopMostFontDialog::execute()
{
    return runDialog(*this) == QDialog::Accepted;
}

TTopMostPrintDialog::TTopMostPrintDialog(QPrinter* printer, QWidget* parent)
    : TTopMost<QPrintDialog>(printer, parent)
{
}

bool TTopMostPrintDialog::execute()
{
    return runDialog(*this) == QDialog::Accepted;
}

TTopMostPrinterSetupDialog::TTopMostPrinterSetupDialog(QPrinter* printer, QWidget* parent)
    : TTopMost<QPageSetupDialog>(printer, parent)
{
}

bool TTopMostPrinterSetupDialog::execute()
{
    return runDialog(*this) == QDialog::Accepted;
}

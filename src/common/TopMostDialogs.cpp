/*
 * Implements the execute methods of the TTopMost dialogs and builds the printer set-up dialog.
 * Each execute runs its dialog through runDialog and reports acceptance. While a dialog is shown,
 * the TTopMost base records it in OpenCommonDialogHandle, which RaiseOpenCommonDialog brings to
 * the front. The set-up dialog lists PrinterList's names and shows the paper stored in the chosen
 * entry. On OK it writes the selection and the paper back to the shared list.
 */
#include "TopMostDialogs.h"

#include "DialogRunner.h"
#include "platform/PrinterList.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPageSize>
#include <QVBoxLayout>

// The QPointer clears itself when the dialog is destroyed.
QPointer<QWidget> OpenCommonDialogHandle;

bool RaiseOpenCommonDialog()
{
    QWidget* dialog = OpenCommonDialogHandle.data();
    // A handle to a hidden dialog counts as none.
    if (!dialog || !dialog->isVisible())
        return false;
    dialog->raise();
    dialog->activateWindow();
    return true;
}

TTopMostOpenDialog::TTopMostOpenDialog(QWidget* parent) : TTopMost<QFileDialog>(parent)
{
    setAcceptMode(QFileDialog::AcceptOpen);
    // An open dialog accepts only an existing file, while the save dialog accepts any name.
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

namespace {

// The papers the forms are printed on.
constexpr QPageSize::PageSizeId setupPapers[] = {QPageSize::Letter, QPageSize::Legal,
                                                 QPageSize::A4};

} // namespace

TTopMostPrinterSetupDialog::TTopMostPrinterSetupDialog(QWidget* parent) : TTopMost<QDialog>(parent)
{
    setObjectName(QStringLiteral("PrinterSetupDialog"));
    setWindowTitle(QStringLiteral("Print Setup"));
    setMinimumWidth(360);
    const PrinterList& printers = PrinterList::instance();
    cbPrinter = new QComboBox(this);
    cbPrinter->setObjectName(QStringLiteral("cbPrinter"));
    cbPrinter->addItems(printers.names());
    cbPaper = new QComboBox(this);
    cbPaper->setObjectName(QStringLiteral("cbPaper"));
    for (QPageSize::PageSizeId paper : setupPapers)
        cbPaper->addItem(QPageSize::name(paper), int(paper));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Name:"), cbPrinter);
    form->addRow(QStringLiteral("Si&ze:"), cbPaper);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Combo indices match list indices. The initial selection is shown by a direct call before the
    // signal is connected, and an index of -1 leaves no current item, which showPaperOf ignores.
    cbPrinter->setCurrentIndex(printers.printerIndex());
    showPaperOf(cbPrinter->currentIndex());
    connect(cbPrinter, &QComboBox::currentIndexChanged, this,
            [this](int printer) { showPaperOf(printer); });
}

void TTopMostPrinterSetupDialog::showPaperOf(int printer)
{
    if (printer < 0 || printer >= PrinterList::instance().count())
        return;
    const int paper = PrinterList::instance().entry(printer).paperSizeId;
    // A paper stored in the entry but missing from the fixed list, such as A5, is appended so it
    // can be shown and kept.
    if (cbPaper->findData(paper) < 0)
        cbPaper->addItem(QPageSize::name(QPageSize::PageSizeId(paper)), paper);
    cbPaper->setCurrentIndex(cbPaper->findData(paper));
}

int TTopMostPrinterSetupDialog::printerIndex() const
{
    return cbPrinter->currentIndex();
}

bool TTopMostPrinterSetupDialog::execute()
{
    // Cancel, or no printer chosen, leaves the list unchanged.
    if (runDialog(*this) != QDialog::Accepted || printerIndex() < 0)
        return false;
    PrinterList& printers = PrinterList::instance();
    printers.setPrinterIndex(printerIndex());
    // The paper is stored as the page size id held in the combo item's data.
    printers.entry(printerIndex()).paperSizeId = cbPaper->currentData().toInt();
    return true;
}

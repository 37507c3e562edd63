/*
 * Wraps the page device for one graphics print job: a QPrinter confirmed in the system print
 * dialog, or a QPdfWriter writing to a chosen or configured file. choose builds the target from
 * the printer entry that the name resolves to, and returns null when the user cancels. Callers
 * then run beginDocument, draw through the painter with newPage between pages, and finish with
 * endDocument. The destructor ends any painting still active.
 */
#include "GdiPrintTarget.h"

#include "common/AppContext.h"
#include "common/DialogRunner.h"
#include "common/SystemHelpers.h"
#include "common/UserError.h"
#include "platform/PrinterList.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// The PDF printer asks for its file as a PDF driver does: a save dialog in the PDF folder.
QString choosePdfFile(QWidget* parent)
{
    // The preferred folder is used only when it is set and exists; otherwise the program's PDF
    // folder is used.
    QString folder = ctx().prefs.PDFOutputFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = ctx().folders.PdfFolder;
    QFileDialog dialog(parent, QStringLiteral("Save PDF File As"), folder,
                       QStringLiteral("PDF files (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // The question about an existing file goes through the program's own prompts.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    // Cancelling or selecting nothing returns an empty name, which choose treats as a cancel.
    if (runDialog(dialog) != QDialog::Accepted)
        return QString();
    const QString file = dialog.selectedFiles().value(0);
    if (file.isEmpty())
        return QString();
    // Declining to replace an existing file also returns empty, which cancels the whole job.
    if (QFileInfo::exists(file) &&
        !ConfirmQuestion(QStringLiteral("File\r\n\r\n") + file +
                         QStringLiteral("\r\n\r\nalready exists. Do you want to replace it")))
        return QString();
    return file;
}

} // namespace

TGdiPrintTarget::~TGdiPrintTarget()
{
    // The painter is ended here, in the body, while the device it paints on still exists.
    if (m_painter.isActive())
        m_painter.end();
}

std::unique_ptr<TGdiPrintTarget> TGdiPrintTarget::choose(const QString& printerName,
                                                         QWidget* parent)
{
    TPrinterInfo info;
    GetPrinterInfo(printerName, info);
    const PrinterEntry entry = PrinterList::instance().entry(info.PrinterIndex);

    std::unique_ptr<TGdiPrintTarget> target(new TGdiPrintTarget);
    // The entry's name is the default, and for a system printer it is replaced by whatever the
    // dialog ends on.
    target->m_printerName = entry.name;
    if (entry.kind == PrinterEntry::Kind::System) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setPrinterName(entry.name);
        QPrintDialog dialog(printer.get(), parent);
        // Print-to-file is hidden so a system printer's output always goes to the printer.
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        if (runDialog(dialog) != QDialog::Accepted)
            return nullptr;
        target->m_printerName = printer->printerName();
        target->m_device = std::move(printer);
        return target;
    }

    // The PDF printer asks for its file; a FILE: printer writes to its own.
    target->m_fileName =
        entry.kind == PrinterEntry::Kind::Pdf ? choosePdfFile(parent) : entry.filePath;
    if (target->m_fileName.isEmpty())
        return nullptr;
    auto writer = std::make_unique<QPdfWriter>(target->m_fileName);
    writer->setPageSize(QPageSize(entry.paperSize));
    // With zero margins the printable area starts at the paper's corner, so physicalOffset is
    // (0,0) for a file target.
    writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 600 dpi, resolutionX reports 600, so one inch spans 600 device pixels.
    writer->setResolution(600);
    writer->setCreator(QStringLiteral("QY2010"));
    target->m_device = std::move(writer);
    return target;
}

int TGdiPrintTarget::resolutionX() const
{
    return m_device->logicalDpiX();
}

int TGdiPrintTarget::resolutionY() const
{
    return m_device->logicalDpiY();
}

QPoint TGdiPrintTarget::physicalOffset() const
{
    // The top-left of the paint rect in device pixels is the margin: a 0.25-inch margin at 600 dpi
    // gives (150,150).
    return m_device->pageLayout().paintRectPixels(resolutionX()).topLeft();
}

QPainter& TGdiPrintTarget::beginDocument(const QString& title)
{
    // The title goes to whichever device kind this target holds.
    if (auto* printer = dynamic_cast<QPrinter*>(m_device.get()))
        printer->setDocName(title);
    else if (auto* writer = dynamic_cast<QPdfWriter*>(m_device.get()))
        writer->setTitle(title);
    // Orientation is set before the painter begins.
    m_device->setPageOrientation(QPageLayout::Portrait);
    if (!m_painter.begin(m_device.get()))
        ShowError(QStringLiteral("Unable to start printing on ") + m_printerName);
    return m_painter;
}

QRect TGdiPrintTarget::clipRect() const
{
    // The rectangle is the device's width and height in pixels, starting at the painter's origin.
    return QRect(0, 0, m_device->width(), m_device->height());
}

void TGdiPrintTarget::newPage()
{
    m_device->newPage();
}

bool TGdiPrintTarget::endDocument()
{
    // A document that never started, or has already ended, reports success, so a second call
    // returns true.
    if (!m_painter.isActive())
        return true;
    const bool ended = m_painter.end();
    // For a system printer, a printer state of Error also counts as a failure, even when the
    // painter ended without one.
    if (auto* printer = dynamic_cast<QPrinter*>(m_device.get()))
        return ended && printer->printerState() != QPrinter::Error;
    return ended;
}

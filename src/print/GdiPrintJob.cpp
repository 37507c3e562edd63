/*
 * Sends a print job's documents to one of three outputs chosen at construction: a printer through
 * one QPainter on a QPrinter (a FILE: printer with a path makes its PDF there), a caller's paint
 * device, or PDF files drawn into memory buffers. For the PDF output, beginDocument picks the
 * target PdfFile from the naming set last: one chosen file, a file per recipient, or a file per
 * document. painter() opens pages lazily. endDocument writes a document's own file at once, while
 * combined files wait in m_combined until finish() writes them. Each failure is appended to
 * m_errors, and finish() succeeds only when none was kept.
 */
#include "GdiPrintJob.h"

#include "common/DialogRunner.h"
#include "core/AppContext.h"
#include "core/FileHelpers.h"
#include "platform/WholeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryFile>

namespace {

// Per-recipient files hold full TINs: the owner and the group of a shared office folder only.
constexpr QFileDevice::Permissions ownerAndGroup =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
    QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup;

// The default askFileName. It runs a modal save dialog filtered to PDF and starts in startFolder
// when one is given. It returns an empty string when the user cancels or selects nothing, which
// endDocument reports as a document that was not saved.
QString defaultAskFileName(const QString& startFolder, const QString& title)
{
    QFileDialog dialog;
    dialog.setWindowTitle(title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("PDF files (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (!startFolder.isEmpty())
        dialog.setDirectory(startFolder);
    if (runDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

// Validity is checked on the trimmed value before any character is dropped. If IsValidFileName
// accepts " Smith, J. ", the comma and the dot are dropped and the result is "Smith J". A value
// that passes the check but is made only of other punctuation leaves an empty name and also yields
// "UNKNOWN".
QString SafePdfFileName(const QString& value, bool* invalid)
{
    QString name = value.trimmed();
    bool unknown = !IsValidFileName(name);
    if (!unknown) {
        QString kept;
        for (QChar ch : name)
            if (ch.isLetterOrNumber() || ch == QLatin1Char(' ') || ch == QLatin1Char('-') ||
                ch == QLatin1Char('_'))
                kept.append(ch);
        name = kept.trimmed();
        unknown = name.isEmpty();
    }
    if (invalid)
        *invalid = unknown;
    return unknown ? QStringLiteral("UNKNOWN") : name;
}

// One PDF file of the job, drawn into memory until it is written.
struct GdiPrintJob::PdfFile
{
    // For save-dialog naming this stays empty until the document ends. endDocument then asks for
    // the name and treats that file as replaceable.
    QString target; // empty until known (a save-dialog document asks when it ends)
    // A combined file is shared by several documents and is written only by finish(). Otherwise
    // the file belongs to one Document and is written when that document ends.
    bool combined = false;
    bool replace = false; // a file the user chose: one of that name is replaced
    // Set when a document drawn into this combined file was aborted. finish() skips a spoiled
    // file, so it is never written.
    bool spoiled = false;
    // bytes must be declared before buffer, because buffer is constructed pointing at it.
    QByteArray bytes;
    QBuffer buffer{&bytes};
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
    // Pages opened in this file across every document that drew into it.
    int pages = 0;
};

struct GdiPrintJob::Document
{
    PdfFile* file = nullptr;          // the PDF output: the file the pages go to
    std::unique_ptr<PdfFile> ownFile; // a file of this document alone
    // The file's page count when this document began. In a shared file it separates this
    // document's pages from those of earlier documents.
    int pagesAtStart = 0;
    bool pageOpen = false; // the page drawn last is still the current one
    // Whether m_font has been put on the painter for this document. painter() applies it once, on
    // first use.
    bool fontApplied = false;
};

// A FILE: entry with a path is handled as a printer: QPrinter writes the PDF itself, with the
// printer's margins. Without a path, the case falls through to the PDF output, which has no
// margins and uses PdfResolution.
GdiPrintJob::GdiPrintJob(int printerIndex) : m_printerIndex(printerIndex)
{
    const PrinterEntry& entry = PrinterList::instance().entry(printerIndex);
    m_printerName = entry.name;
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    switch (entry.kind) {
    case PrinterEntry::Kind::System:
        m_output = Output::Printer;
        m_printer->setPrinterName(entry.name);
        break;
    case PrinterEntry::Kind::File:
        // A FILE: printer keeps the job's output: for the graphics path, its PDF. One without a
        // file of its own asks for the file, as the PDF entry does.
        if (!entry.filePath.isEmpty()) {
            m_output = Output::Printer;
            m_printer->setOutputFormat(QPrinter::PdfFormat);
            m_printer->setOutputFileName(entry.filePath);
            break;
        }
        [[fallthrough]];
    case PrinterEntry::Kind::Pdf:
        m_output = Output::Pdf;
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setResolution(PdfResolution);
        m_printer->setFullPage(true);
        break;
    }
    // The entry's paper size applies to all three outputs.
    m_printer->setPageSize(QPageSize(QPageSize::PageSizeId(entry.paperSizeId)));
    m_saveFolder = PdfOutputFolder();
    askFileName = defaultAskFileName;
}

// m_printer stays null, so printer() returns nullptr and documentLayout starts from a default
// QPageLayout. m_printerIndex stays -1, so no printer list entry is consulted.
GdiPrintJob::GdiPrintJob(QPaintDevice* device) : m_output(Output::Device), m_device(device)
{
    m_saveFolder = PdfOutputFolder();
    askFileName = defaultAskFileName;
}

QString GdiPrintJob::PdfOutputFolder()
{
    const QString chosen = ctx().prefs.PDFOutputFolder;
    return chosen.isEmpty() ? ctx().folders.PdfFolder : chosen;
}

// A running document is aborted, so a half-drawn printer job is dropped. The painters of combined
// files are ended without writing anything, because only finish() writes those files.
GdiPrintJob::~GdiPrintJob()
{
    if (printing())
        abortDocument();
    for (auto& [key, file] : m_combined)
        if (file->painter && file->painter->isActive())
            file->painter->end();
}

// The entry's paper size is applied again on each call. PDF margins are zeroed so that the whole
// sheet is drawable, which matches clipRect's full page rectangle.
QPageLayout GdiPrintJob::documentLayout() const
{
    QPageLayout layout = m_printer ? m_printer->pageLayout() : QPageLayout();
    if (m_printerIndex >= 0 && m_printerIndex < PrinterList::instance().count())
        layout.setPageSize(QPageSize(
            QPageSize::PageSizeId(PrinterList::instance().entry(m_printerIndex).paperSizeId)));
    if (m_output == Output::Pdf)
        layout.setMargins(QMarginsF());
    return layout;
}

// The PDF output reports PdfResolution, whatever the QPrinter holds, because startWriter gives
// each QPdfWriter that same resolution.
int GdiPrintJob::logPixels(Qt::Orientation axis) const
{
    switch (m_output) {
    case Output::Printer:
        return m_printer->resolution();
    case Output::Pdf:
        return PdfResolution;
    case Output::Device:
        return axis == Qt::Horizontal ? m_device->logicalDpiX() : m_device->logicalDpiY();
    }
    return 0;
}

int GdiPrintJob::logPixelsX() const
{
    return logPixels(Qt::Horizontal);
}

int GdiPrintJob::logPixelsY() const
{
    return logPixels(Qt::Vertical);
}

// Only a printer has an unprintable margin. Its size in dots is the left edge of the paint
// rectangle at the printer's resolution. PDF pages have zero margins and a device has none, so
// both report 0.
int GdiPrintJob::physicalOffsetX() const
{
    if (m_output != Output::Printer)
        return 0;
    return documentLayout().paintRectPixels(m_printer->resolution()).left();
}

int GdiPrintJob::physicalOffsetY() const
{
    if (m_output != Output::Printer)
        return 0;
    return documentLayout().paintRectPixels(m_printer->resolution()).top();
}

// The origin is always (0, 0) because the painter's origin sits at the corner of the drawable
// area. For the PDF output this is the full page at 600 dpi: a Letter sheet (8.5 × 11 in) gives
// 5100 × 6600.
QRect GdiPrintJob::clipRect() const
{
    switch (m_output) {
    case Output::Printer:
        return QRect(QPoint(0, 0),
                     documentLayout().paintRectPixels(m_printer->resolution()).size());
    case Output::Pdf:
        return QRect(QPoint(0, 0), documentLayout().fullRectPixels(PdfResolution).size());
    case Output::Device:
        return QRect(0, 0, m_device->width(), m_device->height());
    }
    return QRect();
}

void GdiPrintJob::fail(const QString& text)
{
    m_errors.append(text);
}

// A running document is ended first, and its result is dropped, so a new begin needs no explicit
// endDocument. On failure the painter and the document are reset, so printing() stays false.
bool GdiPrintJob::beginDocument(const QString& title)
{
    if (printing())
        endDocument();
    m_title = title;
    m_document = std::make_unique<Document>();
    bool ok = true;
    switch (m_output) {
    case Output::Printer:
        ok = beginPrinterDocument();
        break;
    case Output::Pdf:
        ok = beginPdfDocument();
        break;
    case Output::Device:
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_device)) {
            fail(QStringLiteral("Unable to begin \"%1\"").arg(title));
            ok = false;
        }
        break;
    }
    if (!ok) {
        m_painter.reset();
        m_document.reset();
    }
    return ok;
}

// The layout and the title are set before begin(), because the printer job starts there and the
// spooler shows the title.
bool GdiPrintJob::beginPrinterDocument()
{
    m_printer->setPageLayout(documentLayout());
    m_printer->setDocName(m_title);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer.get())) {
        fail(QStringLiteral("Unable to start \"%1\" on printer %2").arg(m_title, m_printerName));
        return false;
    }
    return true;
}

// This always succeeds: the QPdfWriter starts only at the first painter() call. The chosen file is
// registered in m_taken, so freeFileName never gives a recipient that name.
bool GdiPrintJob::beginPdfDocument()
{
    if (!m_singleFile.isEmpty()) {
        // A key no recipient's file has: theirs begin with their folder.
        const QString key = QLatin1Char('\n') + m_singleFile.toLower();
        auto found = m_combined.find(key);
        if (found == m_combined.end()) {
            auto file = std::make_unique<PdfFile>();
            file->combined = true;
            file->replace = true;
            file->target = m_singleFile;
            m_taken.append(m_singleFile.toLower());
            found = m_combined.emplace(key, std::move(file)).first;
        }
        m_document->file = found->second.get();
    } else if (m_recipientNaming) {
        m_document->file = recipientFile();
    } else {
        m_document->ownFile = std::make_unique<PdfFile>();
        m_document->file = m_document->ownFile.get();
    }
    // For a combined file that already holds pages, this records where this document's pages
    // start.
    m_document->pagesAtStart = m_document->file->pages;
    return true;
}

// The key pairs the lower-cased path with the raw value. "A.B" and "AB" both clean to "AB" but get
// different keys, so the second becomes "AB_2.pdf". Invalid values key with an empty value, so
// they all share one UNKNOWN file even when combining is off. A non-combined file is handed to the
// Document as its own file.
GdiPrintJob::PdfFile* GdiPrintJob::recipientFile()
{
    bool invalid = false;
    const QString name = SafePdfFileName(m_value, &invalid);
    // Values that make no file name all collect in the one "UNKNOWN" file.
    const bool combine = m_combine || invalid;
    const QString base = QDir(m_folder).filePath(name + QStringLiteral(".pdf"));
    const QString key = base.toLower() + QLatin1Char('\n') + (invalid ? QString() : m_value);
    if (combine) {
        auto found = m_combined.find(key);
        if (found != m_combined.end())
            return found->second.get();
    }
    auto file = std::make_unique<PdfFile>();
    file->combined = combine;
    file->target = freeFileName(m_folder, name);
    m_taken.append(file->target.toLower());
    if (!combine) {
        m_document->ownFile = std::move(file);
        return m_document->ownFile.get();
    }
    PdfFile* kept = file.get();
    m_combined.emplace(key, std::move(file));
    return kept;
}

// Tries "<name>.pdf", then "<name>_2.pdf", "<name>_3.pdf" and so on. It skips any name this job
// has taken (compared in lower case) and any file that exists on disk.
QString GdiPrintJob::freeFileName(const QString& folder, const QString& name) const
{
    const QDir dir(folder);
    QString candidate = dir.filePath(name + QStringLiteral(".pdf"));
    for (int n = 2; m_taken.contains(candidate.toLower()) || QFileInfo::exists(candidate); ++n)
        candidate = dir.filePath(QStringLiteral("%1_%2.pdf").arg(name).arg(n));
    return candidate;
}

// Runs at a file's first page. The writer writes into the in-memory buffer, so nothing reaches
// disk until writePdfFile. The layout set here covers the first page; painter() sets it again for
// each later page.
bool GdiPrintJob::startWriter(PdfFile& file)
{
    file.buffer.open(QIODevice::WriteOnly);
    file.writer = std::make_unique<QPdfWriter>(&file.buffer);
    file.writer->setResolution(PdfResolution);
    file.writer->setPageLayout(documentLayout());
    file.writer->setTitle(m_title);
    file.writer->setCreator(QStringLiteral("QUILLARY - Tax Form Preparation for 2010"));
    file.painter = std::make_unique<QPainter>();
    if (!file.painter->begin(file.writer.get())) {
        fail(QStringLiteral("Unable to start the PDF file of \"%1\"").arg(m_title));
        return false;
    }
    return true;
}

// Asking for the painter opens a page if none is open. In a PDF file, the first page comes from
// starting the writer and later pages from newPage(). A failed page is kept as an error, but the
// painter is still returned. The font is applied once per document, and also on a combined file's
// painter that persists across documents.
QPainter* GdiPrintJob::painter()
{
    if (!m_document)
        return nullptr;
    Document& doc = *m_document;
    if (m_output == Output::Pdf) {
        PdfFile& file = *doc.file;
        if (!doc.pageOpen) {
            if (!file.writer) {
                if (!startWriter(file))
                    return nullptr;
            } else {
                file.writer->setPageLayout(documentLayout());
                if (!file.writer->newPage())
                    fail(QStringLiteral("Unable to add a page to \"%1\"").arg(m_title));
            }
            ++file.pages;
            doc.pageOpen = true;
        }
        if (!doc.fontApplied) {
            file.painter->setFont(m_font);
            doc.fontApplied = true;
        }
        return file.painter.get();
    }
    if (!doc.pageOpen) {
        // QPrinter already has a first page when painting begins, so newPage() is called only from
        // the second page on.
        if (m_pages > 0 && m_output == Output::Printer && !m_printer->newPage())
            fail(QStringLiteral("Unable to start a new page of \"%1\"").arg(m_title));
        ++m_pages;
        doc.pageOpen = true;
    }
    if (!doc.fontApplied) {
        m_painter->setFont(m_font);
        doc.fontApplied = true;
    }
    return m_painter.get();
}

// For the PDF output, the pages a shared file carried before this document began are subtracted.
int GdiPrintJob::documentPages() const
{
    if (!m_document)
        return 0;
    if (m_output == Output::Pdf)
        return m_document->file->pages - m_document->pagesAtStart;
    return m_pages;
}

bool GdiPrintJob::newPage()
{
    if (!m_document)
        return false;
    // The next drawing starts the page, so that a page break before nothing leaves no blank page.
    m_document->pageOpen = false;
    return true;
}

// For the PDF output, only a document's own file with pages is written here. A document with no
// pages writes nothing and asks for no name, and combined files wait for finish(). The file named
// through the dialog may replace an existing one (replaceExisting is set), while a recipient's
// file may not.
bool GdiPrintJob::endDocument()
{
    if (!m_document)
        return true;
    std::unique_ptr<Document> doc = std::move(m_document);
    bool ok = true;
    if (m_output == Output::Pdf) {
        PdfFile& file = *doc->file;
        if (!file.combined && file.pages > 0) {
            file.painter->end();
            QString target = file.target;
            const bool chosen = target.isEmpty();
            if (chosen)
                target = askFileName(m_saveFolder, m_title);
            if (target.isEmpty()) {
                fail(QStringLiteral("\"%1\" was not saved: no file was chosen").arg(m_title));
                ok = false;
            } else {
                ok = writePdfFile(file, target, chosen);
            }
        }
    } else if (m_output == Output::Printer) {
        // m_pages counts this document only, since each end and abort resets it.
        if (m_pages == 0) {
            // Nothing was drawn: the spooler gets no empty page.
            m_printer->abort();
            m_painter->end();
        } else if (!m_painter->end() || m_printer->printerState() == QPrinter::Error) {
            fail(
                QStringLiteral("Printer %1 could not complete \"%2\"").arg(m_printerName, m_title));
            ok = false;
        }
        m_painter.reset();
    } else {
        m_painter->end();
        m_painter.reset();
    }
    m_pages = 0;
    return ok;
}

// The Document is moved out first, so printing() is false even on the early paths. A document's
// own file is dropped with its buffer. In a combined file that got pages from this document, the
// whole file is marked spoiled and the error is reported once.
void GdiPrintJob::abortDocument()
{
    if (!m_document)
        return;
    std::unique_ptr<Document> doc = std::move(m_document);
    if (m_output == Output::Pdf) {
        PdfFile& file = *doc->file;
        if (file.combined && file.pages > doc->pagesAtStart && !file.spoiled) {
            // Pages cannot be taken out of a PDF again: the recipient's whole file is dropped.
            file.spoiled = true;
            fail(QStringLiteral("%1 was not written: a document for it was aborted")
                     .arg(QDir::toNativeSeparators(file.target)));
        }
        if (!file.combined && file.painter && file.painter->isActive())
            file.painter->end();
    } else {
        if (m_output == Output::Printer)
            m_printer->abort();
        if (m_painter->isActive())
            m_painter->end();
        m_painter.reset();
    }
    m_pages = 0;
}

// The font is stored for later documents and pages. It goes onto the live painter now only if the
// font has already been applied for this document; otherwise painter() applies it on first use.
void GdiPrintJob::setFont(const QFont& font)
{
    m_font = font;
    if (!m_document)
        return;
    QPainter* active = m_output == Output::Pdf ? m_document->file->painter.get() : m_painter.get();
    if (active && active->isActive() && m_document->fontApplied)
        active->setFont(font);
}

// This resets every naming field, and setSingleFileNaming builds on it.
void GdiPrintJob::setSaveDialogNaming()
{
    m_singleFile.clear();
    m_recipientNaming = false;
    m_combine = false;
    m_folder.clear();
    m_value.clear();
}

void GdiPrintJob::setSingleFileNaming(const QString& file)
{
    setSaveDialogNaming();
    m_singleFile = file;
}

// The value is kept as given: recipientFile cleans it for the name but keys by the raw value.
void GdiPrintJob::setRecipientNaming(const QString& folder, const QString& value, bool combine)
{
    m_singleFile.clear();
    m_recipientNaming = true;
    m_folder = folder.trimmed();
    m_value = value;
    m_combine = combine;
}

// The temporary file sits in the target's own folder, so the final rename stays within one file
// system. Permissions are set before any data is written. On failure QTemporaryFile removes the
// file when it goes out of scope; the buffer is cleared in either case to free memory.
bool GdiPrintJob::writePdfFile(PdfFile& file, const QString& target, bool replaceExisting)
{
    const QFileInfo info(target);
    QTemporaryFile temp(info.dir().filePath(QStringLiteral(".qypdf-XXXXXX")));
    bool ok = temp.open() && temp.setPermissions(ownerAndGroup) &&
              WriteInPieces(temp, file.bytes) && FlushWholeFile(temp);
    temp.close();
    // The earlier file is replaced in one step, so that it stays until the new one takes its
    // place; without leave to replace, a file that turned up meanwhile is never replaced.
    ok = ok && PutInPlace(temp.fileName(), target, replaceExisting);
    if (ok) {
        // After the rename, the temporary object must not try to remove the file.
        temp.setAutoRemove(false);
        m_written.append(target);
    } else {
        fail(QStringLiteral("Unable to write %1").arg(QDir::toNativeSeparators(target)));
    }
    file.bytes.clear();
    return ok;
}

// A second call only reports the kept result. Each combined file that has pages and is not spoiled
// is written with its own replace flag, which only the chosen single file sets. m_combined is
// cleared, so the destructor finds nothing left to end.
bool GdiPrintJob::finish()
{
    if (m_finished)
        return !failed();
    if (printing())
        endDocument();
    for (auto& [key, file] : m_combined) {
        if (file->spoiled || file->pages == 0)
            continue;
        file->painter->end();
        writePdfFile(*file, file->target, file->replace);
    }
    m_combined.clear();
    m_finished = true;
    return !failed();
}

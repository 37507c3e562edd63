#pragma once

#include "platform/PrinterList.h"

#include <QFont>
#include <QPageLayout>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class QPaintDevice;
class QPainter;
class QPrinter;

// One GDI print job of an entry window: the documents it begins and ends, their pages, and
// what became of them. It paints with one QPainter, on the selected printer through QPrinter,
// on a paint device the caller owns (previews), or, for the PDF entry of the printer list, into
// PDF files of its own:
// - one file per document, asked for with a save dialog when a document with pages ends;
// - one file per recipient, named by the recipient's value of a field, kept inside the chosen
//   folder, never replacing a file that was there before the job or that another document of
//   the job wrote (the next free name "<name>_2.pdf" ... is taken instead);
// - all documents of one recipient combined in one file: such a file is filled out of order, so
//   it keeps its pages until the job ends and is written then;
// - every document of the job in one file chosen beforehand, written when the job ends.
// Files are written to a temporary file in the target folder with access for owner and group
// only and renamed into place when complete.
//
// The job remembers every failure (a device that would not start, a page, a write, a rename)
// and finish() reports whether everything succeeded, so that returns are marked printed only
// for a job that really ended.
class GdiPrintJob
{
public:
    enum class Output { Printer, Pdf, Device };

    // A job on the printer list entry; the entry's paper size applies to each document.
    explicit GdiPrintJob(int printerIndex);
    // A job that paints on the caller's device (not owned) at its own resolution.
    explicit GdiPrintJob(QPaintDevice* device);
    ~GdiPrintJob();
    GdiPrintJob(const GdiPrintJob&) = delete;
    GdiPrintJob& operator=(const GdiPrintJob&) = delete;

    Output output() const { return m_output; }
    bool isPdf() const { return m_output == Output::Pdf; }
    QString printerName() const { return m_printerName; }
    // The printer's settings (orientation, paper) for the set-up dialog; nullptr for a device.
    QPrinter* printer() const { return m_printer.get(); }

    // The device's metrics as the drawing code uses them: dots per inch, the unprintable
    // margins in dots, and the printable area with its origin at the painter's origin.
    int logPixelsX() const;
    int logPixelsY() const;
    int physicalOffsetX() const;
    int physicalOffsetY() const;
    QRect clipRect() const;

    // A document is what a title on the spooler was: pages between its begin and end. False
    // when the device would not start; the failure is kept.
    bool beginDocument(const QString& title);
    // Ends the page drawn last; the next drawing goes on a new page.
    bool newPage();
    // Ends the running document; false when it could not be completed (the failure is kept).
    bool endDocument();
    // Discards the running document; nothing of it is printed or written.
    void abortDocument();
    bool printing() const { return m_document != nullptr; }
    QString documentTitle() const { return m_title; }
    // The painter of the running document; nullptr when none runs. Asking for it marks the
    // page as drawn on.
    QPainter* painter();
    // Pages of the running document drawn on so far.
    int documentPages() const;
    // The font of the printer's canvas: it stays from one document and page to the next, as
    // the canvas of a printer keeps its font.
    QFont font() const { return m_font; }
    void setFont(const QFont& font);

    // PDF naming (the PDF output only; other outputs ignore it). The naming applies to the
    // documents begun after it.
    void setSaveDialogNaming();
    // folder: where the files go; value: the recipient's value of the naming field, made into
    // a file name by SafePdfFileName; combine: the recipient's documents share one file. The
    // "UNKNOWN" file of values that make no file name always collects its documents.
    void setRecipientNaming(const QString& folder, const QString& value, bool combine);
    bool recipientNaming() const { return m_recipientNaming; }
    // Every document begun after it goes into that one file, which the job writes when it ends
    // (replacing a file of that name: the user chose it so).
    void setSingleFileNaming(const QString& file);
    // Start folder of the save dialog; every job starts in the PDF output folder of the settings.
    void setSaveFolder(const QString& folder) { m_saveFolder = folder; }
    QString saveFolder() const { return m_saveFolder; }
    // The PDF output folder of the settings, or the program's PDF folder when none is set.
    static QString PdfOutputFolder();
    // Asks for the file of a document without recipient naming; an empty name cancels. The
    // default runs a save dialog through runDialog; tests replace it.
    std::function<QString(const QString& startFolder, const QString& title)> askFileName;

    // Ends the job: a running document is ended, the combined files are written. True when
    // every document and every write of the job succeeded.
    bool finish();
    bool failed() const { return !m_errors.isEmpty(); }
    // finish() has run: the job takes no more documents.
    bool finished() const { return m_finished; }
    QStringList errors() const { return m_errors; }
    // The PDF files written, in the order they were written.
    QStringList filesWritten() const { return m_written; }

private:
    struct PdfFile;
    struct Document;
    bool beginPrinterDocument();
    bool beginPdfDocument();
    PdfFile* recipientFile();
    QString freeFileName(const QString& folder, const QString& name) const;
    bool startWriter(PdfFile& file);
    bool writePdfFile(PdfFile& file, const QString& target, bool replaceExisting);
    void fail(const QString& text);
    QPageLayout documentLayout() const;
    int logPixels(Qt::Orientation axis) const;

    Output m_output;
    int m_printerIndex = -1;
    QString m_printerName;
    std::unique_ptr<QPrinter> m_printer;
    QPaintDevice* m_device = nullptr;
    std::unique_ptr<QPainter> m_painter; // printer and device outputs
    std::unique_ptr<Document> m_document;
    QString m_title;
    int m_pages = 0;
    QFont m_font;
    // PDF naming.
    bool m_recipientNaming = false;
    bool m_combine = false;
    QString m_folder;
    QString m_value;
    QString m_saveFolder;
    QString m_singleFile;
    // The combined files of the job, by lower-cased file name, kept until finish().
    std::map<QString, std::unique_ptr<PdfFile>> m_combined;
    // Every file name the job has taken (lower case), written or pending.
    QStringList m_taken;
    QStringList m_written;
    QStringList m_errors;
    bool m_finished = false;
};

// A recipient's file name from a field value: trimmed; "UNKNOWN" when the value is not a valid
// file name; then only letters, digits, blank, "-" and "_" are kept, and "UNKNOWN" when nothing
// is left. invalid tells whether "UNKNOWN" was taken.
QString SafePdfFileName(const QString& value, bool* invalid = nullptr);

// The resolution of the PDF output, in dots per inch.
inline constexpr int PdfResolution = 600;

#pragma once

#include "core/Money.h"
#include "platform/RawSpooler.h"

#include <QByteArray>
#include <QString>

// The raw printer job of the dot-matrix printer kind: plain text lines sent as one spooled
// document per job, with the line and column bookkeeping of forms stacked on 66-line pages.
// Every write goes to the spooler as it comes; the job reports at its end whether every write
// and the end itself succeeded, so that nothing is marked printed for a job that did not print.
class TGenericPrinter
{
public:
    // Opens the printer of that name (not listed: the default printer); a printer that cannot
    // be opened ends the command with the system's error text and "(Opening Printer)".
    explicit TGenericPrinter(const QString& printerName);
    virtual ~TGenericPrinter();
    TGenericPrinter(const TGenericPrinter&) = delete;
    TGenericPrinter& operator=(const TGenericPrinter&) = delete;

    bool SuppressZeroAmounts = false;
    int Column = 1;
    int LinesPerForm = 66;
    int FormsPerPage = 1;
    int Line = 0;
    int LeftMargin = 0;

    int LinesPerPage() const { return LinesPerForm * FormsPerPage; }
    QString PrinterName() const { return m_spooler.printerName(); }

    // One spooled document; a document that cannot be started ends the command with the
    // system's error text and "(Starting Job)".
    void StartJob(const QString& documentName);
    // Releases the document to the printer: true when it and every write of it succeeded.
    bool EndJob();
    // Discards the document: nothing of it reaches the printer.
    void AbortJob();
    bool Printing() const { return m_spooler.printing(); }
    // Why the last job did not print; empty when it did.
    QString JobError() const { return m_jobError; }

    // A value at the current column in printable ASCII (PrinterAscii): "José Łódź" goes as
    // "Jose Lodz", a control character as a blank. The job's own bytes go through `send`.
    void Write(const QString& text);
    void Write(const QByteArray&) = delete;
    void NewLine();
    void NextLine() { NewLine(); }
    void FeedLines(int count);
    void FormFeed();
    void WriteAt(int column, const QString& text);
    void WriteLineAt(int column, const QString& text);
    void TabTo(int column);
    void WriteAmountAt(int column, const QString& mask, bool force, Money value);
    void WriteAmountLineAt(int column, const QString& mask, bool force, Money value);
    void WriteBoxAmountAt(int column, const QString& mask, Money value);
    void WriteBoxAmountLineAt(int column, const QString& mask, Money value);

    // The amount by the mask, its leading zeros and commas blank, so that it keeps the mask's
    // width.
    static QString AmountText(const QString& mask, Money value);

protected:
    // Sends the job's own bytes (commands, line ends) as they are; a spooler that takes fewer
    // than given fails the job.
    qint64 send(const QByteArray& bytes);

private:
    RawSpooler m_spooler;
    bool m_writeFailed = false;
    QString m_jobError;
};

// The raw printer job of the PCL laser printer kind: PCL 5 commands and text at positions given
// in text rows and tenths of an inch, the form drawn by an overlay file or printed on
// preprinted stock, and the soft fonts that the overlays use.
class TLaserPrinter : public TGenericPrinter
{
public:
    explicit TLaserPrinter(const QString& printerName);

    float ColumnAdjust = 0; // tenths of an inch, added while no overlay is loaded
    float RowAdjust = 0;    // text rows, added while no overlay is loaded
    QString OverlayFile;    // empty: preprinted stock
    bool OverlayShifted = true;

    void Reset(bool eject);
    bool HasOverlay() const { return !OverlayFile.isEmpty(); }
    // A value at the cursor in printable ASCII (PrinterAscii), a control character as a blank:
    // no value sends a command. The job's commands have routines of their own.
    void WriteRaw(const QString& text);
    void WriteRaw(const QByteArray&) = delete;
    void MoveTo(float row, float column);
    void SelectTextFont();
    void SelectSmallFont();
    void PageSetup(bool eightLinesPerInch);
    void WriteBoxAmount(const QString& mask, Money value);
    void WriteForcedAmount(const QString& mask, bool force, Money value);
    // Sends the copy's overlay; a file that cannot be read raises the error that ends the
    // command.
    void SendOverlay();
    // Sends the soft fonts as a job of their own; false when the user declined.
    bool DownloadFonts(bool silent);

    // The PCL number of a position: the single-precision value widened, in general decimal
    // form with up to 15 significant digits, no exponent and no trailing zeros.
    static QString PclNumber(double value);
};

// The soft-font stream that the overlays use, as the program carries it.
QByteArray SoftFontStream();

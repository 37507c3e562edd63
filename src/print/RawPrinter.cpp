/*
 * Raw spooled print jobs for the dot-matrix and PCL laser printer kinds. TGenericPrinter wraps a
 * RawSpooler: StartJob opens a document, and every write goes through send, which records any
 * short write. EndJob then aborts the document instead of releasing it if a write failed. It also
 * tracks a 1-based Column and a 0-based Line for text placed at columns. TLaserPrinter adds
 * positioned PCL output and the overlay and soft-font streams, which it writes at the cursor
 * without column bookkeeping.
 */
#include "RawPrinter.h"

#include "common/PrinterInfo.h"
#include "core/AmountFormat.h"
#include "core/TextFields.h"
#include "core/UserError.h"
#include "platform/LastError.h"
#include "platform/PclOverlayFile.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <stdexcept>

// --- TGenericPrinter --------------------------------------------------------------------------

TGenericPrinter::TGenericPrinter(const QString& printerName)
{
    // The spooler opens the name that GetPrinterInfo reports, not necessarily the name passed in.
    TPrinterInfo info;
    GetPrinterInfo(printerName, info);
    if (!m_spooler.open(info.PrinterName))
        ShowError(SystemErrorText() + QStringLiteral("(Opening Printer)"));
}

TGenericPrinter::~TGenericPrinter() = default;

void TGenericPrinter::StartJob(const QString& documentName)
{
    // Resetting per job keeps a short write or error of the previous job from failing this one.
    m_writeFailed = false;
    m_jobError.clear();
    if (!m_spooler.startDocument(documentName))
        ShowError(SystemErrorText() + QStringLiteral("(Starting Job)"));
    Column = 1;
    Line = 0;
}

bool TGenericPrinter::EndJob()
{
    // With no document open, for example after a start that failed, the job counts as not printed.
    if (!m_spooler.printing())
        return false;
    // One short write anywhere discards the whole document, so a partly sent form never reaches
    // paper.
    if (m_writeFailed) {
        m_spooler.abortDocument();
        m_jobError = QStringLiteral("The printer did not take every part of the job.");
        return false;
    }
    if (!m_spooler.endDocument()) {
        m_jobError = SystemErrorText();
        return false;
    }
    return true;
}

void TGenericPrinter::AbortJob()
{
    m_spooler.abortDocument();
}

qint64 TGenericPrinter::send(const QByteArray& bytes)
{
    const qint64 written = m_spooler.write(bytes);
    // A negative result from a write error also differs from the size, so it fails the job too.
    if (written != bytes.size())
        m_writeFailed = true;
    return written;
}

void TGenericPrinter::Write(const QString& text)
{
    // Column advances by the bytes the spooler took after PrinterAscii, not by the length of the
    // text given.
    Column += int(send(PrinterAscii(text)));
}

void TGenericPrinter::NewLine()
{
    send(QByteArrayLiteral("\r\n"));
    Column = 1;
    // Line wraps at LinesPerPage: with 66 lines and one form a page, the 66th NewLine brings it
    // back to 0.
    if (++Line >= LinesPerPage())
        Line = 0;
}

void TGenericPrinter::FeedLines(int count)
{
    for (int i = 0; i < count; ++i)
        NewLine();
}

void TGenericPrinter::FormFeed()
{
    // The page ends with line ends: continuous forms know no form-feed byte.
    FeedLines(LinesPerPage() - Line);
    Line = 0;
    Column = 1;
}

void TGenericPrinter::TabTo(int column)
{
    // Columns are given with the margin included: column 40 with LeftMargin 5 is target 35, so
    // from Column 12 it writes 23 blanks. It never moves back, so text past the target is written
    // where the cursor is.
    const int target = column - LeftMargin;
    if (Column < target)
        Write(QString(target - Column, QLatin1Char(' ')));
}

void TGenericPrinter::WriteAt(int column, const QString& text)
{
    TabTo(column);
    Write(text);
}

void TGenericPrinter::WriteLineAt(int column, const QString& text)
{
    WriteAt(column, text);
    NewLine();
}

QString TGenericPrinter::AmountText(const QString& mask, Money value)
{
    return FormatPictureAmount(mask, value);
}

void TGenericPrinter::WriteAmountAt(int column, const QString& mask, bool force, Money value)
{
    // force prints a zero amount that would otherwise be left blank.
    if (!value.isZero() || force)
        WriteAt(column, AmountText(mask, value));
}

void TGenericPrinter::WriteAmountLineAt(int column, const QString& mask, bool force, Money value)
{
    WriteAmountAt(column, mask, force, value);
    NewLine();
}

void TGenericPrinter::WriteBoxAmountAt(int column, const QString& mask, Money value)
{
    // The box variants take the job-wide SuppressZeroAmounts setting in place of a per-call force
    // flag.
    if (value.isZero() && SuppressZeroAmounts)
        return;
    WriteAt(column, AmountText(mask, value));
}

void TGenericPrinter::WriteBoxAmountLineAt(int column, const QString& mask, Money value)
{
    WriteBoxAmountAt(column, mask, value);
    NewLine();
}

// --- TLaserPrinter ----------------------------------------------------------------------------

TLaserPrinter::TLaserPrinter(const QString& printerName) : TGenericPrinter(printerName)
{
    OverlayShifted = true;
}

void TLaserPrinter::Reset(bool eject)
{
    // ESC E is PCL's printer reset, which also ejects any page in progress; without eject nothing
    // is sent.
    if (eject)
        send(QByteArrayLiteral("\033E"));
}

void TLaserPrinter::WriteRaw(const QString& text)
{
    send(PrinterAscii(text));
}

QString TLaserPrinter::PclNumber(double value)
{
    QString text = QString::number(value, 'g', 15);
    // Only an exponent form is redone: 1e-05 becomes "0.000010000000000" in fixed form and is
    // trimmed to "0.00001", while 2.5 stays "2.5".
    if (text.contains(QLatin1Char('e'))) {
        text = QString::number(value, 'f', 15);
        while (text.contains(QLatin1Char('.')) && text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A tiny negative such as -1e-20 trims to "-0", which goes out as "0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

void TLaserPrinter::MoveTo(float row, float column)
{
    // The adjustments line text up on preprinted stock only; an overlay draws the form itself, so
    // no shift is applied.
    if (!HasOverlay()) {
        row = row + RowAdjust;
        column = column + ColumnAdjust;
    }
    // An offset that would take the cursor left of the page stops at its left edge.
    const long double dots = std::max(static_cast<long double>(column) * 30, 0.0L);
    send("\033&a" + PclNumber(double(row)).toLatin1() + "R\033*p" +
         PclNumber(double(dots)).toLatin1() + "X");
}

void TLaserPrinter::SelectTextFont()
{
    send(QByteArrayLiteral("\033(11U\033(s0p12h12v0s0b3T"));
}

void TLaserPrinter::SelectSmallFont()
{
    send(QByteArrayLiteral("\033(8U\033(s0p16.67h8.5v0s0b0T"));
}

void TLaserPrinter::PageSetup(bool eightLinesPerInch)
{
    send(PclOverlayFile::pageSetup(eightLinesPerInch));
}

void TLaserPrinter::WriteBoxAmount(const QString& mask, Money value)
{
    if (value.isZero() && SuppressZeroAmounts)
        return;
    // Unlike the TGenericPrinter variants these write at the cursor, which MoveTo has placed.
    WriteRaw(AmountText(mask, value));
}

void TLaserPrinter::WriteForcedAmount(const QString& mask, bool force, Money value)
{
    if (!value.isZero() || force)
        WriteRaw(AmountText(mask, value));
}

void TLaserPrinter::SendOverlay()
{
    // No overlay file means preprinted stock, so there is nothing to send.
    if (OverlayFile.isEmpty())
        return;
    QFile file(OverlayFile);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot open file \"%1\". %2")
                                     .arg(OverlayFile, file.errorString())
                                     .toStdString());
    const QByteArray stored = file.readAll();
    // The read is checked before anything is sent, so a failed read raises the error instead of
    // sending part of an overlay.
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("Cannot read file \"%1\". %2")
                                     .arg(OverlayFile, file.errorString())
                                     .toStdString());
    send(PclOverlayFile::decode(stored, OverlayShifted));
}

bool TLaserPrinter::DownloadFonts(bool silent)
{
    // A declined confirmation returns false before any job starts; silent skips the question.
    if (!silent &&
        !ConfirmProceed(QStringLiteral("ZORV fonts are about to be downloaded for this session.")))
        return false;
    const QByteArray fonts = SoftFontStream();
    if (fonts.isEmpty())
        ShowError(QStringLiteral("Cannot find ZORV_FONTS?"));
    StartJob(QStringLiteral("Downloading ZORV fonts"));
    send(fonts);
    // JobError holds the spooler's error text or the notice that a write fell short.
    if (!EndJob())
        ShowError(QStringLiteral("The fonts did not reach the printer.\r\n\r\n") + JobError());
    return true;
}

QByteArray SoftFontStream()
{
    QFile resource(QStringLiteral(":/ZORV_FONTS"));
    // A missing resource gives an empty stream, which DownloadFonts reports.
    if (!resource.open(QIODevice::ReadOnly))
        return QByteArray();
    return resource.readAll();
}

/*
 * Checks an existing agency file of fixed-length records before an append, and writes the new file
 * through a temporary file under a lock. ScanAgencyFile reads the file record by record and hands
 * each record to a visitor. It keeps the first structural fault it finds and where the final
 * record starts. TAgencyFileOutput is used in order: lock, open (which copies the bytes to keep),
 * then write, flush, pos and seek while building, then commit or cancel; the destructor cancels
 * anything not committed. Writes gather in a pending buffer and reach the QSaveFile a block at a
 * time.
 */
#include "AgencyFileOutput.h"
#include "OutputFileLock.h"

#include "IrsFileWriter.h"
#include "core/UserError.h"
#include "platform/FileInUseLock.h"
#include "platform/FileWriteback.h"
#include "platform/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>

namespace {

// Records are handed to the file in blocks of this size, not one by one.
constexpr std::size_t WriteBlock = std::size_t(1) << 20;

// The number of records between progress reports, so the scan reports at records 256, 512 and so
// on.
constexpr int ProgressEvery = 256;

} // namespace

TAgencyFileScan
ScanAgencyFile(const QString& fileName, const TAgencyFileShape& shape,
               const std::function<void(const QByteArray& record, const QByteArray& kind)>& visit)
{
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly))
        ShowError(QStringLiteral("Cannot open ") + fileName);
    const qint64 size = in.size();
    if (size < shape.minimumSize)
        ShowError(fileName + QStringLiteral(" is corrupt"));

    const QByteArray headKind(shape.headKind);
    const QByteArray finalKind(shape.finalKind);
    TAgencyFileScan scan;
    bool endsWithFinal = false;
    TMagFileQuestions& questions = magFileQuestions();
    // The expected record count, rounded down, sets the scale of the progress: a 5,120-byte file
    // of 512-byte records announces 10.
    questions.scanStarted(size / shape.recordSize);
    // The guard ends the progress on every way out, including a ShowError or a visitor that
    // throws.
    const auto scanEnded = qScopeGuard([&questions] { questions.scanEnded(); });
    qint64 offset = 0;
    int index = 0;
    while (offset < size) {
        const QByteArray record = in.read(shape.recordSize);
        // An empty read before the end of the file is a read error. A short last read is kept and
        // checked as a record.
        if (record.isEmpty())
            ShowError(QStringLiteral("Cannot read ") + fileName);
        const QByteArray kind = record.left(shape.kindWidth);
        // A record is the last one when it reaches or passes the end of the file.
        const bool last = offset + record.size() >= size;
        const bool final = kind == finalKind;
        // Only the first fault is kept. The scan still visits every record, so the visitor sees
        // the whole file.
        if (scan.fault.isEmpty()) {
            // The checks run in order: a first record that is not the submitter, a final record
            // that is not last, a non-final record that is not exactly recordSize bytes ending in
            // CR LF, and a final record that is neither dataSize nor recordSize long, so a final
            // record may lack its CR LF.
            if (index == 0 && kind != headKind)
                scan.fault = QStringLiteral("does not begin with a submitter (%1) record")
                                 .arg(QLatin1String(shape.headKind));
            else if (final && !last)
                scan.fault = QStringLiteral("has records after its final (%1) record")
                                 .arg(QLatin1String(shape.finalKind));
            else if (!final && (record.size() != shape.recordSize || !record.endsWith("\r\n")))
                scan.fault = QStringLiteral("has a record %1 that is not %2 characters long")
                                 .arg(index + 1)
                                 .arg(shape.recordSize);
            else if (final && record.size() != shape.dataSize && record.size() != shape.recordSize)
                scan.fault = QStringLiteral("has a final record of the wrong length");
        }
        // A final-kind record counts only when it is the last one, so finalRecordAt points at the
        // record an append replaces.
        if (final && last) {
            endsWithFinal = true;
            scan.finalRecordAt = offset;
        }
        visit(record, kind);
        offset += record.size();
        ++index;
        if (index % ProgressEvery == 0)
            questions.scanProgress(index);
    }
    // A file whose last record is not the final one gets this fault only if no earlier fault was
    // found.
    if (scan.fault.isEmpty() && !endsWithFinal)
        scan.fault = QStringLiteral("does not end with its final (%1) record")
                         .arg(QLatin1String(shape.finalKind));
    return scan;
}

TAgencyFileOutput::TAgencyFileOutput() = default;

TAgencyFileOutput::~TAgencyFileOutput()
{
    cancel();
}

void TAgencyFileOutput::lock(const QString& fileName)
{
    m_fileName = fileName;
    m_lock = LockOutputFile(fileName);
}

void TAgencyFileOutput::open(qint64 keepBytes,
                             const std::function<void(const QString& problem)>& retry)
{
    // Without a retry callback, a problem stops the command through ShowError. With one, the
    // callback decides, and returning from it tries the failed step again.
    const auto refuse = [&retry](const QString& problem) {
        if (!retry)
            ShowError(problem);
        retry(problem);
    };
    // This is checked before any QSaveFile exists, so isNew shows whether the target was there
    // beforehand.
    const bool isNew = !QFileInfo::exists(m_fileName);
    std::unique_ptr<QSaveFile> out;
    for (;;) {
        out = std::make_unique<QSaveFile>(m_fileName);
        // Never write over the target directly: the previous file stays until this one is done.
        out->setDirectWriteFallback(false);
        if (out->open(QIODevice::WriteOnly))
            break;
        refuse(QStringLiteral("Cannot create ") + m_fileName);
    }
    // Like every file holding full TINs, not readable by other users of the machine.
    if (isNew)
        out->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    // An append keeps the existing file's first keepBytes bytes, copied in pieces of up to 1 MiB.
    // A file that ends before keepBytes gives a read error.
    if (keepBytes > 0) {
        QFile in(m_fileName);
        while (!in.open(QIODevice::ReadOnly))
            refuse(QStringLiteral("Cannot open ") + m_fileName);
        QByteArray buffer(1 << 20, Qt::Uninitialized);
        for (qint64 left = keepBytes; left > 0;) {
            const qint64 got = in.read(buffer.data(), std::min<qint64>(left, buffer.size()));
            if (got <= 0)
                ShowError(QStringLiteral("Cannot read ") + m_fileName);
            if (out->write(buffer.constData(), got) != got)
                ShowError(QStringLiteral("Failed to write to ") + m_fileName);
            left -= got;
        }
    }
    // The reserve holds a full block plus some more, so the write that crosses WriteBlock usually
    // needs no reallocation.
    m_pending.reserve(WriteBlock + 1024);
    // m_out is set only now, so isOpen stays false until the kept bytes are in place.
    m_out = std::move(out);
}

bool TAgencyFileOutput::write(const char* data, qint64 size)
{
    if (!m_out)
        return false;
    m_pending.insert(m_pending.end(), data, data + size);
    // The block goes to the file once the pending bytes reach WriteBlock; until then write reports
    // success.
    return m_pending.size() < WriteBlock || flush();
}

bool TAgencyFileOutput::flush()
{
    if (!m_out)
        return false;
    if (m_pending.empty())
        return true;
    // The position is taken before writing, so the writeback range starts at this block.
    const qint64 at = m_out->pos();
    const qint64 size = qint64(m_pending.size());
    const bool written = m_out->write(m_pending.data(), size) == size && m_out->flush();
    // Pending bytes are dropped whether or not the write succeeded, so a false return is the only
    // sign of the failure.
    m_pending.clear();
    // The disk takes each full block while the next is built; the sync at the end still waits
    // for all of it.
    if (written && size >= qint64(WriteBlock))
        StartWriteback(*m_out, at, size);
    return written;
}

qint64 TAgencyFileOutput::pos() const
{
    // This is the logical end of the output: 2,000 bytes in the file plus 300 pending give 2,300.
    return m_out ? m_out->pos() + qint64(m_pending.size()) : 0;
}

bool TAgencyFileOutput::seek(qint64 offset)
{
    // Flushing first puts the pending bytes at the position they were built for before the seek
    // moves away. A failed flush skips the seek.
    return flush() && m_out->seek(offset);
}

bool TAgencyFileOutput::commit()
{
    // The temporary file and the lock are released even when the flush or the commit fails.
    const bool done = flush() && CommitWholeFile(*m_out);
    m_out.reset();
    m_lock.reset();
    return done;
}

void TAgencyFileOutput::cancel()
{
    // This can run after commit or after an earlier cancel; with no file open, only the lock reset
    // remains.
    m_pending.clear();
    if (m_out) {
        m_out->cancelWriting();
        m_out.reset();
    }
    m_lock.reset();
}

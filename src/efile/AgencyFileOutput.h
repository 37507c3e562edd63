#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class FileInUseLock;
class QSaveFile;

// The shape of an agency file of fixed-length records, as the append checks it.
struct TAgencyFileShape
{
    int recordSize;        // bytes of a record with its CR LF
    int dataSize;          // bytes of a record without it
    qint64 minimumSize;    // a smaller existing file is corrupt
    int kindWidth;         // characters that name a record's kind
    const char* headKind;  // the submitter record ("RA", "RCA")
    const char* finalKind; // the final record ("RF", "RCF")
};

// What the scan of an existing file found.
struct TAgencyFileScan
{
    // Why the file cannot be appended to; empty when it begins with its submitter record, ends
    // with its final record and every other record has its length.
    QString fault;
    // Where the final record starts: the bytes before it are kept by an append.
    qint64 finalRecordAt = 0;
};

// Reads an existing file record by record, handing each to the visitor with its kind, and
// shows the scan's progress through the writer questions. A file shorter than the shape's
// minimum stops the command as corrupt.
TAgencyFileScan
ScanAgencyFile(const QString& fileName, const TAgencyFileShape& shape,
               const std::function<void(const QByteArray& record, const QByteArray& kind)>& visit);

// The output of an agency file run: a lock file beside the target held for the whole run, so
// that a second station is told the file is in use and writes nothing, and a temporary file
// beside the target that is renamed over it only when the run commits. A run that fails or is
// cancelled leaves the previous file as it was.
class TAgencyFileOutput
{
public:
    TAgencyFileOutput();
    ~TAgencyFileOutput();
    TAgencyFileOutput(const TAgencyFileOutput&) = delete;
    TAgencyFileOutput& operator=(const TAgencyFileOutput&) = delete;

    // Takes the lock; a file in use, or a lock that cannot be made, stops the command.
    void lock(const QString& fileName);
    // Opens the temporary file and copies the first keepBytes bytes of the existing file into
    // it (an append goes on from there). A file that cannot be made or read stops the command,
    // or, with `retry`, is tried again each time `retry` returns (it ends the command itself).
    void open(qint64 keepBytes, const std::function<void(const QString& problem)>& retry = {});
    bool isOpen() const { return bool(m_out); }
    // Records wait in a block and reach the file a block at a time.
    bool write(const char* data, qint64 size);
    // Hands the waiting records to the file now (a final record, so that a failure names it).
    bool flush();
    qint64 pos() const;
    bool seek(qint64 offset);
    // Renames the finished file into place and releases the lock.
    bool commit();
    // Drops the temporary file and releases the lock.
    void cancel();

private:
    QString m_fileName;
    std::unique_ptr<QSaveFile> m_out;
    std::unique_ptr<FileInUseLock> m_lock;
    std::vector<char> m_pending; // records not yet handed to the file
};

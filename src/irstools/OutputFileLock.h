#pragma once

#include <QString>

// A lock on a lock file beside a shared output file (the bulk TIN request), held for a whole
// run: a byte-range lock of the operating system, so two stations never write the file at the
// same time and a program that dies leaves no lock behind.
class TOutputFileLock
{
public:
    // Locks "<file>.lock"; locked() tells whether this run holds it.
    explicit TOutputFileLock(const QString& outputFile);
    ~TOutputFileLock();
    TOutputFileLock(const TOutputFileLock&) = delete;
    TOutputFileLock& operator=(const TOutputFileLock&) = delete;

    bool locked() const { return m_locked; }
    // False when the lock file could not be made (no such folder, no right to write there).
    bool opened() const { return m_fd >= 0; }
    QString lockFileName() const { return m_lockFile; }

private:
    QString m_lockFile;
    int m_fd = -1;
    bool m_locked = false;
};

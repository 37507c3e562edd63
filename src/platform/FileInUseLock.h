#pragma once

#include <QByteArray>
#include <QString>

// An operating-system lock on a lock file beside a shared output file, held for a whole run.
// The kernel drops it when the process ends, so a crash never leaves a lock behind; a second
// run, on this station or another sharing the folder, fails to take it and writes nothing.
class FileInUseLock
{
public:
    // Takes the lock on target + ".lck" without waiting; held() tells whether it was taken.
    explicit FileInUseLock(const QString& target);
    ~FileInUseLock();
    FileInUseLock(const FileInUseLock&) = delete;
    FileInUseLock& operator=(const FileInUseLock&) = delete;

    bool held() const { return m_fd >= 0; }
    // Another run holds the lock (not: the lock file could not be made).
    bool inUse() const { return m_inUse; }
    // Why the lock file could not be made or locked, in the system's words; empty when held.
    QString errorString() const;
    void release();

private:
    QByteArray m_path;
    int m_fd = -1;
    bool m_inUse = false;
    int m_error = 0;
};

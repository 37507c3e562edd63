#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>

// An operating-system lock on a lock file beside a shared output file, held alone for a whole
// run, or shared by checks that keep runs out.
// The kernel drops it when the process ends, so a crash never leaves a lock behind; a second
// run, on this station or another sharing the folder, fails to take it and writes nothing.
//
// The folder may be shared with other users, so what stands at the lock file's name is outside
// input: a link is never followed and nothing but a plain file is opened. A lock file is open
// to every user, so that one left by a killed run never keeps another user out.
class FileInUseLock
{
public:
    // A run holds its lock alone; checks that only read share it with each other, and keep
    // runs out while they hold it.
    enum class Use { alone, shared };

    // Takes the lock on target + ".lck" without waiting; held() tells whether it was taken.
    explicit FileInUseLock(const QString& target);
    // The same on name + ".lck" in a folder held open (a descriptor that stays the caller's):
    // the lock file is made, opened and removed there, never through a path. shownFolder is the
    // folder's path as messages show it.
    FileInUseLock(int folder, const QString& name, const QString& shownFolder,
                  Use use = Use::alone);
    ~FileInUseLock();
    FileInUseLock(const FileInUseLock&) = delete;
    FileInUseLock& operator=(const FileInUseLock&) = delete;

    bool held() const { return m_fd >= 0; }
    // Another run holds the lock (not: the lock file could not be made).
    bool inUse() const { return m_inUse; }
    // The lock could not be taken alone only because checks share it: no run holds it.
    bool onlyShared() const { return m_onlyShared; }
    // A link, a folder or another thing that is no plain file stands at the lock file's name; it
    // was left as it is, and errorString() says what it is.
    bool refused() const { return !m_refusal.isEmpty(); }
    // What failed is the lock file that is there, not the folder: errorString() is of that file.
    bool lockFileFailed() const { return refused() || (m_existing && !held() && !m_inUse); }
    QString fileName() const;
    // The user whose process on this station holds the lock that this one could not take;
    // none when no process here holds it (another station of a share, say) or it is not known.
    std::optional<uid_t> holder() const;
    // Why the lock file could not be made or locked, in the system's words; empty when held.
    QString errorString() const;
    void release();

private:
    void take();
    // The holder as its name tag gives it; none where it has none or it cannot be trusted.
    std::optional<uid_t> taggedHolder() const;
    // The holder as the kernel's list of locks gives it.
    std::optional<uid_t> listedHolder() const;

    int m_folder = -1; // the lock file's folder, held by this lock
    QByteArray m_name; // the lock file's name in it
    QString m_shown;   // its path as messages show it
    Use m_use = Use::alone;
    int m_fd = -1;
    bool m_writable = false; // m_fd may write, and so holds the record lock too
    off_t m_length = 0;      // of the record lock, from the first byte; 0: the whole file
    bool m_tagged = false;   // the lock carries the name tag of this process
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_inUse = false;
    bool m_onlyShared = false;
    dev_t m_lockedDevice = 0; // the lock file that another run holds
    ino_t m_lockedInode = 0;
    bool m_existing = false; // the lock file was there already
    int m_error = 0;
    QString m_refusal;
};

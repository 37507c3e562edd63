#pragma once

#include "BackupWriter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class FileInUseLock;

// Who is logged in to the folder's data: the stations and their users, or -1 when the database
// cannot be read, with the cause in the database engine's words.
struct StationsLoggedIn
{
    StationsLoggedIn(int stations = 0, QString cause = QString())
        : count(stations), cause(std::move(cause))
    {
    }
    int count;
    QString cause;
    QStringList users;
};

// The backup archive of the data folder (.BCK): a header, then one entry per file whose data is
// stored in chunks of at most 16,384 bytes, each one zlib stream or stored as it is, and a name
// length of 0 at the end. Archives may also hold the older "ECS" blocks of LZRW1/KH and may
// continue in volumes beside the first (X.002, X.003 ...); both are read. A volume is read only
// when it is a plain file, never through a link at its name nor from a pipe or a device.
//
// The names stored are relative to the folder that was backed up, with "\" between folders and
// their letter case kept, so a restore can only write below the folder it restores into.
class TBackupFile
{
public:
    using TCompressionLevel = ::TCompressionLevel;
    enum class TRestoreMode { rmAll, rmNoOverwrite, rmNewer, rmExisting, rmExistingNewer };

    static constexpr int ChunkSize = 16384;
    static constexpr int OldBlockSize = 32768;
    static constexpr int OldBlockMax = 32783;

    QString Version() const { return QStringLiteral("3.00"); }

    QString BackupTitle;
    TCompressionLevel CompressionLevel = TCompressionLevel::clFastest;
    TRestoreMode RestoreMode = TRestoreMode::rmAll;
    bool SaveFileID = true;

    // The percentage of the run; false cancels it.
    std::function<bool(const QString& fileName, int percent)> OnProgress;
    // Every error of a run, as it happens (code and text of ReportError, with the file).
    std::function<void(int code, const QString& text)> OnError;
    // A file about to be restored: its target, its archived DOS date-time and the decision,
    // which the handler may change (a verification answers false for every file).
    std::function<void(const QString& target, qint32 dosDate, bool& doRestore)> OnRestoreFile;
    // A target the user may not overwrite, left as it is with the line that says so; the rest of
    // the archive is restored, and the run still succeeds.
    std::function<void(const QString& line)> OnNotRestored;
    // A checked file that no longer exists when its turn comes, left out of the archive with the
    // line that says so; the backup of the rest still succeeds.
    std::function<void(const QString& line)> OnLeftOut;

    // Writes an archive of the files (paths below sourceFolder) to archivePath. The archive is
    // written beside its final name and takes that name only when it is whole and is still the
    // file written (another user may replace a scratch file in a folder without the sticky
    // bit), so a failed or cancelled run leaves an earlier archive of that name as it was; a
    // link at the name is replaced, never written through. A killed run leaves no file that the
    // next backup of that archive does not remove. True when every file that still exists was
    // stored; one gone since it was listed is left out and named (OnLeftOut). A file that cannot
    // be read, or whose name an archive cannot hold, fails the run before anything is written,
    // each such file named with its cause, and so does a name, path, title or file list that
    // the archive's readers or a restore into the folder would refuse; a file that changed
    // while it was read fails the run, named, rather than go in torn. Each file is opened through
    // the source folder held open, no link followed below it: a link, a pipe, a socket, a device or
    // a folder is named as such and never read, nor is a file put in the place of one already
    // checked. Neither folder is reached through a link another user may have planted. The
    // archive gets the access a new file in its folder gets, but opens to its group, or to
    // others, only when they could reach and read every file it holds, through every folder
    // above it too.
    bool Backup(const QString& sourceFolder, const QStringList& files, const QString& archivePath);

    // Checks the whole archive first (every volume, every chunk to its stream end, every name
    // relative and inside the folder), then plans the whole restore: every target is checked,
    // and one the system does not let the user replace, one kept read-only (a file or folder
    // without write permission for anyone) or one named as the restore's own files is left
    // with its line. The plan goes to a journal in the folder before anything is made; each
    // chosen file is then written to a temporary file beside its target from a second reading
    // of the archive, which must give each entry's very bytes that the check read (else the run
    // fails and is undone), and only then are the files renamed into place, the files they
    // replace kept aside until the last one is in.
    // Every change goes through folders held open, never through a path. A file that replaces
    // another takes its owner, group, mode and access-control list wherever the system allows;
    // a new file or folder that the superuser makes takes the owner and group of its folder. Any
    // failure puts the folder back as it was. True when no error occurred and nothing was
    // cancelled.
    bool Restore(const QString& archivePath, const QString& destinationFolder);
    // A restore of this user that was killed is undone from its journal: while it wrote its
    // temporary files, those files and the folders it made; between its renames, every file and
    // folder. Run before the folder's files are opened; does nothing while another process
    // restores into the folder. A journal that another user wrote is left to that user's start,
    // and one that is not the very file its run made, or is damaged, is not carried out.
    // Empty when nothing is left of a restore cut short, else the warning that says what is
    // left and why (a restore into the folder is refused with the same words meanwhile).
    // halfRestored is set when the folder's files must not be opened: a restore runs in it
    // (whatever its stage), another user's restore or a journal not carried out may have left
    // it half restored, or a restore's own files stand in it, whatever stands at the journal's
    // name, unless this start has just carried out its own journal. For tests,
    // stopAfterChange ends the undo after a change as a kill would.
    // The check shares the folder's restore lock with other checks; with keep it is handed over
    // (none when a restore runs), and no restore starts in the folder until it is dropped.
    static QString RecoverInterruptedRestore(const QString& folder, bool* halfRestored = nullptr,
                                             const std::function<bool(int)>& stopAfterChange = {},
                                             std::unique_ptr<FileInUseLock>* keep = nullptr);
    // The stations logged in to the folder's data now (no connection of this program holds it);
    // a restore runs only while it is 0, and asks again once it holds the folder's lock and
    // before its first rename. None: no station is ever logged in.
    std::function<StationsLoggedIn()> LoggedStations;
    // The words that refuse a restore while other stations are logged in, naming their users.
    static QString OtherUsersRefusal(const QStringList& users = {});
    // The words that refuse a restore for the stations logged in: other users, or a database
    // that cannot be read, with its cause.
    static QString StationsRefusal(const StationsLoggedIn& loggedIn);
    // For tests: called after each change a restore makes to its folder (its journal made,
    // written or emptied, a folder or file made, a file renamed or removed), also while it puts
    // the folder back, with the count so far; true ends the run there, leaving the folder as a
    // killed process would.
    std::function<bool(int changes)> StopAfterChange;
    // For tests: called just before a scratch file is renamed into place (the archive of a
    // backup, each file of a restore), with its path.
    std::function<void(const QString& scratch)> BeforeRename;
    // For tests: called once a backup's scratch archive is checked to be the file written, just
    // before its rename, with its path.
    std::function<void(const QString& scratch)> ScratchChecked;
    // For tests: false makes a backup rename its archive as on a file system that cannot
    // exchange two names (NFS and many shares).
    bool ExchangeNames = true;
    // For tests: false makes a backup act as on a system without /proc mounted.
    bool ProcMounted = true;
    // For tests: false makes a backup act as on a file system that makes no file without a name.
    bool UnnamedFiles = true;
    // For tests: the error with which a backup's naming of its archive, written without a name,
    // is refused through /proc, and directly as the superuser names it; 0 lets the system try.
    int LinkRefusedThroughProc = 0;
    int LinkRefusedDirectly = 0;
    // Walks the whole archive without writing; true when it is whole and holds every file its
    // list names (each one it lacks is named).
    bool Verify(const QString& archivePath);

    // The title, total size and file count of the header, and the lines of the file-ID list
    // when the archive has one. False when the archive cannot be read.
    bool ReadArchiveInfo(const QString& archivePath, QStringList* fileIdList, QString& title);

    void Cancel() { m_continue = false; }
    bool Busy() const { return m_busy; }

    qint64 TotalSize = 0;
    qint32 FileCount = 0;
    int FilesDone = 0;
    int ErrorCode = 0;
    QString ErrorText; // the last error of the run, with its file

    // The LZRW1/KH decoding of one old block into out (at most 32,768 bytes); the decoded length,
    // or -1 when the block is damaged.
    static int Lzrw1KHDecompress(const unsigned char* block, int length, unsigned char* out);
    // The DOS date-time of a moment (local time) and back.
    static qint32 DosDateTime(const class QDateTime& when);
    static class QDateTime FromDosDateTime(qint32 value);
    // Whether a stored name may be restored: relative, without "..", "." or empty parts.
    static bool IsSafeStoredName(const QString& name);
    // The most bytes a file-ID list may hold: one line per file the header counts, each at most
    // a stored name and its date and size; never above 64 MB.
    static qint64 FileListLimit(qint32 fileCount);
    static QString ReportErrorText(int code);

private:
    struct Walk;
    // Whether the archive's first volume opens; else the run fails, saying why (a folder on
    // its way the user may not enter, an archive gone). opened says it of the cause given by
    // a volume's opening: empty when it opened.
    bool opens(const QString& archivePath);
    bool opened(const QString& archivePath, const QString& cause);
    bool walk(const QString& archivePath, Walk& walk);
    // The writing and renaming of a restore, with the folder's lock held.
    // names, dates and digests are the entries as the check read them.
    bool restoreInto(const QString& archivePath, class HeldFolders& folder,
                     const QStringList& names, const QList<qint32>& dates,
                     const QList<QByteArray>& digests);
    void fail(int code, const QString& detail = QString());
    // A file that an archive cannot take, with the cause.
    void failFile(const QString& path, const QString& cause);
    // A restore refused once the archive was read writes nothing: its bar goes back to 0.
    void barBackToStart();
    // Whether stations are logged in to the folder's data, said with their users.
    bool refusedForStations();
    // The start's check of the folder: a restore that runs in it or was cut short in it refuses
    // the restore with the start's words, before the archive is read; this user's own restore
    // cut short is undone first.
    bool refusedForARestore(const QString& folder);
    // The names of the file-ID list of a walk that the archive does not hold.
    static QStringList listedButNotHeld(const Walk& walk);
    static QString notHeld(const QString& name);
    // A restore that may not run now, in the words given.
    void refuse(const QString& words);
    // A target of a restore that cannot be made or written: its path and the cause.
    void failWriting(const QString& detail);

    bool m_busy = false;
    bool m_continue = true;
};

// The stations logged in to a database file that no connection of this program holds open:
// the rows of its session table (0 when the file has none); -1 when it cannot be read (not a
// database, busy or not readable), with the file and the engine's words.
StationsLoggedIn LoggedStationsIn(const QString& databaseFile);

#pragma once

#include "HeldFolders.h"
#include "RestoreJournal.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <vector>

class FileInUseLock;
class QIODevice;
class RestoreScratchFile;

// The restore of an archive into a data folder that the office shares, as one transaction: the
// whole plan is checked and written to the journal before anything is made, every file is
// written to a scratch file beside its target, and only then are the files renamed into place,
// the files they replace kept aside until the last one is in. Any failure puts the folder back;
// a run that is killed is put back at its user's next start.
//
// Every change goes through a folder held open by its descriptor: whatever another user renames
// in the folder meanwhile, nothing outside it is made, changed or removed.
class RestoreTransaction
{
public:
    // A step that cannot be taken: the run stops, and the text names the file and the cause.
    struct EFailed
    {
        QString what;
    };
    // A test ended the run here, as a killed process would end it.
    struct EStopped
    {
    };

    // An entry of the archive, in archive order: its stored name ("/" between parts) and the
    // date its file takes (none when the archive's is damaged).
    struct Entry
    {
        QString relative;
        QDateTime modified;
    };
    // Whether the entry at index is restored: its target as shown, whether a file is there and
    // when that was last written.
    using Decide = std::function<bool(std::size_t index, const QString& target, bool exists,
                                      const QDateTime& existingModified)>;

    // Called after each change to the folder (the journal, a folder made, a file made, renamed
    // or removed) with the count so far; true ends the run there, as a kill would.
    using StopAfterChange = std::function<bool(int changes)>;
    // For tests: called just before a scratch file is renamed into place, with its path.
    using BeforeRename = std::function<void(const QString& scratch)>;

    RestoreTransaction(HeldFolders& folder, StopAfterChange stopAfterChange,
                       BeforeRename beforeRename = {});
    ~RestoreTransaction();
    RestoreTransaction(const RestoreTransaction&) = delete;
    RestoreTransaction& operator=(const RestoreTransaction&) = delete;

    // Decides and checks every entry before anything is made: a target that cannot take its
    // file fails the run; one the user may not replace, or named as the restore's own files, is
    // left with its line. Then writes the journal and makes the folders the files need.
    void plan(const std::vector<Entry>& entries, const Decide& decide,
              const std::function<void(const QString& line)>& notRestored);
    // The scratch file for the entry at index, made empty; nullptr when the entry is not
    // restored. writing is set to the target as messages show it.
    QIODevice* open(int index, QString& writing);
    // Gives the scratch file its date, makes it durable and closes it.
    void finishFile();
    // Renames every file into place, then says in the journal that the restore is done and
    // removes the files it replaced. Before and after its rename each name must hold the
    // scratch file written: in a folder without the sticky bit another user may have put one of
    // theirs at its name, which then fails the run. The count of files restored.
    int place(const std::function<void(const QString& line)>& warning);
    // Puts the folder back as it was; the lines of what could not be put back, with the causes.
    QStringList undo();

    // At a start: undoes a restore of this user that the folder's journal shows unfinished,
    // unless another process holds the folder's restore lock. Empty when nothing is left to
    // undo, else the warning that says what is left and why (a restore into the folder is
    // refused with the same words meanwhile); halfRestored is set when the folder may be half
    // restored, so that its files must not be opened: a restore runs or left its renames
    // unfinished, or a restore's files stand in it and this start carried out no journal of its
    // own that accounts for them, whatever stands at the journal's name. The hook stops the
    // undo after a change, as a kill would. The check shares the folder's lock with other
    // checks, and takes it alone only for an undo; with keep, the shared lock is handed over
    // (none when a restore runs), so that no restore starts until the caller drops it.
    static QString Recover(const QString& folder, bool* halfRestored,
                           const StopAfterChange& stopAfterChange,
                           std::unique_ptr<FileInUseLock>* keep = nullptr);
    // The folder's restore lock, taken alone for a run; while only checks share it, it is
    // tried again for a short while (a start's check, a backup) before it is given up.
    static std::unique_ptr<FileInUseLock> LockAlone(HeldFolders& folder);
    // What holds the lock when only checks share it.
    static QString CheckingWords();
    // The same with the folder's lock held and the folder open.
    static QString RecoverLocked(HeldFolders& folder, bool* halfRestored,
                                 const StopAfterChange& stopAfterChange);
    // The name of the restore's lock in the folder (the lock file adds ".lck").
    static QString LockStem();

    // Whether a part of a stored name is of the restore's own files (its lock, journal and
    // scratch files).
    static bool IsOwnName(const QString& part);

    // Why the restore puts no file in a held folder ("" for the folder itself); empty when it
    // may. The superuser's restore gives each file it adds the owner of the folder it lands
    // in, so no folder on the way may be another user's that stands in a folder others may
    // write: he may have put it there, in place of the one meant or before it was made, to be
    // given the archive. An ordinary user's gives it that folder's group when she belongs to
    // it, so no folder on the way may be another user's, of a group she belongs to, that
    // stands in a folder every user may write, where he may have made it first of a group they
    // share (see KeptFromTheGroup for one of another group). One he made in a
    // folder of his own gains him nothing his folder does not; for the superuser, a third
    // owner's folder in his is refused as a walk refuses it on a way he chose, since the
    // superuser writes there whatever the system's permissions say. The owners and places are
    // those of the folders held, as they are now. With replaced, the file at target in that
    // folder, as it is now, that the superuser's restore would replace: it gives the file's
    // owner its bytes, so that file may not be another user's either, where he may have put
    // it. An ordinary user's restore makes a file in the place of another user's as a file of
    // her own.
    static QString GivenAwayRefusal(const HeldFolders& held, const QString& relative,
                                    const QString& target = QString(),
                                    const struct stat* replaced = nullptr);
    // Whether what an ordinary user's restore adds in a held folder opens to no group: below a
    // folder of another user that stands in a folder every user may write, which her restore
    // takes only while its group is not hers, he may give his folder one of her groups
    // meanwhile, and a folder she makes in it would take that group.
    static bool KeptFromTheGroup(const HeldFolders& held, const QString& relative);

private:
    void changed();
    void checkStillInPlace(const QString& folder, const QString& shownTarget);

    HeldFolders& m_folder;
    StopAfterChange m_stop;
    BeforeRename m_beforeRename;
    int m_changes = 0;
    RestoreJournal m_journal;
    std::vector<int> m_placingOf;        // per entry: its placing in the journal, or -1
    std::vector<QDateTime> m_modified;   // per entry: the date its file takes
    std::vector<struct stat> m_replaced; // per placing: the file it replaces, as it was checked
    std::vector<struct stat> m_written;  // per placing: its scratch file, once it is made
    std::unique_ptr<RestoreScratchFile> m_current; // the one file open at a time
    QDateTime m_currentModified;
    QString m_writing;
};

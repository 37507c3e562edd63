#include "RestoreTransaction.h"

#include "AccessList.h"
#include "ArchiveFormat.h"
#include "platform/FileInUseLock.h"
#include "platform/LastError.h"
#include "platform/UserName.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <linux/capability.h>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace {

// The lock is held by the kernel on this name with ".lck", so a killed restore leaves no lock
// that counts, on this station or another.
const QString kLockStem = QStringLiteral(".qyrestore");
// What a run keeps for a folder it made but has not seen yet (never written to the journal).
const QByteArray kMadeUnseen("?");

QByteArray encodedName(const QString& relative)
{
    return QFile::encodeName(HeldFolders::nameOf(relative));
}

// What is at a name in a held folder, a link not followed; false when nothing is.
bool statAt(int folder, const QString& relative, struct stat& info)
{
    return folder >= 0 &&
           ::fstatat(folder, encodedName(relative).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

QByteArray inodeAt(int folder, const QString& relative)
{
    struct stat info = {};
    return statAt(folder, relative, info) ? QByteArray::number(quint64(info.st_ino)) : QByteArray();
}

// Renames within a held folder to a name where nothing may stand: false with EEXIST when
// something does. A file system that cannot refuse in the same step (some shares) is asked
// just before.
bool renameToNewName(int folder, const QString& from, const QString& to)
{
    const QByteArray source = encodedName(from);
    const QByteArray target = encodedName(to);
    if (::renameat2(folder, source.constData(), folder, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat there = {};
    if (::fstatat(folder, target.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(folder, source.constData(), folder, target.constData()) == 0;
}

// Whether the system lets this process do what mode asks at a name in a held folder ("." for
// the folder itself). Its answer weighs what the permission bits cannot tell: access-control
// entries, a share's rules, the superuser.
bool systemAllows(int folder, const QByteArray& name, int mode)
{
    return ::faccessat(folder, name.constData(), mode, AT_EACCESS) == 0;
}

// A file or folder without write permission for anyone is kept read-only: nothing is replaced
// in it or written into it, not even by the superuser.
bool keptReadOnly(const struct stat& info)
{
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Whether the user may put a file at a name in the nearest held folder on its way.
bool mayPlace(int folder, const QByteArray& name, bool exists)
{
    struct stat where = {};
    struct stat file = {};
    if (::fstat(folder, &where) != 0 || keptReadOnly(where) ||
        !systemAllows(folder, ".", W_OK | X_OK))
        return false;
    if (!exists)
        return true;
    if (::fstatat(folder, name.constData(), &file, AT_SYMLINK_NOFOLLOW) != 0 ||
        keptReadOnly(file) || !systemAllows(folder, name, W_OK))
        return false;
    // In a sticky folder the system lets only the owner of the file or of the folder replace
    // the file, or a process that acts as any owner.
    return !(where.st_mode & S_ISVTX) || file.st_uid == ::geteuid() ||
           where.st_uid == ::geteuid() || HeldFolders::hasCapability(CAP_FOWNER);
}

// The file that replaces another takes what the other had, as far as the system lets the user
// give it (the superuser owner and group, a user the group when a member of it), then its mode
// and access-control list (none where it had none), so whoever could open the file before can
// open it again, and no one else; a group it cannot keep takes nothing of the old group's
// access. The set-id bits stay behind: a file from an archive never runs as another user. The
// old file is the one held by replaced (a descriptor that opens none of its bytes), old as it
// was seen through it.
void takeOwnerAndMode(int fd, int replaced, const struct stat& old)
{
    // The list the new file took from its folder's default list goes: the folder's owner may
    // have set one that names him, which the old mode's group bits would then open to him.
    (void)AccessList::Drop(fd);
    const bool groupKept =
        ::fchown(fd, old.st_uid, old.st_gid) == 0 || ::fchown(fd, uid_t(-1), old.st_gid) == 0;
    if (!groupKept) {
        // The file is of the user's own group now: that group gets no more than the old file
        // gave to others, and the old access-control list, whose group entries named the old
        // group, stays behind.
        const mode_t others = old.st_mode & 07;
        (void)!::fchmod(fd, (old.st_mode & 0700) | (others << 3) | others);
        return;
    }
    (void)!::fchmod(fd, old.st_mode & 0777);
    if (const std::optional<QByteArray> list = AccessList::Read(replaced, AccessList::AccessName);
        list && !list->isEmpty())
        (void)!::fsetxattr(fd, AccessList::AccessName, list->constData(), size_t(list->size()), 0);
}

// Whether the file that a restored file replaces lends it its owner and mode, as it is now and as
// it was checked. A file of more than one name may be any file another user could link at the
// name. In an ordinary user's run, another user who may write the folder may have put a file of
// his own at the name, or moved one of anyone's there, to read and write what the restore puts
// in its place: only a file of the user's own lends its mode, and any other is replaced as a
// new file is made. The superuser's restore gives each file the owner it had, and refuses one
// that another user may have put in place.
bool lendsItsOwnerAndMode(const struct stat& now, const struct stat& checked)
{
    return now.st_nlink == 1 && checked.st_nlink == 1 &&
           (HeldFolders::hasCapability(CAP_CHOWN) || now.st_uid == ::geteuid());
}

// A file that the restore adds, or that replaces a file not the user's own, is for the users of
// the folder it stands in: the superuser's restore gives it that folder's owner and group, so
// the folder's owner can open it. Otherwise it is 0660 of the folder's group when the user
// belongs to that group and the file may open to a group at all, else hers alone: her own group
// may be another writer's too.
void takeFolderOwner(int fd, int folder, bool toTheGroup)
{
    struct stat where = {};
    const bool groupShared =
        toTheGroup && ::fstat(folder, &where) == 0 && HeldFolders::GivenToTheFolder(fd, where);
    (void)!::fchmod(fd, groupShared ? 0660 : 0600);
}

QString newScratchStem()
{
    return RestoreJournal::ScratchPrefix +
           QString::number(QRandomGenerator::system()->generate64(), 16);
}

// Whether what stands at a name in a held folder ("" for the folder itself) was born as the
// journal says its run found it: made by the run (born since the journal) or replaced by it
// (born before it). An inode number the run noted may have gone to another file since. True
// where the journal's birth is unknown: a run's own undo on a file system that keeps none (a
// start refuses such a journal).
bool bornAsRunSays(int folder, const QString& relative, const RestoreJournal& journal,
                   bool madeByTheRun)
{
    if (!journal.birth.known)
        return true;
    struct statx info = {};
    const QByteArray name = relative.isEmpty() ? QByteArray() : encodedName(relative);
    if (::statx(folder, name.constData(), AT_SYMLINK_NOFOLLOW | AT_EMPTY_PATH, STATX_BTIME,
                &info) != 0 ||
        !(info.stx_mask & STATX_BTIME))
        return false;
    const auto born = std::pair(qint64(info.stx_btime.tv_sec), qint64(info.stx_btime.tv_nsec));
    const auto journalBorn = std::pair(journal.birth.seconds, journal.birth.nanoseconds);
    // The run makes nothing until the file system's clock has passed the journal's birth.
    return madeByTheRun ? born > journalBorn : born <= journalBorn;
}

// Puts the folder back as the journal's restore found it, whatever step it reached: each
// replaced file back in its place, each new file and scratch file removed, the folders it made
// removed. A restore that was done only loses the files it replaced. Running it again after an
// interrupted undo finishes it. Only what the restore made is removed or replaced, known by the
// inode number and birth the journal noted (a number freed is given out again) and a birth since
// the journal's; any other file or folder at its name is left as it is and named. At a start, a
// scratch file or folder it had no time to note is known by its own name, its owner and its
// birth. Every change that fails is given back with its path and cause.
QStringList undoJournal(HeldFolders& folder, const RestoreJournal& journal, bool atStart,
                        const std::function<void()>& changed)
{
    using Stage = RestoreJournal::Stage;
    QStringList failed;
    const auto remove = [&](int at, const QString& relative, int flags = 0) {
        if (::unlinkat(at, encodedName(relative).constData(), flags) == 0)
            changed();
        else if (errno != ENOENT)
            failed << folder.shown(relative) + QStringLiteral(": ") + LastError::textOf(errno);
    };
    for (auto placing = journal.files.rbegin(); placing != journal.files.rend(); ++placing) {
        const HeldFolders::Lookup where = folder.folder(HeldFolders::folderOf(placing->target));
        if (!where.refused.isEmpty()) {
            failed << where.refused;
            continue;
        }
        if (where.fd < 0)
            continue; // its folder is gone: nothing of the restore's is left there
        const int at = where.fd;
        // Only the file that was put aside is acted on, not one another user put at its name.
        const bool asideLeft = !placing->aside.isEmpty() &&
                               inodeAt(at, placing->aside) == placing->replaced &&
                               bornAsRunSays(at, placing->aside, journal, false);
        if (journal.stage == Stage::done) {
            if (asideLeft)
                remove(at, placing->aside);
            continue;
        }
        // The scratch file at its own name: the one noted, or one of a name no one else knew.
        const RestoreJournal::Made tempThere =
            RestoreJournal::MadeAt(at, encodedName(placing->temp));
        const bool tempLeft = !tempThere.isEmpty() &&
                              (placing->made.isEmpty() || tempThere.isThe(placing->made)) &&
                              bornAsRunSays(at, placing->temp, journal, true);
        const QByteArray targetThere = inodeAt(at, placing->target);
        const bool restoredThere =
            RestoreJournal::MadeAt(at, encodedName(placing->target)).isThe(placing->made) &&
            bornAsRunSays(at, placing->target, journal, true);
        if (journal.stage == Stage::planning || journal.stage == Stage::writing) {
            // Still writing: nothing stands in a target's place yet, whatever is there now.
        } else if (!placing->aside.isEmpty()) {
            if (targetThere == placing->replaced || (!asideLeft && tempLeft)) {
                // Not reached yet: the file is still in its place, or another program saved it
                // anew meanwhile, which the restore then refused to replace.
            } else if (!asideLeft) {
                failed << folder.shown(placing->target) +
                              QStringLiteral(": the file it replaced is not where the restore "
                                             "put it: ") +
                              folder.shown(placing->aside);
            } else if (!restoredThere && !targetThere.isEmpty()) {
                failed << folder.shown(placing->target) +
                              QStringLiteral(": another file came in its place; the file the "
                                             "restore replaced waits at ") +
                              folder.shown(placing->aside);
            } else if (restoredThere ? ::renameat(at, encodedName(placing->aside).constData(), at,
                                                  encodedName(placing->target).constData()) != 0
                                     : !renameToNewName(at, placing->aside, placing->target)) {
                failed << folder.shown(placing->target) + QStringLiteral(": ") +
                              LastError::textOf(errno);
            } else {
                changed();
            }
        } else if (!tempLeft && restoredThere) {
            remove(at, placing->target); // the new file had taken its place
        } else if (!tempLeft && !targetThere.isEmpty()) {
            failed << folder.shown(placing->target) +
                          QStringLiteral(": another file came in its place; it is left as it is");
        }
        if (tempLeft)
            remove(at, placing->temp);
    }
    if (journal.stage != Stage::done) {
        for (qsizetype i = journal.folders.size() - 1; i >= 0; --i) {
            const QString& made = journal.folders[i];
            const RestoreJournal::Made& noted = journal.madeAs[std::size_t(i)];
            // Only the folder the restore made, still at its name: one that another user moved
            // away or put in its place is not the restore's to remove, and is named. It is looked
            // at from its held parent without opening it: an undo after "Too many open files"
            // still finds the descriptors it needs.
            const HeldFolders::Lookup parent = folder.folder(HeldFolders::folderOf(made));
            if (parent.fd < 0) {
                if (!parent.refused.isEmpty())
                    failed << parent.refused;
                continue;
            }
            struct statx there = {};
            if (::statx(parent.fd, encodedName(made).constData(), AT_SYMLINK_NOFOLLOW,
                        STATX_TYPE | STATX_INO | STATX_UID, &there) != 0) {
                if (errno != ENOENT)
                    failed << folder.shown(made) + QStringLiteral(": ") + LastError::textOf(errno);
                continue;
            }
            if (!S_ISDIR(there.stx_mode)) {
                failed << folder.shown(made) + (S_ISLNK(there.stx_mode)
                                                    ? QStringLiteral(" is a link, not a folder")
                                                    : QStringLiteral(" is a file, not a folder"));
                continue;
            }
            // A folder this run made but had no time to see is known by its owner, as one a
            // killed run made is at a start.
            const bool madeUnseen = noted.inode == kMadeUnseen;
            const bool ours =
                (!noted.isEmpty() && !madeUnseen
                     ? RestoreJournal::MadeAt(parent.fd, encodedName(made)).isThe(noted)
                     : (atStart || madeUnseen) && there.stx_uid == ::geteuid()) &&
                bornAsRunSays(parent.fd, made, journal, true);
            if (!folder.moved(HeldFolders::folderOf(made)).isEmpty() ||
                (!noted.isEmpty() && !ours)) {
                failed << folder.shown(made) +
                              QStringLiteral(": the folder was moved or replaced while the "
                                             "restore ran");
            } else if (ours) {
                remove(parent.fd, made, AT_REMOVEDIR);
            }
        }
    }
    return failed;
}

// A journal of the first kind wrote its drafts beside it under new names; a start removes
// those of its own user.
void removeOldDrafts(HeldFolders& folder)
{
    for (const QByteArray& name :
         HeldFolders::NamesIn(folder.root()).value_or(QList<QByteArray>())) {
        if (!name.startsWith(RestoreJournal::ScratchPrefix.toLatin1()) || !name.endsWith(".jnl"))
            continue;
        struct stat info = {};
        if (::fstatat(folder.root(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1)
            ::unlinkat(folder.root(), name.constData(), 0);
    }
}

QString cutShort(const HeldFolders& folder)
{
    return QStringLiteral("A restore of the data folder ") + folder.shown() +
           QStringLiteral(" was cut short");
}

// What a journal that cannot finish lets the user do, once the files it names are seen to.
QString endingTheRefusal(const QString& journalPath, bool filesNamed = true)
{
    return (filesNamed ? QStringLiteral(". Once these files are seen to, removing ")
                       : QStringLiteral(". Removing ")) +
           journalPath + QStringLiteral(" ends the refusal of restores into the folder");
}

// What keeps a journal that is not this user's own from being undone, as the warning says it;
// empty when there is none.
QString leftBehind(const HeldFolders& folder, const RestoreJournal::Found& found,
                   bool* halfRestored)
{
    using Stage = RestoreJournal::Stage;
    const QString journalPath = folder.shown(RestoreJournal::FileName);
    const QString untilThen =
        QStringLiteral(", and no restore into the folder can run until then: ") + journalPath;
    switch (found.kind) {
    case RestoreJournal::Found::Kind::absent:
    case RestoreJournal::Found::Kind::ours:
        break;
    case RestoreJournal::Found::Kind::anotherUsers:
        // Its files may be that user's alone; only that user's start can put them back.
        switch (found.stage) {
        case Stage::planning:
        case Stage::writing:
            return cutShort(folder) + QStringLiteral(" by ") + found.detail +
                   QStringLiteral("; it is undone at ") + found.detail +
                   QStringLiteral("'s next start") + untilThen;
        case Stage::renaming:
            if (halfRestored)
                *halfRestored = true;
            return cutShort(folder) + QStringLiteral(" by ") + found.detail +
                   QStringLiteral(" between its renames, which leaves the folder half restored; "
                                  "its files are not opened until ") +
                   found.detail + QStringLiteral("'s next start puts the folder back") + untilThen;
        case Stage::done:
            return QStringLiteral("A restore of the data folder ") + folder.shown() +
                   QStringLiteral(" by ") + found.detail +
                   QStringLiteral(" finished; the files it replaced are removed at ") +
                   found.detail + QStringLiteral("'s next start") + untilThen;
        }
        break;
    case RestoreJournal::Found::Kind::notCarriedOut:
        // Never carried out, nor removed: what its run left, if it was a run's, is the user's to
        // see to. A folder that may be half restored is not opened meanwhile.
        if (halfRestored && found.stage == Stage::renaming)
            *halfRestored = true;
        return cutShort(folder) + QStringLiteral(", and its journal is not carried out: ") +
               journalPath + QStringLiteral(": ") + found.detail +
               (found.stage == Stage::renaming
                    ? QStringLiteral("; the folder may be half restored, and its files are not "
                                     "opened until then")
                    : QString()) +
               QStringLiteral(". Once the restore's files in the folder are seen to, removing ") +
               journalPath + QStringLiteral(" ends the refusal of restores into the folder");
    case RestoreJournal::Found::Kind::refused:
        // What stands at the name is said to be removed already when it is no journal at all.
        return cutShort(folder) + QStringLiteral(" and cannot be undone: ") + journalPath +
               QStringLiteral(": ") + found.detail +
               (found.detail.endsWith(QLatin1String("remove it"))
                    ? QString()
                    : endingTheRefusal(journalPath, false));
    }
    return QString();
}

// The restore's own files (scratch files and files it kept aside) below a folder, found
// without following a link; folders the user may not read are passed by.
void findOwnFiles(int folder, const QString& relative, int depth,
                  QList<QPair<QString, uid_t>>& found)
{
    constexpr int kDeepest = 64;
    const std::optional<QList<QByteArray>> names =
        depth > kDeepest ? std::nullopt : HeldFolders::NamesIn(folder);
    if (!names)
        return;
    const QByteArray prefix = RestoreJournal::ScratchPrefix.toLatin1();
    for (const QByteArray& name : *names) {
        struct stat info = {};
        if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const QString path = (relative.isEmpty() ? QString() : relative + QLatin1Char('/')) +
                             QFile::decodeName(name);
        if (name.startsWith(prefix) && (name.endsWith(".tmp") || name.endsWith(".old"))) {
            found.append({path, info.st_uid});
        } else if (S_ISDIR(info.st_mode)) {
            const int below =
                ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (below < 0)
                continue;
            findOwnFiles(below, path, depth + 1, found);
            ::close(below);
        }
    }
}

// The restore's own files below the folder, any user's, each named with its owner; none when
// there are none.
QStringList restoresFilesIn(const HeldFolders& folder)
{
    QList<QPair<QString, uid_t>> found;
    findOwnFiles(folder.root(), QString(), 0, found);
    std::sort(found.begin(), found.end());
    constexpr qsizetype kNamed = 10;
    QStringList named;
    for (qsizetype i = 0; i < std::min(kNamed, found.size()); ++i)
        named << folder.shown(found[i].first) + QStringLiteral(" of ") +
                     UserName::shownNameOf(found[i].second);
    if (found.size() > kNamed)
        named << QStringLiteral("and %1 more").arg(found.size() - kNamed);
    return named;
}

// A restore's own files without a journal that says what they are, any user's: a journal moved
// away, or cut short where nothing of it can be read. The folder may be half restored, and is
// not opened until the journal is put back or the files are removed by hand. Empty when there
// are none.
QString leftWithoutJournal(const HeldFolders& folder, bool* halfRestored)
{
    const QStringList named = restoresFilesIn(folder);
    if (named.isEmpty())
        return QString();
    if (halfRestored)
        *halfRestored = true;
    return QStringLiteral("A restore of the data folder ") + folder.shown() +
           QStringLiteral(" left files of its own without its journal, so the folder may be half "
                          "restored; its files are not opened, and no restore into the folder can "
                          "run, until the journal is put back at ") +
           folder.shown(RestoreJournal::FileName) +
           QStringLiteral(" or these files are removed by hand: ") +
           named.join(QStringLiteral("; "));
}

// The words of a start that carries out no journal of its own, with the restore's files that
// stand in the folder: whatever stands at the journal's name (a link, a file another user made
// and gave any mode, a journal refused), those files may be of a folder half restored, which is
// not opened until their restore's user carries out its journal or they are removed by hand.
QString withFilesLeft(const HeldFolders& folder, const QString& words, bool* halfRestored)
{
    const QStringList named = restoresFilesIn(folder);
    if (named.isEmpty())
        return words;
    if (halfRestored)
        *halfRestored = true;
    return words +
           QStringLiteral(". Files of a restore stand in the folder, so it may be half restored; "
                          "its files are not opened until the start of the user whose restore it "
                          "was carries out its journal at ") +
           folder.shown(RestoreJournal::FileName) +
           QStringLiteral(", or these files are removed by hand: ") +
           named.join(QStringLiteral("; "));
}

} // namespace

// A file written through its descriptor alone. A write that fails names the system's cause,
// also when the disk fills up part-way through it.
class RestoreScratchFile : public QIODevice
{
public:
    explicit RestoreScratchFile(int fd) : m_fd(fd)
    {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    ~RestoreScratchFile() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int handle() const { return m_fd; }
    // Sets the date (none leaves the file's own), makes the bytes durable and closes: empty when
    // all of it worked, else the cause in the system's words.
    QString finish(const QDateTime& when)
    {
        if (when.isValid()) {
            const timespec times[2] = {{.tv_sec = 0, .tv_nsec = UTIME_OMIT},
                                       {.tv_sec = time_t(when.toSecsSinceEpoch()), .tv_nsec = 0}};
            (void)!::futimens(m_fd, times);
        }
        QString cause;
        if (::fsync(m_fd) != 0)
            cause = LastError::textOf(errno);
        const int fd = m_fd;
        m_fd = -1;
        QIODevice::close();
        if (::close(fd) != 0 && cause.isEmpty())
            cause = LastError::textOf(errno);
        return cause;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                setErrorString(LastError::textOf(n < 0 ? errno : ENOSPC));
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    int m_fd = -1;
};

RestoreTransaction::RestoreTransaction(HeldFolders& folder, StopAfterChange stopAfterChange,
                                       BeforeRename beforeRename)
    : m_folder(folder), m_stop(std::move(stopAfterChange)), m_beforeRename(std::move(beforeRename))
{
}

RestoreTransaction::~RestoreTransaction() = default;

QString RestoreTransaction::LockStem()
{
    return kLockStem;
}

bool RestoreTransaction::IsOwnName(const QString& part)
{
    return part.startsWith(kLockStem);
}

namespace {

struct FolderOnTheWay
{
    QString way;
    QString standsIn;
    struct stat folder = {};
    struct stat parent = {};
    int error = 0;
};

// Looks at each held folder on the way to relative, its own included, with the folder it stands
// in, while next says to go on. Returns the folder that could not be looked at, with its error,
// or no error.
template <typename Next>
FolderOnTheWay walkTheWay(const HeldFolders& held, const QString& relative, Next next)
{
    FolderOnTheWay step;
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        step.standsIn = step.way;
        step.way += (step.way.isEmpty() ? QString() : QStringLiteral("/")) + part;
        if (::fstat(held.descriptorOf(step.way), &step.folder) != 0 ||
            ::fstat(held.descriptorOf(step.standsIn), &step.parent) != 0) {
            step.error = errno;
            return step;
        }
        if (!next(std::as_const(step)))
            break;
    }
    return step;
}

} // namespace

QString RestoreTransaction::GivenAwayRefusal(const HeldFolders& held, const QString& relative,
                                             const QString& target, const struct stat* replaced)
{
    const bool privileged = HeldFolders::hasCapability(CAP_CHOWN);
    // A file is named by the words before these, which name the target.
    const auto refusal = [privileged](const QString& what, uid_t owner, const QString& standsIn,
                                      bool file) {
        const QString user = UserName::shownNameOf(owner);
        return (file ? QStringLiteral("it") : QDir::toNativeSeparators(what)) +
               QStringLiteral(" belongs to ") + user + QStringLiteral(" and stands in ") +
               QDir::toNativeSeparators(standsIn) +
               (privileged ? QStringLiteral(", a folder other users may write, so the "
                                            "superuser's restore puts ")
                           : QStringLiteral(", a folder every user may write, so the restore "
                                            "puts ")) +
               (file ? QStringLiteral("no file in its place")
                     : QStringLiteral("none of its files in it")) +
               QStringLiteral("; restore as ") + user;
    };
    if (const HeldFolders::Placed& placed = held.placedOnTheWay(); !placed.folder.isEmpty())
        return placed.intoAThirds.isEmpty()
                   ? refusal(placed.folder, placed.owner, placed.standsIn, false)
                   : placed.intoAThirds;
    QString refused;
    const FolderOnTheWay unseen = walkTheWay(held, relative, [&](const FolderOnTheWay& step) {
        if (HeldFolders::MayHaveBeenPlaced(step.folder, step.parent) &&
            (privileged || HeldFolders::MemberOf(step.folder.st_gid)))
            refused =
                refusal(held.shown(step.way), step.folder.st_uid, held.shown(step.standsIn), false);
        else if (privileged)
            refused = HeldFolders::StepRefusal(step.parent, held.shown(step.standsIn), step.folder,
                                               held.shown(step.way));
        return refused.isEmpty();
    });
    if (unseen.error != 0)
        return held.shown(unseen.way) + QStringLiteral(": ") + LastError::textOf(unseen.error);
    if (!refused.isEmpty())
        return refused;
    // An ordinary user's restore makes the file in the place of another user's as her own.
    if (!replaced || !privileged)
        return QString();
    // The file that replaces it takes its owner: he may have removed the file meant and put his
    // own at its name, or put it where none was, to be given the archive's bytes.
    struct stat folder = {};
    if (::fstat(held.descriptorOf(relative), &folder) != 0)
        return held.shown(relative) + QStringLiteral(": ") + LastError::textOf(errno);
    if (HeldFolders::MayHaveBeenPlaced(*replaced, folder))
        return refusal(held.shown(target), replaced->st_uid, held.shown(relative), true);
    return QString();
}

bool RestoreTransaction::KeptFromTheGroup(const HeldFolders& held, const QString& relative)
{
    if (HeldFolders::hasCapability(CAP_CHOWN))
        return false;
    if (held.placedOnTheWay().onTheWay)
        return true;
    bool placed = false;
    const FolderOnTheWay unseen = walkTheWay(held, relative, [&](const FolderOnTheWay& step) {
        placed = HeldFolders::MayHaveBeenPlaced(step.folder, step.parent);
        return !placed;
    });
    return placed || unseen.error != 0;
}

void RestoreTransaction::changed()
{
    ++m_changes;
    if (m_stop && m_stop(m_changes))
        throw EStopped{};
}

void RestoreTransaction::checkStillInPlace(const QString& folder, const QString& shownTarget)
{
    if (const QString moved = m_folder.moved(folder); !moved.isEmpty())
        throw EFailed{shownTarget + QStringLiteral(": the folder ") + moved +
                      QStringLiteral(" was moved or replaced while the restore ran")};
}

void RestoreTransaction::plan(const std::vector<Entry>& entries, const Decide& decide,
                              const std::function<void(const QString& line)>& notRestored)
{
    const long nameMax = std::max(1L, ::fpathconf(m_folder.root(), _PC_NAME_MAX));
    std::vector<RestoreJournal::Placing> planned;
    std::vector<struct stat> plannedOld; // what each file it replaces was when it was checked
    std::vector<bool> dropped;
    QHash<QString, std::size_t> plannedTargets; // the placing that each target has now
    std::set<QString> plannedFolders;
    QStringList folders;
    m_placingOf.assign(entries.size(), -1);
    m_modified.clear();
    for (const Entry& entry : entries)
        m_modified.push_back(entry.modified);
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const QString& relative = entries[index].relative;
        const QString shownTarget = m_folder.shown(relative);
        const QString where = shownTarget + QStringLiteral(": ");
        const QStringList parts = relative.split(QLatin1Char('/'));
        const QString under = HeldFolders::folderOf(relative);
        const QString name = HeldFolders::nameOf(relative);

        const HeldFolders::Lookup lookup = m_folder.folder(under);
        struct stat existing = {};
        const bool exists = lookup.fd >= 0 && statAt(lookup.fd, name, existing);
        const QDateTime existingModified =
            exists ? QDateTime::fromSecsSinceEpoch(existing.st_mtime) : QDateTime();
        if (!decide(index, shownTarget, exists, existingModified))
            continue;
        if (std::any_of(parts.begin(), parts.end(), IsOwnName)) {
            // An archive made while a restore's files stood in the folder: those are never
            // restored, and the rest is.
            if (notRestored)
                notRestored(shownTarget + QStringLiteral(" not restored.  The name is kept for "
                                                         "the restore's own files."));
            continue;
        }
        for (const QString& part : parts)
            if (QFile::encodeName(part).size() > nameMax)
                throw EFailed{where +
                              QStringLiteral("the name is longer than the file system takes")};
        if (ArchiveFormat::isPathTooLong(shownTarget))
            throw EFailed{where + QStringLiteral("the path is longer than the file system takes")};
        QString prefix;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            prefix += (prefix.isEmpty() ? QString() : QStringLiteral("/")) + parts[i];
            if (plannedTargets.contains(prefix))
                throw EFailed{where + QStringLiteral("the archive also restores a file ") +
                              m_folder.shown(prefix)};
        }
        if (!lookup.refused.isEmpty())
            throw EFailed{where + lookup.refused};
        if (const QString refusal = GivenAwayRefusal(
                m_folder, lookup.fd >= 0 ? under : HeldFolders::folderOf(lookup.missing));
            !refusal.isEmpty())
            throw EFailed{where + refusal};
        if (plannedFolders.count(relative))
            throw EFailed{where + QStringLiteral("a folder of that name is in the way")};
        if (exists) {
            if (S_ISLNK(existing.st_mode))
                throw EFailed{where + QStringLiteral("the file there is a link")};
            if (S_ISDIR(existing.st_mode))
                throw EFailed{where + QStringLiteral("a folder of that name is in the way")};
            if (!S_ISREG(existing.st_mode))
                throw EFailed{where + QStringLiteral("what is there is not a plain file")};
        }
        // The folders it lacks, from the first missing one down, are checked in the nearest
        // folder that is there.
        QStringList missing;
        if (lookup.fd < 0) {
            for (QString folder = under; folder != HeldFolders::folderOf(lookup.missing);
                 folder = HeldFolders::folderOf(folder))
                missing.prepend(folder);
        }
        const int nearest = lookup.fd >= 0
                                ? lookup.fd
                                : m_folder.descriptorOf(HeldFolders::folderOf(lookup.missing));
        if (!mayPlace(nearest, QFile::encodeName(name), exists)) {
            // Left as it is: no failure of the archive, so the rest is still restored.
            if (notRestored)
                notRestored(shownTarget + QStringLiteral(" not restored.  Access denied."));
            continue;
        }
        if (exists) {
            if (const QString refusal = GivenAwayRefusal(m_folder, under, relative, &existing);
                !refusal.isEmpty())
                throw EFailed{where + refusal};
        }
        for (const QString& folder : missing)
            if (plannedFolders.insert(folder).second)
                folders << folder;
        // A file named twice: the later copy wins.
        if (const auto earlier = plannedTargets.constFind(relative);
            earlier != plannedTargets.cend())
            dropped[*earlier] = true;
        const QString stem =
            (under.isEmpty() ? QString() : under + QLatin1Char('/')) + newScratchStem();
        planned.push_back(
            {.temp = stem + QStringLiteral(".tmp"),
             .target = relative,
             .aside = exists ? stem + QStringLiteral(".old") : QString(),
             .replaced = exists ? QByteArray::number(quint64(existing.st_ino)) : QByteArray()});
        plannedOld.push_back(existing);
        dropped.push_back(false);
        plannedTargets.insert(relative, planned.size() - 1);
        m_placingOf[index] = int(planned.size() - 1);
    }
    // The plan as the journal keeps it, without the copies a later one replaced.
    std::vector<int> kept(planned.size(), -1);
    for (std::size_t k = 0; k < planned.size(); ++k) {
        if (dropped[k])
            continue;
        kept[k] = int(m_journal.files.size());
        m_journal.files.push_back(planned[k]);
        m_replaced.push_back(plannedOld[k]);
    }
    m_written.assign(m_journal.files.size(), {});
    for (int& placing : m_placingOf)
        placing = placing < 0 ? -1 : kept[std::size_t(placing)];
    m_journal.folders = folders;
    m_journal.madeAs.assign(std::size_t(folders.size()), RestoreJournal::Made());
    if (m_journal.files.empty())
        return;

    // The whole plan is on disk before anything it names is made, so a killed run's next start
    // removes what it made, and nothing else.
    const QString journalPath = m_folder.shown(RestoreJournal::FileName);
    if (const QString cause = m_journal.create(m_folder.root()); !cause.isEmpty())
        throw EFailed{journalPath + QStringLiteral(": the restore's journal cannot be made: ") +
                      cause};
    changed();
    if (const QString cause = m_journal.writePlan(); !cause.isEmpty())
        throw EFailed{journalPath + QStringLiteral(": the restore's journal cannot be written: ") +
                      cause};
    changed();
    // The plan is on disk whole: from now on its files and folders are made.
    if (const QString cause = m_journal.setStage(RestoreJournal::Stage::writing); !cause.isEmpty())
        throw EFailed{journalPath + QStringLiteral(": the restore's journal cannot be written: ") +
                      cause};
    changed();
    for (qsizetype i = 0; i < m_journal.folders.size(); ++i) {
        const QString& folder = m_journal.folders[i];
        checkStillInPlace(HeldFolders::folderOf(folder), m_folder.shown(folder));
        QString noted;
        const QString cause = m_folder.makeFolder(
            folder, !KeptFromTheGroup(m_folder, HeldFolders::folderOf(folder)),
            [&] {
                m_journal.madeAs[std::size_t(i)] = {.inode = kMadeUnseen};
                changed();
            },
            [&](ino_t inode) {
                // Looked at by its name while it is held open, so its number is still its own.
                const RestoreJournal::Made made = RestoreJournal::MadeAt(
                    m_folder.descriptorOf(HeldFolders::folderOf(folder)), encodedName(folder));
                noted = made.inode == QByteArray::number(quint64(inode))
                            ? m_journal.noteFolderMade(std::size_t(i), made)
                            : QStringLiteral("another folder was put in its place");
            });
        if (!cause.isEmpty() || !noted.isEmpty())
            throw EFailed{m_folder.shown(folder) + QStringLiteral(": the folder cannot be made: ") +
                          (cause.isEmpty() ? noted : cause)};
    }
}

QIODevice* RestoreTransaction::open(int index, QString& writing)
{
    finishFile();
    if (index < 0 || std::size_t(index) >= m_placingOf.size() || m_placingOf[index] < 0)
        return nullptr;
    const std::size_t file = std::size_t(m_placingOf[index]);
    const RestoreJournal::Placing& placing = m_journal.files[file];
    const QString under = HeldFolders::folderOf(placing.target);
    m_writing = m_folder.shown(placing.target);
    writing = m_writing;
    checkStillInPlace(under, m_writing);
    if (const QString refusal = GivenAwayRefusal(m_folder, under); !refusal.isEmpty())
        throw EFailed{m_writing + QStringLiteral(": ") + refusal};
    const int folder = m_folder.descriptorOf(under);
    const int fd = ::openat(folder, encodedName(placing.temp).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw EFailed{m_writing + QStringLiteral(": ") + LastError::textOf(errno)};
    m_current = std::make_unique<RestoreScratchFile>(fd);
    m_currentModified = m_modified[std::size_t(index)];
    if (::fstat(fd, &m_written[file]) != 0)
        throw EFailed{m_writing + QStringLiteral(": ") + LastError::textOf(errno)};
    const RestoreJournal::Made made = RestoreJournal::MadeAt(fd, QByteArray());
    if (made.isEmpty())
        throw EFailed{m_writing + QStringLiteral(": ") + LastError::textOf(errno)};
    if (const QString cause = m_journal.noteFileMade(file, made); !cause.isEmpty())
        throw EFailed{m_folder.shown(RestoreJournal::FileName) +
                      QStringLiteral(": the restore's journal cannot be written: ") + cause};
    changed();
    // The file takes what the file checked had, looked at again through a descriptor of its own:
    // another user may have put one of theirs at the name since, to be given the archive's bytes,
    // and a file of more than one name may be any file he could link there. Below another
    // user's folder that keeps what she restores hers alone, even her own file lends nothing:
    // he may have moved one of hers that others may read there, to be given the archive's bytes.
    const bool keptFromTheGroup = KeptFromTheGroup(m_folder, under);
    bool ownerAndModeTaken = false;
    if (!placing.aside.isEmpty()) {
        const int replaced = ::openat(folder, encodedName(placing.target).constData(),
                                      O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat now = {};
        const bool same = replaced >= 0 && ::fstat(replaced, &now) == 0 &&
                          QByteArray::number(quint64(now.st_ino)) == placing.replaced;
        const QString refusal =
            same ? GivenAwayRefusal(m_folder, under, placing.target, &now) : QString();
        if (same && refusal.isEmpty() && !keptFromTheGroup &&
            lendsItsOwnerAndMode(now, m_replaced[file])) {
            takeOwnerAndMode(fd, replaced, now);
            ownerAndModeTaken = true;
        }
        if (replaced >= 0)
            ::close(replaced);
        if (!same)
            throw EFailed{m_writing + QStringLiteral(": the file changed while the restore ran")};
        if (!refusal.isEmpty())
            throw EFailed{m_writing + QStringLiteral(": ") + refusal};
    }
    if (!ownerAndModeTaken)
        takeFolderOwner(fd, folder, !keptFromTheGroup);
    return m_current.get();
}

void RestoreTransaction::finishFile()
{
    if (!m_current || !m_current->isOpen())
        return;
    const QString cause = m_current->finish(m_currentModified);
    if (!cause.isEmpty())
        throw EFailed{m_writing + QStringLiteral(": ") + cause};
}

int RestoreTransaction::place(const std::function<void(const QString& line)>& warning)
{
    finishFile();
    if (m_journal.files.empty())
        return 0;
    const QString journalPath = m_folder.shown(RestoreJournal::FileName);
    // A journal another user moved away would not bring the folder back after a kill.
    const auto setStage = [&](RestoreJournal::Stage stage) {
        if (!m_journal.inPlace())
            throw EFailed{journalPath +
                          QStringLiteral(": the restore's journal was moved while it ran")};
        if (const QString cause = m_journal.setStage(stage); !cause.isEmpty())
            throw EFailed{journalPath +
                          QStringLiteral(": the restore's journal cannot be written: ") + cause};
        changed();
    };
    // Every file is whole: each takes its place, the one it replaces kept aside until the last
    // is in.
    setStage(RestoreJournal::Stage::renaming);
    int placed = 0;
    for (std::size_t file = 0; file < m_journal.files.size(); ++file) {
        const RestoreJournal::Placing& placing = m_journal.files[file];
        const QString under = HeldFolders::folderOf(placing.target);
        const QString target = m_folder.shown(placing.target);
        checkStillInPlace(under, target);
        const int folder = m_folder.descriptorOf(under);
        // Only the file that was checked is put aside; a file that took its name since, or one
        // that came where none was, is never replaced unseen.
        if (!placing.aside.isEmpty()) {
            if (inodeAt(folder, placing.target) != placing.replaced)
                throw EFailed{target + QStringLiteral(": the file changed while the restore ran")};
            if (!renameToNewName(folder, placing.target, placing.aside))
                throw EFailed{target + QStringLiteral(": ") + LastError::textOf(errno)};
            changed();
        }
        if (m_beforeRename)
            m_beforeRename(m_folder.shown(placing.temp));
        const struct stat& written = m_written[file];
        const auto holdsWritten = [&](const QString& relative) {
            struct stat there = {};
            return statAt(folder, relative, there) && there.st_dev == written.st_dev &&
                   there.st_ino == written.st_ino;
        };
        if (!holdsWritten(placing.temp))
            throw EFailed{target + QStringLiteral(": its scratch file ") +
                          m_folder.shown(placing.temp) +
                          QStringLiteral(" was replaced by another file before it took its place")};
        if (!renameToNewName(folder, placing.temp, placing.target))
            throw EFailed{errno == EEXIST
                              ? target + QStringLiteral(": a file came in its place while the "
                                                        "restore ran")
                              : target + QStringLiteral(": ") + LastError::textOf(errno)};
        if (!holdsWritten(placing.target)) {
            // What came in by the rename goes back to the scratch name, so that the undo puts
            // back the file the restore replaced.
            (void)renameToNewName(folder, placing.target, placing.temp);
            throw EFailed{target + QStringLiteral(": another file took the place of its scratch "
                                                  "file as it was renamed into place")};
        }
        changed();
        ++placed;
    }
    // The journal that says so is the moment the restore is done; the files it replaced are
    // then removed, by the next start when this run is cut short.
    setStage(RestoreJournal::Stage::done);
    const QStringList failed = undoJournal(m_folder, m_journal, false, [this] { changed(); });
    if (!failed.isEmpty()) {
        if (warning)
            warning(QStringLiteral("The files the restore replaced cannot all be removed yet; "
                                   "they are removed at the next start: ") +
                    failed.join(QStringLiteral("; ")));
        return placed;
    }
    const QString cause = m_journal.end([this] { changed(); });
    if (!cause.isEmpty() && warning)
        warning(journalPath + QStringLiteral(": the restore's journal cannot be removed: ") +
                cause);
    changed();
    return placed;
}

QStringList RestoreTransaction::undo()
{
    m_current.reset();
    if (m_journal.files.empty())
        return {};
    const QStringList failed = undoJournal(m_folder, m_journal, false, [this] { changed(); });
    if (failed.isEmpty()) {
        // The folder is whole again, and so the journal says to other users until it is gone;
        // emptied first, so that a journal another user moved away names nothing afterwards.
        if (m_journal.stage == RestoreJournal::Stage::renaming)
            (void)m_journal.setStage(RestoreJournal::Stage::writing);
        m_journal.end([this] { changed(); });
        changed();
    }
    return failed;
}

QString RestoreTransaction::RecoverLocked(HeldFolders& folder, bool* halfRestored,
                                          const StopAfterChange& stopAfterChange)
{
    removeOldDrafts(folder);
    RestoreJournal journal;
    const RestoreJournal::Found found = journal.read(folder.root());
    if (found.kind == RestoreJournal::Found::Kind::absent)
        return leftWithoutJournal(folder, halfRestored);
    // Whatever stands at the journal's name, the restore's files keep the folder shut unless
    // this start carries out its own journal.
    if (found.kind != RestoreJournal::Found::Kind::ours)
        return withFilesLeft(folder, leftBehind(folder, found, halfRestored), halfRestored);
    const QString journalPath = folder.shown(RestoreJournal::FileName);
    // A journal left between its renames leaves the folder half restored: its files are not
    // opened, or work keyed into them would be replaced when the undo is done at last.
    const auto left = [&](const QString& warning) {
        if (halfRestored && journal.stage == RestoreJournal::Stage::renaming)
            *halfRestored = true;
        return withFilesLeft(folder, warning, halfRestored);
    };
    // A journal is undone only through real folders inside the folder, held from this check
    // on: a link planted in it would carry the undo's removals and renames elsewhere.
    QStringList paths = journal.folders;
    for (const RestoreJournal::Placing& placing : journal.files)
        paths << placing.temp << placing.target << placing.aside;
    for (const QString& path : paths) {
        if (path.isEmpty())
            continue;
        if (const QString refused = folder.folder(HeldFolders::folderOf(path)).refused;
            !refused.isEmpty())
            return left(cutShort(folder) + QStringLiteral(" and cannot be undone: ") + journalPath +
                        QStringLiteral(": ") + refused + endingTheRefusal(journalPath));
    }
    int changes = 0;
    const auto changed = [&] {
        ++changes;
        if (stopAfterChange && stopAfterChange(changes))
            throw EStopped{};
    };
    try {
        const QStringList failed = undoJournal(folder, journal, true, changed);
        if (!failed.isEmpty())
            return left(cutShort(folder) +
                        QStringLiteral(" and could not be wholly undone; it is tried again at the "
                                       "next start: ") +
                        failed.join(QStringLiteral("; ")) + endingTheRefusal(journalPath));
        if (const QString cause = journal.end(changed); !cause.isEmpty())
            return withFilesLeft(folder,
                                 cutShort(folder) +
                                     QStringLiteral(" and was undone, but its journal cannot be "
                                                    "removed: ") +
                                     journalPath + QStringLiteral(": ") + cause,
                                 halfRestored);
        changed();
    } catch (const EStopped&) {
        return QString();
    }
    // What another run left beside this one's journal keeps the folder shut all the same.
    return leftWithoutJournal(folder, halfRestored);
}

std::unique_ptr<FileInUseLock> RestoreTransaction::LockAlone(HeldFolders& folder)
{
    constexpr int kTries = 40; // two seconds in all
    for (int attempt = 1;; ++attempt) {
        auto lock = std::make_unique<FileInUseLock>(folder.root(), kLockStem, folder.shown());
        if (lock->held() || !lock->onlyShared() || attempt == kTries)
            return lock;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

namespace {

// The words of a start that finds a restore running in the folder.
QString restoreRunning(const HeldFolders& folder, const FileInUseLock& lock,
                       const RestoreJournal::Found& found)
{
    const std::optional<uid_t> holder = lock.holder();
    const QString by = holder ? UserName::shownNameOf(*holder)
                       : found.kind == RestoreJournal::Found::Kind::anotherUsers ? found.detail
                                                                                 : QString();
    return QStringLiteral("A restore into the data folder ") + folder.shown() +
           (by.isEmpty() ? QStringLiteral(" from another station") : QStringLiteral(" by ") + by) +
           QStringLiteral(" is running; its files are not opened until it ends: ") +
           QDir::toNativeSeparators(lock.fileName());
}

} // namespace

QString RestoreTransaction::Recover(const QString& path, bool* halfRestored,
                                    const StopAfterChange& stopAfterChange,
                                    std::unique_ptr<FileInUseLock>* keep)
{
    // The folder is looked at only where no other user may have led the way, with a link or out
    // of a folder of his: one that may lead elsewhere is not opened at all.
    HeldFolders folder;
    HeldFolders::Reached::Refusal refusal = HeldFolders::Reached::Refusal::none;
    if (const QString cause = folder.open(path, HeldFolders::Links::trusted, false, &refusal);
        !cause.isEmpty()) {
        if (refusal != HeldFolders::Reached::Refusal::link &&
            refusal != HeldFolders::Reached::Refusal::owner)
            return QString();
        if (halfRestored)
            *halfRestored = true;
        return QStringLiteral("The data folder ") + QDir::toNativeSeparators(path) +
               QStringLiteral(" is not opened: ") + cause;
    }
    // Checks share the lock, so that two starts never refuse each other; a restore holds it
    // alone, so that it never starts under one.
    auto lock = std::make_unique<FileInUseLock>(folder.root(), kLockStem, folder.shown(),
                                                FileInUseLock::Use::shared);
    RestoreJournal unread;
    RestoreJournal::Found found = unread.read(folder.root());
    if (lock->held() && found.kind != RestoreJournal::Found::Kind::ours) {
        const QString left = RecoverLocked(folder, halfRestored, stopAfterChange);
        if (keep)
            *keep = std::move(lock);
        return left;
    }
    if (lock->held()) {
        // This user's restore cut short is undone with the lock held alone.
        lock.reset();
        lock = LockAlone(folder);
        if (lock->held()) {
            QString left = RecoverLocked(folder, halfRestored, stopAfterChange);
            if (!keep)
                return left;
            // A restore may start between the two; then it runs, and is said.
            lock.reset();
            lock = std::make_unique<FileInUseLock>(folder.root(), kLockStem, folder.shown(),
                                                   FileInUseLock::Use::shared);
            if (lock->held()) {
                *keep = std::move(lock);
                return left;
            }
            found = unread.read(folder.root());
        }
    }
    // A restore runs now, on this station or another, whatever its stage: its files are not
    // opened until it ends, or it would replace them under this station.
    if (lock->inUse() && !lock->onlyShared()) {
        if (halfRestored)
            *halfRestored = true;
        return restoreRunning(folder, *lock, found);
    }
    // Without the lock a journal is only named: another user's, or one that must wait.
    if (found.kind == RestoreJournal::Found::Kind::absent)
        return leftWithoutJournal(folder, halfRestored);
    // Whatever stands at the journal's name, the restore's files keep the folder shut unless
    // this start carries out its own journal.
    if (found.kind != RestoreJournal::Found::Kind::ours)
        return withFilesLeft(folder, leftBehind(folder, found, halfRestored), halfRestored);
    if (halfRestored && found.stage == RestoreJournal::Stage::renaming)
        *halfRestored = true;
    return withFilesLeft(folder,
                         cutShort(folder) + QStringLiteral(" and cannot be undone now: ") +
                             QDir::toNativeSeparators(lock->fileName()) + QStringLiteral(": ") +
                             (lock->onlyShared() ? CheckingWords() : lock->errorString()),
                         halfRestored);
}

QString RestoreTransaction::CheckingWords()
{
    return QStringLiteral("another station is starting Quillary on the folder or backing it up");
}

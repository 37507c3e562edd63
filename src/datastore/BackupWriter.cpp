// The writing of a backup archive: the check of every file, the entries, then the header and
// the file list, and the archive's taking of its name.
#include "BackupWriter.h"

#include "AccessList.h"
#include "ArchiveFormat.h"
#include "HeldFolders.h"
#include "platform/LastError.h"
#include "platform/UserName.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <linux/capability.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <map>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <tuple>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

using ArchiveFormat::ChunkSize;

int zlibLevel(TCompressionLevel level)
{
    switch (level) {
    case TCompressionLevel::clFastest:
        return 1;
    case TCompressionLevel::clNone:
        return 0;
    case TCompressionLevel::clMax:
        return 9;
    case TCompressionLevel::clDefault:
        break;
    }
    return Z_DEFAULT_COMPRESSION;
}

// One deflate stream reused for every chunk of a run: each chunk is still a complete stream.
class Deflater
{
public:
    explicit Deflater(int level)
    {
        std::memset(&m_stream, 0, sizeof m_stream);
        m_ok = deflateInit(&m_stream, level) == Z_OK;
    }
    ~Deflater()
    {
        if (m_ok)
            deflateEnd(&m_stream);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    bool ok() const { return m_ok; }
    // The compressed length, 0 when the chunk does not fit in one chunk compressed (it is
    // stored then), -1 on a zlib error.
    int deflateChunk(const char* in, int length, unsigned char* out)
    {
        if (deflateReset(&m_stream) != Z_OK)
            return -1;
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
        m_stream.avail_in = uInt(length);
        m_stream.next_out = out;
        m_stream.avail_out = ChunkSize;
        const int result = deflate(&m_stream, Z_FINISH);
        if (result == Z_STREAM_END)
            return ChunkSize - int(m_stream.avail_out);
        if (result == Z_OK || result == Z_BUF_ERROR)
            return 0;
        return -1;
    }

private:
    z_stream m_stream;
    bool m_ok = false;
};

// The last change of a file, as the system keeps it.
QDateTime modified(const struct stat& info)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(info.st_mtim.tv_sec) * 1000 +
                                          info.st_mtim.tv_nsec / 1000000);
}

// The name of a file below the folder backed up as the archive stores it: UTF-8 text with "\"
// between folders.
QByteArray storedNameOf(const QString& relative)
{
    return QString(relative).replace(QLatin1Char('/'), QLatin1Char('\\')).toUtf8();
}

// Why an archive cannot hold the name of a file below the folder backed up, so that its readers
// would refuse the archive or a restore into that folder could not put the file back; empty when
// it can. A name whose bytes its text does not give back comes from the listing marked (see
// HeldFolders::ListedName) and names no file: it is refused before it is opened, so that
// neither another file is read in its place nor is it called gone. Any other name is the
// file's own, and only its absence calls it gone. shown is the file's path as a restore into
// the folder writes it; listed says whether the file-ID list is written.
QString nameNotHeld(const QString& relative, const QString& shown, bool listed)
{
    const QStringList parts = relative.split(QLatin1Char('/'));
    const auto notText = std::find_if_not(parts.cbegin(), parts.cend(), HeldFolders::IsTextName);
    if (notText != parts.cend() && notText->contains(QChar::ReplacementCharacter))
        return QStringLiteral("its name is not valid UTF-8 text, which an archive cannot hold");
    if (notText != parts.cend() && notText->startsWith(QChar(QChar::ByteOrderMark)))
        return QStringLiteral("its name begins with a byte-order mark (the bytes EF BB BF), "
                              "which is lost when the name is read as text, so an archive "
                              "cannot keep the name");
    if (notText != parts.cend())
        return QStringLiteral("its name's bytes would change as it is read as text, so an "
                              "archive cannot keep the name");
    if (relative.contains(QLatin1Char('\\')))
        return QStringLiteral("its name holds a backslash, which an archive takes for the "
                              "separator of folders");
    if (relative.contains(QLatin1Char(':')))
        return QStringLiteral("its name holds a colon, which an archive takes for a drive");
    if (!ArchiveFormat::isSafeStoredName(relative))
        return QStringLiteral("it is not inside the folder backed up");
    const QByteArray stored = storedNameOf(relative);
    if (const QString cause = ArchiveFormat::notListable(stored); listed && !cause.isEmpty())
        return cause;
    if (!ArchiveFormat::isNameLengthRead(stored.size()))
        return QStringLiteral("its name with its folders is %1 bytes long, more than the %2 "
                              "an archive holds")
            .arg(stored.size())
            .arg(ArchiveFormat::MaxNameLength);
    if (ArchiveFormat::isPathTooLong(shown))
        return QStringLiteral("its path is longer than the file system takes, so that no "
                              "restore could put it back");
    return QString();
}

// The process's file creation mask as /proc shows it, read without changing it (a change would
// touch every thread's new files meanwhile); none where the system does not show it.
std::optional<mode_t> creationMaskShown()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
    return std::nullopt;
}

// The rights that each entry of a POSIX access list, as its attribute holds it, grants: the
// owner's exactly, a named user's, the group's and a named group's only as far as the list's
// mask allows, others' exactly. Nothing when the value is not such a list.
std::optional<std::vector<std::pair<int, mode_t>>> accessListOf(const QByteArray& value)
{
    constexpr qsizetype head = sizeof(posix_acl_xattr_header);
    constexpr qsizetype each = sizeof(posix_acl_xattr_entry);
    if (value.size() < head || (value.size() - head) % each != 0 ||
        qFromLittleEndian<quint32>(value.constData()) != POSIX_ACL_XATTR_VERSION)
        return std::nullopt;
    std::vector<std::pair<int, mode_t>> entries;
    mode_t mask = 07;
    for (qsizetype at = head; at < value.size(); at += each) {
        const int tag = qFromLittleEndian<quint16>(value.constData() + at);
        const mode_t rights = qFromLittleEndian<quint16>(value.constData() + at + 2) & 07;
        if (tag == ACL_MASK)
            mask = rights;
        else
            entries.emplace_back(tag, rights);
    }
    for (auto& [tag, rights] : entries)
        if (tag == ACL_USER || tag == ACL_GROUP_OBJ || tag == ACL_GROUP)
            rights &= mask;
    return entries;
}

// Who besides its owner could read every file an archive holds and reach it through its
// folders, those above the folder backed up too: the archive opens to its group or to others
// only then. Each user is judged as the system judges him: the owner of a file or folder by its
// owner's bits, a member of its group by the group's even where others' are wider, anyone else
// by others'. Where a file or folder has an access list, its group's bits are the list's mask,
// not the group's rights, and a user named in it, or a member of a group named in it, is judged
// by his entry: its group is then taken as refused, and others as allowed only when every entry
// but the owner's allows too.
class Readers
{
public:
    // A file the archive holds, and its access list (empty for none).
    void read(const struct stat& info, const QByteArray& list) { need(info, list, ACL_READ); }
    // A folder above the folder backed up, through which its files are reached.
    void passed(const struct stat& info, const QByteArray& list) { need(info, list, ACL_EXECUTE); }
    // The folder backed up or one below it: the archive's list shows the names it holds, so
    // they must be readable as well as passable.
    void listed(const struct stat& info, const QByteArray& list)
    {
        need(info, list, ACL_READ | ACL_EXECUTE);
    }
    // Something on the way that could not be looked at.
    void unknown() { m_unknown = true; }

    // The permission bits of its group's and others' classes that an archive of that owner and
    // group may have: its group's only for a group the user belongs to.
    mode_t mayHave(uid_t owner, gid_t group) const
    {
        if (m_unknown)
            return 0;
        bool groupMay = HeldFolders::MemberOf(group);
        bool othersMay = true;
        for (const Need& need : m_needs) {
            // Another owner of a file or folder may be of either class.
            if (need.owner != owner && !need.ownerMay)
                return 0;
            if (need.group == group) {
                // The members of the archive's group are those of its group, and only they.
                groupMay = groupMay && need.groupMay;
                othersMay = othersMay && need.othersMay;
            } else {
                // A member of either class may belong to its group or not.
                groupMay = groupMay && need.groupMay && need.othersMay;
                othersMay = othersMay && need.groupMay && need.othersMay;
            }
        }
        return (groupMay ? S_IRWXG : 0) | (othersMay ? S_IRWXO : 0);
    }

private:
    struct Need
    {
        uid_t owner;
        gid_t group;
        bool ownerMay;
        bool groupMay;
        bool othersMay;
        auto operator<=>(const Need&) const = default;
    };
    // want: the rights needed, as ACL_READ and ACL_EXECUTE.
    void need(const struct stat& info, const QByteArray& list, mode_t want)
    {
        const auto grants = [want](mode_t rights) { return (rights & want) == want; };
        Need need{.owner = info.st_uid,
                  .group = info.st_gid,
                  .ownerMay = grants(info.st_mode >> 6),
                  .groupMay = grants(info.st_mode >> 3),
                  .othersMay = grants(info.st_mode)};
        if (!list.isEmpty()) {
            const auto entries = accessListOf(list);
            need.groupMay = false;
            need.othersMay =
                need.othersMay && entries &&
                std::all_of(entries->cbegin(), entries->cend(), [&](const auto& entry) {
                    return entry.first == ACL_USER_OBJ || grants(entry.second);
                });
        }
        m_needs.insert(need);
    }

    std::set<Need> m_needs; // each owner, group and access met once
    bool m_unknown = false;
};

// The ends of the run's own names beside the archive's: the archive being written, and the
// second name the earlier archive keeps while the archive takes its name without an exchange.
const QByteArray ScratchEnd = ".tmp";
const QByteArray KeptEnd = ".old";

// A name of the run's own beside the archive's: "." + its name + "." + random hex digits + its
// end. What a killed run left at such a name the next backup of that archive settles.
QByteArray scratchNameOf(const QByteArray& name, const QByteArray& tail = ScratchEnd)
{
    return "." + name + "." + QByteArray::number(QRandomGenerator::system()->generate64(), 16) +
           tail;
}

// Whether a name in the archive's folder is exactly one of the archive's names of that end.
bool isScratchNameOf(const QByteArray& entry, const QByteArray& name,
                     const QByteArray& tail = ScratchEnd)
{
    const QByteArray head = "." + name + ".";
    if (!entry.startsWith(head) || !entry.endsWith(tail))
        return false;
    const QByteArray digits = entry.mid(head.size(), entry.size() - head.size() - tail.size());
    return !digits.isEmpty() && digits.size() <= 16 &&
           std::all_of(digits.cbegin(), digits.cend(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Writes all of the bytes at a place in a file; false with errno when they cannot all be
// written.
bool writeAllAt(int fd, const char* bytes, qint64 size, qint64 at)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::pwrite(fd, bytes + done, size_t(size - done), off_t(at + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

// Whether two looks at files saw the same file.
bool sameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Copies length bytes of one file from one place to a place in another. The kernel copies them
// where it can (and shares their blocks where the file system can), else they are read and
// written. False with errno when not all could be.
bool copyBytes(int from, qint64 fromAt, int to, qint64 at, qint64 length)
{
    off_t in = off_t(fromAt);
    off_t out = off_t(at);
    const off_t inEnd = off_t(fromAt + length);
    while (in < inEnd) {
        const ssize_t n = ::copy_file_range(from, &in, to, &out, size_t(inEnd - in), 0);
        if (n > 0 || (n < 0 && errno == EINTR))
            continue;
        if (n < 0 && errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL)
            return false;
        break;
    }
    std::vector<char> buffer(1 << 16);
    while (in < inEnd) {
        const ssize_t got = ::pread(from, buffer.data(),
                                    size_t(std::min<off_t>(off_t(buffer.size()), inEnd - in)), in);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0)
                errno = EIO;
            return false;
        }
        if (!writeAllAt(to, buffer.data(), got, out))
            return false;
        in += got;
        out += got;
    }
    return true;
}

// The archive, written into a file without a name in the folder held open, which takes the
// archive's name only once it is whole: a killed run leaves nothing, and whatever stood at the
// name, a link too, is replaced as a name and never written through. Where the file system has
// no such files, it is written under a scratch name of its own from the start. Until it takes
// its name it is its owner's alone.
class ArchiveFile
{
public:
    ArchiveFile(int folder, const QString& name, const QString& shown)
        : m_folder(folder), m_name(QFile::encodeName(name)), m_shown(shown)
    {
    }
    ~ArchiveFile()
    {
        // A scratch name is removed only while it holds this run's file.
        if (!m_scratch.isEmpty() && holdsTheArchive(m_scratch))
            ::unlinkat(m_folder, m_scratch.constData(), 0);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    // Why the name cannot take the archive; empty when it can. In a folder with the sticky bit
    // the system lets only the owner of what stands there, or of the folder, replace it.
    QString refusal() const
    {
        struct stat there = {};
        struct stat folder = {};
        if (::fstatat(m_folder, m_name.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
            ::fstat(m_folder, &folder) != 0)
            return QString();
        if (S_ISDIR(there.st_mode))
            return inTheWay();
        if ((folder.st_mode & S_ISVTX) && there.st_uid != ::geteuid() &&
            folder.st_uid != ::geteuid() && !HeldFolders::hasCapability(CAP_FOWNER))
            return m_shown +
                   (S_ISLNK(there.st_mode) ? QStringLiteral(" is a link of ")
                                           : QStringLiteral(" is a file of ")) +
                   UserName::shownNameOf(there.st_uid) +
                   QStringLiteral(", which this user may not replace in a folder with the "
                                  "sticky bit");
        return QString();
    }

    // Settles what a killed backup of this archive left in its folder, only regular files of
    // this user's at exactly its names, looked at without following a link. A scratch archive
    // with no other name goes. The earlier archive's second name is settled only as a killed
    // run leaves it: with two names while the archive's name still holds it (the second one
    // goes), else with this one name. Then it goes once the archive's name holds a file of the
    // user's with no other name (the killed run's archive); where the name holds no file
    // (none, a link, a pipe), the earlier archive goes back there; beside another user's file
    // it stays, never put over his. A file of more names is no run's: another user may link a
    // file of this user's that he may write (a lock file) at such a name, and it is left.
    void removeLeftScratchFiles() const
    {
        for (const QByteArray& entry :
             HeldFolders::NamesIn(m_folder).value_or(QList<QByteArray>())) {
            const bool scratch = isScratchNameOf(entry, m_name);
            const bool kept = isScratchNameOf(entry, m_name, KeptEnd);
            struct stat info = {};
            if ((!scratch && !kept) ||
                ::fstatat(m_folder, entry.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
                !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
                continue;
            if (scratch) {
                if (info.st_nlink == 1)
                    ::unlinkat(m_folder, entry.constData(), 0);
                continue;
            }
            struct stat there = {};
            const bool named =
                ::fstatat(m_folder, m_name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0;
            if (named && sameFile(there, info)) {
                if (info.st_nlink == 2)
                    ::unlinkat(m_folder, entry.constData(), 0);
                continue;
            }
            if (info.st_nlink != 1)
                continue;
            if (named && S_ISREG(there.st_mode) && there.st_uid == ::geteuid() &&
                there.st_nlink == 1)
                ::unlinkat(m_folder, entry.constData(), 0);
            else if (!named || !S_ISREG(there.st_mode))
                ::renameat(m_folder, entry.constData(), m_folder, m_name.constData());
        }
    }

    // Empty when the archive is open to be written, else the cause.
    QString open(const BackupWriter& run)
    {
        // A new archive takes the mode a new file gets, an archive of the user's written again
        // the mode of the one it replaces: never that of a file another user put at the name,
        // nor of one with another name, which another user may have linked there (a file of
        // the user's that he may write), and never more than a new file gets, since in a folder
        // others may write he may have moved such a file there. Who else may read it is
        // settled as it takes its name.
        m_mode = newFileMode(run);
        struct stat there = {};
        if (::fstatat(m_folder, m_name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(there.st_mode) && there.st_uid == ::geteuid() && there.st_nlink == 1)
            m_mode &= there.st_mode;
        m_procMounted = run.procMounted;
        errno = EOPNOTSUPP;
        if (run.unnamedFiles)
            m_fd = ::openat(m_folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        // A file without a name that could not be given one is not written: the archive is
        // written under a scratch name from the start instead.
        if (m_fd >= 0 && !canBeNamed()) {
            ::close(m_fd);
            m_fd = -1;
            errno = EOPNOTSUPP;
        }
        if (m_fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
            openAScratchFile();
        if (m_fd < 0 || ::fstat(m_fd, &m_written) != 0)
            return failure();
        return QString();
    }

    // The descriptor the archive is written through.
    int handle() const { return m_fd; }

    // Empty when the bytes were written at the place given, else the cause.
    QString writeAt(qint64 at, const QByteArray& bytes)
    {
        return writeAllAt(m_fd, bytes.constData(), bytes.size(), at) ? QString() : failure();
    }

    // Copies length bytes of a file from one place in it to a place in the archive. Empty when
    // all were written, else the cause.
    QString copyAt(qint64 at, int from, qint64 fromAt, qint64 length)
    {
        return copyBytes(from, fromAt, m_fd, at, length) ? QString() : failure();
    }

    // The archive takes its name: empty when it did, else the cause. Before and after its
    // rename the names must hold the very file written; in a folder that other users may
    // write, one of them may have put a file of theirs at the scratch name. Whatever stood at
    // the archive's name is exchanged with it, so that it gets its name back should another
    // file have come in; where the file system exchanges no names, the earlier archive keeps a
    // second name for that until the archive holds its own.
    QString commit(const BackupWriter& run, const Readers& readers)
    {
        if (const QString cause = settleAccess(readers); !cause.isEmpty())
            return cause;
        // Where the system will not name the file without a name (a policy that refuses links
        // through /proc, say), its bytes go to a scratch file named from the start, as
        // without /proc.
        if (m_scratch.isEmpty() && !linkToAScratchName(run)) {
            if (const QString cause = copyIntoAScratchFile(readers); !cause.isEmpty())
                return cause;
        }
        const char* scratch = m_scratch.constData();
        const char* name = m_name.constData();
        m_earlierStood = ::fstatat(m_folder, name, &m_earlier, AT_SYMLINK_NOFOLLOW) == 0 &&
                         S_ISREG(m_earlier.st_mode);
        const QString scratchShown = QDir::toNativeSeparators(
            QFileInfo(m_shown).dir().filePath(QFile::decodeName(m_scratch)));
        if (run.beforeRename)
            run.beforeRename(scratchShown);
        struct stat there = {};
        if (::fstatat(m_folder, scratch, &there, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
            return scratchGone(scratchShown);
        if (!sameFile(there, m_written))
            return m_shown + QStringLiteral(": the archive's scratch file ") + scratchShown +
                   QStringLiteral(" was replaced by another file before it took its name") +
                   earlierLeft();
        if (run.scratchChecked)
            run.scratchChecked(scratchShown);
        bool exchanged = false;
        if (run.exchangeNames)
            exchanged = ::renameat2(m_folder, scratch, m_folder, name, RENAME_EXCHANGE) == 0;
        else
            errno = EINVAL;
        QByteArray kept;
        if (!exchanged) {
            int moved = -1;
            if (errno == ENOENT)
                moved = ::renameat2(m_folder, scratch, m_folder, name, RENAME_NOREPLACE);
            // A file system that exchanges no names.
            if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
                kept = keepTheEarlierArchive();
                moved = ::renameat(m_folder, scratch, m_folder, name);
            }
            if (moved != 0) {
                const int error = errno;
                if (!kept.isEmpty())
                    ::unlinkat(m_folder, kept.constData(), 0);
                if (error == ENOENT)
                    return scratchGone(scratchShown);
                errno = error;
                return failure();
            }
        }
        struct stat old = {};
        const bool folderWasThere = exchanged &&
                                    ::fstatat(m_folder, scratch, &old, AT_SYMLINK_NOFOLLOW) == 0 &&
                                    S_ISDIR(old.st_mode);
        if (!holdsTheArchive(m_name) || folderWasThere) {
            // What stood at the name gets it back: with the exchange back, or from its second
            // name in place of what came in. Without either, what came in goes back to the
            // scratch name.
            if (exchanged)
                (void)::renameat2(m_folder, scratch, m_folder, name, RENAME_EXCHANGE);
            else if (kept.isEmpty() || !holdsTheEarlierArchive(kept) ||
                     ::renameat(m_folder, kept.constData(), m_folder, name) != 0)
                (void)::renameat(m_folder, name, m_folder, scratch);
            return folderWasThere ? inTheWay()
                                  : m_shown +
                                        QStringLiteral(": another file took the place of "
                                                       "the archive as it took its name") +
                                        earlierLeft();
        }
        // What stood at the name waits at the scratch name, or at its second name: it goes.
        if (exchanged)
            ::unlinkat(m_folder, scratch, 0);
        if (!kept.isEmpty())
            ::unlinkat(m_folder, kept.constData(), 0);
        m_scratch.clear();
        return QString();
    }

private:
    QString failure() const { return m_shown + QStringLiteral(": ") + LastError::textOf(errno); }
    QString inTheWay() const
    {
        return m_shown + QStringLiteral(": a folder of that name is in the way");
    }

    // Says that the scratch file went, where the archive's name was not touched.
    QString scratchGone(const QString& scratchShown) const
    {
        return m_shown + QStringLiteral(": the archive's scratch file ") + scratchShown +
               QStringLiteral(" was moved away or removed before it took its name") + earlierLeft();
    }
    // The words for an earlier archive that holds its name as before the run, else none.
    QString earlierLeft() const
    {
        return holdsTheEarlierArchive(m_name)
                   ? QStringLiteral("; the earlier archive is left as it was")
                   : QString();
    }

    // Whether a name in the folder holds the very file written, a link not followed.
    bool holdsTheArchive(const QByteArray& name) const { return holds(name, m_written); }
    // Whether a name in the folder holds the regular file that stood at the archive's name.
    bool holdsTheEarlierArchive(const QByteArray& name) const
    {
        return m_earlierStood && holds(name, m_earlier);
    }
    bool holds(const QByteArray& name, const struct stat& file) const
    {
        struct stat there = {};
        return ::fstatat(m_folder, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
               sameFile(there, file);
    }

    // Gives the earlier archive, the user's own, a second name beside its own, linked in the
    // folder held and not through a link, so that it can get its name back should another file
    // take the archive's place as it takes its name. The second name, or none where the file
    // system links no files or the earlier archive is not the user's alone by one name (a killed
    // run's second name is settled only for the user's own files of that one name).
    QByteArray keepTheEarlierArchive() const
    {
        if (!holdsTheEarlierArchive(m_name) || m_earlier.st_uid != ::geteuid() ||
            m_earlier.st_nlink != 1)
            return QByteArray();
        for (int attempt = 0; attempt < 16; ++attempt) {
            const QByteArray kept = scratchNameOf(m_name, KeptEnd);
            if (::linkat(m_folder, m_name.constData(), m_folder, kept.constData(), 0) == 0) {
                if (holdsTheEarlierArchive(kept))
                    return kept;
                // Another file came to the name before the link: its second name goes.
                ::unlinkat(m_folder, kept.constData(), 0);
                return QByteArray();
            }
            if (errno != EEXIST)
                break;
        }
        return QByteArray();
    }

    // The name of the open file without a name among the process's own files, through which
    // it is given a name; none where the system does not show them (no /proc).
    QByteArray ownFileName() const
    {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        struct stat there = {};
        struct stat file = {};
        if (m_procMounted && ::stat(self.constData(), &there) == 0 && ::fstat(m_fd, &file) == 0 &&
            sameFile(there, file))
            return self;
        return QByteArray();
    }
    // Whether the open file without a name can be given one: through the process's own files,
    // or directly, which only the superuser may.
    bool canBeNamed() const
    {
        return !ownFileName().isEmpty() || HeldFolders::hasCapability(CAP_DAC_READ_SEARCH);
    }

    // Gives the file without a name a scratch name beside the archive's, never in place of
    // anything that stands there. True when it has one, else false with errno.
    bool linkToAScratchName(const BackupWriter& run)
    {
        const QByteArray self = ownFileName();
        for (int attempt = 0; attempt < 16; ++attempt) {
            const QByteArray scratch = scratchNameOf(m_name);
            int linked = -1;
            errno = ENOENT;
            if (!self.isEmpty()) {
                errno = run.linkRefusedThroughProc;
                if (errno == 0)
                    linked = ::linkat(AT_FDCWD, self.constData(), m_folder, scratch.constData(),
                                      AT_SYMLINK_FOLLOW);
            }
            // Without the process's own files to name it by, or where naming it through them
            // is refused, the superuser links it directly.
            if (linked != 0 && errno != EEXIST) {
                errno = run.linkRefusedDirectly;
                if (errno == 0)
                    linked = ::linkat(m_fd, "", m_folder, scratch.constData(), AT_EMPTY_PATH);
            }
            if (linked == 0) {
                m_scratch = scratch;
                return true;
            }
            if (errno != EEXIST)
                break;
        }
        return false;
    }

    // Opens a new file of the user's alone under a scratch name beside the archive's, never in
    // place of anything that stands there. False with errno when there is none.
    bool openAScratchFile()
    {
        for (int attempt = 0; attempt < 16; ++attempt) {
            const QByteArray scratch = scratchNameOf(m_name);
            m_fd = ::openat(m_folder, scratch.constData(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (m_fd >= 0) {
                m_scratch = scratch;
                return true;
            }
            if (errno != EEXIST)
                break;
        }
        return false;
    }

    // Settles who may read the file written, and writes it out: its group and others only as
    // far as they could read what it holds (its own group's, whichever the folder gave it), and
    // no access list inherited from the folder. Others never write it, whatever the folder's
    // default list gives them: a restore would put their bytes in the data folder. Empty when
    // done, else the cause.
    QString settleAccess(const Readers& readers)
    {
        m_mode &= S_IRWXU | (readers.mayHave(::geteuid(), m_written.st_gid) & ~S_IWOTH);
        // The access list a new file inherits from its folder's default list could name users
        // who may not read what the archive holds: its mode alone says who may read it.
        if (!AccessList::Drop(m_fd) || ::fchmod(m_fd, m_mode) != 0 || ::fsync(m_fd) != 0)
            return failure();
        return QString();
    }

    // The archive written without a name, copied whole into a file under a scratch name, which
    // is the archive from then on; its group, which may be another than the first file's (the
    // folder's group changed meanwhile), may read it as far as it could read what it holds.
    // Empty when it is, else the cause.
    QString copyIntoAScratchFile(const Readers& readers)
    {
        struct stat unnamed = {};
        if (::fstat(m_fd, &unnamed) != 0)
            return failure();
        const int from = m_fd;
        m_fd = -1;
        const auto closeUnnamed = qScopeGuard([from] { ::close(from); });
        // The scratch file is known as the run's own at once, so that a failure removes it.
        if (!openAScratchFile() || ::fstat(m_fd, &m_written) != 0)
            return failure();
        if (!copyBytes(from, 0, m_fd, 0, unnamed.st_size))
            return failure();
        return settleAccess(readers);
    }

    // The mode a file made now in the archive's folder gets. The system applies the creation
    // mask (or the folder's default access list) to a file without a name, closed at once, that
    // no one else can open; where that list gives it one of its own, its group's bits are the
    // list's mask, and the group's own entry says what the group gets. Where the file system
    // makes no such file, the mask /proc shows, which a default list overrides; without either,
    // nothing wider than the owner's alone.
    mode_t newFileMode(const BackupWriter& run) const
    {
        if (run.unnamedFiles) {
            const int probe = ::openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            struct stat made = {};
            const bool seen = probe >= 0 && ::fstat(probe, &made) == 0;
            const std::optional<QByteArray> list =
                seen ? AccessList::Read(probe, AccessList::AccessName, false) : std::nullopt;
            if (probe >= 0)
                ::close(probe);
            if (list && list->isEmpty())
                return made.st_mode & 0666;
            if (list) {
                mode_t group = 0;
                if (const auto entries = accessListOf(*list))
                    for (const auto& [tag, rights] : *entries)
                        if (tag == ACL_GROUP_OBJ)
                            group = rights;
                return made.st_mode & (0606 | (group << 3));
            }
            if (seen)
                return made.st_mode & 0606;
        }
        if (const std::optional<QByteArray> defaults =
                AccessList::Read(m_folder, AccessList::DefaultName, run.procMounted);
            !defaults || !defaults->isEmpty())
            return 0600;
        if (const std::optional<mode_t> mask = run.procMounted ? creationMaskShown() : std::nullopt)
            return 0666 & ~*mask;
        return 0600;
    }

    int m_folder;
    QByteArray m_name;
    QString m_shown;
    QByteArray m_scratch; // the name the archive has, until it takes its own
    int m_fd = -1;
    struct stat m_written = {};
    // The regular file that stood at the archive's name as it came to take the name.
    bool m_earlierStood = false;
    struct stat m_earlier = {};
    mode_t m_mode = 0600;
    bool m_procMounted = true;
};

} // namespace

bool BackupWriter::write(const QString& sourceFolder, const QStringList& files,
                         const QString& archivePath)
{
    fileCount = 0;
    totalSize = 0;
    const auto goingOn = [this] { return !going || going(); };
    const QDir source(sourceFolder);
    const QFileInfo archiveInfo(archivePath);
    const QString archiveFull = archiveInfo.absoluteFilePath();
    const QString archiveShown = QDir::toNativeSeparators(archiveFull);
    if (!ArchiveFormat::isTitleLengthRead(title.toUtf8().size())) {
        failed(4, archiveShown + QStringLiteral(": its title is longer than the %1 bytes an "
                                                "archive holds")
                                     .arg(ArchiveFormat::MaxNameLength));
        return false;
    }
    // The folder the user chose, held open; below it no link is followed, and each file is
    // opened through the folder that holds it, so that another user of a shared folder can bring
    // nothing of elsewhere in, nor make the backup wait on a pipe. Neither it nor the archive's
    // folder is reached through a link that another user may have planted.
    HeldFolders held;
    if (const QString cause = held.open(sourceFolder, HeldFolders::Links::trusted);
        !cause.isEmpty()) {
        failed(1, QDir::toNativeSeparators(sourceFolder) + QStringLiteral(": ") + cause);
        return false;
    }
    const HeldFolders::Reached archiveFolder =
        HeldFolders::ReachTrusted(archiveInfo.absolutePath());
    if (archiveFolder.fd < 0) {
        failed(4, archiveShown + QStringLiteral(": ") + archiveFolder.cause);
        return false;
    }
    const auto closeFolder = qScopeGuard([&] { ::close(archiveFolder.fd); });
    ArchiveFile archive(archiveFolder.fd, archiveInfo.fileName(), archiveShown);
    if (const QString refusal = archive.refusal(); !refusal.isEmpty()) {
        failed(4, refusal);
        return false;
    }
    archive.removeLeftScratchFiles();

    // A checked file gone when its turn comes is only noted: the archive is whole for the
    // folder as it is now.
    const auto gone = [this](const QString& path) {
        if (leftOut)
            leftOut(QDir::toNativeSeparators(path) +
                    QStringLiteral(" not backed up.  The file no longer exists."));
    };
    // A file that cannot be read or is not a regular file, named with its cause.
    const auto notTaken = [this](const QString& path, const HeldFolders::File& file) {
        if (file.error)
            failed(1, QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                          LastError::textOf(file.error));
        else
            refused(path, file.refused);
    };

    // The names stored: relative to the source folder, "\" between folders, case kept; each
    // file as it was seen, so that the one read is that very file.
    struct Item
    {
        QString path;
        QString relative;
        QByteArray stored;
        struct stat info;
    };
    std::vector<Item> items;
    // Every checked file goes into the archive, or none is written: each one that cannot is
    // named with its cause first, so the user can see to them all, or uncheck them.
    bool skipped = false;
    qint64 checkedBytes = 0;
    for (const QString& file : files) {
        const QFileInfo info(source.absoluteFilePath(file));
        const QString path = info.absoluteFilePath();
        if (path == archiveFull)
            continue;
        const QString relative = source.relativeFilePath(path);
        if (const QString cause = nameNotHeld(relative, held.shown(relative), saveFileId);
            !cause.isEmpty()) {
            refused(path, cause);
            skipped = true;
            continue;
        }
        // A folder of many folders is read one way down at a time, within the usual limit of
        // open files.
        held.keepOnlyTheWayTo(HeldFolders::folderOf(relative));
        const HeldFolders::File opened = held.readFile(relative);
        if (opened.fd < 0 && opened.error == ENOENT) {
            gone(path);
            continue;
        }
        if (opened.fd < 0) {
            notTaken(path, opened);
            skipped = true;
            continue;
        }
        ::close(opened.fd);
        checkedBytes += opened.info.st_size;
        items.push_back({.path = path,
                         .relative = relative,
                         .stored = storedNameOf(relative),
                         .info = opened.info});
    }
    if (skipped)
        return false;
    if (progress && !progress(QString(), 0))
        return false;

    Deflater deflater(zlibLevel(level));
    if (!deflater.ok()) {
        failed(6, QString());
        return false;
    }
    std::vector<char> buffer(ChunkSize);
    std::vector<unsigned char> packed(ChunkSize);
    qint64 bytesDone = 0;
    // One data block from a device: chunks of at most 16,384 bytes, then the terminator. The
    // bytes read, or -1 when the run stops. The bytes of a block counted go to the progress.
    const auto writeBlock = [&](QIODevice& in, QIODevice& out, const QString& name,
                                bool counted) -> qint64 {
        QByteArray head = ArchiveFormat::MarkerCurrent;
        out.write(head);
        qint64 read = 0;
        while (goingOn()) {
            const qint64 got = in.read(buffer.data(), ChunkSize);
            if (got < 0) {
                failed(1, name);
                return -1;
            }
            if (got == 0)
                break;
            const int length = deflater.deflateChunk(buffer.data(), int(got), packed.data());
            if (length < 0) {
                failed(6, name);
                return -1;
            }
            // The length and the chunk go out as they are: no copy per chunk.
            char lengthBytes[4];
            qToLittleEndian(length > 0 ? qint32(length) : -qint32(got), lengthBytes);
            out.write(lengthBytes, 4);
            if (length > 0)
                out.write(reinterpret_cast<const char*>(packed.data()), length);
            else
                out.write(buffer.data(), got);
            read += got;
            if (!counted)
                continue;
            bytesDone += got;
            if (progress && !progress(name, ArchiveFormat::percentOf(bytesDone, checkedBytes)))
                return -1;
        }
        QByteArray end;
        ArchiveFormat::putInt(end, 0);
        out.write(end);
        return goingOn() ? read : -1;
    };
    const auto writeEntryHead = [](QIODevice& out, const QByteArray& name, qint32 date) {
        QByteArray head;
        ArchiveFormat::putInt(head, qint32(name.size()));
        head += name;
        ArchiveFormat::putInt(head, date);
        out.write(head);
    };
    // The head of the archive: its header and its file list; none when the run stops.
    const qint32 listDate = ArchiveFormat::dosDateTime(QDateTime::currentDateTime());
    const auto headOf = [&](QByteArray list, int count, qint64 total,
                            bool counted) -> std::optional<QByteArray> {
        QByteArray head;
        const QByteArray titleBytes = title.toUtf8();
        ArchiveFormat::putInt(head, qint32(titleBytes.size()));
        head += titleBytes;
        ArchiveFormat::putInt(head,
                              qint32(std::min<qint64>(total, std::numeric_limits<qint32>::max())));
        ArchiveFormat::putInt(head, count);
        if (saveFileId) {
            QBuffer headDevice(&head);
            headDevice.open(QIODevice::WriteOnly | QIODevice::Append);
            writeEntryHead(headDevice, ArchiveFormat::FileList, listDate);
            QBuffer listDevice(&list);
            listDevice.open(QIODevice::ReadOnly);
            if (writeBlock(listDevice, headDevice, QString(), counted) < 0)
                return std::nullopt;
        }
        return head;
    };

    // The readers take a file list of so many bytes only.
    const auto listTooLarge = [&](const QByteArray& list, qsizetype count) {
        const qint64 limit = ArchiveFormat::fileListLimit(qint32(count));
        if (!saveFileId || list.size() <= limit)
            return false;
        failed(4, archiveShown + QStringLiteral(": the file list of these %1 files would be "
                                                "longer than the %2 bytes its readers take")
                                     .arg(count)
                                     .arg(limit));
        return true;
    };
    // The entries are written where they stay, behind room for the head of the files as they
    // were checked. The head of what the archive holds is made once they are written, so that
    // it names only those files; should it take another size (a file went or changed during
    // the backup), the entries move behind it into a file of their own.
    QByteArray checkedList;
    for (const Item& item : items)
        checkedList += ArchiveFormat::listLine(
            item.stored, ArchiveFormat::dosDateTime(modified(item.info)), item.info.st_size);
    if (listTooLarge(checkedList, qsizetype(items.size())))
        return false;
    const std::optional<QByteArray> room =
        headOf(checkedList, int(items.size()), checkedBytes + (saveFileId ? checkedList.size() : 0),
               false);
    if (!room)
        return false;
    if (const QString cause = archive.open(*this); !cause.isEmpty()) {
        failed(4, cause);
        return false;
    }
    // Who could read what the archive holds, as each file was read: the folders above the one
    // backed up first, through which alone others reach its files.
    Readers readers;
    const auto listOf = [&](int fd) {
        return AccessList::Read(fd, AccessList::AccessName, procMounted);
    };
    {
        bool top = false;
        struct stat here = {};
        int up = ::fstat(held.root(), &here) == 0
                     ? ::openat(held.root(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC)
                     : -1;
        for (struct stat above = {}; !top && up >= 0 && ::fstat(up, &above) == 0;) {
            // The top is its own parent.
            top = sameFile(above, here);
            if (top)
                break;
            if (const std::optional<QByteArray> list = listOf(up))
                readers.passed(above, *list);
            else
                readers.unknown();
            here = above;
            const int next = ::openat(up, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
            ::close(up);
            up = next;
        }
        if (up >= 0)
            ::close(up);
        if (!top)
            readers.unknown();
    }
    // The held folders on the way to a file, each access list read once while the folder is
    // unchanged.
    std::map<std::tuple<dev_t, ino_t, time_t, long>, std::optional<QByteArray>> folderLists;
    const auto passedTo = [&](const QString& folder) {
        for (QString way = folder;; way = HeldFolders::folderOf(way)) {
            const int fd = held.descriptorOf(way);
            struct stat info = {};
            if (::fstat(fd, &info) == 0) {
                const auto known = folderLists
                                       .try_emplace({info.st_dev, info.st_ino, info.st_ctim.tv_sec,
                                                     info.st_ctim.tv_nsec})
                                       .first;
                if (!known->second)
                    known->second = listOf(fd);
                if (known->second)
                    readers.listed(info, *known->second);
                else
                    readers.unknown();
            } else {
                readers.unknown();
            }
            if (way.isEmpty())
                return;
        }
    };
    QFile entries;
    if (!entries.open(archive.handle(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle) ||
        !entries.seek(room->size())) {
        failed(4, archiveShown + QStringLiteral(": ") + entries.errorString());
        return false;
    }
    QByteArray list;
    int written = 0;
    qint64 writtenBytes = 0;
    for (const Item& item : items) {
        if (!goingOn())
            return false;
        // The very file that was checked: one put in its place since then is named.
        held.keepOnlyTheWayTo(HeldFolders::folderOf(item.relative));
        HeldFolders::File opened = held.readFile(item.relative);
        if (opened.fd < 0 && opened.error == ENOENT) {
            gone(item.path);
            continue;
        }
        if (opened.fd >= 0 &&
            (opened.info.st_dev != item.info.st_dev || opened.info.st_ino != item.info.st_ino)) {
            ::close(opened.fd);
            opened.fd = -1;
            opened.refused = QStringLiteral("another file was put in its place during the backup");
        }
        if (opened.fd < 0) {
            notTaken(item.path, opened);
            return false;
        }
        QFile file;
        file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
        const qint32 date = ArchiveFormat::dosDateTime(modified(opened.info));
        writeEntryHead(entries, item.stored, date);
        const qint64 read = writeBlock(file, entries, QDir::toNativeSeparators(item.path), true);
        if (read < 0)
            return false;
        // A file cut short, grown or written while it was read would go in torn, and its list
        // line and entry would agree on bytes that never were the file.
        struct stat after = {};
        if (::fstat(file.handle(), &after) != 0) {
            failed(1, QDir::toNativeSeparators(item.path) + QStringLiteral(": ") +
                          LastError::textOf(errno));
            return false;
        }
        const auto same = [](const struct timespec& one, const struct timespec& other) {
            return one.tv_sec == other.tv_sec && one.tv_nsec == other.tv_nsec;
        };
        if (read != opened.info.st_size || after.st_size != opened.info.st_size ||
            !same(after.st_mtim, opened.info.st_mtim) ||
            !same(after.st_ctim, opened.info.st_ctim)) {
            refused(item.path, QStringLiteral("it changed while it was read"));
            return false;
        }
        if (entries.error() != QFileDevice::NoError) {
            failed(4, archiveShown + QStringLiteral(": ") + entries.errorString());
            return false;
        }
        if (const std::optional<QByteArray> list = listOf(file.handle()))
            readers.read(opened.info, *list);
        else
            readers.unknown();
        passedTo(HeldFolders::folderOf(item.relative));
        ++written;
        writtenBytes += read;
        list += ArchiveFormat::listLine(item.stored, date, read);
    }
    if (!entries.flush()) {
        failed(4, archiveShown + QStringLiteral(": ") + entries.errorString());
        return false;
    }
    const qint64 entriesLength = entries.pos() - room->size();
    entries.close();

    if (listTooLarge(list, written))
        return false;
    fileCount = written;
    totalSize = writtenBytes + (saveFileId ? list.size() : 0);
    const std::optional<QByteArray> head = headOf(list, written, totalSize, true);
    if (!head)
        return false;
    QByteArray end;
    ArchiveFormat::putInt(end, 0);
    // The archive written, or, where the head took another size, a new one with the entries
    // moved behind it.
    ArchiveFile* target = &archive;
    std::optional<ArchiveFile> moved;
    QString cause;
    if (head->size() != room->size()) {
        moved.emplace(archiveFolder.fd, archiveInfo.fileName(), archiveShown);
        target = &*moved;
        cause = moved->open(*this);
        if (cause.isEmpty())
            cause = moved->copyAt(head->size(), archive.handle(), room->size(), entriesLength);
    }
    if (cause.isEmpty())
        cause = target->writeAt(0, *head);
    if (cause.isEmpty())
        cause = target->writeAt(head->size() + entriesLength, end);
    if (cause.isEmpty())
        cause = target->commit(*this, readers);
    if (!cause.isEmpty()) {
        failed(4, cause);
        return false;
    }
    return true;
}

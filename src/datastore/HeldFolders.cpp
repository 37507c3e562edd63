#include "HeldFolders.h"

#include "platform/LastError.h"
#include "platform/UserName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

// One part below a held folder, never through a link: the kernel refuses any link on the way
// where it can, else the part is opened without following one.
int openBelow(int parent, const QByteArray& name, int flags)
{
#ifdef SYS_openat2
    open_how how{};
    how.flags = quint64(flags | O_CLOEXEC);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, parent, name.constData(), &how, sizeof how);
    if (fd >= 0 || errno != ENOSYS)
        return int(fd);
#endif
    return ::openat(parent, name.constData(), flags | O_NOFOLLOW | O_CLOEXEC);
}

// What a file is that is not a regular file.
QString notARegularFile(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("it is a link");
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder, not a regular file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a named pipe, not a regular file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a regular file");
    return QStringLiteral("it is not a regular file");
}

// A file opened without following a link and without waiting (-1 with errno when it was not):
// kept only when it is a regular file, then read as any file is, waiting for its bytes.
HeldFolders::File readOpened(int fd)
{
    HeldFolders::File file{.fd = -1, .info = {}, .error = 0, .refused = {}};
    if (fd < 0) {
        file.error = errno;
        if (file.error == ELOOP) {
            file.error = 0;
            file.refused = notARegularFile(S_IFLNK);
        }
        return file;
    }
    if (::fstat(fd, &file.info) != 0)
        file.error = errno;
    else if (!S_ISREG(file.info.st_mode))
        file.refused = notARegularFile(file.info.st_mode);
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        file.error = errno;
    if (file.error || !file.refused.isEmpty())
        ::close(fd);
    else
        file.fd = fd;
    return file;
}

// Why a walk refuses a step out of another user's folder, after the words that name the step:
// into a third user's folder or link, or out of his folders by a way of his.
constexpr QLatin1String kNotIntoAThirdUsers(
    ": a path through another user's folder is not followed into a third user's");
constexpr QLatin1String
    kNotOutOfHisFolders(": a path through another user's folder does not leave his folders");

} // namespace

std::optional<QList<QByteArray>> HeldFolders::NamesIn(int folder, int* error)
{
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = errno;
        return std::nullopt;
    }
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        if (error)
            *error = errno;
        ::close(fd);
        return std::nullopt;
    }
    QList<QByteArray> names;
    // A read that fails part-way (an I/O error, a share gone stale) is no end of the folder:
    // its names would be missed without a word.
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names << QByteArray(entry->d_name);
    }
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0) {
        if (error)
            *error = readError;
        return std::nullopt;
    }
    return names;
}

HeldFolders::NameText HeldFolders::TextOfName(const QByteArray& name)
{
    NameText read;
    read.text = QFile::decodeName(name);
    read.exact = QFile::encodeName(read.text) == name;
    read.namesIt = read.exact || QFile::encodeName(read.listed()) == name;
    return read;
}

QString HeldFolders::NameText::listed() const
{
    return exact ? text : QChar(QChar::ByteOrderMark) + text;
}

QString HeldFolders::ListedName(const QByteArray& name, bool* text)
{
    const NameText read = TextOfName(name);
    if (text)
        *text = read.exact;
    return read.listed();
}

bool HeldFolders::IsTextName(const QString& name)
{
    return TextOfName(QFile::encodeName(name)).text == name;
}

bool HeldFolders::IsBelow(const QString& relative)
{
    if (relative.isEmpty() || relative.contains(QChar(0)))
        return false;
    for (const QString& part : relative.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

bool HeldFolders::hasCapability(int capability)
{
    __user_cap_header_struct header{.version = _LINUX_CAPABILITY_VERSION_3, .pid = 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    return (data[CAP_TO_INDEX(capability)].effective & CAP_TO_MASK(capability)) != 0;
}

bool HeldFolders::GivenToTheFolder(int fd, const struct stat& folder)
{
    if (hasCapability(CAP_CHOWN)) {
        struct stat now = {};
        return ::fchown(fd, folder.st_uid, folder.st_gid) == 0 ||
               (::fstat(fd, &now) == 0 && MemberOf(now.st_gid));
    }
    // Only the folder's own group shares it: the group the system gives outside a
    // set-group-ID folder is the user's own, which others who may write the folder may share.
    return MemberOf(folder.st_gid) && ::fchown(fd, uid_t(-1), folder.st_gid) == 0;
}

bool HeldFolders::MemberOf(gid_t group)
{
    if (group == ::getegid())
        return true;
    std::vector<gid_t> groups(std::size_t(std::max(::getgroups(0, nullptr), 0)));
    const int count = ::getgroups(int(groups.size()), groups.data());
    return count > 0 &&
           std::find(groups.begin(), groups.begin() + count, group) != groups.begin() + count;
}

QString HeldFolders::OwnLinkTarget(int folder, const QString& folderPath, const QString& name)
{
    const int link =
        ::openat(folder, QFile::encodeName(name).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (link < 0)
        return QString();
    struct stat info = {};
    char target[PATH_MAX];
    ssize_t length = -1;
    if (::fstat(link, &info) == 0 && S_ISLNK(info.st_mode) && info.st_uid == ::geteuid())
        length = ::readlinkat(link, "", target, sizeof target);
    ::close(link);
    if (length <= 0 || length >= ssize_t(sizeof target))
        return QString();
    // The target as the text that names it again: a byte-order mark at its start, which the
    // usual decoding drops, is kept. A target that no text names again is not followed, lest it
    // lead to another file.
    const NameText read = TextOfName(QByteArray(target, length));
    if (!read.namesIt)
        return QString();
    const QString text = read.listed();
    if (text.startsWith(QLatin1Char('/')))
        return text;
    // A relative link leads on from the folder where it stands, as it was reached, whatever
    // way the path typed took.
    char reached[PATH_MAX];
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(folder);
    const ssize_t n = ::readlink(self.constData(), reached, sizeof reached);
    const QString base = n > 0 && n < ssize_t(sizeof reached)
                             ? QFile::decodeName(QByteArray(reached, n))
                             : folderPath;
    return base + QLatin1Char('/') + text;
}

bool HeldFolders::OfAnotherUser(const struct stat& info)
{
    return info.st_uid != 0 && info.st_uid != ::geteuid();
}

bool HeldFolders::MayHaveBeenPlaced(const struct stat& folder, const struct stat& standsIn)
{
    // The superuser's run gives what it adds the owner of the folder it lands in, so any other
    // writer counts. An ordinary user's gives it at most that folder's group, whose members each
    // make folders in the office's folder: there only a folder every user may write counts.
    const mode_t writers = hasCapability(CAP_CHOWN) ? (S_IWGRP | S_IWOTH) : S_IWOTH;
    return OfAnotherUser(folder) && (standsIn.st_mode & writers) &&
           standsIn.st_uid != folder.st_uid;
}

QString HeldFolders::StepRefusal(const struct stat& from, const QString& fromShown,
                                 const struct stat& into, const QString& intoShown)
{
    if (!OfAnotherUser(from) || into.st_uid == from.st_uid || into.st_uid == ::geteuid())
        return QString();
    return intoShown +
           (S_ISLNK(into.st_mode) ? QStringLiteral(" is a link of ")
                                  : QStringLiteral(" belongs to ")) +
           UserName::shownNameOf(into.st_uid) +
           (S_ISLNK(into.st_mode) ? QStringLiteral(" in ") : QStringLiteral(" and stands in ")) +
           fromShown + QStringLiteral(", a folder of ") + UserName::shownNameOf(from.st_uid) +
           kNotIntoAThirdUsers;
}

HeldFolders::~HeldFolders()
{
    for (const auto& [relative, held] : m_held)
        ::close(held.fd);
}

QString HeldFolders::open(const QString& path, Links links, bool makeMissing,
                          Reached::Refusal* refusal)
{
    m_path = QDir::cleanPath(path);
    m_placed = Placed();
    if (links == Links::trusted) {
        const Reached reached = ReachTrusted(path, makeMissing);
        if (refusal)
            *refusal = reached.refusal;
        m_placed = reached.placed;
        return reached.fd < 0 ? reached.cause : hold(QString(), reached.fd);
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return LastError::textOf(errno);
    return hold(QString(), fd);
}

namespace {

// A folder a run made has the access of a new file and the search bits, whatever the creation
// mask, and keeps the set-group-ID bit its parent passes on: open to the parent's group only
// toTheGroup and where the user may give it that group (HeldFolders::GivenToTheFolder).
void giveMadeFolderAccess(int fd, const struct stat& parent, bool toTheGroup)
{
    const bool groupShared = toTheGroup && HeldFolders::GivenToTheFolder(fd, parent);
    (void)!::fchmod(fd, (parent.st_mode & S_ISGID) | (groupShared ? 0770 : 0700));
}

// Makes a folder missing on the way as a restore makes its own folders, whatever the creation
// mask: open to its parent's group only when the user belongs to it and nothing on the way keeps
// her files from the group, else hers alone. Only the folder just made is given a mode: another
// user may have put one of his at its name meanwhile. False with errno when none was made.
bool makeOnTheWay(int at, const QByteArray& name, bool keptFromTheGroup)
{
    if (::mkdirat(at, name.constData(), 0700) != 0)
        return false;
    const int fd = openBelow(at, name, O_RDONLY | O_DIRECTORY);
    struct stat made = {};
    struct stat where = {};
    if (fd >= 0 && ::fstat(fd, &made) == 0 && ::fstat(at, &where) == 0 &&
        made.st_uid == ::geteuid() && (made.st_mode & 077) == 0)
        giveMadeFolderAccess(fd, where, !keptFromTheGroup);
    if (fd >= 0)
        ::close(fd);
    return true;
}

} // namespace

HeldFolders::Reached HeldFolders::ReachTrusted(const QString& path, bool makeMissing)
{
    // Each part knows whether another user's link gave it: the way his link leads is his
    // choice, not the one of whoever named the path.
    struct Part
    {
        QByteArray name;
        bool byHisLink = false;
    };
    const auto split = [](const QByteArray& text, bool byHisLink) {
        std::deque<Part> parts;
        for (const QByteArray& part : text.split('/'))
            if (!part.isEmpty() && part != ".")
                parts.push_back(Part{.name = part, .byHisLink = byHisLink});
        return parts;
    };
    const QByteArray absolute = QFile::encodeName(QDir::current().absoluteFilePath(path));
    std::deque<Part> parts = split(absolute, false);
    int at = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    QByteArray reached = "/"; // the way taken so far, as messages show it
    const auto fail = [&](const QString& cause, Reached::Refusal why = Reached::Refusal::other) {
        if (at >= 0)
            ::close(at);
        return Reached{.fd = -1, .cause = cause, .refusal = why};
    };
    const auto moveTo = [&](int fd, const QByteArray& way) {
        ::close(at);
        at = fd;
        reached = way;
    };
    const auto below = [&](const QByteArray& name) {
        return reached + (reached.endsWith('/') ? "" : "/") + name;
    };
    constexpr int kMostLinks = 40; // as the system follows at most
    constexpr int kMostFoldersMade = 255;
    int links = 0;
    int made = 0;
    Placed placed;
    // Where the system's permissions decide what a run may write, they decide it in a third
    // owner's folder too; the superuser writes there whatever they say. An ordinary user's run
    // opens what it adds to the group of its folder only when she belongs to it.
    const bool privileged = hasCapability(CAP_CHOWN);
    while (at >= 0 && !parts.empty()) {
        const Part part = parts.front();
        const QByteArray& name = part.name;
        parts.pop_front();
        if (name == "..") {
            const int up = ::openat(at, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
            struct stat here = {};
            struct stat above = {};
            if (up < 0 || ::fstat(at, &here) != 0 || ::fstat(up, &above) != 0) {
                const int error = errno;
                if (up >= 0)
                    ::close(up);
                return fail(QFile::decodeName(reached) + QStringLiteral(": ") +
                            LastError::textOf(error));
            }
            const qsizetype slash = reached.lastIndexOf('/');
            const QByteArray parent = slash <= 0 ? QByteArray("/") : reached.left(slash);
            if (OfAnotherUser(here) && above.st_uid != here.st_uid) {
                ::close(up);
                return fail(QFile::decodeName(below(name)) + QStringLiteral(" leads out of ") +
                                QFile::decodeName(reached) + QStringLiteral(", a folder of ") +
                                UserName::shownNameOf(here.st_uid) + QStringLiteral(", into ") +
                                QFile::decodeName(parent) + QStringLiteral(", which belongs to ") +
                                UserName::shownNameOf(above.st_uid) + kNotOutOfHisFolders,
                            Reached::Refusal::owner);
            }
            moveTo(up, parent);
            continue;
        }
        // The part itself, never followed by the system: a link is looked at through its own
        // descriptor, so the link whose owner is checked is the one whose target is read.
        const int fd = ::openat(at, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            // A folder made is looked for again; one removed each time it is made is given up.
            if (error == ENOENT && makeMissing && ++made <= kMostFoldersMade &&
                (makeOnTheWay(at, name, !privileged && placed.onTheWay) || errno == EEXIST)) {
                parts.push_front(part);
                continue;
            }
            return fail(QFile::decodeName(below(name)) + QStringLiteral(": ") +
                            LastError::textOf(error),
                        error == ENOENT ? Reached::Refusal::missing : Reached::Refusal::other);
        }
        struct stat info = {};
        struct stat folder = {};
        if (::fstat(fd, &info) != 0 || ::fstat(at, &folder) != 0) {
            const int error = errno;
            ::close(fd);
            return fail(QFile::decodeName(below(name)) + QStringLiteral(": ") +
                        LastError::textOf(error));
        }
        const QString step =
            StepRefusal(folder, QFile::decodeName(reached), info, QFile::decodeName(below(name)));
        if (!step.isEmpty() && (S_ISLNK(info.st_mode) || part.byHisLink)) {
            ::close(fd);
            return fail(step, Reached::Refusal::owner);
        }
        if (S_ISDIR(info.st_mode)) {
            // The first such folder counts; for an ordinary user, the first of her groups.
            const bool mayHaveBeenPlaced = MayHaveBeenPlaced(info, folder);
            const bool counts = privileged ? mayHaveBeenPlaced || !step.isEmpty()
                                           : mayHaveBeenPlaced && MemberOf(info.st_gid);
            if (placed.folder.isEmpty() && counts)
                placed = Placed{.folder = QFile::decodeName(below(name)),
                                .standsIn = QFile::decodeName(reached),
                                .owner = info.st_uid,
                                .intoAThirds = mayHaveBeenPlaced ? QString() : step,
                                .onTheWay = true};
            placed.onTheWay = placed.onTheWay || mayHaveBeenPlaced;
            moveTo(fd, below(name));
            continue;
        }
        if (!S_ISLNK(info.st_mode)) {
            ::close(fd);
            return fail(QFile::decodeName(below(name)) + QStringLiteral(": ") +
                        LastError::textOf(ENOTDIR));
        }
        const bool othersWrite = (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        if (othersWrite && info.st_uid != ::geteuid() && info.st_uid != folder.st_uid) {
            ::close(fd);
            return fail(QFile::decodeName(below(name)) + QStringLiteral(" is a link of ") +
                            UserName::shownNameOf(info.st_uid) + QStringLiteral(" in ") +
                            QFile::decodeName(reached) +
                            QStringLiteral(", a folder other users may write; it is not followed"),
                        Reached::Refusal::link);
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlinkat(fd, "", target, sizeof target);
        const int error = errno;
        ::close(fd);
        if (length < 0 || length >= ssize_t(sizeof target) || ++links > kMostLinks)
            return fail(QFile::decodeName(below(name)) + QStringLiteral(": ") +
                        LastError::textOf(length < 0 ? error : ELOOP));
        const QByteArray text(target, length);
        std::deque<Part> then = split(text, OfAnotherUser(info));
        parts.insert(parts.begin(), then.begin(), then.end());
        if (text.startsWith('/')) {
            const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
            struct stat top = {};
            if (root < 0 || ::fstat(root, &top) != 0) {
                const int error = errno;
                if (root >= 0)
                    ::close(root);
                return fail(LastError::textOf(error));
            }
            // Another user's own link in his folder leads out of his folders from the root.
            if (OfAnotherUser(folder) && OfAnotherUser(info) && top.st_uid != info.st_uid) {
                ::close(root);
                return fail(QFile::decodeName(below(name)) + QStringLiteral(" is a link of ") +
                                UserName::shownNameOf(info.st_uid) + QStringLiteral(" in ") +
                                QFile::decodeName(reached) + QStringLiteral(", a folder of ") +
                                UserName::shownNameOf(folder.st_uid) + QStringLiteral(", to ") +
                                QFile::decodeName(text) +
                                QStringLiteral(", a path from /, which belongs to ") +
                                UserName::shownNameOf(top.st_uid) + kNotOutOfHisFolders,
                            Reached::Refusal::owner);
            }
            moveTo(root, "/");
        }
    }
    if (at < 0)
        return fail(LastError::textOf(errno));
    return Reached{.fd = at, .cause = {}, .refusal = Reached::Refusal::none, .placed = placed};
}

QString HeldFolders::hold(const QString& relative, int fd)
{
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return LastError::textOf(error);
    }
    m_held[relative] = Held{.fd = fd, .device = info.st_dev, .inode = info.st_ino};
    return QString();
}

QString HeldFolders::shown(const QString& relative) const
{
    return QDir::toNativeSeparators(relative.isEmpty() ? m_path
                                                       : m_path + QLatin1Char('/') + relative);
}

QString HeldFolders::folderOf(const QString& relative)
{
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : relative.left(slash);
}

QString HeldFolders::nameOf(const QString& relative)
{
    return relative.mid(relative.lastIndexOf(QLatin1Char('/')) + 1);
}

int HeldFolders::descriptorOf(const QString& relative) const
{
    const auto held = m_held.find(relative);
    return held == m_held.end() ? -1 : held->second.fd;
}

HeldFolders::Lookup HeldFolders::folder(const QString& relative)
{
    if (const int fd = descriptorOf(relative); fd >= 0 || relative.isEmpty())
        return Lookup{.fd = fd, .missing = {}, .refused = {}};
    Lookup parent = folder(folderOf(relative));
    if (parent.fd < 0)
        return parent;
    const QByteArray name = QFile::encodeName(nameOf(relative));
    const int fd = openBelow(parent.fd, name, O_PATH | O_DIRECTORY);
    if (fd >= 0) {
        if (const QString cause = hold(relative, fd); !cause.isEmpty())
            return Lookup{.fd = -1, .missing = {}, .refused = shown(relative) + ": " + cause};
        return Lookup{.fd = fd, .missing = {}, .refused = {}};
    }
    const int error = errno;
    if (error == ENOENT)
        return Lookup{.fd = -1, .missing = relative, .refused = {}};
    // Another user may have swapped a link in for a folder: it is named, wherever it leads.
    struct stat there = {};
    if (::fstatat(parent.fd, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(there.st_mode))
            return Lookup{.fd = -1,
                          .missing = {},
                          .refused = shown(relative) + QStringLiteral(" is a link, not a folder")};
        if (!S_ISDIR(there.st_mode))
            return Lookup{.fd = -1,
                          .missing = {},
                          .refused = shown(relative) + QStringLiteral(" is a file, not a folder")};
    }
    return Lookup{
        .fd = -1, .missing = {}, .refused = shown(relative) + ": " + LastError::textOf(error)};
}

HeldFolders::File HeldFolders::readFile(const QString& relative)
{
    File file{.fd = -1, .info = {}, .error = 0, .refused = {}};
    const Lookup parent = folder(folderOf(relative));
    if (parent.fd < 0) {
        if (parent.refused.isEmpty())
            file.error = ENOENT;
        file.refused = parent.refused;
        return file;
    }
    const QByteArray name = QFile::encodeName(nameOf(relative));
    // Looked at before it is opened: opening a device may act on it.
    struct stat there = {};
    if (::fstatat(parent.fd, name.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
        file.error = errno;
        return file;
    }
    if (S_ISDIR(there.st_mode)) {
        // A listing shows a folder it could not read in place of its files: why it cannot be
        // read says why they are not backed up.
        int error = 0;
        const int fd = openBelow(parent.fd, name, O_PATH | O_DIRECTORY);
        if (fd < 0)
            error = errno;
        else
            NamesIn(fd, &error);
        if (fd >= 0)
            ::close(fd);
        if (error == ELOOP)
            file.refused = notARegularFile(S_IFLNK);
        else if (error)
            file.error = error;
        else
            file.refused = notARegularFile(S_IFDIR);
        return file;
    }
    if (!S_ISREG(there.st_mode)) {
        file.refused = notARegularFile(there.st_mode);
        return file;
    }
    // Another user may swap something else in meanwhile: a link is not followed, and a pipe
    // opens at once, without waiting for a writer.
    return readOpened(openBelow(parent.fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
}

HeldFolders::File HeldFolders::ReadFileAt(const QString& path)
{
    const QFileInfo named(path);
    const Reached folder = ReachTrusted(named.absolutePath());
    if (folder.fd < 0)
        return File{.fd = -1, .info = {}, .error = 0, .refused = folder.cause};
    const int fd = ::openat(folder.fd, QFile::encodeName(named.fileName()).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const int error = errno;
    ::close(folder.fd);
    errno = error;
    return readOpened(fd);
}

QString HeldFolders::makeFolder(const QString& relative, bool toTheGroup,
                                const std::function<void()>& made,
                                const std::function<void(ino_t inode)>& seen)
{
    const int parent = descriptorOf(folderOf(relative));
    if (parent < 0)
        return QStringLiteral("its folder is not held");
    const QByteArray name = QFile::encodeName(nameOf(relative));
    // Born before this moment is not the folder made now. The margin holds the coarsest times
    // a file system keeps and the clock of a share's server running somewhat behind.
    timespec before = {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &before);
    before.tv_sec -= 300;
    if (::mkdirat(parent, name.constData(), 0700) != 0)
        return LastError::textOf(errno);
    if (made)
        made();
    const int fd = openBelow(parent, name, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return LastError::textOf(errno);
    // Used only when it is the folder just made: another user may have swapped in one of theirs,
    // or an empty one of someone else's, which must never be given away.
    struct statx opened = {};
    struct stat where = {};
    const bool born =
        ::statx(fd, "", AT_EMPTY_PATH,
                STATX_TYPE | STATX_MODE | STATX_INO | STATX_UID | STATX_BTIME, &opened) == 0;
    // A folder that cannot be looked at or read says why in the system's words: "Too many open
    // files" is no sign of another user.
    if (!born || ::fstat(parent, &where) != 0) {
        const int error = errno;
        ::close(fd);
        return LastError::textOf(error);
    }
    const bool bornBefore =
        (opened.stx_mask & STATX_BTIME) &&
        (opened.stx_btime.tv_sec < before.tv_sec ||
         (opened.stx_btime.tv_sec == before.tv_sec && opened.stx_btime.tv_nsec < before.tv_nsec));
    const bool likeTheOneMade =
        opened.stx_uid == ::geteuid() && (opened.stx_mode & 077) == 0 && !bornBefore;
    int error = 0;
    const std::optional<QList<QByteArray>> names =
        likeTheOneMade ? NamesIn(fd, &error) : std::nullopt;
    if (likeTheOneMade && !names) {
        ::close(fd);
        return LastError::textOf(error);
    }
    if (!likeTheOneMade || !names->isEmpty()) {
        ::close(fd);
        return QStringLiteral("another folder was put in its place");
    }
    if (seen)
        seen(ino_t(opened.stx_ino));
    giveMadeFolderAccess(fd, where, toTheGroup);
    return hold(relative, fd);
}

void HeldFolders::keepOnlyTheWayTo(const QString& relative)
{
    for (auto held = m_held.begin(); held != m_held.end();) {
        const QString& path = held->first;
        if (path.isEmpty() || path == relative || relative.startsWith(path + QLatin1Char('/'))) {
            ++held;
            continue;
        }
        ::close(held->second.fd);
        held = m_held.erase(held);
    }
}

QString HeldFolders::moved(const QString& relative) const
{
    QString path;
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString parentPath = path;
        path += (path.isEmpty() ? QString() : QStringLiteral("/")) + part;
        const auto parent = m_held.find(parentPath);
        const auto held = m_held.find(path);
        if (parent == m_held.end() || held == m_held.end())
            return shown(path);
        struct stat there = {};
        if (::fstatat(parent->second.fd, QFile::encodeName(part).constData(), &there,
                      AT_SYMLINK_NOFOLLOW) != 0 ||
            there.st_dev != held->second.device || there.st_ino != held->second.inode)
            return shown(path);
    }
    return QString();
}

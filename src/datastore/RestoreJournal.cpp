#include "RestoreJournal.h"

#include "HeldFolders.h"
#include "platform/LastError.h"
#include "platform/UserName.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const QString RestoreJournal::FileName = QStringLiteral(".qyrestore.journal");
const QString RestoreJournal::ScratchPrefix = QStringLiteral(".qyrestore-");

namespace {

const QByteArray kHead("QY2010 RESTORE JOURNAL 2 ");
// The heads of a journal of the first kind, whose stage was its head and whose identities held
// the device number too.
const QByteArray kFirstRenaming("QY2010 RESTORE JOURNAL 1");
const QByteArray kFirstWriting("QY2010 RESTORE FOLDERS 1");
const QByteArray kFirstDone("QY2010 RESTORE DONE 1");
// A journal is a few lines per file of the folder; anything larger is not one.
constexpr qint64 kJournalLimit = 64ll * 1024 * 1024;

char letterOf(RestoreJournal::Stage stage)
{
    switch (stage) {
    case RestoreJournal::Stage::writing:
        return 'W';
    case RestoreJournal::Stage::renaming:
        return 'R';
    case RestoreJournal::Stage::done:
        break;
    }
    return 'D';
}

mode_t modeOf(RestoreJournal::Stage stage)
{
    switch (stage) {
    case RestoreJournal::Stage::writing:
        return 0400;
    case RestoreJournal::Stage::renaming:
        return 0700;
    case RestoreJournal::Stage::done:
        break;
    }
    return 0500;
}

// The stage that another user's journal shows. Any other mode (a journal of the first kind was
// 0600 at every stage) may be of a folder half restored.
RestoreJournal::Stage stageOfMode(mode_t mode)
{
    switch (mode & 0777) {
    case 0400:
        return RestoreJournal::Stage::writing;
    case 0500:
        return RestoreJournal::Stage::done;
    default:
        return RestoreJournal::Stage::renaming;
    }
}

// An inode number in its slot: twenty digits, all zero while the file or folder is not made.
// The digits are written again in place; they stand within one block of 32 bytes, so that no
// write of them crosses a page of the file and a kill never leaves half of them.
constexpr int kSlotWidth = 20;
constexpr int kSlotAlign = 32;
QByteArray slotOf(const QByteArray& inode)
{
    return inode.rightJustified(kSlotWidth, '0');
}
// Adds the slot to the text: zeros up to the next block, then the digits; where they stand.
qint64 putSlot(QByteArray& text, const QByteArray& inode)
{
    text += QByteArray((kSlotAlign - text.size() % kSlotAlign) % kSlotAlign, '0');
    const qint64 at = text.size();
    text += slotOf(inode);
    return at;
}
// The inode number a slot holds; empty while it holds none. False when it is no slot.
bool readSlot(const QByteArray& slot, QByteArray& inode)
{
    if (slot.size() < kSlotWidth || slot.size() >= kSlotWidth + kSlotAlign ||
        !std::all_of(slot.begin(), slot.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    bool ok = false;
    const quint64 value = slot.toULongLong(&ok);
    inode = ok && value != 0 ? QByteArray::number(value) : QByteArray();
    return ok;
}

QByteArray encodePath(const QString& path)
{
    return path.isEmpty() ? QByteArray("*") : path.toUtf8().toPercentEncoding("/");
}

// An identity as the journal keeps it: the inode number, also from a journal of the first kind
// that wrote the device before it.
QByteArray inodeOf(const QByteArray& identity)
{
    return identity.mid(identity.lastIndexOf(':') + 1);
}

bool writeAll(int fd, const QByteArray& bytes, qint64 at, QString& cause)
{
    for (qint64 done = 0; done < bytes.size();) {
        const ssize_t n =
            ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(at + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            cause = LastError::textOf(n < 0 ? errno : ENOSPC);
            return false;
        }
        done += n;
    }
    return true;
}

QString userName(uid_t user)
{
    const QString name = UserName::nameOf(user);
    return name.isEmpty() ? QStringLiteral("user %1").arg(user) : name;
}

} // namespace

RestoreJournal::~RestoreJournal()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString RestoreJournal::create(int folder)
{
    m_folder = folder;
    m_fd = ::openat(folder, QFile::encodeName(FileName).constData(),
                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return LastError::textOf(errno);
    (void)!::fchmod(m_fd, modeOf(stage));
    return QString();
}

QString RestoreJournal::writePlan()
{
    struct stat where = {};
    if (::fstat(m_folder, &where) != 0)
        return LastError::textOf(errno);
    QByteArray text = kHead;
    m_stageAt = text.size();
    text += QByteArray(1, letterOf(stage)) + ' ' + QByteArray::number(quint64(where.st_ino)) + '\n';
    madeAs.resize(std::size_t(folders.size()));
    m_folderSlots.clear();
    m_fileSlots.clear();
    for (qsizetype i = 0; i < folders.size(); ++i) {
        text += "D " + encodePath(folders[i]) + ' ';
        m_folderSlots.push_back(putSlot(text, madeAs[std::size_t(i)]));
        text += '\n';
    }
    for (const RestoreJournal::Placing& placing : files) {
        text += "F " + encodePath(placing.temp) + ' ' + encodePath(placing.target) + ' ' +
                encodePath(placing.aside) + ' ' +
                (placing.replaced.isEmpty() ? QByteArray("*") : placing.replaced) + ' ';
        m_fileSlots.push_back(putSlot(text, placing.made));
        text += '\n';
    }
    QString cause;
    if (!writeAll(m_fd, text, 0, cause))
        return cause;
    return ::fsync(m_fd) == 0 ? QString() : LastError::textOf(errno);
}

QString RestoreJournal::setStage(Stage next)
{
    QString cause;
    if (writeAll(m_fd, QByteArray(1, letterOf(next)), m_stageAt, cause) &&
        (::fchmod(m_fd, modeOf(next)) != 0 || ::fsync(m_fd) != 0))
        cause = LastError::textOf(errno);
    if (cause.isEmpty()) {
        stage = next;
        return QString();
    }
    // The stage the run goes on from is the one it had: so says the journal again, as far as
    // the disk still takes it.
    QString ignored;
    writeAll(m_fd, QByteArray(1, letterOf(stage)), m_stageAt, ignored);
    (void)!::fchmod(m_fd, modeOf(stage));
    return cause;
}

QString RestoreJournal::writeSlot(qint64 at, ino_t inode)
{
    QString cause;
    writeAll(m_fd, slotOf(QByteArray::number(quint64(inode))), at, cause);
    return cause;
}

QString RestoreJournal::noteFolderMade(std::size_t folder, ino_t inode)
{
    madeAs[folder] = QByteArray::number(quint64(inode));
    return writeSlot(m_folderSlots[folder], inode);
}

QString RestoreJournal::noteFileMade(std::size_t file, ino_t inode)
{
    files[file].made = QByteArray::number(quint64(inode));
    return writeSlot(m_fileSlots[file], inode);
}

bool RestoreJournal::inPlace() const
{
    struct stat held = {};
    struct stat named = {};
    return m_fd >= 0 && ::fstat(m_fd, &held) == 0 &&
           ::fstatat(m_folder, QFile::encodeName(FileName).constData(), &named,
                     AT_SYMLINK_NOFOLLOW) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

QString RestoreJournal::end(const std::function<void()>& emptied)
{
    if (m_fd < 0)
        return QString();
    // A journal read at a start is open for reading only: it is emptied through the same file.
    int writable = m_fd;
    if ((::fcntl(m_fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
        (void)!::fchmod(m_fd, 0600);
        writable = ::open(QByteArray("/proc/self/fd/" + QByteArray::number(m_fd)).constData(),
                          O_WRONLY | O_CLOEXEC);
    }
    QString notEmptied;
    if (writable < 0 || ::ftruncate(writable, 0) != 0 || ::fsync(writable) != 0)
        notEmptied = LastError::textOf(errno);
    if (writable >= 0 && writable != m_fd)
        ::close(writable);
    if (emptied)
        emptied();
    const bool ours = inPlace();
    ::close(m_fd);
    m_fd = -1;
    // A journal still at its name is removed; one moved away must at least be empty.
    if (!ours)
        return notEmptied;
    if (::unlinkat(m_folder, QFile::encodeName(FileName).constData(), 0) != 0 && errno != ENOENT)
        return LastError::textOf(errno);
    return QString();
}

RestoreJournal::Found RestoreJournal::read(int folder)
{
    using Kind = Found::Kind;
    m_folder = folder;
    const QByteArray name = QFile::encodeName(FileName);
    struct stat named = {};
    // A name that cannot be looked at holds no journal that could be acted on.
    if (::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return Found{};
    if (!S_ISREG(named.st_mode)) {
        const QString made = named.st_uid == ::geteuid()
                                 ? QString()
                                 : QStringLiteral(" made by ") + userName(named.st_uid);
        return {Kind::refused,
                (S_ISLNK(named.st_mode) ? QStringLiteral("a link")
                                        : QStringLiteral("something not a file")) +
                    made + QStringLiteral(" stands in its place; remove it"),
                Stage::writing};
    }
    if (named.st_uid != ::geteuid())
        return {Kind::anotherUsers, userName(named.st_uid), stageOfMode(named.st_mode)};
    const int fd =
        ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {Kind::refused,
                errno == ELOOP ? QStringLiteral("it is not a plain file; remove it")
                               : LastError::textOf(errno),
                Stage::writing};
    m_fd = fd;
    struct stat opened = {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))
        return {Kind::refused, QStringLiteral("it is not a plain file; remove it"), Stage::writing};
    if (opened.st_uid != ::geteuid())
        return {Kind::anotherUsers, userName(opened.st_uid), stageOfMode(opened.st_mode)};
    if (opened.st_nlink != 1 || opened.st_size > kJournalLimit)
        return {Kind::refused, QStringLiteral("it is not a restore's journal"), Stage::writing};
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly))
        return {Kind::refused, file.errorString(), Stage::writing};
    QList<QByteArray> lines = file.read(kJournalLimit).split('\n');
    // A journal cut short while its plan was written holds the lines before its last: nothing
    // was made yet of what it names beyond them.
    lines.removeLast();
    if (lines.isEmpty())
        return {Kind::ours, QString(), Stage::writing};

    const Found damaged{Kind::refused, QStringLiteral("it is damaged"), Stage::writing};
    const QByteArray& head = lines[0];
    QByteArray identity;
    if (head.startsWith(kHead)) {
        const QList<QByteArray> parts = head.mid(kHead.size()).split(' ');
        if (parts.size() != 2 || parts[0].size() != 1)
            return damaged;
        switch (parts[0][0]) {
        case 'W':
            stage = Stage::writing;
            break;
        case 'R':
            stage = Stage::renaming;
            break;
        case 'D':
            stage = Stage::done;
            break;
        default:
            return damaged;
        }
        identity = parts[1];
    } else {
        const qsizetype space = head.lastIndexOf(' ');
        const QByteArray kind = head.left(space);
        if (space < 0 || (kind != kFirstRenaming && kind != kFirstWriting && kind != kFirstDone))
            return damaged;
        legacy = true;
        stage = kind == kFirstWriting ? Stage::writing
                : kind == kFirstDone  ? Stage::done
                                      : Stage::renaming;
        identity = head.mid(space + 1);
    }
    struct stat where = {};
    if (::fstat(folder, &where) != 0 ||
        inodeOf(identity) != QByteArray::number(quint64(where.st_ino)))
        return {Kind::refused, QStringLiteral("it was written for another folder"), stage};

    const auto decode = [](const QByteArray& part, bool scratch, QString& path) {
        if (part == "*") {
            path.clear();
            return scratch;
        }
        path = QString::fromUtf8(QByteArray::fromPercentEncoding(part));
        return HeldFolders::IsBelow(path) &&
               (!scratch || QFileInfo(path).fileName().startsWith(RestoreJournal::ScratchPrefix));
    };
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> parts = lines[i].split(' ');
        if ((parts.size() == 2 || parts.size() == 3) && parts[0] == "D") {
            QString made;
            QByteArray inode;
            if (!decode(parts[1], false, made) || (parts.size() == 3 && !readSlot(parts[2], inode)))
                return damaged;
            folders << made;
            madeAs.push_back(inode);
        } else if ((parts.size() == 5 || parts.size() == 6) && parts[0] == "F") {
            RestoreJournal::Placing placing;
            if (!decode(parts[1], true, placing.temp) || placing.temp.isEmpty() ||
                !decode(parts[2], false, placing.target) || !decode(parts[3], true, placing.aside))
                return damaged;
            if (parts[4] != "*")
                placing.replaced = inodeOf(parts[4]);
            if (parts.size() == 6 && !readSlot(parts[5], placing.made))
                return damaged;
            // A restore keeps its scratch files beside their targets: a file is never moved
            // from one folder into another.
            const QString where = HeldFolders::folderOf(placing.target);
            if (HeldFolders::folderOf(placing.temp) != where ||
                (!placing.aside.isEmpty() && HeldFolders::folderOf(placing.aside) != where))
                return damaged;
            files.push_back(placing);
        } else if (!lines[i].isEmpty()) {
            return damaged;
        }
    }
    return {Kind::ours, QString(), stage};
}

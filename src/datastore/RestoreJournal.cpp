#include "RestoreJournal.h"

#include "HeldFolders.h"
#include "platform/LastError.h"
#include "platform/UserName.h"

#include <QFile>
#include <QFileInfo>

#include <QCryptographicHash>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

const QString RestoreJournal::FileName = QStringLiteral(".qyrestore.journal");
const QString RestoreJournal::ScratchPrefix = QStringLiteral(".qyrestore-");
bool RestoreJournal::BirthTimesUnknown = false;

namespace {

// The head of a journal: this kind, its stage letter, then the fields the checksum covers (the
// folder's inode number, the journal's own inode number and birth time, the plan's length) and
// the checksum.
const QByteArray kHead("QY2010 RESTORE JOURNAL 4 ");
// The head of the kind before, whose notes held inode numbers alone.
const QByteArray kThirdHead("QY2010 RESTORE JOURNAL 3 ");
// The heads of the journals of earlier kinds, which tied nothing to their runs.
const QByteArray kSecondHead("QY2010 RESTORE JOURNAL 2 ");
const QByteArray kFirstRenaming("QY2010 RESTORE JOURNAL 1");
const QByteArray kFirstWriting("QY2010 RESTORE FOLDERS 1");
const QByteArray kFirstDone("QY2010 RESTORE DONE 1");
// A journal is a few lines per file of the folder; anything larger is not one.
constexpr qint64 kJournalLimit = 64ll * 1024 * 1024;

// The letters differ from each other in at least two bits, so that no bit changed in a letter
// makes another stage.
char letterOf(RestoreJournal::Stage stage)
{
    switch (stage) {
    case RestoreJournal::Stage::planning:
        return 'N';
    case RestoreJournal::Stage::writing:
        return 'W';
    case RestoreJournal::Stage::renaming:
        return 'R';
    case RestoreJournal::Stage::done:
        break;
    }
    return 'D';
}

std::optional<RestoreJournal::Stage> stageOfLetter(char letter)
{
    switch (letter) {
    case 'N':
        return RestoreJournal::Stage::planning;
    case 'W':
        return RestoreJournal::Stage::writing;
    case 'R':
        return RestoreJournal::Stage::renaming;
    case 'D':
        return RestoreJournal::Stage::done;
    default:
        return std::nullopt;
    }
}

// While its plan is written, and once its run has ended, a journal is writable by its owner,
// so that a start can empty it, and shows other users that nothing of its plan stands in the
// folder: its sticky bit, which no stage of any journal had before, tells it from 0600.
constexpr mode_t kPlanningMode = 01600;
// The mode of those two times in the journals of this kind that builds before wrote, which
// other users read as a folder half restored, as any mode they do not know.
constexpr mode_t kEarlierPlanningMode = 0600;

bool isPlanningMode(mode_t mode)
{
    mode &= 07777;
    return mode == kPlanningMode || mode == kEarlierPlanningMode;
}

mode_t modeOf(RestoreJournal::Stage stage)
{
    switch (stage) {
    case RestoreJournal::Stage::planning:
        return kPlanningMode;
    case RestoreJournal::Stage::writing:
        return 0400;
    case RestoreJournal::Stage::renaming:
        return 0700;
    case RestoreJournal::Stage::done:
        break;
    }
    return 0500;
}

// The stage that a journal's mode shows. Any other mode (a journal of the first kind was 0600
// at every stage) may be of a folder half restored.
RestoreJournal::Stage stageOfMode(mode_t mode)
{
    switch (mode & 07777) {
    case kPlanningMode:
        return RestoreJournal::Stage::planning;
    case 0400:
        return RestoreJournal::Stage::writing;
    case 0500:
        return RestoreJournal::Stage::done;
    default:
        return RestoreJournal::Stage::renaming;
    }
}

// Of two stages that a journal may be in, the one that asks most care: between the renames,
// else still writing, else done.
RestoreJournal::Stage carefulOf(RestoreJournal::Stage a, RestoreJournal::Stage b)
{
    using Stage = RestoreJournal::Stage;
    if (a == Stage::renaming || b == Stage::renaming)
        return Stage::renaming;
    if (a == Stage::done && b == Stage::done)
        return Stage::done;
    return Stage::writing;
}

// The mode is changed after the letter: a run cut short between the two leaves the mode of the
// stage before (or, in an undo going back to writing, of the stage after). The end of a run
// gives its journal the planning mode again before it empties it.
bool modeFits(RestoreJournal::Stage stage, mode_t mode)
{
    using Stage = RestoreJournal::Stage;
    mode &= 07777;
    if (isPlanningMode(mode))
        return true;
    switch (stage) {
    case Stage::planning:
        return false;
    case Stage::writing:
        return mode == 0400 || mode == 0700;
    case Stage::renaming:
        return mode == 0700 || mode == 0400;
    case Stage::done:
        break;
    }
    return mode == 0500 || mode == 0700;
}

// A note of what the run made, in its slot: twenty digits of the inode number, twenty of the
// seconds and nine of the nanoseconds of its birth (all zero where the birth is unknown), and
// eight of a check made with the journal's seal and the slot's place; all zero while nothing is
// made. The note is written in place within one block of 64 bytes, so that no write of it
// crosses a page of the file and a kill never leaves half of it.
constexpr int kInodeDigits = 20;
constexpr int kSecondsDigits = 20;
constexpr int kNanosecondsDigits = 9;
constexpr int kSlotDigits = kInodeDigits + kSecondsDigits + kNanosecondsDigits;
constexpr int kSlotWidth = kSlotDigits + 8;
constexpr int kSlotAlign = 64;
QByteArray slotOf(const RestoreJournal::Made& made, qint64 at, const QByteArray& seal)
{
    if (made.isEmpty())
        return QByteArray(kSlotWidth, '0');
    const RestoreJournal::Birth& birth = made.birth;
    const bool born = birth.known && birth.seconds >= 0 && birth.nanoseconds >= 0 &&
                      birth.nanoseconds < 1000000000;
    const QByteArray digits =
        made.inode.rightJustified(kInodeDigits, '0') +
        (born ? QByteArray::number(birth.seconds).rightJustified(kSecondsDigits, '0') +
                    QByteArray::number(birth.nanoseconds).rightJustified(kNanosecondsDigits, '0')
              : QByteArray(kSecondsDigits + kNanosecondsDigits, '0'));
    const QByteArray checked = seal + ':' + QByteArray::number(at) + ':' + digits;
    const uLong check =
        crc32(0, reinterpret_cast<const Bytef*>(checked.constData()), uInt(checked.size()));
    return digits + QByteArray::number(quint64(check), 16).rightJustified(8, '0');
}
// Adds an empty slot to the text: zeros up to the next block, then the slot; where it stands.
qint64 putSlot(QByteArray& text)
{
    text += QByteArray((kSlotAlign - text.size() % kSlotAlign) % kSlotAlign, '0');
    const qint64 at = text.size();
    text += QByteArray(kSlotWidth, '0');
    return at;
}
// What the last field of a line notes as made, the field starting at the offset given in the
// journal; empty while it notes nothing. False when it is no slot or its check fails.
bool readSlot(const QByteArray& field, qint64 fieldAt, const QByteArray& seal,
              RestoreJournal::Made& made)
{
    if (field.size() < kSlotWidth || field.size() >= kSlotWidth + kSlotAlign)
        return false;
    const qint64 at = fieldAt + field.size() - kSlotWidth;
    if (at % kSlotAlign != 0 ||
        !std::all_of(field.begin(), field.end() - kSlotWidth, [](char c) { return c == '0'; }))
        return false;
    const QByteArray slot = field.right(kSlotWidth);
    made = RestoreJournal::Made();
    if (slot == QByteArray(kSlotWidth, '0'))
        return true;
    const QByteArray digits = slot.left(kSlotDigits);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    bool inodeRead = false;
    bool secondsRead = false;
    bool nanosecondsRead = false;
    const quint64 inode = digits.left(kInodeDigits).toULongLong(&inodeRead);
    const qint64 seconds = digits.mid(kInodeDigits, kSecondsDigits).toLongLong(&secondsRead);
    const qint64 nanoseconds = digits.right(kNanosecondsDigits).toLongLong(&nanosecondsRead);
    if (!inodeRead || !secondsRead || !nanosecondsRead || inode == 0)
        return false;
    made.inode = QByteArray::number(inode);
    made.birth = {
        .known = seconds != 0 || nanoseconds != 0, .seconds = seconds, .nanoseconds = nanoseconds};
    return slotOf(made, at, seal) == slot;
}

// The plan as its checksum covers it: every slot as it was written first, all zero.
QByteArray withEmptySlots(const QByteArray& plan)
{
    QByteArray masked = plan;
    qsizetype lineStart = 0;
    while (lineStart < masked.size()) {
        qsizetype lineEnd = masked.indexOf('\n', lineStart);
        if (lineEnd < 0)
            lineEnd = masked.size();
        const qsizetype space = masked.lastIndexOf(' ', lineEnd - 1);
        if (space >= lineStart && lineEnd - space - 1 >= kSlotWidth)
            std::fill(masked.begin() + lineEnd - kSlotWidth, masked.begin() + lineEnd, '0');
        lineStart = lineEnd + 1;
    }
    return masked;
}

QByteArray checksumOf(const QByteArray& fields, const QByteArray& plan)
{
    return QCryptographicHash::hash(fields + '\n' + withEmptySlots(plan),
                                    QCryptographicHash::Sha256)
        .toHex();
}

QByteArray birthText(const RestoreJournal::Birth& birth)
{
    return birth.known ? QByteArray::number(birth.seconds) + '.' +
                             QByteArray::number(birth.nanoseconds).rightJustified(9, '0')
                       : QByteArray("-");
}

// The birth the file system gives; unknown where it keeps none.
RestoreJournal::Birth birthOf(const struct statx& info)
{
    RestoreJournal::Birth birth;
    birth.known = (info.stx_mask & STATX_BTIME) != 0 && !RestoreJournal::BirthTimesUnknown;
    birth.seconds = birth.known ? qint64(info.stx_btime.tv_sec) : 0;
    birth.nanoseconds = birth.known ? qint64(info.stx_btime.tv_nsec) : 0;
    return birth;
}

// The inode number and birth time of an open file; the birth unknown where the file system
// keeps none.
bool identityOf(int fd, ino_t& inode, RestoreJournal::Birth& birth)
{
    struct statx info = {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &info) != 0)
        return false;
    inode = ino_t(info.stx_ino);
    birth = birthOf(info);
    return true;
}

QByteArray encodePath(const QString& path)
{
    return path.isEmpty() ? QByteArray("*") : path.toUtf8().toPercentEncoding("/");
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

} // namespace

bool RestoreJournal::Made::isThe(const Made& noted) const
{
    return !noted.isEmpty() && inode == noted.inode && (!noted.birth.known || birth == noted.birth);
}

RestoreJournal::Made RestoreJournal::MadeAt(int folder, const QByteArray& name)
{
    struct statx info = {};
    if (::statx(folder, name.constData(), AT_SYMLINK_NOFOLLOW | AT_EMPTY_PATH,
                STATX_INO | STATX_BTIME, &info) != 0)
        return Made();
    return Made{.inode = QByteArray::number(quint64(info.stx_ino)), .birth = birthOf(info)};
}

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
    stage = Stage::planning;
    (void)!::fchmod(m_fd, modeOf(stage));
    ino_t self = 0;
    if (!identityOf(m_fd, self, birth))
        return LastError::textOf(errno);
    // Whatever the run makes from now on is born after its journal, not in the same tick of a
    // coarse clock: the journal's own time is set to the file system's now until that has
    // passed its birth (a few milliseconds at most).
    for (int tries = 0; birth.known && tries < 2000; ++tries) {
        const timespec now[2] = {{.tv_sec = 0, .tv_nsec = UTIME_OMIT},
                                 {.tv_sec = 0, .tv_nsec = UTIME_NOW}};
        struct statx changed = {};
        if (::futimens(m_fd, now) != 0 ||
            ::statx(m_fd, "", AT_EMPTY_PATH, STATX_MTIME, &changed) != 0)
            break;
        if (std::pair(qint64(changed.stx_mtime.tv_sec), qint64(changed.stx_mtime.tv_nsec)) >
            std::pair(birth.seconds, birth.nanoseconds))
            break;
        ::usleep(1000);
    }
    return QString();
}

QString RestoreJournal::writePlan()
{
    struct stat where = {};
    struct stat self = {};
    if (::fstat(m_folder, &where) != 0 || ::fstat(m_fd, &self) != 0)
        return LastError::textOf(errno);
    madeAs.resize(std::size_t(folders.size()));
    m_folderSlots.clear();
    m_fileSlots.clear();
    QByteArray plan;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        plan += "D " + encodePath(folders[i]) + ' ';
        m_folderSlots.push_back(putSlot(plan));
        plan += '\n';
    }
    for (const RestoreJournal::Placing& placing : files) {
        plan += "F " + encodePath(placing.temp) + ' ' + encodePath(placing.target) + ' ' +
                encodePath(placing.aside) + ' ' +
                (placing.replaced.isEmpty() ? QByteArray("*") : placing.replaced) + ' ';
        m_fileSlots.push_back(putSlot(plan));
        plan += '\n';
    }
    const QByteArray fields = QByteArray::number(quint64(where.st_ino)) + ' ' +
                              QByteArray::number(quint64(self.st_ino)) + ' ' + birthText(birth) +
                              ' ' + QByteArray::number(plan.size());
    m_seal = checksumOf(fields, plan);
    QByteArray head = kHead;
    m_stageAt = head.size();
    head += QByteArray(1, letterOf(stage)) + ' ' + fields + ' ' + m_seal + ' ';
    // Zeros fill the head up to a block, so that the slots stand in blocks of the file.
    head += QByteArray(1 + (kSlotAlign - (head.size() + 2) % kSlotAlign) % kSlotAlign, '0') + '\n';
    for (qint64& at : m_folderSlots)
        at += head.size();
    for (qint64& at : m_fileSlots)
        at += head.size();
    QString cause;
    if (!writeAll(m_fd, head + plan, 0, cause))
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

QString RestoreJournal::writeSlot(qint64 at, const Made& made)
{
    QString cause;
    writeAll(m_fd, slotOf(made, at, m_seal), at, cause);
    return cause;
}

QString RestoreJournal::noteFolderMade(std::size_t folder, const Made& made)
{
    madeAs[folder] = made;
    return writeSlot(m_folderSlots[folder], made);
}

QString RestoreJournal::noteFileMade(std::size_t file, const Made& made)
{
    files[file].made = made;
    return writeSlot(m_fileSlots[file], made);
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
    // Its mode says that whatever it holds was seen to, before it is emptied. A journal read
    // at a start is open for reading only: it is emptied through the same file.
    (void)!::fchmod(m_fd, modeOf(Stage::planning));
    int writable = m_fd;
    if ((::fcntl(m_fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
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
        const QString made = named.st_uid == ::geteuid() ? QString()
                                                         : QStringLiteral(" made by ") +
                                                               UserName::shownNameOf(named.st_uid);
        return {Kind::refused,
                (S_ISLNK(named.st_mode) ? QStringLiteral("a link")
                                        : QStringLiteral("something not a file")) +
                    made + QStringLiteral(" stands in its place; remove it"),
                Stage::writing};
    }
    if (named.st_uid != ::geteuid())
        return {Kind::anotherUsers, UserName::shownNameOf(named.st_uid),
                stageOfMode(named.st_mode)};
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
        return {Kind::anotherUsers, UserName::shownNameOf(opened.st_uid),
                stageOfMode(opened.st_mode)};
    if (opened.st_nlink != 1 || opened.st_size > kJournalLimit)
        return {Kind::refused, QStringLiteral("it is not a restore's journal"), Stage::writing};
    const Found found = readOwn(fd, opened, folder);
    if (found.kind == Kind::ours)
        stage = found.stage;
    return found;
}

RestoreJournal::Found RestoreJournal::readOwn(int fd, const struct stat& opened, int folder)
{
    using Kind = Found::Kind;
    QByteArray text;
    {
        QFile file;
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            return {Kind::refused, file.errorString(), Stage::writing};
        text = file.read(qint64(opened.st_size));
    }
    const Stage byMode = stageOfMode(opened.st_mode);
    // Made but not written yet, or emptied at the end of its run: nothing of it is left. Of
    // any other mode it was cut short.
    if (text.isEmpty()) {
        if (isPlanningMode(opened.st_mode))
            return {Kind::ours, QString(), Stage::planning};
        return {Kind::notCarriedOut, QStringLiteral("it is damaged"), byMode};
    }

    const auto notCarriedOut = [&](const QString& why, Stage byText) {
        return Found{Kind::notCarriedOut, why, carefulOf(byText, byMode)};
    };
    const auto damaged = [&](Stage byText) {
        return notCarriedOut(QStringLiteral("it is damaged"), byText);
    };
    const qsizetype headEnd = text.indexOf('\n');
    const QByteArray head = text.left(headEnd < 0 ? text.size() : headEnd);
    const bool third = head.startsWith(kThirdHead);
    if (third || head.startsWith(kSecondHead) || head.startsWith(kFirstRenaming) ||
        head.startsWith(kFirstWriting) || head.startsWith(kFirstDone)) {
        const QByteArray letter = head.mid(kSecondHead.size(), 1);
        const Stage byText = head.startsWith(kFirstWriting) ? Stage::writing
                             : head.startsWith(kFirstDone)  ? Stage::done
                             : (third || head.startsWith(kSecondHead)) && !letter.isEmpty()
                                 ? stageOfLetter(letter[0]).value_or(Stage::renaming)
                                 : Stage::renaming;
        // A note of the kind before cannot tell what its run made from a file that was given
        // its number again.
        return notCarriedOut(third ? QStringLiteral("it was written by an earlier version of the "
                                                    "program, which knew the files its run made "
                                                    "by their inode numbers alone")
                                   : QStringLiteral("it was written by an earlier version of the "
                                                    "program, which did not tie a journal to its "
                                                    "run"),
                             byText);
    }
    // Cut short in its head while it was first written: nothing it names was made yet.
    const bool firstWrite = isPlanningMode(opened.st_mode);
    if (headEnd < 0 && firstWrite &&
        (kHead.startsWith(text) || (text.startsWith(kHead) && text.size() > kHead.size() &&
                                    text[kHead.size()] == letterOf(Stage::planning))))
        return {Kind::ours, QString(), Stage::planning};
    if (!head.startsWith(kHead) || headEnd < 0)
        return damaged(Stage::renaming);
    const QList<QByteArray> parts = head.mid(kHead.size()).split(' ');
    const std::optional<Stage> byLetter =
        parts[0].size() == 1 ? stageOfLetter(parts[0][0]) : std::nullopt;
    const Stage byText = byLetter.value_or(Stage::renaming);
    if (parts.size() != 7 || !byLetter)
        return damaged(byText);

    // The very file its run made: a text cannot hold the inode number and birth time of its own
    // file before that file exists.
    ino_t self = 0;
    Birth born;
    if (!identityOf(fd, self, born))
        return notCarriedOut(LastError::textOf(errno), byText);
    if (!born.known || parts[3] == "-")
        return notCarriedOut(QStringLiteral("the file system keeps no birth time of its files, "
                                            "so the journal cannot be known as its run's own"),
                             byText);
    if (parts[2] != QByteArray::number(quint64(self)) || parts[3] != birthText(born))
        return notCarriedOut(QStringLiteral("it is not the file its restore made, and may hold "
                                            "another user's text"),
                             byText);
    struct stat where = {};
    if (::fstat(folder, &where) != 0 || parts[1] != QByteArray::number(quint64(where.st_ino)))
        return {Kind::refused, QStringLiteral("it was written for another folder"), byText};

    // The plan is whole and as it was written; its notes are checked one by one below.
    const QByteArray fields = parts[1] + ' ' + parts[2] + ' ' + parts[3] + ' ' + parts[4];
    const QByteArray plan = text.mid(headEnd + 1);
    const qsizetype headSize = headEnd + 1;
    const QByteArray& padding = parts[6];
    bool sized = false;
    const qint64 planLength = parts[4].toLongLong(&sized);
    const bool whole =
        sized && planLength == plan.size() && headSize % kSlotAlign == 0 &&
        std::all_of(padding.begin(), padding.end(), [](char c) { return c == '0'; }) &&
        parts[5] == checksumOf(fields, plan);
    if (!whole) {
        // Cut short in its first write, before anything it names was made.
        if (*byLetter == Stage::planning && firstWrite)
            return {Kind::ours, QString(), Stage::planning};
        return damaged(byText);
    }
    if (!modeFits(*byLetter, opened.st_mode))
        return damaged(byText);
    birth = born;
    m_seal = parts[5];
    if (*byLetter == Stage::planning || plan.isEmpty())
        return {Kind::ours, QString(), Stage::planning};

    const auto decode = [](const QByteArray& part, bool scratch, QString& path) {
        if (part == "*") {
            path.clear();
            return scratch;
        }
        path = QString::fromUtf8(QByteArray::fromPercentEncoding(part));
        return HeldFolders::IsBelow(path) &&
               (!scratch || QFileInfo(path).fileName().startsWith(RestoreJournal::ScratchPrefix));
    };
    qint64 lineAt = headSize;
    for (const QByteArray& line : plan.chopped(plan.endsWith('\n') ? 1 : 0).split('\n')) {
        const qint64 at = lineAt;
        lineAt += line.size() + 1;
        const QList<QByteArray> fieldsOf = line.split(' ');
        const qint64 slotAt = at + line.size() - fieldsOf.constLast().size();
        if (fieldsOf.size() == 3 && fieldsOf[0] == "D") {
            QString path;
            Made made;
            if (!decode(fieldsOf[1], false, path) || !readSlot(fieldsOf[2], slotAt, m_seal, made))
                return damaged(byText);
            folders << path;
            madeAs.push_back(made);
        } else if (fieldsOf.size() == 6 && fieldsOf[0] == "F") {
            RestoreJournal::Placing placing;
            if (!decode(fieldsOf[1], true, placing.temp) || placing.temp.isEmpty() ||
                !decode(fieldsOf[2], false, placing.target) ||
                !decode(fieldsOf[3], true, placing.aside) ||
                !readSlot(fieldsOf[5], slotAt, m_seal, placing.made))
                return damaged(byText);
            if (fieldsOf[4] != "*")
                placing.replaced = fieldsOf[4];
            // A restore keeps its scratch files beside their targets: a file is never moved
            // from one folder into another.
            const QString where = HeldFolders::folderOf(placing.target);
            if (HeldFolders::folderOf(placing.temp) != where ||
                (!placing.aside.isEmpty() && HeldFolders::folderOf(placing.aside) != where))
                return damaged(byText);
            files.push_back(placing);
        } else {
            return damaged(byText);
        }
    }
    return {Kind::ours, QString(), *byLetter};
}

// The backup archive as the window uses it: its reading (the walk over every volume and entry
// for a check, a verification, the list shown and the restore), the restore's start and its
// checks, and who is logged in; the writing is the backup writer's.
#include "BackupArchive.h"

#include "ArchiveFormat.h"
#include "HeldFolders.h"
#include "RestoreTransaction.h"
#include "platform/DescriptorLimit.h"
#include "platform/FileInUseLock.h"
#include "platform/LastError.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

using ArchiveFormat::ChunkSize;
using ArchiveFormat::percentOf;

// The archive cannot be read on: it is damaged or ends too soon.
struct EDamaged
{
    QString what;
};
// The user cancelled.
struct ECancelled
{
};
// A target that cannot take its file: the restore stops before anything is renamed.
struct ETarget
{
    QString what;
};

// A stored name as text: UTF-8, else Latin-1 (archives made elsewhere). exact, when given, says
// whether UTF-8 text gives back the bytes it was read from; its decoding drops a byte-order mark
// at the start.
QString decodeName(const QByteArray& bytes, bool* exact = nullptr)
{
    const HeldFolders::NameText read = HeldFolders::TextOfName(bytes);
    if (exact)
        *exact = !read.namesIt || read.exact;
    return read.namesIt ? read.text : QString::fromLatin1(bytes);
}

// Two entries a restore would write at one path, as it writes them ("\" as "/"): the second
// would replace the first, or a file would stand where a folder of the other's must. Each entry
// is held against those read before it (files and folders, by the path written, with the first
// entry's stored name), then joins them.
void checkRestoredAlone(const QString& stored, QHash<QString, QString>& files,
                        QHash<QString, QString>& folders)
{
    const QString path = ArchiveFormat::restoredName(stored);
    if (const auto twin = files.constFind(path); twin != files.cend())
        throw EDamaged{*twin == stored
                           ? QStringLiteral("The entry ") + stored +
                                 QStringLiteral(" is stored twice in the archive")
                           : QStringLiteral("The entries ") + *twin + QStringLiteral(" and ") +
                                 stored + QStringLiteral(" are both restored as ") + path};
    if (const auto inside = folders.constFind(path); inside != folders.cend())
        throw EDamaged{QStringLiteral("The entry ") + stored +
                       QStringLiteral(" is a file where the archive also restores ") + *inside +
                       QStringLiteral(" in a folder of that name")};
    for (qsizetype slash = path.indexOf(QLatin1Char('/')); slash >= 0;
         slash = path.indexOf(QLatin1Char('/'), slash + 1))
        if (const auto file = files.constFind(path.left(slash)); file != files.cend())
            throw EDamaged{QStringLiteral("The entry ") + stored +
                           QStringLiteral(" lies in a folder where the archive also restores a "
                                          "file ") +
                           *file};
    files.insert(path, stored);
    // A folder is there already with those above it.
    for (qsizetype slash = path.lastIndexOf(QLatin1Char('/')); slash > 0;
         slash = path.lastIndexOf(QLatin1Char('/'), slash - 1))
        if (!folders.contains(path.left(slash)))
            folders.insert(path.left(slash), stored);
        else
            break;
}

// Opens a volume of an archive: never through a link at its name and never waiting on a pipe
// or a device, which another user could feed or hold at will; only a plain file is read.
// Empty when it is open, else the cause.
QString openVolume(QFile& file, const QString& path)
{
    const HeldFolders::File volume = HeldFolders::ReadFileAt(path);
    if (volume.fd < 0)
        return volume.error ? LastError::textOf(volume.error) : volume.refused;
    if (file.open(volume.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return QString();
    ::close(volume.fd);
    return file.errorString();
}

// The volumes of an archive read one after the other.
class ArchiveReader
{
public:
    explicit ArchiveReader(const QString& path) : m_path(path) {}
    // Empty when the first volume is open, else the cause.
    QString open() { return openVolume(m_file, m_path); }

    void read(char* to, qint64 n)
    {
        if (n < 0 || m_file.read(to, n) != n)
            throw EDamaged{QStringLiteral("The archive ends too soon")};
    }
    qint32 readInt()
    {
        char bytes[4];
        read(bytes, 4);
        return qFromLittleEndian<qint32>(bytes);
    }
    QByteArray readBytes(qint32 n)
    {
        QByteArray bytes(n, Qt::Uninitialized);
        read(bytes.data(), n);
        return bytes;
    }
    void skip(qint64 n)
    {
        if (m_file.pos() + n > m_file.size() || !m_file.seek(m_file.pos() + n))
            throw EDamaged{QStringLiteral("The archive ends too soon")};
    }
    // The volume named by the three digits: the archive's name with its extension replaced.
    // Only the next volume is taken, so volumes that name each other cannot be read for ever.
    void nextVolume(const QByteArray& digits)
    {
        const int number = digits.toInt();
        if (number != m_volume + 1)
            throw EDamaged{
                QStringLiteral("Volume %1 of the archive names volume %2 as the next one")
                    .arg(m_volume)
                    .arg(number)};
        m_volume = number;
        m_file.close();
        const QFileInfo first(m_path);
        QString name = first.completeBaseName();
        if (first.suffix().isEmpty())
            name = first.fileName();
        const QString next =
            first.dir().filePath(name + QLatin1Char('.') + QString::fromLatin1(digits));
        struct stat named = {};
        if (::lstat(QFile::encodeName(next).constData(), &named) != 0 && errno == ENOENT)
            throw EDamaged{QStringLiteral("The volume ") + QDir::toNativeSeparators(next) +
                           QStringLiteral(" is missing; the volumes of an archive must lie in "
                                          "one folder")};
        if (const QString cause = openVolume(m_file, next); !cause.isEmpty())
            throw EDamaged{QStringLiteral("The volume ") + QDir::toNativeSeparators(next) +
                           QStringLiteral(" cannot be read: ") + cause};
    }
    qint64 pos() const { return m_file.pos(); }

private:
    QString m_path;
    QFile m_file;
    int m_volume = 1;
};

// One inflate stream reused for every chunk of a run.
class Inflater
{
public:
    Inflater()
    {
        std::memset(&m_stream, 0, sizeof m_stream);
        m_ok = inflateInit(&m_stream) == Z_OK;
    }
    ~Inflater()
    {
        if (m_ok)
            inflateEnd(&m_stream);
    }
    // A chunk counts only when its stream ends within its bytes and within one chunk of output.
    int inflateChunk(const QByteArray& in, unsigned char* out)
    {
        if (!m_ok || inflateReset(&m_stream) != Z_OK)
            throw EDamaged{QStringLiteral("Compression error")};
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        m_stream.avail_in = uInt(in.size());
        m_stream.next_out = out;
        m_stream.avail_out = TBackupFile::ChunkSize;
        const int result = inflate(&m_stream, Z_NO_FLUSH);
        if (result != Z_STREAM_END || m_stream.avail_in != 0)
            throw EDamaged{QStringLiteral("A compressed chunk is damaged")};
        return TBackupFile::ChunkSize - int(m_stream.avail_out);
    }

private:
    z_stream m_stream;
    bool m_ok = false;
};

// While it lives, a walk's progress fills one half of the bar: a restore checks the archive,
// then writes its files, each a walk of its own.
class HalfOfTheBar
{
public:
    using Progress = std::function<bool(const QString& name, int percent)>;
    HalfOfTheBar(Progress& progress, int from) : m_progress(progress), m_whole(progress)
    {
        m_progress = [this, from](const QString& name, int percent) {
            return !m_whole || m_whole(name, from + percent / 2);
        };
    }
    ~HalfOfTheBar() { m_progress = m_whole; }
    HalfOfTheBar(const HalfOfTheBar&) = delete;
    HalfOfTheBar& operator=(const HalfOfTheBar&) = delete;

private:
    Progress& m_progress;
    Progress m_whole;
};

} // namespace

// What a walk over an archive does with each entry.
struct TBackupFile::Walk
{
    // The file of an entry is about to be decoded: the device its bytes go to, or nullptr to
    // only check them. The name is checked already.
    std::function<QIODevice*(const QString& name, qint32 dosDate)> begin;
    // The path named when writing the entry's bytes fails; begin sets it.
    QString writing;
    // An entry's bytes are all decoded (a continuation on later volumes included): the SHA-256
    // of its bytes and their length. A restore's check keeps them, and its second reading puts
    // in place only the very bytes that were checked.
    std::function<void(const QByteArray& digest)> ended;
    QByteArray fileList;
    // The file-ID list is kept to be held against the entries: a check or a restore names every
    // file that the list names and the archive lacks.
    bool keepList = false;
    QStringList held; // the stored names of the entries, in archive order
    bool readListOnly = false;
    bool headerOnly = false;
    QString title;
};

QString TBackupFile::ReportErrorText(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("Cannot read file");
    case 2:
        return QStringLiteral("Overwriting file failed");
    case 3:
        return QStringLiteral("Cannot read archive");
    case 4:
        return QStringLiteral("Cannot write to archive");
    case 5:
        return QStringLiteral("Invalid archive type");
    case 6:
        return QStringLiteral("Compression error");
    case 7:
        return QStringLiteral("Cannot create temporary file to save the file IDs");
    default:
        return QString();
    }
}

void TBackupFile::fail(int code, const QString& detail)
{
    ErrorCode = code;
    ErrorText = ReportErrorText(code);
    if (!detail.isEmpty())
        ErrorText += QStringLiteral(": ") + detail;
    if (OnError)
        OnError(code, ErrorText);
}

void TBackupFile::failFile(const QString& path, const QString& cause)
{
    refuse(QStringLiteral("Cannot back up file: ") + QDir::toNativeSeparators(path) +
           QStringLiteral(": ") + cause);
}

void TBackupFile::refuse(const QString& words)
{
    ErrorCode = 1;
    ErrorText = words;
    if (OnError)
        OnError(ErrorCode, ErrorText);
}

QString TBackupFile::notHeld(const QString& name)
{
    return QDir::toNativeSeparators(name) +
           QStringLiteral(": the archive's file list names this file, but the archive does not "
                          "hold it");
}

bool TBackupFile::refusedForARestore(const QString& folder)
{
    const QString refusal = RecoverInterruptedRestore(folder, nullptr, StopAfterChange);
    if (refusal.isEmpty())
        return false;
    refuse(refusal);
    return true;
}

void TBackupFile::barBackToStart()
{
    if (OnProgress)
        OnProgress(QString(), 0);
}

bool TBackupFile::refusedForStations()
{
    const StationsLoggedIn loggedIn = LoggedStations ? LoggedStations() : StationsLoggedIn();
    if (loggedIn.count == 0)
        return false;
    refuse(StationsRefusal(loggedIn));
    return true;
}

QStringList TBackupFile::listedButNotHeld(const Walk& walk)
{
    QStringList missing;
    if (walk.fileList.isEmpty())
        return missing;
    const QSet<QString> held(walk.held.cbegin(), walk.held.cend());
    for (const QByteArray& line : walk.fileList.split('\n')) {
        const QString name = decodeName(ArchiveFormat::listedName(line));
        if (!line.trimmed().isEmpty() && !held.contains(name))
            missing << name;
    }
    return missing;
}

void TBackupFile::failWriting(const QString& detail)
{
    // The code of a file that fails either way; the text says which way it failed.
    ErrorCode = 1;
    ErrorText = QStringLiteral("Cannot write file: ") + detail;
    if (OnError)
        OnError(ErrorCode, ErrorText);
}

qint32 TBackupFile::DosDateTime(const QDateTime& when)
{
    return ArchiveFormat::dosDateTime(when);
}

QDateTime TBackupFile::FromDosDateTime(qint32 value)
{
    return ArchiveFormat::fromDosDateTime(value);
}

qint64 TBackupFile::FileListLimit(qint32 fileCount)
{
    return ArchiveFormat::fileListLimit(fileCount);
}

bool TBackupFile::IsSafeStoredName(const QString& name)
{
    return ArchiveFormat::isSafeStoredName(name);
}

int TBackupFile::Lzrw1KHDecompress(const unsigned char* block, int length, unsigned char* out)
{
    if (length < 1)
        return -1;
    if (block[0] == 128) {
        if (length - 1 > OldBlockSize)
            return -1;
        std::memcpy(out, block + 1, size_t(length - 1));
        return length - 1;
    }
    if (length < 3)
        return -1;
    int in = 3;
    int produced = 0;
    unsigned control = (unsigned(block[1]) << 8) | block[2];
    int bits = 16;
    while (in < length) {
        if (bits == 0) {
            if (in + 2 > length)
                return -1;
            control = (unsigned(block[in]) << 8) | block[in + 1];
            in += 2;
            bits = 16;
            if (in >= length)
                break;
        }
        const bool item = (control & 0x8000u) != 0;
        control <<= 1;
        --bits;
        if (!item) {
            if (produced >= OldBlockSize)
                return -1;
            out[produced++] = block[in++];
            continue;
        }
        if (in + 2 > length)
            return -1;
        const int b0 = block[in], b1 = block[in + 1];
        const int offset = b0 * 16 + b1 / 16;
        if (offset != 0) {
            const int count = b1 % 16 + 3;
            if (offset > produced || produced + count > OldBlockSize)
                return -1;
            for (int i = 0; i < count; ++i, ++produced)
                out[produced] = out[produced - offset];
            in += 2;
        } else {
            if (in + 4 > length)
                return -1;
            const int b2 = block[in + 2], b3 = block[in + 3];
            const int count = b1 * 256 + b2 + 16;
            if (produced + count > OldBlockSize)
                return -1;
            std::memset(out + produced, b3, size_t(count));
            produced += count;
            in += 4;
        }
    }
    return produced;
}

// --- writing -----------------------------------------------------------------------------

bool TBackupFile::Backup(const QString& sourceFolder, const QStringList& files,
                         const QString& archivePath)
{
    ErrorCode = 0;
    ErrorText.clear();
    FilesDone = 0;
    m_busy = true;
    m_continue = true;
    const auto idle = qScopeGuard([this] { m_busy = false; });
    BackupWriter writer;
    writer.title = BackupTitle;
    writer.level = CompressionLevel;
    writer.saveFileId = SaveFileID;
    writer.progress = [this](const QString& name, int percent) {
        if (OnProgress && !OnProgress(name, percent))
            m_continue = false;
        return m_continue;
    };
    writer.going = [this] { return m_continue; };
    writer.failed = [this](int code, const QString& detail) { fail(code, detail); };
    writer.refused = [this](const QString& path, const QString& cause) { failFile(path, cause); };
    writer.leftOut = OnLeftOut;
    writer.beforeRename = BeforeRename;
    writer.scratchChecked = ScratchChecked;
    writer.exchangeNames = ExchangeNames;
    writer.procMounted = ProcMounted;
    writer.unnamedFiles = UnnamedFiles;
    writer.linkRefusedThroughProc = LinkRefusedThroughProc;
    writer.linkRefusedDirectly = LinkRefusedDirectly;
    const bool ok = writer.write(sourceFolder, files, archivePath);
    FileCount = writer.fileCount;
    TotalSize = writer.totalSize;
    if (ok)
        FilesDone = writer.fileCount;
    if (OnProgress)
        OnProgress(QString(), 100);
    return ok && m_continue;
}

// --- reading -----------------------------------------------------------------------------

bool TBackupFile::opens(const QString& archivePath)
{
    return opened(archivePath, ArchiveReader(archivePath).open());
}

bool TBackupFile::opened(const QString& archivePath, const QString& cause)
{
    if (!cause.isEmpty())
        fail(3, QDir::toNativeSeparators(archivePath) + QStringLiteral(": ") + cause);
    return cause.isEmpty();
}

bool TBackupFile::walk(const QString& archivePath, Walk& walk)
{
    ArchiveReader reader(archivePath);
    if (!opened(archivePath, reader.open()))
        return false;
    std::vector<unsigned char> out(OldBlockSize);
    std::vector<unsigned char> oldBlock(OldBlockMax);
    Inflater inflater;
    qint64 bytesDone = 0;
    QCryptographicHash entryHash(QCryptographicHash::Sha256);
    qint64 entryLength = 0;
    bool inEntry = false; // the bytes decoded are a file entry's
    const auto endEntry = [&] {
        if (!inEntry || !walk.ended)
            return;
        inEntry = false;
        walk.ended(entryHash.result() + '/' + QByteArray::number(entryLength));
    };

    // Decodes one data block into the device (nullptr: checks it only), refusing more than
    // limit bytes when a limit is given.
    const auto decodeBlock = [&](QIODevice* to, const QString& name, qint64 limit = -1) {
        const QByteArray marker = reader.readBytes(4);
        qint64 decoded = 0;
        const auto put = [&](const char* bytes, qint64 n) {
            decoded += n;
            if (limit >= 0 && decoded > limit)
                throw EDamaged{QStringLiteral("The file list is larger than the header declares")};
            if (inEntry && walk.ended) {
                entryHash.addData(QByteArrayView(bytes, n));
                entryLength += n;
            }
            if (to && to->write(bytes, n) != n)
                throw ETarget{
                    (walk.writing.isEmpty() ? QDir::toNativeSeparators(name) : walk.writing) +
                    QStringLiteral(": ") + to->errorString()};
            bytesDone += n;
        };
        if (marker == ArchiveFormat::MarkerCurrent) {
            for (;;) {
                const qint32 length = reader.readInt();
                if (length == 0)
                    break;
                if (length > ChunkSize || length < -ChunkSize)
                    throw EDamaged{QStringLiteral("A chunk has a wrong length")};
                const QByteArray bytes = reader.readBytes(length > 0 ? length : -length);
                if (length > 0) {
                    const int n = inflater.inflateChunk(bytes, out.data());
                    put(reinterpret_cast<const char*>(out.data()), n);
                } else {
                    put(bytes.constData(), bytes.size());
                }
                if (OnProgress && !OnProgress(name, percentOf(bytesDone, TotalSize)))
                    throw ECancelled{};
                if (!m_continue)
                    throw ECancelled{};
            }
        } else if (marker == ArchiveFormat::MarkerOld) {
            qint64 remaining = reader.readInt();
            if (remaining < 0)
                throw EDamaged{QStringLiteral("An old block has a wrong length")};
            while (remaining > 0) {
                const qint32 length = reader.readInt();
                if (length < 1 || length > OldBlockMax || qint64(length) + 4 > remaining)
                    throw EDamaged{QStringLiteral("An old block has a wrong length")};
                reader.read(reinterpret_cast<char*>(oldBlock.data()), length);
                const int n = Lzrw1KHDecompress(oldBlock.data(), length, out.data());
                if (n < 0)
                    throw EDamaged{QStringLiteral("An old block is damaged")};
                put(reinterpret_cast<const char*>(out.data()), n);
                remaining -= qint64(length) + 4;
                if (OnProgress && !OnProgress(name, percentOf(bytesDone, TotalSize)))
                    throw ECancelled{};
                if (!m_continue)
                    throw ECancelled{};
            }
        } else {
            throw EDamaged{ReportErrorText(5)};
        }
    };

    try {
        const qint32 titleLength = reader.readInt();
        if (!ArchiveFormat::isTitleLengthRead(titleLength))
            throw EDamaged{QStringLiteral("The header is damaged")};
        walk.title = decodeName(reader.readBytes(titleLength));
        TotalSize = quint32(reader.readInt());
        FileCount = reader.readInt();
        if (FileCount < 0)
            throw EDamaged{QStringLiteral("The header is damaged")};
        if (walk.headerOnly)
            return true;
        QIODevice* current = nullptr; // the file that a volume switch continues
        QString currentName;
        // The entries read so far, and the folders they lie in, each by the path a restore
        // writes it at, with the first entry's stored name.
        QHash<QString, QString> files;
        QHash<QString, QString> folders;
        bool first = true;
        for (;;) {
            const qint32 nameLength = reader.readInt();
            if (nameLength == 0) {
                endEntry();
                break;
            }
            if (!ArchiveFormat::isNameLengthRead(nameLength))
                throw EDamaged{QStringLiteral("An entry has a wrong name length")};
            const QByteArray name = reader.readBytes(nameLength);
            if (name.startsWith(ArchiveFormat::NextDisk)) {
                const QByteArray digits = name.mid(ArchiveFormat::NextDisk.size());
                bool number = false;
                digits.toInt(&number);
                if (digits.size() != 3 || !number || currentName.isNull())
                    throw EDamaged{QStringLiteral("A volume switch is damaged")};
                reader.nextVolume(digits);
                decodeBlock(current, currentName);
                continue;
            }
            endEntry();
            const qint32 date = reader.readInt();
            if (name == ArchiveFormat::FileList) {
                // The list is kept for the display and to be held against the entries, and
                // never beyond what the header declares.
                const bool keep = first && (walk.readListOnly || walk.keepList);
                QBuffer device(&walk.fileList);
                if (keep)
                    device.open(QIODevice::WriteOnly);
                decodeBlock(keep ? &device : nullptr, QString(), FileListLimit(FileCount));
                if (walk.readListOnly)
                    return true;
                current = nullptr;
                currentName = QString();
                first = false;
                continue;
            }
            if (walk.readListOnly)
                return true;
            first = false;
            bool exact = false;
            const QString stored = decodeName(name, &exact);
            if (!IsSafeStoredName(stored))
                throw EDamaged{QStringLiteral("The entry ") + stored +
                               QStringLiteral(" does not name a file inside the folder")};
            // A name that loses its mark is written at another name, perhaps another entry's:
            // it is refused whatever stands beside it.
            if (!exact)
                throw EDamaged{QStringLiteral("The entry ") + HeldFolders::ListedName(name) +
                               QStringLiteral(" begins with a byte-order mark (the bytes EF BB "
                                              "BF), which its name loses when it is read")};
            checkRestoredAlone(stored, files, folders);
            walk.held << stored;
            current = walk.begin ? walk.begin(stored, date) : nullptr;
            entryHash.reset();
            entryLength = 0;
            inEntry = true;
            currentName = stored;
            decodeBlock(current, stored);
        }
    } catch (const EDamaged& damaged) {
        fail(5, damaged.what);
        return false;
    } catch (const ETarget& target) {
        failWriting(target.what);
        return false;
    } catch (const ECancelled&) {
        m_continue = false;
        return false;
    }
    return true;
}

bool TBackupFile::ReadArchiveInfo(const QString& archivePath, QStringList* fileIdList,
                                  QString& title)
{
    ErrorCode = 0;
    title.clear();
    if (!QFileInfo::exists(archivePath))
        return false;
    Walk info;
    info.readListOnly = true;
    info.headerOnly = fileIdList == nullptr;
    const auto keepProgress = std::move(OnProgress);
    OnProgress = nullptr;
    m_continue = true;
    const bool ok = walk(archivePath, info);
    OnProgress = keepProgress;
    if (!ok)
        return false;
    title = info.title;
    if (fileIdList) {
        fileIdList->clear();
        for (const QByteArray& line : info.fileList.split('\n')) {
            const QByteArray trimmed = line.endsWith('\r') ? line.chopped(1) : line;
            if (!trimmed.isEmpty())
                fileIdList->append(decodeName(trimmed));
        }
        if (fileIdList->size() > FileCount) {
            fileIdList->clear();
            title.clear();
            fail(5, QStringLiteral("The file list names more files than the header declares"));
            return false;
        }
    }
    return true;
}

bool TBackupFile::Verify(const QString& archivePath)
{
    ErrorCode = 0;
    ErrorText.clear();
    FilesDone = 0;
    m_continue = true;
    m_busy = true;
    Walk check;
    check.begin = [this](const QString& name, qint32 date) -> QIODevice* {
        bool doRestore = false;
        if (OnRestoreFile)
            OnRestoreFile(name, date, doRestore);
        return nullptr;
    };
    check.keepList = true;
    bool ok = walk(archivePath, check);
    // An archive that lacks a file its list names is no whole archive.
    for (const QString& name : ok ? listedButNotHeld(check) : QStringList()) {
        ErrorCode = 5;
        ErrorText = notHeld(name);
        if (OnError)
            OnError(ErrorCode, ErrorText);
        ok = false;
    }
    m_busy = false;
    if (OnProgress)
        OnProgress(QString(), 100);
    return ok && ErrorCode == 0 && m_continue;
}

// --- restoring ---------------------------------------------------------------------------

QString TBackupFile::RecoverInterruptedRestore(const QString& folder, bool* halfRestored,
                                               const std::function<bool(int)>& stopAfterChange,
                                               std::unique_ptr<FileInUseLock>* keep)
{
    if (halfRestored)
        *halfRestored = false;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QString();
    return RestoreTransaction::Recover(folder, halfRestored, stopAfterChange, keep);
}

QString TBackupFile::OtherUsersRefusal(const QStringList& users)
{
    return QStringLiteral("The archive cannot be restored while other users are using "
                          "Quillary") +
           (users.isEmpty() ? QString()
                            : QStringLiteral(" (logged in: ") + users.join(QStringLiteral(", ")) +
                                  QLatin1Char(')')) +
           QStringLiteral(".\r\nHave these users exit Quillary and try again");
}

QString TBackupFile::StationsRefusal(const StationsLoggedIn& loggedIn)
{
    if (loggedIn.count >= 0)
        return OtherUsersRefusal(loggedIn.users);
    return QStringLiteral("The archive cannot be restored: who is using Quillary cannot be read "
                          "from ") +
           loggedIn.cause;
}

bool TBackupFile::Restore(const QString& archivePath, const QString& destinationFolder)
{
    // One descriptor is held for each folder the restore works in.
    DescriptorLimit::RaiseToHard();
    ErrorCode = 0;
    ErrorText.clear();
    FilesDone = 0;
    m_continue = true;
    if (!opens(archivePath))
        return false;
    m_busy = true;
    const auto idle = qScopeGuard([this] { m_busy = false; });

    // Nothing is read while the restore could not run: the folder is reached only through links
    // no other user may have planted, is refused as the start refuses it, and no station may be
    // logged in to its data. A folder that is not there yet is made once the archive is found
    // whole.
    HeldFolders folder;
    const auto notReached = [&](const QString& cause) {
        failWriting(QDir::toNativeSeparators(destinationFolder) + QStringLiteral(": ") + cause);
        return false;
    };
    HeldFolders::Reached::Refusal refusal = HeldFolders::Reached::Refusal::none;
    const QString cause =
        folder.open(destinationFolder, HeldFolders::Links::trusted, false, &refusal);
    const bool missing = refusal == HeldFolders::Reached::Refusal::missing;
    if (!cause.isEmpty() && !missing)
        return notReached(cause);
    // A folder another user may have put at the name is refused before anything is made in it.
    const auto givenAway = [&] {
        const QString refusal = RestoreTransaction::GivenAwayRefusal(folder, QString());
        if (!refusal.isEmpty())
            refuse(QStringLiteral("The archive cannot be restored: ") + refusal);
        return !refusal.isEmpty();
    };
    if ((!missing && givenAway()) || refusedForARestore(destinationFolder) || refusedForStations())
        return false;

    // First the whole archive is checked, so that a damaged one writes nothing; its entries are
    // the plan's.
    QStringList names;
    QList<qint32> dates;
    QList<QByteArray> digests;
    {
        const HalfOfTheBar firstHalf(OnProgress, 0);
        Walk check;
        check.keepList = true;
        check.begin = [&](const QString& name, qint32 date) -> QIODevice* {
            names << ArchiveFormat::restoredName(name);
            dates << date;
            return nullptr;
        };
        check.ended = [&](const QByteArray& digest) { digests << digest; };
        if (!walk(archivePath, check) || !m_continue)
            return false;
        // What the archive holds is put back; a file its list names that it lacks (earlier
        // builds listed a file they could not read) is only named.
        if (OnNotRestored)
            for (const QString& name : listedButNotHeld(check))
                OnNotRestored(
                    notHeld(QDir(destinationFolder).filePath(ArchiveFormat::restoredName(name))));
    }

    // What refuses the run from here on leaves the bar as it was before: nothing is written.
    const auto refusedAfterTheCheck = [this] {
        barBackToStart();
        return false;
    };
    if (missing) {
        if (const QString made =
                folder.open(destinationFolder, HeldFolders::Links::trusted, /*makeMissing=*/true);
            !made.isEmpty()) {
            notReached(made);
            return refusedAfterTheCheck();
        }
        if (givenAway())
            return refusedAfterTheCheck();
    }
    const std::unique_ptr<FileInUseLock> lock = RestoreTransaction::LockAlone(folder);
    if (lock->lockFileFailed()) {
        failWriting(QDir::toNativeSeparators(lock->fileName()) + QStringLiteral(": ") +
                    lock->errorString());
        return refusedAfterTheCheck();
    }
    // A start or a backup checks the folder: it is not replaced under them.
    if (lock->onlyShared()) {
        refuse(QStringLiteral("The archive cannot be restored into ") + folder.shown() +
               QStringLiteral(" while ") + RestoreTransaction::CheckingWords() +
               QStringLiteral(".\r\nTry again when it is done"));
        return refusedAfterTheCheck();
    }
    if (!lock->held()) {
        failWriting(folder.shown() +
                    (lock->inUse() ? QStringLiteral(": another restore into this folder is running")
                                   : QStringLiteral(": the folder cannot be written: ") +
                                         lock->errorString()));
        return refusedAfterTheCheck();
    }
    // A station that logged in since the click would have its files replaced under it.
    if (refusedForStations())
        return refusedAfterTheCheck();
    try {
        if (const QString left =
                RestoreTransaction::RecoverLocked(folder, nullptr, StopAfterChange);
            !left.isEmpty()) {
            // The same words as the start's: what is left of an earlier restore keeps this one
            // out.
            refuse(left);
            return refusedAfterTheCheck();
        }
        return restoreInto(archivePath, folder, names, dates, digests);
    } catch (const RestoreTransaction::EStopped&) {
        return false;
    }
}

bool TBackupFile::restoreInto(const QString& archivePath, HeldFolders& folder,
                              const QStringList& names, const QList<qint32>& dates,
                              const QList<QByteArray>& digests)
{
    RestoreTransaction run(folder, StopAfterChange, BeforeRename);
    // What the folder could not be put back to is said beside the failure that stopped the run.
    const auto undo = [&] {
        const QStringList failed = run.undo();
        if (!failed.isEmpty() && OnError)
            OnError(ErrorCode,
                    QStringLiteral("The folder could not be wholly put back; it is tried again "
                                   "at the next start: ") +
                        failed.join(QStringLiteral("; ")));
        FilesDone = 0;
        return false;
    };
    const auto decide = [&](std::size_t index, const QString& target, bool exists,
                            const QDateTime& existingModified) {
        const qint32 date = dates[qsizetype(index)];
        const qint32 existingDate = exists ? DosDateTime(existingModified) : 0;
        bool doRestore = true;
        switch (RestoreMode) {
        case TRestoreMode::rmAll:
            break;
        case TRestoreMode::rmNoOverwrite:
            doRestore = !exists;
            break;
        case TRestoreMode::rmNewer:
            doRestore = !exists || existingDate < date;
            break;
        case TRestoreMode::rmExisting:
            doRestore = exists;
            break;
        case TRestoreMode::rmExistingNewer:
            doRestore = exists && existingDate < date;
            break;
        }
        if (OnRestoreFile)
            OnRestoreFile(target, date, doRestore);
        return doRestore;
    };
    std::vector<RestoreTransaction::Entry> entries;
    for (qsizetype i = 0; i < names.size(); ++i)
        entries.push_back({.relative = names[i], .modified = FromDosDateTime(dates[i])});

    try {
        run.plan(entries, decide, OnNotRestored);
    } catch (const RestoreTransaction::EFailed& failed) {
        failWriting(failed.what);
        barBackToStart();
        return undo();
    }
    bool ok = true;
    try {
        const HalfOfTheBar secondHalf(OnProgress, 50);
        Walk write;
        int index = -1;
        // The archive is read a second time, and may have changed since its check: an entry
        // that is not the one checked, name, date and bytes, fails the run before anything is
        // renamed, so that only bytes fixed before the run made its files are put in place.
        const auto changed = [&] {
            return RestoreTransaction::EFailed{
                QDir::toNativeSeparators(archivePath) +
                QStringLiteral(": the archive changed while it was restored")};
        };
        write.begin = [&](const QString& name, qint32 date) {
            ++index;
            if (index >= names.size() || ArchiveFormat::restoredName(name) != names[index] ||
                date != dates[index])
                throw changed();
            return run.open(index, write.writing);
        };
        write.ended = [&](const QByteArray& digest) {
            if (index < 0 || index >= digests.size() || digest != digests[index])
                throw changed();
        };
        ok = walk(archivePath, write) && m_continue;
        if (ok && index + 1 != names.size())
            throw changed();
        if (ok)
            run.finishFile();
    } catch (const RestoreTransaction::EFailed& failed) {
        failWriting(failed.what);
        ok = false;
    }
    if (!ok)
        return undo();
    if (refusedForStations()) {
        barBackToStart();
        return undo();
    }
    try {
        FilesDone = run.place([this](const QString& line) {
            if (OnError)
                OnError(0, line);
        });
    } catch (const RestoreTransaction::EFailed& failed) {
        failWriting(failed.what);
        return undo();
    }
    if (OnProgress)
        OnProgress(QString(), 100);
    return ErrorCode == 0 && m_continue;
}

StationsLoggedIn LoggedStationsIn(const QString& databaseFile)
{
    if (!QFileInfo::exists(databaseFile))
        return 0;
    const QString name = QStringLiteral("backup-sessions-") + databaseFile;
    StationsLoggedIn loggedIn(-1);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databaseFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        QSqlError error;
        if (db.open()) {
            // A database without the session table has no one logged in; one whose tables
            // cannot be read is not taken for that.
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = "
                                           "'table' AND name = 'ActiveUsers' COLLATE NOCASE")) ||
                !query.next())
                error = query.lastError();
            else if (query.value(0).toInt() == 0)
                loggedIn.count = 0;
            else if (query.exec(QStringLiteral("SELECT * FROM ActiveUsers"))) {
                // Each station's user is named where the table names it.
                const int user = query.record().indexOf(QStringLiteral("UserID"));
                loggedIn.count = 0;
                while (query.next()) {
                    ++loggedIn.count;
                    const QString name = user < 0 ? QString() : query.value(user).toString();
                    if (!name.trimmed().isEmpty() && !loggedIn.users.contains(name.trimmed()))
                        loggedIn.users << name.trimmed();
                }
                loggedIn.users.sort();
            } else {
                error = query.lastError();
            }
            query.finish();
            db.close();
        } else {
            error = db.lastError();
        }
        if (loggedIn.count < 0)
            loggedIn.cause = QDir::toNativeSeparators(databaseFile) + QStringLiteral(": ") +
                             (error.databaseText().isEmpty() ? error.text() : error.databaseText());
    }
    QSqlDatabase::removeDatabase(name);
    return loggedIn;
}

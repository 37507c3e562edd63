#include "BackupArchive.h"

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
#include <QSaveFile>
#include <QScopeGuard>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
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

const QByteArray kMarkerCurrent("EC2\0", 4);
const QByteArray kMarkerOld("ECS\0", 4);
const QByteArray kFileList("FILE:LIST");
const QByteArray kNextDisk("NEXT:DISK");
constexpr int kMaxNameLength = 4096;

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

int zlibLevel(TBackupFile::TCompressionLevel level)
{
    switch (level) {
    case TBackupFile::TCompressionLevel::clFastest:
        return 1;
    case TBackupFile::TCompressionLevel::clNone:
        return 0;
    case TBackupFile::TCompressionLevel::clMax:
        return 9;
    case TBackupFile::TCompressionLevel::clDefault:
        break;
    }
    return Z_DEFAULT_COMPRESSION;
}

void putInt(QByteArray& out, qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

QString decodeName(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// The last change of a file, as the system keeps it.
QDateTime modified(const struct stat& info)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(info.st_mtim.tv_sec) * 1000 +
                                          info.st_mtim.tv_nsec / 1000000);
}

// Why an archive cannot hold the name of a file below the folder backed up; empty when it can.
// Names are stored as UTF-8 text with "\" between folders: a name whose bytes are not UTF-8
// text comes from the system with replacement characters, and then names no file.
QString nameNotHeld(const QString& relative, const QString& path)
{
    if (relative.contains(QChar::ReplacementCharacter) && !QFileInfo(path).exists())
        return QStringLiteral("its name is not valid UTF-8 text, which an archive cannot hold");
    if (relative.contains(QLatin1Char('\\')))
        return QStringLiteral("its name holds a backslash, which an archive takes for the "
                              "separator of folders");
    if (relative.contains(QLatin1Char(':')))
        return QStringLiteral("its name holds a colon, which an archive takes for a drive");
    if (!TBackupFile::IsSafeStoredName(relative))
        return QStringLiteral("it is not inside the folder backed up");
    return QString();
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
        m_stream.avail_out = TBackupFile::ChunkSize;
        const int result = deflate(&m_stream, Z_FINISH);
        if (result == Z_STREAM_END)
            return TBackupFile::ChunkSize - int(m_stream.avail_out);
        if (result == Z_OK || result == Z_BUF_ERROR)
            return 0;
        return -1;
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

int percentOf(qint64 done, qint64 total)
{
    if (total <= 0)
        return 0;
    return int(std::min<qint64>(100, done * 100 / total));
}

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

QStringList TBackupFile::listedButNotHeld(const Walk& walk)
{
    QStringList missing;
    if (walk.fileList.isEmpty())
        return missing;
    const QSet<QString> held(walk.held.cbegin(), walk.held.cend());
    for (const QByteArray& line : walk.fileList.split('\n')) {
        const QString name = decodeName(line.left(line.indexOf('\t')));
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
    const QDateTime local = when.toLocalTime();
    QDate date = local.date();
    QTime time = local.time();
    if (!date.isValid() || date.year() < 1980) {
        date = QDate(1980, 1, 1);
        time = QTime(0, 0);
    } else if (date.year() > 2107) {
        date = QDate(2107, 12, 31);
        time = QTime(23, 59, 58);
    }
    const quint32 dosDate = quint32(((date.year() - 1980) << 9) | (date.month() << 5) | date.day());
    const quint32 dosTime =
        quint32((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
    return qint32((dosDate << 16) | dosTime);
}

QDateTime TBackupFile::FromDosDateTime(qint32 value)
{
    const quint32 bits = quint32(value);
    const int dosDate = int(bits >> 16);
    const int dosTime = int(bits & 0xFFFF);
    const QDate date(1980 + (dosDate >> 9), (dosDate >> 5) & 15, dosDate & 31);
    const QTime time((dosTime >> 11) & 31, (dosTime >> 5) & 63, (dosTime & 31) * 2);
    return QDateTime(date, time);
}

qint64 TBackupFile::FileListLimit(qint32 fileCount)
{
    // A line: the name, a TAB, the date, "=", the size and CR LF.
    constexpr qint64 lineMax = kMaxNameLength + 40;
    constexpr qint64 ceiling = 64ll * 1024 * 1024;
    return std::min(qint64(std::max(fileCount, 0)) * lineMax, ceiling);
}

bool TBackupFile::IsSafeStoredName(const QString& name)
{
    // A drive letter is no part of a name below the folder.
    return !name.contains(QLatin1Char(':')) &&
           HeldFolders::IsBelow(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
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
    const QDir source(sourceFolder);
    const QString archiveFull = QFileInfo(archivePath).absoluteFilePath();
    // The folder the user chose, held open; below it no link is followed, and each file is
    // opened through the folder that holds it, so that another user of a shared folder can bring
    // nothing of elsewhere in, nor make the backup wait on a pipe.
    HeldFolders held;
    if (const QString cause = held.open(sourceFolder); !cause.isEmpty()) {
        fail(1, QDir::toNativeSeparators(sourceFolder) + QStringLiteral(": ") + cause);
        return false;
    }
    // A file that cannot be read or is not a regular file, named with its cause.
    const auto notTaken = [this](const QString& path, const HeldFolders::File& file) {
        if (file.error)
            fail(1, QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                        LastError::textOf(file.error));
        else
            failFile(path, file.refused);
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
    // An archive of a file that other users cannot read is not left readable to them.
    bool othersReadAll = true;
    QHash<QString, bool> othersSearch; // by held folder
    const auto othersMayReach = [&](const QString& folder) {
        for (QString way = folder;; way = HeldFolders::folderOf(way)) {
            const auto known = othersSearch.constFind(way);
            if (known != othersSearch.cend() && !*known)
                return false;
            if (known == othersSearch.cend()) {
                struct stat info = {};
                const bool search =
                    ::fstat(held.descriptorOf(way), &info) == 0 && (info.st_mode & S_IXOTH) != 0;
                othersSearch.insert(way, search);
                if (!search)
                    return false;
            }
            if (way.isEmpty())
                return true;
        }
    };
    // Every checked file goes into the archive, or none is written: each one that cannot is
    // named with its cause first, so the user can see to them all, or uncheck them.
    bool skipped = false;
    for (const QString& file : files) {
        const QFileInfo info(source.absoluteFilePath(file));
        const QString path = info.absoluteFilePath();
        if (path == archiveFull)
            continue;
        const QString relative = source.relativeFilePath(path);
        if (const QString cause = nameNotHeld(relative, path); !cause.isEmpty()) {
            failFile(path, cause);
            skipped = true;
            continue;
        }
        const HeldFolders::File opened = held.readFile(relative);
        if (opened.fd < 0) {
            notTaken(path, opened);
            skipped = true;
            continue;
        }
        ::close(opened.fd);
        othersReadAll = othersReadAll && (opened.info.st_mode & S_IROTH) != 0 &&
                        othersMayReach(HeldFolders::folderOf(relative));
        QString stored = relative;
        items.push_back({.path = path,
                         .relative = relative,
                         .stored = stored.replace(QLatin1Char('/'), QLatin1Char('\\')).toUtf8(),
                         .info = opened.info});
    }
    if (skipped)
        return false;
    FileCount = qint32(items.size());
    TotalSize = 0;
    QByteArray list;
    for (const Item& item : items) {
        TotalSize += item.info.st_size;
        if (SaveFileID)
            list += item.stored + '\t' + QByteArray::number(DosDateTime(modified(item.info))) +
                    '=' + QByteArray::number(qint64(item.info.st_size)) + "\r\n";
    }
    TotalSize += list.size();
    if (OnProgress && !OnProgress(QString(), 0))
        m_continue = false;

    QSaveFile archive(archivePath);
    archive.setDirectWriteFallback(false);
    if (!archive.open(QIODevice::WriteOnly) ||
        (!othersReadAll &&
         !archive.setPermissions(archive.permissions() &
                                 (QFileDevice::ReadOwner | QFileDevice::WriteOwner)))) {
        fail(4, archive.errorString());
        return false;
    }
    const QByteArray title = BackupTitle.toUtf8();
    QByteArray header;
    putInt(header, qint32(title.size()));
    header += title;
    putInt(header, qint32(std::min<qint64>(TotalSize, std::numeric_limits<qint32>::max())));
    putInt(header, FileCount);
    archive.write(header);

    Deflater deflater(zlibLevel(CompressionLevel));
    if (!deflater.ok()) {
        fail(6);
        archive.cancelWriting();
        return false;
    }
    std::vector<char> buffer(ChunkSize);
    std::vector<unsigned char> packed(ChunkSize);
    qint64 bytesDone = 0;
    bool ok = true;

    // One data block from a device: chunks of at most 16,384 bytes, then the terminator.
    const auto writeBlock = [&](QIODevice& in, const QString& name) {
        QByteArray out = kMarkerCurrent;
        archive.write(out);
        while (m_continue) {
            const qint64 got = in.read(buffer.data(), ChunkSize);
            if (got < 0) {
                fail(1, name);
                return false;
            }
            if (got == 0)
                break;
            const int length = deflater.deflateChunk(buffer.data(), int(got), packed.data());
            if (length < 0) {
                fail(6, name);
                return false;
            }
            // The length and the chunk go out as they are: no copy per chunk.
            char lengthBytes[4];
            qToLittleEndian(length > 0 ? qint32(length) : -qint32(got), lengthBytes);
            archive.write(lengthBytes, 4);
            if (length > 0)
                archive.write(reinterpret_cast<const char*>(packed.data()), length);
            else
                archive.write(buffer.data(), got);
            bytesDone += got;
            if (OnProgress && !OnProgress(name, percentOf(bytesDone, TotalSize)))
                m_continue = false;
        }
        out.clear();
        putInt(out, 0);
        archive.write(out);
        return true;
    };
    const auto writeEntryHead = [&](const QByteArray& name, qint32 date) {
        QByteArray out;
        putInt(out, qint32(name.size()));
        out += name;
        putInt(out, date);
        archive.write(out);
    };

    if (SaveFileID) {
        writeEntryHead(kFileList, DosDateTime(QDateTime::currentDateTime()));
        QByteArray copy = list;
        QBuffer device(&copy);
        device.open(QIODevice::ReadOnly);
        ok = writeBlock(device, QString());
    }
    for (const Item& item : items) {
        if (!ok || !m_continue)
            break;
        // The very file that was checked: one put in its place since then is named.
        HeldFolders::File opened = held.readFile(item.relative);
        if (opened.fd >= 0 &&
            (opened.info.st_dev != item.info.st_dev || opened.info.st_ino != item.info.st_ino)) {
            ::close(opened.fd);
            opened.fd = -1;
            opened.refused = QStringLiteral("another file was put in its place during the backup");
        }
        if (opened.fd < 0) {
            notTaken(item.path, opened);
            ok = false;
            break;
        }
        QFile file;
        file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
        writeEntryHead(item.stored, DosDateTime(modified(opened.info)));
        ok = writeBlock(file, QDir::toNativeSeparators(item.path));
        if (ok)
            ++FilesDone;
    }
    if (ok && m_continue) {
        QByteArray end;
        putInt(end, 0);
        archive.write(end);
        if (!archive.commit()) {
            fail(4, archive.errorString());
            ok = false;
        }
    } else {
        archive.cancelWriting();
        ok = false;
    }
    if (OnProgress)
        OnProgress(QString(), 100);
    return ok && m_continue;
}

// --- reading -----------------------------------------------------------------------------

bool TBackupFile::walk(const QString& archivePath, Walk& walk)
{
    ArchiveReader reader(archivePath);
    if (const QString cause = reader.open(); !cause.isEmpty()) {
        fail(3, QDir::toNativeSeparators(archivePath) + QStringLiteral(": ") + cause);
        return false;
    }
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
        if (marker == kMarkerCurrent) {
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
        } else if (marker == kMarkerOld) {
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
        if (titleLength < 0 || titleLength > kMaxNameLength)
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
        bool first = true;
        for (;;) {
            const qint32 nameLength = reader.readInt();
            if (nameLength == 0) {
                endEntry();
                break;
            }
            if (nameLength < 0 || nameLength > kMaxNameLength)
                throw EDamaged{QStringLiteral("An entry has a wrong name length")};
            const QByteArray name = reader.readBytes(nameLength);
            if (name.startsWith(kNextDisk)) {
                const QByteArray digits = name.mid(kNextDisk.size());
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
            if (name == kFileList) {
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
            const QString stored = decodeName(name);
            if (!IsSafeStoredName(stored))
                throw EDamaged{QStringLiteral("The entry ") + stored +
                               QStringLiteral(" does not name a file inside the folder")};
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
    bool ok = QFileInfo::exists(archivePath) && walk(archivePath, check);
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

QString TBackupFile::OtherUsersRefusal()
{
    return QStringLiteral("The archive cannot be restored while other users are using "
                          "Quillary.\r\nHave these users exit Quillary and try again");
}

QString TBackupFile::StationsRefusal(const StationsLoggedIn& loggedIn)
{
    if (loggedIn.count >= 0)
        return OtherUsersRefusal();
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
    if (!QFileInfo::exists(archivePath))
        return false;
    m_busy = true;
    const auto idle = qScopeGuard([this] { m_busy = false; });

    // Refused as the start refuses the folder, before the archive is read.
    if (refusedForARestore(destinationFolder))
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
            names << QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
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
                OnNotRestored(notHeld(
                    QDir(destinationFolder)
                        .filePath(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')))));
    }

    if (!QDir().mkpath(destinationFolder)) {
        failWriting(QDir::toNativeSeparators(destinationFolder) +
                    QStringLiteral(": the folder cannot be made"));
        return false;
    }
    const QString destination = QFileInfo(destinationFolder).absoluteFilePath();
    HeldFolders folder;
    if (const QString cause = folder.open(destination); !cause.isEmpty()) {
        failWriting(QDir::toNativeSeparators(destination) + QStringLiteral(": ") + cause);
        return false;
    }
    const std::unique_ptr<FileInUseLock> lock = RestoreTransaction::LockAlone(folder);
    if (lock->lockFileFailed()) {
        failWriting(QDir::toNativeSeparators(lock->fileName()) + QStringLiteral(": ") +
                    lock->errorString());
        return false;
    }
    // A start or a backup checks the folder: it is not replaced under them.
    if (lock->onlyShared()) {
        refuse(QStringLiteral("The archive cannot be restored into ") + folder.shown() +
               QStringLiteral(" while ") + RestoreTransaction::CheckingWords() +
               QStringLiteral(".\r\nTry again when it is done"));
        return false;
    }
    if (!lock->held()) {
        failWriting(folder.shown() +
                    (lock->inUse() ? QStringLiteral(": another restore into this folder is running")
                                   : QStringLiteral(": the folder cannot be written: ") +
                                         lock->errorString()));
        return false;
    }
    // A station that logged in since the click would have its files replaced under it.
    if (const StationsLoggedIn loggedIn = LoggedStations ? LoggedStations() : StationsLoggedIn();
        loggedIn.count != 0) {
        refuse(StationsRefusal(loggedIn));
        return false;
    }
    try {
        if (const QString left =
                RestoreTransaction::RecoverLocked(folder, nullptr, StopAfterChange);
            !left.isEmpty()) {
            // The same words as the start's: what is left of an earlier restore keeps this one
            // out.
            refuse(left);
            return false;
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
    RestoreTransaction run(folder, StopAfterChange);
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

    bool ok = true;
    try {
        run.plan(entries, decide, OnNotRestored);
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
            if (index >= names.size() ||
                QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')) != names[index] ||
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
    if (const StationsLoggedIn loggedIn = LoggedStations ? LoggedStations() : StationsLoggedIn();
        loggedIn.count != 0) {
        refuse(StationsRefusal(loggedIn));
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
            else if (query.exec(QStringLiteral("SELECT COUNT(*) FROM ActiveUsers")) && query.next())
                loggedIn.count = query.value(0).toInt();
            else
                error = query.lastError();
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

#include "BackupArchive.h"

#include "platform/FileInUseLock.h"
#include "platform/UserName.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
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

// The volumes of an archive read one after the other.
class ArchiveReader
{
public:
    explicit ArchiveReader(const QString& path) : m_path(path), m_file(path) {}
    bool open() { return m_file.open(QIODevice::ReadOnly); }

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
        m_file.setFileName(next);
        if (!m_file.open(QIODevice::ReadOnly))
            throw EDamaged{QStringLiteral("The volume ") + QDir::toNativeSeparators(next) +
                           QStringLiteral(" is missing; the volumes of an archive must lie in "
                                          "one folder")};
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
    QByteArray fileList;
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
    if (name.isEmpty() || name.startsWith(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/')))
        return false;
    if (name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return false;
    const QStringList parts =
        QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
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

    // The names stored: relative to the source folder, "\" between folders, case kept.
    struct Item
    {
        QString path;
        QByteArray stored;
    };
    std::vector<Item> items;
    bool skipped = false;
    for (const QString& file : files) {
        const QFileInfo info(source.absoluteFilePath(file));
        if (info.absoluteFilePath() == archiveFull)
            continue;
        const QString relative = source.relativeFilePath(info.absoluteFilePath());
        if (relative.contains(QLatin1Char('\\')) || !IsSafeStoredName(relative)) {
            fail(1, QDir::toNativeSeparators(info.absoluteFilePath()));
            skipped = true;
            continue;
        }
        QString stored = relative;
        items.push_back({info.absoluteFilePath(),
                         stored.replace(QLatin1Char('/'), QLatin1Char('\\')).toUtf8()});
    }
    FileCount = qint32(items.size());
    TotalSize = 0;
    QByteArray list;
    for (const Item& item : items) {
        const QFileInfo info(item.path);
        if (!info.exists())
            continue;
        TotalSize += info.size();
        if (SaveFileID)
            list += item.stored + '\t' + QByteArray::number(DosDateTime(info.lastModified())) +
                    '=' + QByteArray::number(info.size()) + "\r\n";
    }
    TotalSize += list.size();
    if (OnProgress && !OnProgress(QString(), 0))
        m_continue = false;

    QSaveFile archive(archivePath);
    archive.setDirectWriteFallback(false);
    if (!archive.open(QIODevice::WriteOnly)) {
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
        QFile file(item.path);
        if (!file.exists())
            continue;
        if (!file.open(QIODevice::ReadOnly)) {
            // Reported and left out; the run goes on but does not count as successful.
            fail(1, QDir::toNativeSeparators(item.path));
            skipped = true;
            continue;
        }
        writeEntryHead(item.stored, DosDateTime(QFileInfo(file).lastModified()));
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
    return ok && m_continue && !skipped;
}

// --- reading -----------------------------------------------------------------------------

bool TBackupFile::walk(const QString& archivePath, Walk& walk)
{
    ArchiveReader reader(archivePath);
    if (!reader.open()) {
        fail(3, QDir::toNativeSeparators(archivePath));
        return false;
    }
    std::vector<unsigned char> out(OldBlockSize);
    std::vector<unsigned char> oldBlock(OldBlockMax);
    Inflater inflater;
    qint64 bytesDone = 0;

    // Decodes one data block into the device (nullptr: checks it only), refusing more than
    // limit bytes when a limit is given.
    const auto decodeBlock = [&](QIODevice* to, const QString& name, qint64 limit = -1) {
        const QByteArray marker = reader.readBytes(4);
        qint64 decoded = 0;
        const auto put = [&](const char* bytes, qint64 n) {
            decoded += n;
            if (limit >= 0 && decoded > limit)
                throw EDamaged{QStringLiteral("The file list is larger than the header declares")};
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
            if (nameLength == 0)
                break;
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
            const qint32 date = reader.readInt();
            if (name == kFileList) {
                // The list is kept only for the display, and never beyond what the header
                // declares; a restore or a check walks it without keeping it.
                const bool keep = first && walk.readListOnly;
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
            current = walk.begin ? walk.begin(stored, date) : nullptr;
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
    const bool ok = QFileInfo::exists(archivePath) && walk(archivePath, check);
    m_busy = false;
    if (OnProgress)
        OnProgress(QString(), 100);
    return ok && ErrorCode == 0 && m_continue;
}

// --- restoring ---------------------------------------------------------------------------

namespace {

const QString kJournalName = QStringLiteral(".qyrestore.journal");
// The lock is held by the kernel on this name with ".lck", so a killed restore leaves no lock
// that counts, on this station or another.
const QString kLockStem = QStringLiteral(".qyrestore");
const QString kScratchPrefix = QStringLiteral(".qyrestore-");
const QByteArray kJournalHead("QY2010 RESTORE JOURNAL 1");
// The journal of a restore still writing its temporary files: the folders it made and the
// temporary files it made so far, each named before it is made.
const QByteArray kPendingHead("QY2010 RESTORE FOLDERS 1");
// The journal of a restore whose files are all in place: only the files it replaced are left
// to remove.
const QByteArray kDoneHead("QY2010 RESTORE DONE 1");
// A journal is a few lines per file of the folder; anything larger is not one.
constexpr qint64 kJournalLimit = 64ll * 1024 * 1024;

// One file of a restore on its way into place; paths relative to the folder, "/" between parts.
struct Placing
{
    QString temp;
    QString target;
    QString aside;       // where the file it replaces waits until the restore is done; empty: none
    QByteArray replaced; // the file system's identity of the file it replaces: only that file
                         // is ever put back or removed from where it waits
};

// What a restore changes in its folder, in order, so that it can be put back.
struct Journal
{
    QStringList folders; // made by the restore, parents first
    std::vector<Placing> files;
    enum class Stage {
        writing,  // no file is renamed yet, the files are scratch only
        renaming, // the files take their places, the replaced ones kept aside
        done,     // every file is in place: the replaced ones are left to remove
    } stage = Stage::writing;
};

// A test stops the restore here, and nothing after it runs, as if the process were killed.
struct EStopped
{
};

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// The path and the system's cause of the last call that failed.
QString failedAt(const QString& path)
{
    const int error = errno;
    return shown(path) + QStringLiteral(": ") + systemText(error);
}

bool renameFile(const QString& from, const QString& to)
{
    // rename() of the platform replaces the target in one step, and follows no link.
    return std::rename(encoded(from).constData(), encoded(to).constData()) == 0;
}

// Renames a file to a name where nothing may stand: false with EEXIST when something does. A
// file system that cannot refuse in the same step (some shares) is asked just before.
bool renameToNewName(const QString& from, const QString& to)
{
    const QByteArray source = encoded(from);
    const QByteArray target = encoded(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat there = {};
    if (::lstat(target.constData(), &there) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(source.constData(), target.constData()) == 0;
}

// Whether anything is at the path, a link included; a link is not followed.
bool present(const QString& path)
{
    struct stat info = {};
    return ::lstat(encoded(path).constData(), &info) == 0;
}

// The file system's identity of what is at the path, a link not followed; empty when nothing is.
QByteArray identityOf(const QString& path, bool followLink = false)
{
    struct stat info = {};
    const QByteArray name = encoded(path);
    if ((followLink ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info)) != 0)
        return QByteArray();
    return QByteArray::number(quint64(info.st_dev)) + ':' +
           QByteArray::number(quint64(info.st_ino));
}

// The folder part of a path relative to the restore's folder; empty for the folder itself.
QString folderOf(const QString& relative)
{
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : relative.left(slash);
}

// Whether the process holds a capability of the superuser.
bool hasCapability(int capability)
{
    __user_cap_header_struct header{.version = _LINUX_CAPABILITY_VERSION_3, .pid = 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    return (data[CAP_TO_INDEX(capability)].effective & CAP_TO_MASK(capability)) != 0;
}

// The name of a user, as a warning names the owner of a file.
QString userName(uid_t user)
{
    const QString name = UserName::nameOf(user);
    return name.isEmpty() ? QStringLiteral("user %1").arg(user) : name;
}

// A file written through its descriptor alone. A write that fails names the system's cause,
// also when the disk fills up part-way through it.
class SystemFile : public QIODevice
{
public:
    ~SystemFile() override { close(); }
    bool openDescriptor(int fd)
    {
        m_fd = fd;
        return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    int handle() const { return m_fd; }
    void close() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        QIODevice::close();
    }
    // Sets the date (a damaged one leaves the file's own), makes the bytes durable and closes:
    // empty when all of it worked, else the cause in the system's words.
    QString finish(qint32 dosDate)
    {
        const QDateTime when = TBackupFile::FromDosDateTime(dosDate);
        if (when.isValid()) {
            const timespec times[2] = {{.tv_sec = 0, .tv_nsec = UTIME_OMIT},
                                       {.tv_sec = time_t(when.toSecsSinceEpoch()), .tv_nsec = 0}};
            (void)!::futimens(m_fd, times);
        }
        QString cause;
        if (::fsync(m_fd) != 0)
            cause = systemText(errno);
        const int fd = m_fd;
        m_fd = -1;
        QIODevice::close();
        if (::close(fd) != 0 && cause.isEmpty())
            cause = systemText(errno);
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
                setErrorString(systemText(n < 0 ? errno : ENOSPC));
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    int m_fd = -1;
};

// Makes a new file at the path, never following a link, for its owner alone: no one reads the
// bytes of a file meant for them alone while they are written. Empty when it is open, else the
// cause in the system's words.
QString makeFile(SystemFile& file, const QString& path)
{
    const int fd = ::open(encoded(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return systemText(errno);
    file.openDescriptor(fd);
    return QString();
}

// A stem of a scratch file in the folder, of a short name of its own so that its length never
// depends on the target's; it names the temporary file (".tmp") and the place where the replaced
// file waits (".old").
QString newScratchStem(const QString& folder)
{
    for (;;) {
        const QString stem =
            kScratchPrefix + QString::number(QRandomGenerator::system()->generate64(), 16);
        if (!present(folder + QLatin1Char('/') + stem + QStringLiteral(".tmp")) &&
            !present(folder + QLatin1Char('/') + stem + QStringLiteral(".old")))
            return stem;
    }
}

QByteArray encodePath(const QString& path)
{
    return path.isEmpty() ? QByteArray("*") : path.toUtf8().toPercentEncoding("/");
}

// Empty when the journal is in place, else the cause in the system's words.
QString writeJournal(const QDir& folder, const Journal& journal)
{
    // The folder's identity in the head: a journal moved into another folder is not its own.
    const QByteArray heads[] = {kPendingHead, kJournalHead, kDoneHead};
    QByteArray text = heads[int(journal.stage)] + ' ' + identityOf(folder.path(), true) + '\n';
    for (const QString& made : journal.folders)
        text += "D " + encodePath(made) + '\n';
    for (const Placing& placing : journal.files)
        text += "F " + encodePath(placing.temp) + ' ' + encodePath(placing.target) + ' ' +
                encodePath(placing.aside) + ' ' +
                (placing.replaced.isEmpty() ? QByteArray("*") : placing.replaced) + '\n';
    // Written beside its name first and renamed over it, so the journal is always whole. The
    // draft's name is new each time: no name another user made beforehand can stand in its way.
    const QString draft = folder.filePath(newScratchStem(folder.path()) + QStringLiteral(".jnl"));
    SystemFile file;
    if (const QString cause = makeFile(file, draft); !cause.isEmpty())
        return cause;

    QString cause = file.write(text) == text.size()
                        ? file.finish(TBackupFile::DosDateTime(QDateTime::currentDateTime()))
                        : file.errorString();
    if (cause.isEmpty() && !renameFile(draft, folder.filePath(kJournalName)))
        cause = systemText(errno);
    if (!cause.isEmpty()) {
        file.close();
        ::unlink(encoded(draft).constData());
    }
    return cause;
}

// What stands at the journal's name.
struct JournalFound
{
    enum class Kind { absent, ours, anotherUsers, refused } kind = Kind::absent;
    QString detail; // the other user's name, or why the journal is refused
};

// Reads the journal of a restore cut short. It is outside input: only a plain file that the
// user who runs this wrote is read, the superuser's runs included, and a journal names only
// places below its folder, scratch files by their own names, each beside its target.
JournalFound readJournal(const QDir& folder, Journal& journal)
{
    using Kind = JournalFound::Kind;
    const QByteArray path = encoded(folder.filePath(kJournalName));
    struct stat named = {};
    // A name that cannot be looked at holds no journal that could be acted on.
    if (::lstat(path.constData(), &named) != 0)
        return JournalFound{};
    if (!S_ISREG(named.st_mode)) {
        const QString made = named.st_uid == ::geteuid()
                                 ? QString()
                                 : QStringLiteral(" made by ") + userName(named.st_uid);
        return {Kind::refused, (S_ISLNK(named.st_mode) ? QStringLiteral("a link")
                                                       : QStringLiteral("something not a file")) +
                                   made + QStringLiteral(" stands in its place; remove it")};
    }
    if (named.st_uid != ::geteuid())
        return {Kind::anotherUsers, userName(named.st_uid)};
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const int openError = errno;
    const auto closeJournal = qScopeGuard([fd] {
        if (fd >= 0)
            ::close(fd);
    });
    struct stat opened = {};
    if (fd < 0 && openError != ELOOP)
        return {Kind::refused, systemText(openError)};
    if (fd < 0 || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))
        return {Kind::refused, QStringLiteral("it is not a plain file; remove it")};
    if (opened.st_uid != ::geteuid())
        return {Kind::anotherUsers, userName(opened.st_uid)};
    if (opened.st_nlink != 1 || opened.st_size > kJournalLimit)
        return {Kind::refused, QStringLiteral("it is not a restore's journal")};
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly))
        return {Kind::refused, file.errorString()};
    const QList<QByteArray> lines = file.read(kJournalLimit).split('\n');
    const JournalFound damaged{Kind::refused, QStringLiteral("it is damaged")};
    const QList<QByteArray> head = lines.isEmpty() ? QList<QByteArray>() : lines[0].split(' ');
    const QByteArray kind = head.mid(0, head.size() - 1).join(' ');
    if (head.size() < 2 || (kind != kJournalHead && kind != kPendingHead && kind != kDoneHead))
        return damaged;
    if (head.constLast() != identityOf(folder.path(), true))
        return {Kind::refused, QStringLiteral("it was written for another folder")};
    journal.stage = kind == kPendingHead ? Journal::Stage::writing
                    : kind == kDoneHead  ? Journal::Stage::done
                                         : Journal::Stage::renaming;
    const auto decode = [](const QByteArray& part, bool scratch, QString& path) {
        if (part == "*") {
            path.clear();
            return scratch;
        }
        path = QString::fromUtf8(QByteArray::fromPercentEncoding(part));
        return TBackupFile::IsSafeStoredName(path) &&
               (!scratch || QFileInfo(path).fileName().startsWith(kScratchPrefix));
    };
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> parts = lines[i].split(' ');
        if (parts.size() == 2 && parts[0] == "D") {
            QString made;
            if (!decode(parts[1], false, made))
                return damaged;
            journal.folders << made;
        } else if (parts.size() == 5 && parts[0] == "F") {
            Placing placing;
            if (!decode(parts[1], true, placing.temp) || placing.temp.isEmpty() ||
                !decode(parts[2], false, placing.target) || !decode(parts[3], true, placing.aside))
                return damaged;
            if (parts[4] != "*")
                placing.replaced = parts[4];
            // A restore keeps its scratch files beside their targets: a file is never moved
            // from one folder into another.
            const QString where = folderOf(placing.target);
            if (folderOf(placing.temp) != where ||
                (!placing.aside.isEmpty() && folderOf(placing.aside) != where))
                return damaged;
            journal.files.push_back(placing);
        } else if (!lines[i].isEmpty()) {
            return damaged;
        }
    }
    return {Kind::ours, QString()};
}

// Whether the folders on the way to a path below the folder (relative, "/" between parts) are
// real folders: empty when they are, else which one is not and why. A link on the way is never
// followed, wherever it leads, since another user may have swapped it in for a folder. The
// missing ones are added to missing when it is given.
QString strayFolder(const QDir& folder, const QString& relative, QStringList* missing = nullptr)
{
    const QStringList parts = relative.split(QLatin1Char('/'));
    QString path = folder.path();
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        path += QLatin1Char('/') + parts[i];
        if (!present(path)) {
            if (missing)
                *missing << path;
            continue;
        }
        const QFileInfo info(path);
        if (info.isSymLink())
            return shown(path) + QStringLiteral(" is a link, not a folder");
        if (!info.isDir())
            return shown(path) + QStringLiteral(" is a file, not a folder");
    }
    return QString();
}

// Puts the folder back as the restore found it, whatever step it reached: each replaced file
// back in its place, each new file and scratch file removed, the folders it made removed, then
// the journal. A restore that was done only loses the files it replaced. Running it again after
// an interrupted undo finishes it. Every change that fails is given back with its path and
// cause, and the journal is then kept for the next try.
QStringList undoRestore(const QDir& folder, const Journal& journal)
{
    QStringList failed;
    const auto remove = [&failed](const QString& path) {
        if (::unlink(encoded(path).constData()) != 0 && errno != ENOENT)
            failed << failedAt(path);
    };
    for (auto placing = journal.files.rbegin(); placing != journal.files.rend(); ++placing) {
        const QString temp = folder.filePath(placing->temp);
        const QString target = folder.filePath(placing->target);
        const QString aside =
            placing->aside.isEmpty() ? QString() : folder.filePath(placing->aside);
        // Only the file that was put aside is acted on, not one another user put at its name.
        const bool asideLeft = !aside.isEmpty() && identityOf(aside) == placing->replaced;
        if (journal.stage == Journal::Stage::done) {
            if (asideLeft)
                remove(aside);
            continue;
        }
        const bool tempLeft = present(temp);
        if (journal.stage == Journal::Stage::writing) {
            // Still writing: nothing stands in a target's place yet, whatever is there now.
        } else if (!aside.isEmpty()) {
            if (identityOf(target) == placing->replaced || (!asideLeft && tempLeft)) {
                // Not reached yet: the file is still in its place, or another program saved it
                // anew meanwhile, which the restore then refused to replace.
            } else if (!asideLeft) {
                failed << shown(target) +
                              QStringLiteral(": the file it replaced is not where the restore "
                                             "put it: ") +
                              shown(aside);
            } else if (!renameFile(aside, target)) {
                failed << failedAt(target);
            }
        } else if (!tempLeft && present(target)) {
            remove(target); // a new file had taken its place
        }
        if (tempLeft)
            remove(temp);
    }
    for (auto made = journal.folders.crbegin(); made != journal.folders.crend(); ++made) {
        const QString path = folder.filePath(*made);
        if (journal.stage != Journal::Stage::done && ::rmdir(encoded(path).constData()) != 0 &&
            errno != ENOENT)
            failed << failedAt(path);
    }
    if (failed.isEmpty())
        remove(folder.filePath(kJournalName));
    return failed;
}

QString cutShort(const QString& folder)
{
    return QStringLiteral("A restore of the data folder ") + shown(folder) +
           QStringLiteral(" was cut short");
}

// What keeps a journal that is not this user's own from being undone, as the warning says it;
// empty when there is none.
QString leftBehind(const QDir& folder, const JournalFound& found)
{
    const QString journalPath = shown(folder.filePath(kJournalName));
    switch (found.kind) {
    case JournalFound::Kind::absent:
    case JournalFound::Kind::ours:
        break;
    case JournalFound::Kind::anotherUsers:
        // Its files may be that user's alone; only that user's start can put them back.
        return cutShort(folder.path()) + QStringLiteral(" by ") + found.detail +
               QStringLiteral("; it is undone at ") + found.detail +
               QStringLiteral("'s next start, and no restore into the folder can run until "
                              "then: ") +
               journalPath;
    case JournalFound::Kind::refused:
        return cutShort(folder.path()) + QStringLiteral(" and cannot be undone: ") + journalPath +
               QStringLiteral(": ") + found.detail;
    }
    return QString();
}

// With the folder's lock held: undoes a restore of this user that its journal shows unfinished.
// Empty when nothing is left to undo, else the warning that says what is left and why.
QString recoverLocked(const QDir& folder)
{
    Journal journal;
    const JournalFound found = readJournal(folder, journal);
    if (found.kind != JournalFound::Kind::ours)
        return leftBehind(folder, found);
    const QString journalPath = shown(folder.filePath(kJournalName));
    // A journal is undone only through real folders inside the folder: a link planted in it
    // would carry the undo's removals and renames elsewhere.
    QStringList paths = journal.folders;
    for (const Placing& placing : journal.files)
        paths << placing.temp << placing.target << placing.aside;
    for (const QString& path : paths)
        if (!path.isEmpty())
            if (const QString stray = strayFolder(folder, path); !stray.isEmpty())
                return cutShort(folder.path()) + QStringLiteral(" and cannot be undone: ") +
                       journalPath + QStringLiteral(": ") + stray;
    const QStringList failed = undoRestore(folder, journal);
    if (failed.isEmpty())
        return QString();
    return cutShort(folder.path()) +
           QStringLiteral(" and could not be wholly undone; it is tried again at the next "
                          "start: ") +
           failed.join(QStringLiteral("; "));
}

// Whether the system lets this process do what mode asks at the path. Its answer weighs what
// the permission bits cannot tell: access-control entries, a share's rules, the superuser.
bool systemAllows(const QString& path, int mode)
{
    return ::euidaccess(encoded(path).constData(), mode) == 0;
}

// A file or folder without write permission for anyone is kept read-only: nothing is replaced
// in it or written into it, not even by the superuser.
bool keptReadOnly(const struct stat& info)
{
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Whether the user may put a file at the target, through its nearest existing folder.
bool mayPlace(const QString& folder, const QString& target, bool exists)
{
    struct stat where = {};
    struct stat file = {};
    if (::stat(encoded(folder).constData(), &where) != 0 || keptReadOnly(where) ||
        !systemAllows(folder, W_OK | X_OK))
        return false;
    if (!exists)
        return true;
    if (::stat(encoded(target).constData(), &file) != 0 || keptReadOnly(file) ||
        !systemAllows(target, W_OK))
        return false;
    // In a sticky folder the system lets only the owner of the file or of the folder replace
    // the file, or a process that acts as any owner.
    return !(where.st_mode & S_ISVTX) || file.st_uid == ::geteuid() ||
           where.st_uid == ::geteuid() || hasCapability(CAP_FOWNER);
}

// The file that replaces another takes what the other had, as far as the system lets the user
// give it (the superuser owner and group, a user the group when a member of it), then its mode
// and access-control list, so whoever could open the file before can open it again; a group it
// cannot keep takes nothing of the old group's access. The
// set-id bits stay behind: a file from an archive never runs as another user.
void takeOwnerAndMode(int fd, const QString& replaced, const struct stat& old)
{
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
    const char* aclName = "system.posix_acl_access";
    const QByteArray path = encoded(replaced);
    const ssize_t size = ::getxattr(path.constData(), aclName, nullptr, 0);
    if (size <= 0)
        return;
    QByteArray acl(size, Qt::Uninitialized);
    const ssize_t got = ::getxattr(path.constData(), aclName, acl.data(), size_t(acl.size()));
    if (got > 0)
        (void)!::fsetxattr(fd, aclName, acl.constData(), size_t(got), 0);
}

// A file or folder that the restore adds is for the users of the folder it stands in: the
// superuser's restore gives it that folder's owner and group, so the folder's owner can open
// it; the group is the folder's as the system gives it otherwise.
void takeFolderOwner(int fd, const QString& folder)
{
    struct stat where = {};
    if (hasCapability(CAP_CHOWN) && ::stat(encoded(folder).constData(), &where) == 0)
        (void)!::fchown(fd, where.st_uid, where.st_gid);
}

} // namespace

QString TBackupFile::RecoverInterruptedRestore(const QString& folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return QString();
    const FileInUseLock lock(dir.filePath(kLockStem));
    if (lock.held())
        return recoverLocked(dir);
    // Without the lock a journal is only named: another user's, or one that must wait.
    Journal unread;
    const JournalFound found = readJournal(dir, unread);
    if (found.kind == JournalFound::Kind::absent || found.kind == JournalFound::Kind::refused)
        return leftBehind(dir, found);
    // A restore that another process runs now, or one left cut short while someone holds the
    // lock: either way the folder is not whole yet.
    if (lock.inUse())
        return QStringLiteral("A restore into the data folder ") + shown(dir.path()) +
               (found.kind == JournalFound::Kind::anotherUsers
                    ? QStringLiteral(" by ") + found.detail
                    : QString()) +
               QStringLiteral(" is running, or was cut short and cannot be undone while another "
                              "process holds its lock: ") +
               shown(lock.fileName());
    if (found.kind == JournalFound::Kind::anotherUsers)
        return leftBehind(dir, found);
    return cutShort(dir.path()) + QStringLiteral(" and cannot be undone now: ") +
           shown(lock.fileName()) + QStringLiteral(": ") + lock.errorString();
}

bool TBackupFile::Restore(const QString& archivePath, const QString& destinationFolder)
{
    ErrorCode = 0;
    ErrorText.clear();
    FilesDone = 0;
    m_continue = true;
    if (!QFileInfo::exists(archivePath))
        return false;
    m_busy = true;
    const auto idle = qScopeGuard([this] { m_busy = false; });

    // First the whole archive is checked, so that a damaged one writes nothing.
    {
        const auto progress = OnProgress;
        OnProgress = [&progress](const QString& name, int percent) {
            return !progress || progress(name, percent / 2);
        };
        Walk check;
        const bool whole = walk(archivePath, check);
        OnProgress = progress;
        if (!whole || !m_continue)
            return false;
    }

    if (!QDir().mkpath(destinationFolder)) {
        failWriting(shown(destinationFolder) + QStringLiteral(": the folder cannot be made"));
        return false;
    }
    const QDir destination(QFileInfo(destinationFolder).absoluteFilePath());
    const FileInUseLock lock(destination.filePath(kLockStem));
    if (lock.lockFileFailed()) {
        failWriting(shown(lock.fileName()) + QStringLiteral(": ") + lock.errorString());
        return false;
    }
    if (!lock.held()) {
        failWriting(shown(destination.path()) +
                    (lock.inUse() ? QStringLiteral(": another restore into this folder is running")
                                  : QStringLiteral(": the folder cannot be written: ") +
                                        lock.errorString()));
        return false;
    }
    if (const QString left = recoverLocked(destination); !left.isEmpty()) {
        // The same words as the start's: what is left of an earlier restore keeps this one out.
        ErrorCode = 1;
        ErrorText = left;
        if (OnError)
            OnError(ErrorCode, ErrorText);
        return false;
    }
    try {
        return restoreInto(archivePath, destination);
    } catch (const EStopped&) {
        return false;
    }
}

bool TBackupFile::restoreInto(const QString& archivePath, const QDir& destination)
{
    const long nameMax =
        std::max(1L, ::pathconf(encoded(destination.path()).constData(), _PC_NAME_MAX));

    // Each change to the names in the folder, where a test may stop the run as a kill would.
    int changes = 0;
    const auto changed = [&] {
        ++changes;
        if (StopAfterChange && StopAfterChange(changes))
            throw EStopped{};
    };
    Journal journal;
    SystemFile current; // the one file open at a time: the one being written
    qint32 currentDate = 0;
    Walk write;
    const auto finishCurrent = [&] {
        if (!current.isOpen())
            return;
        const QString cause = current.finish(currentDate);
        if (!cause.isEmpty())
            throw ETarget{write.writing + QStringLiteral(": ") + cause};
    };
    // Writes the journal at a stage: empty when it is on disk, else why not, and the journal
    // then keeps the stage the disk still holds.
    const auto journalAt = [&](Journal::Stage stage) {
        const Journal::Stage was = journal.stage;
        journal.stage = stage;
        const QString cause = writeJournal(destination, journal);
        if (cause.isEmpty())
            return QString();
        journal.stage = was;
        return shown(destination.filePath(kJournalName)) +
               QStringLiteral(": the restore's journal cannot be written: ") + cause;
    };
    // Every reason a target cannot take its file is found here, before anything is renamed; the
    // folders it still lacks are given back.
    const auto checkTarget = [&](const QString& relative, const QString& target) {
        const QString where = shown(target) + QStringLiteral(": ");
        const QStringList parts = relative.split(QLatin1Char('/'));
        for (const QString& part : parts) {
            if (part.startsWith(QStringLiteral(".qyrestore")))
                throw ETarget{where +
                              QStringLiteral("the name is kept for the restore's own files")};
            if (encoded(part).size() > nameMax)
                throw ETarget{where +
                              QStringLiteral("the name is longer than the file system takes")};
        }
        if (encoded(target).size() >= PATH_MAX)
            throw ETarget{where + QStringLiteral("the path is longer than the file system takes")};
        QString under;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            under += (under.isEmpty() ? QString() : QStringLiteral("/")) + parts[i];
            for (const Placing& placing : journal.files)
                if (placing.target == under)
                    throw ETarget{where + QStringLiteral("the archive also restores a file ") +
                                  shown(destination.filePath(under))};
        }
        QStringList missing;
        if (const QString stray = strayFolder(destination, relative, &missing); !stray.isEmpty())
            throw ETarget{where + stray};
        const QFileInfo existing(target);
        if (existing.isSymLink())
            throw ETarget{where + QStringLiteral("the file there is a link")};
        if (existing.isDir())
            throw ETarget{where + QStringLiteral("a folder of that name is in the way")};
        if (existing.exists() && !existing.isFile())
            throw ETarget{where + QStringLiteral("what is there is not a plain file")};
        return missing;
    };
    // A new folder has the access of a new file and the search bits, and keeps the group that
    // its parent passes on.
    const auto makeFolder = [&](const QString& folder, const QString& target) {
        const QByteArray path = encoded(folder);
        if (::mkdir(path.constData(), 0770) != 0)
            throw ETarget{shown(target) + QStringLiteral(": the folder ") + shown(folder) +
                          QStringLiteral(" cannot be made: ") + systemText(errno)};
        changed();
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat made = {};
        if (fd < 0 || ::fstat(fd, &made) != 0) {
            const QString cause = failedAt(folder);
            if (fd >= 0)
                ::close(fd);
            throw ETarget{shown(target) + QStringLiteral(": ") + cause};
        }
        takeFolderOwner(fd, QFileInfo(folder).absolutePath());
        (void)!::fchmod(fd, (made.st_mode & S_ISGID) | 0770);
        ::close(fd);
    };

    write.begin = [&](const QString& name, qint32 date) -> QIODevice* {
        finishCurrent();
        const QString relative = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString target = destination.filePath(relative);
        const QFileInfo existing(target);
        const qint32 existingDate = existing.exists() ? DosDateTime(existing.lastModified()) : 0;
        bool doRestore = true;
        switch (RestoreMode) {
        case TRestoreMode::rmAll:
            break;
        case TRestoreMode::rmNoOverwrite:
            doRestore = !existing.exists();
            break;
        case TRestoreMode::rmNewer:
            doRestore = !existing.exists() || existingDate < date;
            break;
        case TRestoreMode::rmExisting:
            doRestore = existing.exists();
            break;
        case TRestoreMode::rmExistingNewer:
            doRestore = existing.exists() && existingDate < date;
            break;
        }
        if (OnRestoreFile)
            OnRestoreFile(target, date, doRestore);
        if (!doRestore)
            return nullptr;
        const QStringList missing = checkTarget(relative, target);
        const QString nearest =
            missing.isEmpty() ? existing.absolutePath() : QFileInfo(missing[0]).absolutePath();
        if (!mayPlace(nearest, target, existing.exists())) {
            // Left as it is: no failure of the archive, so the rest is still restored.
            if (OnNotRestored)
                OnNotRestored(shown(target) + QStringLiteral(" not restored.  Access denied."));
            return nullptr;
        }
        // A file named twice: the later copy wins.
        const auto earlier =
            std::find_if(journal.files.begin(), journal.files.end(),
                         [&](const Placing& placing) { return placing.target == relative; });
        if (earlier != journal.files.end()) {
            const QString temp = destination.filePath(earlier->temp);
            if (::unlink(encoded(temp).constData()) != 0 && errno != ENOENT)
                throw ETarget{failedAt(temp)};
            journal.files.erase(earlier);
        }
        // Every folder and scratch file is named in the journal before it is made, so that a
        // killed run's next start removes it again, and nothing else.
        const QString folder = existing.absolutePath();
        const QString stem = newScratchStem(folder);
        const QString under = destination.relativeFilePath(folder);
        const QString prefix = under == QLatin1String(".") ? QString() : under + QLatin1Char('/');
        for (const QString& made : missing)
            journal.folders << destination.relativeFilePath(made);
        journal.files.push_back(
            {.temp = prefix + stem + QStringLiteral(".tmp"),
             .target = relative,
             .aside = existing.exists() ? prefix + stem + QStringLiteral(".old") : QString(),
             .replaced = existing.exists() ? identityOf(target) : QByteArray()});
        if (const QString failure = journalAt(journal.stage); !failure.isEmpty())
            throw ETarget{failure};
        for (const QString& made : missing)
            makeFolder(made, target);
        write.writing = shown(target);
        const QString temp = folder + QLatin1Char('/') + stem + QStringLiteral(".tmp");
        if (const QString cause = makeFile(current, temp); !cause.isEmpty())
            throw ETarget{write.writing + QStringLiteral(": ") + cause};
        struct stat old = {};
        if (::lstat(encoded(target).constData(), &old) == 0) {
            takeOwnerAndMode(current.handle(), target, old);
        } else {
            takeFolderOwner(current.handle(), folder);
            (void)!::fchmod(current.handle(), 0660);
        }
        currentDate = date;
        return &current;
    };
    // What the folder could not be put back to is said beside the failure that stopped the run.
    const auto undo = [&] {
        const QStringList failed = undoRestore(destination, journal);
        if (!failed.isEmpty() && OnError)
            OnError(ErrorCode,
                    QStringLiteral("The folder could not be wholly put back; it is tried again "
                                   "at the next start: ") +
                        failed.join(QStringLiteral("; ")));
    };
    bool ok = walk(archivePath, write) && m_continue;
    if (ok) {
        try {
            finishCurrent();
        } catch (const ETarget& target) {
            failWriting(target.what);
            ok = false;
        }
    }
    if (current.isOpen())
        current.close();
    if (!ok) {
        undo();
        return false;
    }
    const auto failAndUndo = [&](const QString& what) {
        failWriting(what);
        undo();
        FilesDone = 0;
        return false;
    };
    // Every file is whole: each takes its place, the one it replaces kept aside until the last
    // is in.
    if (const QString failure = journalAt(Journal::Stage::renaming); !failure.isEmpty())
        return failAndUndo(failure);
    for (const Placing& placing : journal.files) {
        const QString target = destination.filePath(placing.target);
        // Only the file that was checked is put aside; a file that took its name since, or one
        // that came where none was, is never replaced unseen.
        if (!placing.aside.isEmpty()) {
            if (identityOf(target) != placing.replaced)
                return failAndUndo(shown(target) +
                                   QStringLiteral(": the file changed while the restore ran"));
            if (!renameFile(target, destination.filePath(placing.aside)))
                return failAndUndo(failedAt(target));
            changed();
        }
        if (!renameToNewName(destination.filePath(placing.temp), target))
            return failAndUndo(errno == EEXIST
                                   ? shown(target) + QStringLiteral(": a file came in its place "
                                                                    "while the restore ran")
                                   : failedAt(target));
        changed();
        ++FilesDone;
    }
    // The journal that says so is the moment the restore is done; the files it replaced are
    // then removed, by the next start when this run is cut short.
    if (const QString failure = journalAt(Journal::Stage::done); !failure.isEmpty())
        return failAndUndo(failure);
    changed();
    // Every file is restored: what cannot be tidied now is said, and the next start tries again.
    if (const QStringList failed = undoRestore(destination, journal); !failed.isEmpty() && OnError)
        OnError(0, QStringLiteral("The files the restore replaced cannot all be removed yet; they "
                                  "are removed at the next start: ") +
                       failed.join(QStringLiteral("; ")));
    if (OnProgress)
        OnProgress(QString(), 100);
    return ErrorCode == 0 && m_continue;
}

int LoggedStationsIn(const QString& databaseFile)
{
    if (!QFileInfo::exists(databaseFile))
        return 0;
    const QString name = QStringLiteral("backup-sessions-") + databaseFile;
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databaseFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM ActiveUsers")) && query.next())
                count = query.value(0).toInt();
            else if (!db.tables().contains(QStringLiteral("ActiveUsers"), Qt::CaseInsensitive))
                count = 0;
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return count;
}

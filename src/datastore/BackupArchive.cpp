#include "BackupArchive.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QtEndian>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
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
    void nextVolume(const QByteArray& digits)
    {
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

    // Decodes one data block into the device (nullptr: checks it only).
    const auto decodeBlock = [&](QIODevice* to, const QString& name) {
        const QByteArray marker = reader.readBytes(4);
        const auto put = [&](const char* bytes, qint64 n) {
            if (to && to->write(bytes, n) != n)
                throw EDamaged{QStringLiteral("Cannot write ") + name};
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
                QByteArray text;
                QBuffer device(&text);
                device.open(QIODevice::WriteOnly);
                decodeBlock(&device, QString());
                if (first)
                    walk.fileList = text;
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
    const QDir destination(destinationFolder);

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

    struct Pending
    {
        std::unique_ptr<QTemporaryFile> file;
        QString target;
        qint32 date = 0;
    };
    std::vector<Pending> pending;
    const auto discard = [&pending] {
        for (Pending& item : pending)
            if (item.file)
                item.file->remove();
        pending.clear();
    };
    Walk write;
    write.begin = [&](const QString& name, qint32 date) -> QIODevice* {
        const QString target = destination.absoluteFilePath(
            QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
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
        if (existing.exists() && !existing.isWritable()) {
            fail(1, QDir::toNativeSeparators(target) +
                        QStringLiteral(" not restored.  Access denied."));
            return nullptr;
        }
        if (!QDir().mkpath(existing.absolutePath()))
            throw EDamaged{QStringLiteral("Cannot create the folder of ") +
                           QDir::toNativeSeparators(target)};
        auto file = std::make_unique<QTemporaryFile>(target + QStringLiteral(".XXXXXX.tmp"));
        file->setAutoRemove(false);
        if (!file->open())
            throw EDamaged{QStringLiteral("Cannot write ") + QDir::toNativeSeparators(target)};
        QIODevice* device = file.get();
        pending.push_back({std::move(file), target, date});
        return device;
    };
    const bool ok = walk(archivePath, write);
    if (!ok || !m_continue) {
        discard();
        return false;
    }
    // Every file is whole: each takes its place, with its archived date.
    for (Pending& item : pending) {
        QTemporaryFile& file = *item.file;
        const QDateTime when = FromDosDateTime(item.date);
        if (!file.flush()) {
            fail(1, QDir::toNativeSeparators(item.target));
            discard();
            return false;
        }
        file.setPermissions(QFileInfo::exists(item.target)
                                ? QFileInfo(item.target).permissions()
                                : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ReadGroup | QFileDevice::WriteGroup);
        file.close();
    }
    for (Pending& item : pending) {
        const QString temp = item.file->fileName();
        // rename() of the platform replaces the target in one step.
        if (std::rename(QFile::encodeName(temp).constData(),
                        QFile::encodeName(item.target).constData()) != 0) {
            fail(1, QDir::toNativeSeparators(item.target));
            discard();
            return false;
        }
        item.file.reset();
        QFile restored(item.target);
        if (restored.open(QIODevice::ReadWrite))
            restored.setFileTime(FromDosDateTime(item.date), QFileDevice::FileModificationTime);
        ++FilesDone;
    }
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

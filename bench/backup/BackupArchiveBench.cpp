#include "datastore/BackupArchive.h"
#include "datastore/FindFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

// A data folder of SQLite database files (200 MB by default) archived as a backup, and the same
// bytes deflated at the same level in one zlib stream, five times each in one run; prints the
// ratio's minimum, median and maximum.
//
// Then the restore's cost as the folder grows: archives of 2,000 and 6,000 small files restored
// over the same names, against writing those files safely by hand (a new file beside each,
// fsync, rename over it) in the same folders, three times each by default; prints the medians,
// the ratio to the hand-written files and how the restore grows with three times the files.
namespace {

const int MegaBytes = qEnvironmentVariableIntValue("BENCH_MB") > 0
                          ? qEnvironmentVariableIntValue("BENCH_MB")
                          : 200;
const int Runs = qEnvironmentVariableIntValue("BENCH_RUNS") > 0
                     ? qEnvironmentVariableIntValue("BENCH_RUNS")
                     : 5;
constexpr int Files = 4;

// One database of returns-like rows, about size bytes.
void makeDatabase(const QString& path, qint64 size, int seed)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), path);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        query.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        query.exec(QStringLiteral("CREATE TABLE T00A (Counter INTEGER PRIMARY KEY, TIN TEXT, "
                                  "Name1 TEXT, Street TEXT, City TEXT, State TEXT, Zip TEXT, "
                                  "Rents INTEGER, Federal INTEGER, Void INTEGER)"));
        query.exec(QStringLiteral("CREATE INDEX IX_TIN ON T00A (TIN)"));
        db.transaction();
        query.prepare(QStringLiteral("INSERT INTO T00A (TIN, Name1, Street, City, State, Zip, "
                                     "Rents, Federal, Void) VALUES (?,?,?,?,?,?,?,?,?)"));
        quint32 state = quint32(seed) * 2654435761u + 1;
        const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
        const char* cities[] = {"AKRON", "COLUMBUS", "DAYTON", "TOLEDO", "CLEVELAND"};
        for (qint64 written = 0; written < size; written += 90) {
            query.bindValue(0, QString::number(100000000 + next() % 900000000));
            query.bindValue(1, QStringLiteral("RECIPIENT %1 %2").arg(next() % 100000).arg(seed));
            query.bindValue(2, QStringLiteral("%1 MAIN ST").arg(next() % 10000));
            query.bindValue(3, QString::fromLatin1(cities[next() % 5]));
            query.bindValue(4, QStringLiteral("OH"));
            query.bindValue(5, QStringLiteral("44%1").arg(next() % 1000, 3, 10, QLatin1Char('0')));
            query.bindValue(6, qint64(next() % 5000000) * 100);
            query.bindValue(7, qint64(next() % 300) * 10000);
            query.bindValue(8, 0);
            query.exec();
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(path);
}

// The same files deflated in one stream at the archive's level, written to a file.
double plainRun(const QStringList& files, const QString& out)
{
    QElapsedTimer timer;
    timer.start();
    QFile target(out);
    target.open(QIODevice::WriteOnly);
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    deflateInit(&stream, 1);
    std::vector<char> in(1 << 16);
    std::vector<unsigned char> buffer(1 << 16);
    const auto pump = [&](int flush) {
        do {
            stream.next_out = buffer.data();
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            target.write(reinterpret_cast<const char*>(buffer.data()),
                         qint64(buffer.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    };
    for (const QString& path : files) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        for (qint64 got; (got = file.read(in.data(), qint64(in.size()))) > 0;) {
            stream.next_in = reinterpret_cast<Bytef*>(in.data());
            stream.avail_in = uInt(got);
            pump(Z_NO_FLUSH);
        }
    }
    pump(Z_FINISH);
    deflateEnd(&stream);
    target.close();
    return timer.nsecsElapsed() / 1e9;
}

double archiveRun(const QString& folder, const QStringList& files, const QString& out)
{
    QElapsedTimer timer;
    timer.start();
    TBackupFile backup;
    backup.BackupTitle = QStringLiteral("BENCH");
    if (!backup.Backup(folder, files, out))
        std::printf("backup failed: %s\n", qPrintable(backup.ErrorText));
    return timer.nsecsElapsed() / 1e9;
}

// Restore growth: small files, each replaced, on the disk a data folder would sit on.
const int RestoreRuns = qEnvironmentVariableIntValue("BENCH_RESTORE_RUNS") > 0
                            ? qEnvironmentVariableIntValue("BENCH_RESTORE_RUNS")
                            : 3;
constexpr int SmallFileBytes = 1024;
constexpr int FewerFiles = 2000;
constexpr int MoreFiles = 6000;

struct SmallFolder
{
    int count = 0;
    QString source;
    QString archive;
    QString destination;
    QStringList names; // relative, half in each of two subfolders
    std::vector<QByteArray> bytes;
};

// Varied bytes, so that neither deflate nor the file system can make light of them.
QByteArray variedBytes(quint32 seed)
{
    QByteArray bytes(SmallFileBytes, Qt::Uninitialized);
    quint32 state = seed * 2654435761u + 1;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = char(state >> 24);
    }
    return bytes;
}

bool writePlain(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The source folder and its archive, and a destination that already holds every name (with other
// bytes), so that the timed runs replace each file.
SmallFolder makeSmallFolder(const QString& root, int count)
{
    SmallFolder folder;
    folder.count = count;
    folder.source = root + QStringLiteral("/source%1").arg(count);
    folder.archive = root + QStringLiteral("/SMALL%1.BCK").arg(count);
    folder.destination = root + QStringLiteral("/restored%1").arg(count);
    for (const QString& base : {folder.source, folder.destination})
        for (const char* sub : {"/FORMS", "/CLIENTS"})
            QDir().mkpath(base + QLatin1String(sub));
    QStringList sourceFiles;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1/F%2.DAT")
                                 .arg(i % 2 ? QStringLiteral("CLIENTS") : QStringLiteral("FORMS"))
                                 .arg(i, 5, 10, QLatin1Char('0'));
        folder.names << name;
        folder.bytes.push_back(variedBytes(quint32(count + i)));
        sourceFiles << folder.source + QLatin1Char('/') + name;
        if (!writePlain(sourceFiles.back(), folder.bytes.back()) ||
            !writePlain(folder.destination + QLatin1Char('/') + name,
                        variedBytes(quint32(count + i) ^ 0x5a5a5a5au)))
            std::printf("cannot write %s\n", qPrintable(name));
    }
    TBackupFile backup;
    backup.BackupTitle = QStringLiteral("BENCH");
    if (!backup.Backup(folder.source, sourceFiles, folder.archive))
        std::printf("backup failed: %s\n", qPrintable(backup.ErrorText));
    return folder;
}

// Each run starts with nothing left to write back from the runs before it.
void settleDisk()
{
    ::sync();
}

// Each timed run replaces the files of a folder made afresh: a folder whose names came and went
// many times reads more slowly, and would weigh on the later runs, not on the way of writing.
void freshDestination(const SmallFolder& folder)
{
    QDir(folder.destination).removeRecursively();
    for (const char* sub : {"/FORMS", "/CLIENTS"})
        QDir().mkpath(folder.destination + QLatin1String(sub));
    for (int i = 0; i < folder.count; ++i)
        if (!writePlain(folder.destination + QLatin1Char('/') + folder.names[i],
                        variedBytes(quint32(folder.count + i) ^ 0x5a5a5a5au)))
            std::printf("cannot write %s\n", qPrintable(folder.names[i]));
}

double restoreRun(const SmallFolder& folder)
{
    freshDestination(folder);
    settleDisk();
    QElapsedTimer timer;
    timer.start();
    TBackupFile restore;
    restore.RestoreMode = TBackupFile::TRestoreMode::rmAll;
    if (!restore.Restore(folder.archive, folder.destination))
        std::printf("restore failed: %s\n", qPrintable(restore.ErrorText));
    return timer.nsecsElapsed() / 1e9;
}

// What a careful program does to replace each file: a new file in its folder, the bytes made
// durable, then a rename over the old name.
double byHandRun(const SmallFolder& folder)
{
    freshDestination(folder);
    settleDisk();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < folder.count; ++i) {
        const QByteArray target =
            QFile::encodeName(folder.destination + QLatin1Char('/') + folder.names[i]);
        const QByteArray scratch = target + ".new";
        const int fd = ::open(scratch.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        const QByteArray& bytes = folder.bytes[size_t(i)];
        bool written = fd >= 0;
        for (qsizetype done = 0; written && done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            written = n > 0;
            done += written ? n : 0;
        }
        written = written && ::fsync(fd) == 0;
        written = fd >= 0 && ::close(fd) == 0 && written;
        if (!written || ::rename(scratch.constData(), target.constData()) != 0) {
            std::printf("writing by hand failed at %s: %s\n", target.constData(),
                        std::strerror(errno));
            break;
        }
    }
    return timer.nsecsElapsed() / 1e9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void printSpread(const QString& what, std::vector<double> values, double target)
{
    std::sort(values.begin(), values.end());
    std::printf("%s: min %.2f, median %.2f, max %.2f (target at most %.1f)\n", qPrintable(what),
                values.front(), values[values.size() / 2], values.back(), target);
}

void restoreGrowth()
{
    // Beside the program rather than in the temporary folder, which may live in memory where an
    // fsync costs nothing.
    QTemporaryDir dir(QCoreApplication::applicationDirPath() +
                      QStringLiteral("/bench-restore-XXXXXX"));
    const QStorageInfo storage(dir.path());
    std::printf("restore folder: %s, file system %s\n", qPrintable(dir.path()),
                storage.fileSystemType().constData());
    if (storage.fileSystemType() == "tmpfs")
        std::printf("(tmpfs keeps files in memory: an fsync costs nothing, so the figures flatter "
                    "both sides)\n");
    const SmallFolder fewer = makeSmallFolder(dir.path(), FewerFiles);
    const SmallFolder more = makeSmallFolder(dir.path(), MoreFiles);
    std::vector<double> restoreFewer, restoreMore, handFewer, handMore, ratios, growths;
    for (int run = 0; run < RestoreRuns; ++run) {
        restoreFewer.push_back(restoreRun(fewer));
        handFewer.push_back(byHandRun(fewer));
        restoreMore.push_back(restoreRun(more));
        handMore.push_back(byHandRun(more));
        ratios.push_back(restoreMore.back() / handMore.back());
        growths.push_back(restoreMore.back() / restoreFewer.back());
        std::printf("run %d: %d files restore %.2f s, by hand %.2f s; "
                    "%d files restore %.2f s, by hand %.2f s\n",
                    run + 1, FewerFiles, restoreFewer.back(), handFewer.back(), MoreFiles,
                    restoreMore.back(), handMore.back());
    }
    std::printf("%d files: restore median %.2f s, by hand median %.2f s\n", FewerFiles,
                median(restoreFewer), median(handFewer));
    std::printf("%d files: restore median %.2f s, by hand median %.2f s\n", MoreFiles,
                median(restoreMore), median(handMore));
    printSpread(QStringLiteral("restore / by hand, %1 files").arg(MoreFiles), ratios, 1.5);
    printSpread(QStringLiteral("restore %1 / restore %2 files").arg(MoreFiles).arg(FewerFiles),
                growths, 3.3);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("2010DATA"));
    QDir().mkpath(data);
    for (int i = 0; i < Files; ++i)
        makeDatabase(data + QStringLiteral("/QY2010_%1.abs").arg(i),
                     qint64(MegaBytes) * 1024 * 1024 / Files, i);
    TFindFile find;
    find.SetDirectory(data);
    find.Recurse = true;
    find.Execute();
    std::printf("data folder: %d files, %.1f MB\n", int(find.Files.size()),
                find.TotalSize() / 1048576.0);
    std::vector<double> ratios;
    for (int run = 0; run < Runs; ++run) {
        const double plain = plainRun(find.Files, dir.filePath(QStringLiteral("plain.z")));
        const double archived =
            archiveRun(data, find.Files, dir.filePath(QStringLiteral("QY2010FULLSAVE.BCK")));
        ratios.push_back(archived / plain);
        std::printf("run %d: archive %.2f s (%.1f MB), deflate %.2f s (%.1f MB), ratio %.2f\n",
                    run + 1, archived,
                    QFileInfo(dir.filePath(QStringLiteral("QY2010FULLSAVE.BCK"))).size() /
                        1048576.0,
                    plain, QFileInfo(dir.filePath(QStringLiteral("plain.z"))).size() / 1048576.0,
                    archived / plain);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("archive / deflate: min %.2f, median %.2f, max %.2f\n", ratios.front(),
                ratios[ratios.size() / 2], ratios.back());
    restoreGrowth();
    return 0;
}

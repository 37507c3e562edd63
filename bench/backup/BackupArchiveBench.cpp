#include "datastore/BackupArchive.h"
#include "datastore/FindFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include <zlib.h>

// A data folder of SQLite database files (200 MB by default) archived as a backup, and the same
// bytes deflated at the same level in one zlib stream, five times each in one run; prints the
// ratio's minimum, median and maximum.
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
    return 0;
}

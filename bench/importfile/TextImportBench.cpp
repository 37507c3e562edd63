#include "core/FormTypeTable.h"
#include "core/Money.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/FieldValue.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnRules.h"
#include "forms/ReturnTextImport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

// 100,000 lines of a 1099-MISC text-import file read into a fresh table in append mode, and the
// same returns inserted through one prepared statement in one transaction, five times each in
// one run; prints the ratio's minimum, median and maximum.
namespace {

const int Rows = qEnvironmentVariableIntValue("BENCH_ROWS") > 0
                     ? qEnvironmentVariableIntValue("BENCH_ROWS")
                     : 100000;
const int Runs = qEnvironmentVariableIntValue("BENCH_RUNS") > 0
                     ? qEnvironmentVariableIntValue("BENCH_RUNS")
                     : 5;

QByteArray importFile()
{
    QByteArray bytes;
    bytes.reserve(Rows * 160);
    for (int row = 0; row < Rows; ++row) {
        QStringList fields{QStringLiteral("RECIPIENT %1").arg(row),
                           QString(),
                           QStringLiteral("%1 MAIN ST").arg(row),
                           QString(),
                           QStringLiteral("AKRON"),
                           QStringLiteral("OH"),
                           QStringLiteral("443011234"),
                           QString(),
                           QString(),
                           QString(),
                           QStringLiteral("SSN"),
                           QString::number(100000000 + row),
                           QStringLiteral("RECI"),
                           QStringLiteral("A%1").arg(row)};
        while (fields.size() < 36)
            fields << QString();
        fields[17] = QStringLiteral("%1.25").arg(row % 5000);
        fields[20] = QStringLiteral("%1").arg(row % 300);
        fields << QStringLiteral("C1");
        bytes += fields.join(QLatin1Char(',')).toLatin1() + "\r\n";
    }
    return bytes;
}

double importRun(Database& db, const TFormDescriptor& misc, const QString& path, int run)
{
    const QString client = QStringLiteral("I%1").arg(run);
    db.createTable(ReturnTableDefinitionOf(misc.tableCode)(client));
    Table table(db, misc.tableCode + client);
    table.open();
    const TReturnRules rules(misc);
    const TReturnTextImport reader(misc);
    TTextImportOptions options;
    options.clientId = client;
    if (!qEnvironmentVariableIsSet("BENCH_NO_DEFAULTS"))
        options.newReturn = [&](Table& row) { rules.insertDefaults(row, client, {}, false); };
    QFile file(path);
    QElapsedTimer timer;
    timer.start();
    file.open(QIODevice::ReadOnly);
    reader.scan(file, client);
    file.seek(0);
    db.startTransaction();
    reader.import(file, table, options);
    db.commit();
    return timer.nsecsElapsed() / 1e9;
}

double rawRun(Database& db, const TFormDescriptor& misc, int run)
{
    const QString client = QStringLiteral("R%1").arg(run);
    const TableDef def = ReturnTableDefinitionOf(misc.tableCode)(client);
    db.createTable(def);
    QStringList columns{"Id",      "Name1",   "Street", "City",        "State",   "Zip",
                        "ZipExt",  "TINType", "TIN",    "NameControl", "Account", "Rents",
                        "Federal", "Summary", "Mag",    "Void",        "Printed", "BulkTinId"};
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    QElapsedTimer timer;
    timer.start();
    db.startTransaction();
    QSqlQuery insert(db.connection());
    insert.prepare(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(def.name, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (int row = 0; row < Rows; ++row) {
        const QVariantList values{client,
                                  QStringLiteral("RECIPIENT %1").arg(row),
                                  QStringLiteral("%1 MAIN ST").arg(row),
                                  QStringLiteral("AKRON"),
                                  QStringLiteral("OH"),
                                  QStringLiteral("44301"),
                                  QStringLiteral("1234"),
                                  QStringLiteral("SSN"),
                                  QString::number(100000000 + row),
                                  QStringLiteral("RECI"),
                                  QStringLiteral("A%1").arg(row),
                                  (qint64(row % 5000) * 100 + 25) * 100,
                                  qint64(row % 300) * 10000,
                                  1,
                                  1,
                                  0,
                                  0,
                                  row + 1};
        for (int i = 0; i < values.size(); ++i)
            insert.bindValue(i, values.at(i));
        insert.exec();
    }
    insert.finish();
    db.commit();
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Database db;
    DatabaseOptions options;
    options.createIfMissing = true;
    db.open(dir.filePath(QStringLiteral("bench.db")), options);
    const TFormDescriptor& misc = *FormDescriptorOf(ftMISC);
    // The window reads a file on disk.
    const QString path = dir.filePath(QStringLiteral("MISC.TXT"));
    {
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(importFile());
    }
    std::vector<double> ratios;
    for (int run = 0; run < Runs; ++run) {
        const double raw = rawRun(db, misc, run);
        const double imported = importRun(db, misc, path, run);
        ratios.push_back(imported / raw);
        std::printf("run %d: import %.2f s, raw insert %.2f s, ratio %.2f\n", run + 1, imported,
                    raw, imported / raw);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("import / raw insert: min %.2f, median %.2f, max %.2f (%d lines)\n", ratios.front(),
                ratios[ratios.size() / 2], ratios.back(), Rows);
    return 0;
}

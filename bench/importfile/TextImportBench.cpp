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

// 100,000 lines of a type's text-import file (1099-MISC, or the type that BENCH_FORM names:
// "1099-LTC") read into a fresh table in append mode, and the same returns inserted through
// one prepared statement in one transaction, five times each in one run; prints the ratio's
// minimum, median and maximum.
namespace {

const int Rows = qEnvironmentVariableIntValue("BENCH_ROWS") > 0
                     ? qEnvironmentVariableIntValue("BENCH_ROWS")
                     : 100000;
const int Runs = qEnvironmentVariableIntValue("BENCH_RUNS") > 0
                     ? qEnvironmentVariableIntValue("BENCH_RUNS")
                     : 5;

// A value of each position of the type's line that its checks accept.
QString positionValue(const TImportPosition& position, int row)
{
    using R = TImportPosition::Rule;
    switch (position.rule) {
    case R::Text:
    case R::EveryLine:
        return QStringLiteral("A%1").arg(row);
    case R::Amount:
        return QStringLiteral("%1.25").arg(row % 5000);
    case R::Code12:
        return QStringLiteral("1");
    case R::Ssn:
        return QString::number(200000000 + row);
    case R::Date:
        return QStringLiteral("01022010");
    case R::Count:
        return QString::number(position.low);
    default:
        return QString();
    }
}

QByteArray importFile(const TFormDescriptor& form)
{
    QByteArray bytes;
    bytes.reserve(Rows * 200);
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
                           QStringLiteral("RECI")};
        for (const TImportPosition& position : form.textImport->positions)
            fields << positionValue(position, row);
        fields << QStringLiteral("C1");
        bytes += fields.join(QLatin1Char(',')).toLatin1() + "\r\n";
    }
    return bytes;
}

double importRun(Database& db, const TFormDescriptor& form, const QString& path, int run)
{
    const QString client = QStringLiteral("I%1").arg(run);
    db.createTable(ReturnTableDefinitionOf(form.tableCode)(client));
    Table table(db, form.tableCode + client);
    table.open();
    const TReturnRules rules(form);
    const TReturnTextImport reader(form);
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

double rawRun(Database& db, const TFormDescriptor& form, int run)
{
    const QString client = QStringLiteral("R%1").arg(run);
    const TableDef def = ReturnTableDefinitionOf(form.tableCode)(client);
    db.createTable(def);
    QStringList columns{"Id",     "Name1",   "Street",  "City",        "State",   "Zip",
                        "ZipExt", "TINType", "TIN",     "NameControl", "Account", "Summary",
                        "Mag",    "Void",    "Printed", "BulkTinId"};
    QStringList amounts;
    for (const TImportPosition& position : form.textImport->positions)
        if (position.rule == TImportPosition::Rule::Amount)
            amounts << position.field;
    columns += amounts;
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
        QVariantList values{client,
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
                            1,
                            1,
                            0,
                            0,
                            row + 1};
        for (int i = 0; i < amounts.size(); ++i)
            values << (qint64(row % 5000) * 100 + 25) * 100;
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
    const QString formName = qEnvironmentVariableIsSet("BENCH_FORM")
                                 ? qEnvironmentVariable("BENCH_FORM")
                                 : QStringLiteral("1099-MISC");
    const int formType = FormTypeOfFormName(formName);
    if (formType < 0 || !FormDescriptorOf(formType)->textImport) {
        std::fprintf(stderr, "no text import for %s\n", qPrintable(formName));
        return 1;
    }
    const TFormDescriptor& form = *FormDescriptorOf(formType);
    // The window reads a file on disk.
    const QString path = dir.filePath(QStringLiteral("IMPORT.TXT"));
    {
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(importFile(form));
    }
    std::vector<double> ratios;
    for (int run = 0; run < Runs; ++run) {
        const double raw = rawRun(db, form, run);
        const double imported = importRun(db, form, path, run);
        ratios.push_back(imported / raw);
        std::printf("run %d: import %.2f s, raw insert %.2f s, ratio %.2f\n", run + 1, imported,
                    raw, imported / raw);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("%s import / raw insert: min %.2f, median %.2f, max %.2f (%d lines)\n",
                qPrintable(formName), ratios.front(), ratios[ratios.size() / 2], ratios.back(),
                Rows);
    return 0;
}

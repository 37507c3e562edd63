/*
 * Compares the table cursor with Qt SQL and, when QY_BENCH_SQLITE_C_API is defined, with SQLite's
 * C interface, for inserting and for reading every field. One static Context holds the temporary
 * folder, the open database and every measured time under a label. Each benchmark times only its
 * own work with a steady clock and reports it as manual time. main opens the database, fills the
 * scan table through the cursor before any clock runs, registers the insert rounds, runs all
 * benchmarks and then divides the medians of matching labels.
 */
#include "core/Money.h"
#include "datastore/tables/Form1099MiscTable.h"
#include "db/Database.h"
#include "db/FieldValue.h"
#include "db/Table.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#ifdef QY_BENCH_SQLITE_C_API
#include <sqlite3.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// 100,000 returns of the 1099-MISC table written through the cursor and through one prepared
// statement, then read back field by field through the cursor and through a plain SELECT loop,
// all in one run on one connection (SQLite's own interface works on the cursor's handle), so
// that the ratios compare like with like. The inserts run in rounds (BENCH_ROUNDS, 5), each
// into a fresh table, their order turned round every other round; the ratios are of the
// medians.
namespace {

constexpr int Rows = 100000;
// qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so an unset,
// zero, negative or non-numeric value falls back to 5.
const int Rounds = qEnvironmentVariableIntValue("BENCH_ROUNDS") > 0
                       ? qEnvironmentVariableIntValue("BENCH_ROUNDS")
                       : 5;

// Members are destroyed in reverse order, so db goes before dir, and the connection is gone before
// the temporary folder is removed.
struct Context
{
    QTemporaryDir dir;
    QString file;
    Database db;
    TableDef def;
    // Keyed by the label passed to record; each iteration appends one time, so a label run for
    // five rounds holds five values.
    std::map<std::string, std::vector<double>> seconds; // every time of each benchmark
    // Bumped before use by freshTable, so the client strings run CUR1, QT2, CUR3 and so on, shared
    // across kinds and never repeated.
    int serial = 0;
};

// A function-local static built on the first call, so main and every benchmark share the same
// connection and times.
Context& context()
{
    static Context c;
    return c;
}

// Used with SCAN both to create the scan table and to build the scans' column lists, so the lists
// match the table.
TableDef definition(const char* client)
{
    return Misc_f::DefineTable(QString::fromLatin1(client));
}

// The value of one field of one return, in the form a program hands to the cursor.
QVariant valueOf(const FieldDef& field, int row, int column)
{
    // Depends only on the field, row and column, so every insert method stores the same values for
    // the same row.
    switch (field.type) {
    case FieldType::AutoInc:
        return QVariant();
    case FieldType::Text:
        // Row 5 gives 100000035.
        if (field.name == u"TIN")
            return QString::number(100000000 + row * 7);
        // Rows 1 and 2 give SSN; rows 0, 3 and 6 give EIN.
        if (field.name == u"TINType")
            return row % 3 ? QStringLiteral("SSN") : QStringLiteral("EIN");
        // A field of size 1 gets N, one of size 2 gets NY.
        if (field.size <= 2)
            return QStringLiteral("NY").left(field.size);
        // Row 5, column 3 gives RECIPIENT 5 3, cut to the field's size.
        return QStringLiteral("RECIPIENT %1 %2").arg(row).arg(column).left(field.size);
    case FieldType::Boolean:
        return (row + column) % 2 == 0;
    case FieldType::Currency:
        // Row 5, column 3 gives 503 cents.
        return QVariant::fromValue(Money::fromCents(qint64(row) * 100 + column));
    case FieldType::Integer:
    case FieldType::SmallInt:
        // Rows stay below 9999999 here, so this is simply row + 1.
        return row % 9999999 + 1;
    case FieldType::DateTime:
        // Day 1 + row % 28 never passes 28, so every month gives a valid date; the minute comes
        // from the column.
        return QDateTime(QDate(2010, 1 + row % 12, 1 + row % 28), QTime(12, column % 60), Qt::UTC);
    case FieldType::Date:
        return QDate(2010, 1 + row % 12, 1 + row % 28);
    case FieldType::Float:
        return row * 0.5;
    default:
        return QStringLiteral("memo %1").arg(row);
    }
}

// operator[] creates the label's vector on its first time.
void record(const char* name, double elapsed)
{
    context().seconds[name].push_back(elapsed);
}

// Takes a copy, so sorting leaves the recorded order alone; with an even count it picks the upper
// middle (four values give index 2). The vector must not be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A fresh table for one insert round, made before the clock starts.
TableDef freshTable(const char* kind)
{
    // The table is created here, before the caller starts its clock.
    Context& c = context();
    const TableDef def =
        definition(qPrintable(QString::fromLatin1(kind) + QString::number(++c.serial)));
    c.db.createTable(def);
    return def;
}

// Dropped after its round, so that every round writes into a file of the same size.
void dropTable(const TableDef& def)
{
    context().db.dropTable(def.name);
}

// Every value of a field as the cursor is handed it and as it is stored.
void insertThroughCursor(const TableDef& def)
{
    // One transaction around all rows; each row is appended, filled field by field and posted.
    // main uses this untimed to fill the scan table.
    Context& c = context();
    Table table(c.db, def.name);
    table.open();
    c.db.startTransaction();
    for (int row = 0; row < Rows; ++row) {
        table.append();
        for (int column = 0; column < int(def.fields.size()); ++column) {
            const FieldDef& field = def.fields[std::size_t(column)];
            // AutoInc fields are never handed a value through the cursor.
            if (field.type != FieldType::AutoInc)
                table.fieldByName(field.name).setValue(valueOf(field, row, column));
        }
        table.post();
    }
    c.db.commit();
}

// Seconds on the steady clock; only differences between two calls mean anything.
double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void BM_InsertCursor(benchmark::State& state)
{
    for (auto _ : state) {
        // Creating and dropping the table fall outside the timed span.
        const TableDef def = freshTable("CUR");
        const double start = now();
        insertThroughCursor(def);
        const double elapsed = now() - start;
        state.SetIterationTime(elapsed);
        record("insert cursor", elapsed);
        dropTable(def);
    }
}

void BM_InsertQtSql(benchmark::State& state)
{
    Context& c = context();
    for (auto _ : state) {
        const TableDef def = freshTable("QT");
        // The quoted column list is built before the clock starts; preparing the statement is
        // timed.
        QStringList columns, marks;
        for (const FieldDef& field : def.fields) {
            columns << QLatin1Char('"') + field.name + QLatin1Char('"');
            marks << QStringLiteral("?");
        }
        const double start = now();
        c.db.startTransaction();
        QSqlQuery insert(c.db.connection());
        insert.prepare(
            QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                .arg(def.name, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        for (int row = 0; row < Rows; ++row) {
            for (int column = 0; column < int(def.fields.size()); ++column) {
                const FieldDef& field = def.fields[std::size_t(column)];
                // toStorage converts each value to its stored form, and binding is positional from
                // 0 in definition order.
                insert.bindValue(column, dbvalue::toStorage(field, valueOf(field, row, column)));
            }
            if (!insert.exec())
                state.SkipWithError("insert failed");
        }
        // Releases the statement so it is no longer active when the transaction commits.
        insert.finish();
        c.db.commit();
        const double elapsed = now() - start;
        state.SetIterationTime(elapsed);
        record("insert Qt Sql", elapsed);
        dropTable(def);
    }
}

void BM_ScanCursor(benchmark::State& state)
{
    Context& c = context();
    for (auto _ : state) {
        const double start = now();
        // Constructing and opening the cursor fall inside the timed span.
        Table table(c.db, QStringLiteral("T00ASCAN"));
        table.setIndexName(QStringLiteral("IX_DEFAULT"));
        table.open();
        qint64 checksum = 0;
        const int fields = table.fieldCount();
        for (table.first(); !table.eof(); table.next())
            for (int i = 0; i < fields; ++i)
                checksum += table.field(i).value().isNull() ? 0 : 1;
        const double elapsed = now() - start;
        benchmark::DoNotOptimize(checksum);
        state.SetIterationTime(elapsed);
        record("scan cursor", elapsed);
    }
}

void BM_ScanQtSql(benchmark::State& state)
{
    Context& c = context();
    for (auto _ : state) {
        const TableDef def = definition("SCAN");
        QStringList columns;
        for (const FieldDef& field : def.fields)
            columns << QLatin1Char('"') + field.name + QLatin1Char('"');
        const double start = now();
        QSqlQuery select(c.db.connection());
        // A forward-only query does not keep rows already read, like a single pass through the
        // cursor.
        select.setForwardOnly(true);
        // Ordered by Counter to visit rows in a fixed order, like the cursor walking IX_DEFAULT.
        select.exec(QStringLiteral("SELECT %1 FROM T00ASCAN ORDER BY Counter")
                        .arg(columns.join(QLatin1Char(','))));
        qint64 checksum = 0;
        const int fields = int(def.fields.size());
        while (select.next())
            for (int i = 0; i < fields; ++i)
                checksum += select.value(i).isNull() ? 0 : 1;
        const double elapsed = now() - start;
        benchmark::DoNotOptimize(checksum);
        state.SetIterationTime(elapsed);
        record("scan Qt Sql", elapsed);
    }
}

#ifdef QY_BENCH_SQLITE_C_API
void BM_InsertSqliteC(benchmark::State& state)
{
    Context& c = context();
    // The cursor's own connection, with its settings (page cache, journal, busy timeout).
    sqlite3* handle = c.db.handle();
    for (auto _ : state) {
        const TableDef def = freshTable("SQL");
        QStringList columns, marks;
        for (const FieldDef& field : def.fields) {
            columns << QLatin1Char('"') + field.name + QLatin1Char('"');
            marks << QStringLiteral("?");
        }
        const QByteArray sql =
            QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                .arg(def.name, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                .toUtf8();
        const double start = now();
        // BEGIN IMMEDIATE takes the write lock at once, and the whole round is one transaction.
        sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(handle, sql.constData(), -1, &insert, nullptr);
        for (int row = 0; row < Rows; ++row) {
            for (int column = 0; column < int(def.fields.size()); ++column) {
                const FieldDef& field = def.fields[std::size_t(column)];
                const QVariant value = dbvalue::toStorage(field, valueOf(field, row, column));
                if (value.isNull()) {
                    // SQLite numbers parameters from 1, hence column + 1.
                    sqlite3_bind_null(insert, column + 1);
                } else if (value.metaType().id() == QMetaType::QString) {
                    const QByteArray text = value.toString().toUtf8();
                    // SQLITE_TRANSIENT makes SQLite copy the text, since the QByteArray goes out
                    // of scope when this block ends.
                    sqlite3_bind_text(insert, column + 1, text.constData(), int(text.size()),
                                      SQLITE_TRANSIENT);
                } else {
                    sqlite3_bind_int64(insert, column + 1, value.toLongLong());
                }
            }
            if (sqlite3_step(insert) != SQLITE_DONE)
                state.SkipWithError("insert failed");
            // Reset lets the same statement run for the next row; every parameter is bound again
            // before the next step.
            sqlite3_reset(insert);
        }
        // Finalized before COMMIT, so no statement is still running when the transaction ends.
        sqlite3_finalize(insert);
        sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
        const double elapsed = now() - start;
        state.SetIterationTime(elapsed);
        record("insert SQLite C", elapsed);
        dropTable(def);
    }
}

void BM_ScanSqliteC(benchmark::State& state)
{
    Context& c = context();
    // The cursor's own connection, its page cache warm after the first pass like the others'.
    sqlite3* handle = c.db.handle();
    for (auto _ : state) {
        const TableDef def = definition("SCAN");
        QStringList columns;
        for (const FieldDef& field : def.fields)
            columns << QLatin1Char('"') + field.name + QLatin1Char('"');
        const QByteArray sql = QStringLiteral("SELECT %1 FROM T00ASCAN ORDER BY Counter")
                                   .arg(columns.join(QLatin1Char(',')))
                                   .toUtf8();
        const double start = now();
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(handle, sql.constData(), -1, &select, nullptr);
        qint64 checksum = 0;
        const int fields = int(def.fields.size());
        // Read into the same Qt values a program works with.
        while (sqlite3_step(select) == SQLITE_ROW)
            for (int i = 0; i < fields; ++i) {
                QVariant value;
                // Columns of any other storage class, such as NULL, leave the value null and add
                // nothing to the checksum.
                switch (sqlite3_column_type(select, i)) {
                case SQLITE_INTEGER:
                    value = qint64(sqlite3_column_int64(select, i));
                    break;
                case SQLITE_TEXT:
                    value = QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(select, i)),
                        sqlite3_column_bytes(select, i));
                    break;
                case SQLITE_FLOAT:
                    value = sqlite3_column_double(select, i);
                    break;
                default:
                    break;
                }
                checksum += value.isNull() ? 0 : 1;
            }
        sqlite3_finalize(select);
        const double elapsed = now() - start;
        benchmark::DoNotOptimize(checksum);
        state.SetIterationTime(elapsed);
        record("scan SQLite C", elapsed);
    }
}
#endif

} // namespace

// Registered at static initialisation, before main registers the inserts, so the scans run first,
// three iterations each.
BENCHMARK(BM_ScanCursor)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanQtSql)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
#ifdef QY_BENCH_SQLITE_C_API
BENCHMARK(BM_ScanSqliteC)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Context& c = context();
    c.file = c.dir.filePath(QStringLiteral("QY2010.abs"));
    DatabaseOptions options;
    options.createIfMissing = true;
    // createIfMissing makes a new database file in the temporary folder.
    c.db.open(c.file, options);
    // The scans read a table the cursor wrote.
    const TableDef scan = definition("SCAN");
    c.db.createTable(scan);
    // Fills the scan table untimed, so each scan reads 100,000 rows the cursor wrote.
    insertThroughCursor(scan);

    // The insert rounds run after the scans, which the macros register first; every other
    // round runs them the other way round.
    std::vector<std::pair<const char*, void (*)(benchmark::State&)>> inserts{
        {"BM_InsertCursor", BM_InsertCursor},
        {"BM_InsertQtSql", BM_InsertQtSql},
#ifdef QY_BENCH_SQLITE_C_API
        {"BM_InsertSqliteC", BM_InsertSqliteC},
#endif
    };
    // Each round registers every insert once with one iteration, then reverses the list, so with
    // three inserts the order runs Cursor, Qt, C; then C, Qt, Cursor; and so on. Each insert label
    // gets Rounds times.
    for (int round = 0; round < Rounds; ++round) {
        for (const auto& [name, function] : inserts)
            benchmark::RegisterBenchmark(name, function)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        std::reverse(inserts.begin(), inserts.end());
    }

    // Registration comes first so command-line filters can select among the registered benchmarks;
    // a filtered-out label records nothing.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Prints only when both labels recorded a time; a ratio above 1 means the cursor took longer.
    auto ratio = [&c](const char* cursor, const char* raw) {
        if (c.seconds.count(cursor) && c.seconds.count(raw))
            std::printf("%-16s / %-16s = %.2f (medians of %zu and %zu)\n", cursor, raw,
                        median(c.seconds[cursor]) / median(c.seconds[raw]),
                        c.seconds[cursor].size(), c.seconds[raw].size());
    };
    // A definition is built here only to count its fields.
    std::printf("\n%d rows of %zu fields\n", Rows, definition("X").fields.size());
    ratio("insert cursor", "insert Qt Sql");
    ratio("insert cursor", "insert SQLite C");
    ratio("scan cursor", "scan Qt Sql");
    ratio("scan cursor", "scan SQLite C");
    c.db.close(); // before the application goes
    return 0;
}

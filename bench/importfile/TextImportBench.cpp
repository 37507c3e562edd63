#include "core/FormTypeTable.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "forms/CodeGrammar.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnRules.h"
#include "forms/ReturnTextImport.h"
#include "importfile/FieldTypeCode.h"
#include "importfile/ImportSchemaTable.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

// 100,000 lines of a type's text-import file (1099-MISC, the types that BENCH_FORM names,
// "1098,1099-R", or every type with a text import for BENCH_FORM=all) read into a fresh table in
// append mode, and the same returns inserted through one prepared statement in one transaction,
// every column bound as the import writes it, through Qt Sql and through SQLite's own interface on
// the same connection. Five runs of each, their order turned round every other run, each timed by
// the processor time it takes; prints the ratios' minimum, median and maximum for each type.
namespace {

const int Rows = qEnvironmentVariableIntValue("BENCH_ROWS") > 0
                     ? qEnvironmentVariableIntValue("BENCH_ROWS")
                     : 100000;
const int Runs = qEnvironmentVariableIntValue("BENCH_RUNS") > 0
                     ? qEnvironmentVariableIntValue("BENCH_RUNS")
                     : 5;

// The columns that differ from line to line, and so from row to row.
QString nameOf(int row)
{
    return QStringLiteral("RECIPIENT %1").arg(row);
}
QString streetOf(int row)
{
    return QStringLiteral("%1 MAIN ST").arg(row);
}
QString tinOf(int row)
{
    return QString::number(100000000 + row);
}
QString accountOf(int row)
{
    return QStringLiteral("A%1").arg(row);
}

// A column of the recipient block, by its type code and caption in the type's import layout.
QString frontValue(const QString& entry, int row)
{
    const QChar code = FieldTypeCodeOf(entry);
    const QString caption = FieldCaptionOf(entry);
    if (code == QLatin1Char(FieldTypeCode::TinType))
        return QStringLiteral("SSN");
    if (code == QLatin1Char(FieldTypeCode::TaxpayerId))
        return tinOf(row);
    if (code != QLatin1Char(FieldTypeCode::Text))
        return QString();
    if (caption == QLatin1String("Name line 1"))
        return nameOf(row);
    if (caption == QLatin1String("Street address line 1"))
        return streetOf(row);
    if (caption == QLatin1String("City"))
        return QStringLiteral("AKRON");
    if (caption == QLatin1String("State"))
        return QStringLiteral("OH");
    if (caption == QLatin1String("Zip code"))
        return QStringLiteral("443011234");
    if (caption == QLatin1String("Apartment number"))
        return QStringLiteral("4B");
    if (caption == QLatin1String("Name control"))
        return QStringLiteral("RECI");
    return QString();
}

// A code its grammar accepts; "1" where the position has none.
QString codeOf(const TImportPosition& position)
{
    if (!position.grammar)
        return QStringLiteral("1");
    for (const char* code : {"1", "7", "A", "AB", "2009", "50"})
        if (position.grammar->accepts(QString::fromLatin1(code)))
            return QString::fromLatin1(code);
    return QString();
}

// A value of a position that the type's checks accept: an amount, a code of its grammar, a
// count in its range, a day its date takes. Marks stay empty, so no group takes two.
QString positionValue(const TImportPosition& position, int row)
{
    using R = TImportPosition::Rule;
    switch (position.rule) {
    case R::Text:
    case R::EveryLine:
        return position.field == QLatin1String("Account") ? accountOf(row) : QStringLiteral("TEXT");
    case R::Amount:
    case R::AmountSet:
        return QStringLiteral("1234.25");
    case R::Code12:
        return QStringLiteral("1");
    case R::Ssn:
        return QStringLiteral("200000001");
    case R::Date: {
        const int year = TaxYearNumber();
        QDate date(year, 6, 15);
        if (position.date.earliest && date < position.date.earliest->in(year))
            date = position.date.earliest->in(year);
        if (position.date.latest && date > position.date.latest->in(year))
            date = position.date.latest->in(year);
        return date.toString(QStringLiteral("MMddyyyy"));
    }
    case R::Count:
    case R::CountAdded:
        return QString::number(std::clamp(1, position.low, std::max(position.low, position.high)));
    case R::TaxYear:
        return QString::number(position.high);
    case R::Code:
        return codeOf(position);
    case R::Decimal:
        return QStringLiteral("1.5");
    default:
        return QString();
    }
}

// Why the type's reader refuses the line; empty when it takes it.
QString refusalOf(const TFormDescriptor& form, const QStringList& fields)
{
    QByteArray first = fields.join(QLatin1Char(',')).toLatin1() + "\r\n";
    QBuffer buffer(&first);
    buffer.open(QIODevice::ReadOnly);
    try {
        TReturnTextImport(form).scan(buffer, QStringLiteral("C1"));
    } catch (const ETextImportRefused& refusal) {
        return refusal.message();
    }
    return QString();
}

// A line of the type: the recipient block in its layout's shape, its positions, the client id.
QStringList lineOf(const TFormDescriptor& form, const QStringList& layout, int row)
{
    const TTextImport& reader = *form.textImport;
    QStringList fields;
    for (int i = 0; i < reader.frontCount; ++i)
        fields << frontValue(layout.value(i), row);
    for (const TImportPosition& position : reader.positions)
        fields << positionValue(position, row);
    fields << QStringLiteral("C1");
    return fields;
}

// The columns of the type's positions that its own checks want blank (1098-T: box 1 or box 2,
// not both), found by blanking one column at a time, last first, until the line is taken.
QSet<int> blankedColumns(const TFormDescriptor& form)
{
    QStringList fields = lineOf(form, BuildSchemaFields(ImportLayoutOfFormName(form.formName)), 0);
    if (refusalOf(form, fields).isEmpty())
        return {};
    for (int i = int(fields.size()) - 2; i >= form.textImport->frontCount; --i) {
        const QString kept = fields.at(i);
        fields[i].clear();
        if (refusalOf(form, fields).isEmpty())
            return {i};
        fields[i] = kept;
    }
    return {};
}

// The type's lines.
QByteArray importFile(const TFormDescriptor& form)
{
    const QSet<int> blanked = blankedColumns(form);
    const QStringList layout = BuildSchemaFields(ImportLayoutOfFormName(form.formName));
    QByteArray bytes;
    bytes.reserve(qsizetype(Rows) * 300);
    for (int row = 0; row < Rows; ++row) {
        QStringList fields = lineOf(form, layout, row);
        for (const int i : blanked)
            fields[i].clear();
        bytes += fields.join(QLatin1Char(',')).toLatin1() + "\r\n";
    }
    return bytes;
}

// Binds a value as the Qt driver would store it.
void bindC(sqlite3_stmt* statement, int position, const QVariant& value)
{
    if (value.isNull()) {
        sqlite3_bind_null(statement, position);
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        sqlite3_bind_text16(statement, position, text.utf16(), int(text.size() * 2),
                            SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::Double:
        sqlite3_bind_double(statement, position, value.toDouble());
        break;
    default:
        sqlite3_bind_int64(statement, position, value.toLongLong());
        break;
    }
}

// The thread's own processor time in seconds: the work of the runs, whatever else the
// machine's cores are busy with.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// The row the import wrote of the first line, with the columns that differ from line to line
// filled for each row; the TIN-matching id is the row's number.
struct RowValues
{
    QVariantList values;
    QString client;
    int nameAt = -1, streetAt = -1, tinAt = -1, accountAt = -1, idAt = -1, bulkAt = -1;

    void place(const QString& column, int at)
    {
        const std::pair<const char*, int*> places[] = {{"Name1", &nameAt}, {"Street", &streetAt},
                                                       {"TIN", &tinAt},    {"Account", &accountAt},
                                                       {"Id", &idAt},      {"BulkTinId", &bulkAt}};
        for (const auto& [name, place] : places)
            if (column == QLatin1String(name))
                *place = at;
    }
    void fill(int row)
    {
        values[idAt] = client;
        values[nameAt] = nameOf(row);
        if (streetAt >= 0)
            values[streetAt] = streetOf(row);
        values[tinAt] = tinOf(row);
        if (accountAt >= 0)
            values[accountAt] = accountOf(row);
        values[bulkAt] = row + 1;
    }
};

struct Bench
{
    Database& db;
    const TFormDescriptor& form;
    QString path; // the import file on disk, as the window reads it
    int serial = 0;

    QString newTable(QChar kind)
    {
        const QString client = kind + QString::number(++serial);
        db.createTable(ReturnTableDefinitionOf(form.tableCode)(client));
        return client;
    }

    double importRun()
    {
        const QString client = newTable(QLatin1Char('I'));
        double seconds = 0;
        {
            Table table(db, form.tableCode + client);
            table.open();
            const TReturnRules rules(form);
            const TReturnTextImport reader(form);
            TTextImportOptions options;
            options.clientId = client;
            options.newReturn = [&](Table& row) { rules.insertDefaults(row, client, {}, false); };
            QFile file(path);
            const double start = cpuSeconds();
            file.open(QIODevice::ReadOnly);
            reader.scan(file, client);
            file.seek(0);
            db.startTransaction();
            reader.import(file, table, options);
            db.commit();
            seconds = cpuSeconds() - start;
        }
        db.dropTable(form.tableCode + client);
        return seconds;
    }

    void sqliteInsert(const QString& sql, RowValues row)
    {
        sqlite3_stmt* insert = nullptr;
        const QByteArray text = sql.toUtf8();
        sqlite3_prepare_v2(db.handle(), text.constData(), -1, &insert, nullptr);
        for (int number = 0; number < Rows; ++number) {
            row.fill(number);
            for (int i = 0; i < row.values.size(); ++i)
                bindC(insert, i + 1, row.values.at(i));
            if (sqlite3_step(insert) != SQLITE_DONE) {
                std::fprintf(stderr, "insert failed\n");
                std::exit(1);
            }
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }

    // The row the import writes of the first line, every column as stored.
    QSqlRecord importedRow()
    {
        const QString client = newTable(QLatin1Char('S'));
        const QString name = form.tableCode + client;
        {
            Table table(db, name);
            table.open();
            const TReturnRules rules(form);
            QByteArray first;
            {
                QFile file(path);
                file.open(QIODevice::ReadOnly);
                first = file.readLine();
            }
            QBuffer buffer(&first);
            buffer.open(QIODevice::ReadOnly);
            TTextImportOptions options;
            options.clientId = client;
            options.newReturn = [&](Table& row) { rules.insertDefaults(row, client, {}, false); };
            TReturnTextImport(form).import(buffer, table, options);
        }
        QSqlQuery select(db.connection());
        select.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(name));
        select.next();
        QSqlRecord record = select.record();
        select.finish();
        db.dropTable(name);
        return record;
    }

    // The one prepared insert: through Qt Sql, or through SQLite's own interface on the
    // connection's handle.
    double rawRun(const QSqlRecord& sample, bool sqliteC)
    {
        const QString client = newTable(sqliteC ? QLatin1Char('C') : QLatin1Char('R'));
        const QString name = form.tableCode + client;
        QStringList columns, marks;
        RowValues row;
        row.client = client;
        for (int i = 0; i < sample.count(); ++i) {
            const QString column = sample.fieldName(i);
            if (column == QLatin1String("Counter"))
                continue;
            row.place(column, int(columns.size()));
            columns << QLatin1Char('"') + column + QLatin1Char('"');
            marks << QStringLiteral("?");
            row.values << sample.value(i);
        }
        // The account varies where the type's lines give one.
        if (sample.value(QStringLiteral("Account")).toString().isEmpty())
            row.accountAt = -1;
        const QString sql =
            QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                .arg(name, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        const double start = cpuSeconds();
        db.startTransaction();
        if (sqliteC) {
            sqliteInsert(sql, row);
            db.commit();
            const double seconds = cpuSeconds() - start;
            db.dropTable(name);
            return seconds;
        }
        QSqlQuery insert(db.connection());
        insert.prepare(sql);
        for (int number = 0; number < Rows; ++number) {
            row.fill(number);
            for (int i = 0; i < row.values.size(); ++i)
                insert.bindValue(i, row.values.at(i));
            if (!insert.exec()) {
                std::fprintf(stderr, "insert failed\n");
                std::exit(1);
            }
        }
        insert.finish();
        db.commit();
        const double seconds = cpuSeconds() - start;
        db.dropTable(name);
        return seconds;
    }
};

// The type's median ratios to the Qt Sql and the SQLite C insert; -1 when its lines are refused.
std::pair<double, double> measure(Database& db, const TFormDescriptor& form,
                                  const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("IMPORT.TXT"));
    const QByteArray bytes = importFile(form);
    const QString refusal = refusalOf(
        form, QString::fromLatin1(bytes.left(bytes.indexOf('\r'))).split(QLatin1Char(',')));
    if (!refusal.isEmpty()) {
        std::printf("%s: line 1 refused: %s\n", qPrintable(form.formName), qPrintable(refusal));
        return {-1, -1};
    }
    {
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
    }
    Bench bench{.db = db, .form = form, .path = path};
    const QSqlRecord sample = bench.importedRow();
    std::vector<double> ratios, ratiosC;
    for (int run = 0; run < Runs; ++run) {
        // Every other run the other way round, so that no side always finds the file warm.
        double raw = 0, rawC = 0, imported = 0;
        if (run % 2 == 0) {
            raw = bench.rawRun(sample, false);
            rawC = bench.rawRun(sample, true);
            imported = bench.importRun();
        } else {
            imported = bench.importRun();
            rawC = bench.rawRun(sample, true);
            raw = bench.rawRun(sample, false);
        }
        ratios.push_back(imported / raw);
        ratiosC.push_back(imported / rawC);
        std::printf("%s run %d: import %.2f s, Qt Sql insert %.2f s (%.2f), SQLite C insert "
                    "%.2f s (%.2f)\n",
                    qPrintable(form.formName), run + 1, imported, raw, imported / raw, rawC,
                    imported / rawC);
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(ratiosC.begin(), ratiosC.end());
    std::printf("%s import / Qt Sql insert: min %.2f, median %.2f, max %.2f; / SQLite C insert: "
                "min %.2f, median %.2f, max %.2f (%d lines)\n",
                qPrintable(form.formName), ratios.front(), ratios[ratios.size() / 2], ratios.back(),
                ratiosC.front(), ratiosC[ratiosC.size() / 2], ratiosC.back(), Rows);
    std::fflush(stdout);
    return {ratios[ratios.size() / 2], ratiosC[ratiosC.size() / 2]};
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
    std::vector<const TFormDescriptor*> forms;
    if (formName == QLatin1String("all")) {
        for (const TFormDescriptor& form : FormDescriptors())
            if (form.textImport)
                forms.push_back(&form);
    } else {
        for (const QString& name : formName.split(QLatin1Char(','))) {
            const TFormDescriptor* form = FormDescriptorOf(FormTypeOfFormName(name));
            if (!form || !form->textImport) {
                std::fprintf(stderr, "no text import for %s\n", qPrintable(name));
                return 1;
            }
            forms.push_back(form);
        }
    }
    std::vector<std::pair<QString, std::pair<double, double>>> medians;
    for (const TFormDescriptor* form : forms)
        medians.emplace_back(form->formName, measure(db, *form, dir));
    if (forms.size() > 1) {
        std::printf("\nmedian import / insert, %d lines, %d runs: Qt Sql, SQLite C\n", Rows, Runs);
        for (const auto& [name, median] : medians)
            if (median.first < 0)
                std::printf("%-10s refused\n", qPrintable(name));
            else
                std::printf("%-10s %.2f %.2f\n", qPrintable(name), median.first, median.second);
    }
    db.close();
    bool refused = false;
    for (const auto& entry : medians)
        refused = refused || entry.second.first < 0;
    return refused ? 1 : 0;
}

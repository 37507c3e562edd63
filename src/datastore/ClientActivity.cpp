/*
 * Counts, per client and return type, the rows of each year's per-client return tables, gathers
 * them in a result table, then writes that table as comma text. The caller positions the client
 * table and calls AddClient once per client; it builds table names from the form-type table's
 * codes plus the client id and counts them with CountReturns, which turns every failure into 0.
 * WriteFile reads the result back through its primary index on the auto-increment Counter, so
 * lines follow the order in which AddClient appended rows.
 */
#include "ClientActivity.h"

#include "ClientExport.h"
#include "core/AppContext.h"
#include "core/FormTypeTable.h"
#include "core/TextFileWriter.h"
#include "core/TinFormat.h"
#include "datastore/tables/TableFields.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Table.h"

#include <QRandomGenerator>

using namespace TableFields;

namespace ClientActivity {

QString NewResultTableName()
{
    // bounded(100000000) gives 0 to 99,999,999, zero-padded to eight digits: 4321 becomes
    // "00004321C".
    return QStringLiteral("%1C").arg(QRandomGenerator::global()->bounded(100000000), 8, 10,
                                     QLatin1Char('0'));
}

TableDef ResultTableDef(const QString& name)
{
    return {name,
            {autoInc("Counter"), text("Id", 8), text("Name", 40), text("TaxpayerID", 11),
             text("Form", 10), integer("CCount"), integer("PCount")},
            {primaryIndex("IX_PRIMARY", {"Counter"})}};
}

int CountReturns(Database* database, const QString& tableName)
{
    // The name is spliced into the SQL text at the prepare below, so only a name
    // Database::isValidName accepts goes on.
    if (!database || !database->isOpen() || !Database::isValidName(tableName))
        return 0;
    try {
        if (!database->tableExists(tableName))
            return 0;
        Query count(*database);
        count.prepare(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tableName));
        count.exec();
        // A query with no row counts as 0.
        return count.next() ? count.value(0).toInt() : 0;
    } catch (const std::exception&) {
        // Any std::exception from the engine counts as no returns, so one unreadable table does
        // not stop the run.
        return 0;
    }
}

bool AddClient(Table& clients, Database& current, Database* prior, Table& result,
               bool suppressDashes, const std::function<bool()>& keepGoing)
{
    const QString id = clients.fieldByName(QStringLiteral("Id")).asString().trimmed();
    bool first = true;
    for (int form = 0; form < ReturnTypeCount; ++form) {
        const FormTypeRow& row = FormTypeTable[std::size_t(form)];
        // Entries without a prior table code are skipped entirely, even if the current year has
        // returns of that form.
        if (!row.priorTableCode || !*row.priorTableCode)
            continue;
        // The check runs per return type, so a cancel can stop partway through a client; rows
        // already posted for it stay in result.
        if (keepGoing && !keepGoing())
            return false;
        // A client id that cannot name a table has no returns.
        const bool validId = Database::isValidClientId(id);
        // The current table is the form's tableCode followed by the id in the current database;
        // the prior one uses priorTableCode in prior, which may be null and then counts 0.
        const int currentCount =
            validId ? CountReturns(&current, QLatin1String(row.tableCode) + id) : 0;
        const int priorCount =
            validId ? CountReturns(prior, QLatin1String(row.priorTableCode) + id) : 0;
        // A client with no returns in either year adds no rows at all.
        if (currentCount == 0 && priorCount == 0)
            continue;
        result.append();
        result.fieldByName(QStringLiteral("Id")).setAsString(id);
        result.fieldByName(QStringLiteral("Form")).setAsString(QLatin1String(row.formName));
        result.fieldByName(QStringLiteral("CCount")).setAsInteger(currentCount);
        result.fieldByName(QStringLiteral("PCount")).setAsInteger(priorCount);
        // Only the client's first posted row gets Name and TaxpayerID; WriteFile carries them down
        // to the rest.
        if (first) {
            result.fieldByName(QStringLiteral("Name"))
                .setAsString(clients.fieldByName(QStringLiteral("Name1")).asString());
            result.fieldByName(QStringLiteral("TaxpayerID"))
                .setAsString(FormatTIN(clients.fieldByName(QStringLiteral("TINType")).asString(),
                                       clients.fieldByName(QStringLiteral("TIN")).asString(),
                                       suppressDashes));
            first = false;
        }
        result.post();
    }
    return true;
}

void WriteFile(QIODevice& device, Table& result)
{
    TTextFileWriter out(device);
    WriteExportLine(out, {QStringLiteral("CLIENT ID"), QStringLiteral("CLIENT'S NAME"),
                          QStringLiteral("TAXPAYER ID"), QStringLiteral("TAX FORM"),
                          AppContext::yearName().right(4), AppContext::priorYearName().right(4),
                          QStringLiteral("TOTAL")});
    result.setIndexName(QStringLiteral("IX_PRIMARY"));
    // A client's later rows take the name and TIN of its first row.
    QString id;
    QString name;
    QString taxpayerId;
    // Rows of one client are consecutive in Counter order because AddClient appends them together.
    for (result.first(); !result.eof(); result.next()) {
        const QString rowId = result.fieldByName(QStringLiteral("Id")).asString();
        const QString rowName = result.fieldByName(QStringLiteral("Name")).asString();
        const QString rowTin = result.fieldByName(QStringLiteral("TaxpayerID")).asString();
        // A new id clears the carried values, so one client's name never leaks onto the next
        // client's rows.
        if (rowId != id) {
            id = rowId;
            name.clear();
            taxpayerId.clear();
        }
        if (!rowName.isEmpty())
            name = rowName;
        if (!rowTin.isEmpty())
            taxpayerId = rowTin;
        const qint64 current = result.fieldByName(QStringLiteral("CCount")).asInteger();
        const qint64 prior = result.fieldByName(QStringLiteral("PCount")).asInteger();
        // The total is computed in qint64: counts 3 and 2 give "5".
        QStringList values{id,
                           name,
                           taxpayerId,
                           result.fieldByName(QStringLiteral("Form")).asString(),
                           QString::number(current),
                           QString::number(prior),
                           QString::number(current + prior)};
        // Only data lines are upper-cased; the header line above is written as is.
        for (QString& value : values)
            value = value.toUpper();
        WriteExportLine(out, values);
    }
    FinishExportFile(out);
}

} // namespace ClientActivity

/*
 * A record cursor over one SQLite table. open reads the definition from the Database, builds Field
 * objects, takes a table lock when a LockService exists, and prepares the statements it reuses;
 * close releases what open took. m_rowIds lists the row ids in the active index's order under the
 * range and filter, and is loaded only when navigation needs it. Rows are read in pages of up to
 * 128 into a cache of RowPage rows. edit copies a row into m_buffer under a record lock; post and
 * delete check the hidden version column.
 */
#include "Table.h"

#include "Database.h"
#include "FieldValue.h"
#include "LockService.h"
#include "SqlSupport.h"
#include "SqliteStatement.h"
#include "core/ScopedValue.h"
#include "core/TextFields.h"
#include "core/TextLetters.h"

#include <QSqlQuery>
#include <algorithm>

namespace {

// PageSize is the number of rows one page read fetches, and the number of placeholders in
// m_readPage's IN list. CacheLimit bounds the cached rows, so cachedRow keeps at most 4096 / 128 =
// 32 pages.
constexpr int PageSize = 128;
constexpr int CacheLimit = 4096;
// Orders, ranges, filters and searches take few shapes in a session.
constexpr std::size_t ShapeLimit = 32;
// How many neighbouring slots of m_nameHits findField tries before it gives up.
constexpr std::size_t NameProbes = 4;

[[noreturn]] void invalid(const QString& text)
{
    throw EDBEngineError(DbErrorCode::InvalidOperation, text);
}

} // namespace

Table::Table(Database& database, const QString& tableName, QObject* parent)
    : QObject(parent), m_db(&database), m_tableName(tableName)
{
}

Table::~Table()
{
    // A destructor must not throw, so any error from close, or from a handler close calls, is
    // dropped here.
    try {
        close();
    } catch (...) {
        // Closing only releases what the cursor holds; nothing is left to report to.
    }
}

void Table::setTableName(const QString& tableName)
{
    if (isActive())
        invalid(QStringLiteral("Cannot change the table of an open cursor"));
    m_tableName = tableName;
}

void Table::setExclusive(bool exclusive)
{
    if (isActive())
        invalid(QStringLiteral("Cannot change the exclusive mode of an open cursor"));
    m_exclusive = exclusive;
}

void Table::setReadOnly(bool readOnly)
{
    // Unlike the other setters this one works while the table is open; canModify reads it again at
    // each insert, edit and delete.
    m_readOnly = readOnly;
}

bool Table::canModify() const
{
    // Both the cursor's flag and the database's must allow writing.
    return isActive() && !m_readOnly && !m_db->isReadOnly();
}

void Table::addCalculatedField(const QString& name, FieldType type, int size)
{
    if (isActive())
        invalid(QStringLiteral("Calculated fields are declared while the table is closed"));
    dbsql::requireValidName(name, "field");
    m_calculatedDefs.push_back(FieldDef{name, type, size});
}

// --- opening and closing -------------------------------------------------------------------

void Table::open()
{
    if (isActive())
        return;
    // The database and the table name are checked before beforeOpen runs, and the definition is
    // looked up after it.
    if (!m_db->isOpen())
        throw EDBEngineError(
            DbErrorCode::CannotOpen,
            QStringLiteral("The database of table %1 is not connected").arg(m_tableName));
    dbsql::requireValidName(m_tableName, "table");
    if (beforeOpen)
        beforeOpen(*this);
    std::optional<TableDef> def = m_db->tableDef(m_tableName);
    // The catalogue must hold a definition and SQLite must also have the table.
    if (!def || !m_db->tableExists(m_tableName))
        throw EDBEngineError(DbErrorCode::CannotOpen,
                             QStringLiteral("Table %1 does not exist").arg(m_tableName));
    m_def = std::move(*def);

    // Fields found before a close stay valid when the table opens again unchanged.
    bool sameFields = m_fields.size() == m_def.fields.size() + m_calculatedDefs.size();
    // Stored fields are compared by name, type and size. Calculated fields are compared only by
    // count, which changes when one is added, since m_calculatedDefs only grows and only while the
    // table is closed.
    for (std::size_t i = 0; sameFields && i < m_def.fields.size(); ++i)
        sameFields = m_fields[i]->m_def.name == m_def.fields[i].name &&
                     m_fields[i]->m_def.type == m_def.fields[i].type &&
                     m_fields[i]->m_def.size == m_def.fields[i].size;
    if (!sameFields) {
        m_fields.clear();
        m_fieldIndex.clear();
        // The name cache holds indexes into m_fields, so it is emptied together with it.
        m_nameHits.fill(NameHit());
        for (const FieldDef& field : m_def.fields)
            m_fields.push_back(
                std::unique_ptr<Field>(new Field(this, int(m_fields.size()), field, false)));
        for (const FieldDef& field : m_calculatedDefs) {
            // A calculated field may not share a name with a stored field, which m_def.field looks
            // up.
            if (m_def.field(field.name))
                invalid(QStringLiteral("Calculated field %1 repeats a field of the table")
                            .arg(field.name));
            m_fields.push_back(
                std::unique_ptr<Field>(new Field(this, int(m_fields.size()), field, true)));
        }
        for (const auto& field : m_fields) {
            // Each field is filed under its name and its upper-case form, so findField can fall
            // back to a match that ignores case.
            m_fieldIndex.insert(field->name(), field->index());
            m_fieldIndex.insert(field->name().toUpper(), field->index());
        }
    }
    m_storedCount = int(m_def.fields.size());
    m_autoIncIndex = -1;
    // m_autoIncIndex stays -1 when no stored field is AutoInc; orderIsRowId and internalPost rely
    // on that.
    for (int i = 0; i < m_storedCount; ++i)
        if (m_def.fields[std::size_t(i)].type == FieldType::AutoInc)
            m_autoIncIndex = i;

    // The table is marked in use before the statements are prepared. If preparing fails, the use
    // is given back and the statements are dropped, so a failed open holds nothing.
    if (LockService* locks = m_db->locks()) {
        if (!locks->useTable(m_tableName, m_exclusive))
            throw EDBEngineError(DbErrorCode::TableLocked,
                                 EDBEngineError::defaultText(DbErrorCode::TableLocked));
        m_usingTable = true;
    }
    try {
        prepareStatements();
    } catch (...) {
        resetStatements();
        if (m_usingTable)
            m_db->locks()->unuseTable(m_tableName, m_exclusive);
        m_usingTable = false;
        throw;
    }
    // The holder name identifies this cursor's record locks to the LockService.
    m_holder = m_db->newHolderName();
    m_db->attach(this);

    m_state = TableState::Browse;
    // m_buffer has a slot for every field, calculated ones included. m_shown and its stamps cover
    // only the stored fields, which storedValue reads from the current row.
    m_buffer.assign(m_fields.size(), QVariant());
    m_shown.assign(std::size_t(m_storedCount), QVariant());
    m_shownStamp.assign(std::size_t(m_storedCount), 0);
    m_rowIds.clear();
    dropCache();
    m_listLoaded = false;
    m_orderStale = false;
    m_hasCurrent = false;
    m_pos = -1;
    // The generation is taken now, so changes counted before the open do not empty the cache
    // straight away.
    m_seenGeneration = m_db->externalChangeGeneration();
    m_index = nullptr;
    // Applies the index chosen while the table was closed. With the state already Browse,
    // setIndexName's checkBrowseMode does nothing.
    setIndexName(m_pendingIndexName);
    notifyState();
    if (afterOpen)
        afterOpen(*this);
    // first can show the first record with one LIMIT 1 query, without loading the whole list.
    first();
}

void Table::close()
{
    if (!isActive())
        return;
    if (beforeClose)
        beforeClose(*this);
    // The record lock is released first, while m_currentRowId still names the locked row.
    releaseLock();
    resetStatements();
    if (m_usingTable && m_db->locks())
        m_db->locks()->unuseTable(m_tableName, m_exclusive);
    m_usingTable = false;
    m_db->detach(this);
    // The active index's name is kept, so the next open restores it.
    m_pendingIndexName = indexName();
    m_state = TableState::Inactive;
    m_modified = false;
    m_rowIds.clear();
    dropCache();
    m_sparePages.clear();
    setCurrent(RowPtr());
    m_shown.clear();
    m_shownStamp.clear();
    m_buffer.clear();
    m_listLoaded = false;
    m_hasCurrent = false;
    m_pos = -1;
    m_bof = m_eof = true;
    m_index = nullptr;
    notifyState();
    notifyDataSet();
    if (afterClose)
        afterClose(*this);
}

void Table::prepareStatements()
{
    // Each reading statement selects rowid, the version and then the fields in definition order,
    // which matches VersionColumn 1 and FirstFieldColumn 2 below.
    const QString table = dbsql::quoted(m_tableName);
    const QString version = dbsql::quoted(QString::fromLatin1(dbsql::VersionColumn));
    QStringList columns, assignments, marks;
    for (const FieldDef& field : m_def.fields) {
        columns << dbsql::quoted(field.name);
        assignments << dbsql::quoted(field.name) + QLatin1String(" = ?");
        marks << QStringLiteral("?");
    }
    const QString selected = QLatin1String("rowid, ") + version + QLatin1String(", ") +
                             columns.join(QLatin1String(", "));
    QStringList pageMarks;
    // The page statement always has 128 placeholders; cachedRow fills the unused ones with
    // repeated ids.
    for (int i = 0; i < PageSize; ++i)
        pageMarks << QStringLiteral("?");

    auto make = [this](std::unique_ptr<SqliteStatement>& slot, const QString& sql) {
        slot = std::make_unique<SqliteStatement>(m_db->handle(), sql);
    };
    make(m_readOne, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(selected, table));
    make(m_readPage, QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (%3)")
                         .arg(selected, table, pageMarks.join(QLatin1String(", "))));
    make(m_readRange,
         QStringLiteral("SELECT %1 FROM %2 WHERE rowid BETWEEN ? AND ?").arg(selected, table));
    make(m_insert,
         QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
             .arg(table, columns.join(QLatin1String(", ")), marks.join(QLatin1String(", "))));
    // The update sets every stored field, raises the version by one, and matches the version that
    // was read. A row changed by another writer meanwhile is therefore left alone, and changes()
    // reports 0.
    make(m_update, QStringLiteral("UPDATE %1 SET %2, %3 = %3 + 1 WHERE rowid = ? AND %3 = ?")
                       .arg(table, assignments.join(QLatin1String(", ")), version));
    // The delete runs as a QSqlQuery on the Qt connection, so internalDelete uses exec,
    // numRowsAffected and finish rather than step.
    m_delete = std::make_unique<QSqlQuery>(m_db->connection());
    m_delete->setForwardOnly(true);
    dbsql::prepare(*m_delete,
                   QStringLiteral("DELETE FROM %1 WHERE rowid = ? AND %2 = ?").arg(table, version));
    make(m_version, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(version, table));
}

void Table::resetStatements()
{
    m_readOne.reset();
    m_readPage.reset();
    m_readRange.reset();
    m_insert.reset();
    m_update.reset();
    m_delete.reset();
    m_version.reset();
    // The shaped statements go as well, since their SQL names this table.
    m_shapes.clear();
}

// Keyed by the full SQL text, so filters that differ only in their bound values share one prepared
// statement. At 32 entries the whole map is cleared rather than one entry being dropped.
SqliteStatement& Table::shaped(const QString& sql)
{
    auto found = m_shapes.find(sql);
    if (found != m_shapes.end())
        return *found->second;
    if (m_shapes.size() >= ShapeLimit)
        m_shapes.clear(); // none of them is running: each runs to its end before the next
    auto statement = std::make_unique<SqliteStatement>(m_db->handle(), sql);
    return *m_shapes.emplace(sql, std::move(statement)).first->second;
}

void Table::requireActive() const
{
    if (!isActive())
        invalid(QStringLiteral("Table %1 is not open").arg(m_tableName));
}

// --- order, range and filter ---------------------------------------------------------------

void Table::setIndexName(const QString& indexName)
{
    if (!isActive()) {
        m_pendingIndexName = indexName;
        return;
    }
    // An edit in progress is posted or cancelled before the order changes.
    checkBrowseMode();
    // Tries the named index, then one named IX_DEFAULT, then the first primary index. When none is
    // found m_index stays null and the order is by rowid.
    const IndexDef* index = m_def.index(indexName);
    if (!index)
        index = m_def.index(QStringLiteral("IX_DEFAULT"));
    if (!index)
        for (const IndexDef& candidate : m_def.indexes)
            if (candidate.primary) {
                index = &candidate;
                break;
            }
    m_index = index;
    // A range is expressed in the old index's key, so it is dropped.
    m_rangeActive = false;
    m_rangeStart.clear();
    m_rangeEnd.clear();
    m_orderStale = true;
    notifyDataSet();
}

QString Table::indexName() const
{
    if (!isActive())
        return m_pendingIndexName;
    return m_index ? m_index->name : QString();
}

QStringList Table::indexFieldNames() const
{
    QStringList names;
    // The names come from the table's field definitions, spelt as the definition has them.
    if (m_index)
        for (const IndexField& field : m_index->fields)
            names << m_def.field(field.name)->name;
    return names;
}

QString Table::fieldSql(const QString& fieldName, bool caseInsensitive) const
{
    const FieldDef* field = m_def.field(fieldName);
    if (!field)
        throw EDBEngineError(
            DbErrorCode::UnknownName,
            QStringLiteral("Field %1 not found in table %2").arg(fieldName, m_tableName));
    QString sql = dbsql::quoted(field->name);
    // NOCASE is added only for textual types; other types ignore caseInsensitive.
    if (caseInsensitive && dbvalue::isTextual(field->type))
        sql += QLatin1String(" COLLATE NOCASE");
    return sql;
}

bool Table::orderIsRowId() const
{
    // True when the index order is rowid order: there is no index, or the index is one ascending
    // field on the AutoInc column, whose value internalPost sets to the new row's rowid.
    return !m_index ||
           (m_autoIncIndex >= 0 && m_index->fields.size() == 1 && !m_index->fields[0].descending &&
            m_index->fields[0].name.compare(m_def.fields[std::size_t(m_autoIncIndex)].name,
                                            Qt::CaseInsensitive) == 0);
}

// reverse flips every direction, and a descending index field goes the other way. Example: index
// (Name, Date DESC) gives "Name", "Date" DESC, rowid, and reversed "Name" DESC, "Date", rowid
// DESC.
QString Table::orderSql(bool reverse) const
{
    const QString ascending = reverse ? QStringLiteral(" DESC") : QString();
    const QString descending = reverse ? QString() : QStringLiteral(" DESC");
    if (!m_index)
        return QLatin1String("rowid") + ascending;
    QStringList parts;
    for (const IndexField& field : m_index->fields)
        parts << fieldSql(field.name, m_index->caseInsensitive) +
                     (field.descending ? descending : ascending);
    // rowid breaks ties between equal keys, so rows with the same key keep a fixed order.
    if (!orderIsRowId())
        parts << QLatin1String("rowid") + ascending;
    return parts.join(QLatin1String(", "));
}

QVariant Table::storageOf(const QString& fieldName, const QVariant& value) const
{
    const FieldDef* field = m_def.field(fieldName);
    if (!field)
        throw EDBEngineError(
            DbErrorCode::UnknownName,
            QStringLiteral("Field %1 not found in table %2").arg(fieldName, m_tableName));
    // Values are converted to their stored form, so comparisons bind what SQLite holds.
    return dbvalue::toStorage(*field, value);
}

// The key of the first count fields of the active index compared with the values in index
// order, field by field: at or after (or at or before) the values.
QString Table::keyCompareSql(int count, bool atOrAfter, QVariantList& binds,
                             const QVariantList& key) const
{
    // Built from the first field outwards: (f0 > v0 OR (f0 = v0 AND (f1 > v1 OR ...)))
    std::function<QString(int)> build = [&](int i) -> QString {
        const IndexField& indexField = m_index->fields[std::size_t(i)];
        const QString column = fieldSql(indexField.name, m_index->caseInsensitive);
        const QVariant value = storageOf(indexField.name, key.value(i));
        // upward is true for at-or-after on an ascending field, or for at-or-before on a
        // descending one; the comparison runs the other way otherwise.
        const bool upward = atOrAfter != indexField.descending;
        // Only the last field allows equality. Example: count 2, at or after, both ascending,
        // gives ("A" > ? OR ("A" = ? AND "B" >= ?)) with binds v0, v0, v1.
        if (i == count - 1) {
            binds << value;
            return column + (upward ? QStringLiteral(" >= ?") : QStringLiteral(" <= ?"));
        }
        binds << value << value;
        const QString inner =
            QStringLiteral("(%1%2 OR (%1 = ? AND ")
                .arg(column, upward ? QStringLiteral(" > ?") : QStringLiteral(" < ?"));
        return inner + build(i + 1) + QLatin1String("))");
    };
    return build(0);
}

Table::Where Table::baseWhere() const
{
    Where where;
    QStringList parts;
    if (m_rangeActive && m_index) {
        // A key shorter than the index compares only the leading fields it has; a longer one is
        // cut to the index's length.
        const int startCount = std::min<int>(int(m_rangeStart.size()), int(m_index->fields.size()));
        const int endCount = std::min<int>(int(m_rangeEnd.size()), int(m_index->fields.size()));
        if (startCount > 0)
            parts << keyCompareSql(startCount, true, where.binds, m_rangeStart);
        if (endCount > 0)
            parts << keyCompareSql(endCount, false, where.binds, m_rangeEnd);
    }
    // Conditions are joined by AND after any range. For text, an empty test also matches '' as
    // well as NULL.
    for (const FilterCondition& condition : m_filter) {
        const FieldDef* field = m_def.field(condition.field);
        const QString column = fieldSql(condition.field, m_filterCaseInsensitive);
        const bool textual = dbvalue::isTextual(field->type);
        // plain is the quoted column without a collation. Empty and prefix tests use it, and
        // StartsWith adds NOCASE itself.
        const QString plain = dbsql::quoted(field->name);
        switch (condition.op) {
        case FilterOp::IsEmpty:
            parts << (textual ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(plain)
                              : QStringLiteral("%1 IS NULL").arg(plain));
            continue;
        case FilterOp::IsNotEmpty:
            parts << (textual ? QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(plain)
                              : QStringLiteral("%1 IS NOT NULL").arg(plain));
            continue;
        case FilterOp::StartsWith: {
            const QString prefix = condition.value.toString();
            // Compares the first n characters. Example: prefix "Ab" binds 2 and "Ab", and matches
            // "Abbey" but not "Ba".
            parts << QStringLiteral("substr(%1, 1, ?) = ?%2")
                         .arg(plain, m_filterCaseInsensitive ? QStringLiteral(" COLLATE NOCASE")
                                                             : QString());
            where.binds << prefix.size() << prefix;
            continue;
        }
        default:
            break;
        }
        const QVariant value = storageOf(condition.field, condition.value);
        // The operator text is chosen by the FilterOp's number; IsEmpty, IsNotEmpty and StartsWith
        // have already left the loop.
        static const char* const operators[] = {" = ?", " <> ?", " < ?", " <= ?", " > ?", " >= ?"};
        const int op = static_cast<int>(condition.op);
        // A null value turns NotEqual into IS NOT NULL and every other operator into IS NULL.
        if (value.isNull()) {
            parts << plain + (condition.op == FilterOp::NotEqual ? QStringLiteral(" IS NOT NULL")
                                                                 : QStringLiteral(" IS NULL"));
            continue;
        }
        // NotEqual also keeps rows whose field is NULL, which a plain <> drops, since NULL <> x is
        // not true in SQL.
        if (condition.op == FilterOp::NotEqual)
            parts << QStringLiteral("(%1 IS NULL OR %2 <> ?)").arg(plain, column);
        else
            parts << column + QLatin1String(operators[op]);
        where.binds << value;
    }
    where.sql = parts.join(QLatin1String(" AND "));
    return where;
}

void Table::setRange(const QVariantList& startKey, const QVariantList& endKey)
{
    requireActive();
    checkBrowseMode();
    if (!m_index)
        invalid(QStringLiteral("Table %1 has no index for a range").arg(m_tableName));
    m_rangeActive = true;
    m_rangeStart = startKey;
    m_rangeEnd = endKey;
    // The clause is built only for its checks: storageOf and fieldSql throw now on an unknown
    // field or a value that does not convert.
    baseWhere(); // checks the values before anything moves
    m_listLoaded = false;
    notifyDataSet();
    first();
}

void Table::cancelRange()
{
    requireActive();
    checkBrowseMode();
    if (!m_rangeActive)
        return;
    m_rangeActive = false;
    m_rangeStart.clear();
    m_rangeEnd.clear();
    m_listLoaded = false;
    notifyDataSet();
    first();
}

void Table::setFilter(const std::vector<FilterCondition>& conditions, bool caseInsensitive)
{
    requireActive();
    checkBrowseMode();
    // Every condition is checked before any is kept, so a bad one leaves the old filter in place.
    for (const FilterCondition& condition : conditions) {
        const FieldDef* field = m_def.field(condition.field);
        if (!field)
            throw EDBEngineError(
                DbErrorCode::UnknownName,
                QStringLiteral("Field %1 not found in table %2").arg(condition.field, m_tableName));
        if (condition.op == FilterOp::StartsWith && !dbvalue::isTextual(field->type))
            invalid(QStringLiteral("Field %1 is no text").arg(field->name));
    }
    m_filter = conditions;
    m_filterCaseInsensitive = caseInsensitive;
    m_listLoaded = false;
    notifyDataSet();
    first();
}

void Table::clearFilter()
{
    requireActive();
    if (m_filter.empty())
        return;
    // An empty filter returns before checkBrowseMode, so an edit in progress then stays open.
    checkBrowseMode();
    m_filter.clear();
    m_listLoaded = false;
    notifyDataSet();
    first();
}

// Finds the first row in the current order, or the last with last set, that meets the range, the
// filter and extra, using LIMIT 1 and no list. extra's binds follow the base binds, in the same
// order as their clauses in the text.
std::optional<qint64> Table::firstRowId(const Where& extra, bool last)
{
    Where where = baseWhere();
    if (!extra.sql.isEmpty()) {
        where.sql =
            where.sql.isEmpty() ? extra.sql : where.sql + QLatin1String(" AND ") + extra.sql;
        where.binds << extra.binds;
    }
    SqliteStatement& query =
        shaped(QStringLiteral("SELECT rowid FROM %1%2 ORDER BY %3 LIMIT 1")
                   .arg(dbsql::quoted(m_tableName),
                        where.sql.isEmpty() ? QString() : QLatin1String(" WHERE ") + where.sql,
                        orderSql(last)));
    for (int i = 0; i < where.binds.size(); ++i)
        query.bind(i, where.binds.at(i));
    // Run resets the statement on every exit, a throw included, so no read lock is left behind.
    const SqliteStatement::Run run(query);
    if (!query.step(m_tableName))
        return std::nullopt;
    return query.integer(0);
}

bool Table::holdsValue(const QString& fieldName, const QVariant& value)
{
    requireActive();
    const FieldDef* field = m_def.field(fieldName);
    if (!field)
        invalid(QStringLiteral("Table %1 has no field %2").arg(m_tableName, fieldName));
    SqliteStatement& query =
        shaped(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                   .arg(dbsql::quoted(m_tableName), dbsql::quoted(field->name)));
    // holdsValue asks the whole table, without range or filter.
    query.bind(0, dbvalue::toBindable(dbvalue::toStorage(*field, value)));
    const SqliteStatement::Run run(query);
    return query.step(m_tableName);
}

bool Table::isMember(qint64 rowId)
{
    // With no range and no filter every row of the table is a member.
    if (!m_rangeActive && m_filter.empty())
        return true;
    const Where where = baseWhere();
    SqliteStatement& query = shaped(QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ? AND %2")
                                        .arg(dbsql::quoted(m_tableName), where.sql));
    // The rowid takes parameter 0, so the where binds move up by one.
    query.bind(0, rowId);
    for (int i = 0; i < where.binds.size(); ++i)
        query.bind(i + 1, where.binds.at(i));
    const SqliteStatement::Run run(query);
    return query.step(m_tableName);
}

// --- the list of row ids and the record cache ----------------------------------------------

void Table::checkExternalChanges()
{
    // Another writer's changes, counted by the database, make every cached row suspect; the list
    // itself stays.
    const quint64 generation = m_db->externalChangeGeneration();
    if (generation != m_seenGeneration) {
        m_seenGeneration = generation;
        dropCache();
    }
}

void Table::loadList()
{
    // The old position, used to place the cursor when its record has left the list.
    const int hint = m_pos;
    const Where where = baseWhere();
    // Row ids in their own order come from whichever index SQLite finds smallest and are put in
    // order here: read from the table itself, every record would be read twice in a walk.
    const bool byRowId = orderIsRowId();
    SqliteStatement& query =
        shaped(QStringLiteral("SELECT rowid FROM %1%2%3")
                   .arg(dbsql::quoted(m_tableName),
                        where.sql.isEmpty() ? QString() : QLatin1String(" WHERE ") + where.sql,
                        byRowId ? QString() : QLatin1String(" ORDER BY ") + orderSql(false)));
    for (int i = 0; i < where.binds.size(); ++i)
        query.bind(i, where.binds.at(i));
    {
        const SqliteStatement::Run run(query);
        // The list stays as it was when the statement fails at once (a locked database).
        bool more = query.step(m_tableName);
        m_rowIds.clear();
        for (; more; more = query.step(m_tableName))
            m_rowIds.push_back(query.integer(0));
    }
    // Rows read without ORDER BY are sorted here; is_sorted skips the sort when SQLite already
    // returned them in order.
    if (byRowId && !std::is_sorted(m_rowIds.begin(), m_rowIds.end()))
        std::sort(m_rowIds.begin(), m_rowIds.end());
    m_listLoaded = true;
    m_orderStale = false;
    m_pos = -1;
    // While editing, the list is renewed but m_pos stays -1 until ensureOrder finds the current
    // row.
    if (m_state != TableState::Browse)
        return; // the buffer being edited stays as it is
    if (m_hasCurrent) {
        const auto found = std::find(m_rowIds.begin(), m_rowIds.end(), m_currentRowId);
        if (found != m_rowIds.end()) {
            m_pos = int(found - m_rowIds.begin());
            return;
        }
    }
    if (m_rowIds.empty()) {
        m_hasCurrent = false;
        clearBuffer();
        return;
    }
    // The current record is no longer shown: its place goes to the record that follows.
    m_pos = std::clamp(hint, 0, int(m_rowIds.size()) - 1);
    showPosition(1);
}

void Table::ensureList()
{
    checkExternalChanges();
    if (!m_listLoaded)
        loadList();
}

void Table::ensureOrder()
{
    checkExternalChanges();
    if (!m_listLoaded || m_orderStale) {
        loadList();
        return;
    }
    // When m_pos still points at the current row nothing is done; otherwise a linear search puts
    // m_pos right.
    if (!m_hasCurrent || (m_pos >= 0 && m_pos < int(m_rowIds.size()) &&
                          m_rowIds[std::size_t(m_pos)] == m_currentRowId))
        return;
    const auto found = std::find(m_rowIds.begin(), m_rowIds.end(), m_currentRowId);
    if (found != m_rowIds.end()) {
        m_pos = int(found - m_rowIds.begin());
        return;
    }
    if (m_state != TableState::Browse)
        return;
    if (m_rowIds.empty()) {
        m_hasCurrent = false;
        m_pos = -1;
        clearBuffer();
        return;
    }
    // The current row has left the list, so the row now at its place, or the last one, is shown.
    m_pos = std::clamp(m_pos, 0, int(m_rowIds.size()) - 1);
    showPosition(1);
}

namespace {

// The columns of the cursor's reading statements: row id, version, then the fields.
constexpr int VersionColumn = 1;
constexpr int FirstFieldColumn = 2;

} // namespace

Table::RowPtr Table::takeBuffer(qint64 version)
{
    // Posting record after record, the page of the one posted before is free to hold the next.
    std::shared_ptr<RowPage> page;
    // The page is reused only when it holds one row and nothing else refers to it, neither the
    // cache nor another RowPtr.
    if (m_current && m_current.page().use_count() == 1 && m_current.page()->rows() == 1) {
        page = std::const_pointer_cast<RowPage>(m_current.page());
        setCurrent(RowPtr());
        page->clear();
    } else {
        page = std::make_shared<RowPage>(m_storedCount);
        page->reserve(1);
    }
    // The first m_storedCount values, the page's width, are moved out of m_buffer and left empty;
    // beginInsert counts on that.
    page->appendValues(m_buffer.begin(), version);
    return RowPtr(std::move(page), 0);
}

void Table::dropCache()
{
    m_cache.clear();
    // Pages that no record refers to any more are filled again: fresh memory for every page
    // costs more than reading it.
    for (std::shared_ptr<RowPage>& page : m_readPages)
        if (page.use_count() == 1) {
            page->clear();
            m_sparePages.push_back(std::move(page));
        }
    m_readPages.clear();
}

void Table::cache(qint64 rowId, const RowPtr& row)
{
    // A full cache is emptied whole, not trimmed. Replacing a row that is already cached never
    // empties it.
    if (m_cache.size() >= CacheLimit && !m_cache.contains(rowId))
        dropCache();
    m_cache.insert(rowId, row);
}

Table::RowPtr Table::readRow(qint64 rowId)
{
    m_readOne->bind(0, rowId);
    const SqliteStatement::Run run(*m_readOne);
    if (!m_readOne->step(m_tableName))
        return RowPtr();
    auto page = std::make_shared<RowPage>(m_storedCount);
    page->reserve(1);
    page->appendRow(*m_readOne, VersionColumn, FirstFieldColumn);
    return RowPtr(std::move(page), 0);
}

Table::RowPtr Table::cachedRow(int position, int direction)
{
    // On a miss a whole page around the position is read: going forward p to p+127, going back
    // p-127 to p, cut to the list. Example: going back from 200 reads positions 73 to 200.
    const qint64 rowId = m_rowIds[std::size_t(position)];
    auto found = m_cache.constFind(rowId);
    if (found != m_cache.constEnd())
        return found.value();

    const int count = int(m_rowIds.size());
    const int begin = direction < 0 ? std::max(0, position - PageSize + 1) : position;
    const int end = direction < 0 ? position + 1 : std::min(count, begin + PageSize);
    // The cache is emptied before the page is read, so the page cannot push it past 4096 rows or
    // 32 pages, and the row asked for stays cached once read.
    if (m_cache.size() + PageSize > CacheLimit ||
        m_readPages.size() >= std::size_t(CacheLimit / PageSize))
        dropCache();
    const qint64 low = m_rowIds[std::size_t(begin)];
    const qint64 high = m_rowIds[std::size_t(end - 1)];
    // In row-id order a page is one stretch of the table, read as a range when it is dense.
    SqliteStatement* page = m_readPage.get();
    // A dense stretch in rowid order is read with BETWEEN. Example: ids 1000 to 1127 span 127,
    // under 256. Rows inside the stretch but missing from the list are cached by their ids as
    // well.
    if (orderIsRowId() && !m_orderStale && high >= low && high - low < 2 * PageSize) {
        page = m_readRange.get();
        page->bind(0, low);
        page->bind(1, high);
    } else {
        // Unused placeholders repeat the last id, so a short page still binds all 128; the IN list
        // gives back each row once.
        for (int i = 0; i < PageSize; ++i)
            page->bind(i, m_rowIds[std::size_t(std::min(begin + i, end - 1))]);
    }
    const SqliteStatement::Run run(*page);
    std::shared_ptr<RowPage> block;
    if (m_sparePages.empty()) {
        block = std::make_shared<RowPage>(m_storedCount);
        block->reserve(PageSize);
    } else {
        block = std::move(m_sparePages.back());
        m_sparePages.pop_back();
    }
    m_readPages.push_back(block);
    std::vector<qint64> ids;
    ids.reserve(std::size_t(PageSize));
    // A row deleted meanwhile is simply not returned; the lookup below then gives null and
    // showPosition drops that id.
    while (page->step(m_tableName)) {
        ids.push_back(page->integer(0));
        block->appendRow(*page, VersionColumn, FirstFieldColumn);
    }
    // Every row of the page shares one RowPage, which dropCache recycles only once no RowPtr uses
    // it.
    const std::shared_ptr<const RowPage> shared = std::move(block);
    for (std::size_t i = 0; i < ids.size(); ++i)
        m_cache.insert(ids[i], RowPtr(shared, int(i)));
    found = m_cache.constFind(rowId);
    return found != m_cache.constEnd() ? found.value() : RowPtr();
}

// Shows the record at m_pos; records that have gone meanwhile drop out of the list and the
// next one in the direction of travel takes their place.
void Table::showPosition(int direction)
{
    // Example: list 4, 7, 9 at position 1 with row 7 deleted: 7 is erased, and position 1 now
    // shows 9; going backward, the position drops to 0 and shows 4.
    while (true) {
        if (m_rowIds.empty()) {
            m_hasCurrent = false;
            m_pos = -1;
            clearBuffer();
            return;
        }
        m_pos = std::clamp(m_pos, 0, int(m_rowIds.size()) - 1);
        if (RowPtr row = cachedRow(m_pos, direction)) {
            m_currentRowId = m_rowIds[std::size_t(m_pos)];
            m_hasCurrent = true;
            fillBuffer(row);
            return;
        }
        m_rowIds.erase(m_rowIds.begin() + m_pos);
        if (direction < 0)
            --m_pos;
    }
}

void Table::showRowId(qint64 rowId)
{
    // Reads the row if it is not cached. An id that no longer exists leaves the cursor as it was.
    RowPtr row = m_cache.value(rowId);
    if (!row) {
        row = readRow(rowId);
        if (!row)
            return;
        cache(rowId, row);
    }
    m_currentRowId = rowId;
    m_hasCurrent = true;
    m_pos = -1;
    // The position is looked up only in a current list; otherwise it stays -1 until ensureOrder
    // finds it.
    if (m_listLoaded && !m_orderStale) {
        const auto found = std::find(m_rowIds.begin(), m_rowIds.end(), rowId);
        if (found != m_rowIds.end())
            m_pos = int(found - m_rowIds.begin());
    }
    fillBuffer(row);
}

void Table::setCurrent(RowPtr row)
{
    m_current = std::move(row);
    // A new stamp makes storedValue read each field from the new row, not from m_shown.
    ++m_currentStamp;
}

void Table::clearBuffer()
{
    setCurrent(RowPtr());
    std::fill(m_buffer.begin(), m_buffer.end(), QVariant());
    m_bufferVersion = 0;
    calculate();
    notifyRecord();
}

void Table::fillBuffer(const RowPtr& row)
{
    setCurrent(row);
    m_bufferVersion = row.version();
    calculate();
    notifyRecord();
}

QVariant Table::storedValueCopy(int index) const
{
    // Calculated fields, and every field during an edit or insert, come from m_buffer. In browse
    // mode the value comes from the current row, taking storedValue's copy when its stamp matches.
    if (index >= m_storedCount || m_state == TableState::Edit || m_state == TableState::Insert)
        return m_buffer[std::size_t(index)];
    if (!m_current)
        return QVariant();
    // A copy is made from the row itself; only fields read by reference are kept.
    if (m_shownStamp[std::size_t(index)] == m_currentStamp)
        return m_shown[std::size_t(index)];
    return m_current.value(index);
}

const QVariant& Table::storedValue(int index) const
{
    static const QVariant null;
    // Returns a reference, so the value read is kept in m_shown until the row changes; the static
    // null serves when there is no row.
    if (index >= m_storedCount || m_state == TableState::Edit || m_state == TableState::Insert)
        return m_buffer[std::size_t(index)];
    if (!m_current)
        return null;
    QVariant& shown = m_shown[std::size_t(index)];
    quint64& stamp = m_shownStamp[std::size_t(index)];
    if (stamp != m_currentStamp) {
        shown = m_current.value(index);
        stamp = m_currentStamp;
    }
    return shown;
}

void Table::calculate()
{
    // m_calculating stops recursion when onCalcFields sets fields or moves the cursor.
    if (m_calculatedDefs.empty() || m_calculating)
        return;
    // Calculated slots are cleared first, so a field the handler does not set reads as null.
    for (std::size_t i = std::size_t(m_storedCount); i < m_buffer.size(); ++i)
        m_buffer[i] = QVariant();
    if (!onCalcFields)
        return;
    ScopedValue calculating(m_calculating, true);
    onCalcFields(*this);
}

void Table::dropReadRows(bool listToo)
{
    dropCache();
    if (listToo)
        m_listLoaded = false;
    notifyDataSet();
}

// --- navigation ----------------------------------------------------------------------------

void Table::afterMove()
{
    notifyScrolled();
    if (afterScroll)
        afterScroll(*this);
}

void Table::first()
{
    requireActive();
    checkBrowseMode();
    // With a current list the cursor goes to position 0; otherwise one LIMIT 1 query finds the
    // first row.
    if (m_listLoaded && !m_orderStale) {
        checkExternalChanges();
        m_pos = 0;
        showPosition(1);
    } else if (const std::optional<qint64> rowId = firstRowId(Where{})) {
        // Opening a table for a single look-up need not read the whole order.
        showRowId(*rowId);
    } else {
        m_hasCurrent = false;
        m_pos = -1;
        clearBuffer();
    }
    // bof is set even on an empty table; eof only when no record was found.
    m_bof = true;
    m_eof = !m_hasCurrent;
    afterMove();
}

void Table::last()
{
    requireActive();
    checkBrowseMode();
    ensureOrder();
    // last needs the whole list. An empty list gives -1, and showPosition then clears the buffer.
    m_pos = int(m_rowIds.size()) - 1;
    showPosition(-1);
    m_eof = true;
    m_bof = !m_hasCurrent;
    afterMove();
}

void Table::next()
{
    moveBy(1);
}

void Table::prior()
{
    moveBy(-1);
}

void Table::moveBy(int distance)
{
    requireActive();
    checkBrowseMode();
    ensureOrder();
    // With no current record the cursor stands at both ends.
    if (!m_hasCurrent) {
        m_bof = m_eof = true;
        return;
    }
    if (distance == 0)
        return;
    const int count = int(m_rowIds.size());
    const int from = m_pos;
    const qint64 startRowId = m_currentRowId;
    // Already at the end, only the flag changes: no move and no afterMove.
    if (distance > 0 && from >= count - 1) {
        m_eof = true;
        return;
    }
    if (distance < 0 && from <= 0) {
        m_bof = true;
        return;
    }
    // Example: moveBy(10) from 5 in 8 rows goes to 7 and sets eof, since the target 15 is at least
    // 8.
    const int target = from + distance;
    m_pos = std::clamp(target, 0, count - 1);
    showPosition(distance > 0 ? 1 : -1);
    m_eof = target >= count;
    m_bof = target < 0;
    if (!m_hasCurrent || m_currentRowId == startRowId) {
        // The records in the way had gone: the cursor stays at the end it reached.
        (distance > 0 ? m_eof : m_bof) = true;
        return;
    }
    afterMove();
}

int Table::position()
{
    if (!isActive())
        return -1;
    ensureOrder();
    return m_hasCurrent ? m_pos : -1;
}

void Table::moveTo(int position)
{
    requireActive();
    checkBrowseMode();
    ensureOrder();
    if (m_rowIds.empty())
        return;
    m_pos = std::clamp(position, 0, int(m_rowIds.size()) - 1);
    showPosition(1);
    // Both flags are cleared even when the position was cut to the first or last row.
    m_bof = m_eof = false;
    afterMove();
}

bool Table::isEmpty()
{
    return recordCount() == 0;
}

int Table::recordCount()
{
    if (!isActive())
        return 0;
    ensureList();
    return int(m_rowIds.size());
}

// --- searching -----------------------------------------------------------------------------

bool Table::findKey(const QVariantList& keyValues)
{
    requireActive();
    checkBrowseMode();
    if (!m_index)
        invalid(QStringLiteral("Table %1 has no index to search").arg(m_tableName));
    // Only the first min(key, index) fields are matched, so a shorter key finds the first row in
    // order that shares that prefix.
    const int count = std::min<int>(int(keyValues.size()), int(m_index->fields.size()));
    Where extra;
    QStringList parts;
    for (int i = 0; i < count; ++i) {
        const IndexField& field = m_index->fields[std::size_t(i)];
        const QVariant value = storageOf(field.name, keyValues.at(i));
        if (value.isNull()) {
            parts << dbsql::quoted(m_def.field(field.name)->name) + QLatin1String(" IS NULL");
            continue;
        }
        // The index's collation applies, so a case-insensitive index finds "smith" for "Smith".
        parts << fieldSql(field.name, m_index->caseInsensitive) + QLatin1String(" = ?");
        extra.binds << value;
    }
    extra.sql = parts.join(QLatin1String(" AND "));
    const std::optional<qint64> rowId = firstRowId(extra);
    if (!rowId)
        return false;
    showRowId(*rowId);
    m_bof = m_eof = false;
    afterMove();
    return true;
}

void Table::findNearest(const QVariantList& keyValues)
{
    requireActive();
    checkBrowseMode();
    if (!m_index)
        invalid(QStringLiteral("Table %1 has no index to search").arg(m_tableName));
    const int count = std::min<int>(int(keyValues.size()), int(m_index->fields.size()));
    Where extra;
    // Looks for the first row at or after the key in index order; when there is none, the cursor
    // goes to the last record.
    if (count > 0)
        extra.sql = keyCompareSql(count, true, extra.binds, keyValues);
    const std::optional<qint64> rowId = firstRowId(extra);
    if (!rowId) {
        last();
        return;
    }
    showRowId(*rowId);
    m_bof = m_eof = false;
    afterMove();
}

bool Table::locate(const QStringList& fieldNames, const QVariantList& values, LocateOptions options)
{
    // Searches any fields, not the index, within the range and filter, and shows the first match
    // in the current order. partialKey turns text equality into a prefix test.
    requireActive();
    checkBrowseMode();
    if (fieldNames.size() != values.size())
        invalid(QStringLiteral("Locate needs one value per field"));
    Where extra;
    QStringList parts;
    for (int i = 0; i < fieldNames.size(); ++i) {
        const FieldDef* field = m_def.field(fieldNames.at(i));
        if (!field)
            throw EDBEngineError(DbErrorCode::UnknownName,
                                 QStringLiteral("Field %1 not found in table %2")
                                     .arg(fieldNames.at(i), m_tableName));
        const QString collate = options.caseInsensitive && dbvalue::isTextual(field->type)
                                    ? QStringLiteral(" COLLATE NOCASE")
                                    : QString();
        const QVariant value = dbvalue::toStorage(*field, values.at(i));
        if (value.isNull()) {
            parts << dbsql::quoted(field->name) + QLatin1String(" IS NULL");
        } else if (options.partialKey && dbvalue::isTextual(field->type)) {
            const QString prefix = value.toString();
            parts << QStringLiteral("substr(%1, 1, ?) = ?%2")
                         .arg(dbsql::quoted(field->name), collate);
            extra.binds << prefix.size() << prefix;
        } else {
            parts << dbsql::quoted(field->name) + collate + QLatin1String(" = ?");
            extra.binds << value;
        }
    }
    extra.sql = parts.join(QLatin1String(" AND "));
    const std::optional<qint64> rowId = firstRowId(extra);
    if (!rowId)
        return false;
    showRowId(*rowId);
    m_bof = m_eof = false;
    afterMove();
    return true;
}

// --- bookmarks -----------------------------------------------------------------------------

QString Table::bookmark() const
{
    // A bookmark is the row id as decimal text, and is empty during an insert or with no record.
    if (!isActive() || !m_hasCurrent || m_state == TableState::Insert)
        return QString();
    return QString::number(m_currentRowId);
}

bool Table::bookmarkValid(const QString& bookmark)
{
    if (!isActive())
        return false;
    bool ok = false;
    const qint64 rowId = bookmark.toLongLong(&ok);
    if (!ok)
        return false;
    ensureList();
    // The row must be in the list and still readable; readRow does not cache it.
    if (std::find(m_rowIds.begin(), m_rowIds.end(), rowId) == m_rowIds.end())
        return false;
    return bool(readRow(rowId));
}

bool Table::gotoBookmark(const QString& bookmark)
{
    requireActive();
    checkBrowseMode();
    bool ok = false;
    const qint64 rowId = bookmark.toLongLong(&ok);
    if (!ok)
        return false;
    ensureOrder();
    const auto found = std::find(m_rowIds.begin(), m_rowIds.end(), rowId);
    if (found == m_rowIds.end())
        return false;
    const RowPtr row = readRow(rowId);
    if (!row) {
        // The vanished row leaves the list, and ensureOrder finds the current row's position again
        // after the erase.
        m_rowIds.erase(found);
        ensureOrder();
        return false;
    }
    cache(rowId, row);
    m_pos = int(found - m_rowIds.begin());
    showPosition(1);
    m_bof = m_eof = false;
    afterMove();
    return true;
}

// --- editing -------------------------------------------------------------------------------

void Table::requireEditing(const Field& field) const
{
    // Calculated fields may be set only from onCalcFields, during calculate.
    if (field.isCalculated()) {
        if (!m_calculating)
            invalid(QStringLiteral("Calculated field %1 is set only while fields are calculated")
                        .arg(field.name()));
        return;
    }
    if (m_state != TableState::Edit && m_state != TableState::Insert)
        invalid(QStringLiteral("Table %1 is not in edit or insert mode").arg(m_tableName));
}

void Table::setFieldValue(int index, QVariant stored)
{
    Field& target = *m_fields[std::size_t(index)];
    requireEditing(target);
    m_buffer[std::size_t(index)] = std::move(stored);
    if (target.isCalculated())
        return;
    // Setting a stored field marks the record modified and recalculates; setting a calculated
    // field does neither, which would recurse.
    m_modified = true;
    calculate();
    notifyRecord();
}

void Table::insert()
{
    requireActive();
    if (!canModify())
        throw EDBEngineError(DbErrorCode::ReadOnly,
                             EDBEngineError::defaultText(DbErrorCode::ReadOnly));
    checkBrowseMode();
    if (beforeInsert)
        beforeInsert(*this);
    beginInsert();
}

void Table::append()
{
    insert(); // a new record finds its place in the order when it is posted
}

void Table::beginInsert()
{
    // Also clears calculated slots and anything an edit had left in m_buffer.
    m_state = TableState::Insert;
    // After a post the stored fields are empty already (moved into the record posted).
    for (QVariant& value : m_buffer)
        if (value.isValid())
            value = QVariant();
    m_bufferVersion = 0;
    m_bof = m_eof = false;
    notifyState();
    if (onNewRecord)
        onNewRecord(*this);
    // Cleared after onNewRecord, so defaults set there do not count: checkBrowseMode cancels such
    // a record rather than posting it.
    m_modified = false;
    calculate();
    notifyRecord();
    if (afterInsert)
        afterInsert(*this);
    afterMove();
}

void Table::edit()
{
    requireActive();
    if (m_state == TableState::Edit || m_state == TableState::Insert)
        return;
    if (!m_hasCurrent) {
        insert(); // editing an empty table starts a new record
        return;
    }
    if (!canModify())
        throw EDBEngineError(DbErrorCode::ReadOnly,
                             EDBEngineError::defaultText(DbErrorCode::ReadOnly));
    if (beforeEdit)
        beforeEdit(*this);
    runWithHandler([this] { internalEdit(); }, onEditError);
    if (afterEdit)
        afterEdit(*this);
}

void Table::internalEdit()
{
    // Checked again on each retry. A cursor that was closed or left browse mode meanwhile ends
    // with EAbort.
    if (!isActive() || m_state != TableState::Browse || !m_hasCurrent)
        throw EAbort();
    // The record lock is taken before the row is read, so the values edited are the ones under the
    // lock.
    if (LockService* locks = m_db->locks()) {
        if (!locks->acquireRecord(m_tableName, m_currentRowId, m_holder))
            throw EDBEngineError(DbErrorCode::RecordLocked,
                                 EDBEngineError::defaultText(DbErrorCode::RecordLocked));
        m_locked = true;
    }
    // Under the lock, the record is read afresh: what another station posted shows now.
    const RowPtr fresh = readRow(m_currentRowId);
    if (!fresh) {
        releaseLock();
        throw EDBEngineError(DbErrorCode::RecordDeleted,
                             EDBEngineError::defaultText(DbErrorCode::RecordDeleted));
    }
    cache(m_currentRowId, fresh);
    for (int i = 0; i < m_storedCount; ++i)
        m_buffer[std::size_t(i)] = fresh.value(i);
    // The values as read are kept, so post can tell whether a field of the active index changed.
    m_editOriginal.assign(m_buffer.begin(), m_buffer.begin() + m_storedCount);
    m_state = TableState::Edit;
    fillBuffer(fresh);
    m_modified = false;
    notifyState();
}

void Table::post()
{
    requireActive();
    if (m_state != TableState::Edit && m_state != TableState::Insert)
        return;
    if (beforePost)
        beforePost(*this);
    runWithHandler([this] { internalPost(); }, onPostError);
    if (afterPost)
        afterPost(*this);
}

namespace {

// SQLite names the columns of the violated key; the message names the index of the definition.
QString keyViolationText(const TableDef& def, const QString& detail)
{
    // Reads the text after the last colon as comma-separated table.column names. Example: "UNIQUE
    // constraint failed: Orders.No, Orders.Year" gives No and Year, which match a unique index
    // with those fields in that order.
    const int colon = detail.lastIndexOf(QLatin1Char(':'));
    QStringList columns;
    for (const QString& part : detail.mid(colon + 1).split(QLatin1Char(','))) {
        const QString column = part.trimmed();
        columns << column.mid(column.lastIndexOf(QLatin1Char('.')) + 1);
    }
    for (const IndexDef& index : def.indexes) {
        if (!(index.unique || index.primary) || index.fields.size() != std::size_t(columns.size()))
            continue;
        bool same = true;
        for (std::size_t i = 0; i < index.fields.size(); ++i)
            same =
                same && index.fields[i].name.compare(columns.at(int(i)), Qt::CaseInsensitive) == 0;
        if (same)
            return QStringLiteral("Key violation in index %1 of table %2")
                .arg(index.name, def.name);
    }
    return QStringLiteral("Key violation in table %1").arg(def.name);
}

} // namespace

void Table::internalPost()
{
    if (!isActive() || (m_state != TableState::Edit && m_state != TableState::Insert))
        throw EAbort();
    try {
        if (m_state == TableState::Insert) {
            for (int i = 0; i < m_storedCount; ++i)
                m_insert->bind(i, m_buffer[std::size_t(i)]);
            qint64 rowId = 0;
            {
                const SqliteStatement::Run run(*m_insert);
                m_insert->step(m_tableName);
                rowId = m_insert->lastInsertRowId();
            }
            // The AutoInc field takes the new rowid, so the buffer shows it without reading the
            // row.
            if (m_autoIncIndex >= 0)
                m_buffer[std::size_t(m_autoIncIndex)] = rowId;
            // The posted record stays current; pages read it again when the cursor comes back.
            setCurrent(takeBuffer(1));
            // The posted values become the current row with version 1, without reading the row.
            m_bufferVersion = 1;
            m_state = TableState::Browse;
            m_modified = false;
            m_hasCurrent = true;
            m_currentRowId = rowId;
            if (m_listLoaded) {
                // A new row outside the range or filter stays current but has no position in the
                // list.
                if (isMember(rowId)) {
                    // Rows appended in the order of an ascending row id keep the order valid.
                    const bool inOrder = !m_orderStale && orderIsRowId() &&
                                         (m_rowIds.empty() || rowId > m_rowIds.back());
                    m_rowIds.push_back(rowId);
                    m_pos = int(m_rowIds.size()) - 1;
                    if (!inOrder)
                        m_orderStale = true;
                } else {
                    m_pos = -1;
                }
            }
        } else {
            // Binds the stored fields, then the rowid, then the version read, in the order of
            // m_update's placeholders.
            int bind = 0;
            for (int i = 0; i < m_storedCount; ++i)
                m_update->bind(bind++, m_buffer[std::size_t(i)]);
            m_update->bind(bind++, m_currentRowId);
            m_update->bind(bind++, m_bufferVersion);
            int changed = 0;
            {
                const SqliteStatement::Run run(*m_update);
                m_update->step(m_tableName);
                changed = m_update->changes();
            }
            // Nothing changed: m_version tells a row changed since it was read (RecordModified)
            // from a row deleted (RecordDeletedOnPost).
            if (changed == 0) {
                m_version->bind(0, m_currentRowId);
                const SqliteStatement::Run run(*m_version);
                const bool exists = m_version->step(m_tableName);
                throw EDBEngineError(
                    exists ? DbErrorCode::RecordModified : DbErrorCode::RecordDeletedOnPost,
                    EDBEngineError::defaultText(exists ? DbErrorCode::RecordModified
                                                       : DbErrorCode::RecordDeletedOnPost));
            }
            // Now equal to the version the UPDATE set, so the next edit's check passes.
            ++m_bufferVersion;
            bool orderChanged = false;
            // The order goes stale only when a field of the active index differs from its value at
            // edit.
            if (m_index)
                for (const IndexField& field : m_index->fields) {
                    const int index = m_fieldIndex.value(field.name.toUpper(), -1);
                    if (index >= 0 &&
                        m_buffer[std::size_t(index)] != m_editOriginal[std::size_t(index)])
                        orderChanged = true;
                }
            if (orderChanged)
                m_orderStale = true;
            m_cache.remove(m_currentRowId);
            setCurrent(takeBuffer(m_bufferVersion));
            releaseLock();
            m_state = TableState::Browse;
            m_modified = false;
            // A row that leaves the range or filter drops out of the list but stays current.
            if ((m_rangeActive || !m_filter.empty()) && m_listLoaded && !isMember(m_currentRowId))
                std::erase(m_rowIds, m_currentRowId);
        }
    } catch (const EDBEngineError& error) {
        // SQLite's message names columns; it is replaced by the name of the index they match.
        if (error.code() == DbErrorCode::KeyViolation)
            throw EDBEngineError(DbErrorCode::KeyViolation,
                                 keyViolationText(m_def, error.engineText()));
        throw;
    }
    m_bof = m_eof = false;
    // Tells the database that this table changed, passing this cursor along.
    m_db->dataChanged(m_tableName, this);
    notifyState();
    notifyRecord();
    notifyDataSet();
}

void Table::cancel()
{
    if (m_state != TableState::Edit && m_state != TableState::Insert)
        return;
    if (beforeCancel)
        beforeCancel(*this);
    releaseLock();
    m_state = TableState::Browse;
    // The buffer goes back to the row read before the edit, or is cleared after a cancelled
    // insert.
    m_modified = false;
    // The record as it was read before the edit or the insert began.
    if (m_hasCurrent && m_current)
        fillBuffer(m_current);
    else
        clearBuffer();
    notifyState();
    if (afterCancel)
        afterCancel(*this);
}

void Table::deleteRecord()
{
    requireActive();
    // An unposted insert is cancelled rather than deleted.
    if (m_state == TableState::Insert) {
        cancel();
        return;
    }
    if (!m_hasCurrent)
        invalid(QStringLiteral("Cannot delete from the empty table %1").arg(m_tableName));
    if (!canModify())
        throw EDBEngineError(DbErrorCode::ReadOnly,
                             EDBEngineError::defaultText(DbErrorCode::ReadOnly));
    if (beforeDelete)
        beforeDelete(*this);
    runWithHandler([this] { internalDelete(); }, onDeleteError);
    if (afterDelete)
        afterDelete(*this);
    afterMove();
}

void Table::internalDelete()
{
    if (!isActive() || !m_hasCurrent || m_state == TableState::Insert)
        throw EAbort();
    // The list is brought up to date first, so m_pos is the deleted row's place when the cursor
    // moves on.
    ensureOrder();
    LockService* locks = m_db->locks();
    // A lock kept from edit is reused; otherwise one is taken just for the delete.
    if (locks && !m_locked) {
        if (!locks->acquireRecord(m_tableName, m_currentRowId, m_holder))
            throw EDBEngineError(DbErrorCode::RecordLocked,
                                 EDBEngineError::defaultText(DbErrorCode::RecordLocked));
        m_locked = true;
    }
    const qint64 version = m_bufferVersion;
    m_delete->bindValue(0, m_currentRowId);
    m_delete->bindValue(1, version);
    try {
        dbsql::exec(*m_delete, m_tableName);
    } catch (...) {
        releaseLock();
        throw;
    }
    const int changed = m_delete->numRowsAffected();
    // Finishing the query lets go of its result before anything else runs.
    m_delete->finish();
    // Nothing deleted: the row either changed since it was read (RecordModifiedOnDelete) or is
    // gone (RecordDeleted).
    if (changed == 0) {
        releaseLock();
        m_version->bind(0, m_currentRowId);
        bool exists = false;
        {
            const SqliteStatement::Run run(*m_version);
            exists = m_version->step(m_tableName);
        }
        const DbErrorCode code =
            exists ? DbErrorCode::RecordModifiedOnDelete : DbErrorCode::RecordDeleted;
        throw EDBEngineError(code, EDBEngineError::defaultText(code));
    }
    releaseLock();
    m_cache.remove(m_currentRowId);
    m_state = TableState::Browse;
    m_modified = false;
    // The cursor keeps its place, which now holds the next record. Deleting the last record moves
    // it back one through showPosition's clamp, and eof is then set.
    const int place = m_pos;
    std::erase(m_rowIds, m_currentRowId);
    m_hasCurrent = false;
    m_pos = place;
    showPosition(1);
    m_bof = m_pos <= 0;
    m_eof = !m_hasCurrent || place >= int(m_rowIds.size());
    m_db->dataChanged(m_tableName, this);
    notifyState();
    notifyDataSet();
}

void Table::releaseLock()
{
    if (!m_locked)
        return;
    m_locked = false;
    // Uses m_currentRowId, so it must run before the current row changes.
    if (LockService* locks = m_db->locks())
        locks->releaseRecord(m_tableName, m_currentRowId, m_holder);
}

void Table::runWithHandler(
    const std::function<void()>& operation,
    const std::function<DbErrorAction(Table&, const EDBEngineError&)>& handler)
{
    // Retry runs the operation again, Abort turns the error into EAbort, and Fail or no handler
    // rethrows it.
    while (true) {
        try {
            operation();
            return;
        } catch (const EDBEngineError& error) {
            const DbErrorAction action = handler ? handler(*this, error) : DbErrorAction::Fail;
            if (action == DbErrorAction::Retry)
                continue; // the operation itself ends silently when the handler closed the way
            if (action == DbErrorAction::Abort)
                throw EAbort();
            throw;
        }
    }
}

void Table::checkBrowseMode()
{
    if (m_state != TableState::Edit && m_state != TableState::Insert)
        return;
    // Leaving edit or insert posts a modified record and cancels an unmodified one.
    if (m_modified)
        post();
    else
        cancel();
}

void Table::refresh()
{
    requireActive();
    cancel();
    dropCache();
    m_seenGeneration = m_db->externalChangeGeneration();
    loadList();
    // loadList only finds the current row's position; showPosition then reads the row again from
    // the emptied cache.
    if (m_hasCurrent && m_pos >= 0)
        showPosition(1);
    m_bof = m_pos <= 0;
    m_eof = !m_hasCurrent;
    notifyDataSet();
}

// --- fields --------------------------------------------------------------------------------

Field* Table::findField(const QString& name)
{
    // Programs ask for fields again and again with the same strings (literals, definitions).
    // A string seen before is known by its characters: the copy kept here shares them, so while
    // it lives they stay where they are and as they are.
    const std::size_t home =
        std::size_t((quintptr(name.constData()) * 0x9e3779b97f4a7c15ull) >> 57);
    // home hashes the address of the string's characters, not their text: the shift keeps the top
    // 7 bits of the product, 0 to 127, before the modulo. Slots are tried in turn until an empty
    // one.
    for (std::size_t probe = 0; probe < NameProbes; ++probe) {
        const NameHit& hit = m_nameHits[(home + probe) % m_nameHits.size()];
        if (hit.index < 0)
            break;
        // A hit needs the same buffer and the same length; an equal text in another buffer misses
        // here and is found by the hash below.
        if (hit.name.constData() == name.constData() && hit.name.size() == name.size())
            return m_fields[std::size_t(hit.index)].get();
    }
    // The exact name is tried first, then its upper-case form, matching the two keys open filed.
    auto found = m_fieldIndex.constFind(name);
    if (found == m_fieldIndex.constEnd())
        found = m_fieldIndex.constFind(name.toUpper());
    if (found == m_fieldIndex.constEnd())
        return nullptr;
    // When no slot in the probe range is free, the home slot is overwritten.
    std::size_t slot = home % m_nameHits.size();
    for (std::size_t probe = 0; probe < NameProbes; ++probe)
        if (m_nameHits[(home + probe) % m_nameHits.size()].index < 0) {
            slot = (home + probe) % m_nameHits.size();
            break;
        }
    // The QString kept in the entry refers to the caller's characters, so their address stays in
    // use while the entry lives.
    m_nameHits[slot] = NameHit{name, found.value()};
    return m_fields[std::size_t(found.value())].get();
}

Field& Table::fieldByName(const QString& name)
{
    if (Field* field = findField(name))
        return *field;
    throw EDBEngineError(DbErrorCode::UnknownName,
                         QStringLiteral("Field %1 not found in table %2").arg(name, m_tableName));
}

QVariant Table::valueAt(int position, int fieldIndex)
{
    if (!isActive() || fieldIndex < 0 || fieldIndex >= int(m_fields.size()))
        return QVariant();
    ensureOrder();
    if (position < 0 || position >= int(m_rowIds.size()))
        return QVariant();
    // The current row comes through storedValueCopy, so edits show. Other rows come from the
    // cache, and their calculated fields are null.
    if (m_hasCurrent && position == m_pos)
        return storedValueCopy(fieldIndex);
    if (fieldIndex >= m_storedCount)
        return QVariant(); // calculated for the current record only
    const RowPtr row = cachedRow(position, 1);
    return row ? row.value(fieldIndex) : QVariant();
}

// --- notices -------------------------------------------------------------------------------

void Table::disableControls()
{
    ++m_disabled;
}

void Table::enableControls()
{
    if (m_disabled == 0)
        return;
    // At zero, any missed notice sends dataSetChanged, stateChanged and scrolled once, whichever
    // notice was missed.
    if (--m_disabled == 0 && m_missedNotice) {
        m_missedNotice = false;
        Q_EMIT dataSetChanged();
        Q_EMIT stateChanged();
        Q_EMIT scrolled();
    }
}

// While controls are disabled, notices are only remembered for enableControls.
void Table::notifyScrolled()
{
    if (m_disabled)
        m_missedNotice = true;
    else
        Q_EMIT scrolled();
}

void Table::notifyDataSet()
{
    if (m_disabled)
        m_missedNotice = true;
    else
        Q_EMIT dataSetChanged();
}

void Table::notifyRecord()
{
    if (m_disabled)
        m_missedNotice = true;
    else
        Q_EMIT recordChanged();
}

void Table::notifyState()
{
    if (m_disabled)
        m_missedNotice = true;
    else
        Q_EMIT stateChanged();
}

QString FieldText(Table* table, const QString& name)
{
    return FieldText(table, name, TextLetters::Held);
}

QString FieldText(Table* table, const QString& name, TextLetters letters)
{
    // Gives an empty string for a missing or closed table or an unknown field.
    Field* field = table && table->isActive() ? table->findField(name) : nullptr;
    return field ? FieldText(*field, letters) : QString();
}

QString FieldText(const Field& field, TextLetters letters)
{
    // PrinterText gets the size of a Text field, and 0 for a memo or any other type.
    if (letters == TextLetters::Held)
        return field.asString();
    // A memo's size is nominal: it holds text of any length.
    return PrinterText(field.asString(), field.type() == FieldType::Text ? field.size() : 0);
}

bool FieldFlag(Table* table, const QString& name)
{
    Field* field = table && table->isActive() ? table->findField(name) : nullptr;
    // False for a missing or closed table, an unknown field, or a false value.
    return field && field->asBool();
}

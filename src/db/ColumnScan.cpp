/*
 * Walks the rows of an open Table with its own SQLite statement, reading only the fields asked
 * for. Fields must all be requested through findField or fieldByName before first: first builds
 * one SELECT from them in request order, so a field's column number is its position in that list,
 * and asking for a new field after that throws. The walk keeps the table's base filter and order;
 * count runs a separate COUNT with the same filter. Each ScanField reads its column from the
 * current row, taking a direct path when SQLite's storage class already fits the field type and
 * otherwise converting the stored value through dbvalue.
 */
#include "ColumnScan.h"

#include "Database.h"
#include "EngineError.h"
#include "FieldValue.h"
#include "RowPage.h"
#include "SqlSupport.h"
#include "SqliteStatement.h"
#include "Table.h"
#include "core/Money.h"

#include <sqlite3.h>

namespace {

// A text as the cursor's record gives it: ASCII taken byte for byte, anything else in SQLite's
// own UTF-16, as the Qt driver reads it.
QString textOf(sqlite3_value* value)
{
    // For an empty text the pointer is not used: size 0 gives an empty string.
    const unsigned char* text = sqlite3_value_text(value);
    const int size = sqlite3_value_bytes(value);
    if (RowPage::isAscii(text, std::size_t(size)))
        return QString::fromLatin1(size ? reinterpret_cast<const char*>(text) : "", size);
    // Non-ASCII text is read again as UTF-16, whose byte count halves into QChar units.
    const void* wide = sqlite3_value_text16(value);
    return QString(static_cast<const QChar*>(wide),
                   sqlite3_value_bytes16(value) / qsizetype(sizeof(QChar)));
}

} // namespace

// --- ScanField -----------------------------------------------------------------------------

namespace {

sqlite3_value* columnValue(const SqliteStatement& statement, int column)
{
    return sqlite3_column_value(statement.handle(), column);
}

bool storedAsText(FieldType type)
{
    return type == FieldType::Text || type == FieldType::Memo;
}

} // namespace

// Maps SQLite's storage class of the current row's value to a QVariant, the input of every dbvalue
// conversion below.
QVariant ScanField::stored() const
{
    sqlite3_value* value = columnValue(*m_scan.m_statement, m_column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_NULL:
        // NULL gives a null QVariant typed as QString, not an invalid one.
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const int size = sqlite3_value_bytes(value);
        // An empty blob gives an empty QByteArray without reading the blob pointer.
        return size ? QByteArray(static_cast<const char*>(sqlite3_value_blob(value)), size)
                    : QByteArray();
    }
    default:
        return textOf(value);
    }
}

bool ScanField::isNull() const
{
    return sqlite3_value_type(columnValue(*m_scan.m_statement, m_column)) == SQLITE_NULL;
}

QString ScanField::asString() const
{
    sqlite3_value* value = columnValue(*m_scan.m_statement, m_column);
    const int kind = sqlite3_value_type(value);
    if (kind == SQLITE_NULL)
        return QString();
    // Text or Memo stored as text is returned as is; any other pairing, such as a number stored
    // for a Text field, goes through dbvalue::toText.
    if (kind == SQLITE_TEXT && storedAsText(m_def.type))
        return textOf(value);
    return dbvalue::toText(m_def.type, stored());
}

qint64 ScanField::asInteger() const
{
    sqlite3_value* value = columnValue(*m_scan.m_statement, m_column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
        // Integer storage is returned directly only for field types that hold it unchanged; a
        // Currency field holding a raw integer, or a Text field holding 42, takes the dbvalue
        // conversion instead.
        if (m_def.type != FieldType::Currency && m_def.type != FieldType::Float &&
            !storedAsText(m_def.type))
            return sqlite3_value_int64(value);
        break;
    default:
        break;
    }
    return dbvalue::integerFromStorage(m_def.type, stored());
}

Money ScanField::asMoney() const
{
    sqlite3_value* value = columnValue(*m_scan.m_statement, m_column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return Money();
    case SQLITE_INTEGER:
        // A Currency field stored as an integer is already the raw amount and goes straight into
        // Money; a Currency value stored as a float or text is converted below.
        if (m_def.type == FieldType::Currency)
            return Money::fromRaw(sqlite3_value_int64(value));
        break;
    default:
        break;
    }
    return dbvalue::moneyFromStorage(m_def.type, stored());
}

bool ScanField::asBool() const
{
    sqlite3_value* value = columnValue(*m_scan.m_statement, m_column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        // Integer storage of a non-textual field is true when non-zero, so 2 and -1 both give
        // true.
        if (!dbvalue::isTextual(m_def.type))
            return sqlite3_value_int64(value) != 0;
        break;
    default:
        break;
    }
    return dbvalue::flagFromStorage(m_def.type, stored());
}

double ScanField::asFloat() const
{
    return dbvalue::floatFromStorage(m_def.type, stored());
}

QDate ScanField::asDate() const
{
    return dbvalue::dateFromStorage(stored());
}

// --- ColumnScan ----------------------------------------------------------------------------

ColumnScan::ColumnScan(Table& rows) : m_rows(rows), m_tableName(rows.tableName())
{
    // The table name is kept once for every later error message and SQL statement.
    if (!rows.isActive())
        throw EDBEngineError(DbErrorCode::InvalidOperation,
                             QStringLiteral("Table %1 is not open").arg(m_tableName));
}

ColumnScan::~ColumnScan() = default;

ScanField* ColumnScan::findField(const QString& name)
{
    // Names are matched in lower case, so "TIN" and "tin" share one field.
    const auto known = m_byName.constFind(name.toLower());
    if (known != m_byName.constEnd())
        return &m_fields[std::size_t(known.value())];
    const FieldDef* def = m_rows.definition().field(name);
    if (!def)
        return nullptr;
    // The SELECT's columns are fixed once the walk has begun, so a new field after that has no
    // column to read.
    if (m_statement)
        throw EDBEngineError(DbErrorCode::InvalidOperation,
                             QStringLiteral("Field %1 asked for after the walk of table %2 began")
                                 .arg(name, m_tableName));
    // The new field's column is its position among the fields asked for, the order first uses in
    // the SELECT.
    const int column = int(m_fields.size());
    m_fields.push_back(ScanField(*this, *def, column));
    m_byName.insert(name.toLower(), column);
    return &m_fields.back();
}

ScanField& ColumnScan::fieldByName(const QString& name)
{
    if (ScanField* field = findField(name))
        return *field;
    throw EDBEngineError(DbErrorCode::UnknownName,
                         QStringLiteral("Field %1 not found in table %2").arg(name, m_tableName));
}

int ColumnScan::count()
{
    // The same base filter and binds as the walk, so the count agrees with the rows first and next
    // visit.
    const Table::Where where = m_rows.baseWhere();
    SqliteStatement counter(
        m_rows.database().handle(),
        QStringLiteral("SELECT COUNT(*) FROM %1%2")
            .arg(dbsql::quoted(m_tableName),
                 where.sql.isEmpty() ? QString() : QLatin1String(" WHERE ") + where.sql));
    for (int i = 0; i < where.binds.size(); ++i)
        counter.bind(i, where.binds.at(i));
    const SqliteStatement::Run run(counter);
    // A statement with no row gives 0.
    return counter.step(m_tableName) ? int(counter.integer(0)) : 0;
}

void ColumnScan::first()
{
    // The statement is built on the first call only; later calls reset it and walk again with the
    // same columns.
    if (!m_statement) {
        // A walk that reads no field still needs a column to step over its rows.
        QStringList columns;
        for (const ScanField& field : m_fields)
            columns << dbsql::quoted(field.name());
        if (columns.isEmpty())
            columns << QStringLiteral("rowid");
        const Table::Where where = m_rows.baseWhere();
        const QString sql =
            QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                .arg(columns.join(QLatin1String(", ")), dbsql::quoted(m_tableName),
                     where.sql.isEmpty() ? QString() : QLatin1String(" WHERE ") + where.sql,
                     m_rows.orderSql(false));
        m_statement = std::make_unique<SqliteStatement>(m_rows.database().handle(), sql);
        for (int i = 0; i < where.binds.size(); ++i)
            m_statement->bind(i, where.binds.at(i));
    } else {
        m_statement->reset();
    }
    step();
}

void ColumnScan::next()
{
    // At the end next does nothing; first must have run before, since it builds the statement that
    // step uses.
    if (!m_eof)
        step();
}

void ColumnScan::step()
{
    // step reports whether a row came, so m_eof is its negation.
    m_eof = !m_statement->step(m_tableName);
    // At its end the statement lets go of its read lock at once.
    if (m_eof)
        m_statement->reset();
}

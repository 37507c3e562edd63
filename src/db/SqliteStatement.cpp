/*
 * Wraps one prepared sqlite3 statement whose binding follows the Qt SQLite driver and whose errors
 * go through dbsql::raise. Binding never throws: checkBind remembers the first failure, and the
 * next step resets the statement and raises it. A text without surrogates is turned into UTF-8 in
 * a buffer kept per parameter, so the statement can bind it as SQLITE_STATIC without a copy. A
 * text with surrogates, and any type without its own case, goes as UTF-16 that SQLite copies. The
 * Run guard resets the statement when a scope ends.
 */
#include "SqliteStatement.h"

#include "EngineError.h"
#include "SqlSupport.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QUuid>
#include <sqlite3.h>

namespace {

// What the Qt driver binds as NULL: an empty variant, or a null text, blob or date.
bool boundAsNull(const QVariant& value)
{
    // An empty variant is NULL. For the listed types the held value's own nullness decides, so an
    // empty but non-null QString binds as the text "", not as NULL.
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(value.constData())->isNull();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime*>(value.constData())->isValid();
    case QMetaType::QDate:
        return static_cast<const QDate*>(value.constData())->isNull();
    case QMetaType::QTime:
        return !static_cast<const QTime*>(value.constData())->isValid();
    case QMetaType::QUuid:
        return static_cast<const QUuid*>(value.constData())->isNull();
    default:
        return false;
    }
}

// The UTF-8 that SQLite makes of the UTF-16 the Qt driver binds, for a text without surrogates;
// false for a text with one, whose conversion is left to SQLite itself.
bool toUtf8(const QString& text, QByteArray& out)
{
    // One OR over all code units tells whether any is at or above 0x80. Example: "abc" ORs to
    // 0x63, so each unit becomes one byte.
    const qsizetype length = text.size();
    const char16_t* from = reinterpret_cast<const char16_t*>(text.constData());
    // Most texts are ASCII: those loops run many characters at a time.
    char16_t all = 0;
    for (qsizetype i = 0; i < length; ++i)
        all |= from[i];
    if (all < 0x80) {
        out.resize(length);
        char* to = out.data();
        for (qsizetype i = 0; i < length; ++i)
            to[i] = char(from[i]);
        return true;
    }
    // Three bytes is the most one non-surrogate UTF-16 unit needs, so the buffer cannot overflow;
    // it is cut to the bytes written at the end. Example: é (U+00E9) takes the two-byte branch and
    // gives 0xC3 0xA9.
    out.resize(length * 3);
    char* to = out.data();
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = from[i];
        if (c < 0x80) {
            *to++ = char(c);
        } else if (c < 0x800) {
            *to++ = char(0xc0 | (c >> 6));
            *to++ = char(0x80 | (c & 0x3f));
        } else if (c >= 0xd800 && c < 0xe000) {
            // A surrogate stops the conversion, leaving the buffer partly written; bindText then
            // binds the original UTF-16 instead.
            return false;
        } else {
            *to++ = char(0xe0 | (c >> 12));
            *to++ = char(0x80 | ((c >> 6) & 0x3f));
            *to++ = char(0x80 | (c & 0x3f));
        }
    }
    out.resize(to - out.constData());
    return true;
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql) : m_db(db)
{
    if (!m_db)
        throw EDBEngineError(DbErrorCode::CannotOpen,
                             QStringLiteral("The database of the statement is not connected"));
    const QByteArray text = sql.toUtf8();
    // The byte length is passed, so the text needs no terminator. SQLITE_PREPARE_PERSISTENT tells
    // SQLite the statement will be kept and run many times.
    const int result = sqlite3_prepare_v3(m_db, text.constData(), int(text.size()),
                                          SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
    // The message is read before the statement is finalized. raise then throws out of the
    // constructor, so no destructor runs and m_stmt must be finalized here.
    if (result != SQLITE_OK) {
        const QString detail = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        dbsql::raise(result, detail, QString());
    }
    // One buffer per parameter; bind(int, QVariant) checks its index against this count.
    m_bound.resize(std::size_t(sqlite3_bind_parameter_count(m_stmt)));
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::checkBind(int result)
{
    // Reported by the next step, as the driver reports it when the statement runs.
    if (result != SQLITE_OK && m_bindError == 0) {
        // Only the first failure is kept, so a later bind cannot replace its code or its message.
        m_bindError = result;
        m_bindErrorText = QString::fromUtf8(sqlite3_errmsg(m_db));
    }
}

void SqliteStatement::bind(int index, qint64 value)
{
    // Indexes start at 0 here and at 1 in SQLite. This overload has no range check of its own, so
    // SQLite's range error goes through checkBind.
    checkBind(sqlite3_bind_int64(m_stmt, index + 1, value));
}

void SqliteStatement::bind(int index, const QVariant& value)
{
    // An index out of range is recorded as SQLITE_RANGE before m_bound is indexed with it.
    if (index < 0 || std::size_t(index) >= m_bound.size()) {
        checkBind(SQLITE_RANGE);
        return;
    }
    if (boundAsNull(value)) {
        checkBind(sqlite3_bind_null(m_stmt, index + 1));
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QString:
        bindText(index, *static_cast<const QString*>(value.constData()));
        return;
    case QMetaType::QByteArray: {
        // The blob is kept in the parameter's own buffer, so SQLITE_STATIC holds until this
        // parameter is bound again or the statement is destroyed.
        QByteArray& kept = m_bound[std::size_t(index)];
        kept = *static_cast<const QByteArray*>(value.constData());
        checkBind(sqlite3_bind_blob(m_stmt, index + 1, kept.constData(), int(kept.size()),
                                    SQLITE_STATIC));
        return;
    }
    case QMetaType::Int:
    // Bool binds as 0 or 1, the same way as Int.
    case QMetaType::Bool:
        checkBind(sqlite3_bind_int(m_stmt, index + 1, value.toInt()));
        return;
    case QMetaType::Double:
        checkBind(sqlite3_bind_double(m_stmt, index + 1, value.toDouble()));
        return;
    // UInt binds as 64 bits, so a value above the largest int stays positive.
    case QMetaType::UInt:
    case QMetaType::LongLong:
        checkBind(sqlite3_bind_int64(m_stmt, index + 1, value.toLongLong()));
        return;
    default: {
        // Any other type goes as its text, dates in ISO form with milliseconds.
        const QString text = value.toString();
        checkBind(sqlite3_bind_text16(m_stmt, index + 1, text.constData(),
                                      int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT));
        return;
    }
    }
}

void SqliteStatement::bindText(int index, const QString& text)
{
    // The UTF-8 goes into the same per-parameter buffer, so each run reuses its memory.
    QByteArray& utf8 = m_bound[std::size_t(index)];
    if (!toUtf8(text, utf8)) {
        checkBind(sqlite3_bind_text16(m_stmt, index + 1, text.constData(),
                                      int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT));
        return;
    }
    // An empty text is no NULL: its pointer must not be null either.
    checkBind(sqlite3_bind_text(m_stmt, index + 1, utf8.isEmpty() ? "" : utf8.constData(),
                                int(utf8.size()), SQLITE_STATIC));
}

bool SqliteStatement::step(const QString& context)
{
    // A bind error is cleared before it is raised, so the next run starts clean. The statement is
    // reset first, so it holds no lock.
    if (m_bindError != 0) {
        const int result = m_bindError;
        m_bindError = 0;
        sqlite3_reset(m_stmt);
        dbsql::raise(result, m_bindErrorText, context);
    }
    const int result = sqlite3_step(m_stmt);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    // Any result other than a row or done is a failure. The message is read first, then the
    // statement is reset, then raise throws.
    const QString detail = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(m_stmt);
    dbsql::raise(result, detail, context);
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_stmt);
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

int SqliteStatement::changes() const
{
    // Counted for the connection, so it reports the last change statement run on that handle,
    // whichever statement it was.
    return sqlite3_changes(m_db);
}

qint64 SqliteStatement::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

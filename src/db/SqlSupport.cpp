/*
 * Checks names and table definitions, quotes names for SQL, stores definitions as JSON for the
 * catalogue, and turns SQLite failures into engine exceptions. The typeNames table is used in both
 * directions, so a definition written by definitionToJson reads back through definitionFromJson.
 * The raise overloads reduce a result code to its primary code and throw the matching
 * EDBEngineError. prepare and exec send every QSqlQuery failure through raise. makeSharedFile
 * creates the database file before SQLite opens it, so the file's group may write it.
 */
#include "SqlSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

#include <fcntl.h>
#include <unistd.h>

namespace dbsql {
namespace {

struct TypeName
{
    FieldType type;
    const char* name;
};
constexpr TypeName typeNames[] = {
    {FieldType::Text, "Text"},         {FieldType::Integer, "Integer"},
    {FieldType::SmallInt, "SmallInt"}, {FieldType::AutoInc, "AutoInc"},
    {FieldType::Boolean, "Boolean"},   {FieldType::Currency, "Currency"},
    {FieldType::Float, "Float"},       {FieldType::Date, "Date"},
    {FieldType::DateTime, "DateTime"}, {FieldType::Memo, "Memo"},
    {FieldType::Blob, "Blob"},
};

// Linear search over the eleven entries. A type not listed gives an empty name, and typeOfName
// finds no match for it when the JSON is read back.
QString typeName(FieldType type)
{
    for (const TypeName& entry : typeNames)
        if (entry.type == type)
            return QString::fromLatin1(entry.name);
    return QString();
}

// An exact, case-sensitive match: "text" is not "Text". A miss makes definitionFromJson refuse the
// whole definition.
std::optional<FieldType> typeOfName(const QString& name)
{
    for (const TypeName& entry : typeNames)
        if (name == QLatin1String(entry.name))
            return entry.type;
    return std::nullopt;
}

} // namespace

bool isValidName(const QString& name)
{
    // Names starting with "sqlite_" are refused in any letter case, since SQLite reserves that
    // prefix whatever its case. A leading underscore is kept for the engine's own _Version and
    // _Catalogue.
    if (name.isEmpty() || name.size() > 64 || name.startsWith(QLatin1Char('_')) ||
        name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        return false;
    // Only ASCII letters, digits and "_" pass, so a name such as "Größe" fails even though QChar
    // counts its letters as letters.
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
                        (u >= u'0' && u <= u'9') || u == u'_';
        if (!ok)
            return false;
    }
    return true;
}

void requireValidName(const QString& name, const char* what)
{
    if (!isValidName(name))
        throw EDBEngineError(DbErrorCode::UnknownName,
                             QStringLiteral("Invalid %1 name '%2'").arg(QLatin1String(what), name));
}

void requireValidDefinition(const TableDef& def)
{
    requireValidName(def.name, "table");
    if (def.fields.empty())
        throw EDBEngineError(DbErrorCode::InvalidOperation,
                             QStringLiteral("Table %1 has no fields").arg(def.name));
    // Each field is checked on its own, then compared without regard to case with every earlier
    // field, so "NAME" after "Name" is a duplicate.
    int autoIncs = 0;
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
        const FieldDef& field = def.fields[i];
        requireValidName(field.name, "field");
        for (std::size_t j = 0; j < i; ++j)
            if (def.fields[j].name.compare(field.name, Qt::CaseInsensitive) == 0)
                throw EDBEngineError(DbErrorCode::InvalidOperation,
                                     QStringLiteral("Duplicate field %1").arg(field.name));
        if (field.type == FieldType::AutoInc)
            ++autoIncs;
    }
    // A table may have no AutoInc field or one, but not two.
    if (autoIncs > 1)
        throw EDBEngineError(
            DbErrorCode::InvalidOperation,
            QStringLiteral("Table %1 has more than one auto-increment field").arg(def.name));
    // An index needs at least one field, and each field it names must be found by def.field in
    // this same definition.
    for (const IndexDef& index : def.indexes) {
        requireValidName(index.name, "index");
        if (index.fields.empty())
            throw EDBEngineError(DbErrorCode::InvalidOperation,
                                 QStringLiteral("Index %1 has no fields").arg(index.name));
        for (const IndexField& field : index.fields)
            if (!def.field(field.name))
                throw EDBEngineError(
                    DbErrorCode::UnknownName,
                    QStringLiteral("Index %1 names unknown field %2").arg(index.name, field.name));
    }
}

// Example: Order becomes "Order". The name goes in as it stands, without escaping.
QString quoted(const QString& name)
{
    // Names are checked before they get here; quoting keeps words like "Void" or "Foreign" safe.
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString storedIndexName(const QString& tableName, const QString& indexName)
{
    // Example: index ByDate of table Orders is stored as Orders__ByDate, so two tables can each
    // have an index named ByDate in one file.
    return tableName + QLatin1String("__") + indexName;
}

QString definitionToJson(const TableDef& def)
{
    // Writes every field's name, type and size and every index's flags with the same keys that
    // definitionFromJson reads, in compact form without whitespace.
    QJsonArray fields;
    for (const FieldDef& field : def.fields)
        fields.append(QJsonObject{{QStringLiteral("name"), field.name},
                                  {QStringLiteral("type"), typeName(field.type)},
                                  {QStringLiteral("size"), field.size}});
    QJsonArray indexes;
    for (const IndexDef& index : def.indexes) {
        QJsonArray indexFields;
        for (const IndexField& field : index.fields)
            indexFields.append(QJsonObject{{QStringLiteral("name"), field.name},
                                           {QStringLiteral("descending"), field.descending}});
        indexes.append(QJsonObject{{QStringLiteral("name"), index.name},
                                   {QStringLiteral("fields"), indexFields},
                                   {QStringLiteral("primary"), index.primary},
                                   {QStringLiteral("unique"), index.unique},
                                   {QStringLiteral("caseInsensitive"), index.caseInsensitive}});
    }
    const QJsonObject root{{QStringLiteral("name"), def.name},
                           {QStringLiteral("fields"), fields},
                           {QStringLiteral("indexes"), indexes}};
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

std::optional<TableDef> definitionFromJson(const QString& json)
{
    // Bad JSON or a root that is not an object gives nullopt rather than an exception.
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    TableDef def;
    def.name = root.value(QStringLiteral("name")).toString();
    // A type name that typeOfName does not know rejects the whole definition. Missing keys take
    // Qt's defaults: an empty name, size 0 and false flags.
    for (const QJsonValue& value : root.value(QStringLiteral("fields")).toArray()) {
        const QJsonObject object = value.toObject();
        const auto type = typeOfName(object.value(QStringLiteral("type")).toString());
        if (!type)
            return std::nullopt;
        def.fields.push_back(FieldDef{object.value(QStringLiteral("name")).toString(), *type,
                                      object.value(QStringLiteral("size")).toInt()});
    }
    for (const QJsonValue& value : root.value(QStringLiteral("indexes")).toArray()) {
        const QJsonObject object = value.toObject();
        IndexDef index;
        index.name = object.value(QStringLiteral("name")).toString();
        for (const QJsonValue& fieldValue : object.value(QStringLiteral("fields")).toArray()) {
            const QJsonObject field = fieldValue.toObject();
            index.fields.push_back(IndexField{field.value(QStringLiteral("name")).toString(),
                                              field.value(QStringLiteral("descending")).toBool()});
        }
        index.primary = object.value(QStringLiteral("primary")).toBool();
        index.unique = object.value(QStringLiteral("unique")).toBool();
        index.caseInsensitive = object.value(QStringLiteral("caseInsensitive")).toBool();
        def.indexes.push_back(std::move(index));
    }
    // Only an empty table name or an empty field list is refused here; names and index fields are
    // not checked by this function.
    if (def.name.isEmpty() || def.fields.empty())
        return std::nullopt;
    return def;
}

void raise(const QSqlError& error, const QString& context)
{
    // The driver's native error code is read as SQLite's result code. SQLite's own message is
    // used, or Qt's text when that is empty.
    raise(error.nativeErrorCode().toInt(),
          error.databaseText().isEmpty() ? error.text() : error.databaseText(), context);
}

void raise(int resultCode, const QString& detail, const QString& context)
{
    // Extended result codes carry the primary code in the low byte.
    const int code = resultCode & 0xff;
    // Example: with context "Orders" and detail "disk full" the text is "Orders: disk full". An
    // empty context leaves the detail alone.
    const QString text = context.isEmpty() ? detail : context + QLatin1String(": ") + detail;
    switch (code) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        // A busy or locked database gives the fixed TableLocked text; SQLite's detail and the
        // context are dropped.
        throw EDBEngineError(DbErrorCode::TableLocked,
                             EDBEngineError::defaultText(DbErrorCode::TableLocked));
    case 19: // SQLITE_CONSTRAINT
        // The kind of constraint is judged by the words in SQLite's message. Only a UNIQUE or
        // PRIMARY KEY failure becomes KeyViolation; other constraints, such as NOT NULL or CHECK,
        // fall through to General.
        if (detail.contains(QLatin1String("UNIQUE")) || detail.contains(QLatin1String("PRIMARY")))
            throw EDBEngineError(DbErrorCode::KeyViolation, text);
        break;
    case 8: // SQLITE_READONLY
        throw EDBEngineError(DbErrorCode::ReadOnly, text);
    case 11: // SQLITE_CORRUPT
    case 14: // SQLITE_CANTOPEN
    case 26: // SQLITE_NOTADB
        throw EDBEngineError(DbErrorCode::CannotOpen, text);
    default:
        break;
    }
    // Reached by every code that the switch does not throw for.
    throw EDBEngineError(DbErrorCode::General, text);
}

void prepare(QSqlQuery& query, const QString& sql)
{
    if (!query.prepare(sql))
        raise(query.lastError(), QString());
}

void exec(QSqlQuery& query, const QString& context)
{
    if (!query.exec())
        raise(query.lastError(), context);
}

void makeSharedFile(const QString& path)
{
    // Never through a link, and never in place of a file that stands: SQLite reports what it
    // finds there.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0660);
    // O_EXCL makes the open fail when anything stands at the path, and O_NOFOLLOW when the last
    // part of the path is a link. That failure is ignored and SQLite then opens what is there.
    // Mode 0660 is reduced by the process umask. The descriptor is closed at once, since only the
    // empty file is wanted.
    if (fd >= 0)
        ::close(fd);
}

} // namespace dbsql

#pragma once

#include "EngineError.h"
#include "Field.h"
#include "RowPage.h"
#include "TableDef.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class Database;
class QSqlQuery;
class SqliteStatement;
enum class TextLetters;

enum class TableState { Inactive, Browse, Edit, Insert };

// A structured filter condition: a field of the definition, an operator of this fixed set and
// a typed value. Conditions of a filter all have to hold.
enum class FilterOp {
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    IsEmpty, // null, or an empty text
    IsNotEmpty,
    StartsWith, // text only
};

struct FilterCondition
{
    QString field;
    FilterOp op = FilterOp::Equal;
    QVariant value;
};

struct LocateOptions
{
    bool caseInsensitive = false;
    bool partialKey = false; // a text value matches the beginning of the field
};

// A cursor over one table, like the engine's table component: an order (the active index),
// an optional range on the leading fields of that index and a filter; a current record with
// a buffer for editing; events; record locks while editing.
//
// The cursor keeps the ordered row ids of what it shows, read with one query when first
// needed, and reads records by pages of row ids, so walking a large table runs one statement
// per page rather than one per record. A record posted through this cursor joins the list at
// once; rows that other stations add show after refresh(), rows they delete are skipped.
// Records read are trusted for a quarter of a second; after another station has committed a
// change they are read again. Editing always starts from the record as stored.
class Table : public QObject
{
    Q_OBJECT
public:
    explicit Table(Database& database, const QString& tableName = QString(),
                   QObject* parent = nullptr);
    ~Table() override;

    Database& database() const { return *m_db; }
    // Set while closed.
    void setTableName(const QString& tableName);
    QString tableName() const { return m_tableName; }
    // Exclusive use: other stations cannot open the table while this cursor has it open
    // (they get TableLocked), and it opens only when no other station has the table open.
    void setExclusive(bool exclusive);
    bool exclusive() const { return m_exclusive; }
    void setReadOnly(bool readOnly);
    bool canModify() const;
    // Declared while closed; computed by onCalcFields, never stored.
    void addCalculatedField(const QString& name, FieldType type, int size = 0);

    void open();
    void close();
    bool isActive() const { return m_state != TableState::Inactive; }
    TableState state() const { return m_state; }
    const TableDef& definition() const { return m_def; }

    // The order by an index of the definition. An unknown or empty name falls back to
    // "IX_DEFAULT", then to the primary index, then to the order of insertion. A range is
    // cancelled; the current record stays current.
    void setIndexName(const QString& indexName);
    QString indexName() const;
    QStringList indexFieldNames() const;

    // Limits the rows to those whose key on the leading fields of the active index lies between
    // the two key values, both included (one value per field, in index order).
    void setRange(const QVariantList& startKey, const QVariantList& endKey);
    void cancelRange();
    bool hasRange() const { return m_rangeActive; }

    void setFilter(const std::vector<FilterCondition>& conditions, bool caseInsensitive = false);
    void clearFilter();
    bool isFiltered() const { return !m_filter.empty(); }

    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    // 0-based place in the order; -1 when empty.
    int position();
    void moveTo(int position);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty();
    int recordCount();

    // Whether any stored record of the table (range and filter aside) holds the value in the
    // field; the cursor stays where it is. For the unique ids that a new record draws.
    bool holdsValue(const QString& fieldName, const QVariant& value);
    // An exact match on the leading fields of the active index; the cursor stays when false.
    bool findKey(const QVariantList& keyValues);
    // The first record whose key is at or after the values in index order; the last record
    // when none is.
    void findNearest(const QVariantList& keyValues);
    // The first record in the current order whose fields hold the values.
    bool locate(const QStringList& fieldNames, const QVariantList& values,
                LocateOptions options = {});

    // Bookmarks are texts, empty when there is no current record.
    QString bookmark() const;
    bool bookmarkValid(const QString& bookmark);
    // False, with the cursor left where it was, when the record has gone.
    bool gotoBookmark(const QString& bookmark);

    void insert();
    void append();
    // Takes the record lock and reads the record afresh.
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    // Posts a modified record, cancels an unmodified one.
    void checkBrowseMode();
    bool modified() const { return m_modified; }
    // Reads the rows again; pending changes are dropped.
    void refresh();

    Field& fieldByName(const QString& name);
    Field* findField(const QString& name);
    Field& field(int index) { return *m_fields[std::size_t(index)]; }
    int fieldCount() const { return int(m_fields.size()); }

    // While disabled (calls nest), the cursor sends no change notices; enabling sends one.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    // A stored value of the record at a place in the order, without moving the cursor.
    QVariant valueAt(int position, int fieldIndex);

    std::function<void(Table&)> beforeOpen, afterOpen, beforeClose, afterClose;
    std::function<void(Table&)> beforeInsert, afterInsert, onNewRecord;
    std::function<void(Table&)> beforeEdit, afterEdit, beforePost, afterPost;
    std::function<void(Table&)> beforeCancel, afterCancel, beforeDelete, afterDelete;
    std::function<void(Table&)> afterScroll, onCalcFields;
    // Called with the engine's error; Retry repeats the operation, Abort abandons it silently,
    // Fail lets the error go on. The handler may refresh or close the table.
    std::function<DbErrorAction(Table&, const EDBEngineError&)> onEditError, onPostError,
        onDeleteError;

    // For the layer: another cursor or a query of the same connection changed rows.
    void dropReadRows(bool listToo);

Q_SIGNALS:
    void stateChanged();
    // Rows, their order or their number changed: grids read everything again.
    void dataSetChanged();
    // The values of the current record changed.
    void recordChanged();
    // Another record became current.
    void scrolled();

private:
    friend class Field;
    friend class ColumnScan;
    // Records are read a page at a time into one block; the cache and the current record
    // share the blocks, which never change once read.
    class RowPtr
    {
    public:
        RowPtr() = default;
        RowPtr(std::shared_ptr<const RowPage> page, int index)
            : m_page(std::move(page)), m_index(index)
        {
        }
        explicit operator bool() const { return m_page != nullptr; }
        qint64 version() const { return m_page->version(m_index); }
        const std::shared_ptr<const RowPage>& page() const { return m_page; }
        QVariant value(int field) const { return m_page->value(m_index, field); }

    private:
        std::shared_ptr<const RowPage> m_page;
        int m_index = 0;
    };
    // The stored values of the buffer, moved into a record of their own.
    RowPtr takeBuffer(qint64 version);
    struct Where
    {
        QString sql; // empty, or conditions joined by AND
        QVariantList binds;
    };

    void requireActive() const;
    void requireEditing(const Field& field) const;
    void setFieldValue(int index, QVariant stored);
    const QVariant& storedValue(int index) const;
    QVariant storedValueCopy(int index) const;

    void prepareStatements();
    void resetStatements();
    const IndexDef* activeIndex() const { return m_index; }
    QString orderSql(bool reverse) const;
    bool orderIsRowId() const;
    QString fieldSql(const QString& fieldName, bool caseInsensitive) const;
    QString keyCompareSql(int count, bool atOrAfter, QVariantList& binds,
                          const QVariantList& key) const;
    Where baseWhere() const;
    QVariant storageOf(const QString& fieldName, const QVariant& value) const;
    std::optional<qint64> firstRowId(const Where& extra, bool last = false);
    // The statement of a text built from the order, range, filter or a search, prepared once
    // for each shape of that text.
    SqliteStatement& shaped(const QString& sql);

    void ensureList();
    void ensureOrder();
    void loadList();
    RowPtr readRow(qint64 rowId);
    void dropCache();
    void cache(qint64 rowId, const RowPtr& row);
    RowPtr cachedRow(int position, int direction);
    void showPosition(int direction);
    void showRowId(qint64 rowId);
    void setCurrent(RowPtr row);
    void clearBuffer();
    void fillBuffer(const RowPtr& row);
    void calculate();
    bool isMember(qint64 rowId);
    void afterMove();
    void notifyScrolled();
    void notifyDataSet();
    void notifyRecord();
    void notifyState();
    void checkExternalChanges();

    void beginInsert();
    void internalEdit();
    void internalPost();
    void internalDelete();
    void releaseLock();
    void runWithHandler(const std::function<void()>& operation,
                        const std::function<DbErrorAction(Table&, const EDBEngineError&)>& handler);

    Database* m_db;
    QString m_tableName;
    TableDef m_def;
    bool m_exclusive = false;
    bool m_readOnly = false;
    bool m_usingTable = false;
    QString m_holder;
    TableState m_state = TableState::Inactive;
    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<FieldDef> m_calculatedDefs;
    QHash<QString, int> m_fieldIndex;
    struct NameHit
    {
        QString name;
        int index = -1;
    };
    std::array<NameHit, 128> m_nameHits;
    int m_storedCount = 0;
    int m_autoIncIndex = -1;

    const IndexDef* m_index = nullptr;
    QString m_pendingIndexName;
    bool m_rangeActive = false;
    QVariantList m_rangeStart, m_rangeEnd;
    std::vector<FilterCondition> m_filter;
    bool m_filterCaseInsensitive = false;

    std::vector<qint64> m_rowIds;
    bool m_listLoaded = false;
    bool m_orderStale = false;
    QHash<qint64, RowPtr> m_cache;
    // The pages that m_cache holds rows of, and pages free to be filled again.
    std::vector<std::shared_ptr<RowPage>> m_readPages, m_sparePages;
    quint64 m_seenGeneration = 0;

    bool m_hasCurrent = false;
    qint64 m_currentRowId = 0;
    int m_pos = -1; // place of the current row in m_rowIds; -1 when not yet known
    bool m_bof = true;
    bool m_eof = true;

    // The current record as read; while editing, m_buffer holds its values as changed.
    // Calculated fields always live in m_buffer, after the stored ones.
    RowPtr m_current;
    // The fields of m_current made values, each when it is first asked for: the stamp of a
    // field is m_currentStamp once it holds the value of this record.
    mutable std::vector<QVariant> m_shown;
    mutable std::vector<quint64> m_shownStamp;
    quint64 m_currentStamp = 1;
    std::vector<QVariant> m_buffer;
    qint64 m_bufferVersion = 0;
    std::vector<QVariant> m_editOriginal;
    bool m_modified = false;
    bool m_locked = false;
    bool m_calculating = false;
    int m_disabled = 0;
    bool m_missedNotice = false;

    // Reading, inserting and updating run on SQLite's C interface, the rest on Qt Sql; both on
    // the one connection of the database.
    std::unique_ptr<SqliteStatement> m_readOne, m_readPage, m_readRange, m_insert, m_update,
        m_version;
    std::unique_ptr<QSqlQuery> m_delete;
    std::map<QString, std::unique_ptr<SqliteStatement>> m_shapes;
};

// The text of a field of the table's current record; empty without a table, an open table or
// such a field (layouts and token tables name fields that some return types lack).
QString FieldText(Table* table, const QString& name);
// The same for a Boolean field; false when there is none.
bool FieldFlag(Table* table, const QString& name);
// A field's text in those letters; in a raw printer job's letters (PrinterText) cut to the
// field's size, so that a value never takes more columns than its field holds characters.
QString FieldText(Table* table, const QString& name, TextLetters letters);
QString FieldText(const Field& field, TextLetters letters);

#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A statement prepared on the SQLite handle of a Database's own connection, for the cursor's
// busiest work (reading pages of rows, inserting and updating). On that handle it joins the
// connection's transactions and waits out its busy timeout like the statements of Qt Sql. Values
// are bound as the Qt driver binds them (RowPage reads them as it reads them), so what is stored
// does not depend on the way it went; only the driver's copies of every value are saved.
class SqliteStatement
{
public:
    // Raises the engine error when SQLite refuses the text.
    SqliteStatement(sqlite3* db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters count from 0, like positional bindings of QSqlQuery. A bound text or blob
    // stays with the statement until it is bound again.
    void bind(int index, const QVariant& value);
    void bind(int index, qint64 value);

    // The next row: true on a row, false when the statement is done. A failure resets the
    // statement and raises the engine error, the context naming what failed.
    bool step(const QString& context);
    // Ends the run, so that a reading statement holds no lock; the bindings stay.
    void reset();

    qint64 integer(int column) const;
    // For reading the columns of a row directly.
    sqlite3_stmt* handle() const { return m_stmt; }

    // Of the connection's last INSERT, UPDATE or DELETE.
    int changes() const;
    qint64 lastInsertRowId() const;

    // Resets the statement when a run ends, however it ends.
    class Run
    {
    public:
        explicit Run(SqliteStatement& statement) : m_statement(statement) {}
        ~Run() { m_statement.reset(); }
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        SqliteStatement& m_statement;
    };

private:
    void bindText(int index, const QString& text);
    void checkBind(int result);

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    // One buffer per parameter, reused run after run, for texts in UTF-8 and for blobs.
    std::vector<QByteArray> m_bound;
    int m_bindError = 0;
    QString m_bindErrorText;
};

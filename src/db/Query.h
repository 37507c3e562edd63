#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class Database;
class Money;
class QSqlQuery;

// An SQL statement on a database with bound parameters: the data module's work queries
// (UPDATE ... WHERE, DELETE, COUNT, SUM). The text comes from the program itself, with table
// and column names from definitions; every value is bound (Money binds as its raw count, bool as
// 0/1, dates as ISO text). A statement that changes rows makes the connection's cursors read
// again.
class Query
{
public:
    explicit Query(Database& database);
    Query(Database& database, const QString& sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void prepare(const QString& sql);
    QString sql() const { return m_sql; }
    void bindValue(const QString& placeholder, const QVariant& value);
    void bindValue(int position, const QVariant& value);
    void exec();
    bool next();
    bool isActive() const;

    QVariant value(int column) const;
    QVariant value(const QString& column) const;
    QString asString(const QString& column) const;
    qint64 asInteger(const QString& column) const;
    Money asMoney(const QString& column) const;
    bool asBool(const QString& column) const;

    int numRowsAffected() const;
    // Ends the reading of the result; the statement stays prepared.
    void close();
    // For the database: its connection closes (the statement goes; the query may be prepared
    // again once it is open), or the database object itself goes.
    void connectionClosing();
    void databaseGone();

private:
    QSqlQuery& query() const;

    Database* m_db;
    QString m_sql;
    std::unique_ptr<QSqlQuery> m_query;
};

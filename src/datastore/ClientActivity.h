#pragma once

#include "db/TableDef.h"

#include <QString>
#include <functional>

class Database;
class QIODevice;
class Table;

// The client activity count: per client and return type, the returns in this year's and in
// last year's database, kept in a result table of the work database that the activity report
// reads and the activity file writes.
namespace ClientActivity {

// A fresh result table's name: a random number below 100,000,000, eight digits, then "C".
QString NewResultTableName();
// The result table: Counter (the order rows were added), Id, Name, TaxpayerID, Form, CCount
// and PCount.
TableDef ResultTableDef(const QString& name);

// The number of rows of a table; 0 when the database is not open or the table is missing or
// cannot be read.
int CountReturns(Database* database, const QString& tableName);

// Adds the rows of the client on which clients stands: one per return type that has returns in
// either year, in the order of the form-type table; the first carries the client's name and
// formatted TIN. keepGoing runs before each return type; false stops the client (and returns
// false).
bool AddClient(Table& clients, Database& current, Database* prior, Table& result,
               bool suppressDashes, const std::function<bool()>& keepGoing = nullptr);

// The activity file: a header line with the two years, then one line per result row in
// Counter order with the client's name and TIN carried down to its later rows and the total,
// each data line upper-cased. A failed write goes through the user-error path.
void WriteFile(QIODevice& out, Table& result);

} // namespace ClientActivity

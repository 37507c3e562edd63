#pragma once

#include <QString>
#include <QVariantList>

class Table;

// Whether a record with the key values (one per index field, in index order) exists on the
// named index of the table's table, limited to the client's records ("Id") when a client id is
// given. Looked up through a cursor of its own: the given cursor, its record, index and state
// stay as they are. An engine error (a table that cannot be opened) goes to the caller.
bool KeyExists(const QVariantList& keyValues, const Table& table, const QString& indexName,
               const QString& clientId);

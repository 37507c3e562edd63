/*
 * Answers whether a key exists on an index by opening a separate cursor on the same table,
 * optionally filtered to one client.
 */
#include "KeyExists.h"

#include "Table.h"

bool KeyExists(const QVariantList& keyValues, const Table& table, const QString& indexName,
               const QString& clientId)
{
    Table lookup(table.database(), table.tableName());
    lookup.setIndexName(indexName);
    lookup.open();
    if (!clientId.isEmpty())
        lookup.setFilter({FilterCondition{QStringLiteral("Id"), FilterOp::Equal, clientId}});
    return lookup.findKey(keyValues);
}

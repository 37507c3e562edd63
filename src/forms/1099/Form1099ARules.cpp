/*
 * Reports a 1099-A whose two description lines are both blank after trimming; one filled line
 * passes.
 */
#include "Form1099ARules.h"

#include "db/Table.h"

QStringList Form1099AVerify(Table& row, qint64 counter)
{
    for (const char* line : {"Description1", "Description2"})
        if (!row.fieldByName(QString::fromLatin1(line)).asString().trimmed().isEmpty())
            return {};
    return {QStringLiteral("ID # %1: A description should be supplied").arg(counter)};
}

#include "Form1099CRules.h"

#include "db/Table.h"

QStringList Form1099CVerify(Table& row, qint64 counter)
{
    // The third line alone does not count as a description.
    for (const char* line : {"Description1", "Description2"})
        if (!row.fieldByName(QString::fromLatin1(line)).asString().trimmed().isEmpty())
            return {};
    return {QStringLiteral("ID # %1: A description should be supplied").arg(counter)};
}

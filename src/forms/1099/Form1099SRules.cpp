/*
 * Flags a 1099-S row whose four description lines are all blank.
 */
#include "Form1099SRules.h"

#include "db/Table.h"

QStringList Form1099SVerify(Table& row, qint64 counter)
{
    // Any one non-blank line ends the check.
    for (const char* line : {"Description1", "Description2", "Description3", "Description4"})
        if (!row.fieldByName(QLatin1String(line)).asString().trimmed().isEmpty())
            return {};
    return {QStringLiteral("ID # %1: A description should be supplied").arg(counter)};
}

/*
 * Flags a 1099-B row whose Description is blank, returning one message tagged with the counter.
 */
#include "Form1099BRules.h"

#include "db/Table.h"
#include "forms/ReturnVerify.h"

QStringList Form1099BVerify(Table& row, qint64 counter)
{
    if (!IsBlankText(row.fieldByName(QStringLiteral("Description")).asString()))
        return {};
    return {QStringLiteral("ID # %1: A description should be supplied").arg(counter)};
}

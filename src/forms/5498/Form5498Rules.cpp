/*
 * Refuses a 5498 row that has a nonzero amount in box 13a while box 13b is blank or only spaces,
 * and points the refusal at box 13b.
 */
#include "Form5498Rules.h"

#include "core/Money.h"
#include "db/Table.h"

RuleResult Form5498PostponedYearNeeded(Table& row)
{
    if (!row.fieldByName(QStringLiteral("Box13a")).asMoney().isZero() &&
        row.fieldByName(QStringLiteral("Box13b")).asString().trimmed().isEmpty())
        return TRefusal{
            QStringLiteral("Specify the year to which the postponed contribution was credited"),
            QStringLiteral("Box13b")};
    return std::nullopt;
}

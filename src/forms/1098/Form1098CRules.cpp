/*
 * Checks a 1098-C row's sale boxes. When box 4a is unchecked nothing is reported. Otherwise a
 * missing date of sale and zero gross proceeds each add one line prefixed with the ID, for example
 * "ID # 12: " for counter 12.
 */
#include "Form1098CRules.h"

#include "core/Money.h"
#include "db/Field.h"
#include "db/Table.h"
#include "forms/DateFacts.h"

QStringList Form1098CVerify(Table& row, qint64 counter)
{
    if (!row.fieldByName(QStringLiteral("Box4a")).asBool())
        return {};
    const QString prefix = QStringLiteral("ID # %1: ").arg(counter);
    QStringList lines;
    if (IsNoDate(row.fieldByName(QStringLiteral("Box4b"))))
        lines << prefix + QStringLiteral("\"Date of Sale\" not specified");
    if (row.fieldByName(QStringLiteral("Box4c")).asMoney().isZero())
        lines << prefix + QStringLiteral("\"Gross proceeds\" not specified");
    return lines;
}

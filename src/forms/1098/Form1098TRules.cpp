/*
 * Holds the 1098-T checks that the descriptor hooks in. The text import refuses a line, and verify
 * reports a return, when both box 1 and box 2 are nonzero; verify also reports a negative box 5.
 */
#include "Form1098TRules.h"

#include "core/Money.h"
#include "db/Table.h"

namespace {

const QString kEitherBox = QStringLiteral("Report either Box 1 or Box 2, not both");

Money amountOf(const QString& column)
{
    Money amount;
    // Text that fails to parse counts as zero, so it never triggers the both-boxes refusal.
    return Money::parse(column, amount) ? amount : Money();
}

} // namespace

QString Form1098TImportedLineRefusal(const std::function<QString(const QString& field)>& column)
{
    if (!amountOf(column(QStringLiteral("Box1"))).isZero() &&
        !amountOf(column(QStringLiteral("Box2"))).isZero())
        return kEitherBox;
    return QString();
}

QStringList Form1098TVerify(Table& row, qint64 counter)
{
    const QString id = QStringLiteral("ID # %1: ").arg(counter);
    QStringList findings;
    if (!row.fieldByName(QStringLiteral("Box1")).asMoney().isZero() &&
        !row.fieldByName(QStringLiteral("Box2")).asMoney().isZero())
        findings << id + kEitherBox;
    if (row.fieldByName(QStringLiteral("Box5")).asMoney() < Money())
        findings << id + QStringLiteral("IRS assumes a negative value in \"Box 6\"");
    return findings;
}

/*
 * Per-row 1099-R rules reading Table fields by name: a print test on the distribution code, a
 * refusal when a taxable amount meets the not-determined flag, a Verify finding for a blank code,
 * and copying CFSP into State1.
 */
#include "Form1099RRules.h"

#include "core/Money.h"
#include "db/Table.h"

bool Form1099RPrintsZeroTaxable(const QString& distributionCode)
{
    // The code is trimmed and upper-cased first, so a code such as " 7g" matches G at any
    // position.
    const QString code = distributionCode.trimmed().toUpper();
    for (const QChar letter : {u'G', u'N', u'R', u'W'})
        if (code.contains(letter))
            return true;
    return false;
}

QString Form1099RPrintZeroTaxableOf(Table& row, const TCalcOptions&)
{
    return Form1099RPrintsZeroTaxable(row.fieldByName(QStringLiteral("DistCode")).asString())
               ? QStringLiteral("T")
               : QString();
}

RuleResult Form1099RTaxableDetermined(Table& row)
{
    // An amount of 0.00 never refuses, and IRASEP set lifts the refusal.
    if (row.fieldByName(QStringLiteral("Taxable")).asMoney() >= Money::fromCents(1) &&
        row.fieldByName(QStringLiteral("TaxableNotDetermined")).asBool() &&
        !row.fieldByName(QStringLiteral("IRASEP")).asBool())
        return TRefusal{QStringLiteral("The \"Taxable amount not determined\" indicator cannot be "
                                       "checked\r\nif the taxable amount of the gross "
                                       "distribution is specified"),
                        QStringLiteral("TaxableNotDetermined")};
    return std::nullopt;
}

QStringList Form1099RVerify(Table& row, qint64 counter)
{
    if (row.fieldByName(QStringLiteral("DistCode")).asString().trimmed().isEmpty())
        return {QStringLiteral("ID # %1: Distribution code required").arg(counter)};
    return {};
}

void Form1099RStateOfWithheldTax(Table& row)
{
    // State1 is overwritten even when CFSP is blank.
    row.fieldByName(QStringLiteral("State1"))
        .setAsString(row.fieldByName(QStringLiteral("CFSP")).asString().trimmed());
}

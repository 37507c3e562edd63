/*
 * Holds the rules of a W-2 row: the defaults of a new one, the address passed on to the next, the
 * checks before a save and the fields computed from stored ones. TW2Rules wraps a TReturnRules
 * built from the W-2 form descriptor for what every return type shares. insertDefaults, check and
 * calculateFields work on the table's current row. CountryName and fullName feed calculateFields,
 * and lastAddressAfter produces the TLastAddress that a later insertDefaults repeats.
 */
#include "W2Rules.h"

#include "EmployerStateIds.h"
#include "core/TinFormat.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"

#include <algorithm>

namespace {

void setText(Table& row, const char* field, const QString& value)
{
    row.fieldByName(QLatin1String(field)).setAsString(value);
}

QString text(Table& row, const char* field)
{
    return row.fieldByName(QLatin1String(field)).asString();
}

} // namespace

QString CountryName(Database& database, const QString& code)
{
    const QString wanted = code.trimmed();
    // With a blank code or without a Country table, the code comes back as passed, untrimmed.
    if (wanted.isEmpty() || !database.tableExists(QStringLiteral("Country")))
        return code;
    Query query(database);
    // Both sides are compared trimmed and upper-cased, so a stored " ab" matches a wanted "AB ".
    query.prepare(QStringLiteral("SELECT Country FROM Country WHERE UPPER(TRIM(Code)) = ?"));
    query.bindValue(0, wanted.toUpper());
    query.exec();
    // The first match's name is returned trimmed and upper-cased; with no row, the code comes back
    // as passed.
    return query.next() ? query.value(0).toString().trimmed().toUpper() : code;
}

namespace {

// "ANN B LEE JR": the initial and the suffix only when given.
QString fullName(Table& row)
{
    // Each part is trimmed and joined by single spaces: ANN, blank, LEE, blank gives "ANN LEE".
    QString name = text(row, "FirstName").trimmed();
    const QString initial = text(row, "MiddleInitial").trimmed();
    if (!initial.isEmpty())
        name += QLatin1Char(' ') + initial;
    name += QLatin1Char(' ') + text(row, "LastName").trimmed();
    const QString suffix = text(row, "Suffix").trimmed();
    if (!suffix.isEmpty())
        name += QLatin1Char(' ') + suffix;
    return name;
}

} // namespace

// The W-2's form descriptor is dereferenced here, so it must exist before any TW2Rules is built.
TW2Rules::TW2Rules() : m_common(*FormDescriptorOf(ftW2)) {}

void TW2Rules::insertDefaults(Table& row, const TW2InsertContext& context,
                              const TEmployerStateIds& stateIds) const
{
    m_common.commonDefaults(row, context.clientId);
    // The city is always repeated; the rest comes from whichever half lastAddressAfter kept, so
    // after a domestic W-2 the foreign fields are copied blank, and the reverse.
    if (context.repeatAddress) {
        const TLastAddress& last = context.last;
        setText(row, "City", last.city);
        setText(row, "State", last.state);
        setText(row, "Zip", last.zip);
        setText(row, "ZipExt", last.zipExt);
        setText(row, "ForeignState", last.foreignState);
        setText(row, "ForeignPostalCode", last.foreignPostalCode);
        setText(row, "CountryCode", last.countryCode);
        row.fieldByName(QStringLiteral("Foreign")).setAsBool(last.foreign);
    }
    setText(row, "TINType", QStringLiteral("SSN"));
    row.fieldByName(QStringLiteral("ThirdPartySickPay")).setAsBool(context.thirdPartySickPayPayer);

    // Box 15 starts with the employer's own state only where it reports wages; an import fills
    // its own.
    QString state;
    // Box 15 stays empty during any import, and also when the client's state has no entry or one
    // not marked reporting.
    if (!context.importing)
        if (const auto id = stateIds.of(context.clientState); id && id->reporting)
            state = context.clientState.trimmed();
    setText(row, "State1", state);
    const QString localType = context.asciiImporting ? QString() : QStringLiteral("D");
    setText(row, "Local1Type", localType);
    setText(row, "Local2Type", localType);
}

TLastAddress TW2Rules::lastAddressAfter(Table& row, TLastAddress last)
{
    last.city = text(row, "City");
    last.foreign = row.fieldByName(QStringLiteral("Foreign")).asBool();
    // Keeps one half of the address and clears the other, so a foreign W-2 after a domestic one
    // carries no old state or ZIP code to the next insert.
    if (last.foreign) {
        last.foreignState = text(row, "ForeignState");
        last.foreignPostalCode = text(row, "ForeignPostalCode");
        last.countryCode = text(row, "CountryCode");
        last.state.clear();
        last.zip.clear();
        last.zipExt.clear();
    } else {
        last.state = text(row, "State");
        last.zip = text(row, "Zip");
        last.zipExt = text(row, "ZipExt");
        last.foreignState.clear();
        last.foreignPostalCode.clear();
        last.countryCode.clear();
    }
    return last;
}

RuleResult TW2Rules::check(Table& row, bool thirdPartySickPayPayer) const
{
    // Compared trimmed, so that an imported "D " and "D" are the same code.
    QStringList codes;
    // Blank codes are left out and the rest sorted, so a duplicate sits next to its twin: D, E, D
    // becomes D, D, E and adjacent_find stops at the first D.
    for (int slot = 1; slot <= 4; ++slot) {
        const QString code = row.fieldByName(QStringLiteral("B12Code%1").arg(slot)).asString();
        if (!code.trimmed().isEmpty())
            codes.append(code.trimmed());
    }
    std::sort(codes.begin(), codes.end());
    if (std::adjacent_find(codes.begin(), codes.end()) != codes.end())
        return TRefusal{QStringLiteral("Duplicate amount codes in box 12 are unacceptable"),
                        QStringLiteral("B12Code1")};
    // A third-party sick pay payer skips the required name and street checks; the TIN digit check
    // still runs.
    if (!thirdPartySickPayPayer)
        if (RuleResult refusal = m_common.checkRequired(row))
            return refusal;
    return TReturnRules::checkTinDigits(row);
}

QString TW2Rules::calculateFields(Table& w2, const TEmployerStateIds& stateIds, bool suppressDashes,
                                  bool withStates)
{
    // TaxpayerID is the TIN as printed; its type, the sick pay and applied-for flags and the dash
    // setting decide its form.
    const bool sickPay = w2.fieldByName(QStringLiteral("ThirdPartySickPay")).asBool();
    const bool appliedFor = w2.fieldByName(QStringLiteral("AppliedFor")).asBool();
    setText(w2, "TaxpayerID",
            FormatTINForPrint(text(w2, "TINType"), text(w2, "TIN"), sickPay, appliedFor,
                              suppressDashes));
    setText(w2, "EmployeeFullName", fullName(w2));
    w2.fieldByName(QStringLiteral("NQPlans"))
        .setAsMoney(w2.fieldByName(QStringLiteral("Nonqual")).asMoney() +
                    w2.fieldByName(QStringLiteral("NonqualNot457")).asMoney());
    QString provinceLine, country;
    if (w2.fieldByName(QStringLiteral("Foreign")).asBool()) {
        // City and province are cut together to 27 characters before the postal code:
        // "SPRINGFIELD, NORTHERN PROVINCE" keeps its first 27, then a space and the code follow.
        provinceLine =
            (text(w2, "City").trimmed() + QStringLiteral(", ") + text(w2, "ForeignState").trimmed())
                .left(27) +
            QLatin1Char(' ') + text(w2, "ForeignPostalCode").trimmed();
        country = CountryName(w2.database(), text(w2, "CountryCode"));
    }
    // A domestic W-2 gets both foreign lines cleared.
    setText(w2, "ForeignStatePostalCC", provinceLine);
    setText(w2, "ForeignCountry", country);
    // Without withStates the slot fields keep what they held, and the empty result reports no
    // family-leave id.
    if (!withStates)
        return QString();

    QString fliStateId;
    for (const char* slot : {"1", "2"}) {
        const QString n = QLatin1String(slot);
        const QString state = w2.fieldByName(QStringLiteral("State%1").arg(n)).asString().trimmed();
        // The pseudo state "99" prints as NJ and prefixes its payer number with "FLI PP# "; a
        // state without an id gets an empty number and is not taxable.
        const bool familyLeavePlan = state == QLatin1String("99");
        const auto id = stateIds.of(state);
        QString number;
        if (id) {
            number = (familyLeavePlan ? QStringLiteral("FLI PP# ") : QString()) + id->stateId;
            // When both slots hold "99", slot 2's id is the one returned.
            if (familyLeavePlan)
                fliStateId = id->stateId;
        }
        w2.fieldByName(QStringLiteral("PayerState%1Number").arg(n)).setAsString(number);
        w2.fieldByName(QStringLiteral("State%1Taxable").arg(n)).setAsBool(id && id->reporting);
        w2.fieldByName(QStringLiteral("State%1ToPrint").arg(n))
            .setAsString(familyLeavePlan ? QStringLiteral("NJ") : state);
    }
    return fliStateId;
}

bool TW2Rules::amountFitsWageFile(Money amount)
{
    // Compared in whole cents against 99,999,999,999, the most eleven digits hold; zero fits and a
    // negative amount never does.
    return !amount.isNegative() && amount.wholeCents() <= largestWageFileAmount().wholeCents();
}

Money TW2Rules::largestWageFileAmount()
{
    return Money::fromCents(99999999999);
}

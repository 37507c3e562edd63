/*
 * Tallies a window's returns for the totals and the 1096, and gives a type's own print tokens
 * their text on the current return. TallyReturns looks every field up by name once, then moves the
 * table's cursor from first to end, so the table is left at eof when it returns.
 */
#include "ReturnTotals.h"

#include "core/AmountFormat.h"
#include "core/AppContext.h"
#include "core/TinFormat.h"
#include "db/Table.h"

TTally TallyReturns(Table& returns, const TFormDescriptor& member, bool for1096,
                    const std::function<void()>& step)
{
    // Sums are sized from summedFields, so index i matches summed[i] and the name at i in the pass
    // after the loop.
    TTally tally;
    tally.sums.assign(std::size_t(member.summedFields.size()), Money());
    std::vector<Field*> summed;
    for (const QString& name : member.summedFields)
        summed.push_back(&returns.fieldByName(name));
    std::vector<Field*> counts, decimals;
    for (const QString& name : member.summedCounts)
        counts.push_back(&returns.fieldByName(name));
    for (const QString& name : member.summedDecimalSources)
        decimals.push_back(&returns.fieldByName(name));
    tally.counts.assign(counts.size(), 0);
    tally.decimals.assign(decimals.size(), 0.0);
    Field& voidField = returns.fieldByName(QStringLiteral("Void"));
    Field& summary = returns.fieldByName(QStringLiteral("Summary"));
    Field& tin = returns.fieldByName(QStringLiteral("TIN"));

    returns.first();
    while (!returns.eof()) {
        if (step)
            step();
        // A void return is never counted; with for1096 a return also needs Summary set, so a
        // return without Summary counts only in the window's own totals.
        if (!voidField.asBool() && (!for1096 || summary.asBool())) {
            tally.tinHash += TinHashValue(tin.asString());
            for (std::size_t i = 0; i < summed.size(); ++i)
                tally.sums[i] += summed[i]->asMoney();
            for (std::size_t i = 0; i < counts.size(); ++i)
                tally.counts[i] += counts[i]->asInteger();
            for (std::size_t i = 0; i < decimals.size(); ++i)
                tally.decimals[i] += decimals[i]->asFloat();
            ++tally.count;
        }
        returns.next();
    }
    // The federal and box 5 figures come from the finished sums, and one field can feed both:
    // 100.00 in the federal field and 50.00 elsewhere, both in amountTotalFields, give federal
    // 100.00 and amountTotal 150.00.
    for (qsizetype i = 0; i < member.summedFields.size(); ++i) {
        const QString& name = member.summedFields.at(i);
        if (name == member.federalField)
            tally.federal += tally.sums[std::size_t(i)];
        if (member.amountTotalFields.contains(name))
            tally.amountTotal += tally.sums[std::size_t(i)];
    }
    return tally;
}

bool MemberTokenValue(Table& returns, const TFormDescriptor& member, const QString& token,
                      QString& value, Table* client)
{
    // The first token with a matching name decides, so a later one with the same name is never
    // reached; with no match value is left as it was.
    for (const TFormToken& t : member.tokens) {
        if (token != t.token)
            continue;
        // A token with its own value expression is printed through it, whatever its kind.
        if (t.value) {
            value =
                PrintValueText(*t.value, returns, TPrintTarget::Image, ctx().prefs.SuppressZero,
                               t.picture.isEmpty() ? QLatin1String(kFormAmountPicture) : t.picture);
            return true;
        }
        // Client text reads the client row, not the return, so it is answered before the return's
        // field is looked up.
        if (t.kind == TFormToken::Kind::ClientText) {
            value = client ? client->fieldByName(t.field).asString() : QString();
            return true;
        }
        Field& field = returns.fieldByName(t.field);
        switch (t.kind) {
        case TFormToken::Kind::Amount:
            value =
                FormatAmount(t.picture.isEmpty() ? QLatin1String(kFormAmountPicture) : t.picture,
                             field.asMoney());
            break;
        case TFormToken::Kind::Check:
            value = CheckBoxText(field.asBool());
            break;
        case TFormToken::Kind::Text:
            value = field.asString();
            break;
        // Empty when the field is blank, otherwise field/other cut to t.cut characters when
        // positive: "CA" and "12345" with cut 5 give "CA/12".
        case TFormToken::Kind::StateSlash:
            value.clear();
            if (!field.asString().trimmed().isEmpty())
                value =
                    field.asString() + QLatin1Char('/') + returns.fieldByName(t.other).asString();
            if (t.cut > 0)
                value = value.left(t.cut);
            break;
        case TFormToken::Kind::NonZeroAmount:
            value =
                FormatAmountIf(t.picture.isEmpty() ? QLatin1String(kFormAmountPicture) : t.picture,
                               false, field.asMoney());
            break;
        case TFormToken::Kind::NonZeroText:
            value = field.asMoney().isZero() ? QString() : t.other;
            break;
        // Answered before the switch; listed so every kind has a case.
        case TFormToken::Kind::ClientText:
            break;
        case TFormToken::Kind::Date:
            value = DateText(field.asDate(),
                             t.picture.isEmpty() ? QStringLiteral("MM/dd/yyyy") : t.picture);
            break;
        }
        return true;
    }
    return false;
}

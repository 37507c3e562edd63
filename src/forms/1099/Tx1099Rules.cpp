/*
 * Holds the data rules shared by the 1099 family: the totals pass over a window's returns, the
 * token values printed on a return's plain-paper image, and fresh TIN-matching ids. TallyReturns
 * walks the table itself and moves its current record. ReturnTokens reads only the current record
 * together with the caller's sources.
 */
#include "Tx1099Rules.h"

#include "common/AmountFormat.h"
#include "common/TinFormat.h"
#include "db/KeyExists.h"
#include "db/Table.h"

#include <QDateTime>
#include <QRandomGenerator>

// Surrounding spaces are trimmed, and anything that is not a plain integer gives 0. For example, "
// 123456789 " gives 123456789, while "12-3456789" gives 0.
qint64 TinHashValue(const QString& tin)
{
    bool ok = false;
    const qint64 value = tin.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

TTally TallyReturns(Table& returns, const T1099Member& member, bool for1096,
                    const std::function<void()>& step)
{
    TTally tally;
    // One zeroed sum per summed field, so a table with no countable returns yields zeros and count
    // 0.
    tally.sums.assign(std::size_t(member.summedFields.size()), Money());
    std::vector<Field*> summed;
    // The fields are looked up once by name, so the loop only reads each record's values.
    for (const QString& name : member.summedFields)
        summed.push_back(&returns.fieldByName(name));
    Field& voidField = returns.fieldByName(QStringLiteral("Void"));
    Field& summary = returns.fieldByName(QStringLiteral("Summary"));
    Field& tin = returns.fieldByName(QStringLiteral("TIN"));

    returns.first();
    while (!returns.eof()) {
        if (step)
            step();
        // Void returns never count, and in 1096 mode a return also needs Summary. For example,
        // with three returns where one is void and one lacks Summary, the normal tally counts 2
        // and the 1096 tally counts 1.
        if (!voidField.asBool() && (!for1096 || summary.asBool())) {
            tally.tinHash += TinHashValue(tin.asString());
            for (std::size_t i = 0; i < summed.size(); ++i)
                tally.sums[i] += summed[i]->asMoney();
            ++tally.count;
        }
        returns.next();
    }
    // A sum goes to federal when its field is the member's federalField, and to amountTotal when
    // the field is listed in amountTotalFields. A field named in both lists adds to both totals.
    for (qsizetype i = 0; i < member.summedFields.size(); ++i) {
        const QString& name = member.summedFields.at(i);
        if (name == member.federalField)
            tally.federal += tally.sums[std::size_t(i)];
        if (member.amountTotalFields.contains(name))
            tally.amountTotal += tally.sums[std::size_t(i)];
    }
    return tally;
}

QHash<QString, QString> ReturnTokens(Table& returns, const T1099Member& member,
                                     const TTokenSources& sources)
{
    const auto text = [&returns](const char* name) {
        return returns.fieldByName(QString::fromLatin1(name)).asString();
    };
    const auto flag = [&returns](const char* name) {
        return returns.fieldByName(QString::fromLatin1(name)).asBool();
    };
    // The shared tokens are inserted first, so a member token of the same name replaces the shared
    // value.
    QHash<QString, QString> tokens;
    tokens.insert(QStringLiteral("~C"), CheckToken(flag("CorrectedG")));
    for (int i = 0; i < 5; ++i)
        tokens.insert(QStringLiteral("~IND.%1").arg(i + 1), sources.indicia[std::size_t(i)]);
    const QString filer[5] = {sources.filer.Line1, sources.filer.Line2, sources.filer.Line3,
                              sources.filer.Line4, sources.filer.Line5};
    for (int i = 0; i < 5; ++i)
        tokens.insert(QStringLiteral("~F.%1").arg(i + 1), filer[i]);
    tokens.insert(QStringLiteral("~F.6"), sources.filerTelephoneLine);
    tokens.insert(QStringLiteral("~FTIN"), sources.filerTin);
    const QString tinType = text("TINType");
    const QString tin = text("TIN");
    tokens.insert(QStringLiteral("~RTIN"), sources.truncateTin
                                               ? MaskTIN(tinType, tin, sources.suppressDashes)
                                               : FormatTIN(tinType, tin, sources.suppressDashes));
    for (int i = 0; i < 6; ++i)
        tokens.insert(QStringLiteral("~R.%1").arg(i + 1), sources.recipient[std::size_t(i)]);
    // Without a barcode function the token is present but empty.
    tokens.insert(QStringLiteral("~ADFT"),
                  sources.barcode ? sources.barcode(text("Zip"), text("ZipExt"),
                                                    text("DeliveryPoint"), flag("Foreign"))
                                  : QString());
    if (member.hasAccount)
        tokens.insert(QStringLiteral("~OA"), text("Account"));

    for (const TFormToken& token : member.tokens) {
        QString value;
        switch (token.kind) {
        case TFormToken::Kind::Amount:
            value = FormatAmount(QString::fromLatin1(token.picture ? token.picture
                                                                   : kFormAmountPicture),
                                 returns.fieldByName(QString::fromLatin1(token.field)).asMoney());
            break;
        case TFormToken::Kind::Check:
            value = CheckToken(flag(token.field));
            break;
        case TFormToken::Kind::Text:
            value = text(token.field);
            break;
        case TFormToken::Kind::StateSlash:
            // A blank state gives an empty value; otherwise the result is cut to 15 characters.
            // For example, "CA" with "123456789012345" gives "CA/123456789012".
            if (!text(token.field).trimmed().isEmpty())
                value = (text(token.field) + QLatin1Char('/') + text(token.other)).left(15);
            break;
        }
        tokens.insert(QString::fromLatin1(token.token), value);
    }
    return tokens;
}

qint64 NewBulkTinId(Table& table)
{
    // A static local, so it is seeded from the clock on the first call and then shared by every
    // later call.
    static QRandomGenerator generator(quint32(QDateTime::currentMSecsSinceEpoch()));
    for (;;) {
        // bounded(9999999) yields 0 to 9,999,998, and the +1 shifts this to 1 to 9,999,999. Ids
        // are drawn again while IX_BULKTINID already holds one.
        const qint64 id = qint64(generator.bounded(9999999)) + 1;
        if (!KeyExists({id}, table, QStringLiteral("IX_BULKTINID"), QString()))
            return id;
    }
}

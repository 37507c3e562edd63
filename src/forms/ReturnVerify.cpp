/*
 * Builds the Verify findings as text lines for a client's filer record and for one return, reading
 * fields by name and changing nothing. Each check adds a line only when its condition holds, so an
 * empty list means nothing was found. A return's type-specific checks run in the order of its
 * descriptor's verify steps, after the shared correction, TIN, name and address checks. Every line
 * about a return carries its ID prefix except the lines of the type's own check, which are taken
 * as given.
 */
#include "forms/ReturnVerify.h"

#include "core/Money.h"
#include "core/TinFormat.h"
#include "db/Table.h"
#include "forms/FieldKinds.h"
#include "forms/FormDescriptor.h"

namespace {

// Blank by IsBlankText, so text of nothing but spaces or control characters counts as blank.
bool blank(Table& row, const char* field)
{
    return IsBlankText(row.fieldByName(QString::fromLatin1(field)).asString());
}

bool flag(Table& row, const char* field)
{
    return row.fieldByName(QString::fromLatin1(field)).asBool();
}

} // namespace

// Every character is looked at: any code above 32 makes the text non-blank, and empty text is
// blank.
bool IsBlankText(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 32)
            return false;
    return true;
}

QStringList VerifyClient(Table& client)
{
    // The trimmed client id fills the %1 of each finding.
    const QString id = client.fieldByName(QStringLiteral("Id")).asString().trimmed();
    QStringList lines;
    const auto check = [&](bool condition, const char* text) {
        if (condition)
            lines << QString::fromLatin1(text).arg(id);
    };
    check(IsInvalidTIN(client.fieldByName(QStringLiteral("TIN")).asString()),
          "Taxpayer ID for client \"%1\" is not valid");
    check(blank(client, "Name1"), "Name line 1 for client \"%1\" not specified");
    check(blank(client, "Street1"), "Address line 1 for client \"%1\" not specified");
    // City, State and Zip are required only of a domestic address; a foreign one needs only the
    // name and first street line.
    const bool domestic = !flag(client, "Foreign");
    check(domestic && blank(client, "City"), "City for client \"%1\" not specified");
    check(domestic && blank(client, "State"), "State for client \"%1\" not specified");
    check(domestic && blank(client, "Zip"), "Zip code for client \"%1\" not specified");
    // The corporate block is checked only when CorporateApplies is set, with its own foreign flag
    // deciding its city, state and Zip.
    if (flag(client, "CorporateApplies")) {
        check(blank(client, "CorporateName1"),
              "Corporate name line 1 for client \"%1\" not specified");
        check(blank(client, "CorporateStreet1"),
              "Corporate address line 1 for client \"%1\" not specified");
        const bool corporateDomestic = !flag(client, "CorporateForeign");
        check(corporateDomestic && blank(client, "CorporateCity"),
              "Corporate city for client \"%1\" not specified");
        check(corporateDomestic && blank(client, "CorporateState"),
              "Corporate state for client \"%1\" not specified");
        check(corporateDomestic && blank(client, "CorporateZip"),
              "Corporate Zip code for client \"%1\" not specified");
    }
    return lines;
}

namespace {

QStringList verifyReturn(Table& row, const TFormDescriptor& descriptor, const TRuleContext& context,
                         bool clientCfsp)
{
    // Either correction box on the return must agree with the client's flag: a mark without the
    // client's flag, or the client's flag with neither mark, gives a line.
    const bool clientCorrected = context.correctsReturns;
    if (flag(row, "Void"))
        return {};
    const qint64 counter = row.fieldByName(QStringLiteral("Counter")).asInteger();
    // Counter names the return in every prefixed line, as in "ID # 17: City required".
    const QString prefix = QStringLiteral("ID # %1: ").arg(counter);
    QStringList lines;
    const auto check = [&](bool condition, const QString& text) {
        if (condition)
            lines << prefix + text;
    };
    const bool corrected = flag(row, "CorrectedG") || flag(row, "CorrectedC");
    check(corrected && !clientCorrected,
          QStringLiteral("Return is marked CORRECTED but client is not"));
    check(!corrected && clientCorrected,
          QStringLiteral("Client is marked for corrections but return is not"));
    const QString tin = row.fieldByName(QStringLiteral("TIN")).asString();
    check(IsInvalidTIN(tin), QStringLiteral("Taxpayer ID \"%1\" is not valid").arg(tin));
    check(blank(row, "Name1"), QStringLiteral("Name line 1 required"));
    check(blank(row, "Street"), QStringLiteral("Street address line 1 required"));
    const bool domestic = !flag(row, "Foreign");
    check(domestic && blank(row, "City"), QStringLiteral("City required"));
    check(domestic && blank(row, "State"), QStringLiteral("State required"));
    check(domestic && blank(row, "Zip"), QStringLiteral("Zip code required"));
    for (const TVerifyStep step : descriptor.verify.steps) {
        switch (step) {
        case TVerifyStep::Account:
            check(blank(row, "Account"),
                  QStringLiteral("IRS may require an account number (see the \"Tools\" menu)"));
            break;
        case TVerifyStep::Cfsp:
            check(clientCfsp && blank(row, "CFSP"),
                  QStringLiteral("A Combined Federal State Code (CFSP) may be required"));
            break;
        case TVerifyStep::Negatives:
            // Every amount, unless its row leaves it out; a count or a decimal where its row
            // names it.
            for (const FieldDef& field : row.definition().fields) {
                const TFormField* own = descriptor.field(field.name);
                // A currency field is checked unless the descriptor lists it with checksNegatives
                // off, so a field the descriptor does not list is checked too; Integer, SmallInt
                // and Float fields are checked only when listed and asked for, compared through
                // asFloat.
                if (field.type == FieldType::Currency) {
                    check((!own || own->checksNegatives()) &&
                              row.fieldByName(field.name).asMoney().isNegative(),
                          QStringLiteral("Field \"%1\" must not be negative").arg(field.name));
                } else if (own && own->checksNegatives() &&
                           (field.type == FieldType::Integer || field.type == FieldType::SmallInt ||
                            field.type == FieldType::Float)) {
                    check(row.fieldByName(field.name).asFloat() < 0,
                          QStringLiteral("\"%1\" must be nonnegative").arg(field.name));
                }
            }
            break;
        case TVerifyStep::Own:
            // The type's own check gets the counter and its lines go in without the prefix.
            if (descriptor.verify.own)
                lines << descriptor.verify.own(row, counter);
            break;
        case TVerifyStep::Limits:
            // A limit without finding text is never reported, even when KeepsLimit fails.
            for (const TOrderedLimit& limit : descriptor.limits)
                check(!limit.finding.isEmpty() && !KeepsLimit(row, limit, context), limit.finding);
            break;
        case TVerifyStep::MarkGroups:
            // Two marks or more give one line.
            for (const TMarkGroup& group : descriptor.markGroups)
                check(!group.secondMarkFinding.isEmpty() && MarkCount(row, group) > 1,
                      group.secondMarkFinding);
            break;
        case TVerifyStep::Kinds:
            // Kind findings come without the prefix and get it here.
            for (const QString& finding : FieldKindFindings(descriptor, row))
                lines << prefix + finding;
            break;
        case TVerifyStep::Dates:
            for (const TFormField& f : descriptor.fields)
                if (f.kind == TFormField::Kind::Date && !f.date.verifyText.isEmpty())
                    check(IsNoDate(row.fieldByName(f.field)), f.date.verifyText);
            break;
        }
    }
    return lines;
}

} // namespace

QStringList VerifyReturn(Table& row, const TFormDescriptor& descriptor, const TRuleContext& context)
{
    // The CFSP flag comes from the context's client row and is false without one.
    return verifyReturn(row, descriptor, context, context.clientFlag(QStringLiteral("CFSP")));
}

QStringList VerifyReturn(Table& row, const TFormDescriptor& descriptor, bool clientCorrected,
                         bool clientCfsp)
{
    // No client row and the program's tax year; only the correction flag is set, and CFSP comes
    // from the argument.
    TRuleContext context;
    context.correctsReturns = clientCorrected;
    return verifyReturn(row, descriptor, context, clientCfsp);
}

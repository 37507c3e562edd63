/*
 * Checks a client row before it is saved, and checks new ids and state ids. Helpers read a named
 * field as trimmed text or as a flag, and checkRequired turns an empty field into a refusal that
 * carries the field's name. CheckClient chains the checks in a fixed order and returns the first
 * refusal it finds. ForeignCityLine builds a derived address line, CheckNewId probes the CLIENT
 * key through KeyExists, and CheckStateIdEntry needs no row.
 */
#include "ClientRules.h"

#include "core/MessageFormat.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "db/KeyExists.h"
#include "db/Table.h"

#include <QRegularExpression>

namespace {

constexpr int FieldRequiresInput = 1006;

TRefusal requiresInput(const char* field, const QString& caption)
{
    // The message is the FieldRequiresInput string table entry with the caption filled in; the
    // field name lets the editor focus that control.
    return {FormatText(LoadStr(FieldRequiresInput), {caption}), QLatin1String(field)};
}

} // namespace

QString ClientRules::text(const char* field) const
{
    return TrimText(m_client.fieldByName(QLatin1String(field)).asString());
}

bool ClientRules::flag(const char* field) const
{
    return m_client.fieldByName(QLatin1String(field)).asBool();
}

RuleResult ClientRules::checkRequired(const char* field, const QString& caption) const
{
    // The text is trimmed, so a field holding only blanks counts as missing.
    if (text(field).isEmpty())
        return requiresInput(field, caption);
    return std::nullopt;
}

RuleResult ClientRules::checkTin() const
{
    // A short number would be printed zero-padded and filed as another filer's TIN.
    const QString tinType = text("TINType");
    const QString tin = text("TIN");
    // Static, so the pattern is compiled once. Only the SSN and EIN types are checked, and an
    // empty TIN passes. Example: EIN "12345678" (eight digits) is refused, and so is "12-3456789",
    // because a dash fails the digits-only pattern.
    static const QRegularExpression nineDigits(QStringLiteral("^[0-9]{9}$"));
    if ((tinType == QLatin1String("SSN") || tinType == QLatin1String("EIN")) && !tin.isEmpty() &&
        !nineDigits.match(tin).hasMatch())
        return TRefusal{
            QStringLiteral("The Filer's TIN of an %1 must be nine digits; \"%2\" is not")
                .arg(tinType, tin),
            QStringLiteral("TIN")};
    return std::nullopt;
}

RuleResult ClientRules::CheckClient() const
{
    if (RuleResult refusal = checkRequired("Name1", QStringLiteral("Filer's name line 1")))
        return refusal;
    // The corporate name is required only when CorporateApplies is set.
    if (flag("CorporateApplies"))
        if (RuleResult refusal =
                checkRequired("CorporateName1", QStringLiteral("Corporate name line 1")))
            return refusal;
    if (RuleResult refusal =
            checkRequired("TelephoneForQuestions", QStringLiteral("Filer's Telephone")))
        return refusal;
    return checkTin();
}

std::optional<QString> ClientRules::ForeignCityLine() const
{
    // Nothing is returned for an address that is not foreign, or when Street3 already holds text.
    // Example: state "ON" and postal code "K1A 0B1" give "ON  K1A 0B1".
    if (!flag("Foreign") || !text("Street3").isEmpty())
        return std::nullopt;
    return text("MMREFForeignState") + QStringLiteral("  ") + text("MMREFPostalCode");
}

RuleResult ClientRules::CheckNewId(const QString& id) const
{
    // An empty id yields no refusal; otherwise the id is looked up in the CLIENT index.
    if (id.isEmpty() || !KeyExists({id}, m_client, QStringLiteral("CLIENT"), QString()))
        return std::nullopt;
    return TRefusal{QStringLiteral("Client ID \"") + id +
                        QStringLiteral("\" has already been assigned"),
                    QStringLiteral("Id")};
}

RuleResult ClientRules::CheckStateIdEntry(const QString& state)
{
    if (state.isEmpty())
        return requiresInput("State", QStringLiteral("State"));
    return std::nullopt;
}

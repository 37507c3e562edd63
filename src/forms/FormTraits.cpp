/*
 * Converts typed text to a bounded integer field value, and tests a client-table flag for
 * apartment suppression.
 */
#include "FormTraits.h"

#include "core/Exceptions.h"
#include "db/Field.h"
#include "db/Table.h"
#include "forms/FieldKinds.h"

void SetTypedCount(Field& field, const QString& text, int low, int high)
{
    const QString typed = text.trimmed();
    // Blank text stores 0, skipping the bounds check.
    if (typed.isEmpty()) {
        field.setAsInteger(0);
        return;
    }
    bool ok = false;
    const int count = typed.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(typed));
    // Bounds are inclusive: low 1, high 9 accepts 9 and rejects 10.
    if (count < low || count > high)
        throw EQyError(CountRangeRefusal(count, field.name(), low, high));
    field.setAsInteger(count);
}

bool ApartmentSuppressed(const TFormTraits& traits, Table* client)
{
    // Any missing input means not suppressed.
    if (traits.apartmentSuppressedBy.isEmpty() || !client || !client->isActive() ||
        client->isEmpty())
        return false;
    const Field* flag = client->findField(traits.apartmentSuppressedBy);
    // An unknown field name also yields false.
    return flag && flag->asBool();
}

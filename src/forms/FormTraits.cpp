#include "FormTraits.h"

#include "core/Exceptions.h"
#include "db/Field.h"

void SetTypedCount(Field& field, const QString& text, int low, int high)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        field.setAsInteger(0);
        return;
    }
    bool ok = false;
    const int count = typed.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(typed));
    if (count < low || count > high)
        throw EQyError(QStringLiteral("%1 is not a valid value for field '%2'. The allowed "
                                      "range is %3 to %4.")
                           .arg(count)
                           .arg(field.name())
                           .arg(low)
                           .arg(high));
    field.setAsInteger(count);
}

/*
 * Keeps only the ASCII digits: "(555) 123-4567" gives "5551234567".
 */
#include "IrsRecord.h"

QString TelephoneDigits(const QString& telephone)
{
    QString digits;
    for (QChar ch : telephone)
        if (ch >= u'0' && ch <= u'9')
            digits += ch;
    return digits;
}

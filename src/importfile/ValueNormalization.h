#pragma once

#include "core/Money.h"

#include <QChar>
#include <QString>
#include <vector>

// How a mapped text becomes the file form of its field type code. Stage 1 rewrites the values
// the mapper shows for a record; stage 2 normalises each of them again and tests it before it
// goes into the file. Nothing here fails by exception: a refusal carries the message to show.
// The value a field gets, or the message that refuses it:
struct TFileValue
{
    QString value; // the file's value; when refused, the value as the normalisation left it
    QString error; // empty when accepted
    bool accepted() const { return error.isEmpty(); }
};

// Implied: every amount of the source is in cents without a decimal point.
enum class DecimalMode { Normal, Implied };

// One row of the mapper's destination list as stage 1 sees it.
struct TDestinationRow
{
    QString caption;
    QString value;       // the shown value
    int sourceField = 0; // the mapped field of the source record, 0 when none
    QChar code;
};

// What stage 2 needs beyond the value: where it comes from, for the messages.
struct TValueContext
{
    int recordNumber = 1;
    QString caption;
    DecimalMode decimal = DecimalMode::Normal;
    bool headerRead = false; // the source's first record was read as data, not skipped
    int currentYear = 0;     // for two-digit years of dates; 0: the clock's year
};

// The shortest text of an amount: "." as the point, no thousands separator, no trailing zeros,
// no point for a whole amount (1500, 1500.5, -0.25, 0).
QString AmountText(Money amount);
bool IsAllDigits(const QString& value);

QString NormalizeCurrency(const QString& value, QChar code, DecimalMode decimal);
QString NormalizeWholeNumber(const QString& value);
QString NormalizeNumber(const QString& value);
QString NormalizeTINType(const QString& value);
QString NormalizeIndicator(const QString& value);
QString NormalizeSSN(const QString& value);
QString NormalizeTaxpayerId(const QString& value);
TFileValue NormalizeEmployerType(int recordNumber, const QString& value, const QString& caption);
TFileValue NormalizeDate(int recordNumber, const QString& value, bool required,
                         const QString& caption, int currentYear = 0);
TFileValue NormalizeYear(int recordNumber, const QString& value, const QString& caption);
TFileValue NormalizeFourDigitYear(int recordNumber, const QString& value, const QString& caption);

// Stage 1: rewrites the shown values of a record's destination rows. Never fails.
void NormalizeDestinationValues(std::vector<TDestinationRow>& rows, DecimalMode decimal);
// Stage 2: the file value of one field from its stage-1 value, or the refusal to show.
TFileValue NormalizeFileValue(QChar code, const QString& value, const TValueContext& context);

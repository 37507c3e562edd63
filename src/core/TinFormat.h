#pragma once

#include <QString>

// TINs, telephone numbers and city lines as they are printed and checked.
QString FormatTIN(const QString& tinType, const QString& tin, bool raw);
QString MaskTIN(const QString& tinType, const QString& tin, bool raw);
QString FormatTINForPrint(const QString& tinType, const QString& tin, bool allowBlank,
                          bool appliedFor, bool raw);
bool IsInvalidTIN(const QString& tin);

QString FormatCityStateZip(const QString& city, const QString& state, const QString& zip,
                           const QString& zipExt, int width);
QString CityStateZip32(const QString& city, const QString& state, const QString& zip,
                       const QString& zipExt);
QString CityStateZip40(const QString& city, const QString& state, const QString& zip,
                       const QString& zipExt);
QString CityStateZip37(const QString& city, const QString& state, const QString& zip,
                       const QString& zipExt);
QString CityStateZipFull(const QString& city, const QString& state, const QString& zip,
                         const QString& zipExt);

QString FormatPhoneForPrint(const QString& phone);
QString FormatPhoneDigits(const QString& digits);

// A TIN read as a whole number for the hash of TINs that totals and files report; 0 when it is
// not one (letters, blank).
qint64 TinHashValue(const QString& tin);

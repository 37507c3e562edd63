#pragma once

#include "support/FileBytes.h"
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class Table;

// Left-justified and blank-filled to the width.
QString Left(const QString& text, int width);
// Right-justified and zero-filled to the width.
QString Zeros(qint64 number, int width);

// The file's records, 750 characters each (the file's length must be a multiple of 750).
QStringList RecordsOf(const QString& fileName);

// Positions of one record that a golden file cannot fix, left out of the comparison: the
// record and its first and last position, 1-based.
struct MaskedField
{
    int record;
    int first;
    int last;
};

// The software vendor block of the T record comes from the build's configuration.
inline constexpr MaskedField ConfiguredVendorBlock{1, 519, 704};

// Compares the file byte for byte, but for the masked fields, with the hand-written golden file
// <golden>.irstax of tests/data/irstax, and names the record, the position within it and the
// texts of the first difference. A missing golden file fails.
::testing::AssertionResult SameAsGolden(const QString& golden, const QString& fileName,
                                        const QList<MaskedField>& masked = {});

// The case's own values of a return, set before it is posted.
using Setter = std::function<void(Table&)>;
void set(Table& table, const char* field, const QVariant& value);
// Appends a return of the client to the open return table: marked for e-filing and the 1096,
// neither void nor corrected, with a domestic payee at 12 Oak Ave, Akron OH 44308, TIN
// 111-22-3333; then the case's own values; and posts it.
void AppendReturn(Table& returns, const QString& clientId, const QString& name,
                  const QString& nameControl, const Setter& setter = {});

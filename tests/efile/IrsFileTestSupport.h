#pragma once

#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class Table;

// A record of the IRS file as the layout describes it, built by hand: 750 positions, blank
// unless a field is placed, CR LF at 749-750. Each field is given at its first position with
// exactly its width; the helpers below give the fills.
class ExpectedRecord
{
public:
    explicit ExpectedRecord(char kind);
    ExpectedRecord& at(int position, const QString& field);
    ExpectedRecord& at(int position, char ch) { return at(position, QString(QLatin1Char(ch))); }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// Left-justified and blank-filled to the width.
QString Left(const QString& text, int width);
// Right-justified and zero-filled to the width.
QString Zeros(qint64 number, int width);
// The amount in cents as the file carries it: zero-filled, "-" first when negative.
QString Cents(qint64 cents, int width);

// The payer (A) record of a 1099-MISC payer at 200 Elm Street, Columbus OH, as the tests' clients
// are set up: its TIN, name control, name, the combined federal/state mark and its sequence.
ExpectedRecord ExpectedMiscPayer(const QString& tin, const QString& nameControl,
                                 const QString& name, bool coded, int sequence);

// The file's records, 750 characters each (the file's length must be a multiple of 750).
QStringList RecordsOf(const QString& fileName);
QByteArray BytesOf(const QString& fileName);

// Compares the records one by one, naming the record and its first differing position.
::testing::AssertionResult SameRecords(const QList<ExpectedRecord>& expected,
                                       const QStringList& actual);

// The case's own values of a return, set before it is posted.
using Setter = std::function<void(Table&)>;
void set(Table& table, const char* field, const QVariant& value);
// Appends a return of the client to the open return table: marked for e-filing and the 1096,
// neither void nor corrected, with a domestic payee at 12 Oak Ave, Akron OH 44308, TIN
// 111-22-3333; then the case's own values; and posts it.
void AppendReturn(Table& returns, const QString& clientId, const QString& name,
                  const QString& nameControl, const Setter& setter = {});

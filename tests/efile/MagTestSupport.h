#pragma once

#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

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

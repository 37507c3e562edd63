#include "IrsFileTestSupport.h"

#include "db/Table.h"

#include <QFile>

ExpectedRecord::ExpectedRecord(char kind)
    : m_text(QString(748, QLatin1Char(' ')) + QStringLiteral("\r\n"))
{
    m_text[0] = QLatin1Char(kind);
}

ExpectedRecord& ExpectedRecord::at(int position, const QString& field)
{
    EXPECT_LE(position + field.size() - 1, 748) << "field at " << position << " runs too far";
    m_text.replace(position - 1, field.size(), field);
    return *this;
}

QString Left(const QString& text, int width)
{
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

QString Zeros(qint64 number, int width)
{
    return QString::number(number).rightJustified(width, QLatin1Char('0'));
}

QString Cents(qint64 cents, int width)
{
    if (cents < 0)
        return QLatin1Char('-') + Zeros(-cents, width - 1);
    return Zeros(cents, width);
}

QByteArray BytesOf(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QStringList RecordsOf(const QString& fileName)
{
    const QByteArray bytes = BytesOf(fileName);
    EXPECT_EQ(0, bytes.size() % 750) << "file length " << bytes.size();
    QStringList records;
    for (qsizetype at = 0; at + 750 <= bytes.size(); at += 750)
        records << QString::fromLatin1(bytes.mid(at, 750));
    return records;
}

::testing::AssertionResult SameRecords(const QList<ExpectedRecord>& expected,
                                       const QStringList& actual)
{
    for (qsizetype i = 0; i < std::min(expected.size(), actual.size()); ++i) {
        const ::testing::AssertionResult same = SameText(expected[i].text(), actual[i]);
        if (!same)
            return ::testing::AssertionFailure()
                   << "record " << (i + 1) << " (" << actual[i].left(1).toStdString()
                   << "): " << same.message();
    }
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure()
               << "expected " << expected.size() << " records, got " << actual.size();
    return ::testing::AssertionSuccess();
}

ExpectedRecord ExpectedMiscPayer(const QString& tin, const QString& nameControl,
                                 const QString& name, bool coded, int sequence)
{
    ExpectedRecord r('A');
    r.at(2, "2010");
    if (coded)
        r.at(6, '1');
    r.at(12, tin)
        .at(21, Left(nameControl, 4))
        .at(26, "A ")
        .at(28, "12345678ABCDE ")
        .at(53, Left(name, 40))
        .at(133, '0')
        .at(134, Left("200 ELM STREET", 40))
        .at(174, Left("COLUMBUS", 40))
        .at(214, "OH")
        .at(216, "432150001")
        .at(225, Left("6145550142", 15))
        .at(500, Zeros(sequence, 8));
    return r;
}

void set(Table& table, const char* field, const QVariant& value)
{
    table.fieldByName(QLatin1String(field)).setValue(value);
}

void AppendReturn(Table& t, const QString& clientId, const QString& name,
                  const QString& nameControl, const Setter& setter)
{
    t.append();
    set(t, "Id", clientId);
    set(t, "Mag", true);
    set(t, "Summary", true);
    set(t, "Void", false);
    set(t, "CorrectedG", false);
    set(t, "CorrectedC", false);
    set(t, "Foreign", false);
    set(t, "TINType", "SSN");
    set(t, "TIN", "111223333");
    set(t, "NameControl", nameControl);
    set(t, "Name1", name);
    set(t, "Street", "12 Oak Ave");
    set(t, "City", "Akron");
    set(t, "State", "OH");
    set(t, "Zip", "44308");
    if (setter)
        setter(t);
    t.post();
}

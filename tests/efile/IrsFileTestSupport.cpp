/*
 * Builds fixed-width texts, splits a written IRS file into its 750-byte records, compares it with
 * a hand-written golden file, and appends return rows to a table for the tests. SameAsGolden reads
 * both files and copies the written file's bytes into the golden copy over each masked range, so
 * those positions always compare equal. It then walks the common prefix byte by byte and reports
 * the first difference by record, record type and 1-based position. A length difference is
 * reported only when the common part matches. AppendReturn sets fixed values through set, lets the
 * caller's Setter override any of them, and posts the row.
 */
#include "IrsFileTestSupport.h"

#include "db/Table.h"

#include <QFile>

#include <algorithm>

// Text longer than the width is cut, so Left("AB", 4) gives "AB  " and Left("ABCDE", 3) gives
// "ABC".
QString Left(const QString& text, int width)
{
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

// A number wider than the width is not cut, so Zeros(7, 2) is "07" but Zeros(123, 2) is "123"; a
// negative number gets its zeros before the minus sign, as in "00-5".
QString Zeros(qint64 number, int width)
{
    return QString::number(number).rightJustified(width, QLatin1Char('0'));
}

QStringList RecordsOf(const QString& fileName)
{
    const QByteArray bytes = FileBytes(fileName);
    // A wrong length is reported without stopping the test, and the loop below then leaves out the
    // trailing partial record.
    EXPECT_EQ(0, bytes.size() % 750) << "file length " << bytes.size();
    QStringList records;
    // Only whole records are taken: 1600 bytes give two records, and the last 100 bytes are
    // dropped.
    for (qsizetype at = 0; at + 750 <= bytes.size(); at += 750)
        records << QString::fromLatin1(bytes.mid(at, 750));
    return records;
}

namespace {

constexpr qsizetype RecordLength = 750;

// A piece of a record as the failure message shows it, line ends made visible.
std::string shown(const QByteArray& bytes, qsizetype at, qsizetype recordEnd)
{
    // At most 24 bytes are shown, and never past the record's end: a difference at position 740
    // shows only the 11 bytes up to the record's end.
    QByteArray text = bytes.mid(at, std::min<qsizetype>(24, recordEnd - at));
    text.replace("\r", "\\r").replace("\n", "\\n");
    return '"' + text.toStdString() + '"';
}

} // namespace

::testing::AssertionResult SameAsGolden(const QString& golden, const QString& fileName,
                                        const QList<MaskedField>& masked)
{
    // The golden folder comes from the build definition QY_IRSTAX_GOLDEN; the name "x" is read as
    // x.irstax from there.
    const QString goldenName = QStringLiteral(QY_IRSTAX_GOLDEN "/") + golden + ".irstax";
    QFile goldenFile(goldenName);
    if (!goldenFile.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure()
               << "the golden file " << goldenName << " is missing; it is written by hand";
    // This copy is not const because the masked ranges below are overwritten with the written
    // file's bytes.
    QByteArray expected = goldenFile.readAll();
    QFile writtenFile(fileName);
    if (!writtenFile.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "no file " << fileName << " was written";
    const QByteArray actual = writtenFile.readAll();

    for (const MaskedField& mask : masked) {
        // Each mask must lie inside one 750-position record with first <= last; a bad mask fails
        // the comparison rather than being ignored.
        if (mask.record < 1 || mask.first < 1 || mask.first > mask.last || mask.last > RecordLength)
            return ::testing::AssertionFailure()
                   << "the mask " << mask.first << "-" << mask.last << " of record " << mask.record
                   << " lies outside a record";
        // For record 1, positions 519-704: from = 518 and to = 704, so 186 bytes are taken over
        // from the written file.
        const qsizetype from = (mask.record - 1) * RecordLength + mask.first - 1;
        const qsizetype to = (mask.record - 1) * RecordLength + mask.last;
        // The file's own bytes stand in the golden file's place; a record that either file
        // lacks is reported below.
        if (to <= expected.size() && to <= actual.size())
            expected.replace(from, to - from, actual.mid(from, to - from));
    }

    const qsizetype common = std::min(expected.size(), actual.size());
    for (qsizetype at = 0; at < common; ++at) {
        if (expected.at(at) == actual.at(at))
            continue;
        // This is the offset of the record holding the difference; its first byte, the record
        // type, names the record in the message.
        const qsizetype start = at - at % RecordLength;
        return ::testing::AssertionFailure()
               << "record " << (at / RecordLength + 1) << " (" << expected.at(start)
               << "), position " << (at % RecordLength + 1) << ": expected "
               << shown(expected, at, start + RecordLength) << " but got "
               << shown(actual, at, start + RecordLength);
    }
    // The files are reached here only with an identical common prefix, so any length difference is
    // the only mismatch.
    if (expected.size() != actual.size()) {
        const bool goldenLonger = expected.size() > actual.size();
        const QByteArray& longer = goldenLonger ? expected : actual;
        return ::testing::AssertionFailure()
               << "expected " << expected.size() << " bytes, got " << actual.size()
               << ": from record " << (common / RecordLength + 1) << " ("
               << longer.at(common - common % RecordLength) << "), position "
               << (common % RecordLength + 1) << ", only the "
               << (goldenLonger ? "golden" : "written") << " file goes on";
    }
    return ::testing::AssertionSuccess();
}

// The field is looked up by its Latin-1 name, and the QVariant is handed on unchanged.
void set(Table& table, const char* field, const QVariant& value)
{
    table.fieldByName(QLatin1String(field)).setValue(value);
}

// The fixed values are set first so that the setter can override any of them, for example setting
// Void to true.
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
    // An empty std::function is skipped, so the row keeps only the fixed values.
    if (setter)
        setter(t);
    // The row is posted after the setter, so the setter's overrides are part of the posted row.
    t.post();
}

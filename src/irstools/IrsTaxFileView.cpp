/*
 * Loads a fixed-length IRSTAX file for a viewer. load() reads it line by line and keeps only lines
 * whose first byte is a record type letter, numbering them from 1. While reading, it fills the
 * Form 4804 values from the T record and the B-record count. It also builds a tree with each A
 * record as a payer under its type of return and each later B record as a payee under the latest
 * payer. The last page is fixed from the file size, not from the kept count. pageLast then lets
 * that page run to the last kept record. Form4804Text turns the form's tokens into the collected
 * values.
 */
#include "IrsTaxFileView.h"

#include "core/TinFormat.h"
#include "efile/IrsRecordLayouts.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Positions are 1-based, as in the record layout. mid() clips at the end, so a short line yields a
// shorter or empty field.
QString field(const QByteArray& line, int position, int width)
{
    return QString::fromLatin1(line.mid(position - 1, width));
}

QString trimmedField(const QByteArray& line, int position, int width)
{
    return field(line, position, width).trimmed();
}

bool isRecordType(char ch)
{
    return ch == 'T' || ch == 'A' || ch == 'B' || ch == 'C' || ch == 'K' || ch == 'F';
}

// Halves go to the even neighbour.
int roundedQuotient(int numerator, int denominator)
{
    // Takes non-negative operands. 5/2: the quotient is 2 and the remainder doubles to 2, equal to
    // the denominator, and 2 is even, so the result is 2. 7/2: the quotient is 3, which is odd, so
    // the result is 4.
    const int quotient = numerator / denominator;
    const int twice = 2 * (numerator % denominator);
    if (twice > denominator || (twice == denominator && quotient % 2 == 1))
        return quotient + 1;
    return quotient;
}

} // namespace

const QStringList& TMagViewerFile::TypeNames()
{
    // A type's position here is its slot in the tree. "UNKNOWN" must stay last because addToTree
    // falls back to the final index.
    static const QStringList names = {
        QStringLiteral("1097-BTC"), QStringLiteral("1098"),      QStringLiteral("1098-C"),
        QStringLiteral("1098-E"),   QStringLiteral("1098-T"),    QStringLiteral("1099-A"),
        QStringLiteral("1099-B"),   QStringLiteral("1099-C"),    QStringLiteral("1099-CAP"),
        QStringLiteral("1099-DIV"), QStringLiteral("1099-G"),    QStringLiteral("1099-H"),
        QStringLiteral("1099-INT"), QStringLiteral("1099-LTC"),  QStringLiteral("1099-MISC"),
        QStringLiteral("1099-OID"), QStringLiteral("1099-PATR"), QStringLiteral("1099-Q"),
        QStringLiteral("1099-R"),   QStringLiteral("1099-S"),    QStringLiteral("1099-SA"),
        QStringLiteral("3921"),     QStringLiteral("3922"),      QStringLiteral("5498"),
        QStringLiteral("5498-ESA"), QStringLiteral("5498-SA"),   QStringLiteral("8935"),
        QStringLiteral("W-2G"),     QStringLiteral("UNKNOWN")};
    return names;
}

bool TMagViewerFile::Complies(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    // A file that is empty, or not a whole number of 750-byte records, fails before anything is
    // read.
    if (size == 0 || size % RecordLength != 0)
        return false;
    const QByteArray head = file.read(RecordLength);
    // Only the first record is checked: its type byte and the eight characters at positions 500 to
    // 507.
    return head.size() == RecordLength && head.at(0) == 'T' &&
           head.mid(499, 8) == QByteArrayLiteral("00000001");
}

bool TMagViewerFile::load(const QString& fileName, const std::function<void()>& lineRead)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // State is only replaced once the file opens, so a failed load leaves the previous file's data
    // in place.
    m_fileName = fileName;
    m_fileSize = file.size();
    m_records.clear();
    // One empty payer list per type name, matching TypeNames() index for index.
    m_tree.assign(std::size_t(TypeNames().size()), {});
    m_lastType = -1;
    m_4804 = T4804Values();
    m_4804.FileNameNumber = Form4804FileNameNumber(QFileInfo(fileName).fileName());
    // Derived from the file size before any line is read. A 5000-record file gives 5001 divided by
    // 2048, rounded to 2, so the last page is 1.
    m_lastPage = std::max(roundedQuotient(recordCountPlusOne(), PageSize) - 1, 0);
    // A size-based guess; lines that are skipped or differ in length change the real count.
    m_records.reserve(std::size_t(m_fileSize / RecordLength));
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // readLine() keeps the line end, and every trailing CR or LF is stripped here.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // Called for every line read, kept or skipped, so a progress count follows lines rather
        // than records.
        if (lineRead)
            lineRead();
        if (line.isEmpty() || !isRecordType(line.at(0)))
            continue;
        m_records.push_back(line);
        // The record's number is its 1-based position in m_records, which is what record() and the
        // tree use.
        const int number = int(m_records.size());
        collect4804(line);
        addToTree(line, number);
    }
    return true;
}

QString TMagViewerFile::record(int number) const
{
    if (number < 1 || number > recordCount())
        return QString();
    return QString::fromLatin1(m_records[std::size_t(number - 1)]);
}

int TMagViewerFile::pageOf(int recordNumber) const
{
    // Record 2049 is on page 1. Numbers below 1 give page 0, and anything past the last page is
    // clamped to it.
    return std::min(std::max(recordNumber - 1, 0) / PageSize, m_lastPage);
}

int TMagViewerFile::pageFirst(int page) const
{
    return page * PageSize + 1;
}

int TMagViewerFile::pageLast(int page) const
{
    // The last page takes every remaining record, even beyond PageSize. In the 5000-record case,
    // page 1 runs from 2049 to 5000.
    return page >= m_lastPage ? recordCount() : std::min((page + 1) * PageSize, recordCount());
}

void TMagViewerFile::collect4804(const QByteArray& line)
{
    // B records are only counted. Each T record overwrites the values from an earlier one.
    if (line.at(0) == 'B') {
        ++m_4804.BRecords;
        return;
    }
    if (line.at(0) != 'T')
        return;
    T4804Values& v = m_4804;
    v.Year = trimmedField(line, 2, 4);
    v.TIN = trimmedField(line, 7, 9);
    v.ControlCode = trimmedField(line, 16, 5);
    v.TransmitterName1 = trimmedField(line, 30, 40);
    v.TransmitterName2 = trimmedField(line, 70, 40);
    v.CompanyName1 = trimmedField(line, 110, 40);
    v.CompanyName2 = trimmedField(line, 150, 40);
    v.Address = trimmedField(line, 190, 40);
    v.City = trimmedField(line, 230, 40);
    v.State = trimmedField(line, 270, 2);
    v.Zip = trimmedField(line, 272, 5);
    // The four-character extension is added with a hyphen when present: "12345" and "6789" become
    // "12345-6789".
    if (!trimmedField(line, 277, 4).isEmpty())
        v.Zip += QLatin1Char('-') + trimmedField(line, 277, 4);
    v.ContactName = trimmedField(line, 304, 40);
    v.ContactTelephone = FormatPhoneDigits(trimmedField(line, 344, 15));
    // The e-mail field is kept untrimmed and is also the only value Form4804Text does not
    // upper-case.
    v.ContactEmail = field(line, 359, 35);
    if (v.ControlCode == QLatin1String("EFILE"))
        v.TIN.clear();
    // Position 28 holding "T" overrides the replacement case, so the value here ends as 0, 1 or 2.
    v.TypeOfFiles = 0;
    if (!trimmedField(line, 21, 2).isEmpty() || !trimmedField(line, 396, 15).isEmpty())
        v.TypeOfFiles = 2;
    if (field(line, 28, 1) == QLatin1String("T"))
        v.TypeOfFiles = 1;
}

void TMagViewerFile::addToTree(const QByteArray& line, int number)
{
    if (line.at(0) == 'A') {
        // The code at positions 26 and 27 is turned into a form name and looked up. A name not in
        // the list goes to the "UNKNOWN" slot.
        int type = int(TypeNames().indexOf(FormNameOfTypeOfReturn(trimmedField(line, 26, 2))));
        if (type < 0)
            type = int(TypeNames().size()) - 1;
        m_tree[std::size_t(type)].append({trimmedField(line, 53, 40), number, {}});
        m_lastType = type;
    } else if (line.at(0) == 'B' && m_lastType >= 0) {
        // last() is the payer appended by the latest A record, because m_lastType always names the
        // slot it went into.
        m_tree[std::size_t(m_lastType)].last().children.append(
            {trimmedField(line, 248, 40), number, {}});
    }
}

QString TMagViewerFile::properties(const QDateTime& created) const
{
    // Record Count is the number of kept lines, which can differ from the file size divided by the
    // record length.
    return QStringLiteral("File Name:  ") + m_fileName + QStringLiteral("\r\nFile Size:  ") +
           QString::number(m_fileSize) + QStringLiteral("\r\nCreated:  ") +
           created.toString(QStringLiteral("M/d/yyyy")) + QStringLiteral("\r\nRecord Count:  ") +
           QString::number(recordCount()) + QStringLiteral("\r\nRecord Length:  ") +
           QString::number(RecordLength);
}

QString Form4804FileNameNumber(const QString& fileName)
{
    // Counts from the first "999". A name whose "999" has fewer than 13 characters after its start
    // is padded with blanks.
    const qsizetype at = fileName.indexOf(QStringLiteral("999"));
    if (at < 0)
        return QString();
    return fileName.mid(at, 13).leftJustified(13, QLatin1Char(' '));
}

QString Form4804Text(const QString& text, const T4804Values& values, bool realTimeMode)
{
    // Text that does not open with '~' is printed unchanged.
    if (!text.startsWith(QLatin1Char('~')))
        return text;
    // Tokens match whatever their case.
    const QString token = text.toUpper();
    static const char* const typeTokens[] = {"~1O", "~1T", "~1R", "~1C"};
    // A token's position equals the TypeOfFiles value it stands for. The matching one prints "+",
    // the others ",".
    for (int type = 0; type < 4; ++type)
        if (token == QLatin1String(typeTokens[type]))
            return values.TypeOfFiles == type ? QStringLiteral("+") : QStringLiteral(",");
    // Returned before the upper-casing at the end, so the e-mail keeps its case.
    if (token == QLatin1String("~5.8"))
        return values.ContactEmail;
    // An unknown token defaults to itself and comes out upper-cased.
    QString value = token;
    if (token == QLatin1String("~2"))
        value = values.Year;
    else if (token == QLatin1String("~3"))
        value = values.ControlCode;
    else if (token == QLatin1String("~TIN"))
        value = realTimeMode ? QString() : values.TIN;
    else if (token == QLatin1String("~4.1"))
        value = values.TransmitterName1;
    else if (token == QLatin1String("~4.2"))
        value = values.TransmitterName2;
    else if (token == QLatin1String("~5.0"))
        value = values.CompanyName1;
    else if (token == QLatin1String("~5.1"))
        value = values.CompanyName2;
    else if (token == QLatin1String("~5.2"))
        value = values.Address;
    else if (token == QLatin1String("~5.3"))
        value = values.City;
    else if (token == QLatin1String("~5.4"))
        value = values.State;
    else if (token == QLatin1String("~5.5"))
        value = values.Zip;
    else if (token == QLatin1String("~5.6"))
        value = values.ContactName;
    else if (token == QLatin1String("~5.7"))
        value = values.ContactTelephone;
    else if (token == QLatin1String("~6"))
        value = QString::number(values.BRecords);
    else if (token == QLatin1String("~9") || token == QLatin1String("~SN"))
        value = realTimeMode ? QString() : values.FileNameNumber;
    return value.toUpper();
}

/*
 * Reads an SSA wage file as fixed 512-character records and turns the employee records of one
 * employer into new W-2 rows. TW2ReportRecordReader cuts the file into records. scan walks them
 * once to count the matching RE records and the RW records beneath them, and refuses a bad SSN
 * before anything is written. import then walks them again from the start: it appends one row per
 * RW record and lets the RO and RS records that follow fill amounts into that same row. Each RE
 * record switches matching on or off for every record after it, up to the next RE.
 */
#include "W2ReportImport.h"

#include "core/TextFields.h"
#include "db/Field.h"
#include "db/Table.h"

#include <QIODevice>
#include <QRegularExpression>

namespace {

// Every record has this many characters once line ends are dropped; textAt and every position
// below count from 1 within it.
constexpr int RecordLength = 512;

// Positions are 1-based as in the layout, so position 3 with width 9 reads bytes 2 to 10 of the
// array.
QString textAt(const QByteArray& record, int position, int width)
{
    return QString::fromLatin1(record.mid(position - 1, width));
}

QString trimmedAt(const QByteArray& record, int position, int width)
{
    return textAt(record, position, width).trimmed();
}

// A text the layout keeps as it stands; its trailing blanks are only the field's padding.
QString paddedAt(const QByteArray& record, int position, int width)
{
    QString text = textAt(record, position, width);
    // Only trailing blanks go; leading blanks stay, so a field holding two blanks and then AB
    // comes back with its two blanks.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

Money centsAt(const QByteArray& record, int position)
{
    // Amounts are eleven-character cent fields; the whole record is passed with the 1-based start
    // position.
    return CentsFieldToMoney(QString::fromLatin1(record), position, 11);
}

bool isRecord(const QByteArray& record, const char* kind)
{
    return record.startsWith(kind);
}

void setText(Table& row, const char* field, const QString& value)
{
    row.fieldByName(QLatin1String(field)).setAsString(value);
}

void setMoney(Table& row, const char* field, Money amount)
{
    row.fieldByName(QLatin1String(field)).setAsMoney(amount);
}

// The SSN of an employee record: nine digits, or none (blanks or zeros).
bool readSsn(const QByteArray& record, QString& ssn)
{
    // Positions 3 to 11. All blanks or all zeros count as no SSN and pass with ssn empty; anything
    // else passes only as exactly nine digits, so eight digits and a trailing blank fail.
    ssn = textAt(record, 3, 9);
    if (ssn.trimmed().isEmpty() || ssn == QLatin1String("000000000")) {
        ssn.clear();
        return true;
    }
    static const QRegularExpression nineDigits(QStringLiteral("^[0-9]{9}$"));
    return nineDigits.match(ssn).hasMatch();
}

// Box-12 amounts of the employee record, in the order they are placed.
constexpr std::pair<const char*, int> EmployeeBox12[] = {
    {"D", 287}, {"E", 298}, {"F", 309}, {"G", 320}, {"H", 331},  {"W", 364},
    {"Q", 386}, {"C", 408}, {"V", 419}, {"Y", 430}, {"AA", 441}, {"BB", 452}};
// Money fields of the W-2 and the start of each eleven-character amount in an RW record, written
// only with includeAmounts.
constexpr std::pair<const char*, int> EmployeeAmounts[] = {
    {"Wages", 188},   {"Federal", 199}, {"SSWages", 210},      {"SSTax", 221},
    {"MDWages", 232}, {"MDTax", 243},   {"SSTips", 254},       {"AdvEIC", 265},
    {"DepCare", 276}, {"Nonqual", 353}, {"NonqualNot457", 375}};
// Box-12 codes and their positions in an RO record, placed after codes A and B.
constexpr std::pair<const char*, int> OptionalBox12[] = {
    {"R", 34}, {"S", 45}, {"T", 56}, {"M", 67}, {"N", 78}, {"Z", 89}, {"CC", 100}};

} // namespace

bool TW2ReportRecordReader::next(QByteArray& record)
{
    // Builds one record across buffer refills. Bytes are taken one by one from 64 KiB chunks,
    // carriage returns and line feeds are skipped without being counted, and the loop stops at 512
    // kept bytes. A 1028-byte file of two 512-character lines, each ended by CR LF, thus yields
    // two records. m_number grows only when a record is complete.
    record.clear();
    while (record.size() < RecordLength) {
        if (m_at >= m_buffer.size()) {
            m_buffer = m_file.read(1 << 16);
            m_at = 0;
            if (m_buffer.isEmpty())
                return false; // a shorter rest is no record
        }
        const char ch = m_buffer.at(m_at++);
        if (ch != '\r' && ch != '\n')
            record.append(ch);
    }
    ++m_number;
    return true;
}

bool TW2ReportImport::employerMatches(const QByteArray& record, const TW2ReportOptions& options)
{
    // Tax year at positions 3 to 6; any other year rejects the RE record and with it every RW
    // under it.
    const QString year = textAt(record, 3, 4);
    if (year != QLatin1String("2009") && year != QLatin1String("2010"))
        return false;
    // at() counts from 0, so this is position 7; anything but a blank there compares the agent EIN
    // instead of the client's.
    const bool agent = record.at(6) != ' ';
    const QString ein = (agent ? options.agentEin : options.clientTin).trimmed();
    // Positions 8 to 16 must equal the trimmed EIN exactly; an empty EIN in the options never
    // matches, so nothing is counted or imported.
    return !ein.isEmpty() && textAt(record, 8, 9) == ein;
}

TW2ReportScan TW2ReportImport::scan(QIODevice& file, const TW2ReportOptions& options) const
{
    TW2ReportScan scan;
    TW2ReportRecordReader reader(file);
    QByteArray record;
    // matched carries from each RE record to the records after it; RW records before the first RE
    // or under another employer's RE are neither counted nor checked.
    bool matched = false;
    while (reader.next(record)) {
        // Called with the running record number, not with a count of employees.
        if (options.progress)
            options.progress(reader.number());
        if (isRecord(record, "RE")) {
            matched = employerMatches(record, options);
            if (matched)
                ++scan.employers;
        } else if (matched && isRecord(record, "RW")) {
            QString ssn;
            // The refusal carries the raw nine characters and the record number, and ends the scan
            // before import writes anything.
            if (!readSsn(record, ssn))
                throw EW2ReportRefused(QStringLiteral("Invalid Social Security # ") +
                                           textAt(record, 3, 9),
                                       reader.number());
            ++scan.employees;
        }
    }
    return scan;
}

int TW2ReportImport::import(QIODevice& file, Table& table, const TW2ReportOptions& options) const
{
    TW2ReportRecordReader reader(file);
    QByteArray record;
    bool matched = false;
    // Optional and state records belong to the employee written just before them: never to a
    // W-2 that was on file.
    bool employeeWritten = false;
    int written = 0;
    // Records are dispatched by their first two characters, with matched and employeeWritten as
    // state. RE resets both, anything under an unmatched employer is skipped, RW appends and posts
    // a new row, and RO or RS update that row while it is still the table's current one.
    while (reader.next(record)) {
        if (isRecord(record, "RE")) {
            matched = employerMatches(record, options);
            employeeWritten = false;
        } else if (!matched) {
            continue;
        } else if (isRecord(record, "RW")) {
            // The row is appended, given defaults through newReturn when set, filled and posted
            // before the next record, so a following RO or RS edits it as the current row.
            table.append();
            if (options.newReturn)
                options.newReturn(table);
            writeEmployee(record, table, options);
            table.post();
            employeeWritten = true;
            ++written;
            if (options.progress)
                options.progress(written);
        } else if (employeeWritten && isRecord(record, "RO")) {
            table.edit();
            writeOptional(record, table, options);
            table.post();
        } else if (employeeWritten && isRecord(record, "RS") && options.includeAmounts) {
            writeState(record, table, options);
        } else if (!isRecord(record, "RO") && !isRecord(record, "RS")) {
            employeeWritten = false; // totals or the end: the employees are done
        }
    }
    // The number of RW rows posted; RO and RS records add none.
    return written;
}

void TW2ReportImport::writeEmployee(const QByteArray& record, Table& row,
                                    const TW2ReportOptions& options) const
{
    QString ssn;
    readSsn(record, ssn); // checked by the scan
    // A blank or zero SSN leaves TIN as newReturn or the table set it.
    if (!ssn.isEmpty())
        setText(row, "TIN", ssn);
    setText(row, "FirstName", trimmedAt(record, 12, 15));
    setText(row, "MiddleInitial", trimmedAt(record, 27, 1));
    setText(row, "LastName", trimmedAt(record, 42, 20));
    setText(row, "Suffix", trimmedAt(record, 62, 4));
    setText(row, "Street2", trimmedAt(record, 66, 22));
    setText(row, "Street", trimmedAt(record, 88, 22));
    setText(row, "City", trimmedAt(record, 110, 22));
    setText(row, "State", trimmedAt(record, 132, 2));
    setText(row, "Zip", trimmedAt(record, 134, 5));
    setText(row, "ZipExt", trimmedAt(record, 139, 4));
    setText(row, "ForeignState", trimmedAt(record, 148, 23));
    setText(row, "ForeignPostalCode", trimmedAt(record, 171, 15));
    setText(row, "CountryCode", trimmedAt(record, 186, 2));
    // Foreign follows the imported country code: any non-blank code marks the address foreign.
    row.fieldByName(QStringLiteral("Foreign"))
        .setAsBool(!row.fieldByName(QStringLiteral("CountryCode")).asString().trimmed().isEmpty());
    // Cleared so that writeState, which takes the first empty state slot, puts this employee's
    // first RS record into slot 1 whatever newReturn set.
    setText(row, "State1", QString());
    // Positions 490 to 499, with leading blanks kept.
    setText(row, "Control", paddedAt(record, 490, 10));
    // Without includeAmounts only names, address and control number are written, so the box-13
    // flags and box-12 amounts below are skipped too.
    if (!options.includeAmounts)
        return;
    for (const auto& [field, position] : EmployeeAmounts)
        setMoney(row, field, centsAt(record, position));
    // at() counts from 0: these read positions 486, 488 and 489, each '1' for yes.
    row.fieldByName(QStringLiteral("StatutoryEmployee")).setAsBool(record.at(485) == '1');
    row.fieldByName(QStringLiteral("RetirementPlan")).setAsBool(record.at(487) == '1');
    row.fieldByName(QStringLiteral("ThirdPartySickPay")).setAsBool(record.at(488) == '1');
    // Codes take the box-12 slots in table order; an amount that is not above zero takes no slot,
    // and once four are filled the rest are dropped.
    for (const auto& [code, position] : EmployeeBox12)
        PutBox12Amount(row, QLatin1String(code), centsAt(record, position));
}

void TW2ReportImport::writeOptional(const QByteArray& record, Table& row,
                                    const TW2ReportOptions& options) const
{
    if (!options.includeAmounts)
        return;
    setMoney(row, "AllTips", centsAt(record, 12));
    // Codes A and B share one field: split as social security (6.2%) and Medicare (1.45%)
    // of the 7.65% together.
    const Money uncollected = centsAt(record, 23);
    // Splits 620 to 145 of 765 with half-even rounding: a raw 1000 gives 810 (from 810.46) to A
    // and 190 (from 189.54) to B, again 1000 together.
    PutBox12Amount(row, QStringLiteral("A"),
                   Money::fromRaw(divideRoundHalfEven(__int128(uncollected.raw()) * 620, 765)));
    PutBox12Amount(row, QStringLiteral("B"),
                   Money::fromRaw(divideRoundHalfEven(__int128(uncollected.raw()) * 145, 765)));
    for (const auto& [code, position] : OptionalBox12)
        PutBox12Amount(row, QLatin1String(code), centsAt(record, position));
    // The tax code picks where this record holds wages and federal withholding. V, G, S or N read
    // positions 363 and 374, P reads 319 and 330, and any other code leaves the RW amounts in
    // place. A code " p" is trimmed and upper-cased to P first.
    const QString taxCode = options.taxCode.trimmed().toUpper();
    int wages = 0;
    if (QStringList{"V", "G", "S", "N"}.contains(taxCode))
        wages = 363;
    else if (taxCode == QLatin1String("P"))
        wages = 319;
    if (wages) {
        setMoney(row, "Wages", centsAt(record, wages));
        setMoney(row, "Federal", centsAt(record, wages + 11));
    }
}

void TW2ReportImport::writeState(const QByteArray& record, Table& row,
                                 const TW2ReportOptions& options) const
{
    QString state;
    // The state comes from positions 274 to 275 through stateOfFips, falling back to positions 3
    // to 4; with no lookup or no answer for either, the record is ignored.
    if (options.stateOfFips) {
        state = options.stateOfFips(textAt(record, 274, 2));
        if (state.isEmpty())
            state = options.stateOfFips(textAt(record, 3, 2));
    }
    if (state.isEmpty())
        return;
    // slot stays 0 when State1 and State2 are both filled, so a third RS record for the employee
    // is dropped.
    int slot = 0;
    if (row.fieldByName(QStringLiteral("State1")).asString().trimmed().isEmpty())
        slot = 1;
    else if (row.fieldByName(QStringLiteral("State2")).asString().trimmed().isEmpty())
        slot = 2;
    if (slot == 0)
        return;
    // Builds a field name for the chosen slot: "Local%1Tax" with slot 2 gives Local2Tax.
    const auto field = [slot](const char* pattern) {
        return QString::fromLatin1(pattern).arg(slot);
    };
    row.edit();
    row.fieldByName(field("State%1")).setAsString(state);
    row.fieldByName(field("State%1Wages")).setAsMoney(centsAt(record, 276));
    row.fieldByName(field("State%1Tax")).setAsMoney(centsAt(record, 287));
    row.fieldByName(field("Local%1")).setAsString(paddedAt(record, 298, 10));
    const QString type = textAt(record, 308, 1);
    // Only C, D, E and F are stored; any other letter or a blank leaves Local%1Type as it was.
    if (QStringList{"C", "D", "E", "F"}.contains(type))
        row.fieldByName(field("Local%1Type")).setAsString(type);
    row.fieldByName(field("Local%1Wages")).setAsMoney(centsAt(record, 309));
    row.fieldByName(field("Local%1Tax")).setAsMoney(centsAt(record, 320));
    row.post();
}

void TW2ReportImport::PutBox12Amount(Table& row, const QString& code, Money amount)
{
    // Nothing that is zero or negative fills a slot.
    if (amount <= Money())
        return;
    // Slots 1 to 4 are tried in order; a slot is free when its code is blank, whatever its amount
    // holds.
    for (int slot = 1; slot <= 4; ++slot) {
        Field& slotCode = row.fieldByName(QStringLiteral("B12Code%1").arg(slot));
        if (slotCode.asString().trimmed().isEmpty()) {
            slotCode.setAsString(code);
            row.fieldByName(QStringLiteral("B12Amt%1").arg(slot)).setAsMoney(amount);
            return;
        }
    }
}

/*
 * Shared machinery of the SSA wage-file writers: message texts for refused amounts and failed
 * writes, opening the output, listing an existing file's employers before appending, and writing,
 * rewriting and committing records. Open resets the run's state, takes the lock and, unless the
 * writer writes anew, has scanExisting walk an existing file and show its employers. That scan
 * leaves the offset of the old final record, and the output opens there, so appended records
 * replace it. A failed write or a refused amount first closes the output, which drops the
 * unfinished file, and then shows its message.
 */
#include "SsaWageFile.h"

#include "IrsFileWriter.h"
#include "core/Exceptions.h"
#include "core/UserError.h"

#include <QFileInfo>

#include <span>

namespace {

const QString Caption = QStringLiteral("Electronic Reporting");

// Positions are 1-based, as in the layout, so textAt(record, 1, 2) is the first two bytes; a range
// past the record's end yields fewer characters or none.
QString textAt(const QByteArray& record, int position, int width)
{
    return QString::fromLatin1(record.mid(position - 1, width));
}

// A count field of an existing file; anything but digits ends the command.
qint64 countAt(const QByteArray& record, int position, int width, int kindWidth,
               const QString& fileName)
{
    // Spaces are trimmed first, so a right-aligned count padded with blanks still parses; the
    // message quotes the raw field and names the record by its kind at position 1.
    bool ok = false;
    const qint64 count = textAt(record, position, width).trimmed().toLongLong(&ok);
    if (!ok)
        ShowError(QStringLiteral("%1 holds \"%2\" where a count belongs (record %3, positions "
                                 "%4-%5)")
                      .arg(fileName, textAt(record, position, width), textAt(record, 1, kindWidth))
                      .arg(position)
                      .arg(position + width - 1));
    return count;
}

struct CodeName
{
    char code;
    const char* shown;
};

// How the append lists name the tax jurisdiction and the kind of employer.
constexpr CodeName Jurisdictions[] = {{'V', "Virgin Islands"}, {'G', "Guam"},
                                      {'S', "American Samoa"}, {'N', "N. Mariana Isl."},
                                      {'P', "Puerto Rico"},    {' ', "Domestic"}};
constexpr CodeName KindsOfEmployer[] = {{'A', "943"},  {'H', "Household"}, {'M', "Military"},
                                        {'Q', "MQGE"}, {'X', "CT-1"},      {'R', "941"},
                                        {'F', "944"}};

// A linear search of the table; a code found in no entry is shown as "?".
QString nameOf(std::span<const CodeName> names, char code)
{
    for (const CodeName& name : names)
        if (name.code == code)
            return QLatin1String(name.shown);
    return QStringLiteral("?");
}

char charAt(const QByteArray& record, int position)
{
    // A position outside the record reads as a blank, which the jurisdiction table shows as
    // Domestic and the kind table as "?".
    return position > 0 && position <= record.size() ? record.at(position - 1) : ' ';
}

} // namespace

QString SsaKindOfEmployerName(char code)
{
    return nameOf(KindsOfEmployer, code);
}

bool SsaIsAgent(const QString& indicator)
{
    const QString code = indicator.trimmed();
    // The indicator is trimmed, so " 1" counts as an agent, while "0", "4" or blank do not.
    return code == u"1" || code == u"2" || code == u"3";
}

QString SsaEmployeeName(const QString& form, const QString& firstName, const QString& lastName,
                        const QString& ssn, int recordNumber)
{
    // Trimming after the join means a missing first or last name leaves no stray space; with both
    // blank the message says "(no name)".
    QString name = (firstName.trimmed() + QLatin1Char(' ') + lastName.trimmed()).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("(no name)");
    QString identity = QStringLiteral("SSN ") + ssn.trimmed();
    // A record number of zero or less is left out: the form "W-2", the name JOHN SMITH, the SSN
    // 123456789 and record 0 give "The W-2 of JOHN SMITH (SSN 123456789)".
    if (recordNumber > 0)
        identity += QStringLiteral(", record %1").arg(recordNumber);
    return QStringLiteral("The %1 of %2 (%3)").arg(form, name, identity);
}

QString SsaAmountRefusal(const QString& form, const QString& who, const QString& box, Money amount,
                         int width)
{
    // The negative test comes first, so an amount that is both negative and too wide is reported
    // as negative.
    const QString fault = amount.isNegative()
                              ? QStringLiteral("a negative amount")
                              : QStringLiteral("an amount too large for the wage file");
    const QString reason =
        amount.isNegative()
            ? QStringLiteral("The wage file cannot carry a negative amount.")
            : QStringLiteral("The wage file carries at most %1 digits there; no digit is "
                             "dropped.")
                  .arg(width);
    return QStringLiteral("%1 has %2 in %3: %4.\r\n\r\n%5 The file was not written; correct "
                          "the %6 and write the file again")
        .arg(who, fault, box, amount.toDisplayText(), reason, form);
}

QString SsaWriteFailure(bool finalRecord, const QString& fileName)
{
    return (finalRecord ? QStringLiteral("Failed to write file total record to ")
                        : QStringLiteral("Failed to write to ")) +
           fileName;
}

QStringView SsaSsnOrZeros(const QString& ssn)
{
    // The view refers to the caller's string unless the SSN is blank, so that string must outlive
    // the result.
    return QStringView(ssn).trimmed().isEmpty() ? QStringView(u"000000000") : QStringView(ssn);
}

TMagSsaFile::TMagSsaFile(const TSsaFileLayout& layout) : m_layout(layout) {}

TMagSsaFile::~TMagSsaFile()
{
    // Closing cancels the output, so a writer destroyed before commitFile leaves no partial file
    // in place.
    CloseFile();
}

// --- opening -------------------------------------------------------------------------------

void TMagSsaFile::Open()
{
    if (m_fileName.isEmpty())
        ShowError(QStringLiteral("No destination folder was chosen for W2REPORT"));
    // Any output left by an earlier Open on this object is dropped, and the counters below are
    // reset so the scan starts from nothing.
    CloseFile();
    m_appending = false;
    m_submitterWritten = false;
    m_appendBytes = 0;
    m_employerCount = 0;
    m_existing.clear();
    FileEmployeeCount = 0;

    // Only a writing run takes the lock; view-only never writes.
    if (!m_viewOnly)
        m_out.lock(m_fileName);
    const QFileInfo existing(m_fileName);
    // An existing, non-empty file is listed when only viewing, or when the writer appends; a
    // writer that writes anew starts at offset zero without a list.
    if (existing.exists() && existing.size() > 0 && (m_viewOnly || !writtenAnew()))
        scanExisting();
    if (m_viewOnly)
        return;
    // When appending, the output opens at the old final record's offset, so the records written
    // next overwrite that record; otherwise it starts from the beginning.
    m_out.open(m_appending ? m_appendBytes : 0);
}

void TMagSsaFile::scanExisting()
{
    const TSsaFileLayout& l = m_layout;
    TMagFileListing list;
    list.fileName = m_fileName;
    for (const char* column : l.columns)
        list.columns << QString::fromLatin1(column);
    // An employer record of the client's EIN, whatever name (or none) it was filed under.
    bool sameEmployer = false;
    QString sameEmployerName;
    QByteArray employerRecord;
    // The number of employee records seen since the last employer record; it stands in for the
    // employer's count when the file has no total record for it.
    int pending = 0;
    auto listEmployer = [&](int employees) {
        TW2FileEmployer e;
        e.name = textAt(employerRecord, l.nameAt, 50).trimmed();
        e.establishment = textAt(employerRecord, l.establishmentAt, 4);
        e.year = textAt(employerRecord, l.yearAt, 4);
        e.ein = textAt(employerRecord, l.einAt, 9);
        e.employees = employees;
        if (l.jurisdictionAt > 0)
            e.jurisdiction = nameOf(Jurisdictions, charAt(employerRecord, l.jurisdictionAt));
        e.kind = SsaKindOfEmployerName(charAt(employerRecord, l.kindAt));
        e.activeClient = e.ein.trimmed() == ActiveClientTIN.trimmed() &&
                         e.establishment.trimmed() == ActiveClientEstablishment.trimmed();
        if (e.activeClient)
            list.filerOnFile = true;
        // The first employer with the client's EIN is remembered; unlike activeClient, the
        // establishment is not compared, and a blank client EIN matches none.
        if (!sameEmployer && !ActiveClientTIN.trimmed().isEmpty() &&
            e.ein.trimmed() == ActiveClientTIN.trimmed()) {
            sameEmployer = true;
            sameEmployerName = e.name;
        }
        m_existing.append(e);
        QStringList row{(e.activeClient ? QStringLiteral("==> ") : QString()) + e.name,
                        e.establishment, e.year, e.ein, QString::number(e.employees)};
        if (l.jurisdictionAt > 0)
            row << e.jurisdiction;
        row << e.kind;
        // The row is padded to the number of column titles so that every column of the list has a
        // cell.
        while (row.size() < list.columns.size())
            row << QString();
        list.payers.append(row);
    };
    const int kindWidth = l.shape.kindWidth;
    const TAgencyFileScan scan =
        ScanAgencyFile(m_fileName, l.shape, [&](const QByteArray& record, const QByteArray& kind) {
            if (kind == l.employerKind) {
                // An employer whose total record is missing is listed with the employees
                // counted for it.
                if (pending > 0 && !employerRecord.isEmpty())
                    listEmployer(pending);
                pending = 0;
                ++m_employerCount;
                employerRecord = record;
            } else if (kind == l.employeeKind) {
                ++pending;
            } else if (kind == l.totalKind && !employerRecord.isEmpty()) {
                // The total record's own count is listed, not the tally; for example, a total that
                // says 12 after 11 employee records lists 12.
                listEmployer(int(countAt(record, l.totalCountAt, 7, kindWidth, m_fileName)));
                pending = 0;
            } else if (kind == l.shape.finalKind) {
                // The file's employee count comes from the final record's nine-digit field.
                FileEmployeeCount = countAt(record, l.finalCountAt, 9, kindWidth, m_fileName);
                if (pending > 0 && !employerRecord.isEmpty())
                    listEmployer(pending);
                pending = 0;
            }
        });
    list.totalFilers = m_employerCount;
    list.totalText = QStringLiteral("Total employers: %1").arg(m_employerCount);
    list.viewOnly = m_viewOnly;
    // A damaged file cannot be appended to, but view-only runs still show its list.
    if (!m_viewOnly && !scan.fault.isEmpty())
        ShowError(m_fileName + QStringLiteral(" cannot be appended to: it ") + scan.fault);
    // Cancel ends the command by throwing EAbort; view-only runs end the same way once the list is
    // closed.
    if (!magFileQuestions().confirmAppend(list) || m_viewOnly)
        throw EAbort();
    // An employer reported twice is filed twice; only the user may want that (default No).
    if (sameEmployer) {
        const QString text =
            QString::fromLatin1(l.alreadyHeld)
                .arg(m_fileName, FilerNameOnFile(sameEmployerName), ActiveClientTIN.trimmed());
        // Only a Yes answer lets the run go on with a second report of an employer the file
        // already holds.
        if (MessageBoxTopmost(text, Caption, 4, 2, 4) != IDYES)
            throw EAbort();
    }
    m_appending = true;
    // The existing file already starts with its submitter record, so none is written for this run.
    m_submitterWritten = true;
    m_appendBytes = scan.finalRecordAt;
}

// --- writing -------------------------------------------------------------------------------

void TMagSsaFile::writeRecord(const char* data, int length, bool finalRecord)
{
    // With no open output (a view-only run) records are ignored.
    if (!m_out.isOpen())
        return;
    // Only the final record is flushed at once, so a failure shows up here and the message can
    // name the total record.
    if (!m_out.write(data, length) || (finalRecord && !m_out.flush()))
        failWrite(finalRecord);
}

void TMagSsaFile::rewriteAt(qint64 offset, const char* data, int length)
{
    if (!m_out.isOpen())
        return;
    // The current end is remembered so writing resumes there after the earlier record is replaced;
    // a failed seek either way stops the file like a failed write.
    const qint64 end = m_out.pos();
    if (!m_out.seek(offset))
        failWrite(false);
    writeRecord(data, length, false);
    if (!m_out.seek(end))
        failWrite(false);
}

void TMagSsaFile::commitFile()
{
    // A failed rename leaves the file out of place and ends the run with a write failure.
    if (!m_out.commit())
        failWrite(false);
}

void TMagSsaFile::CloseFile()
{
    m_out.cancel();
    m_employerOpen = false;
}

void TMagSsaFile::failWrite(bool finalRecord)
{
    // The output is dropped before the message, so no partial file takes the place of the previous
    // one.
    CloseFile();
    ShowError(SsaWriteFailure(finalRecord, m_fileName));
}

// --- amounts -------------------------------------------------------------------------------

QString TMagSsaFile::employeeName() const
{
    // The record number is narrowed to int for the message.
    return SsaEmployeeName(QString::fromLatin1(m_layout.form), FirstName, LastName, SSN,
                           int(RecordNumber));
}

QString TMagSsaFile::employerTotalName() const
{
    return QStringLiteral("The total of employer %1 (EIN %2)")
        .arg(EmployerName.trimmed(), EmployerEIN.trimmed());
}

void TMagSsaFile::failAmount(const QString& who, const QString& box, Money amount, int width)
{
    // As for a failed write, the unfinished file is dropped before the refusal is shown.
    CloseFile();
    ShowError(SsaAmountRefusal(QString::fromLatin1(m_layout.form), who, box, amount, width));
}

/*
 * Turns each source record into one line of the import file. RunMapping splits a record through
 * the mapping, gets one destination row per field, normalises and tests each value with a context
 * built for that record, then checks the TIN type and taxpayer id pair before adding the record to
 * a TLineStore. Any failure returns at once in a fresh TRunResult naming the record, the field and
 * a message, so a failed run carries no lines. The remaining functions word the NULL record
 * notice, save the lines with a UTF-8 mark only when one is needed, and compose the instructions
 * shown after saving.
 */
#include "MappingRun.h"

#include "Mapping.h"
#include "SourceFile.h"
#include "core/AnsiCodePage.h"
#include "importfile/FieldTypeCode.h"
#include "importfile/ImportRecord.h"
#include "importfile/ImportSchemaTable.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString failed = QStringLiteral("Execution failed!\r\n\r\n");
const QString recordLabel = QStringLiteral("Source record: ");

// Only record 1 can be the file's header line read as data, so only record 1 under
// HeaderMode::Read gets the hint; record 2, or any record under Skip, gets an empty string.
QString headerHint(int record, const TMapping& mapping)
{
    return record == 1 && mapping.header == HeaderMode::Read
               ? QStringLiteral("\r\n\r\nTry skipping the header (see the \"Header\" group "
                                "above) and executing your mapping again")
               : QString();
}

// Every failure names its record: the value tests' own texts do not all say which.
QString withRecord(const QString& message, int record, const QString& caption)
{
    // A message that already begins with the record label names its record, so it only gets the
    // failed prefix.
    if (message.startsWith(recordLabel))
        return failed + message;
    const QString where = recordLabel + QString::number(record) + QStringLiteral("\r\n\r\n");
    // A message that already carries the failed prefix gets the record placed after it rather than
    // a second prefix: "Execution failed!\r\n\r\nX" for record 3 becomes failed + "Source record:
    // 3\r\n\r\n" + "X".
    if (message.startsWith(failed))
        return failed + where + message.mid(failed.size());
    // Neither prefix is present, so the destination field's caption is added as well.
    return failed + where + QStringLiteral("Destination Field:\r\n") + caption +
           QStringLiteral("\r\n\r\n") + message;
}

// Only outcome, record, field and message are set; lines stays empty and nullRecords stays 0, so a
// failed result carries no output.
TRunResult failure(int record, int field, const QString& message)
{
    TRunResult result;
    result.outcome = RunOutcome::Failed;
    result.record = record;
    result.field = field;
    result.message = message;
    return result;
}

} // namespace

// The tests are strict: 500 records give a step of 1, 800 give 10, 1000 give 10 and 1001 give 25.
int ProgressStep(int recordCount)
{
    if (recordCount > 1000)
        return 25;
    if (recordCount > 500)
        return 10;
    return 1;
}

TRunResult RunMapping(const TMapping& mapping, const TSourceFile& source,
                      const TRunCallbacks& callbacks, int currentYear)
{
    TRunResult result;
    // Returns before any record is read, so neither callback is ever called.
    if (!mapping.mapsAnything()) {
        result.outcome = RunOutcome::NothingMapped;
        result.message = failed + QStringLiteral("You haven't mapped anything");
        return result;
    }
    // The destination positions of the TIN type and taxpayer id fields; -1 means the layout has no
    // such field, and if a code appears twice the last position wins.
    int tinTypeField = -1;
    int tinField = -1;
    for (int i = 0; i < mapping.fieldCount(); ++i) {
        const QChar code = mapping.fields()[i].code;
        if (code == QLatin1Char(FieldTypeCode::TinType))
            tinTypeField = i;
        else if (code == QLatin1Char(FieldTypeCode::TaxpayerId))
            tinField = i;
    }

    const int count = source.recordCount();
    const int step = ProgressStep(count);
    // In the code page, as the import reads it, until a line needs UTF-8 to keep its characters
    // (TLineStore::append); the file is then UTF-8 throughout.
    TLineStore lines;
    // An output line is about as long as its source line with the layout's commas added; twice
    // that is reserved, which costs only address space, so that the block never has to move
    // (a move would hold the output twice for a moment).
    const qsizetype lineGuess = source.store().bytesAt(0).size() + mapping.fieldCount() + 2;
    // Reserves twice the guess for every record: a first line of 100 bytes and 10 fields gives a
    // guess of 112, so 1000 records reserve 224000 bytes.
    lines.reserve(qsizetype(count) * lineGuess * 2, count);
    for (int n = 1; n <= count; ++n) {
        result.record = n;
        // Progress is reported before the cancel test, so the number shown is the record about to
        // be handled; with 1200 records and a step of 25 the calls come at 1, 25, 50 and so on up
        // to 1200.
        if (callbacks.progress && (n == 1 || n == count || n % step == 0))
            callbacks.progress(n, count);
        // On cancellation the result keeps record n, which was not processed, and drops every line
        // gathered so far.
        if (callbacks.cancelled && callbacks.cancelled()) {
            result.outcome = RunOutcome::Cancelled;
            return result;
        }
        const QStringList values = mapping.recordFields(source.line(n));
        // A record that splits into no fields is counted as NULL and gives no line, so the output
        // holds count minus nullRecords lines.
        if (values.isEmpty()) {
            ++result.nullRecords;
            continue;
        }
        const std::vector<TDestinationRow> rows = mapping.rowsForRecord(values);
        // A new context is made for each record; within the loop only its caption changes from
        // field to field.
        TValueContext context;
        context.recordNumber = n;
        context.decimal = mapping.decimal;
        context.headerRead = mapping.header == HeaderMode::Read;
        context.currentYear = currentYear;
        QStringList record;
        for (int i = 0; i < int(rows.size()); ++i) {
            const TDestinationRow& row = rows[i];
            // A field the record does not reach never goes into the file as text.
            if (row.sourceField > values.size())
                return failure(n, i,
                               failed + recordLabel + QString::number(n) +
                                   QStringLiteral("\r\n\r\nDestination field \"") + row.caption +
                                   QStringLiteral("\" maps source field No. ") +
                                   QString::number(row.sourceField) +
                                   QStringLiteral(", but the record has only ") +
                                   QString::number(values.size()) +
                                   QLatin1String(values.size() == 1 ? " field" : " fields") +
                                   headerHint(n, mapping));
            // The caption is set before normalising so that a value's own error text can name its
            // field.
            context.caption = row.caption;
            const TFileValue value = NormalizeFileValue(row.code, row.value, context);
            // withRecord adds the record number and, when the message lacks it, the field's
            // caption.
            if (!value.accepted())
                return failure(n, i, withRecord(value.error, n, row.caption));
            // The client import takes fewer types of employer than the field's own test.
            if (row.code == QLatin1Char(FieldTypeCode::EmployerType) &&
                !IsImportEmployerType(value.value))
                return failure(
                    n, i,
                    withRecord(failed + QStringLiteral("Destination field \"") + row.caption +
                                   QStringLiteral("\" maps to a type of employer the "
                                                  "client import does not take \"") +
                                   value.value + QLatin1Char('"') + headerHint(n, mapping),
                               n, row.caption));
            // The normalised value is stored, not the raw text, so the TIN checks below see the
            // normalised form.
            record << value.value;
        }
        // The TIN type and taxpayer id as the main program's readers take them.
        if (tinTypeField >= 0) {
            // These checks run only after every field of the record has passed its own test.
            QString tinType;
            const QString& caption = rows[tinTypeField].caption;
            if (!ReadImportTinType(record.at(tinTypeField), tinType))
                return failure(n, tinTypeField,
                               withRecord(failed + QStringLiteral("Destination field \"") +
                                              caption +
                                              QStringLiteral("\" maps to an invalid TIN type "
                                                             "value \"") +
                                              record.at(tinTypeField) + QLatin1Char('"') +
                                              headerHint(n, mapping),
                                          n, caption));
            // The field's text is replaced with the form ReadImportTinType gives, so
            // IsImportTinPair and the written line both use that form.
            record[tinTypeField] = tinType;
            // A bad pair is reported against the TIN type field, not the taxpayer id field.
            if (tinField >= 0 && !IsImportTinPair(tinType, record.at(tinField)))
                return failure(n, tinTypeField,
                               withRecord(failed + QStringLiteral("Destination field \"") +
                                              caption + QStringLiteral("\" is \"") + tinType +
                                              QStringLiteral("\", which cannot go with the \"") +
                                              rows[tinField].caption + QStringLiteral("\" \"") +
                                              record.at(tinField) + QLatin1Char('"') +
                                              headerHint(n, mapping),
                                          n, caption));
        }
        // Exactly one output line is added for each record that has fields.
        lines.append(WriteImportRecord(record));
    }
    // outcome is still Written from its default, and record holds the last record number.
    result.lines = std::move(lines);
    return result;
}

// A count of 1 gives "1 NULL record." and 2 gives "2 NULL records."; the second sentence always
// follows on a new line.
QString NullRecordsMessage(int count)
{
    return QStringLiteral("Your source file contains ") + QString::number(count) +
           QStringLiteral(" NULL record") + QLatin1String(count == 1 ? "." : "s.") +
           QStringLiteral("\r\nNULL records are skipped during execution.");
}

bool WriteOutputFile(const QString& path, const TLineStore& lines, QString* error)
{
    // The import reads UTF-8 without the mark; only a first line that begins with the mark's
    // character takes one, which the import steps over instead of that character.
    const bool mark =
        lines.encoding() == TLineStore::Encoding::Utf8 && StartsWithUtf8Mark(lines.bytesAt(0));
    return lines.saveWhole(path, mark, error);
}

QString ImportingInstructions(const QString& path, int layout)
{
    const QFileInfo info(path);
    QString text = QStringLiteral("Destination has been successfully saved in\r\n\r\nFILE:  ") +
                   info.fileName() + QStringLiteral("\r\nPATH:  ") +
                   QDir::toNativeSeparators(info.absolutePath()) +
                   QStringLiteral("\r\n\r\nIn order to import this file\r\n\r\n1) Start QUILLARY"
                                  "\r\n2) Open \"Client (Filer) Management\" from the \"Module\" "
                                  "menu");
    QStringList steps;
    // Layouts 1 to ImportLayoutCount - 1 get the form-specific steps 3 to 7; 0 or any value
    // outside that range gets the client steps 3 to 5.
    if (layout >= 1 && layout < ImportLayoutCount)
        steps = {QStringLiteral("3) Double click the Client (Filer) to be used"),
                 QStringLiteral("4) Select Form ") + ImportLayoutName(layout) +
                     QStringLiteral(" from the \"Forms\" menu"),
                 QStringLiteral("5) Select \"Import ASCII Text File\" from the \"File\" menu"),
                 QStringLiteral("6) Browse to the FILE in the PATH specified above"),
                 QStringLiteral("7) Click the \"Open\" button.")};
    else
        steps = {QStringLiteral("3) Select \"Import Text File\" from the \"Import/Export\" "
                                "sidebar panel"),
                 QStringLiteral("4) Browse to the FILE in the PATH specified above"),
                 QStringLiteral("5) Click the \"Open\" button.")};
    // Each step goes on its own line after a CR LF.
    for (const QString& step : steps)
        text += QStringLiteral("\r\n") + step;
    return text;
}

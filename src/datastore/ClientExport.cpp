/*
 * Turns field values and table rows into comma text lines and writes them through TTextFileWriter,
 * reporting write failures through ShowError instead of returning them. ExportClients drives the
 * rest: for each row, ExportValueText per named field, then WriteExportLine, and FinishExportFile
 * once at the end.
 */
#include "ClientExport.h"

#include "core/Money.h"
#include "core/TextFileWriter.h"
#include "core/UserError.h"
#include "db/Field.h"
#include "db/Table.h"
#include "importfile/ImportRecord.h"

#include <QIODevice>
#include <QLocale>

QString ExportLine(const QStringList& values)
{
    // Two double quotes keep a line of one empty value from being blank.
    if (values.size() == 1 && values.constFirst().isEmpty())
        return QStringLiteral("\"\"");
    return WriteImportRecord(values);
}

void WriteExportLine(TTextFileWriter& out, const QStringList& values)
{
    if (!out.writeLine(ExportLine(values)))
        ShowError(QStringLiteral("Unable to write record. Disk may be full"));
}

void FinishExportFile(TTextFileWriter& out)
{
    if (!out.finish())
        ShowError(QStringLiteral("Unable to write record. Disk may be full"));
}

QString ExportValueText(const Field& field)
{
    // A null Boolean skips this and takes its text from asBool.
    if (field.isNull() && field.type() != FieldType::Boolean)
        return QString();
    switch (field.type()) {
    case FieldType::Text:
    case FieldType::Memo:
        return field.asString();
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::AutoInc:
        return QString::number(field.asInteger());
    case FieldType::Boolean:
        return field.asBool() ? QStringLiteral("X") : QString();
    case FieldType::Float:
        // The C locale always uses ".", and the shortest form round-trips: 2.5 gives "2.5".
        return QLocale::c().toString(field.asFloat(), 'g', QLocale::FloatingPointShortest);
    case FieldType::Currency: {
        QString text = field.asMoney().toPlainText();
        // Trailing zeros go, then a bare point: "12.50" gives "12.5", "12.00" gives "12".
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return text;
    }
    case FieldType::Date:
        return field.asDate().toString(QStringLiteral("MM/dd/yyyy"));
    case FieldType::DateTime:
        // The time part is dropped; only the date is written.
        return field.asDateTime().date().toString(QStringLiteral("MM/dd/yyyy"));
    case FieldType::Blob:
        break;
    }
    // Blob, and any type not listed above, is written as "?".
    return QStringLiteral("?");
}

int ExportClients(QIODevice& device, Table& clients, const QStringList& fields, bool header)
{
    TTextFileWriter out(device);
    if (header)
        WriteExportLine(out, fields);
    int written = 0;
    for (clients.first(); !clients.eof(); clients.next()) {
        QStringList values;
        for (const QString& name : fields)
            values << ExportValueText(clients.fieldByName(name));
        WriteExportLine(out, values);
        ++written;
    }
    FinishExportFile(out);
    return written;
}

/*
 * Imports a comma-separated W-2c file in two passes. scan validates every line through checkLine
 * and writes nothing; import then turns each line into a new row through writeLine. Both passes
 * map fields to table columns by position, using the single Columns list that buildColumns
 * creates, so the list's length must equal FieldCount. A bad line is refused by throwing
 * ETextImportRefused. Paired boxes that the rules find correct nothing are zeroed on both sides
 * before the row is posted.
 */
#include "W2cTextImport.h"

#include "W2cRules.h"
#include "core/AppContext.h"
#include "core/Money.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "datastore/tables/FormW2cTable.h"
#include "db/Field.h"
#include "db/Table.h"
#include "forms/ReturnRules.h"
#include "importfile/ImportRecord.h"

#include <QIODevice>

namespace {

constexpr int BadSchemaText = 1022;
constexpr int UnknownText = 1023;

// Boxes 1 to 11, each with a previously reported ("P") and a correct ("C") field.
using W2C_f::PairedBoxes;

using Kind = TW2cTextImport::Kind;

// Column order: the year; the employee's identity and address; the foreign flag and foreign
// fields; the two SSNs; then, for "P" and then "C", the three checkbox flags, the paired boxes,
// four box 12 code and amount pairs, three box 14 lines, and two state slots of seven values each.
std::vector<TW2cTextImport::Column> buildColumns()
{
    std::vector<TW2cTextImport::Column> columns;
    const auto add = [&columns](Kind kind, const QString& field) {
        columns.push_back({kind, field});
    };
    add(Kind::Year, QStringLiteral("Year"));
    for (const char* name :
         {"FirstName", "PFirstName", "MiddleInitial", "PMiddleInitial", "LastName", "PLastName",
          "Suffix", "Street", "Street2", "City", "State", "Zip", "ZipExt"})
        add(Kind::Text, QLatin1String(name));
    add(Kind::Flag, QStringLiteral("Foreign"));
    for (const char* name : {"ForeignState", "ForeignPostalCode", "CountryCode"})
        add(Kind::Text, QLatin1String(name));
    add(Kind::Ssn, QStringLiteral("SSN"));
    add(Kind::Ssn, QStringLiteral("IncorrectSSN"));
    for (const char* prefix : {"P", "C"}) {
        const QString side = QLatin1String(prefix);
        for (const char* mark : {"STA", "RET", "TPS"})
            add(Kind::Flag, side + QLatin1String(mark));
        for (const char* box : PairedBoxes)
            add(Kind::Amount, side + QLatin1String(box));
        for (int slot = 1; slot <= 4; ++slot) {
            add(Kind::Text, side + QStringLiteral("B12Code%1").arg(slot));
            add(Kind::Amount, side + QStringLiteral("B12Amt%1").arg(slot));
        }
        for (int line = 1; line <= 3; ++line)
            add(Kind::Text, side + QStringLiteral("B14Line%1").arg(line));
        for (int slot = 1; slot <= 2; ++slot) {
            const QString n = QString::number(slot);
            add(Kind::Text, side + QStringLiteral("State") + n);
            add(Kind::Text, side + QStringLiteral("State%1ID").arg(n));
            add(Kind::Amount, side + QStringLiteral("State%1Wages").arg(n));
            add(Kind::Amount, side + QStringLiteral("State%1Tax").arg(n));
            add(Kind::Text, side + QStringLiteral("Local") + n);
            add(Kind::Amount, side + QStringLiteral("Local%1Wages").arg(n));
            add(Kind::Amount, side + QStringLiteral("Local%1Tax").arg(n));
        }
    }
    return columns;
}

// An amount of the file; an empty value is 0. The scan refused every other non-number.
Money amountOf(const QString& text)
{
    Money amount;
    Money::parse(text, amount);
    return amount;
}

[[noreturn]] void refuse(const QString& reason, int line)
{
    throw ETextImportRefused(false, reason, line);
}

} // namespace

const std::vector<TW2cTextImport::Column>& TW2cTextImport::Columns()
{
    // Built on first use and shared by checkLine and writeLine, which both index it by field
    // position.
    static const std::vector<Column> columns = buildColumns();
    return columns;
}

void TW2cTextImport::checkLine(const QStringList& fields, int line)
{
    if (fields.size() != FieldCount) {
        if (line == 1)
            throw ETextImportRefused(true, LoadStr(UnknownText), line);
        refuse(LoadStr(BadSchemaText), line);
    }
    const QString yearText = fields.at(0);
    bool number = false;
    const int year = yearText.toInt(&number);
    // The year must be exactly four characters that parse as an integer, and must lie from
    // FirstYear up to the application's tax year. For example, "2019" passes when the tax year is
    // 2019 or later, while "19" or "20x9" is refused.
    if (yearText.size() != 4 || !number)
        refuse(QStringLiteral("Invalid reporting year ") + yearText, line);
    if (year < FirstYear)
        refuse(QStringLiteral("Reporting years prior to %1 are not supported").arg(FirstYear),
               line);
    if (year > AppContext::taxYear().toInt())
        refuse(QStringLiteral("Reporting years exceeding ") + AppContext::taxYear() +
                   QStringLiteral(" are not supported"),
               line);
    const std::vector<Column>& columns = Columns();
    // Every column of the line is checked, so a line is fully validated before import writes any
    // row.
    for (int i = 0; i < FieldCount; ++i) {
        const Column& column = columns[std::size_t(i)];
        const QString& value = fields.at(i);
        // An SSN is empty or nine digits, the previously reported one too.
        if (column.kind == Kind::Ssn && !IsImportTin(value))
            refuse(QStringLiteral("Invalid Social Security # ") + value, line);
        // Checked here, not on writing, so that a bad amount leaves the table untouched.
        Money amount;
        // An empty amount passes here and is written as 0.
        if (column.kind == Kind::Amount && !value.isEmpty() && !Money::parse(value, amount))
            refuse(QStringLiteral("\"%1\" is not an amount for %2").arg(value, column.field), line);
    }
}

TTextImportScan TW2cTextImport::scan(QIODevice& file, const QString&) const
{
    TTextImportScan scan;
    // scan.lines ends as the number of the last line seen, and clientLines is given the same
    // count.
    ForEachImportLine(file, {}, [&](const QStringList& fields, int number) {
        scan.lines = number;
        checkLine(fields, number);
    });
    scan.clientLines = scan.lines;
    return scan;
}

int TW2cTextImport::import(QIODevice& file, Table& table, const TTextImportOptions& options) const
{
    const TBulkTinIdBatch bulkTinIds(table);
    int taken = 0;
    // import relies on an earlier scan. Lines with the wrong field count are skipped silently, and
    // any exception from writeLine ends the loop.
    ForEachImportLine(file, options.progress, [&](const QStringList& fields, int) {
        if (fields.size() != FieldCount)
            return; // the scan refused such a file before
        writeLine(fields, table, options);
        // taken counts only the lines that writeLine completed.
        ++taken;
    });
    return taken;
}

void TW2cTextImport::writeLine(const QStringList& fields, Table& row,
                               const TTextImportOptions& options)
{
    // The row enters insert state before newReturn runs, so the callback can set defaults, and the
    // file's values then overwrite them.
    row.append();
    try {
        if (options.newReturn)
            options.newReturn(row);
        const std::vector<Column>& columns = Columns();
        for (int i = 0; i < FieldCount; ++i) {
            const Column& column = columns[std::size_t(i)];
            const QString& value = fields.at(i);
            Field& field = row.fieldByName(column.field);
            switch (column.kind) {
            case Kind::Year:
                field.setAsInteger(value.toInt());
                break;
            case Kind::Text:
            case Kind::Ssn:
                field.setAsString(value);
                break;
            case Kind::Flag:
                // Any non-empty text sets the flag, so "X", "1" and even "0" all read as set.
                field.setAsBool(!value.isEmpty());
                break;
            case Kind::Amount:
                field.setAsMoney(amountOf(value));
                break;
            }
        }
        // Every imported W-2c starts as neither void nor printed, with Summary and Mag set.
        for (const char* name : {"Void", "Printed"})
            row.fieldByName(QLatin1String(name)).setAsBool(false);
        for (const char* name : {"Summary", "Mag"})
            row.fieldByName(QLatin1String(name)).setAsBool(true);
        for (const char* box : PairedBoxes) {
            Field& previous = row.fieldByName(QLatin1Char('P') + QLatin1String(box));
            Field& correct = row.fieldByName(QLatin1Char('C') + QLatin1String(box));
            // Both amounts are cleared only when the rules report no correction; if the rules find
            // a change, both sides keep their file values.
            if (!TW2cRules::corrects(previous.asMoney(), correct.asMoney())) {
                previous.setAsMoney(Money());
                correct.setAsMoney(Money());
            }
        }
        row.post();
    } catch (...) {
        // The row of a failed line is never left pending.
        if (row.state() == TableState::Insert)
            row.cancel();
        throw;
    }
}

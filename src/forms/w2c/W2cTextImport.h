#pragma once

#include "forms/ReturnTextImport.h"

#include <QString>
#include <vector>

// Reads the W-2c text-import file: 98 comma-separated values per line (the import mapper's W-2C
// layout, which carries no client id): the year corrected, the employee's correct and previously
// reported identity and address, then the previously reported boxes and the correct ones. Every
// line becomes a new W-2c. A box of 1 to 11 whose two amounts agree is no correction (the W-2c
// rules decide) and is stored as 0 on both sides.
class TW2cTextImport : public TTextImportReader
{
public:
    static constexpr int FieldCount = 98;
    static constexpr int FirstYear = 1990; // the oldest year a W-2c corrects

    // What a column holds and how it is read.
    enum class Kind {
        Year,   // four digits, 1990 to the tax year
        Text,   // as it stands, cut to the field's width
        Flag,   // set when the value is not empty, whatever it holds
        Amount, // a decimal number; empty is 0
        Ssn,    // empty or nine digits
    };
    struct Column
    {
        Kind kind;
        QString field;
    };
    // The columns in file order.
    static const std::vector<Column>& Columns();

    TTextImportScan scan(QIODevice& file, const QString& clientId) const override;
    int import(QIODevice& file, Table& table, const TTextImportOptions& options) const override;
    // The lines are always added to the W-2cs on file.
    bool choosesMode() const override { return false; }

private:
    static void checkLine(const QStringList& fields, int line);
    static void writeLine(const QStringList& fields, Table& row, const TTextImportOptions& options);
};

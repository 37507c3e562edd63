#pragma once

#include "forms/ReturnTextImport.h"

#include <QString>
#include <functional>

class Table;
class TNameParse;

// What the W-2 text import asks of its window while it writes.
struct TW2TextImportHooks
{
    // The names of a line did not parse plainly: the user settles them in the parser (the
    // name-parsing dialog); false aborts the import.
    std::function<bool(TNameParse& names)> confirmNames;
    // A value of a rolled-up line found no slot (a fifth box-12 code, a third state or
    // locality): the user is told, and the line's other values are still taken.
    std::function<void(const QString& caption, const QString& text)> warn;
};

// Reads the W-2 text-import file: 58 comma-separated fields per line (control number, the
// employee's names, address and SSN, boxes 1 to 14, two state and local slots, the client id).
// Appending makes a new W-2 of every line; rolling up adds a line to the W-2 of the same
// employee (by SSN, else by control number, else by name), placing its box-12 codes, states
// and localities in free slots. A free-form full name is split by the name parser.
class TW2TextImport : public TTextImportReader
{
public:
    static constexpr int FieldCount = 58;

    explicit TW2TextImport(TW2TextImportHooks hooks = {});

    TTextImportScan scan(QIODevice& file, const QString& clientId) const override;
    int import(QIODevice& file, Table& table, const TTextImportOptions& options) const override;

private:
    void checkLine(const QStringList& fields, int line) const;
    void writeLine(const QStringList& fields, Table& row, TNameParse& names, bool rollup,
                   const TTextImportOptions& options, int line) const;
    void warn(Table& row, const QString& text) const;
    void placeBox12Code(Table& row, const QString& code) const;
    void placeStateCode(Table& row, const QString& state) const;
    void placeLocality(Table& row, const QString& state, const QString& locality,
                       const QString& type) const;
    // The roll-ups refuse the line (its number) whose amount would take a sum out of range.
    void rollUpBox12Amount(Table& row, const QString& code, const QString& amount, int line) const;
    void rollUpStateAmounts(Table& row, const QString& state, const QString& wages,
                            const QString& tax, int line) const;
    void rollUpLocalAmounts(Table& row, const QString& state, const QString& locality,
                            const QString& type, const QString& wages, const QString& tax,
                            int line) const;

    TW2TextImportHooks m_hooks;
};

#pragma once

#include "core/Exceptions.h"
#include "core/ImportLines.h"
#include "core/TextFields.h"
#include "forms/RuleContext.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class Field;
class Money;
class QIODevice;
class Table;
struct TFormDescriptor;
struct TImportPosition;

// Why a text import was refused before anything was written: the file is not an import file of
// the type (its first line has another field count), or a line fails its checks.
class ETextImportRefused : public EQyError
{
public:
    ETextImportRefused(bool badFile, const QString& reason, int line)
        : EQyError(reason), m_badFile(badFile), m_line(line)
    {
    }
    bool badFile() const { return m_badFile; }
    int line() const { return m_line; }
    // A refusal that the user sees as it is, not as bad import data: a date after the latest
    // its box takes; its text names the line.
    static ETextImportRefused plain(const QString& reason, int line)
    {
        ETextImportRefused refusal(false, reason, line);
        refusal.m_plain = true;
        return refusal;
    }
    bool isPlain() const { return m_plain; }

private:
    bool m_badFile;
    int m_line;
    bool m_plain = false;
};

// What the check of a whole file found.
struct TTextImportScan
{
    int lines = 0;                 // lines of the file
    int clientLines = 0;           // lines that carry the active client's id
    bool carriesClientIds = false; // some line names a client
};

// The choices of a run.
struct TTextImportOptions
{
    QString clientId;            // the active client, upper case
    bool filterByClient = false; // only the lines of the active client
    bool rollup = false;         // a line whose TIN is on file adds to that return
    // Whether a code names a state of the combined federal/state program.
    std::function<bool(const QString& code)> isCfspState;
    // Runs for every line of the second pass (the meter steps).
    std::function<void(int line)> progress;
    // Gives a new return its insert defaults; the table's own handlers may do it instead.
    std::function<void(Table& row)> newReturn;
    // Runs for a line left out because a return (or an earlier line) holds its key.
    std::function<void(int line)> leftOut;
};

// The first pass's check of an amount of a line (the box names it in the refusal): empty, or a
// decimal number whose whole cents fit the widest amount field of the agencies' files (twelve
// digits, the IRS payee record's). Throws ETextImportRefused with the line otherwise.
void CheckImportAmount(const QString& value, const QString& box, int line);
// A line's amount added to a return's field as the second pass rolls it up; a sum beyond the
// range of an amount refuses the line (ETextImportRefused), so that nothing wraps.
void AddImportAmount(Field& target, Money amount, int line);

// Reads the file line by line from where it stands, each character as its bytes call for
// (ReadImportLine): each line numbered from 1, the progress told of it (when given), split as
// comma text and handed to the visitor with its number.
template <typename Visit>
void ForEachImportLine(QIODevice& file, const std::function<void(int line)>& progress,
                       Visit&& visit)
{
    BeginImportLines(file);
    QString line;
    QStringList fields;
    for (int number = 1; ReadImportLine(file, line); ++number) {
        if (progress)
            progress(number);
        fields.clear();
        SplitCSV(line, fields);
        visit(std::as_const(fields), number);
    }
}

// A reader of a type's text-import file, as the entry window's import command drives it: every
// line is checked before anything is written, so that a bad line anywhere leaves the table as
// it was; the caller runs the import in one transaction.
class TTextImportReader
{
public:
    virtual ~TTextImportReader() = default;
    // Checks every line; throws ETextImportRefused at the first that fails.
    virtual TTextImportScan scan(QIODevice& file, const QString& clientId) const = 0;
    // Writes the taken lines into the table (after scan, from the file's start); returns how
    // many lines were taken.
    virtual int import(QIODevice& file, Table& table, const TTextImportOptions& options) const = 0;
    // Whether the user chooses between appending and rolling up, and whether the returns on
    // file are erased first; a reader without that choice appends.
    virtual bool choosesMode() const { return true; }
};

// Reads a type's text-import file, one return per line (the recipient block, the type's
// positions, the client id).
class TReturnTextImport : public TTextImportReader
{
public:
    // The context gives what the type's limits read of the client and the tax year, which
    // every line keeps where the type's limits say the import checks them.
    explicit TReturnTextImport(const TFormDescriptor& descriptor, const TRuleContext& context = {});

    TTextImportScan scan(QIODevice& file, const QString& clientId) const override;
    int import(QIODevice& file, Table& table, const TTextImportOptions& options) const override;

    // One column of the recipient block: the field it fills and how.
    struct FrontColumn
    {
        enum class How { Text, Zip, Flag, TinType };
        QString field;
        How how = How::Text;
    };

private:
    void checkLine(const QStringList& fields, int line) const;
    void checkDate(const TImportPosition& position, const QString& value, int line) const;
    // The table's fields of the positions (first, second), looked up once for a whole file.
    struct Targets
    {
        std::vector<class Field*> first, second;
    };
    Targets targetsIn(Table& table) const;
    void writeNew(const QStringList& fields, Table& row, const TTextImportOptions& options) const;
    // The positions' columns: all of them into a new return; into a rolled-up one its amounts
    // and the columns written on every line.
    void writeColumns(const QStringList& fields, Table& row, const Targets& targets,
                      const TTextImportOptions& options, int line, bool newReturn) const;

    // The limits the import checks, over the line's columns.
    void checkLimits(const QStringList& fields, int line) const;

    const TFormDescriptor& m_descriptor;
    TRuleContext m_context;
    std::vector<FrontColumn> m_front;
    int m_tinTypeColumn = 0;
    int m_tinColumn = 0;
};

#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

class Table;
class TW3cTotals;

// What Form W-3c prints that the W-2cs do not hold: the answers of "W-3c Additional
// Information".
struct TW3cItems
{
    QString stateIdCaption; // "NY/12345": the employer's id in the reporting state
    QString incorrectEIN;
    QString incorrectEstablishment;
    QString decreases1, decreases2;
    bool adjustment = false;
    QDate dateFiled;
    Money previousSickPayTax, correctedSickPayTax;
};

// What the "~" tokens of the W-2c and W-3c form images read.
struct TW2cPrintContext
{
    Table* row = nullptr;    // the W-2c being printed (for the W-3c: the window's current one)
    Table* client = nullptr; // the employer client's row
    QStringList filerLines;  // the employer's name and address, empty lines closed up
    bool truncateTin = false;
    bool suppressDashes = false;
    const TW3cTotals* totals = nullptr;
    TW3cItems items;
};

// The values of the tokens of the W-2c copies and of Form W-3c, upper-cased; false for a token
// the set does not name (it prints as its own text). Amounts print in a fixed-width picture, a
// negative one in parentheses. A W-2c box whose two values agree corrects nothing and prints
// nothing on either side (a state line's state, id and locality print while the line corrects
// something); a W-3c total that is 0 on both sides prints nothing.
class TW2cTokens
{
public:
    static bool w2cToken(const QString& token, const TW2cPrintContext& context, QString& value);
    static bool w3cToken(const QString& token, const TW2cPrintContext& context, QString& value);
    // "2009 / W-2" with the territory of the employer's jurisdiction code.
    static QString yearCaption(int year, const QString& mmrefTaxCode);
    static const QString& amountPicture();
};

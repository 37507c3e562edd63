#pragma once

#include <QDate>
#include <QString>

class Table;

// What a type's rules read besides the return: the client's row (its correction flag and its
// own settings), the tax year, and what the window is doing. The save rules, the defaults of a
// new return, the calculated fields and Verify are given one; a rule that reads none of it
// ignores it.
struct TRuleContext
{
    // What the window runs while the rules are asked: typing, an import (or restore, or roll
    // forward), or Verify's walk over the returns.
    enum class Run { Entry, Importing, Verifying };

    // The client's row, positioned on the client whose returns these are; none where nothing
    // reads a setting of the client.
    Table* client = nullptr;
    // The client files corrected returns only (its CorrectedReturns when the context was made).
    bool correctsReturns = false;
    int taxYear = programTaxYear();
    Run run = Run::Entry;

    // The context of the client's row as it stands, its correction flag read from it.
    static TRuleContext ofClient(Table& client, Run run = Run::Entry);
    // The tax year the program prepares returns for.
    static int programTaxYear();

    bool importing() const { return run == Run::Importing; }
    bool verifying() const { return run == Run::Verifying; }
    QDate yearStart() const { return QDate(taxYear, 1, 1); }
    QDate yearEnd() const { return QDate(taxYear, 12, 31); }

    // A setting of the client's own row: false, empty or 0 without a client row, on an empty
    // one, or for a field the row does not have.
    bool clientFlag(const QString& field) const;
    QString clientText(const QString& field) const;
    double clientNumber(const QString& field) const;
};

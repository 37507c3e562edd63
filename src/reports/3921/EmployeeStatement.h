#pragma once

#include "reports/ReportForm.h"

#include <QString>

class Table;

// What an employee statement prints above its lines: the transferor's block, the employee's
// block with its barcode, the employee's number as the run shows it and the total of shares.
struct TEmployeeStatementHeader
{
    QString corporation[5]; // the transferor's (filer's) lines, printed in upper case
    QString telephone;
    QString transferorTin; // formatted, always with dashes
    QString barcode;       // the Intelligent Mail bar string; empty for none
    QString employee[5];   // printed in upper case
    QString maskedTin;     // printed as given
    double totalShares = 0;
};

// Copy B of Form 3921 or 3922 on plain paper for one employee: the header, one line per return
// of the cursor as it stands (the run gives it the employee's returns that are neither void nor
// printed, in the order of their grant dates), an account line under a return that has one,
// and the instructions for the employee. One object serves a whole run; each print is a
// statement of its own, whose pages are numbered from 1.
class TEmployeeStatement : public TReportForm
{
public:
    // The statement of the type (3921 or 3922) over the returns of the cursor.
    TEmployeeStatement(int formType, Table& returns);

    void SetHeader(const TEmployeeStatementHeader& header);
    const TEmployeeStatementHeader& Header() const { return m_header; }
    // Whether the type has a statement.
    static bool HasStatement(int formType);
    // The shares as the statement prints them: thousands grouped, two decimals, no zero before
    // the point (".25").
    static QString SharesText(double shares);

private:
    void build();

    int m_formType;
    Table& m_returns;
    TEmployeeStatementHeader m_header;
};

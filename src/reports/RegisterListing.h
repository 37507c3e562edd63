#pragma once

#include "ReturnReport.h"

#include <memory>

// The register listings: the short list of a client's recipients of one return type, one or
// two lines per return, then the count and the hash of their TINs. The variants list only the
// returns without a TIN or those whose last TIN-matching answer reports a problem, one line
// each, by filtering the window's own table for as long as the register exists.
class TrptRegister : public TReturnReport
{
public:
    TrptRegister(const QString& formName, const QString& title, Table& returns, Table& client);
    ~TrptRegister() override;

    void SetMissingTIN(bool flag);
    void SetTINMatchingErrors(bool flag);

private:
    void becomeVariant(const QString& name, const std::vector<struct FilterCondition>& filter);
};

// The row of one 1099-style register: where its columns stand and what it calls its people.
struct TRegisterRow
{
    int formType = -1;
    const char* className = ""; // "TrptMiscRegister"
    const char* formName = "";  // "rptMiscRegister"
    const char* title = "";     // "1099-MISC Register Listing"
    // The column headings are padded with blanks so that their underlines span the columns.
    const char* nameCaption = "             Recipient's Name            ";
    const char* countCaption = "Total recipients recorded:";
    double countAt = 1.95;
    bool secondTinNotice = false;
    std::vector<TSortSubtitle> ownSortSubtitles; // after the base rule
    double nameAt = 0.46;                        // the name column, 2.21 in wide, and its heading
    double tinAt = 2.73;
    double streetAt = 3.50;
    double apartmentAt = 5.81;
    double accountAt = 6.16;
    double deliveryPointAt = 6.16;
    bool monthsColumn = false; // the 1099-H: the account column shows the months
    // The account column's heading and field (1098-C: the vehicle's number).
    const char* accountCaption = "     Account Number     ";
    const char* streetCaption = "                   Street Address                   ";
    const char* apartmentCaption = "Apt.";
    const char* accountField = "Account";
    // A date printed below the account as "mm/dd/yyyy" (W-2G: the date won); none when null.
    const char* dateBelowAccount = nullptr;
};

// The register of the return types whose tables have the common return fields: it reads every
// field by name, so one class serves them all.
class Trpt1099Register : public TrptRegister
{
public:
    Trpt1099Register(const TRegisterRow& row, Table& returns, Table& client);
    const TRegisterRow& row() const { return m_row; }

private:
    const TRegisterRow& m_row;
};

// The register rows of the return types that have one so far; nullptr for another type. A
// type's row registers itself beside its control report's: its file defines
// `TRegisterRow <Type>RegisterRow()` at the start of a line (cmake/FunctionList.cmake).
const TRegisterRow* RegisterRow(int formType);

// The register of a return type over its window's table: its form name (empty when the type
// has none yet) and the report itself.
QString RegisterFormName(int formType);
std::unique_ptr<TrptRegister> MakeRegister(int formType, Table& returns, Table& client);

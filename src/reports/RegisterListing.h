#pragma once

#include "ReturnReport.h"

// The register listings: the short list of a client's recipients of one return type, one or
// two lines per return, then the count and the hash of their TINs.
class TrptRegister : public TReturnReport
{
public:
    TrptRegister(const QString& formName, const QString& title, Table& returns, Table& client);
};

// The row of one 1099-style register: where its columns stand and what it calls its people.
struct TRegisterRow
{
    int formType = -1;
    const char* className = ""; // "TrptMiscRegister"
    const char* formName = "";  // "rptMiscRegister"
    const char* title = "";     // "1099-MISC Register Listing"
    const char* nameCaption = "Recipient's Name";
    const char* countCaption = "Total recipients recorded:";
    double countAt = 1.95;
    bool secondTinNotice = false;
    std::vector<TSortSubtitle> ownSortSubtitles; // after the base rule
    double tinAt = 2.73;
    double streetAt = 3.50;
    double apartmentAt = 5.81;
    double accountAt = 6.16;
    double deliveryPointAt = 6.16;
    bool monthsColumn = false; // the 1099-H: the account column shows the months
};

// The register of the return types whose tables have the common return fields: it reads every
// field by name, so one class serves them all; the variants list only the returns without a
// TIN or those whose last TIN-matching answer reports a problem, by filtering the window's own
// table for as long as the register exists.
class Trpt1099Register : public TrptRegister
{
public:
    Trpt1099Register(const TRegisterRow& row, Table& returns, Table& client);
    ~Trpt1099Register() override;

    void SetMissingTIN(bool flag);
    void SetTINMatchingErrors(bool flag);
    const TRegisterRow& row() const { return m_row; }

private:
    void becomeVariant(const QString& name, const std::vector<struct FilterCondition>& filter);

    const TRegisterRow& m_row;
};

// The register rows of the return types that have one so far; nullptr for another type.
const TRegisterRow* RegisterRow(int formType);

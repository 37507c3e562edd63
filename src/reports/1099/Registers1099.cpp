// The register listing rows of the 1099-MISC, G, H, INT and LTC windows.
#include "core/FormTypeTable.h"
#include "reports/RegisterListing.h"

namespace {
// One row per form type; members left unset keep TRegisterRow's defaults, so only MISC and INT
// turn on secondTinNotice and only H and INT move columns.
std::vector<TRegisterRow> rows()
{
    TRegisterRow misc;
    misc.formType = ftMISC;
    misc.className = "TrptMiscRegister";
    misc.formName = "rptMiscRegister";
    misc.title = "1099-MISC Register Listing";
    misc.secondTinNotice = true;
    misc.ownSortSubtitles = {{"IX_DEFAULT", 529}};

    TRegisterRow g;
    g.formType = ftG;
    g.className = "TrptGRegister";
    g.formName = "rptGRegister";
    g.title = "1099-G Register Listing";
    g.ownSortSubtitles = {{"IX_DEFAULT", 529}};

    TRegisterRow h;
    h.formType = ftH;
    h.className = "TrptHRegister";
    h.formName = "rptHRegister";
    h.title = "1099-H Register Listing";
    h.ownSortSubtitles = {{"IX_DEFAULT", 529}};
    // The 1099-H register adds a months column and moves the TIN, street, apartment and delivery
    // point columns; apartment and delivery point share 6.43.
    h.monthsColumn = true;
    h.tinAt = 2.94;
    h.streetAt = 3.71;
    h.apartmentAt = 6.43;
    h.deliveryPointAt = 6.43;

    TRegisterRow interest;
    interest.formType = ftINT;
    interest.className = "TrptIntRegister";
    interest.formName = "rptIntRegister";
    interest.title = "1099-INT Register Listing";
    interest.secondTinNotice = true;
    interest.ownSortSubtitles = {{"IX_DEFAULT", 529}};
    // Apartment moves to 5.85, and account and delivery point share 6.18.
    interest.apartmentAt = 5.85;
    interest.accountAt = 6.18;
    interest.deliveryPointAt = 6.18;

    TRegisterRow ltc;
    ltc.formType = ftLTC;
    ltc.className = "TrptLTCRegister";
    ltc.formName = "rptLTCRegister";
    ltc.title = "1099-LTC Register Listing";
    // LTC lists a name sort after the default sort and renames its name and count captions for
    // policyholders.
    ltc.ownSortSubtitles = {{"IX_DEFAULT", 529}, {"IX_NAME1", 547}};
    ltc.nameCaption = "Policyholder's Name";
    ltc.countCaption = "Total policyholders recorded:";
    return {misc, g, h, interest, ltc};
}
} // namespace

// Scans the table built once on first call and returns a pointer to the first row with the form
// type, valid for the program's lifetime; a form type not among the five gives nullptr, which
// callers must check.
const TRegisterRow* RegisterRow(int formType)
{
    static const std::vector<TRegisterRow> table = rows();
    for (const TRegisterRow& row : table)
        if (row.formType == formType)
            return &row;
    return nullptr;
}

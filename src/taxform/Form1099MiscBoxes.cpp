/*
 * Builds the 1099-MISC form image as a list of captioned boxes, each holding the data controls
 * that edit one return field. Small builders make controls of each kind, all starting from the
 * same text defaults, and box() wraps controls with a caption, printed number, tab order, bounds
 * and a releasable flag. Boxes1099MISC first builds the controls that need several settings, then
 * lays out every box in one list. A final pass adds hints and extra label lines by box name. The
 * descriptor table calls it once through its identity entry for 1099-MISC.
 */
#include "FormBoxes.h"

#include "core/StringTable.h"

namespace {

// Every other builder starts here, so name, field and the upper-case flag are set in one place;
// the remaining members keep their defaults (Text kind, no mask, maxLength 0 meaning the field's
// size).
TBoxControl text(const char* name, const char* field, bool upperCase = false)
{
    TBoxControl c;
    c.name = QString::fromLatin1(name);
    c.field = QString::fromLatin1(field);
    c.upperCase = upperCase;
    return c;
}

// A currency edit; when no hint is passed the default "" gives an empty hint, the same as a plain
// text control.
TBoxControl amount(const char* name, const char* field, const char* hint = "")
{
    TBoxControl c = text(name, field);
    c.kind = TBoxKind::Amount;
    c.hint = QString::fromLatin1(hint);
    return c;
}

// A check box of a Boolean field; it keeps upperCase false and an empty hint.
TBoxControl check(const char* name, const char* field)
{
    TBoxControl c = text(name, field);
    c.kind = TBoxKind::Check;
    return c;
}

// A two-character upper-case combo whose items come from the Id column of the named look-up table,
// for example "States" for the state boxes and "CFSPPS" for the CFSP box.
TBoxControl stateList(const char* name, const char* field, const char* lookupTable)
{
    TBoxControl c = text(name, field, true);
    c.kind = TBoxKind::Combo;
    c.maxLength = 2;
    c.lookupTable = QString::fromLatin1(lookupTable);
    return c;
}

// Controls are moved into the box; hint and labels stay empty here and are filled by name after
// the whole list is built.
TFormBox box(int tabOrder, const char* name, const char* caption, const char* number, QRect bounds,
             bool releasable, std::vector<TBoxControl> controls)
{
    TFormBox b;
    b.tabOrder = tabOrder;
    b.name = QString::fromLatin1(name);
    b.caption = QString::fromLatin1(caption);
    b.boxNumber = QString::fromLatin1(number);
    b.bounds = bounds;
    b.releasable = releasable;
    b.controls = std::move(controls);
    return b;
}

} // namespace

std::vector<TFormBox> Boxes1099MISC()
{
    constexpr bool Rel = true;
    constexpr bool Fixed = false;

    // The TIN type is a Combo with fixed items rather than a look-up table, and keeps text()'s
    // upper-case setting.
    TBoxControl tinType = text("coTINType", "TINType", true);
    tinType.kind = TBoxKind::Combo;
    tinType.items = {QStringLiteral("SSN"), QStringLiteral("EIN"), QStringLiteral("N/A")};
    TBoxControl tin = text("edTIN", "TIN");
    tin.mask = QStringLiteral("{*9#}");
    // The hint text is read from the string table rather than written inline.
    tin.hint = LoadStr(585);
    TBoxControl zip = text("edZip", "Zip", true);
    // Both ZIP edits move on when full, subject to the AutoMaticReturn preference.
    zip.autoAdvance = true;
    TBoxControl zipExt = text("edZipExt", "ZipExt", true);
    zipExt.autoAdvance = true;
    TBoxControl deliveryPoint = text("edDP", "DeliveryPoint", true);
    deliveryPoint.mask = QStringLiteral("#[#]");

    // Tab orders run 0 to 37, then 44 and 45. Adjacent boxes share one pixel column:
    // pnRecipientName {1, 192, 338, 56} ends at x = 338, where pnNameControl begins. Boxes 35 to
    // 37 and the two TaxPanels carry no controls and only show captions or labels.
    std::vector<TFormBox> boxes{
        box(0, "pnTINType", "TIN Type", "", {150, 154, 61, 39}, Fixed, {tinType}),
        box(1, "pnRecipientId", "RECIPIENT'S ID Number", "", {240, 154, 138, 39}, Fixed, {tin}),
        box(2, "pnRecipientName", "RECIPIENT'S name", "", {1, 192, 338, 56}, Fixed,
            {text("edName1", "Name1"), text("edName2", "Name2")}),
        box(3, "pnNameControl", "NAME", "", {338, 192, 40, 56}, Rel,
            {text("edNameControl", "NameControl", true)}),
        box(4, "pnStreetAddress", "Street address", "", {1, 247, 338, 56}, Fixed,
            {text("edStreet", "Street"), text("edStreet2", "Street2")}),
        box(5, "pnApartment", "APT.", "", {338, 247, 40, 56}, Rel,
            {text("edApartment", "Apartment", true)}),
        box(6, "pnCity", "City", "", {1, 302, 241, 39}, Fixed, {text("edCity", "City")}),
        box(7, "pnState", "State", "", {241, 302, 44, 39}, Fixed,
            {stateList("coState", "State", "States")}),
        box(8, "pnZipCode", "Zip Code", "", {284, 302, 55, 39}, Fixed, {zip}),
        box(9, "pnZipExt", "Zip Ext.", "", {338, 302, 40, 39}, Rel, {zipExt}),
        box(10, "pnAccountNumber", "Account number", "", {1, 340, 202, 39}, Rel,
            {text("edAccount", "Account", true)}),
        box(11, "pnForeign", "Foreign", "", {202, 340, 40, 39}, Rel,
            {check("chForeign", "Foreign")}),
        box(12, "pnCFSP", "CFSP", "", {241, 340, 44, 39}, Fixed,
            {stateList("coCFSP", "CFSP", "CFSPPS")}),
        box(13, "pnDP", "USPS DP", "", {284, 340, 55, 39}, Rel, {deliveryPoint}),
        box(14, "pnSecondTINNotice", "2nd TIN", "", {338, 340, 40, 39}, Rel,
            {check("chSecondTINNotice", "SecondTINNotice")}),
        box(15, "pnRents", "1 Rents", "1", {377, 24, 133, 49}, Rel, {amount("edRents", "Rents")}),
        box(16, "pnRoyalties", "2 Royalties", "2", {377, 72, 133, 49}, Rel,
            {amount("edRoyalties", "Royalties")}),
        box(17, "pnOtherIncome", "3 Other income", "3", {377, 120, 133, 35}, Rel,
            {amount("edOtherIncome", "Other")}),
        box(18, "pnFederal", "4 Federal income tax withheld", "4", {509, 120, 133, 35}, Rel,
            {amount("edFederal", "Federal")}),
        box(19, "pnFishingBoatProceeds", "5 Fishing boat proceeds", "5", {377, 154, 133, 39}, Rel,
            {amount("edFishing", "Fishing")}),
        box(20, "pnMedical", "6 Medical and health care", "6", {509, 154, 133, 39}, Rel,
            {amount("edMedical", "Medical")}),
        box(21, "pnNonemployee", "7 Nonemployee compensation", "7", {377, 192, 133, 56}, Rel,
            {amount("edNonemployee", "Nonemployee")}),
        box(22, "pnSubstitute", "8 Substitute payments...", "8", {509, 192, 133, 56}, Rel,
            {amount("edSubstitute", "Substitute")}),
        box(23, "pnDirectSales", "9 Payer made direct sales of", "9", {377, 247, 133, 56}, Rel,
            {check("chDirectSalesIndicator", "DirectSalesIndicator")}),
        box(24, "pnCropInsurance", "10 Crop insurance proceeds ", "10", {509, 247, 133, 56}, Rel,
            {amount("edCropInsurance", "CropInsurance")}),
        box(25, "pnExcessGolden", "13 Excess golden parachute", "13", {377, 340, 133, 39}, Rel,
            {amount("edExcessGolden", "ExcessGoldenParachute")}),
        box(26, "pnGrossProceeds", "14 Gross proceeds paid to...", "14", {509, 340, 133, 39}, Rel,
            {amount("edAttorneyFees", "AttorneyFees")}),
        box(27, "pnBox15a", "15a Section 409A deferrals", "15a", {1, 378, 170, 77}, Rel,
            {amount("edBox15a", "Box15a")}),
        box(28, "pnBox15b", "15b Section 409A income", "15b", {170, 378, 169, 77}, Rel,
            {amount("edBox15b", "Box15b")}),
        box(29, "pnState1", "State 1", "17", {338, 378, 40, 39}, Rel,
            {stateList("coPayerState1", "State1", "States")}),
        box(30, "pnState1IncomeTax", "16 State 1 tax withheld", "16", {377, 378, 133, 39}, Rel,
            {amount("edState1IncomeTax", "State1IncomeTax", "State #1 withholding|")}),
        box(31, "pnState1Income", "18 State 1 income", "18", {509, 378, 133, 39}, Rel,
            {amount("edState1Income", "State1Income", "State #1 income|")}),
        box(32, "pnState2", "State 2", "17", {338, 416, 40, 39}, Rel,
            {stateList("coPayerState2", "State2", "States")}),
        box(33, "pnState2IncomeTax", "16 State 2 tax withheld", "16", {377, 416, 133, 39}, Rel,
            {amount("edState2IncomeTax", "State2IncomeTax", "State #2 withholding|")}),
        box(34, "pnState2Income", "18 State 2 income", "18", {509, 416, 133, 39}, Rel,
            {amount("edState2Income", "State2Income", "State #2 income|")}),
        box(35, "pnPayerInformation",
            "PAYER'S name, street address, city, state, ZIP code, and telephone number", "",
            {1, 24, 377, 131}, Fixed, {}),
        box(36, "pnPayerFederalId", "PAYER'S Federal ID Number", "", {1, 154, 150, 39}, Fixed, {}),
        box(37, "pnOMBInformation", "OMB No. 1545-0115", "", {509, 24, 97, 97}, Fixed, {}),
        box(44, "TaxPanel3", "", "11", {377, 302, 133, 39}, Fixed, {}),
        box(45, "TaxPanel4", "", "12", {509, 302, 133, 39}, Fixed, {}),
    };

    // Each name matches at most one branch, and boxes that match none keep what box() gave them.
    // Renaming a box in the list above without renaming it here silently drops its hint or labels.
    for (TFormBox& b : boxes) {
        if (b.name == QLatin1String("pnTINType"))
            b.hint = QStringLiteral("SSN=Social Security~EIN=Employer ID~N/A=Not Available|");
        else if (b.name == QLatin1String("pnAccountNumber"))
            b.hint = LoadStr(1067);
        else if (b.name == QLatin1String("pnDP"))
            b.hint = LoadStr(1042);
        else if (b.name == QLatin1String("pnNameControl"))
            b.labels = {QStringLiteral("CTRL")};
        else if (b.name == QLatin1String("pnDirectSales"))
            b.labels = {QStringLiteral("$5000 or more of consumer"),
                        QStringLiteral("products to a buyer"),
                        QStringLiteral("(recipient) for resale =>")};
        else if (b.name == QLatin1String("TaxPanel3"))
            b.labels = {QStringLiteral("11")};
        else if (b.name == QLatin1String("TaxPanel4"))
            b.labels = {QStringLiteral("12")};
    }
    return boxes;
}

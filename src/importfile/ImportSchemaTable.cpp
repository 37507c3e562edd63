/*
 * Defines the column layouts of the import file for clients and for each form as static tables.
 * Each column has a type code, a caption and, for most form columns, the return field the value
 * goes into; the columns are grouped into runs that a layout strings together. BuildSchemaFields
 * turns a layout into the entries the mapper shows (code plus caption), ImportFieldNames gives the
 * return fields in the same positions, and ImportFieldCount gives the number of columns, so
 * position i of each belongs to column i + 1 of a record. A layout number is its index in both
 * layouts and ImportSchemaTable, which must stay in the same order; functions taking a number
 * check its range and give an empty result or 0 outside it.
 */
#include "ImportSchemaTable.h"

#include "FieldTypeCode.h"

#include <span>

namespace {

// One column of a layout; the arrays of these are constexpr and hold only string literals, so
// spans over them can be built at compile time.
struct TSchemaField
{
    // One of the FieldTypeCode characters; it becomes the first character of the schema entry and
    // picks the hint FieldTypeHint shows.
    char code;
    // The caption after the code; a run's prefix is put in front of it.
    const char* caption;
    // The return field the main program reads the entry into; empty where the reader has
    // its own handling (the recipient block in its layout's shape, the client id) and in the
    // wage statements' layouts, whose readers keep their own column lists.
    const char* field = "";
};

using Fields = std::span<const TSchemaField>;

// Positions 1-13 of most return layouts.
constexpr TSchemaField recipientBlock[] = {
    {'$', "Name line 1"},
    {'$', "Name line 2"},
    {'$', "Street address line 1"},
    {'$', "Street address line 2"},
    {'$', "City"},
    {'$', "State"},
    {'$', "Zip code"},
    {'u', "USPS Delivery Point"},
    {'I', "Foreign address indicator"},
    {'$', "Foreign city, province, postal code"},
    {'T', "TIN Type"},
    {'N', "Taxpayer id"},
    {'$', "Name control"},
};
// The 1098 puts its apartment number between the foreign city and the TIN type.
constexpr int recipientBeforeApartment = 10;
// A one-entry array, so that the apartment can be a run of its own between the two halves of the
// recipient block.
constexpr TSchemaField apartmentNumber[] = {{'$', "Apartment number"}};

// The client layout's own 29 columns; Client ID is column 1 here, while every form array ends with
// it. No entry names a return field.
constexpr TSchemaField clientFront[] = {
    {'$', "Client ID"},
    {'$', "Name line 1"},
    {'$', "Name line 2"},
    {'$', "Street address"},
    {'$', "Street address line 2"},
    {'$', "City"},
    {'$', "State"},
    {'$', "Zip code"},
    {'$', "Corporate name line 1"},
    {'$', "Corporate name line 2"},
    {'$', "Corporate street address 1"},
    {'$', "Corporate street address 2"},
    {'$', "Corporate city"},
    {'$', "Corporate state"},
    {'$', "Corporate Zip code"},
    {'I', "Report Corporate to IRS indicator"},
    {'I', "Combined Federal/State indicator"},
    {'I', "Final return indicator"},
    {'$', "Name control"},
    {'T', "TIN Type"},
    {'N', "Taxpayer id"},
    {'e', "Type of employer"},
    {'$', "Routing & Transit number"},
    {'$', "Telephone (XXX-XXX-XXXX)"},
    {'$', "Main contact"},
    {'$', "Fax (XXX-XXX-XXXX)"},
    {'$', "E-mail address"},
    {'$', "Establishment number"},
    {'$', "Other EIN used this year"},
};
// After the client's own fields: "State #n" and "State #n ID" for n = 1 to 50.
constexpr int clientStatePairs = 50;

// Follows the 1098's split recipient block; it has 17 columns, two of them '#' numbers for shares
// and percentage, so the layout totals 10 + 1 + 3 + 17 = 31 columns.
constexpr TSchemaField form1098[] = {
    {'$', "Account number", "Account"},
    {'d', "Occupancy date (from)", "OwnedFrom"},
    {'d', "Occupancy date (to)", "OwnedTo"},
    {'#', "Payer shares", "TotalShares"},
    {'#', "Payer percentage of maintenance paid", "MntPaidPct"},
    {'$', "Description line 1", "Desc1"},
    {'$', "Description line 2", "Desc2"},
    {'$', "Description line 3", "Desc3"},
    {'$', "Description line 4", "Desc4"},
    {'c', "Mortgage interest received from payer", "Interest"},
    {'c', "Points paid on purchase of principal residence", "PointsPaid"},
    {'c', "Refund of overpaid interest", "Refund"},
    {'c', "Mortgage insurance premiums", "Insurance"},
    {'c', "Real estate taxes", "RETax"},
    {'c', "Amortization", "Amortization"},
    {'c', "Capital reserve fund", "CapitalReserve"},
    {'$', "Client ID"},
};

// Unlike most form arrays, it starts with a required date ('D') and has no account number; the
// indicator boxes map to Box4a, Box5a and so on.
constexpr TSchemaField form1098C[] = {
    {'D', "Date of contribution", "Box1"},
    {'$', "Make, model, and year", "Box2"},
    {'$', "Vehicle ID number", "Box3"},
    {'I', "Box 4a - Transaction indicator", "Box4a"},
    {'d', "Box 4b - Date of sale", "Box4b"},
    {'c', "Box 4c - Gross proceeds", "Box4c"},
    {'I', "Box 5a - Transfer after improvements indicator", "Box5a"},
    {'I', "Box 5b - Transfer below FMV indicator", "Box5b"},
    {'$', "Box 5c - Description of improvements", "Box5c"},
    {'I', "Box 6a - Goods or services indicator", "Box6a"},
    {'c', "Box 6b - Value of goods and services", "Box6b"},
    {'I', "Box 6c - Intangible religious benefits indicator", "Box6c"},
    {'$', "Box 6c - Description of goods and services", "Box6cDesc"},
    {'I', "Box 7 - Deduction $500 or less indicator", "Box7"},
    {'$', "Client ID"},
};

// Four columns, so with the 13 of the recipient block a 1098-E record has 17 fields and Client ID
// is field 17.
constexpr TSchemaField form1098E[] = {
    {'$', "Account number", "Account"},
    {'c', "Box 1 - Student loan interest received", "Box1"},
    {'I', "Box 2 - Loan origination fees indicator", "Box2"},
    {'$', "Client ID"},
};

// Boxes 8 and 9 read into Halftime and Graduate rather than into box-numbered fields.
constexpr TSchemaField form1098T[] = {
    {'$', "Service Provider (Account)", "Account"},
    {'c', "Box 1 - Payments received", "Box1"},
    {'c', "Box 2 - Amounts billed", "Box2"},
    {'I', "Box 3 - Reporting method indicator", "Box3"},
    {'c', "Box 4 - Prior year adjustments", "Box4"},
    {'c', "Box 5 - Scholarships or grants", "Box5"},
    {'c', "Box 6 - Adjustments to scholarships or grants", "Box6"},
    {'I', "Box 7 - Academic period indicator", "Box7"},
    {'I', "Box 8 - Half-time student indicator", "Halftime"},
    {'I', "Box 9 - Graduate student indicator", "Graduate"},
    {'c', "Box 10 - Reimbursements/Refunds", "Box10"},
    {'$', "Client ID"},
};

// The lender's acquisition date is required ('D'); the property description takes two lines.
constexpr TSchemaField form1099A[] = {
    {'$', "Account number", "Account"},
    {'D', "Date of lender's acquisition", "Acquired"},
    {'I', "Box 5 - Liability indicator", "Responsible"},
    {'$', "Description of property line 1", "Description1"},
    {'$', "Description of property line 2", "Description2"},
    {'c', "Balance of principal outstanding", "Balance"},
    {'c', "FMV of property", "FairMarket"},
    {'$', "Client ID"},
};

// The four profit and loss columns use SignedAmount ('C') since they may be negative; the share
// count is a whole number ('w').
constexpr TSchemaField form1099B[] = {
    {'$', "Account number", "Account"},
    {'I', "2nd TIN indicator", "SecondTINNotice"},
    {'$', "Corporate information line 1", "CorporateLine1"},
    {'$', "Corporate information line 2", "CorporateLine2"},
    {'d', "Date of sale", "Sale"},
    {'$', "CUSIP number", "Cusip"},
    {'c', "Stocks and bonds", "Stocks"},
    {'I', "Gross proceeds indicator", "Gp"},
    {'I', "Gross proceeds less commissions indicator", "Gplc"},
    {'c', "Bartering", "Bartering"},
    {'c', "Federal income tax withheld", "Federal"},
    {'w', "Number of shares exchanged", "Shares"},
    {'$', "Classes of stock exchanged", "Classes"},
    {'$', "Description", "Description"},
    {'C', "P/L realized in 2010", "Profit"},
    {'C', "Unrealized P/L - 12/31/2009", "UnrealLastYear"},
    {'C', "Unrealized P/L - 12/31/2010", "UnrealThisYear"},
    {'C', "Aggregate P/L", "Aggregate"},
    {'I', "Box 12 - Loss indicator", "Box12"},
    {'$', "Client ID"},
};

// The cancellation date is required, and the debt is described on three lines.
constexpr TSchemaField form1099C[] = {
    {'$', "Account number", "Account"},
    {'D', "Date canceled", "Canceled"},
    {'I', "Bankruptcy indicator", "Bankrupt"},
    {'I', "Personally liable indicator", "Liable"},
    {'$', "Description line 1", "Description1"},
    {'$', "Description line 2", "Description2"},
    {'$', "Description line 3", "Description3"},
    {'c', "Amount of debt canceled", "Amount"},
    {'c', "Interest", "Interest"},
    {'c', "FMV of property", "FairMarket"},
    {'$', "Client ID"},
};

// Six columns; the shares exchanged are a whole number ('w').
constexpr TSchemaField form1099Cap[] = {
    {'$', "Account number", "Account"},
    {'D', "Date of sale or exchange", "TransactionDate"},
    {'c', "Aggregate amount received", "Receipts"},
    {'w', "Number of shares exchanged", "Shares"},
    {'$', "Classes of stock exchanged", "Classes"},
    {'$', "Client ID"},
};

// Like several arrays here, it opens with the account number and the CFSP reporting state as plain
// text.
constexpr TSchemaField form1099Div[] = {
    {'$', "Account number", "Account"},
    {'$', "CFSP Reporting State", "CFSP"},
    {'I', "2nd TIN indicator", "SecondTINNotice"},
    {'c', "Total ordinary dividends", "Ordinary"},
    {'c', "Qualified dividends", "QualifiedDividends"},
    {'c', "Total capital gain distributions", "Capital"},
    {'c', "Unrecaptured Section 1250 gain", "S1250"},
    {'c', "Section 1202 gain", "S1202"},
    {'c', "Collectibles (28%) gain", "Collectibles"},
    {'c', "Nondividend distributions", "Nondividend"},
    {'c', "Federal income tax withheld", "Federal"},
    {'c', "Investment expenses", "Investment"},
    {'c', "Foreign tax paid", "ForeignTax"},
    {'$', "Foreign country or US possession", "ForeignCountry"},
    {'c', "Cash liquidation distributions", "Cash"},
    {'c', "Noncash liquidation distributions", "NonCash"},
    {'$', "Client ID"},
};

// Box 3's tax year is taken as text ('$'), not with a year code.
constexpr TSchemaField form1099G[] = {
    {'$', "Account number", "Account"},
    {'$', "CFSP Reporting State", "CFSP"},
    {'c', "Unemployment compensation", "Box1"},
    {'c', "State or local income tax refunds or credits", "Box2"},
    {'$', "Tax year for which refunds or credits were issued", "Box3"},
    {'c', "Federal income tax withheld", "Box4"},
    {'c', "ATAA payments", "Box5"},
    {'c', "Taxable energy grants", "Box6"},
    {'c', "Agriculture payments", "Box7"},
    {'I', "Trade or business income indicator", "Box8"},
    {'c', "Market gain", "Box9"},
    {'$', "Reporting State", "State1"},
    {'c', "State income tax withheld", "State1IncomeTax"},
    {'$', "Client ID"},
};

// The only form array here that opens with an amount: no account number, then the month count and
// twelve monthly payments, 15 columns in all.
constexpr TSchemaField form1099H[] = {
    {'c', "Amount of HCTC advance payments", "HCTCAdvance"},
    {'w', "Number of months HCTC payments received", "Months"},
    {'c', "January payments", "Jan"},
    {'c', "February payments", "Feb"},
    {'c', "March payments", "Mar"},
    {'c', "April payments", "Apr"},
    {'c', "May payments", "May"},
    {'c', "June payments", "Jun"},
    {'c', "July payments", "Jul"},
    {'c', "August payments", "Aug"},
    {'c', "September payments", "Sep"},
    {'c', "October payments", "Oct"},
    {'c', "November payments", "Nov"},
    {'c', "December payments", "Dec"},
    {'$', "Client ID"},
};

// The foreign country and the bond CUSIP are text columns among the amounts.
constexpr TSchemaField form1099Int[] = {
    {'$', "Account number", "Account"},
    {'$', "CFSP Reporting State", "CFSP"},
    {'I', "2nd TIN indicator", "SecondTINNotice"},
    {'c', "Interest income", "InterestIncome"},
    {'c', "Early withdrawal penalty", "Early"},
    {'c', "Interest on US Savings Bonds and Treasury obligations", "InterestOnBonds"},
    {'c', "Federal income tax withheld", "Federal"},
    {'c', "Investment expenses", "Investment"},
    {'c', "Foreign tax paid", "ForeignTax"},
    {'$', "Foreign country or US possession", "ForeignCountry"},
    {'c', "Tax-exempt interest", "TaxExempt"},
    {'c', "Specified private activity bond interest", "PrivateActivity"},
    {'$', "Tax-exempt bond CUSIP number", "CUSIP"},
    {'$', "Client ID"},
};

// Carries its own 13-column recipient block with policyholder captions, using the same codes in
// the same order as recipientBlock, so the 1099-LTC layout is a single run and its recipient
// columns name no return field. The insured's number uses the Ssn code ('n').
constexpr TSchemaField form1099Ltc[] = {
    {'$', "Policyholder's name line 1"},
    {'$', "Policyholder's name line 2"},
    {'$', "Policyholder's street address line 1"},
    {'$', "Policyholder's street address line 2"},
    {'$', "Policyholder's city"},
    {'$', "Policyholder's state"},
    {'$', "Policyholder's Zip code"},
    {'u', "USPS Delivery Point"},
    {'I', "Foreign address indicator"},
    {'$', "Policyholder's foreign city, province, postal code, etc."},
    {'T', "Policyholder's TIN Type"},
    {'N', "Policyholder's taxpayer ID"},
    {'$', "Name control"},
    {'$', "Account number", "Account"},
    {'c', "Gross long-term care benefits", "Box1"},
    {'c', "Accelerated death benefits", "Box2"},
    {'$', "Type of payment (1=Per diem, 2=Reimbursed)", "PerDiem"},
    {'I', "Qualified contract indicator", "Qualified"},
    {'n', "Insured's social security number", "InsTIN"},
    {'$', "Insured's name line 1", "InsName1"},
    {'$', "Insured's name line 2", "InsName2"},
    {'$', "Insured's street address line 1", "InsStreet"},
    {'$', "Insured's street address line 2", "InsStreet2"},
    {'$', "Insured's city", "InsCity"},
    {'$', "Insured's state", "InsState"},
    {'$', "Insured's Zip code", "InsZip"},
    {'$', "Insured's foreign city, province, postal code, etc.", "InsStreet3"},
    {'$', "Illness indicator (1=Chronic, 2=Terminal)", "Chronic"},
    {'d', "Date certified", "Certified"},
    {'$', "Client ID"},
};

// Two groups of state, state income and state tax withheld follow the federal boxes.
constexpr TSchemaField form1099Misc[] = {
    {'$', "Account number", "Account"},
    {'$', "CFSP Reporting State", "CFSP"},
    {'I', "Direct sales indicator", "DirectSalesIndicator"},
    {'I', "2nd TIN indicator", "SecondTINNotice"},
    {'c', "Rents", "Rents"},
    {'c', "Royalties", "Royalties"},
    {'c', "Other income", "Other"},
    {'c', "Federal income tax withheld", "Federal"},
    {'c', "Fishing boat proceeds", "Fishing"},
    {'c', "Medical and health care", "Medical"},
    {'c', "Nonemployee compensation", "Nonemployee"},
    {'c', "Substitute payments", "Substitute"},
    {'c', "Crop insurance proceeds", "CropInsurance"},
    {'c', "Excessive golden parachute payments", "ExcessGoldenParachute"},
    {'c', "Gross proceeds paid to an attorney", "AttorneyFees"},
    {'c', "Section 409A deferrals", "Box15a"},
    {'c', "Section 409A income", "Box15b"},
    {'$', "Reporting State 1", "State1"},
    {'c', "State 1 income", "State1Income"},
    {'c', "State 1 income tax withheld", "State1IncomeTax"},
    {'$', "Reporting State 2", "State2"},
    {'c', "State 2 income", "State2Income"},
    {'c', "State 2 income tax withheld", "State2IncomeTax"},
    {'$', "Client ID"},
};

// The description takes two lines ahead of the 2nd TIN indicator.
constexpr TSchemaField form1099Oid[] = {
    {'$', "Account number", "Account"},
    {'$', "CFSP Reporting State", "CFSP"},
    {'$', "Description line 1", "Description1"},
    {'$', "Description line 2", "Description2"},
    {'I', "2nd TIN indicator", "SecondTINNotice"},
    {'c', "OID for 2010", "Original"},
    {'c', "Other periodic interest", "Other"},
    {'c', "Early withdrawal penalty", "Early"},
    {'c', "Federal income tax withheld", "Federal"},
    {'c', "OID on US Treasury obligations", "OriginalUS"},
    {'c', "Investment expenses", "Investment"},
    {'$', "Client ID"},
};

// Box 10 comes as an amount and a free-text type.
constexpr TSchemaField form1099Patr[] = {
    {'$', "Account number", "Account"},
    {'$', "CFSP Reporting State", "CFSP"},
    {'I', "2nd TIN indicator", "SecondTINNotice"},
    {'c', "Patronage dividends", "Patronage"},
    {'c', "Nonpatronage distributions", "NonPatronage"},
    {'c', "Per-unit retain allocations", "PerUnitRetain"},
    {'c', "Federal income tax withheld", "Federal"},
    {'c', "Redemption of nonqualified notices and retain allocations", "Redemption"},
    {'c', "Domestic production activities deduction", "DomesticDeduction"},
    {'c', "Investment credit", "InvestmentCredit"},
    {'c', "Work opportunity credit", "WorkOpportunityCredit"},
    {'c', "Patron's AMT adjustment", "PatronAMTAdjustment"},
    {'c', "Box 10 amount", "Box10"},
    {'$', "Box 10 type", "Box10Type"},
    {'$', "Client ID"},
};

// Box 5's three kinds come as three separate indicators.
constexpr TSchemaField form1099Q[] = {
    {'$', "Account number", "Account"},
    {'c', "Box 1 - Gross distribution", "Box1"},
    {'c', "Box 2 - Earnings", "Box2"},
    {'c', "Box 3 - Basis", "Box3"},
    {'I', "Box 4 - Trustee-to-trustee transfer indicator", "Box4"},
    {'I', "Box 5 - Private indicator", "Box5P"},
    {'I', "Box 5 - State indicator", "Box5S"},
    {'I', "Box 5 - Coverdell ESA indicator", "Box5C"},
    {'I', "Box 6 - Recipient is NOT the designated beneficiary indicator", "Box6"},
    {'c', "FMV of the Coverdell ESA as of 12/31/2010", "FMV"},
    {'$', "Distribution code", "DistCode"},
    {'$', "Client ID"},
};

// 30 columns, 43 with the recipient block. The two percentages are '#' numbers, the Roth year is
// an optional year ('y'), and two state and locality groups close the list before Client ID.
constexpr TSchemaField form1099R[] = {
    {'$', "Account number", "Account"},
    {'$', "CFSP Reporting State", "CFSP"},
    {'I', "IRA/SEP/SIMPLE indicator", "IRASEP"},
    {'$', "Distribution code", "DistCode"},
    {'I', "Taxable amount not determined indicator", "TaxableNotDetermined"},
    {'I', "Total distribution indicator", "TotalDist"},
    {'c', "Gross distribution", "Gross"},
    {'c', "Taxable amount", "Taxable"},
    {'c', "Capital gain", "Capital"},
    {'c', "Federal income tax withheld", "Federal"},
    {'c', "Employee contributions", "Employee"},
    {'c', "Net unrealized appreciation", "NetUnreal"},
    {'c', "Other amount", "Other"},
    {'#', "Other %", "OtherPct"},
    {'#', "Your percentage of total distribution", "YourPct"},
    {'c', "Total employee contributions", "TotalEmployee"},
    {'y', "First year of designated Roth contribution", "RothDate"},
    {'$', "State 1", "State1"},
    {'c', "State 1 tax withheld", "State1Tax"},
    {'c', "State 1 distribution", "State1Dist"},
    {'c', "Locality 1 tax withheld", "Local1Tax"},
    {'c', "Locality 1 distribution", "Local1Dist"},
    {'$', "Name of locality 1", "Local1"},
    {'$', "State 2", "State2"},
    {'c', "State 2 tax withheld", "State2Tax"},
    {'c', "State 2 distribution", "State2Dist"},
    {'c', "Locality 2 tax withheld", "Local2Tax"},
    {'c', "Locality 2 distribution", "Local2Dist"},
    {'$', "Name of locality 2", "Local2"},
    {'$', "Client ID"},
};

// The closing date is required, and the property is described on four lines.
constexpr TSchemaField form1099S[] = {
    {'$', "Account number", "Account"},
    {'D', "Closing date", "Closing"},
    {'I', "Property or services indicator", "Receive"},
    {'$', "Description of property line 1", "Description1"},
    {'$', "Description of property line 2", "Description2"},
    {'$', "Description of property line 3", "Description3"},
    {'$', "Description of property line 4", "Description4"},
    {'c', "Gross proceeds", "Gross"},
    {'c', "Buyer's part of real estate tax", "Tax"},
    {'$', "Client ID"},
};

// Box 5's account kind comes as three indicators, as box 6 of the 5498-SA does.
constexpr TSchemaField form1099Sa[] = {
    {'$', "Account number", "Account"},
    {'c', "Gross distribution", "Box1"},
    {'c', "Earnings on excess contributions", "Box2"},
    {'$', "Distribution code", "DistributionCode"},
    {'c', "FMV on date of death", "Box4"},
    {'I', "Box 5 - HSA indicator", "Box5HSA"},
    {'I', "Box 5 - Archer MSA indicator", "Box5Archer"},
    {'I', "Box 5 - MA MSA indicator", "Box5MSA"},
    {'$', "Client ID"},
};

// The share count is a decimal number ('#'), not a whole number.
constexpr TSchemaField form3921[] = {
    {'$', "Account number", "Account"},
    {'d', "Date option granted", "OptionGranted"},
    {'d', "Date option exercised", "OptionExercised"},
    {'c', "Price per share", "SharePrice"},
    {'c', "FMV per share", "FMV"},
    {'#', "Number of shares", "SharesTransferred"},
    {'$', "Other information line 1", "Other1"},
    {'$', "Other information line 2", "Other2"},
    {'$', "Other information line 3", "Other3"},
    {'$', "Other information line 4", "Other4"},
    {'I', "Do not print indicator", "Printed"},
    {'$', "Client ID"},
};

// The title transfer date comes after the share count, which is a '#' number as in the 3921.
constexpr TSchemaField form3922[] = {
    {'$', "Account number", "Account"},
    {'d', "Date option granted", "OptionGranted"},
    {'d', "Date option exercised", "OptionExercised"},
    {'c', "FMV per share on grant date", "FMVG"},
    {'c', "FMV per share on exercise date", "FMVE"},
    {'c', "Exercise price paid per share", "SharePrice"},
    {'#', "Number of shares transferred", "SharesTransferred"},
    {'d', "Date legal title transferred", "TransferDate"},
    {'c', "Exercise price per share determined", "SharePriceDetermined"},
    {'I', "Do not print indicator", "Printed"},
    {'$', "Client ID"},
};

// Box 13b is an optional year ('y'); the box 13c and 14b codes are plain text.
constexpr TSchemaField form5498[] = {
    {'$', "Account number", "Account"},
    {'$', "CFSP Reporting State", "CFSP"},
    {'c', "Box 1 - IRA contributions", "IRA"},
    {'c', "Box 2 - Rollover contributions", "Rollover"},
    {'c', "Box 3 - Roth IRA conversion amount", "RothIRAConversion"},
    {'c', "Box 4 - Recharacterized contributions", "Rechar"},
    {'c', "Box 5 - FMV of account", "FairMarket"},
    {'c', "Box 6 - Life insurance cost", "LifeInsurance"},
    {'I', "Box 7 - IRA Indicator", "IRAInd"},
    {'I', "Box 7 - SEP Indicator", "SEPInd"},
    {'I', "Box 7 - SIMPLE Indicator", "SIMPLEInd"},
    {'I', "Box 7 - Roth IRA Indicator", "RothIRAInd"},
    {'c', "Box 8 - SEP contributions", "SEP"},
    {'c', "Box 9 - SIMPLE contributions", "SIMPLE"},
    {'c', "Box 10 - Roth IRA contributions", "RothIRA"},
    {'I', "Box 11 - RMD Indicator for 2011", "RMDInd"},
    {'d', "Box 12a - RMD date", "Box12a"},
    {'c', "Box 12b - RMD amount", "Box12b"},
    {'c', "Box 13a - Postponed contribution", "Box13a"},
    {'y', "Box 13b - Year", "Box13b"},
    {'$', "Box 13c - Code", "Box13c"},
    {'c', "Box 14a - Repayments", "Box14a"},
    {'$', "Box 14b - Code", "Box14b"},
    {'$', "Client ID"},
};

// Four columns, the fewest of any form array together with the 1098-E.
constexpr TSchemaField form5498Esa[] = {
    {'$', "Account number", "Account"},
    {'c', "Box 1 - Coverdell ESA contributions", "Box1"},
    {'c', "Box 2 - Rollover contributions", "Box2"},
    {'$', "Client ID"},
};

constexpr TSchemaField form5498Sa[] = {
    {'$', "Account number", "Account"},
    {'c', "Box 1 - Employee Archer MSA contributions", "Box1"},
    {'c', "Box 2 - Total contributions made in 2010", "Box2"},
    {'c', "Box 3 - Total HSA or Archer MSA contributions made in 2011 for 2010", "Box3"},
    {'c', "Box 4 - Rollover contributions", "Box4"},
    {'c', "Box 5 - FMV of HSA, Archer MSA, or MA MSA", "Box5"},
    {'I', "Box 6 - HSA indicator", "Box6HSA"},
    {'I', "Box 6 - Archer MSA indicator", "Box6Archer"},
    {'I', "Box 6 - MA MSA indicator", "Box6MSA"},
    {'$', "Client ID"},
};

// The W-2 keeps its own name and address columns (first, middle and last name, ZIP extension,
// foreign country code), 58 in all with Client ID last. None names a return field, so
// ImportFieldNames gives 58 empty names for this layout.
constexpr TSchemaField formW2[] = {
    {'$', "File (Control) number"},
    {'$', "First name"},
    {'$', "Middle initial"},
    {'$', "Last name"},
    {'$', "Suffix"},
    {'$', "Employee's full name (optional)"},
    {'$', "Street address line 1"},
    {'$', "Street address line 2"},
    {'$', "City"},
    {'$', "State"},
    {'$', "Zip code"},
    {'$', "Zip code extension"},
    {'u', "USPS Delivery Point"},
    {'I', "Foreign address indicator"},
    {'$', "Foreign state or province"},
    {'$', "Foreign postal code"},
    {'$', "Foreign country code"},
    {'n', "Social security number"},
    {'c', "Wages"},
    {'c', "Federal withheld"},
    {'c', "Social security wages"},
    {'c', "Social security tax"},
    {'c', "Medicare wages and tips"},
    {'c', "Medicare tax"},
    {'c', "Social security tips"},
    {'c', "Allocated tips"},
    {'c', "Advance EIC payment"},
    {'c', "Dependent care benefits"},
    {'c', "Nonqualified plans"},
    {'$', "Box 12a code"},
    {'c', "Box 12a amount"},
    {'$', "Box 12b code"},
    {'c', "Box 12b amount"},
    {'$', "Box 12c code"},
    {'c', "Box 12c amount"},
    {'$', "Box 12d code"},
    {'c', "Box 12d amount"},
    {'I', "Statutory employee indicator"},
    {'I', "Retirement plan indicator"},
    {'I', "Third-party sick pay indicator"},
    {'$', "Box 14 line 1"},
    {'$', "Box 14 line 2"},
    {'$', "Box 14 line 3"},
    {'$', "State 1"},
    {'c', "State 1 wages"},
    {'c', "State 1 tax withheld"},
    {'c', "Locality 1 wages"},
    {'c', "Locality 1 tax withheld"},
    {'$', "Name of locality 1"},
    {'$', "Locality 1 type"},
    {'$', "State 2"},
    {'c', "State 2 wages"},
    {'c', "State 2 tax withheld"},
    {'c', "Locality 2 wages"},
    {'c', "Locality 2 tax withheld"},
    {'$', "Name of locality 2"},
    {'$', "Locality 2 type"},
    {'$', "Client ID"},
};

// The W-2c's identity columns: the corrected year first as a required year ('Y'), then the current
// and previously reported names. These 20 columns come ahead of the two 39-column figure runs, 98
// columns in all, none of them a Client ID.
constexpr TSchemaField formW2cFront[] = {
    {'Y', "Year corrected"},
    {'$', "First name"},
    {'$', "First name (previously reported)"},
    {'$', "Middle initial"},
    {'$', "Middle initial (previously reported)"},
    {'$', "Last name"},
    {'$', "Last name (previously reported)"},
    {'$', "Suffix"},
    {'$', "Street address line 1"},
    {'$', "Street address line 2"},
    {'$', "City"},
    {'$', "State"},
    {'$', "Zip code"},
    {'$', "Zip code extension"},
    {'I', "Foreign address indicator"},
    {'$', "Foreign state or province"},
    {'$', "Foreign postal code"},
    {'$', "Country code"},
    {'n', "Correct SSN"},
    {'N', "Incorrect SSN"},
};

// The W-2c's previously reported and its corrected figures: the same boxes, captioned once
// with "Previous " in front and once with "Corrected ".
constexpr TSchemaField formW2cFigures[] = {
    {'I', "statutory employee indicator"},
    {'I', "retirement plan indicator"},
    {'I', "3rd-party sick pay indicator"},
    {'c', "wages"},
    {'c', "federal income tax"},
    {'c', "social security wages"},
    {'c', "social security tax"},
    {'c', "medicare wages and tips"},
    {'c', "medicare tax"},
    {'c', "social security tips"},
    {'c', "allocated tips"},
    {'c', "advanced EIC payments"},
    {'c', "dependent care benefits"},
    {'c', "nonqualified plans"},
    {'$', "Box 12a code"},
    {'c', "Box 12a amount"},
    {'$', "Box 12b code"},
    {'c', "Box 12b amount"},
    {'$', "Box 12c code"},
    {'c', "Box 12c amount"},
    {'$', "Box 12d code"},
    {'c', "Box 12d amount"},
    {'$', "Box 14 line 1"},
    {'$', "Box 14 line 2"},
    {'$', "Box 14 line 3"},
    {'$', "State 1"},
    {'$', "State 1 ID"},
    {'c', "State 1 wages"},
    {'c', "State 1 income tax"},
    {'$', "Local 1"},
    {'c', "Local 1 wages"},
    {'c', "Local 1 income tax"},
    {'$', "State 2"},
    {'$', "State 2 ID"},
    {'c', "State 2 wages"},
    {'c', "State 2 income tax"},
    {'$', "Local 2"},
    {'c', "Local 2 wages"},
    {'c', "Local 2 income tax"},
};

// The W-2G's own recipient block, shorter than recipientBlock: one street line and no delivery
// point. The wager type uses the WagerType code ('g'), whose hint lists codes 1 to 9; 26 columns
// with Client ID last.
constexpr TSchemaField formW2g[] = {
    {'$', "Name line 1"},
    {'$', "Name line 2"},
    {'$', "Street address"},
    {'$', "City"},
    {'$', "State"},
    {'$', "Zip code"},
    {'I', "Foreign address indicator"},
    {'$', "Foreign city, province, postal code"},
    {'T', "TIN Type"},
    {'N', "Taxpayer id"},
    {'$', "Name control"},
    {'$', "Transaction Number", "Box5"},
    {'c', "Gross winnings", "Box1"},
    {'c', "Federal income tax withheld", "Box2"},
    {'g', "Type of wager code (1-9)", "Box3Type"},
    {'c', "Amount of wager", "Box3Amount"},
    {'D', "Date won", "Box4"},
    {'$', "Race", "Box6"},
    {'c', "Winnings from identical wagers", "Box7"},
    {'$', "Cashier", "Box8"},
    {'$', "Window", "Box10"},
    {'$', "First ID", "Box11"},
    {'$', "Second ID", "Box12"},
    {'$', "Reporting state", "Box13"},
    {'c', "State income tax withheld", "Box14"},
    {'$', "Client ID"},
};

// A run of fields one after the other in a layout, each caption after the run's prefix.
struct TPart
{
    // A span over one of the arrays above; a default TPart has an empty span, so the unused runs
    // of a layout add no columns.
    Fields fields;
    // Put before each caption of the run; only the W-2C's figure runs set one, giving captions
    // such as "Previous wages" and "Corrected wages".
    const char* prefix = "";
};

// A layout is up to four runs of fields, then, for clients, the pairs of state and state id.
struct TLayout
{
    // The name the readers know the layout by, e.g. "CLIENT" or "W2G"; ImportLayoutOfFormName
    // matches it, while ImportSchemaTable holds the shown name ("Clients", "W-2G").
    const char* readerName;
    // Runs in column order; the 1098 uses all four, most forms two, and the rest stay default and
    // empty.
    std::array<TPart, 4> parts;
    // The number of "State #n" and "State #n ID" pairs appended after the runs; only CLIENT sets
    // it, giving 2 × 50 = 100 columns.
    int statePairs = 0;
};

// The recipient block as a span, split at recipientBeforeApartment for the 1098.
constexpr Fields recipient{recipientBlock};
// The first 10 columns: the names, street, city, state, ZIP, delivery point, foreign indicator and
// foreign city.
constexpr Fields recipientToForeignCity = recipient.first(recipientBeforeApartment);
// The last 3 columns, TIN type, taxpayer id and name control, which in the 1098 follow the
// apartment in column 11.
constexpr Fields recipientFromTinType = recipient.subspan(recipientBeforeApartment);

// In layout order, beside ImportSchemaTable.
const std::array<TLayout, ImportLayoutCount> layouts = {{
    {"CLIENT", {{{clientFront}}}, clientStatePairs},
    {"1098", {{{recipientToForeignCity}, {apartmentNumber}, {recipientFromTinType}, {form1098}}}},
    {"1098-C", {{{recipient}, {form1098C}}}},
    {"1098-E", {{{recipient}, {form1098E}}}},
    {"1098-T", {{{recipient}, {form1098T}}}},
    {"1099-A", {{{recipient}, {form1099A}}}},
    {"1099-B", {{{recipient}, {form1099B}}}},
    {"1099-C", {{{recipient}, {form1099C}}}},
    {"1099-CAP", {{{recipient}, {form1099Cap}}}},
    {"1099-DIV", {{{recipient}, {form1099Div}}}},
    {"1099-G", {{{recipient}, {form1099G}}}},
    {"1099-H", {{{recipient}, {form1099H}}}},
    {"1099-INT", {{{recipient}, {form1099Int}}}},
    {"1099-LTC", {{{form1099Ltc}}}},
    {"1099-MISC", {{{recipient}, {form1099Misc}}}},
    {"1099-OID", {{{recipient}, {form1099Oid}}}},
    {"1099-PATR", {{{recipient}, {form1099Patr}}}},
    {"1099-Q", {{{recipient}, {form1099Q}}}},
    {"1099-R", {{{recipient}, {form1099R}}}},
    {"1099-S", {{{recipient}, {form1099S}}}},
    {"1099-SA", {{{recipient}, {form1099Sa}}}},
    {"3921", {{{recipient}, {form3921}}}},
    {"3922", {{{recipient}, {form3922}}}},
    {"5498", {{{recipient}, {form5498}}}},
    {"5498-ESA", {{{recipient}, {form5498Esa}}}},
    {"5498-SA", {{{recipient}, {form5498Sa}}}},
    {"W2", {{{formW2}}}},
    {"W2C", {{{formW2cFront}, {formW2cFigures, "Previous "}, {formW2cFigures, "Corrected "}}}},
    {"W2G", {{{formW2g}}}},
}};

bool validLayout(int layout)
{
    // Every lookup by number goes through this before indexing layouts or ImportSchemaTable.
    return layout >= 0 && layout < ImportLayoutCount;
}

} // namespace

// The names shown for the layouts; index i names layout i, so the order must match layouts.
const std::array<const char*, ImportLayoutCount> ImportSchemaTable = {
    "Clients",   "1098",     "1098-C", "1098-E", "1098-T",   "1099-A",   "1099-B",    "1099-C",
    "1099-CAP",  "1099-DIV", "1099-G", "1099-H", "1099-INT", "1099-LTC", "1099-MISC", "1099-OID",
    "1099-PATR", "1099-Q",   "1099-R", "1099-S", "1099-SA",  "3921",     "3922",      "5498",
    "5498-ESA",  "5498-SA",  "W-2",    "W-2C",   "W-2G",
};

QString ImportLayoutName(int layout)
{
    // An out-of-range number gives a null QString.
    return validLayout(layout) ? QString::fromLatin1(ImportSchemaTable[layout]) : QString();
}

int ImportLayoutOfName(const QString& name)
{
    // An exact, case-sensitive match on the shown name, giving -1 when none matches: "W-2" finds
    // 26 here, "W2" does not.
    for (int layout = 0; layout < ImportLayoutCount; ++layout)
        if (name == QLatin1String(ImportSchemaTable[layout]))
            return layout;
    return -1;
}

void BuildSchemaFields(int layout, QStringList& fields)
{
    // Cleared first, so a bad layout number leaves an empty list rather than the entries of a
    // layout built earlier.
    fields.clear();
    if (!validLayout(layout))
        return;
    const TLayout& definition = layouts[layout];
    // Each run in order, each caption after its run's prefix: the W-2C's "wages" in its second run
    // becomes "cPrevious wages".
    for (const TPart& part : definition.parts)
        for (const TSchemaField& field : part.fields)
            fields << SchemaEntry(QLatin1Char(field.code),
                                  QLatin1String(part.prefix) + QLatin1String(field.caption));
    // Client records end with pairs of text entries, "$State #1" and "$State #1 ID" through
    // "$State #50 ID", which are columns 30 to 129.
    for (int n = 1; n <= definition.statePairs; ++n) {
        const QString state = QStringLiteral("State #%1").arg(n);
        fields << SchemaEntry(QLatin1Char(FieldTypeCode::Text), state)
               << SchemaEntry(QLatin1Char(FieldTypeCode::Text), state + QStringLiteral(" ID"));
    }
}

QStringList BuildSchemaFields(int layout)
{
    // A convenience form that returns the list by value.
    QStringList fields;
    BuildSchemaFields(layout, fields);
    return fields;
}

QStringList ImportFieldNames(int layout)
{
    // The return field of each column, position for position with BuildSchemaFields; columns with
    // no field and every state pair column get an empty name, so the list is as long as
    // ImportFieldCount gives.
    QStringList names;
    if (!validLayout(layout))
        return names;
    const TLayout& definition = layouts[layout];
    for (const TPart& part : definition.parts)
        for (const TSchemaField& field : part.fields)
            names << QString::fromLatin1(field.field);
    for (int n = 0; n < 2 * definition.statePairs; ++n)
        names << QString();
    return names;
}

int ImportFieldCount(int layout)
{
    // Counts without building the entries: 2 × statePairs plus each run's size, e.g. 129 for
    // clients, 31 for the 1098 and 98 for the W-2C; an unknown layout gives 0, which
    // ReadImportRecord treats as never matching.
    if (!validLayout(layout))
        return 0;
    const TLayout& definition = layouts[layout];
    qsizetype count = 2 * definition.statePairs;
    for (const TPart& part : definition.parts)
        count += qsizetype(part.fields.size());
    return int(count);
}

int ClientIdField(int layout)
{
    // The 1-based column of the "$Client ID" entry, found by building the layout's entries and
    // searching them. indexOf gives -1 when the entry is absent, so the result is 0 for the W-2C,
    // whose runs hold no Client ID, and for an unknown layout; clients give 1, the 1098 31 and the
    // W-2 58.
    const QStringList fields = BuildSchemaFields(layout);
    return int(fields.indexOf(
               SchemaEntry(QLatin1Char(FieldTypeCode::Text), QStringLiteral("Client ID")))) +
           1;
}

QString ImportReaderName(int layout)
{
    // A null QString for an unknown layout, which SplitImportLine then puts into its first-line
    // error text.
    return validLayout(layout) ? QString::fromLatin1(layouts[layout].readerName) : QString();
}

int ImportLayoutOfFormName(const QString& formName)
{
    // The reverse of ImportReaderName: an exact match on the reader name, -1 when none matches;
    // "W2G" gives 28 but "W-2G" gives -1.
    for (int layout = 0; layout < ImportLayoutCount; ++layout)
        if (formName == QLatin1String(layouts[layout].readerName))
            return layout;
    return -1;
}

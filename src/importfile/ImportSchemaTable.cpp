#include "ImportSchemaTable.h"

#include "FieldTypeCode.h"

#include <span>

namespace {

struct TSchemaField
{
    char code;
    const char* caption;
    // The return field the main program reads the entry into; empty where the reader has
    // its own handling (the recipient block, the client id) or the type is not built yet.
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
constexpr TSchemaField apartmentNumber[] = {{'$', "Apartment number"}};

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

constexpr TSchemaField form1098[] = {
    {'$', "Account number"},
    {'d', "Occupancy date (from)"},
    {'d', "Occupancy date (to)"},
    {'#', "Payer shares"},
    {'#', "Payer percentage of maintenance paid"},
    {'$', "Description line 1"},
    {'$', "Description line 2"},
    {'$', "Description line 3"},
    {'$', "Description line 4"},
    {'c', "Mortgage interest received from payer"},
    {'c', "Points paid on purchase of principal residence"},
    {'c', "Refund of overpaid interest"},
    {'c', "Mortgage insurance premiums"},
    {'c', "Real estate taxes"},
    {'c', "Amortization"},
    {'c', "Capital reserve fund"},
    {'$', "Client ID"},
};

constexpr TSchemaField form1098C[] = {
    {'D', "Date of contribution"},
    {'$', "Make, model, and year"},
    {'$', "Vehicle ID number"},
    {'I', "Box 4a - Transaction indicator"},
    {'d', "Box 4b - Date of sale"},
    {'c', "Box 4c - Gross proceeds"},
    {'I', "Box 5a - Transfer after improvements indicator"},
    {'I', "Box 5b - Transfer below FMV indicator"},
    {'$', "Box 5c - Description of improvements"},
    {'I', "Box 6a - Goods or services indicator"},
    {'c', "Box 6b - Value of goods and services"},
    {'I', "Box 6c - Intangible religious benefits indicator"},
    {'$', "Box 6c - Description of goods and services"},
    {'I', "Box 7 - Deduction $500 or less indicator"},
    {'$', "Client ID"},
};

constexpr TSchemaField form1098E[] = {
    {'$', "Account number"},
    {'c', "Box 1 - Student loan interest received"},
    {'I', "Box 2 - Loan origination fees indicator"},
    {'$', "Client ID"},
};

constexpr TSchemaField form1098T[] = {
    {'$', "Service Provider (Account)"},
    {'c', "Box 1 - Payments received"},
    {'c', "Box 2 - Amounts billed"},
    {'I', "Box 3 - Reporting method indicator"},
    {'c', "Box 4 - Prior year adjustments"},
    {'c', "Box 5 - Scholarships or grants"},
    {'c', "Box 6 - Adjustments to scholarships or grants"},
    {'I', "Box 7 - Academic period indicator"},
    {'I', "Box 8 - Half-time student indicator"},
    {'I', "Box 9 - Graduate student indicator"},
    {'c', "Box 10 - Reimbursements/Refunds"},
    {'$', "Client ID"},
};

constexpr TSchemaField form1099A[] = {
    {'$', "Account number"},
    {'D', "Date of lender's acquisition"},
    {'I', "Box 5 - Liability indicator"},
    {'$', "Description of property line 1"},
    {'$', "Description of property line 2"},
    {'c', "Balance of principal outstanding"},
    {'c', "FMV of property"},
    {'$', "Client ID"},
};

constexpr TSchemaField form1099B[] = {
    {'$', "Account number"},
    {'I', "2nd TIN indicator"},
    {'$', "Corporate information line 1"},
    {'$', "Corporate information line 2"},
    {'d', "Date of sale"},
    {'$', "CUSIP number"},
    {'c', "Stocks and bonds"},
    {'I', "Gross proceeds indicator"},
    {'I', "Gross proceeds less commissions indicator"},
    {'c', "Bartering"},
    {'c', "Federal income tax withheld"},
    {'w', "Number of shares exchanged"},
    {'$', "Classes of stock exchanged"},
    {'$', "Description"},
    {'C', "P/L realized in 2010"},
    {'C', "Unrealized P/L - 12/31/2009"},
    {'C', "Unrealized P/L - 12/31/2010"},
    {'C', "Aggregate P/L"},
    {'I', "Box 12 - Loss indicator"},
    {'$', "Client ID"},
};

constexpr TSchemaField form1099C[] = {
    {'$', "Account number"},
    {'D', "Date canceled"},
    {'I', "Bankruptcy indicator"},
    {'I', "Personally liable indicator"},
    {'$', "Description line 1"},
    {'$', "Description line 2"},
    {'$', "Description line 3"},
    {'c', "Amount of debt canceled"},
    {'c', "Interest"},
    {'c', "FMV of property"},
    {'$', "Client ID"},
};

constexpr TSchemaField form1099Cap[] = {
    {'$', "Account number"},
    {'D', "Date of sale or exchange"},
    {'c', "Aggregate amount received"},
    {'w', "Number of shares exchanged"},
    {'$', "Classes of stock exchanged"},
    {'$', "Client ID"},
};

constexpr TSchemaField form1099Div[] = {
    {'$', "Account number"},
    {'$', "CFSP Reporting State"},
    {'I', "2nd TIN indicator"},
    {'c', "Total ordinary dividends"},
    {'c', "Qualified dividends"},
    {'c', "Total capital gain distributions"},
    {'c', "Unrecaptured Section 1250 gain"},
    {'c', "Section 1202 gain"},
    {'c', "Collectibles (28%) gain"},
    {'c', "Nondividend distributions"},
    {'c', "Federal income tax withheld"},
    {'c', "Investment expenses"},
    {'c', "Foreign tax paid"},
    {'$', "Foreign country or US possession"},
    {'c', "Cash liquidation distributions"},
    {'c', "Noncash liquidation distributions"},
    {'$', "Client ID"},
};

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

constexpr TSchemaField form1099Oid[] = {
    {'$', "Account number"},
    {'$', "CFSP Reporting State"},
    {'$', "Description line 1"},
    {'$', "Description line 2"},
    {'I', "2nd TIN indicator"},
    {'c', "OID for 2010"},
    {'c', "Other periodic interest"},
    {'c', "Early withdrawal penalty"},
    {'c', "Federal income tax withheld"},
    {'c', "OID on US Treasury obligations"},
    {'c', "Investment expenses"},
    {'$', "Client ID"},
};

constexpr TSchemaField form1099Patr[] = {
    {'$', "Account number"},
    {'$', "CFSP Reporting State"},
    {'I', "2nd TIN indicator"},
    {'c', "Patronage dividends"},
    {'c', "Nonpatronage distributions"},
    {'c', "Per-unit retain allocations"},
    {'c', "Federal income tax withheld"},
    {'c', "Redemption of nonqualified notices and retain allocations"},
    {'c', "Domestic production activities deduction"},
    {'c', "Investment credit"},
    {'c', "Work opportunity credit"},
    {'c', "Patron's AMT adjustment"},
    {'c', "Box 10 amount"},
    {'$', "Box 10 type"},
    {'$', "Client ID"},
};

constexpr TSchemaField form1099Q[] = {
    {'$', "Account number"},
    {'c', "Box 1 - Gross distribution"},
    {'c', "Box 2 - Earnings"},
    {'c', "Box 3 - Basis"},
    {'I', "Box 4 - Trustee-to-trustee transfer indicator"},
    {'I', "Box 5 - Private indicator"},
    {'I', "Box 5 - State indicator"},
    {'I', "Box 5 - Coverdell ESA indicator"},
    {'I', "Box 6 - Recipient is NOT the designated beneficiary indicator"},
    {'c', "FMV of the Coverdell ESA as of 12/31/2010"},
    {'$', "Distribution code"},
    {'$', "Client ID"},
};

constexpr TSchemaField form1099R[] = {
    {'$', "Account number"},
    {'$', "CFSP Reporting State"},
    {'I', "IRA/SEP/SIMPLE indicator"},
    {'$', "Distribution code"},
    {'I', "Taxable amount not determined indicator"},
    {'I', "Total distribution indicator"},
    {'c', "Gross distribution"},
    {'c', "Taxable amount"},
    {'c', "Capital gain"},
    {'c', "Federal income tax withheld"},
    {'c', "Employee contributions"},
    {'c', "Net unrealized appreciation"},
    {'c', "Other amount"},
    {'#', "Other %"},
    {'#', "Your percentage of total distribution"},
    {'c', "Total employee contributions"},
    {'y', "First year of designated Roth contribution"},
    {'$', "State 1"},
    {'c', "State 1 tax withheld"},
    {'c', "State 1 distribution"},
    {'c', "Locality 1 tax withheld"},
    {'c', "Locality 1 distribution"},
    {'$', "Name of locality 1"},
    {'$', "State 2"},
    {'c', "State 2 tax withheld"},
    {'c', "State 2 distribution"},
    {'c', "Locality 2 tax withheld"},
    {'c', "Locality 2 distribution"},
    {'$', "Name of locality 2"},
    {'$', "Client ID"},
};

constexpr TSchemaField form1099S[] = {
    {'$', "Account number"},
    {'D', "Closing date"},
    {'I', "Property or services indicator"},
    {'$', "Description of property line 1"},
    {'$', "Description of property line 2"},
    {'$', "Description of property line 3"},
    {'$', "Description of property line 4"},
    {'c', "Gross proceeds"},
    {'c', "Buyer's part of real estate tax"},
    {'$', "Client ID"},
};

constexpr TSchemaField form1099Sa[] = {
    {'$', "Account number"},
    {'c', "Gross distribution"},
    {'c', "Earnings on excess contributions"},
    {'$', "Distribution code"},
    {'c', "FMV on date of death"},
    {'I', "Box 5 - HSA indicator"},
    {'I', "Box 5 - Archer MSA indicator"},
    {'I', "Box 5 - MA MSA indicator"},
    {'$', "Client ID"},
};

constexpr TSchemaField form3921[] = {
    {'$', "Account number"},
    {'d', "Date option granted"},
    {'d', "Date option exercised"},
    {'c', "Price per share"},
    {'c', "FMV per share"},
    {'#', "Number of shares"},
    {'$', "Other information line 1"},
    {'$', "Other information line 2"},
    {'$', "Other information line 3"},
    {'$', "Other information line 4"},
    {'I', "Do not print indicator"},
    {'$', "Client ID"},
};

constexpr TSchemaField form3922[] = {
    {'$', "Account number"},
    {'d', "Date option granted"},
    {'d', "Date option exercised"},
    {'c', "FMV per share on grant date"},
    {'c', "FMV per share on exercise date"},
    {'c', "Exercise price paid per share"},
    {'#', "Number of shares transferred"},
    {'d', "Date legal title transferred"},
    {'c', "Exercise price per share determined"},
    {'I', "Do not print indicator"},
    {'$', "Client ID"},
};

constexpr TSchemaField form5498[] = {
    {'$', "Account number"},
    {'$', "CFSP Reporting State"},
    {'c', "Box 1 - IRA contributions"},
    {'c', "Box 2 - Rollover contributions"},
    {'c', "Box 3 - Roth IRA conversion amount"},
    {'c', "Box 4 - Recharacterized contributions"},
    {'c', "Box 5 - FMV of account"},
    {'c', "Box 6 - Life insurance cost"},
    {'I', "Box 7 - IRA Indicator"},
    {'I', "Box 7 - SEP Indicator"},
    {'I', "Box 7 - SIMPLE Indicator"},
    {'I', "Box 7 - Roth IRA Indicator"},
    {'c', "Box 8 - SEP contributions"},
    {'c', "Box 9 - SIMPLE contributions"},
    {'c', "Box 10 - Roth IRA contributions"},
    {'I', "Box 11 - RMD Indicator for 2011"},
    {'d', "Box 12a - RMD date"},
    {'c', "Box 12b - RMD amount"},
    {'c', "Box 13a - Postponed contribution"},
    {'y', "Box 13b - Year"},
    {'$', "Box 13c - Code"},
    {'c', "Box 14a - Repayments"},
    {'$', "Box 14b - Code"},
    {'$', "Client ID"},
};

constexpr TSchemaField form5498Esa[] = {
    {'$', "Account number"},
    {'c', "Box 1 - Coverdell ESA contributions"},
    {'c', "Box 2 - Rollover contributions"},
    {'$', "Client ID"},
};

constexpr TSchemaField form5498Sa[] = {
    {'$', "Account number"},
    {'c', "Box 1 - Employee Archer MSA contributions"},
    {'c', "Box 2 - Total contributions made in 2010"},
    {'c', "Box 3 - Total HSA or Archer MSA contributions made in 2011 for 2010"},
    {'c', "Box 4 - Rollover contributions"},
    {'c', "Box 5 - FMV of HSA, Archer MSA, or MA MSA"},
    {'I', "Box 6 - HSA indicator"},
    {'I', "Box 6 - Archer MSA indicator"},
    {'I', "Box 6 - MA MSA indicator"},
    {'$', "Client ID"},
};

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
    {'$', "Transaction Number"},
    {'c', "Gross winnings"},
    {'c', "Federal income tax withheld"},
    {'g', "Type of wager code (1-9)"},
    {'c', "Amount of wager"},
    {'D', "Date won"},
    {'$', "Race"},
    {'c', "Winnings from identical wagers"},
    {'$', "Cashier"},
    {'$', "Window"},
    {'$', "First ID"},
    {'$', "Second ID"},
    {'$', "Reporting state"},
    {'c', "State income tax withheld"},
    {'$', "Client ID"},
};

// A run of fields one after the other in a layout, each caption after the run's prefix.
struct TPart
{
    Fields fields;
    const char* prefix = "";
};

// A layout is up to four runs of fields, then, for clients, the pairs of state and state id.
struct TLayout
{
    const char* readerName;
    std::array<TPart, 4> parts;
    int statePairs = 0;
};

constexpr Fields recipient{recipientBlock};
constexpr Fields recipientToForeignCity = recipient.first(recipientBeforeApartment);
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
    return layout >= 0 && layout < ImportLayoutCount;
}

} // namespace

const std::array<const char*, ImportLayoutCount> ImportSchemaTable = {
    "Clients",   "1098",     "1098-C", "1098-E", "1098-T",   "1099-A",   "1099-B",    "1099-C",
    "1099-CAP",  "1099-DIV", "1099-G", "1099-H", "1099-INT", "1099-LTC", "1099-MISC", "1099-OID",
    "1099-PATR", "1099-Q",   "1099-R", "1099-S", "1099-SA",  "3921",     "3922",      "5498",
    "5498-ESA",  "5498-SA",  "W-2",    "W-2C",   "W-2G",
};

QString ImportLayoutName(int layout)
{
    return validLayout(layout) ? QString::fromLatin1(ImportSchemaTable[layout]) : QString();
}

int ImportLayoutOfName(const QString& name)
{
    for (int layout = 0; layout < ImportLayoutCount; ++layout)
        if (name == QLatin1String(ImportSchemaTable[layout]))
            return layout;
    return -1;
}

void BuildSchemaFields(int layout, QStringList& fields)
{
    fields.clear();
    if (!validLayout(layout))
        return;
    const TLayout& definition = layouts[layout];
    for (const TPart& part : definition.parts)
        for (const TSchemaField& field : part.fields)
            fields << SchemaEntry(QLatin1Char(field.code),
                                  QLatin1String(part.prefix) + QLatin1String(field.caption));
    for (int n = 1; n <= definition.statePairs; ++n) {
        const QString state = QStringLiteral("State #%1").arg(n);
        fields << SchemaEntry(QLatin1Char(FieldTypeCode::Text), state)
               << SchemaEntry(QLatin1Char(FieldTypeCode::Text), state + QStringLiteral(" ID"));
    }
}

QStringList BuildSchemaFields(int layout)
{
    QStringList fields;
    BuildSchemaFields(layout, fields);
    return fields;
}

QStringList ImportFieldNames(int layout)
{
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
    const QStringList fields = BuildSchemaFields(layout);
    return int(fields.indexOf(
               SchemaEntry(QLatin1Char(FieldTypeCode::Text), QStringLiteral("Client ID")))) +
           1;
}

QString ImportReaderName(int layout)
{
    return validLayout(layout) ? QString::fromLatin1(layouts[layout].readerName) : QString();
}

int ImportLayoutOfFormName(const QString& formName)
{
    for (int layout = 0; layout < ImportLayoutCount; ++layout)
        if (formName == QLatin1String(layouts[layout].readerName))
            return layout;
    return -1;
}

/*
 * Defines the Client table and names its per-form password columns. DefineTable lists the client's
 * fixed fields, then appends one text password column per suffix from FormPasswordFields, then the
 * two memo fields. The suffix array therefore decides both the names and the order of those
 * columns in the table. FormPasswordField maps a form type index to one of these names, taking the
 * last character of the form's table code, except for the two wage forms, which have names of
 * their own.
 */
#include "ClientTable.h"

#include "TableFields.h"
#include "core/FormTypeTable.h"

using namespace TableFields;

namespace {
// Suffixes of the per-form password columns, in the order of the table.
constexpr const char* FormPasswordSuffixes[] = {
    "3", "X", "2", "8", "4", "B", "5", "P", "1", "F", "J", "6", "T",  "A",   "D",
    "7", "Q", "9", "S", "M", "L", "V", "K", "N", "Z", "U", "W", "W2", "W2C",
};
} // namespace

// Builds each name by putting "Password" before a suffix, in array order: "3" gives Password3 and
// "W2C" gives PasswordW2C. There is one name for each suffix in the array.
QStringList Client_f::FormPasswordFields()
{
    QStringList fields;
    for (const char* suffix : FormPasswordSuffixes)
        fields << QStringLiteral("Password") + QString::fromLatin1(suffix);
    return fields;
}

// The name is derived, not looked up in FormPasswordFields. A single-character result names a
// listed column only when the code's last character is one of the one-character suffixes.
QString Client_f::FormPasswordField(int formTypeIndex)
{
    // An index below zero, or at or above ReturnTypeCount, yields an empty string rather than a
    // column name.
    if (formTypeIndex < 0 || formTypeIndex >= ReturnTypeCount)
        return QString();
    // The W-2 code ends in "2" like the 1098-E code, so the wage forms have columns of their own.
    if (formTypeIndex == ftW2)
        return QStringLiteral("PasswordW2");
    if (formTypeIndex == ftW2C)
        return QStringLiteral("PasswordW2C");
    // Only the code's last character is used, so a code ending in "X" gives PasswordX. Any two
    // other forms whose codes end alike share one column.
    return QStringLiteral("Password") + FormTypeTableCode(formTypeIndex).right(1);
}

TableDef Client_f::DefineTable()
{
    // The fixed fields come first, in the order shown, ending with the deletion password. The
    // primary index is on Id, and Name1 and TIN each have a caseless index.
    TableDef table{QStringLiteral("Client"),
                   {
                       text("Id", 8),
                       text("SourceId", 8),
                       boolean("CorrectedReturns"),
                       text("TaxYear", 4),
                       boolean("CFSP"),
                       boolean("FinalReturn"),
                       text("Name1", 40),
                       text("Name2", 40),
                       text("Street1", 40),
                       text("Street2", 40),
                       text("Street3", 40),
                       text("City", 25),
                       text("State", 2),
                       text("Zip", 5),
                       text("ZipExt", 4),
                       boolean("Foreign"),
                       boolean("CorrectedAddress"),
                       boolean("TransferAgent"),
                       text("CorporateName1", 40),
                       text("CorporateName2", 40),
                       text("CorporateStreet1", 40),
                       text("CorporateStreet2", 40),
                       text("CorporateStreet3", 40),
                       text("CorporateCity", 25),
                       text("CorporateState", 2),
                       text("CorporateZip", 5),
                       text("CorporateZipExt", 4),
                       boolean("CorporateForeign"),
                       boolean("CorporateTransferAgent"),
                       boolean("CorporateApplies"),
                       text("NameControl", 4),
                       text("TINType", 3),
                       text("TIN", 9),
                       text("RTN", 13),
                       text("OfficeCode", 4),
                       text("Telephone", 15),
                       text("Contact", 20),
                       text("TelephoneForQuestions", 15),
                       text("ContactForQuestions", 20),
                       boolean("PrintTelephone"),
                       boolean("PrintContact"),
                       text("Fax", 15),
                       text("EMail", 30),
                       text("W2TypeOfEmployer", 1),
                       boolean("W2ComputeFICA"),
                       text("W2EstablishmentNumber", 4),
                       boolean("W2SetControl"),
                       boolean("W2SuppressFullName"),
                       boolean("W3ThirdPartySickPayPayer"),
                       currency("W3ThirdPartySickPayWH"),
                       text("W3OtherEIN", 9),
                       floating("T98TotalShares"),
                       currency("T98Amortization"),
                       currency("T98MortgageInterest"),
                       currency("T98RealEstateTaxes"),
                       currency("T98CapitalReserve"),
                       boolean("T98SuppressApartment"),
                       boolean("T98PrintOwnership"),
                       boolean("SuppressInstructionsA"),
                       text("MMREFAgentIndicator", 1),
                       text("MMREFAgentEIN", 9),
                       text("MMREFAgentForEIN", 9),
                       boolean("MMREFTermBusiness"),
                       text("MMREFTaxCode", 1),
                       text("MMREFForeignState", 23),
                       text("MMREFPostalCode", 15),
                       text("MMREFCountryCode", 2),
                       text(DeletionPasswordField, PasswordFieldSize),
                   },
                   {primaryIndex("CLIENT", {"Id"}), caselessIndex("IX_NAME", {"Name1"}),
                    caselessIndex("IX_TIN", {"TIN"})}};
    // These are appended after the brace list because their names come from FormPasswordFields.
    // Each is a text field PasswordFieldSize wide, like the deletion password, and they are placed
    // in suffix order right after it.
    for (const QString& field : FormPasswordFields())
        table.fields.push_back({field, FieldType::Text, PasswordFieldSize});
    // The two memo fields go in last, after every password column, so reordering or adding
    // suffixes never moves them ahead of those columns.
    table.fields.push_back(memo("Notes", 128));
    table.fields.push_back(memo("1098TInstructions", 128));
    return table;
}

/*
 * Builds one client's W-2c table with its own front instead of the common one. That front holds
 * employee identity and address fields, with the previously reported first name, middle initial
 * and last name beside the current ones. correctionBlock then produces two 40-field blocks from
 * one layout, "P" first and then "C", which go between that front and the back that returnTable
 * appends. The indexes are W-2c specific, on SSN, State, ZIP and name.
 */
#include "FormW2cTable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

namespace {

// The previously reported (prefix "P") and the correct ("C") values share one layout of 40
// fields: boxes 1 to 11, box 12 pairs, box 13 marks, box 14 lines, then two states.
std::vector<FieldDef> correctionBlock(QChar side)
{
    // The order of the pushes is the column order of the block.
    std::vector<FieldDef> fields;
    // Prefixes every name with side, so side 'P' and "Wages" give "PWages". size stays 0 for the
    // non-text types.
    const auto add = [&fields, side](const QString& name, FieldType type, int size = 0) {
        fields.push_back({side + name, type, size});
    };
    // PairedBoxes has 11 entries, so this adds 11 currency fields.
    for (const char* amount : W2C_f::PairedBoxes)
        add(QString::fromLatin1(amount), FieldType::Currency);
    // Four box-12 pairs, each a 2-character code and then its amount, give 8 fields: B12Code1,
    // B12Amt1, … B12Amt4.
    for (int pair = 1; pair <= 4; ++pair) {
        add(QStringLiteral("B12Code%1").arg(pair), FieldType::Text, 2);
        add(QStringLiteral("B12Amt%1").arg(pair), FieldType::Currency);
    }
    for (const char* mark : {"STA", "RET", "TPS"})
        add(QString::fromLatin1(mark), FieldType::Boolean);
    for (int line = 1; line <= 4; ++line)
        add(QStringLiteral("B14Line%1").arg(line), FieldType::Text, 15);
    // Each state adds 7 fields, 14 for both. For example, state 2 yields State2, State2ID,
    // State2Wages, State2Tax, Local2Wages, Local2Tax and Local2. With 11 + 8 + 3 + 4 + 14 this
    // gives the 40.
    for (int state = 1; state <= 2; ++state) {
        add(QStringLiteral("State%1").arg(state), FieldType::Text, 2);
        add(QStringLiteral("State%1ID").arg(state), FieldType::Text, 15);
        add(QStringLiteral("State%1Wages").arg(state), FieldType::Currency);
        add(QStringLiteral("State%1Tax").arg(state), FieldType::Currency);
        add(QStringLiteral("Local%1Wages").arg(state), FieldType::Currency);
        add(QStringLiteral("Local%1Tax").arg(state), FieldType::Currency);
        add(QStringLiteral("Local%1").arg(state), FieldType::Text, 10);
    }
    return fields;
}

} // namespace

TableDef W2C_f::DefineTable(const QString& clientId)
{
    // The last name is cut to 16 characters on the form, while the previously reported one
    // keeps its suffix and all 20.
    std::vector<FieldDef> fields{
        boolean("Void"),          boolean("Printed"),
        boolean("Summary"),       boolean("Mag"),
        smallInt("Year"),         text("SSN", 9),
        text("FirstName", 15),    text("PFirstName", 15),
        text("MiddleInitial", 1), text("PMiddleInitial", 1),
        text("LastName", 16),     text("PLastName", 20),
        text("Suffix", 3),        text("Street", 34),
        text("Street2", 34),      text("City", 17),
        text("State", 2),         text("Zip", 5),
        text("ZipExt", 4),        boolean("Foreign"),
        text("ForeignState", 18), text("ForeignPostalCode", 10),
        text("CountryCode", 2),   text("IncorrectSSN", 9),
    };
    // P is appended before C. The table then has 2 + 24 + 80 + 6 = 112 columns: Id and Counter,
    // this front, both blocks and the back.
    for (QChar side : {u'P', u'C'}) {
        std::vector<FieldDef> block = correctionBlock(side);
        fields.insert(fields.end(), block.begin(), block.end());
    }
    // FrontKind::Own keeps returnTable from adding the common front. The indexes use SSN and the
    // front's own name fields, not TIN or Name1.
    return ReturnRecord::returnTable(
        TableCode, clientId, {.kind = ReturnRecord::FrontKind::Own}, std::move(fields),
        {
            primaryIndex("IX_DEFAULT", {"Counter"}),
            caselessIndex("IX_TIN", {"SSN"}),
            caselessIndex("IX_STATE", {"State", "LastName", "FirstName", "MiddleInitial"}),
            caselessIndex("IX_NAME", {"LastName", "FirstName", "MiddleInitial"}),
            caselessIndex("IX_ZIP", {"Zip", "ZipExt", "LastName", "FirstName", "MiddleInitial"}),
        });
}

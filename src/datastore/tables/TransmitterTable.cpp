/*
 * Builds the global Transmitter table. It holds a transmitter and company block, a contact, and a
 * submitter block of at most 57-character names, plus a 240-size memo for notes.
 */
#include "TransmitterTable.h"

#include "TableFields.h"

using namespace TableFields;

TableDef Transmitter_f::DefineTable()
{
    // Unlike the other global tables, this one has neither Id nor Counter, so it has no
    // auto-increment column. The Zip fields are 9 characters, holding ZIP and extension in one,
    // instead of the 5 + 4 split of the return tables. PreferredMethod and PreparerCode are single
    // characters.
    return {QStringLiteral("Transmitter"),
            {
                text("TIN", 9),
                text("TCC", 5),
                boolean("ForeignEntity"),
                text("Name1", 35),
                text("Name2", 35),
                text("Address", 35),
                text("City", 22),
                text("State", 2),
                text("Province", 2),
                text("Country", 2),
                text("Zip", 9),
                text("CompanyName1", 35),
                text("CompanyName2", 35),
                text("CompanyAddress", 35),
                text("CompanyCity", 22),
                text("CompanyState", 2),
                text("CompanyZip", 9),
                text("ContactName", 20),
                text("ContactTelephone", 15),
                text("ContactEmail", 35),
                text("EIN", 9),
                text("PIN", 8),
                text("SubmitterName", 57),
                text("SubmitterDeliveryAddress", 22),
                text("SubmitterLocationAddress", 22),
                text("SubmitterCity", 22),
                text("SubmitterState", 2),
                text("SubmitterZip", 9),
                text("SubmitterContact", 27),
                text("SubmitterTelephone", 15),
                text("SubmitterEmail", 40),
                text("SubmitterFax", 10),
                text("PreferredMethod", 1),
                text("PreparerCode", 1),
                memo("Notes", 240),
            },
            // Not unique, and so no primary index: one row is used, keyed by nothing.
            {caselessIndex("TRANSMITTER", {"TIN"})}};
}

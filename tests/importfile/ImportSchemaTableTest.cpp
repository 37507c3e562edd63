/*
 * Tests the import schema table: the field entries each layout builds, their count, where the
 * client id field sits, the recipient block the form layouts share, sample entries, and the
 * lookups between layout names, form-type names and entry-window form names. An entry is a type
 * code character followed by its caption.
 */
#include "importfile/ImportSchemaTable.h"

#include "core/FormTypeTable.h"
#include "forms/FormDescriptor.h"
#include "importfile/FieldTypeCode.h"
#include "support/TestEnvironment.h"

#include <QSet>

namespace {

TEST(ImportSchemaTable, EachLayoutHasItsNumberOfFields)
{
    // One count for each of the 29 layouts, checked both against the built list and against
    // ImportFieldCount.
    const int expected[ImportLayoutCount] = {129, 31, 28, 17, 25, 21, 33, 24, 19, 30,
                                             27,  28, 27, 30, 37, 25, 28, 25, 43, 23,
                                             22,  25, 24, 37, 17, 23, 58, 98, 26};
    for (int layout = 0; layout < ImportLayoutCount; ++layout) {
        EXPECT_EQ(expected[layout], BuildSchemaFields(layout).size()) << ImportSchemaTable[layout];
        EXPECT_EQ(expected[layout], ImportFieldCount(layout)) << ImportSchemaTable[layout];
    }
}

TEST(ImportSchemaTable, AnIndexOutsideTheTableGivesNoFields)
{
    // An index outside the table clears the list passed in and gives zero counts, a zero client id
    // field and an empty name.
    for (int layout : {-1, ImportLayoutCount, ImportLayoutCount + 1}) {
        QStringList fields = {QStringLiteral("left over")};
        BuildSchemaFields(layout, fields);
        EXPECT_TRUE(fields.isEmpty()) << layout;
        EXPECT_EQ(0, ImportFieldCount(layout)) << layout;
        EXPECT_EQ(0, ClientIdField(layout)) << layout;
        EXPECT_TRUE(ImportLayoutName(layout).isEmpty()) << layout;
    }
}

TEST(ImportSchemaTable, EveryEntryHasAKnownCodeAndACaptionUniqueInItsLayout)
{
    QSet<QChar> used;
    for (int layout = 0; layout < ImportLayoutCount; ++layout) {
        QSet<QString> captions;
        for (const QString& entry : BuildSchemaFields(layout)) {
            EXPECT_TRUE(IsFieldTypeCode(FieldTypeCodeOf(entry))) << entry;
            const QString caption = FieldCaptionOf(entry);
            EXPECT_FALSE(caption.trimmed().isEmpty()) << ImportSchemaTable[layout];
            EXPECT_FALSE(captions.contains(caption))
                << ImportSchemaTable[layout] << ": " << caption;
            captions.insert(caption);
            used.insert(FieldTypeCodeOf(entry));
        }
    }
    // Every code serves some field, so none of them is dead.
    for (QChar code : FieldTypeCodes())
        EXPECT_TRUE(used.contains(code)) << QString(code);
}

// ClientIdField is one-based: 1 for the clients layout, the field count for a return layout whose
// last field is the client id, and 0 for the W-2c, which has none.
TEST(ImportSchemaTable, TheClientIdIsFirstForClientsLastForReturnsAndAbsentFromTheW2c)
{
    const QString clientId = QStringLiteral("$Client ID");
    for (int layout = 0; layout < ImportLayoutCount; ++layout) {
        const QStringList fields = BuildSchemaFields(layout);
        if (layout == ImportLayoutClients) {
            EXPECT_EQ(1, ClientIdField(layout));
            EXPECT_EQ(clientId, fields.first());
        } else if (layout == ImportLayoutW2C) {
            EXPECT_EQ(0, ClientIdField(layout));
            EXPECT_FALSE(fields.contains(clientId));
        } else {
            EXPECT_EQ(fields.size(), ClientIdField(layout)) << ImportSchemaTable[layout];
            EXPECT_EQ(clientId, fields.last()) << ImportSchemaTable[layout];
        }
    }
}

TEST(ImportSchemaTable, LayoutsSharingTheRecipientBlockBeginWithIt)
{
    // The first 13 fields of layout 2 serve as the shared block, ending with the taxpayer id at
    // index 11 and one more field after it.
    const QStringList block = BuildSchemaFields(2).mid(0, 13);
    EXPECT_EQ(QStringLiteral("$Name line 1"), block.first());
    EXPECT_EQ(QStringLiteral("NTaxpayer id"), block.at(11));
    for (int layout = 2; layout <= 25; ++layout) {
        if (layout == 13)
            continue; // the 1099-LTC names its policyholder
        EXPECT_EQ(block, BuildSchemaFields(layout).mid(0, 13)) << ImportSchemaTable[layout];
    }
    // The 1098 layout carries an apartment number at index 10; taking it out leaves exactly the
    // shared block.
    QStringList form1098 = BuildSchemaFields(1).mid(0, 14);
    EXPECT_EQ(QStringLiteral("$Apartment number"), form1098.takeAt(10));
    EXPECT_EQ(block, form1098);
}

TEST(ImportSchemaTable, SampleEntriesOfEachFamily)
{
    struct Case
    {
        int layout;
        int position;
        const char* entry;
    };
    const Case cases[] = {
        {0, 2, "$Name line 1"},
        {0, 22, "eType of employer"},
        {0, 29, "$Other EIN used this year"},
        {0, 30, "$State #1"},
        {0, 31, "$State #1 ID"},
        {0, 128, "$State #50"},
        {0, 129, "$State #50 ID"},
        {1, 16, "dOccupancy date (from)"},
        {1, 18, "#Payer shares"},
        {2, 14, "DDate of contribution"},
        {2, 27, "IBox 7 - Deduction $500 or less indicator"},
        {6, 25, "wNumber of shares exchanged"},
        {6, 28, "CP/L realized in 2010"},
        {9, 22, "cCollectibles (28%) gain"},
        {11, 27, "cDecember payments"},
        {13, 12, "NPolicyholder's taxpayer ID"},
        {13, 19, "nInsured's social security number"},
        {13, 29, "dDate certified"},
        {14, 24, "cNonemployee compensation"},
        {18, 30, "yFirst year of designated Roth contribution"},
        {21, 19, "#Number of shares"},
        {23, 16, "cBox 1 - IRA contributions"},
        {23, 33, "yBox 13b - Year"},
        {25, 17, "cBox 3 - Total HSA or Archer MSA contributions made in 2011 for 2010"},
        {26, 1, "$File (Control) number"},
        {26, 13, "uUSPS Delivery Point"},
        {26, 18, "nSocial security number"},
        {26, 57, "$Locality 2 type"},
        {27, 1, "YYear corrected"},
        {27, 19, "nCorrect SSN"},
        {27, 20, "NIncorrect SSN"},
        {27, 21, "IPrevious statutory employee indicator"},
        {27, 47, "$Previous State 1 ID"},
        {27, 59, "cPrevious Local 2 income tax"},
        {27, 60, "ICorrected statutory employee indicator"},
        {27, 98, "cCorrected Local 2 income tax"},
        {28, 3, "$Street address"},
        {28, 15, "gType of wager code (1-9)"},
        {28, 17, "DDate won"},
    };
    // Positions are one-based, so the entry is read at position - 1 after the bound is asserted.
    for (const Case& c : cases) {
        const QStringList fields = BuildSchemaFields(c.layout);
        ASSERT_LE(c.position, fields.size()) << c.entry;
        EXPECT_EQ(QString::fromLatin1(c.entry), fields.at(c.position - 1))
            << ImportSchemaTable[c.layout] << " field " << c.position;
    }
}

TEST(ImportSchemaTable, NamesInTheOrderOfTheTaxFormChoice)
{
    EXPECT_EQ(QStringLiteral("Clients"), ImportLayoutName(0));
    EXPECT_EQ(QStringLiteral("1099-MISC"), ImportLayoutName(14));
    EXPECT_EQ(QStringLiteral("W-2C"), ImportLayoutName(ImportLayoutW2C));
    EXPECT_EQ(QStringLiteral("W-2G"), ImportLayoutName(28));
    for (int layout = 0; layout < ImportLayoutCount; ++layout)
        EXPECT_EQ(layout, ImportLayoutOfName(ImportLayoutName(layout)));
    EXPECT_EQ(-1, ImportLayoutOfName(QStringLiteral("W2")));
}

// Each return type's layout carries the form-type table's name, and its entry window finds it
// under the window's own form name.
TEST(ImportSchemaTable, EveryReturnTypeFindsItsLayout)
{
    QSet<int> found;
    // Each return type's name finds a layout past the clients layout, the same one its form name
    // finds; the set size then proves no two types share a layout.
    for (int formType = 0; formType < ReturnTypeCount; ++formType) {
        const int layout = ImportLayoutOfName(FormTypeName(formType));
        ASSERT_GT(layout, ImportLayoutClients) << FormTypeName(formType);
        EXPECT_EQ(layout, ImportLayoutOfFormName(FormNameOf(formType))) << FormNameOf(formType);
        EXPECT_EQ(FormNameOf(formType), ImportReaderName(layout));
        found.insert(layout);
    }
    EXPECT_EQ(ReturnTypeCount, found.size());
    EXPECT_EQ(ImportLayoutClients, ImportLayoutOfFormName(QStringLiteral("CLIENT")));
    EXPECT_EQ(-1, ImportLayoutOfFormName(QStringLiteral("W-2")));
}

} // namespace

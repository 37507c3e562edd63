/*
 * Checks the form type table's lookups by index, name and table code, then walks every row below
 * ReturnTypeCount to check rules that hold for the whole table: each row's table code equals its
 * prior table code, no table code repeats, and TIN matching is "1" for all rows except the four
 * listed below.
 */
#include "core/FormTypeTable.h"
#include "support/TestEnvironment.h"

#include <set>

namespace {

TEST(FormTypeTable, RowsAndLookups)
{
    EXPECT_EQ(QStringLiteral("1099-MISC"), FormTypeName(ftMISC));
    EXPECT_EQ(QStringLiteral("T00A"), FormTypeTableCode(ftMISC));
    EXPECT_EQ(QStringLiteral("T009"), FormTypeTableCode(ftR));
    EXPECT_EQ(QStringLiteral("T0W2"), FormTypeTableCode(ftW2));
    EXPECT_EQ(QStringLiteral("TW2C"), FormTypeTableCode(ftW2C));
    EXPECT_EQ(QStringLiteral("W-2G"), FormTypeName(ftW2G));
    EXPECT_EQ(QStringLiteral("1096"), FormTypeName(ft1096));
    EXPECT_EQ(QString(), FormTypeTableCode(ftW3));
    // An index past the table, like a form type with no table code, yields an empty string rather
    // than failing.
    EXPECT_EQ(QString(), FormTypeName(30));
    EXPECT_EQ(ft5498ESA, FormTypeIndexOfName(QStringLiteral("5498-ESA")));
    // Name lookup is exact, so "W2" without the dash finds no row and gives -1, as an empty code
    // does below.
    EXPECT_EQ(-1, FormTypeIndexOfName(QStringLiteral("W2")));
    EXPECT_EQ(ftSA, FormTypeIndexOfTableCode(QStringLiteral("T00M")));
    EXPECT_EQ(-1, FormTypeIndexOfTableCode(QString()));

    std::set<std::string> codes;
    for (int i = 0; i < ReturnTypeCount; ++i) {
        const FormTypeRow& row = FormTypeTable[i];
        EXPECT_STREQ(row.tableCode, row.priorTableCode) << row.formName;
        // std::set::insert sets .second to false when the code is already present, which is what
        // flags a duplicate.
        EXPECT_TRUE(codes.insert(row.tableCode).second) << "duplicate code " << row.tableCode;
        const bool matches = std::string(row.tinMatching) == "1";
        const bool excluded = i == ft3921 || i == ft3922 || i == ftW2 || i == ftW2C;
        EXPECT_EQ(!excluded, matches) << row.formName;
    }
}

TEST(FormTypeTable, TinMatchingTexts)
{
    EXPECT_EQ(QStringLiteral("TIN and Name combination matches IRS records"),
              TINMatchingResultText("0"));
    EXPECT_EQ(QStringLiteral("Duplicate TIN Matching request"), TINMatchingResultText("5"));
    EXPECT_EQ(QStringLiteral("TIN and Name combination matches IRS SSN and EIN records"),
              TINMatchingResultText("8"));
    EXPECT_EQ(QString(), TINMatchingResultText("9"));
    EXPECT_EQ(QString(), TINMatchingResultText(""));
}

} // namespace

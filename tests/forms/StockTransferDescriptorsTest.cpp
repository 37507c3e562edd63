/*
 * Tests the descriptors of forms 3921 and 3922 and the behaviour they drive. It checks each box's
 * facts, the totals and Form 1096 fields, the export and print-and-mail columns, verification and
 * saving, the defaults of a new return, tallies over posted returns, and the backup column order.
 * The descriptor-only tests read FormDescriptorOf directly. The StockRowTest cases use the
 * ReturnRowTest fixture: use() selects a descriptor, start() puts a return in insert, and save()
 * and expectRefusal check the save. Each loop cancels or resets returns before moving to the next
 * type.
 */
#include "ReturnRowFixture.h"

#include "core/FormTypeTable.h"
#include "forms/ReturnFiles.h"
#include "forms/ReturnTotals.h"
#include "forms/ReturnVerify.h"

#include <QDate>

namespace {

// The paper forms' boxes of 3921 and 3922: what each own field is, where it shows, prints and
// files.
struct StockFieldCase
{
    int formType;
    const char* field;
    const char* box;
    // Zero where the field is expected to carry no IRS code character.
    char irsCode;
    const char* token;
    // Print position of the box; compared with EXPECT_FLOAT_EQ because the values are fractional,
    // such as 11.75.
    float column, line;
    const char* screenBox;
};

// 3921 and 3922 share the field names OptionGranted, OptionExercised, SharePrice and
// SharesTransferred, but in different boxes and print positions, so each row is keyed by form type
// as well as by field.
const StockFieldCase kStockFields[] = {
    {ft3921, "OptionGranted", "1", 0, "~1", 43, 5.5f, "pnBox1"},
    {ft3921, "OptionExercised", "2", 0, "~2", 43, 8.5f, "pnBox2"},
    {ft3921, "SharePrice", "3", '3', "~3", 42, 11.8f, "pnBox3"},
    {ft3921, "FMV", "4", '4', "~4", 56, 11.8f, "pnBox4"},
    {ft3921, "SharesTransferred", "5", 0, "~5", 42, 13.8f, "pnBox5"},
    {ft3922, "OptionGranted", "1", 0, "~1", 43, 5.5f, "pnBox1"},
    {ft3922, "OptionExercised", "2", 0, "~2", 43, 8.5f, "pnBox2"},
    {ft3922, "FMVG", "3", '3', "~3", 42, 11.75f, "pnBox3"},
    {ft3922, "FMVE", "4", '4', "~4", 56, 11.75f, "pnBox4"},
    {ft3922, "SharePrice", "5", '5', "~5", 42, 13.8f, "pnBox5"},
    {ft3922, "SharesTransferred", "6", 0, "~6", 56, 13.8f, "pnBox6"},
    {ft3922, "TransferDate", "7", 0, "~7", 50, 16.3f, "pnBox7"},
    {ft3922, "SharePriceDetermined", "8", '8', "~8", 42, 19.8f, "pnBox8"},
};

TEST(StockTransferDescriptors, EachBoxOfThePaperForms)
{
    for (const StockFieldCase& c : kStockFields) {
        SCOPED_TRACE(std::string(c.field) + " of " + std::to_string(c.formType));
        const TFormDescriptor& d = *FormDescriptorOf(c.formType);
        // Null for an unknown field; the fatal ASSERT then ends the whole test, not only this
        // iteration.
        const TFormField* f = d.field(QLatin1String(c.field));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->box, QLatin1String(c.box));
        EXPECT_EQ(f->irsCode, c.irsCode);
        EXPECT_EQ(f->token, QLatin1String(c.token));
        EXPECT_FLOAT_EQ(f->printColumn, c.column);
        EXPECT_FLOAT_EQ(f->printLine, c.line);
        EXPECT_EQ(f->screen.name, QLatin1String(c.screenBox));
    }
}

// The shares are a decimal count: summed apart from the money and in no figure of Form 1096;
// 3922's box 8 is filed and totalled but not in box 5 of Form 1096.
TEST(StockTransferDescriptors, TotalsAndForm1096)
{
    const TFormDescriptor& n = *FormDescriptorOf(ft3921);
    const TFormDescriptor& z = *FormDescriptorOf(ft3922);
    // 3922's SharePriceDetermined is summed but not an amount total, so box 8 stays out of Form
    // 1096's box 5.
    EXPECT_EQ(n.amountTotalFields, (QStringList{"SharePrice", "FMV"}));
    EXPECT_EQ(z.amountTotalFields, (QStringList{"FMVG", "FMVE", "SharePrice"}));
    EXPECT_EQ(z.summedFields, (QStringList{"FMVG", "FMVE", "SharePrice", "SharePriceDetermined"}));
    for (const TFormDescriptor* d : {&n, &z}) {
        // The shares are summed as a decimal count, apart from the money fields.
        EXPECT_EQ(d->summedDecimals, QStringList{"SharesTransferred"});
        // No federal field, so tallies of these types report zero federal withholding.
        EXPECT_TRUE(d->federalField.isEmpty());
        EXPECT_FALSE(d->rollForward.has_value()) << "no roll forward";
        ASSERT_TRUE(d->textImport.has_value());
        EXPECT_EQ(d->textImport->merge, TTextImport::Merge::Never);
        EXPECT_TRUE(d->textImport->amountsSet);
        EXPECT_FALSE(d->traits.firstUseNotice);
    }
}

// The files: the shares come last in the export (after the history), and 3922's print-and-mail
// file has the price paid before the two values.
TEST(StockTransferDescriptors, ExportAndPrintAndMailColumns)
{
    const TFormDescriptor& n = *FormDescriptorOf(ft3921);
    const TFormDescriptor& z = *FormDescriptorOf(ft3922);
    EXPECT_EQ(
        n.files->exportAvailable,
        (QStringList{"NameControl", "Account", "OptionGranted", "OptionExercised", "SharePrice",
                     "FMV", "Other1", "Other2", "Other3", "Other4", "CreateDate", "CreateUser",
                     "UpdateDate", "UpdateUser", "TaxpayerID", "SharesTransferred"}));
    EXPECT_EQ(
        z.files->exportAvailable,
        (QStringList{"NameControl", "Account", "OptionGranted", "OptionExercised", "FMVG", "FMVE",
                     "SharePrice", "TransferDate", "SharePriceDetermined", "CreateDate",
                     "CreateUser", "UpdateDate", "UpdateUser", "TaxpayerID", "SharesTransferred"}));
    // mid(14) skips the leading columns and compares only the type's own tail; 3922 has the price
    // paid before the two values.
    EXPECT_EQ(n.files->printAndMail.mid(14),
              (QStringList{"OptionGranted", "OptionExercised", "SharePrice", "FMV",
                           "SharesTransferred", "Other1", "Other2", "Other3", "Other4"}));
    EXPECT_EQ(z.files->printAndMail.mid(14),
              (QStringList{"OptionGranted", "OptionExercised", "SharePrice", "FMVG", "FMVE",
                           "SharesTransferred", "TransferDate", "SharePriceDetermined"}));
}

class StockRowTest : public ReturnRowTest
{
};

// Verify tests the money for negatives, not the shares; a return may be saved without dates.
TEST_F(StockRowTest, VerifyAndSave)
{
    struct Case
    {
        const char* name;
        int formType;
        Values values;
        QStringList lines;
    };
    // Makes a Money QVariant; below(-1) gives a negative amount.
    const auto below = [](qint64 dollars) {
        return QVariant::fromValue(Money::fromDollars(dollars));
    };
    const Case cases[] = {
        {"3921 negative shares and value",
         ft3921,
         {{"SharesTransferred", -5.0}, {"FMV", below(-1)}},
         {"ID # 7: Field \"FMV\" must not be negative"}},
        {"3922 every amount below zero",
         ft3922,
         {{"FMVG", below(-1)},
          {"FMVE", below(-1)},
          {"SharePrice", below(-1)},
          {"SharePriceDetermined", below(-1)}},
         {"ID # 7: Field \"FMVG\" must not be negative",
          "ID # 7: Field \"FMVE\" must not be negative",
          "ID # 7: Field \"SharePrice\" must not be negative",
          "ID # 7: Field \"SharePriceDetermined\" must not be negative"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        use(*FormDescriptorOf(c.formType));
        Table& row = start(c.values);
        set(row, {{"Account", "A1"}});
        // Negative SharesTransferred gives no finding; only the money fields do.
        EXPECT_EQ(VerifyReturn(row, form, TRuleContext::ofClient(*client)), c.lines);
        set(row, {{"OptionGranted", QVariant()}, {"OptionExercised", QVariant()}});
        expectRefusal(save(), QString());
        // Cancels and drops this type's table before the next use().
        returns->cancel();
        returns.reset();
    }
}

// The first new return takes January 1 of the tax year for its grant date, no exercise date.
TEST_F(StockRowTest, ANewReturnStartsOnJanuaryFirstWithoutAnExerciseDate)
{
    for (int type : {int(ft3921), int(ft3922)}) {
        use(*FormDescriptorOf(type));
        Table& row = start();
        // January 1 of the fixture's tax year 2010.
        EXPECT_EQ(row.fieldByName("OptionGranted").asDate(), QDate(2010, 1, 1));
        EXPECT_TRUE(IsNoDate(row.fieldByName("OptionExercised")));
        returns->cancel();
        returns.reset();
    }
}

// Form 1096 of each type, over two returns: box 5 takes 1099-SA's box 1 alone, 3921's boxes 3
// and 4, 3922's boxes 3 to 5 (not box 8); box 4 is empty and the shares are in no figure.
TEST_F(StockRowTest, Form1096FiguresOfTheThreeTypes)
{
    const auto dollars = [](qint64 d) { return QVariant::fromValue(Money::fromDollars(d)); };
    struct Case
    {
        int formType;
        Values values;
        qint64 box5Dollars;
    };
    // SA takes Box1 alone: 100 x 2 = 200. 3921 takes (10 + 40) x 2 = 100. 3922 takes (20 + 25 +
    // 17) x 2 = 124, leaving out SharePriceDetermined 16 and the 2.5 shares.
    const Case cases[] = {
        {ftSA, {{"Box1", dollars(100)}, {"Box2", dollars(10)}, {"Box4", dollars(1000)}}, 200},
        {ft3921,
         {{"SharePrice", dollars(10)}, {"FMV", dollars(40)}, {"SharesTransferred", 2.5}},
         100},
        {ft3922,
         {{"FMVG", dollars(20)},
          {"FMVE", dollars(25)},
          {"SharePrice", dollars(17)},
          {"SharePriceDetermined", dollars(16)},
          {"SharesTransferred", 2.5}},
         124},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formType);
        use(*FormDescriptorOf(c.formType));
        for (int i = 0; i < 2; ++i) {
            start(c.values);
            set(*returns, {{"Counter", 7 + i}});
            returns->post();
        }
        const TTally tally = TallyReturns(*returns, form, true);
        EXPECT_EQ(tally.count, 2);
        EXPECT_EQ(tally.amountTotal, Money::fromDollars(c.box5Dollars));
        // The federal figure stays zero because these types name no federal field.
        EXPECT_TRUE(tally.federal.isZero());
        returns.reset();
    }
}

} // namespace

// The backup of 3921 and 3922 writes the shares last, after the history.
TEST_F(StockRowTest, BackupColumnsEndWithTheShares)
{
    // Columns every return table writes first, in this order.
    const QStringList common = {"Id",      "CorrectedG",    "CorrectedC",  "Void",    "Printed",
                                "Summary", "Mag",           "Foreign",     "TINType", "TIN",
                                "Name1",   "Name2",         "NameControl", "Street",  "Street2",
                                "Street3", "Apartment",     "City",        "State",   "Zip",
                                "ZipExt",  "DeliveryPoint", "Account"};
    const QStringList history = {"CreateDate", "CreateUser",    "UpdateDate",
                                 "UpdateUser", "BulkTinResult", "BulkTinId"};
    struct Case
    {
        int formType;
        QStringList own;
    };
    const Case cases[] = {
        {ft3921,
         {"OptionGranted", "OptionExercised", "SharePrice", "FMV", "Other1", "Other2", "Other3",
          "Other4"}},
        {ft3922,
         {"OptionGranted", "OptionExercised", "FMVG", "FMVE", "SharePrice", "TransferDate",
          "SharePriceDetermined"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formType);
        use(*FormDescriptorOf(c.formType));
        EXPECT_EQ(BackupColumns(*returns, form),
                  common + c.own + history + QStringList{"SharesTransferred"});
        returns.reset();
    }
}

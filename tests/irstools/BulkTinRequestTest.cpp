/*
 * Exercises the bulk TIN request writer in a temporary data folder. Form tables are created per
 * form and client, returns are inserted with type, TIN, name, request id, earlier result and void
 * flag, and BULKTIN.TXT is read back byte for byte. The tests fix the account key shape and which
 * returns are written, in what order and reduced to which characters. They also check that no file
 * is left when nothing needs testing, that a locked target is kept unchanged while the writer
 * throws, and that a file is capped at one hundred thousand lines with the rest counted.
 */
#include "irstools/BulkTinRequest.h"
#include "datastore/DataModule.h"
#include "db/Query.h"
#include "platform/FileInUseLock.h"
#include "support/DataFolderFixture.h"

#include <QFile>

namespace {

// The fixture makes two form tables that are requested and a W-2 table whose rows must never be
// written, plus the output folder.
class BulkTinRequestTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dm.EnsureFormTable("T00A", "1234"));
        ASSERT_TRUE(dm.EnsureFormTable("T006", "ACME"));
        ASSERT_TRUE(dm.EnsureFormTable("T0W2", "ACME")); // W-2 takes no part
        ASSERT_TRUE(QDir().mkpath(ctx().folders.BulkTinFolder));
    }

    void addReturn(const QString& table, const QString& type, const QString& tin,
                   const QString& name, qint64 id, const QVariant& result = QVariant(),
                   bool isVoid = false)
    {
        // The table name is spliced in quotes because it cannot be bound; every value is bound.
        Query insert(dm.CurrentYear(),
                     "INSERT INTO \"" + table +
                         "\" (TINType, TIN, Name1, BulkTinId, BulkTinResult, Void) "
                         "VALUES (?, ?, ?, ?, ?, ?)");
        insert.bindValue(0, type);
        insert.bindValue(1, tin);
        insert.bindValue(2, name);
        insert.bindValue(3, id);
        // The default QVariant binds NULL, a return never tested, which is kept apart from an
        // empty string and from a code.
        insert.bindValue(4, result);
        insert.bindValue(5, isVoid ? 1 : 0);
        insert.exec();
    }

    QByteArray written() const
    {
        QFile file(ctx().folders.BulkTinFolder + "/BULKTIN.TXT");
        // "<no file>" lets a test tell a missing file from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }

    TQYDM dm;
};

TEST_F(BulkTinRequestTest, AccountKeyIsSevenDigitsAndTheTable)
{
    // The id is zero-padded to seven digits and the table name trimmed; an eight-digit id keeps
    // its last seven, so 12345678 gives 2345678.
    EXPECT_EQ("0004711T00A1234", BulkTinAccountKey(4711, "T00A1234"));
    EXPECT_EQ("2345678T00A1234", BulkTinAccountKey(12345678, "T00A1234 "));
}

TEST_F(BulkTinRequestTest, WritesTheSelectedReturnsLineByLine)
{
    // Selected here are a NULL result, an empty result and result 5, a duplicate request, which is
    // sent again. A voided return is left out, as are codes 0 to 4 and 6 to 8 from the loop.
    addReturn("T00A1234", "SSN", "123456789", "A&B Tools, Inc.", 4711);
    addReturn("T00A1234", "N/A", "", "No TIN yet", 12, "");
    addReturn("T00A1234", "EIN", "987654321", "Duplicate  request", 13, "5");
    addReturn("T00A1234", "SSN", "111111111", "Voided", 14, QVariant(), true);
    for (int code = 0; code <= 8; ++code)
        if (code != 5)
            addReturn("T00A1234", "SSN", "222222222", "Tested", 20 + code, QString::number(code));
    // Eleven digits keep the last nine. José loses its accent, and the apostrophe becomes a blank
    // while '#' is dropped. An EIN is type 1, an SSN 2, and N/A is 3 with TIN 000000000.
    addReturn("T006ACME", "EIN", "12345678901", QString::fromUtf8("Jos\u00e9 O'Brien #2"), 7);
    Query w2(dm.CurrentYear(), "INSERT INTO T0W2ACME (BulkTinId) VALUES (9)");
    w2.exec();

    TBulkTinRequestWriter writer(dm.CurrentYear());
    int counted = -1;
    writer.onCounted = [&counted](int total) { counted = total; };
    // onCounted is called once with the line total, which must equal result.lines.
    const TBulkTinRequestResult result = writer.write(ctx().folders.BulkTinFolder);

    // Tables in name order: T006ACME before T00A1234.
    EXPECT_EQ(QByteArray("1;345678901;JOSE O BRIEN 2;0000007T006ACME\r\n"
                         "2;123456789;A&B TOOLS INC;0004711T00A1234\r\n"
                         "3;000000000;NO TIN YET;0000012T00A1234\r\n"
                         "1;987654321;DUPLICATE REQUEST;0000013T00A1234\r\n"),
              written());
    EXPECT_EQ(4, result.lines);
    EXPECT_EQ(4, counted);
    EXPECT_EQ(0, result.leftOut);
}

// The name checked is the one every agency file carries: its own Latin letters, of which the
// request keeps letters, digits, blanks, hyphens and ampersands.
TEST(BulkTinRequestLineTest, NamesAreCheckedInTheirLatinLetters)
{
    struct Case
    {
        const char* name;
        const char16_t* name1;
        const char* line;
    };
    // Letters with no decomposition still get Latin forms: Ł as L, Ø as O, ß as SS, Æ as AE, Đ as
    // D, Þ as TH. Another script is dropped and an en dash becomes a hyphen, while leading blanks,
    // an em space among them, are trimmed.
    const Case cases[] = {
        {"stroke l, slashed o and sharp s", u"\u0141ukasz \u00D8ster-Strau\u00DF",
         "2;111223333;LUKASZ OSTER-STRAUSS;0000008T00A1234"},
        {"ash and d with stroke", u"\u00C6sa \u0110or\u0111evi\u0107",
         "2;111223333;AESA DORDEVIC;0000008T00A1234"},
        {"thorn and ogonek", u"\u00DE\u00F3ra \u0141\u0119czna",
         "2;111223333;THORA LECZNA;0000008T00A1234"},
        {"another script left out", u"\u674E\u5C0F Wong\u2013Lee",
         "2;111223333;WONG-LEE;0000008T00A1234"},
        {"a blank typed first", u" Yuki Sato", "2;111223333;YUKI SATO;0000008T00A1234"},
        {"a blank and an em space first", u" \u2003Em Payee",
         "2;111223333;EM PAYEE;0000008T00A1234"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.line, BulkTinRequestLine("SSN", "111223333", QString::fromUtf16(c.name1), 8,
                                             "T00A1234"))
            << c.name;
}

TEST_F(BulkTinRequestTest, NothingToTestLeavesNoFile)
{
    QFile old(ctx().folders.BulkTinFolder + "/BULKTIN.TXT");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old\r\n");
    old.close();
    // Result "0" counts as answered, so no line is written and the earlier file is removed rather
    // than kept.
    addReturn("T00A1234", "SSN", "123456789", "Matched", 1, "0");
    const TBulkTinRequestResult result =
        TBulkTinRequestWriter(dm.CurrentYear()).write(ctx().folders.BulkTinFolder);
    EXPECT_EQ(0, result.lines);
    EXPECT_FALSE(QFile::exists(ctx().folders.BulkTinFolder + "/BULKTIN.TXT"));
}

TEST_F(BulkTinRequestTest, AnotherStationWritingLeavesTheFileAsItWas)
{
    const QString target = ctx().folders.BulkTinFolder + "/BULKTIN.TXT";
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous request\r\n");
    old.close();
    addReturn("T00A1234", "SSN", "123456789", "New", 1);

    // The lock on the target stands in for another station; the writer throws EQyError and the
    // earlier contents stay byte for byte.
    FileInUseLock otherStation(target);
    ASSERT_TRUE(otherStation.held());
    EXPECT_THROW(TBulkTinRequestWriter(dm.CurrentYear()).write(ctx().folders.BulkTinFolder),
                 EQyError);
    EXPECT_EQ(QByteArray("previous request\r\n"), written());
}

TEST_F(BulkTinRequestTest, AtMostOneHundredThousandRequestsAndTheRestCounted)
{
    ASSERT_TRUE(dm.EnsureFormTable("T00A", "ZZZ"));
    // One transaction around 100003 inserts keeps the setup fast.
    dm.CurrentYear().startTransaction();
    Query insert(dm.CurrentYear(), "INSERT INTO T00A1234 (TINType, TIN, Name1, BulkTinId) "
                                   "VALUES ('SSN', '123456789', 'R', ?)");
    Query insert2(dm.CurrentYear(), "INSERT INTO T00AZZZ (TINType, TIN, Name1, BulkTinId) "
                                    "VALUES ('SSN', '123456789', 'R', ?)");
    for (int i = 1; i <= 60000; ++i) {
        insert.bindValue(0, i);
        insert.exec();
    }
    for (int i = 1; i <= 40003; ++i) {
        insert2.bindValue(0, i);
        insert2.exec();
    }
    dm.CurrentYear().commit();

    const TBulkTinRequestResult result =
        TBulkTinRequestWriter(dm.CurrentYear()).write(ctx().folders.BulkTinFolder);
    // 60000 from T00A1234 plus 40003 from T00AZZZ exceed the cap by 3. Tables are taken in name
    // order, so the last line is request 40000 of T00AZZZ.
    EXPECT_EQ(100000, result.lines);
    EXPECT_EQ(3, result.leftOut);
    const QByteArray file = written();
    EXPECT_EQ(100000, file.count("\r\n"));
    EXPECT_TRUE(file.endsWith("2;123456789;R;0040000T00AZZZ\r\n"));
}

} // namespace

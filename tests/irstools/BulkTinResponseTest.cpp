/*
 * Covers the response to a bulk TIN request: parsing each semicolon line into a row, checking a
 * whole file before posting, and posting result codes to return tables and the Recipient book.
 * Parsing and checking run as plain functions. Posting runs in a data folder whose T00AABC returns
 * carry request ids 11 to 14. The posting tests fix which lines reach a return, the notice naming
 * the lines that reach none, that keys naming no requested return table change nothing, and that
 * one failing update undoes the whole post.
 */
#include "irstools/BulkTinResponse.h"
#include "datastore/DataModule.h"
#include "db/Query.h"
#include "support/DataFolderFixture.h"

namespace {

TEST(BulkTinResponseParse, EveryResultCode)
{
    struct Case
    {
        const char* line;
        const char* type;
        const char* tin;
        const char* recipient;
        qint64 id;
        const char* form;
        const char* client;
        const char* code;
        const char* description;
    };
    // The account splits into seven digits of request id, four of form and the client. Account and
    // recipient are upper-cased, and the description is the code, a colon and its text. An
    // eleven-character account yields id 0 and no form or client, while non-digit ids yield 0 but
    // keep form and client.
    const Case cases[] = {
        {"2;123456789;sample payee;1234567t00aabc;0", "SSN", "123456789", "SAMPLE PAYEE", 1234567,
         "T00A", "ABC", "0", "0: Matches IRS records"},
        {"2;123456789;SAMPLE PAYEE;1234567T00AABC;1", "SSN", "123456789", "SAMPLE PAYEE", 1234567,
         "T00A", "ABC", "1", "1: Missing or invalid TIN"},
        {"1;987654321;B CORP;0000042T0061234;2", "EIN", "987654321", "B CORP", 42, "T006", "1234",
         "2", "2: TIN has not been issued"},
        {"2;123456789;SAMPLE PAYEE;1234567T00AABC;3", "SSN", "123456789", "SAMPLE PAYEE", 1234567,
         "T00A", "ABC", "3", "3: TIN does not match IRS records"},
        {"3;000000000;NO TIN;0000001T00AABC;4", "N/A", "000000000", "NO TIN", 1, "T00A", "ABC", "4",
         "4: Invalid TIN matching request"},
        {"2;123456789;X;0000009T00AABC;5", "SSN", "123456789", "X", 9, "T00A", "ABC", "5",
         "5: Duplicate TIN matching request"},
        {"2;123456789;X;0000009T00AABC;6", "SSN", "123456789", "X", 9, "T00A", "ABC", "6",
         "6: TIN Matches IRS SSN records"},
        {"1;123456789;X;0000009T00AABC;7", "EIN", "123456789", "X", 9, "T00A", "ABC", "7",
         "7: TIN Matches IRS EIN records"},
        {"2;123456789;X;0000009T00AABC;8", "SSN", "123456789", "X", 9, "T00A", "ABC", "8",
         "8: Matches IRS SSN and EIN records"},
        // Eleven characters of account: no request id, no form, no client.
        {"2;123456789;X;0000009T00A;3", "SSN", "123456789", "X", 0, "", "", "3",
         "3: TIN does not match IRS records"},
        {"2;123456789;X;ABCDEFGT00AABC;3", "SSN", "123456789", "X", 0, "T00A", "ABC", "3",
         "3: TIN does not match IRS records"},
    };
    for (const Case& c : cases) {
        const TBulkTinRow row = ParseBulkTinResponseLine(c.line, 7);
        SCOPED_TRACE(c.line);
        EXPECT_EQ(7, row.counter);
        EXPECT_EQ(c.type, row.typeOfTin());
        EXPECT_EQ(c.tin, row.tin);
        EXPECT_EQ(c.recipient, row.recipient);
        EXPECT_EQ(c.id, row.bulkTinId);
        EXPECT_EQ(c.form, row.formId);
        EXPECT_EQ(c.client, row.clientId);
        EXPECT_EQ(c.code, row.resultCode);
        EXPECT_EQ(c.description, row.description());
    }
    // The request id is the request's seven digits; a sign, a blank or a letter names no return.
    for (const char* id : {"00000XY", "-000000", "+000001", " 000001", "0x00001"}) {
        const TBulkTinRow row =
            ParseBulkTinResponseLine(QStringLiteral("2;123456789;X;%1T00AABC;3").arg(id), 1);
        EXPECT_EQ(0, row.bulkTinId) << id;
        EXPECT_EQ("T00A", row.formId) << id;
        EXPECT_FALSE(row.namesReturnTable()) << id;
    }
    EXPECT_TRUE(ParseBulkTinResponseLine("2;123456789;X;0000000T00AABC;3", 1).namesReturnTable());
    // A known form code maps to its form name; an unknown one gives an empty string.
    EXPECT_EQ("1099-MISC", ParseBulkTinResponseLine("2;1;X;0000009T00AABC;3", 1).formDesc());
    EXPECT_EQ("", ParseBulkTinResponseLine("2;1;X;0000009T0XXABC;3", 1).formDesc());
}

// CheckBulkTinResponse returns an empty string when every line passes; otherwise it names the
// first failing line and builds the heading from the path's file name and folder. Blanks around a
// line are tolerated. A line needs exactly four semicolons, a code of 0 to 8 and a TIN type of 1
// to 3.
TEST(BulkTinResponseCheck, FirstFailingLineIsNamedWithItsReasons)
{
    const QString head = "Unable to process results from\r\n\r\nFile specification: "
                         "BULKTIN.TXT.1.TXT\r\nin folder: /tmp/in\r\n\r\n";
    struct Case
    {
        const char* name;
        QStringList lines;
        QString message;
    };
    const Case cases[] = {
        {"all pass", {"2;123456789;A;0000001T00AABC;0", " 1;123456789;B;0000002T00AABC;8 "}, ""},
        {"code 9",
         {"2;123456789;A;0000001T00AABC;0", "2;123456789;A;0000001T00AABC;9"},
         head + "(INVALID RESPONSE CODE ;9)  (RECORD 2)"},
        {"tin type",
         {"4;123456789;A;0000001T00AABC;0"},
         head + "(INVALID TIN TYPE 4;)  (RECORD 1)"},
        {"fifth separator",
         {"2;123456789;A;B;0000001T00AABC;3"},
         head + "(BAD DELIMITER COUNT = 5) (RECORD 1)"},
        {"short line",
         {"2;123456789;A;0000001T00AABC;0", ";3"},
         head + "(BAD DELIMITER COUNT = 1) (RECORD 2)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.message, CheckBulkTinResponse(c.lines, "/tmp/in/BULKTIN.TXT.1.TXT")) << c.name;
}

class BulkTinPostTest : public DataFolderTest
{
protected:
    // Two returns share an SSN so one TIN gets two results. The book holds that SSN and an EIN no
    // response names.
    void SetUp() override
    {
        ASSERT_TRUE(dm.EnsureFormTable("T00A", "ABC"));
        addReturn("T00AABC", "SSN", "123456789", 11);
        addReturn("T00AABC", "SSN", "123456789", 12);
        addReturn("T00AABC", "EIN", "987654321", 13);
        addReturn("T00AABC", "N/A", "", 14);
        Query book(dm.CurrentYear(), "INSERT INTO Recipient (TINType, TIN, Name1) VALUES "
                                     "('SSN', '123456789', 'SAMPLE'), ('EIN', '555555555', 'X')");
        book.exec();
    }

    void addReturn(const QString& table, const QString& type, const QString& tin, qint64 id)
    {
        Query insert(dm.CurrentYear(), "INSERT INTO \"" + table +
                                           "\" (TINType, TIN, Name1, BulkTinId) VALUES (?, ?, "
                                           "'SAMPLE', ?)");
        insert.bindValue(0, type);
        insert.bindValue(1, tin);
        insert.bindValue(2, id);
        insert.exec();
    }

    QString resultOf(const QString& table, const QString& where)
    {
        Query query(dm.CurrentYear(),
                    "SELECT COALESCE(BulkTinResult, '') FROM \"" + table + "\" WHERE " + where);
        query.exec();
        return query.next() ? query.value(0).toString() : "<none>";
    }

    QList<TBulkTinRow> rows(const QStringList& lines)
    {
        QList<TBulkTinRow> parsed;
        // Counters start at 1 so they equal the line numbers quoted in a notice.
        for (int i = 0; i < lines.size(); ++i)
            parsed << ParseBulkTinResponseLine(lines.at(i), i + 1);
        return parsed;
    }

    TQYDM dm;
};

TEST_F(BulkTinPostTest, CodesGoToTheNamedReturnAndTheBookButDuplicatesNot)
{
    const TBulkTinPostResult result = PostBulkTinResults(
        dm.CurrentYear(),
        rows({"2;123456789;SAMPLE;0000011T00AABC;3", "1;987654321;SAMPLE;0000013T00AABC;5",
              "2;123456789;SAMPLE;0000012T00AABC;0", "3;000000000;SAMPLE;0000014T00AABC;1"}));
    // Code 5 on id 13 is a duplicate request and is not posted, so three of four lines count. The
    // book row takes the later line's 0 over the earlier 3.
    EXPECT_EQ("3", resultOf("T00AABC", "BulkTinId = 11"));
    EXPECT_EQ("0", resultOf("T00AABC", "BulkTinId = 12"));
    EXPECT_EQ("", resultOf("T00AABC", "BulkTinId = 13"));
    // A return without a TIN was requested as 000000000 and gets its answer.
    EXPECT_EQ("1", resultOf("T00AABC", "BulkTinId = 14"));
    EXPECT_EQ("0", resultOf("Recipient", "TIN = '123456789'"));
    EXPECT_EQ(3, result.rowsPosted);
    EXPECT_EQ(3, result.returnsUpdated);
}

// The notice at the end counts the results that reached a return and names every line that
// reached none: a client not on file, a client without a table of that form, a key too short to
// name one, a request id that is not a number, a return no longer there. Duplicate requests are no
// results.
TEST_F(BulkTinPostTest, TheNoticeNamesTheLinesThatMatchedNoReturn)
{
    // XYZ has a 1099 table only for T006, so a T00AXYZ key names no table.
    ASSERT_TRUE(dm.EnsureFormTable("T006", "XYZ"));
    // Id 0 is what an unreadable request id parses to; the final check shows no such line reaches
    // this return.
    addReturn("T00AABC", "SSN", "123456789", 0); // a return that never had a matching id
    struct Case
    {
        const char* name;
        QStringList lines;
        int posted;
        const char* notice;
    };
    // Duplicates leave the denominator, so three lines with one duplicate read "0 of 2". A line
    // without a client shows only its name, one unmatched line reads "line" rather than "lines",
    // and a full post gives "Posting complete" alone.
    const Case cases[] = {
        {"every result posted",
         {"2;123456789;SAMPLE;0000011T00AABC;3", "1;987654321;SAMPLE;0000013T00AABC;5"},
         1,
         "Posting complete"},
        {"a client not on file and a client without the form",
         {"2;123456789;SAMPLE;0000011T00AABC;3", "2;222334444;JANE DOE;0000021T00AGONE;3",
          "2;333445555;JOHN ROE;0000022T00AXYZ;1"},
         1,
         "Posting complete: 1 of 3 results posted.\r\n\r\nNo return matched lines 2 (JANE DOE, "
         "client GONE), 3 (JOHN ROE, client XYZ)."},
        {"no return with that request id, and no key at all",
         {"2;123456789;SAMPLE;0000099T00AABC;0", "2;123456789;SAMPLE;0000009T00A;3",
          "2;123456789;SAMPLE;0000012T00AABC;5"},
         0,
         "Posting complete: 0 of 2 results posted.\r\n\r\nNo return matched lines 1 (SAMPLE, "
         "client ABC), 2 (SAMPLE)."},
        {"a request id that is not a number",
         {"2;123456789;SAMPLE;00000XYT00AABC;3", "2;123456789;SAMPLE;-000000T00AABC;3",
          "2;123456789;SAMPLE;0000012T00AABC;0"},
         1,
         "Posting complete: 1 of 3 results posted.\r\n\r\nNo return matched lines 1 (SAMPLE, "
         "client ABC), 2 (SAMPLE, client ABC)."},
        {"one line",
         {"2;123456789;SAMPLE;0000011T00AABC;3", "2;222334444;JANE DOE;0000021T00AGONE;3"},
         1,
         "Posting complete: 1 of 2 results posted.\r\n\r\nNo return matched line 2 (JANE DOE, "
         "client GONE)."},
    };
    for (const Case& c : cases) {
        const TBulkTinPostResult result = PostBulkTinResults(dm.CurrentYear(), rows(c.lines));
        EXPECT_EQ(c.posted, result.rowsPosted) << c.name;
        EXPECT_EQ(QString(c.notice), result.notice()) << c.name;
    }
    // After every case, id 11 keeps its 3 and the id-0 return is still empty.
    EXPECT_EQ("3", resultOf("T00AABC", "BulkTinId = 11"));
    EXPECT_EQ("", resultOf("T00AABC", "BulkTinId = 0"));
}

TEST_F(BulkTinPostTest, HostileKeysChangeNothing)
{
    ASSERT_TRUE(dm.EnsureFormTable("T0W2", "ABC"));
    // None of these keys names a T00A or T006 table of a client on file; the last line puts a
    // quote in the TIN instead. So no return or book row changes and the Client table still
    // exists.
    const QStringList hostile = {
        // Names of tables that are no return tables of a type that is matched.
        "2;123456789;SAMPLE;0000011RecipientX;3",
        "2;123456789;SAMPLE;0000011Client;3",
        "2;123456789;SAMPLE;0000011T0W2ABC;3",
        // A client id that is no client id.
        "2;123456789;SAMPLE;0000011T00AABC\";DROP TABLE Client;--;3",
        "2;123456789;SAMPLE;0000011T00Aabc x;3",
        // Values that would break a statement built as text.
        "2;12345678\" OR 1=1 --;SAMPLE;0000011T00AABC;3",
    };
    const TBulkTinPostResult result = PostBulkTinResults(dm.CurrentYear(), rows(hostile));
    EXPECT_EQ(0, result.returnsUpdated);
    EXPECT_EQ(0, result.recipientsUpdated);
    EXPECT_EQ("", resultOf("T00AABC", "BulkTinId = 11"));
    EXPECT_EQ("", resultOf("Recipient", "TIN = '123456789'"));
    EXPECT_TRUE(dm.CurrentYear().tableExists("Client"));
}

TEST_F(BulkTinPostTest, AFailingStatementRollsBackEverythingAndNamesItsLine)
{
    ASSERT_TRUE(dm.EnsureFormTable("T00A", "BAD"));
    // The trigger aborts any update of T00ABAD, so the second line fails after the first has
    // already updated return 11.
    Query trigger(dm.CurrentYear(), "CREATE TRIGGER refuse BEFORE UPDATE ON T00ABAD BEGIN "
                                    "SELECT RAISE(ABORT, 'refused'); END");
    trigger.exec();
    addReturn("T00ABAD", "SSN", "123456789", 5);
    try {
        PostBulkTinResults(dm.CurrentYear(), rows({"2;123456789;SAMPLE;0000011T00AABC;3",
                                                   "2;123456789;SAMPLE;0000005T00ABAD;3"}));
        FAIL() << "posting went through";
    } catch (const EQyError& error) {
        EXPECT_TRUE(error.message().startsWith(
            "Nothing was posted: response record 2 could not be posted."))
            << error.message();
    }
    // No transaction is left open, and return 11 and the book row are back to empty, so the first
    // line's changes were undone too.
    EXPECT_FALSE(dm.CurrentYear().inTransaction());
    EXPECT_EQ("", resultOf("T00AABC", "BulkTinId = 11"));
    EXPECT_EQ("", resultOf("Recipient", "TIN = '123456789'"));
}

} // namespace

/*
 * Checks the reader of fixed-width 750-byte transmittal files. It covers which files the reader
 * accepts, how it splits records into pages, the payer and payee tree it builds, and the Form 4804
 * values and template tokens it derives from the transmitter record. Each file is built in memory
 * from blank records, with text placed at 1-based columns, written to the test environment and
 * loaded through TMagViewerFile.
 */
#include "irstools/IrsTaxFileView.h"
#include "support/TestEnvironment.h"

#include <QFile>

namespace {

// A 750-byte record: blanks with the texts at their 1-based positions, the sequence number at
// 500-507 and CR LF at the end.
QByteArray record(char type, int sequence, const QList<QPair<int, QByteArray>>& texts = {})
{
    // 748 bytes plus the CR LF appended at the end make the 750-byte record. Each text replaces
    // exactly its own length, so the size does not change while texts fit.
    QByteArray bytes(748, ' ');
    bytes[0] = type;
    // Columns 500-507 are zero-based 499-506, so a sequence of 42 is written as 00000042.
    bytes.replace(499, 8, QByteArray::number(sequence).rightJustified(8, '0'));
    for (const auto& [position, text] : texts)
        bytes.replace(position - 1, text.size(), text);
    return bytes + "\r\n";
}

QByteArray transmitter(const QList<QPair<int, QByteArray>>& texts = {})
{
    // The texts a caller passes are appended after these defaults and placed later, so a case can
    // overwrite a default field, as the EFILE case does at column 16.
    QList<QPair<int, QByteArray>> all = {
        {2, "2010"},          {7, "123456789"},     {16, "12ABC"},        {30, "TRANSMITTER INC"},
        {110, "COMPANY INC"}, {190, "1 MAIN ST"},   {230, "SPRINGFIELD"}, {270, "IL"},
        {272, "627011234"},   {304, "PAT CONTACT"}, {344, "2175550100"},  {359, "pat@example.com"}};
    all += texts;
    return record('T', 1, all);
}

class IrsTaxFileViewTest : public QyTest
{
protected:
    QString write(const QByteArray& bytes, const QString& name = "IRSTAX")
    {
        const QString file = env.path(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return file;
    }

    // A T record, one payer of 1099-MISC with payees, a C and an F record: records in all.
    QByteArray fileOf(int records)
    {
        QByteArray bytes = transmitter();
        bytes += record('A', 2, {{26, "A "}, {53, "ACME PAYER"}});
        // With records = 10 the loop writes B records 3 through 8, C as 9 and F as 10. The file
        // therefore holds exactly records lines and records - 4 payees.
        int sequence = 3;
        for (; sequence <= records - 2; ++sequence)
            bytes += record('B', sequence, {{248, "PAYEE " + QByteArray::number(sequence)}});
        bytes += record('C', sequence++);
        bytes += record('F', sequence);
        return bytes;
    }
};

TEST_F(IrsTaxFileViewTest, OnlyAPublication1220FileIsAccepted)
{
    EXPECT_TRUE(TMagViewerFile::Complies(write(fileOf(10))));
    // One byte past the last record is enough to refuse the file. So is a first record that is not
    // T, or a T record whose sequence is not 1.
    EXPECT_FALSE(TMagViewerFile::Complies(write(fileOf(10) + " ")));
    EXPECT_FALSE(TMagViewerFile::Complies(write(record('A', 1) + record('F', 2))));
    EXPECT_FALSE(TMagViewerFile::Complies(write(record('T', 2) + record('F', 3))));
}

TEST_F(IrsTaxFileViewTest, PagesOfTheRecordList)
{
    struct Case
    {
        int records;
        int lastPage;
        int lastPageFirst;
    };
    // The expected numbers show pages of 2048 records, with the remainder kept on the last page.
    // For example, 5000 records give page 0 as 1-2048 and page 1 as 2049-5000, while 3000 records
    // stay on a single page.
    for (const Case& c : {Case{3000, 0, 1}, Case{5000, 1, 2049}, Case{7000, 2, 4097}}) {
        TMagViewerFile file;
        int lines = 0;
        ASSERT_TRUE(file.load(write(fileOf(c.records)), [&lines] { ++lines; }));
        EXPECT_EQ(c.records, lines);
        EXPECT_EQ(c.records, file.recordCount());
        EXPECT_EQ(c.lastPage, file.lastPage()) << c.records;
        EXPECT_EQ(c.lastPageFirst, file.pageFirst(file.lastPage())) << c.records;
        EXPECT_EQ(c.records, file.pageLast(file.lastPage())) << c.records;
    }

    // Record 4,500 of 5,000 is on the second page, its 2,452nd row.
    TMagViewerFile file;
    ASSERT_TRUE(file.load(write(fileOf(5000))));
    EXPECT_EQ(1, file.pageOf(4500));
    // Page 1 starts at record 2049, so record 4500 is row 4500 - 2049 + 1.
    EXPECT_EQ(2452, 4500 - file.pageFirst(1) + 1);
    EXPECT_EQ(2048, file.pageLast(0));
    EXPECT_EQ(1, file.pageOf(5000));
    EXPECT_TRUE(file.record(4500).startsWith("B"));
    // The record text excludes the trailing CR LF.
    EXPECT_EQ(748, file.record(4500).size());
    // The tree links payer and payees to their records.
    const QList<TMagTreeNode>& misc =
        file.tree()[std::size_t(TMagViewerFile::TypeNames().indexOf("1099-MISC"))];
    ASSERT_EQ(1, misc.size());
    EXPECT_EQ("ACME PAYER", misc[0].text);
    // The payer node points at its A record, which has sequence 2.
    EXPECT_EQ(2, misc[0].record);
    // 5000 records less T, A, C and F leave 4996 payees. Because B records start at sequence 3,
    // the payee of record 4500 is child 4500 - 3 = 4497.
    ASSERT_EQ(4996, misc[0].children.size());
    EXPECT_EQ("PAYEE 4500", misc[0].children[4497].text);
    EXPECT_EQ(4500, misc[0].children[4497].record);
    EXPECT_EQ(4996, file.form4804().BRecords);
}

TEST_F(IrsTaxFileViewTest, PayersOfAnUnknownTypeGoUnderUnknown)
{
    TMagViewerFile file;
    ASSERT_TRUE(file.load(write(transmitter() + record('A', 2, {{26, "Z9"}, {53, "ODD"}}) +
                                record('B', 3, {{248, "SOMEONE"}}) + record('F', 4))));
    // Type code Z9 matches no listed type, so its payer lands in the last group of the tree.
    const QList<TMagTreeNode>& unknown = file.tree().back();
    ASSERT_EQ(1, unknown.size());
    EXPECT_EQ("ODD", unknown[0].text);
    EXPECT_EQ(1, unknown[0].children.size());
}

TEST_F(IrsTaxFileViewTest, Form4804ValuesFromTheTransmitterRecord)
{
    struct Case
    {
        const char* name;
        QList<QPair<int, QByteArray>> texts;
        int type;
        const char* tin;
    };
    // A T at column 28 makes the type 1 and text at 396 makes it 2. Column 21 set together with
    // the test indicator still gives 1, so the test flag wins. EFILE at column 16 leaves the TIN
    // blank. In every case the zip and telephone digits of the default transmitter come back
    // hyphenated.
    const Case cases[] = {
        {"original", {}, 0, "123456789"},
        {"test", {{28, "T"}}, 1, "123456789"},
        {"replacement", {{396, "ABC99912345"}}, 2, "123456789"},
        {"replacement and test", {{21, "1"}, {28, "T"}}, 1, "123456789"},
        {"EFILE", {{16, "EFILE"}}, 0, ""},
    };
    for (const Case& c : cases) {
        TMagViewerFile file;
        ASSERT_TRUE(file.load(write(transmitter(c.texts) + record('F', 2))));
        const T4804Values& v = file.form4804();
        EXPECT_EQ(c.type, v.TypeOfFiles) << c.name;
        EXPECT_EQ(c.tin, v.TIN) << c.name;
        EXPECT_EQ("2010", v.Year);
        EXPECT_EQ("62701-1234", v.Zip);
        EXPECT_EQ("217-555-0100", v.ContactTelephone);
    }
}

TEST(Form4804Tokens, ValuesAndRealTimeMode)
{
    T4804Values v;
    v.Year = "2010";
    v.TIN = "123456789";
    v.ContactEmail = "pat@example.com                    ";
    v.CompanyName1 = "Company inc";
    v.BRecords = 4996;
    v.TypeOfFiles = 1;
    // The text after IRSTAX is left-justified in 13 characters; a name with nothing after it gives
    // an empty result rather than blanks.
    v.FileNameNumber = Form4804FileNameNumber("IRSTAX99912345");
    EXPECT_EQ("99912345     ", v.FileNameNumber);
    EXPECT_EQ("", Form4804FileNameNumber("IRSTAX"));
    // In real-time mode the TIN and SN tokens print empty, while outside it ~TIN gives the TIN.
    // ~5.0 upper-cases the company name, but ~5.8 keeps the e-mail exactly, padding included. An
    // unknown token comes back upper-cased, and text without a tilde is unchanged.
    EXPECT_EQ(",", Form4804Text("~1O", v, true));
    EXPECT_EQ("+", Form4804Text("~1t", v, true));
    EXPECT_EQ("COMPANY INC", Form4804Text("~5.0", v, true));
    EXPECT_EQ("pat@example.com                    ", Form4804Text("~5.8", v, true));
    EXPECT_EQ("4996", Form4804Text("~6", v, true));
    EXPECT_EQ("", Form4804Text("~TIN", v, true));
    EXPECT_EQ("", Form4804Text("~SN", v, true));
    EXPECT_EQ("123456789", Form4804Text("~TIN", v, false));
    EXPECT_EQ("99912345     ", Form4804Text("~9", v, false));
    EXPECT_EQ("~OTHER", Form4804Text("~other", v, false));
    EXPECT_EQ("Form", Form4804Text("Form", v, false));
}

} // namespace

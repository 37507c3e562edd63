/*
 * Tests RunMapping, which turns a TSourceFile through a TMapping into output lines, along with
 * WriteOutputFile and ImportingInstructions. A hand-made 1099-MISC mapping of a small sample
 * source drives most runs. Each test checks the TRunResult's outcome, its failing record and
 * field, its message and its lines. The tests cover null records, stopping at the first bad value,
 * the TIN type and type of employer rules, progress steps and cancelling, implied decimals, and
 * output files written whole or not at all.
 */
#include "rowlink/MappingRun.h"

#include "rowlink/Mapping.h"
#include "rowlink/SourceFile.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int misc = 14;
// Layout fields from 0, as the split output lines show: field 17 holds the mapped amount and field
// 36 the client id.
constexpr int rents = 17;
constexpr int clientIdField = 36;

// A header and six rows, two of them blank. Record numbers count the blank lines: with the header
// skipped, MARY is record 3.
const QStringList exampleSource = {
    "First Name,Middle,Last Name,Tax ID,Address 1,City,State,Zip,Amount",
    "JOHN,Q,PUBLIC,123-45-6789,1 First Street,New York,NY,10012,150000.5",
    "",
    "MARY,,MAJOR,123-45-6780,2 Second Street,LIC,NY,11101,3700.25",
    "ANN,B,MINOR,321-45-6789,3 Third Street,Staten Island,NY,10306,4500",
    "",
    "TOM,,TUCKER,321-45-6780,4 Fourth Street,Garden City,NY,11512,16000",
};

// The sample source mapped to 1099-MISC by hand: the first and last names merged into name
// line 1, the amount as rents, the client id a constant.
TMapping exampleMapping(HeaderMode header)
{
    // mapField takes the 0-based field and the 1-based column. Column 3, the last name, is merged
    // onto column 1, giving "JOHN PUBLIC" in field 0. The middle name goes unmapped. The TIN type,
    // field 10, is left unmapped, so the run derives it from the id's dashes, giving SSN for
    // "123-45-6789".
    TMapping mapping;
    mapping.delimiter = SourceDelimiter::Comma;
    mapping.header = header;
    mapping.loadSchema(misc);
    mapping.toggleMerge(3, 1);
    mapping.mapField(0, 1);
    mapping.mapField(2, 5);
    mapping.mapField(4, 6);
    mapping.mapField(5, 7);
    mapping.mapField(6, 8);
    mapping.mapField(11, 4);
    mapping.mapField(rents, 9);
    mapping.setConstant(clientIdField, "c1");
    return mapping;
}

TSourceFile sourceOf(const QStringList& lines)
{
    TSourceFile source;
    source.setLines(lines);
    return source;
}

} // namespace

// A constant alone does not count as mapping, so the run refuses to start.
TEST(MappingRun, NothingMappedDoesNotStart)
{
    TMapping mapping;
    mapping.loadSchema(misc);
    mapping.setConstant(0, "ONLY A CONSTANT");
    const TRunResult result = RunMapping(mapping, sourceOf({"a"}));
    EXPECT_EQ(result.outcome, RunOutcome::NothingMapped);
    EXPECT_EQ(result.message, "Execution failed!\r\n\r\nYou haven't mapped anything");
}

TEST(MappingRun, TheSampleSourceGivesFourLinesAndTwoNullRecords)
{
    TSourceFile source = sourceOf(exampleSource);
    source.deleteRecord(1); // as Header Skip holds it
    // Two null records, one for each blank line. "c1" is written as "C1" and the TIN loses its
    // dashes. The amount passes unchanged, unmapped money fields get 0 and unmapped text fields
    // stay empty. In this line the values with spaces are the ones quoted.
    const TRunResult result = RunMapping(exampleMapping(HeaderMode::Skip), source);
    ASSERT_EQ(result.outcome, RunOutcome::Written) << result.message;
    EXPECT_EQ(result.nullRecords, 2);
    ASSERT_EQ(result.lines.size(), 4);
    EXPECT_EQ(result.lines[0], "\"JOHN PUBLIC\",,\"1 First Street\",,\"New York\",NY,10012,,,,SSN,"
                               "123456789,,,,,,150000.5,0,0,0,0,0,0,0,0,0,0,0,0,,0,0,,0,0,C1");
    EXPECT_TRUE(result.lines[3].startsWith("\"TOM TUCKER\",,\"4 Fourth Street\""));
    EXPECT_EQ(NullRecordsMessage(result.nullRecords),
              "Your source file contains 2 NULL records.\r\nNULL records are skipped during "
              "execution.");
    EXPECT_EQ(NullRecordsMessage(1),
              "Your source file contains 1 NULL record.\r\nNULL records are skipped during "
              "execution.");
}

TEST(MappingRun, TheFirstFailingValueStopsTheRunNamingRecordAndField)
{
    struct Case
    {
        const char* name;
        QStringList lines;
        HeaderMode header;
        int record;
        int field;
        QStringList says;
    };
    // Case one reads the header as record 1, so "Tax ID" fails the TIN check and the hint to skip
    // the header is added. The others fail on "(4,500)" in record 3, the blank line counted, on an
    // X in the TIN, and on a four-field record that field 2, mapped from column 5, cannot reach.
    // The messages show the values with commas and dashes removed.
    const QString good = exampleSource[1];
    QString badAmount = exampleSource[4];
    badAmount.replace(",4500", ",\"(4,500)\"");
    QString letterInTin = exampleSource[4];
    letterInTin.replace("321-45-6789", "321-45-678X");
    const Case cases[] = {
        {"the header read as data",
         exampleSource,
         HeaderMode::Read,
         1,
         11,
         {"Execution failed!\r\n\r\nSource record: 1\r\n\r\nDestination field \"Taxpayer id\" "
          "maps to an invalid taxpayer identification value \"Tax ID\"",
          "Try skipping the header"}},
        {"a bad amount in record 3",
         {good, "", badAmount, good},
         HeaderMode::Skip,
         3,
         rents,
         {"Source record: 3\r\n", "\"Rents\"", "\"(4500)\""}},
        {"a letter in the TIN",
         {good, letterInTin},
         HeaderMode::Skip,
         2,
         11,
         {"Source record: 2\r\n", "to an invalid taxpayer identification value \"32145678X\""}},
        {"a short record leaves a mapped field unallocated",
         {good, "JANE,,DOE,123-45-6789"},
         HeaderMode::Skip,
         2,
         2,
         {"Source record: 2\r\n",
          "Destination field \"Street address line 1\" maps source field No. 5, but the record "
          "has only 4 fields"}},
    };
    for (const Case& c : cases) {
        int shown = 0;
        TRunCallbacks callbacks;
        // Progress must have reported the failing record itself.
        callbacks.progress = [&](int record, int) { shown = record; };
        const TRunResult result =
            RunMapping(exampleMapping(c.header), sourceOf(c.lines), callbacks);
        EXPECT_EQ(result.outcome, RunOutcome::Failed) << c.name;
        EXPECT_EQ(result.record, c.record) << c.name;
        EXPECT_EQ(result.field, c.field) << c.name;
        EXPECT_TRUE(result.lines.isEmpty()) << c.name;
        for (const QString& text : c.says)
            EXPECT_TRUE(result.message.contains(text)) << c.name << result.message;
        // The header hint comes only when record 1 fails.
        EXPECT_EQ(result.message.contains("Try skipping the header"), c.record == 1) << c.name;
        EXPECT_EQ(shown, c.record) << c.name;
    }
}

TEST(MappingRun, ATinTypeTheMainProgramRefusesStopsTheRun)
{
    struct Case
    {
        const char* name;
        QString tinType; // mapped from field 2
        QString tin;     // mapped from field 1
        QString written; // the TIN type written, empty when refused
    };
    // Dashes decide the type only when the type is blank: nine plain digits with no type are
    // refused. A blank id is N/A whatever type was given.
    const Case cases[] = {
        {"decided by the dashes", "", "12-3456789", "EIN"},
        {"lower case taken upper", "ssn", "123456789", "SSN"},
        {"2 is SSN", "2", "123456789", "SSN"},
        {"blank id is N/A", "SSN", "", "N/A"},
        {"unknown type", "ITIN", "123456789", ""},
        {"nine digits without a type", "", "123456789", ""},
    };
    for (const Case& c : cases) {
        TMapping mapping;
        mapping.delimiter = SourceDelimiter::Comma;
        mapping.header = HeaderMode::Skip;
        mapping.loadSchema(misc);
        mapping.mapField(11, 1);
        mapping.mapField(10, 2);
        mapping.setConstant(clientIdField, "C1");
        // One line, with the TIN in column 1 and the type in column 2; Skip does not drop
        // in-memory lines, so the line is a record.
        const TRunResult result = RunMapping(mapping, sourceOf({c.tin + "," + c.tinType}));
        if (c.written.isEmpty()) {
            EXPECT_EQ(result.outcome, RunOutcome::Failed) << c.name;
            EXPECT_EQ(result.field, 10) << c.name;
            EXPECT_TRUE(result.message.contains("\"TIN Type\"")) << c.name << result.message;
        } else {
            ASSERT_EQ(result.outcome, RunOutcome::Written) << c.name << result.message;
            EXPECT_EQ(result.lines[0].split(',')[10], c.written) << c.name;
        }
    }
}

TEST(MappingRun, ATypeOfEmployerTheClientImportRefusesStopsTheRun)
{
    TMapping mapping;
    mapping.delimiter = SourceDelimiter::Comma;
    mapping.header = HeaderMode::Skip;
    // In schema 0, field 21 is the "Type of employer" the message names. "military" is written as
    // M and blank as R, while "F" stops the run at that field.
    mapping.loadSchema(0);
    mapping.mapField(0, 1);
    mapping.mapField(21, 2);
    for (const auto& [kind, written] : {std::pair{"military", "M"}, {"", "R"}, {"F", ""}}) {
        const TRunResult result =
            RunMapping(mapping, sourceOf({QString("C1,") + QLatin1String(kind)}));
        if (QLatin1String(written).isEmpty()) {
            EXPECT_EQ(result.outcome, RunOutcome::Failed);
            EXPECT_EQ(result.field, 21);
            EXPECT_TRUE(result.message.contains("\"Type of employer\"")) << result.message;
        } else {
            ASSERT_EQ(result.outcome, RunOutcome::Written) << kind << result.message;
            EXPECT_EQ(result.lines[0].split(',')[21], QLatin1String(written)) << kind;
        }
    }
}

TEST(MappingRun, ProgressAndCancel)
{
    // The reporting step grows with the record count: every record up to 500, every 10th up to
    // 1000, every 25th beyond.
    EXPECT_EQ(ProgressStep(500), 1);
    EXPECT_EQ(ProgressStep(501), 10);
    EXPECT_EQ(ProgressStep(1001), 25);

    TMapping mapping;
    mapping.delimiter = SourceDelimiter::Comma;
    mapping.loadSchema(misc);
    mapping.mapField(0, 1);
    QStringList lines;
    for (int i = 1; i <= 1200; ++i)
        lines << QString("NAME %1").arg(i);
    std::vector<int> told;
    TRunCallbacks callbacks;
    callbacks.progress = [&](int record, int count) {
        EXPECT_EQ(count, 1200);
        told.push_back(record);
    };
    TRunResult result = RunMapping(mapping, sourceOf(lines), callbacks);
    ASSERT_EQ(result.outcome, RunOutcome::Written);
    EXPECT_EQ(result.lines.size(), 1200);
    std::vector<int> expected{1};
    for (int n = 25; n <= 1200; n += 25)
        expected.push_back(n);
    // With 1200 records the step is 25, so progress reports record 1 and then every multiple of 25
    // through 1200, always with the full count.
    EXPECT_EQ(told, expected);

    int asked = 0;
    callbacks.progress = nullptr;
    // Cancel answers true on its 300th call. The run then stops at record 300 with no lines and no
    // message.
    callbacks.cancelled = [&] { return ++asked == 300; };
    result = RunMapping(mapping, sourceOf(lines.mid(0, 1000)), callbacks);
    EXPECT_EQ(result.outcome, RunOutcome::Cancelled);
    EXPECT_EQ(result.record, 300);
    EXPECT_TRUE(result.lines.isEmpty());
    EXPECT_TRUE(result.message.isEmpty());
}

TEST(MappingRun, ImpliedDecimalsDivideOnce)
{
    TMapping mapping = exampleMapping(HeaderMode::Skip);
    mapping.decimal = DecimalMode::Implied;
    // In implied mode a value with no decimal point is divided by 100, so 150000 becomes 1500.00.
    // A value that already has a point is not divided again, and money fields are written with two
    // places, the unmapped ones as 0.00.
    const TRunResult result = RunMapping(
        mapping, sourceOf({"A,,B,12-3456789,S,C,NY,10012,150000", "A,,B,,S,C,NY,10012,150000.00"}));
    ASSERT_EQ(result.outcome, RunOutcome::Written) << result.message;
    EXPECT_EQ(result.lines[0].split(',')[rents], "1500.00");
    EXPECT_EQ(result.lines[1].split(',')[rents], "150000.00");
    EXPECT_EQ(result.lines[1].split(',')[rents + 1], "0.00");
}

class OutputFileTest : public QyTest
{
};

TEST_F(OutputFileTest, TheOutputIsWrittenWholeOrNotAtAll)
{
    const QString path = env.path("out.TXT");
    // Lines are written as given, quotes included, each followed by CRLF.
    ASSERT_TRUE(WriteOutputFile(path, {"A,1", "\"B C\",2"}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "A,1\r\n\"B C\",2\r\n");
    file.close();
    // Nothing else is left beside it.
    EXPECT_EQ(QDir(env.path("")).entryList({"out*"}, QDir::Files), QStringList{"out.TXT"});

    QString error;
    // A missing directory fails the write, and the error names the path.
    EXPECT_FALSE(WriteOutputFile(env.path("gone/out.TXT"), {"A"}, &error));
    EXPECT_TRUE(error.contains("gone/out.TXT")) << error;
}

// On a full disk the output file is not written, whether its lines fit a write buffer or not:
// the write says why, and the earlier file stays byte for byte with nothing beside it.
TEST_F(OutputFileTest, AFullDiskLeavesTheEarlierOutputFile)
{
    const QString path = env.path("out.TXT");
    ASSERT_TRUE(WriteOutputFile(path, {"EARLIER,1"}));
    // 40 lines fit within a write buffer and 4000 do not; both must fail the same way.
    for (const int lines : {40, 4000}) {
        SCOPED_TRACE(lines);
        TLineStore store;
        for (int i = 0; i < lines; ++i)
            store.append(QStringLiteral("\"PAYEE %1\",1 ELM ST,AKRON,OH,44301,SSN,123456789,"
                                        "1500.50,0,0,0,0,0,0,0,0,0,0,0,0,C1")
                             .arg(i));
        QString error;
        {
            // The disk limit holds only inside this scope, so the checks below read the file with
            // room again.
            const FullDisk full(1000);
            EXPECT_FALSE(WriteOutputFile(path, store, &error));
        }
        EXPECT_TRUE(error.startsWith("Cannot write file \"" + path + "\".")) << error;
        EXPECT_EQ(FileBytes(path), "EARLIER,1\r\n");
        // Hidden files are listed too, so no partial or temporary file may remain beside the
        // output.
        EXPECT_EQ(QDir(env.path("")).entryList(QDir::Files | QDir::Hidden), QStringList{"out.TXT"});
    }
}

TEST(MappingRun, ImportingInstructionsByLayout)
{
    // The FILE line keeps only the file name of the path. The 1099-MISC steps run to 7, while the
    // client layout's run to 5 and go through client management.
    const QString misc7 = ImportingInstructions("/maps/2010MAPS/EXAMPLE_SOURCE1099MISC.TXT", misc);
    EXPECT_TRUE(misc7.startsWith("Destination has been successfully saved in\r\n\r\nFILE:  "
                                 "EXAMPLE_SOURCE1099MISC.TXT\r\nPATH:  "))
        << misc7;
    EXPECT_TRUE(misc7.contains("\r\n4) Select Form 1099-MISC from the \"Forms\" menu\r\n"));
    EXPECT_TRUE(misc7.endsWith("\r\n7) Click the \"Open\" button."));
    const QString clients5 = ImportingInstructions("/maps/clients.TXT", 0);
    EXPECT_TRUE(clients5.contains(
        "2) Open \"Client (Filer) Management\" from the \"Module\" menu\r\n3) Select \"Import "
        "Text File\" from the \"Import/Export\" sidebar panel"));
    EXPECT_TRUE(clients5.endsWith("\r\n5) Click the \"Open\" button."));
}

/*
 * Tests for TMapping and the free functions beside it. TMapping loads a layout's destination
 * fields, which are then mapped to 1-based source columns, given constants or fed by merges of
 * source columns. rowsForRecord then turns one record's values into the rows shown for each field.
 * toFileData and applyFileData carry a mapping to and from the data that WriteMappingFile and
 * ReadMappingFile store as sectioned text with CR LF line ends. The MappingFileTest cases work on
 * files in the fixture's env folder and compare the exact bytes written, including the encoding
 * chosen and what is left after a failed save.
 */
#include "rowlink/Mapping.h"

#include "core/AnsiCodePage.h"
#include "importfile/ImportSchemaTable.h"
#include "support/FullDisk.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int misc = 14;  // 1099-MISC, 37 fields
constexpr int rents = 17; // its "Rents" field, 0-based

// Scans the captions in order and returns the index of the first exact, case-sensitive match, or
// -1 when none matches.
int fieldNamed(const TMapping& mapping, const QString& caption)
{
    for (int i = 0; i < mapping.fieldCount(); ++i)
        if (mapping.fields()[i].caption == caption)
            return i;
    return -1;
}

// Builds every row for the record again on each call, so each call sees only the values passed to
// it. shown indexes with fieldNamed's result unchecked, so the caption must be one the loaded
// layout has.
QString shown(const TMapping& mapping, const QStringList& values, const QString& caption)
{
    return mapping.rowsForRecord(values)[fieldNamed(mapping, caption)].value;
}

} // namespace

TEST(Mapping, TheLayoutGivesItsFieldsUnmapped)
{
    TMapping mapping;
    mapping.loadSchema(misc);
    ASSERT_EQ(mapping.fieldCount(), 37);
    EXPECT_EQ(mapping.fields()[0].caption, "Name line 1");
    EXPECT_EQ(mapping.fields()[rents].caption, "Rents");
    EXPECT_EQ(mapping.fields()[rents].code, QChar('c'));
    EXPECT_FALSE(mapping.mapsAnything());
    // A layout number loadSchema does not know clears the fields and sets the layout to -1. It
    // does not keep the 37 fields loaded before.
    mapping.loadSchema(29);
    EXPECT_EQ(mapping.layout(), -1);
    EXPECT_EQ(mapping.fieldCount(), 0);
}

TEST(Mapping, MapsUnmapsAndKeepsConstants)
{
    TMapping mapping;
    mapping.loadSchema(misc);
    // Mapping calls return an empty string on success and a message on refusal. A sourceField of 0
    // means unmapped.
    EXPECT_EQ(mapping.mapField(0, 2), "");
    EXPECT_EQ(mapping.dropOnField(rents, 5), "");
    EXPECT_EQ(mapping.dropOnField(11, 5), "");
    // One source column can feed several destination fields, and fieldsFedBy lists them in
    // ascending order: 11 before 17.
    EXPECT_EQ(mapping.fieldsFedBy(5), (std::vector<int>{11, rents}));
    // Dropping the same source field again unmaps.
    EXPECT_EQ(mapping.dropOnField(rents, 5), "");
    EXPECT_EQ(mapping.fields()[rents].sourceField, 0);

    // The constant is trimmed and upper-cased, so " abc " is held as "ABC".
    EXPECT_EQ(mapping.setConstant(1, " abc "), "");
    EXPECT_EQ(mapping.fields()[1].constant, "ABC");
    // Field 0 was mapped to source 2 above, so it refuses a constant. The message names the
    // caption and the source number.
    EXPECT_EQ(mapping.setConstant(0, "x"),
              "Cannot override!\r\n\r\nDestination field \"Name line 1\" maps to source field 2");
    // A source field a mapping file cannot hold is refused.
    EXPECT_TRUE(mapping.mapField(2, MaxSourceField + 1).contains("1 to 999"));
    EXPECT_EQ(mapping.fields()[2].sourceField, 0);

    // Values are picked by 1-based source number: source 2 gives "SMITH", and source 5 gives
    // "123-45-6789" to field 11, which keeps only its digits.
    const QStringList record = {"1", "SMITH", "x", "x", "123-45-6789"};
    const std::vector<TDestinationRow> rows = mapping.rowsForRecord(record);
    EXPECT_EQ(rows[0].value, "SMITH");
    EXPECT_EQ(rows[1].value, "ABC");
    EXPECT_EQ(rows[rents].value, "0"); // an unmapped amount
    EXPECT_EQ(rows[11].value, "123456789");
    EXPECT_EQ(rows[10].value, "SSN"); // decided by the id's dashes
    // A record too short for a mapped field shows the placeholder.
    EXPECT_EQ(mapping.rowsForRecord({"1"})[0].value, "(2) NOT ALLOCATED?");
    mapping.unmapField(0);
    EXPECT_EQ(mapping.fields()[0].sourceField, 0);
}

// Field 10, TIN Type, holds the constant SSN, yet its shown value follows the id in field 11,
// which is fed by source 1. A blank id gives N/A and "12-3456789" gives EIN.
TEST(Mapping, TheTinTypeConstantIsDecidedAgainForEveryRecord)
{
    TMapping mapping;
    mapping.loadSchema(misc);
    mapping.mapField(11, 1);
    mapping.setConstant(10, "SSN");
    EXPECT_EQ(shown(mapping, {""}, "TIN Type"), "N/A");
    EXPECT_EQ(shown(mapping, {"12-3456789"}, "TIN Type"), "EIN");
    // A blank id earlier never changes the constant for a later record.
    EXPECT_EQ(shown(mapping, {"123456789"}, "TIN Type"), "SSN");
}

// toggleMerge(from, into) appends field "from" to field "into" with a space, so toggleMerge(3, 1)
// turns "a" into "a c". The same call a second time removes the merge.
TEST(Mapping, MergesAppendFieldsFromTheHighestDown)
{
    TMapping mapping;
    const QStringList values = {"a", "b", "c", "d", "e"};
    mapping.toggleMerge(3, 1);
    EXPECT_EQ(mapping.applyMerges(values), QStringList({"a c", "b", "c", "d", "e"}));
    mapping.toggleMerge(3, 1);
    EXPECT_EQ(mapping.applyMerges(values), values);

    // Merges run from the highest target down, so field 5 takes field 1's original "a" before
    // field 1 becomes "a c".
    mapping.toggleMerge(3, 1);
    mapping.toggleMerge(1, 5);
    EXPECT_EQ(mapping.mergeInto(5), 1);
    // Field 5 takes field 1 before field 1 takes field 3.
    EXPECT_EQ(mapping.applyMerges(values), QStringList({"a c", "b", "c", "d", "e a"}));
    // A merge with a field the record lacks is left out.
    EXPECT_EQ(mapping.applyMerges({"a", "b"}), QStringList({"a", "b"}));
    // A field merged into itself records nothing: mergeInto(2) stays 0.
    mapping.toggleMerge(2, 2);
    EXPECT_EQ(mapping.mergeInto(2), 0);
    // A source number past the range a mapping file holds is refused with a message.
    EXPECT_FALSE(mapping.toggleMerge(1000, 1).isEmpty());
    mapping.clearMerges();
    EXPECT_EQ(mapping.applyMerges(values), values);

    // recordFields splits the raw line with the mapping's delimiter and then applies the merges,
    // so "JOHN|SMITH" gives "JOHN SMITH" and "SMITH".
    mapping.delimiter = SourceDelimiter::Pipe;
    mapping.toggleMerge(2, 1);
    EXPECT_EQ(mapping.recordFields("JOHN|SMITH"), QStringList({"JOHN SMITH", "SMITH"}));
}

// mapByName counts the columns it matched: columns 1, 2 and 3 match fields 0, 11 and 36. The blank
// and "Nothing" columns match nothing, so the count is 3. Field 20's earlier mapping and the merge
// into 1 are both cleared.
TEST(Mapping, MapByNameMatchesCaptionsIgnoringCase)
{
    TMapping mapping;
    mapping.loadSchema(misc);
    mapping.mapField(20, 9);
    mapping.toggleMerge(2, 1);
    EXPECT_EQ(mapping.mapByName({"NAME LINE 1", "Taxpayer id", "client id", "", "Nothing"}), 3);
    EXPECT_EQ(mapping.fields()[0].sourceField, 1);
    EXPECT_EQ(mapping.fields()[11].sourceField, 2);
    EXPECT_EQ(mapping.fields()[36].sourceField, 3);
    EXPECT_EQ(mapping.fields()[20].sourceField, 0);
    EXPECT_EQ(mapping.mergeInto(1), 0);
    // A later column of the same name wins.
    mapping.mapByName({"Rents", "x", "RENTS"});
    EXPECT_EQ(mapping.fields()[rents].sourceField, 3);

    // A header file of the layout maps it completely.
    mapping.delimiter = SourceDelimiter::Comma;
    // The layout's own header line lists every caption in field order, so column i+1 maps to field
    // i for all 37 fields.
    const QStringList header =
        SplitDelimitedLine(HeaderLine(misc, mapping.delimiter), mapping.delimiter);
    EXPECT_EQ(mapping.mapByName(header), 37);
    for (int i = 0; i < mapping.fieldCount(); ++i)
        EXPECT_EQ(mapping.fields()[i].sourceField, i + 1);

    mapping.reset();
    EXPECT_FALSE(mapping.mapsAnything());
}

// HeaderLine quotes captions when the delimiter is Comma and leaves them bare for Tab and Pipe.
// With no delimiter it gives an empty line.
TEST(Mapping, CreateHeaderNamesAndCaptions)
{
    EXPECT_TRUE(
        HeaderLine(misc, SourceDelimiter::Comma).startsWith("\"Name line 1\",\"Name line 2\","));
    EXPECT_TRUE(HeaderLine(misc, SourceDelimiter::Tab).endsWith("\tClient ID"));
    EXPECT_TRUE(HeaderLine(misc, SourceDelimiter::Pipe).contains("|Rents|Royalties|"));
    EXPECT_EQ(HeaderLine(misc, SourceDelimiter::None), "");
    EXPECT_EQ(HeaderFileName(misc, SourceDelimiter::Comma), "1099MISC_2010_Header_Comma");
    EXPECT_EQ(HeaderFileName(26, SourceDelimiter::Tab), "W2_2010_Header_Tab");

    // CreateHeaderCaption reports through the out-parameter whether creating a header file is
    // possible. It turns false when there is no delimiter or the layout is -1.
    bool enabled = false;
    EXPECT_EQ(CreateHeaderCaption(misc, SourceDelimiter::Comma, &enabled),
              "&Create Comma Delimited Header File for 1099-MISC");
    EXPECT_TRUE(enabled);
    EXPECT_EQ(CreateHeaderCaption(misc, SourceDelimiter::None, &enabled),
              "Cannot Create Header File (Delimiter Required)");
    EXPECT_FALSE(enabled);
    EXPECT_EQ(CreateHeaderCaption(-1, SourceDelimiter::Pipe, &enabled),
              "Cannot Create Header File (Tax Form Required)");
    EXPECT_FALSE(enabled);
    // The proposal takes the source's base name without folder or extension and appends the form
    // name without its dash.
    EXPECT_EQ(ProposedFileName("/x/EXAMPLE_SOURCE.TXT", misc), "EXAMPLE_SOURCE1099MISC");
}

namespace {

class MappingFileTest : public QyTest
{
protected:
    // A file that cannot be opened reads as empty bytes, so a later comparison fails instead of
    // the fixture stopping.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

// Map= holds three digits per field in field order: field 2 reads 007 and field 11 reads 012. The
// 37 fields give 111 characters.
TEST_F(MappingFileTest, AMappingComesBackAsItWasSaved)
{
    TMapping mapping;
    mapping.loadSchema(misc);
    mapping.sourcePath = "/data/payees.csv";
    mapping.decimal = DecimalMode::Implied;
    mapping.delimiter = SourceDelimiter::Pipe;
    mapping.header = HeaderMode::Skip;
    mapping.mapField(2, 7);
    mapping.mapField(11, 12);
    mapping.setConstant(0, "acme");
    mapping.toggleMerge(4, 2);
    mapping.toggleMerge(9, 999);

    const QString path = env.path("payees.MAP");
    ASSERT_TRUE(WriteMappingFile(path, mapping.toFileData()));
    const QString text = QString::fromLatin1(read(path));
    EXPECT_TRUE(text.startsWith("[Source]\r\nFileSpec=/data/payees.csv\r\nDecimal=1\r\n"
                                "Delimiter=2\r\nHeader=1\r\n[Destination]\r\nForm=1099-MISC\r\n"
                                "Map=000000007000000000000000000000000012000"))
        << text;
    const QString map = text.section("Map=", 1).section("\r\n", 0, 0);
    EXPECT_EQ(map.size(), 111);
    // Unmapped fields are stored as shown: amounts as 0.00 with Implied, the TIN type N/A.
    EXPECT_TRUE(text.contains("[Default]\r\n000=ACME\r\n"));
    EXPECT_TRUE(text.contains("\r\n010=N/A\r\n"));
    EXPECT_TRUE(text.contains("\r\n017=0.00\r\n"));
    // [Merge] keys are the three-digit target and the value is the source, listed in ascending
    // target order: 002=4, then 999=9.
    EXPECT_TRUE(text.endsWith("[Merge]\r\n002=4\r\n999=9\r\n")) << text;

    TMappingFileData data;
    ASSERT_TRUE(ReadMappingFile(path, data));
    TMapping opened;
    EXPECT_EQ(opened.applyFileData(data), "");
    EXPECT_EQ(opened.layout(), misc);
    EXPECT_EQ(opened.sourcePath, mapping.sourcePath);
    EXPECT_EQ(opened.decimal, DecimalMode::Implied);
    EXPECT_EQ(opened.delimiter, SourceDelimiter::Pipe);
    EXPECT_EQ(opened.header, HeaderMode::Skip);
    for (int i = 0; i < opened.fieldCount(); ++i)
        EXPECT_EQ(opened.fields()[i].sourceField, mapping.fields()[i].sourceField) << i;
    EXPECT_EQ(opened.fields()[0].constant, "ACME");
    EXPECT_EQ(opened.mergeInto(2), 4);
    EXPECT_EQ(opened.mergeInto(999), 9);
    // Saved again, the same file.
    EXPECT_EQ(MappingFileBytes(opened.toFileData()), read(path));
}

// A file of code page text is written in the code page as it always was; a letter beyond it
// turns the file to UTF-8. Either reopens with its constants and its source as written.
TEST_F(MappingFileTest, ConstantsAndTheSourceReopenAsWritten)
{
    // In each case the constant and source path are written, read back as written, and read back
    // again with a UTF-8 mark in front of the same bytes.
    struct Case
    {
        QString constant;
        QString source;
        QByteArray bytes; // of the constant, upper-cased as the mapping holds it
    };
    const Case cases[] = {
        {QStringLiteral("Jos\u00e9 N\u00fa\u00f1ez"),
         QStringLiteral("/data/Zo\u00eb Bront\u00eb.csv"),
         "000=JOS\xC9 N\xDA\xD1"
         "EZ\r\n"},
        {QStringLiteral("\u0141ukasz"), QStringLiteral("/data/\u0141\u00f3d\u017a/payees.csv"),
         "000=\xC5\x81UKASZ\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        TMapping mapping;
        mapping.loadSchema(misc);
        mapping.sourcePath = c.source;
        mapping.setConstant(0, c.constant);
        const QString path = env.path("names.MAP");
        ASSERT_TRUE(WriteMappingFile(path, mapping.toFileData()));
        const QByteArray bytes = read(path);
        EXPECT_TRUE(bytes.startsWith("[Source]\r\nFileSpec=/data/"));
        EXPECT_TRUE(bytes.contains(c.bytes)) << bytes.toStdString();

        // The mark put in front of either file must not change the constant or the source that is
        // read back.
        for (const QByteArray& file : {bytes, QByteArray("\xEF\xBB\xBF") + bytes}) {
            QFile saved(path);
            ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
            saved.write(file);
            saved.close();
            TMappingFileData data;
            ASSERT_TRUE(ReadMappingFile(path, data));
            TMapping opened;
            EXPECT_EQ(opened.applyFileData(data), "");
            EXPECT_EQ(opened.sourcePath, c.source);
            EXPECT_EQ(opened.fields()[0].constant, c.constant.toUpper());
        }
    }
}

// A file is written whole in one encoding, so it is read back as a whole: an older file in the
// code page, whose pairs such as "É’" or "ß’" happen to form UTF-8 sequences, reads as it was
// written, and so do the files written today.
TEST_F(MappingFileTest, AnOlderCodePageFileReopensAsWritten)
{
    // The names carry letters whose code page bytes can sit next to each other as a valid UTF-8
    // sequence. This is the case where reading the file as a whole matters.
    const QStringList names{
        QStringLiteral("M\u00cd\u0160A NOV\u00c1K"), QStringLiteral("REN\u00c9\u2019S CAF\u00c9"),
        QStringLiteral("STRAU\u00df\u2019S"), QStringLiteral("Jos\u00e9 N\u00fa\u00f1ez")};
    const QString source = QStringLiteral("/data/REN\u00c9\u2019S CAF\u00c9.csv");
    QString text = "[Source]\r\nFileSpec=" + source +
                   "\r\n[Destination]\r\nForm=1099-MISC\r\n"
                   "[Default]\r\n";
    for (int i = 0; i < names.size(); ++i)
        text += QStringLiteral("%1=%2\r\n").arg(i, 3, 10, QLatin1Char('0')).arg(names[i]);
    // toAnsi gives the file as it would have been written in the code page, with the constants in
    // their original case.
    const QByteArray codePage = toAnsi(text);
    ASSERT_TRUE(codePage.contains("REN\xC9\x92S CAF\xC9")) << "the pair that reads as UTF-8";

    TMapping written;
    written.loadSchema(misc);
    written.sourcePath = source;
    for (int i = 0; i < names.size(); ++i)
        written.setConstant(i, names[i]);
    // The writer upper-cases constants, so the file written today is expected to read back as the
    // upper-cased names.
    const QByteArray today = MappingFileBytes(written.toFileData());

    struct Case
    {
        const char* name;
        QByteArray bytes;
        QStringList constants;
    };
    QStringList upper;
    for (const QString& name : names)
        upper << name.toUpper();
    // Only the third case writes a single [Default] line and no [Source] section. For that reason
    // the fileSpec check below runs only for cases with more than one constant.
    const Case cases[] = {
        {"an older file in the code page", codePage, names},
        {"the same file written today", today, upper},
        {"a file of code page names written today",
         toAnsi("[Default]\r\n000=Jos\u00e9\r\n"),
         {QStringLiteral("Jos\u00e9")}},
        {"a UTF-8 file with its mark", "\xEF\xBB\xBF" + text.toUtf8(), names},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = env.path("older.MAP");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        TMappingFileData data;
        ASSERT_TRUE(ReadMappingFile(path, data));
        for (int i = 0; i < c.constants.size(); ++i)
            EXPECT_EQ(data.defaults.value(i), c.constants[i]) << i;
        if (c.constants.size() > 1) {
            EXPECT_EQ(data.fileSpec, source);
        }
    }
}

// Lower-case section and key names are accepted. Map groups beyond the layout's fields, or a short
// last group, are ignored.
TEST_F(MappingFileTest, OpeningIsForgivingWhereTheFileAlwaysWas)
{
    struct Case
    {
        const char* name;
        QByteArray text;
        int layout;
        QString error;
        int firstSource;
    };
    // A bad group gives a message while the groups before it still map, so field 0 keeps source 2.
    // An unknown form gives layout -1 and no fields, so firstSource -1 skips the field check.
    const Case cases[] = {
        {"extra groups ignored",
         "[destination]\nform=1099-misc\nmap=" + QByteArray(120, '0') + "0050", misc, "", 0},
        {"short last group ignored", "[Destination]\r\nForm=1099-MISC\r\nMap=00300", misc, "", 3},
        {"bad group", "[Destination]\r\nForm=1099-MISC\r\nMap=0020x1", misc,
         "'0x1' is not a valid integer value", 2},
        {"unknown form", "[Destination]\r\nForm=1099-ZZZ\r\nMap=001", -1, "", -1},
    };
    for (const Case& c : cases) {
        const QString path = env.path("case.MAP");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        file.close();
        TMappingFileData data;
        ASSERT_TRUE(ReadMappingFile(path, data)) << c.name;
        TMapping mapping;
        EXPECT_EQ(mapping.applyFileData(data), c.error) << c.name;
        EXPECT_EQ(mapping.layout(), c.layout) << c.name;
        if (c.firstSource >= 0) {
            EXPECT_EQ(mapping.fields()[0].sourceField, c.firstSource) << c.name;
        }
    }

    // A missing file reads as one without keys.
    TMappingFileData data;
    // form is preset so the read is seen to reset it. A missing file leaves every key at its
    // default: Comma, Read and Normal.
    data.form = "x";
    ASSERT_TRUE(ReadMappingFile(env.path("none.MAP"), data));
    EXPECT_EQ(data.form, "");
    EXPECT_EQ(data.delimiter, SourceDelimiter::Comma);
    EXPECT_EQ(data.header, HeaderMode::Read);
    EXPECT_EQ(data.decimal, DecimalMode::Normal);
}

// A mapping that cannot be saved whole is not saved: the save says why, and the earlier file
// stays byte for byte with nothing beside it. So on a full disk, whether the file fits a write
// buffer or not, and in a folder that refuses the file written beside it.
TEST_F(MappingFileTest, AFailedSaveLeavesThePreviousFileAndSaysSo)
{
    const QString path = env.path("keep.MAP");
    TMapping mapping;
    mapping.loadSchema(misc);
    mapping.mapField(0, 1);
    ASSERT_TRUE(WriteMappingFile(path, mapping.toFileData()));
    const QByteArray before = read(path);
    QString error;
    // Saving into a folder that does not exist fails, and the message names the path.
    EXPECT_FALSE(WriteMappingFile(env.path("gone/keep.MAP"), mapping.toFileData(), &error));
    EXPECT_TRUE(error.contains("gone/keep.MAP")) << error;

    // Four and forty constants of 1000 characters make files of about 4 KB and 40 KB. The save
    // must fail cleanly at either size.
    for (const int defaults : {4, 40}) {
        SCOPED_TRACE(defaults);
        TMappingFileData data = mapping.toFileData();
        for (int field = 0; field < defaults; ++field)
            data.defaults[field] = QString(1000, QLatin1Char('A' + field % 26));
        ASSERT_GT(MappingFileBytes(data).size(), defaults * 1000);
        error.clear();
        {
            // FullDisk is scoped, so the disk reads as full only for the save inside this block.
            const FullDisk full(1000);
            EXPECT_FALSE(WriteMappingFile(path, data, &error));
        }
        EXPECT_TRUE(error.startsWith("Cannot write file \"" + path + "\".")) << error;
        EXPECT_EQ(read(path), before);
        // Listing hidden files as well shows that no temporary file was left beside the target.
        EXPECT_EQ(QDir(env.path("")).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"keep.MAP"});
    }

    // The folder refuses the temporary file; the target stays whole.
    QFile::setPermissions(env.path(""), QFile::ReadOwner | QFile::ExeOwner);
    mapping.mapField(1, 2);
    error.clear();
    const bool saved = WriteMappingFile(path, mapping.toFileData(), &error);
    // Permissions are restored before any check so the env folder can still be written and cleaned
    // up. A root user can write anyway, and then the case is skipped.
    QFile::setPermissions(env.path(""), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (saved)
        GTEST_SKIP() << "the folder's permissions do not hold here (running as root)";
    EXPECT_TRUE(error.contains("keep.MAP")) << error;
    EXPECT_EQ(read(path), before);
}

// Code 'c' adds the currency help and "Data mapped =" with the trimmed value. Code 'T' with value
// N/A lists the accepted TIN type forms. Code '#' with a blank value gives the caption alone.
TEST(Mapping, TheListsHintWhatAFieldTakesAndWhatIsMapped)
{
    struct Case
    {
        QChar code;
        QString value;
        QString hint;
    };
    const Case cases[] = {
        {QLatin1Char('c'), QStringLiteral(" 1,200.50 "),
         QStringLiteral("Box 1\r\n(Currency: Dollar signs and commas are acceptable)\r\nMust not "
                        "be negative.\r\n\r\nData mapped = 1,200.50")},
        {QLatin1Char('T'), QStringLiteral("N/A"),
         QStringLiteral("Box 1\r\n(SSN, EIN, N/A, 1=EIN, 2=SSN, or computed from taxpayer id)")},
        {QLatin1Char('#'), QStringLiteral("  "), QStringLiteral("Box 1")},
    };
    for (const Case& c : cases) {
        TDestinationRow row;
        row.caption = QStringLiteral("Box 1");
        row.code = c.code;
        row.value = c.value;
        EXPECT_EQ(DestinationRowHint(row), c.hint) << c.code.toLatin1();
    }
    // The source hint trims its value and is empty when only spaces remain.
    EXPECT_EQ(SourceValueHint(QStringLiteral(" Smith ")), QStringLiteral("Source Value = Smith"));
    EXPECT_TRUE(SourceValueHint(QStringLiteral("   ")).isEmpty());
}

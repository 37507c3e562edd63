/*
 * Tests writing and reading of comma-separated import records: when a single value is quoted, how
 * fields are joined and encoded to bytes, that the readers give back what was written for every
 * layout, that a wrong field count is refused, how a failed line is reported, and how TIN types
 * and TINs are checked.
 */
#include "importfile/ImportRecord.h"

#include "core/Exceptions.h"
#include "importfile/ImportSchemaTable.h"
#include "support/TestEnvironment.h"

namespace {

TEST(ImportRecord, ValuesAreQuotedOnlyWhenTheyMustBe)
{
    struct Case
    {
        const char* name;
        QString value;
        QString written;
    };
    // Quoting is needed for a comma, a double quote, a blank, a tab or character 0; double quotes
    // inside are doubled, so two quotes alone become six characters, and characters from 127 up
    // stay bare.
    const Case cases[] = {
        {"a comma", "HARBOR SUPPLY, INC", "\"HARBOR SUPPLY, INC\""},
        {"a double quote, doubled", "PIPE 12\" LONG", "\"PIPE 12\"\" LONG\""},
        {"a blank", "HARBOR SUPPLY", "\"HARBOR SUPPLY\""},
        {"a tab", "A\tB", "\"A\tB\""},
        {"character 0", QString(QChar(0)), QString("\"") + QChar(0) + "\""},
        {"bare", "HARBOR", "HARBOR"},
        {"empty", "", ""},
        {"character 127 and above stay bare", QString::fromUtf8("CAF\xC3\x89\x7F"),
         QString::fromUtf8("CAF\xC3\x89\x7F")},
        {"only quotes", "\"\"", "\"\"\"\"\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.written, QuoteImportValue(c.value)) << c.name;
}

TEST(ImportRecord, FieldsAreJoinedByCommasOnly)
{
    EXPECT_EQ(QStringLiteral("HARBOR,,X"), WriteImportRecord({"HARBOR", "", "X"}));
    EXPECT_EQ(QStringLiteral(",A,"), WriteImportRecord({"", "A", ""}));
    EXPECT_EQ(QStringLiteral("\"A, B\",1500"), WriteImportRecord({"A, B", "1500"}));
    // É is written as the single byte 0xC9, and the record ends with CRLF.
    const QByteArray bytes = ImportRecordBytes({QString::fromUtf8("CAF\xC3\x89"), "1"});
    EXPECT_EQ(QByteArray("CAF\xC9,1\r\n"), bytes);
}

// What the mapper writes, the main program's readers give back field for field.
TEST(ImportRecord, EveryLayoutReadsBackWhatWasWritten)
{
    const QStringList samples = {"HARBOR SUPPLY, INC", "",  "PIPE 12\" LONG", "1500.5", "X",
                                 "\"QUOTED\"",         ",", "01312010"};
    // Each layout gets as many values as it has fields, cycling through the samples, so commas,
    // quotes and empty fields appear in every layout.
    for (int layout = 0; layout < ImportLayoutCount; ++layout) {
        QStringList values;
        for (int field = 0; field < ImportFieldCount(layout); ++field)
            values << samples.at(field % samples.size());
        QStringList read;
        ASSERT_TRUE(ReadImportRecord(WriteImportRecord(values), layout, read))
            << ImportSchemaTable[layout];
        EXPECT_EQ(values, read) << ImportSchemaTable[layout];
    }
}

TEST(ImportRecord, ALineOfAnotherCountIsRefused)
{
    const int count = ImportFieldCount(ImportLayoutW2C);
    struct Case
    {
        const char* name;
        int fields;
        bool read;
    };
    const Case cases[] = {
        {"one short", count - 1, false},
        {"exact", count, true},
        {"one over", count + 1, false},
    };
    for (const Case& c : cases) {
        QStringList values;
        for (int i = 0; i < c.fields; ++i)
            values << QString::number(i);
        QStringList read;
        // A wrong count is refused, yet read still holds every field that was split.
        EXPECT_EQ(c.read, ReadImportRecord(WriteImportRecord(values), ImportLayoutW2C, read))
            << c.name;
        EXPECT_EQ(c.fields, read.size()) << c.name;
    }
    QStringList read;
    // An empty line is refused, and so is a layout index equal to ImportLayoutCount.
    EXPECT_FALSE(ReadImportRecord(QString(), ImportLayoutW2C, read));
    EXPECT_FALSE(ReadImportRecord(QStringLiteral("A"), ImportLayoutCount, read));
}

TEST(ImportRecord, AReaderTellsAForeignFileFromABadLine)
{
    const QString path = QStringLiteral("/data/w2.txt");
    const QString line = QStringLiteral("1,2,3");
    QStringList fields;
    // Record 1 of layout 26 with three fields throws EBadImportFile naming the path; record 7 of
    // the clients layout throws EBadImportData with the path, "Bad schema" and the record number.
    try {
        SplitImportLine(line, 1, 26, path, fields);
        FAIL() << "line 1 was taken";
    } catch (const EBadImportFile& e) {
        EXPECT_EQ(QStringLiteral("File specification\r\r/data/w2.txt\r\ris not a valid W2 import "
                                 "file!"),
                  e.message());
    }
    try {
        SplitImportLine(line, 7, ImportLayoutClients, path, fields);
        FAIL() << "line 7 was taken";
    } catch (const EBadImportData& e) {
        EXPECT_EQ(QStringLiteral("Bad or missing import data!\r\rFile specification "
                                 "/data/w2.txt\rError: Bad schema\rRecord: 7"),
                  e.message());
    }
    QStringList values;
    for (int i = 0; i < ImportFieldCount(26); ++i)
        values << QString::number(i);
    EXPECT_NO_THROW(SplitImportLine(WriteImportRecord(values), 3, 26, path, fields));
    EXPECT_EQ(values, fields);
}

TEST(ImportRecord, TinTypesAndTinsAsTheReadersTakeThem)
{
    struct TypeCase
    {
        const char* value;
        bool read;
        const char* tinType;
    };
    // TIN types are matched without regard to case and returned upper-cased; anything else is
    // refused and leaves the type empty.
    const TypeCase types[] = {
        {"SSN", true, "SSN"}, {"ein", true, "EIN"}, {"n/a", true, "N/A"},
        {"", false, ""},      {"1", false, ""},     {"SSN ID", false, ""},
    };
    for (const TypeCase& c : types) {
        QString tinType;
        EXPECT_EQ(c.read, ReadImportTinType(QString::fromLatin1(c.value), tinType)) << c.value;
        EXPECT_EQ(QString::fromLatin1(c.tinType), tinType) << c.value;
    }
    struct TinCase
    {
        const char* value;
        bool accepted;
    };
    // A TIN is either empty or exactly nine digits, with no dash or letter.
    const TinCase tins[] = {
        {"", true},
        {"123456789", true},
        {"12345678", false},
        {"1234567890", false},
        {"12-3456789", false},
        {"12345678A", false},
    };
    for (const TinCase& c : tins)
        EXPECT_EQ(c.accepted, IsImportTin(QString::fromLatin1(c.value))) << c.value;

    // N/A goes with an empty TIN only, SSN and EIN with nine digits.
    struct PairCase
    {
        const char* tinType;
        const char* tin;
        bool accepted;
    };
    const PairCase pairs[] = {
        {"N/A", "", true},  {"N/A", "123456789", false}, {"SSN", "123456789", true},
        {"EIN", "", false}, {"EIN", "12345678X", false}, {"SSN", "12345678", false},
    };
    for (const PairCase& c : pairs)
        EXPECT_EQ(c.accepted, IsImportTinPair(c.tinType, c.tin)) << c.tinType << " " << c.tin;
}

} // namespace

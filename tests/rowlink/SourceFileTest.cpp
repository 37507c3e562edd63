/*
 * Tests for TSourceFile, which holds a delimited source as a list of lines and returns records
 * from 1 after an optional skipped header. load reads the file, splits it on every kind of line
 * end and records how it was encoded. setFieldValue and deleteRecord change the held lines and set
 * isModified, and save writes only the records back with CR LF. The encoding cases check that each
 * line, edited or not, reopens with the characters it held, and they show when a save adds the
 * UTF-8 mark or converts a code page line.
 */
#include "rowlink/SourceFile.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <functional>

class SourceFileTest : public QyTest
{
protected:
    // The QFile closes when write returns, so the bytes are on disk before load opens the path.
    QString write(const QByteArray& bytes, const QString& name = "source.csv")
    {
        const QString path = env.path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// "\n\r\n" counts as two line ends, which leaves an empty line between A,1 and B,2. Skip drops the
// header from lines, so record 1 is A,1. A record past the three that remain reads as an empty
// string.
TEST_F(SourceFileTest, TheHeaderChoiceKeepsOrDropsTheFirstLine)
{
    const QString path = write("NAME,TIN\r\nA,1\n\r\nB,2\r\n");
    TSourceFile source;
    ASSERT_TRUE(source.load(path, HeaderMode::Read));
    EXPECT_EQ(source.lines(), QStringList({"NAME,TIN", "A,1", "", "B,2"}));
    ASSERT_TRUE(source.load(path, HeaderMode::Skip));
    EXPECT_EQ(source.recordCount(), 3);
    EXPECT_EQ(source.line(1), "A,1");
    EXPECT_EQ(source.line(4), "");
    EXPECT_FALSE(source.isModified());
}

TEST_F(SourceFileTest, ALineLongerThanTheSplitterTakesIsRefused)
{
    TSourceFile source;
    source.setLines({"kept"});
    const QString path = write("a,b\r\n" + QByteArray(MaxSourceLineLength + 1, 'x') + "\r\n");
    QString error;
    EXPECT_FALSE(source.load(path, HeaderMode::Read, &error));
    EXPECT_TRUE(error.contains("Line 2")) << error;
    EXPECT_TRUE(error.contains("at most 65535")) << error;
    EXPECT_EQ(source.lines(), QStringList{"kept"});
    // One character less is taken.
    EXPECT_TRUE(
        source.load(write(QByteArray(MaxSourceLineLength, 'x'), "ok.csv"), HeaderMode::Read));

    EXPECT_FALSE(source.load(env.path("missing.csv"), HeaderMode::Read, &error));
    EXPECT_TRUE(error.contains("missing.csv")) << error;
}

// Fields are addressed from 1, and the quoted "SMITH, JOHN" counts as one field. A value equal to
// the current one after trimming, or a field past the last, changes nothing and returns false.
TEST_F(SourceFileTest, EditingAValueRebuildsTheLineWithItsDelimiter)
{
    TSourceFile source;
    source.setLines({"\"SMITH, JOHN\",100,x"});
    EXPECT_FALSE(source.setFieldValue(1, 2, " 100 ", SourceDelimiter::Comma));
    EXPECT_FALSE(source.isModified());
    EXPECT_FALSE(source.setFieldValue(1, 4, "7", SourceDelimiter::Comma));
    ASSERT_TRUE(source.setFieldValue(1, 2, "250", SourceDelimiter::Comma));
    EXPECT_EQ(source.line(1), "\"SMITH, JOHN\",250,x");
    EXPECT_TRUE(source.isModified());
}

// Deleting record 1 leaves only B, so record 2 no longer exists. The save writes records without
// the skipped header and clears isModified. A failed save keeps the change pending.
TEST_F(SourceFileTest, DeletedRecordsAreSavedWithCrLfAndTheSaveClearsTheChange)
{
    const QString path = write("HEAD\nA\nB\n");
    TSourceFile source;
    ASSERT_TRUE(source.load(path, HeaderMode::Skip));
    ASSERT_TRUE(source.deleteRecord(1));
    EXPECT_FALSE(source.deleteRecord(2));
    EXPECT_TRUE(source.isModified());
    ASSERT_TRUE(source.save(path));
    EXPECT_FALSE(source.isModified());
    // Saved without the skipped header.
    EXPECT_EQ(read(path), "B\r\n");

    ASSERT_TRUE(source.deleteRecord(1));
    EXPECT_EQ(source.recordCount(), 0);
    QString error;
    EXPECT_FALSE(source.save(env.path("no/such/folder/x.csv"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(source.isModified());
}

// A source read with the UTF-8 mark is written with the mark again.
TEST_F(SourceFileTest, AUtf8FileIsSavedAsUtf8)
{
    const QString path = write("\xEF\xBB\xBFJOS\xC3\x89,1\r\n");
    TSourceFile source;
    ASSERT_TRUE(source.load(path, HeaderMode::Read));
    EXPECT_EQ(source.fields(1, SourceDelimiter::Comma),
              QStringList({QString::fromUtf8("JOSÉ"), "1"}));
    ASSERT_TRUE(source.setFieldValue(1, 2, "2", SourceDelimiter::Comma));
    ASSERT_TRUE(source.save(path));
    EXPECT_EQ(read(path), "\xEF\xBB\xBFJOS\xC3\x89,2\r\n");
}

// A source in UTF-8 is read so, with its mark or without (as payroll programs export it), and
// saved back as it was read; one in the Windows code page as before.
TEST_F(SourceFileTest, AUtf8OrCodePageSourceIsReadAndSavedInItsEncoding)
{
    // In each case the bare LF after the last line becomes CR LF on save, and only the edited
    // third value differs from the bytes read.
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QByteArray saved; // after the third value's edit
    };
    const Case cases[] = {
        {"UTF-8 without the mark",
         "Jos\xC3\xA9,N\xC3\xBA\xC3\xB1"
         "ez,1\r\nAnn,Lee,3\n",
         "Jos\xC3\xA9,N\xC3\xBA\xC3\xB1"
         "ez,2\r\nAnn,Lee,3\r\n"},
        {"UTF-8 with the mark",
         "\xEF\xBB\xBFJos\xC3\xA9,N\xC3\xBA\xC3\xB1"
         "ez,1\r\nAnn,Lee,3\n",
         "\xEF\xBB\xBFJos\xC3\xA9,N\xC3\xBA\xC3\xB1"
         "ez,2\r\nAnn,Lee,3\r\n"},
        {"the Windows code page",
         "Jos\xE9,N\xFA\xF1"
         "ez,1\r\nAnn,Lee,3\n",
         "Jos\xE9,N\xFA\xF1"
         "ez,2\r\nAnn,Lee,3\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(c.bytes);
        TSourceFile source;
        ASSERT_TRUE(source.load(path, HeaderMode::Read));
        EXPECT_EQ(
            source.fields(1, SourceDelimiter::Comma),
            QStringList({QStringLiteral("Jos\u00e9"), QStringLiteral("N\u00fa\u00f1ez"), "1"}));
        ASSERT_TRUE(source.setFieldValue(1, 3, "2", SourceDelimiter::Comma));
        ASSERT_TRUE(source.save(path));
        EXPECT_EQ(read(path), c.saved);
    }
}

// A saved source opens again with the characters it was saved with. An 8-bit file whose edit
// would reopen as UTF-8 (a value beginning with the characters of the UTF-8 mark's bytes) is
// saved as UTF-8 with the mark; any other 8-bit file stays as it was, and so does a file that
// mixes UTF-8 with code page bytes, whose every line reads alike wherever it stands. A file read
// without the mark takes one only when its first line would lose a character to it.
TEST_F(SourceFileTest, ASavedSourceReopensWithTheSameCharacters)
{
    // savedWithMark is whether the saved file must begin with the mark's bytes. The reopened lines
    // must always equal those held before the save.
    struct Case
    {
        const char* name;
        QByteArray bytes;
        HeaderMode header;
        std::function<void(TSourceFile&)> change;
        bool savedWithMark;
    };
    // This line begins with the mark's bytes but is otherwise code page text, so it reads
    // differently depending on whether it ends up first in the saved file.
    const QByteArray markLed = "\xEF\xBB\xBFJos\xE9,K\xF6ln\r\n";
    const Case cases[] = {
        {"the header skipped",
         "NAME,CITY\r\n" + markLed + "Zo\xEB,Z\xFCrich\r\n",
         HeaderMode::Skip,
         {},
         true},
        {"the line before it deleted", "Zo\xEB,1\r\n" + markLed, HeaderMode::Read,
         [](TSourceFile& s) { s.deleteRecord(1); }, true},
        {"a first value edited to begin with its characters", "Jos\xE9,1\r\n", HeaderMode::Read,
         [](TSourceFile& s) {
             s.setFieldValue(1, 1, QStringLiteral("\u00EF\u00BB\u00BFJos\u00E9"),
                             SourceDelimiter::Comma);
         },
         true},
        {"a plain 8-bit file", "Jos\xE9,K\xF6ln\r\n", HeaderMode::Read, {}, false},
        {"the mark's bytes after the start", "A\xEF\xBB\xBF,\xE9\r\n", HeaderMode::Read, {}, false},
        {"the only byte UTF-8 refuses deleted", "Zo\xEB,1\r\n\xC3\xA9,2\r\n", HeaderMode::Read,
         [](TSourceFile& s) { s.deleteRecord(1); }, false},
        {"the only byte UTF-8 refuses in the skipped header",
         "N\xB0,CITY\r\n\xC3\xA9,2\r\n",
         HeaderMode::Skip,
         {},
         false},
        {"the only byte UTF-8 refuses edited away", "Zo\xEB,\xC3\xA9\r\n", HeaderMode::Read,
         [](TSourceFile& s) { s.setFieldValue(1, 1, "Zoe", SourceDelimiter::Comma); }, false},
        {"UTF-8 whose first saved line begins with the mark's character",
         "N\xC2\xB0,CITY\r\n\xEF\xBB\xBFZo\xC3\xAB,1\r\n",
         HeaderMode::Skip,
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(c.bytes);
        TSourceFile source;
        ASSERT_TRUE(source.load(path, c.header));
        if (c.change)
            c.change(source);
        const QStringList held = source.lines();
        ASSERT_TRUE(source.save(path));
        TSourceFile again;
        ASSERT_TRUE(again.load(path, HeaderMode::Read));
        EXPECT_EQ(again.lines(), held);
        EXPECT_EQ(read(path).startsWith("\xEF\xBB\xBF"), c.savedWithMark);
        // A file saved unchanged, without the mark and with its header kept, is rewritten byte for
        // byte.
        if (!c.savedWithMark && !c.change && c.header == HeaderMode::Read) {
            EXPECT_EQ(read(path), c.bytes);
        }
    }
}

// Each of CR, LF and CR LF ends a record, and a last line without an end still counts. An empty
// file has no records and saves as empty bytes.
TEST_F(SourceFileTest, EveryKindOfLineEndEndsARecordAndIsSavedAsCrLf)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QStringList records;
    };
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"CR before a later LF", "a\rb\nc\r\n", {"a", "b", "c"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"no last line end", "a\r\nb", {"a", "b"}},
        {"empty lines", "\r\n\n\r", {"", "", ""}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        const QString path = write(c.bytes);
        TSourceFile source;
        ASSERT_TRUE(source.load(path, HeaderMode::Read)) << c.name;
        EXPECT_EQ(source.lines(), c.records) << c.name;
        ASSERT_TRUE(source.save(path)) << c.name;
        // The expected save is the records joined with CR LF plus a final CR LF. Latin-1 is enough
        // here because every record is plain ASCII.
        const QByteArray saved =
            c.records.isEmpty() ? QByteArray() : c.records.join("\r\n").toLatin1() + "\r\n";
        EXPECT_EQ(read(path), saved) << c.name;
    }
}

// Records are addressed by their current numbers. After record 1 is deleted, record 3 is the
// former D,4.
TEST_F(SourceFileTest, EditedAndDeletedRecordsAreSavedInTheirPlaces)
{
    const QString path = write("A,1\r\nB,2\nC,3\r\nD,4");
    TSourceFile source;
    ASSERT_TRUE(source.load(path, HeaderMode::Read));
    ASSERT_TRUE(source.setFieldValue(2, 2, "20", SourceDelimiter::Comma));
    ASSERT_TRUE(source.deleteRecord(1));
    ASSERT_TRUE(source.setFieldValue(3, 1, "E", SourceDelimiter::Comma));
    EXPECT_EQ(source.lines(), QStringList({"B,20", "C,3", "E,4"}));
    ASSERT_TRUE(source.save(path));
    EXPECT_EQ(read(path), "B,20\r\nC,3\r\nE,4\r\n");
}

// A UTF-8 export with one line from an 8-bit file reads every name as written, wherever that
// line stands; saved back, each line keeps its bytes, and an edited one goes in UTF-8.
TEST_F(SourceFileTest, AUtf8SourceWithACodePageLineReadsAndSavesEveryNameAsWritten)
{
    const QByteArray lukasz = "\xC5\x81ukasz,\xC3\x98ster-Strau\xC3\x9F\r\n";
    const QByteArray jiri = "Ji\xC5\x99\xC3\xAD,\xC5\xA0imek\r\n";
    const QByteArray muller = "Hans,M\xFCller\r\n";
    const QStringList lukaszFields = {QStringLiteral("\u0141ukasz"),
                                      QStringLiteral("\u00d8ster-Strau\u00df")};
    const QStringList jiriFields = {QStringLiteral("Ji\u0159\u00ed"), QStringLiteral("\u0160imek")};
    const QStringList mullerFields = {QStringLiteral("Hans"), QStringLiteral("M\u00fcller")};
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QList<QStringList> records;
        int codePageRecord; // the record of the 8-bit line
    };
    const Case cases[] = {
        {"the code page line between",
         lukasz + muller + jiri,
         {lukaszFields, mullerFields, jiriFields},
         2},
        {"the code page line first",
         muller + lukasz + jiri,
         {mullerFields, lukaszFields, jiriFields},
         1},
        {"the code page line last",
         lukasz + jiri + muller,
         {lukaszFields, jiriFields, mullerFields},
         3},
        {"with the mark", "\xEF\xBB\xBF" + lukasz + muller, {lukaszFields, mullerFields}, 2},
        {"a code page line holding the bytes 0x80-0x9F",
         jiri + "\x8A"
                "imek,O\x92"
                "Brien\r\n",
         {jiriFields, {QStringLiteral("\u0160imek"), QStringLiteral("O\u2019Brien")}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(c.bytes);
        TSourceFile source;
        ASSERT_TRUE(source.load(path, HeaderMode::Read));
        ASSERT_EQ(source.recordCount(), c.records.size());
        for (int n = 1; n <= source.recordCount(); ++n)
            EXPECT_EQ(source.fields(n, SourceDelimiter::Comma), c.records.at(n - 1)) << n;
        ASSERT_TRUE(source.save(path));
        // Saved unchanged, every line keeps its own bytes, including the code page line among
        // UTF-8 lines.
        EXPECT_EQ(read(path), c.bytes);

        // The 8-bit line edited: it alone changes, to UTF-8.
        const QString first = QStringLiteral("H\u00e4nsel");
        ASSERT_TRUE(source.setFieldValue(c.codePageRecord, 1, first, SourceDelimiter::Comma));
        QStringList edited = c.records.at(c.codePageRecord - 1);
        edited[0] = first;
        // Splitting on LF leaves each line's CR in place, so the edited line is rebuilt with a
        // trailing CR. The empty piece after the final LF restores the last line end on join.
        QList<QByteArray> lines = c.bytes.split('\n');
        lines[c.codePageRecord - 1] = (edited.join(',') + QStringLiteral("\r")).toUtf8();
        if (c.codePageRecord == 1 && c.bytes.startsWith("\xEF\xBB\xBF"))
            lines[0].prepend("\xEF\xBB\xBF");
        ASSERT_TRUE(source.save(path));
        EXPECT_EQ(read(path), lines.join('\n'));
        TSourceFile again;
        ASSERT_TRUE(again.load(path, HeaderMode::Read));
        EXPECT_EQ(again.lines(), source.lines());
        EXPECT_EQ(again.fields(c.codePageRecord, SourceDelimiter::Comma), edited);
    }
}

// An edit that an 8-bit source cannot hold in its code page, as it reads back, turns the source
// into UTF-8, saved with the mark; the lines read before keep their characters.
TEST_F(SourceFileTest, AnEditTheCodePageCannotHoldTurnsAnEightBitSourceToUtf8)
{
    // An edit whose value the code page cannot hold as it reads back converts the whole file.
    // Jos\xE9 becomes UTF-8 too and the mark is added. The third case's value fits the code page,
    // so the file stays as it was.
    struct Case
    {
        const char* name;
        QString value;
        QByteArray saved;
    };
    const Case cases[] = {
        {"a character the code page lacks", QStringLiteral("\u0141ukasz"),
         "\xEF\xBB\xBFJos\xC3\xA9,1\r\n\xC5\x81ukasz,2\r\n"},
        {"characters whose code page bytes are UTF-8", QStringLiteral("M\u00c3\u00a9"),
         "\xEF\xBB\xBFJos\xC3\xA9,1\r\nM\xC3\x83\xC2\xA9,2\r\n"},
        {"characters the code page holds", QStringLiteral("Zo\u00eb"), "Jos\xE9,1\r\nZo\xEB,2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write("Jos\xE9,1\r\nAnn,2\r\n");
        TSourceFile source;
        ASSERT_TRUE(source.load(path, HeaderMode::Read));
        ASSERT_TRUE(source.setFieldValue(2, 1, c.value, SourceDelimiter::Comma));
        // lines holds characters, not bytes, so it is the same before the save whatever encoding
        // the save then picks.
        EXPECT_EQ(source.lines(), QStringList({QStringLiteral("Jos\u00e9,1"), c.value + ",2"}));
        ASSERT_TRUE(source.save(path));
        EXPECT_EQ(read(path), c.saved);
        TSourceFile again;
        ASSERT_TRUE(again.load(path, HeaderMode::Read));
        EXPECT_EQ(again.lines(), source.lines());
    }
}

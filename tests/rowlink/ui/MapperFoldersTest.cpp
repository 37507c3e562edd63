/*
 * Checks the folders that MapperFolders::make sets up under a program folder: a maps folder with
 * headers and example folders below it, a sample source file written into the example folder, and
 * the start folder it reports. The tests call make again on the same program folder and expect it
 * to keep a sample file that already exists and to write the sample back when it was removed. When
 * a folder cannot be created, mapsMade and headersMade report it, and startFolder falls back to
 * the program folder.
 */
#include "rowlink/ui/MapperFolders.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

namespace {

class MapperFoldersTest : public QyTest
{
protected:
    QByteArray readExample(const QString& folder) const
    {
        QFile file(folder + "/EXAMPLE_SOURCE.TXT");
        // An empty array stands for a missing or unreadable file, so a test that compares contents
        // fails instead of stopping on an error.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(MapperFoldersTest, TheFoldersAreMadeUnderTheProgramFolderWithTheSample)
{
    const QString program = env.path("program");
    const MapperFolders folders = MapperFolders::make(program);
    EXPECT_EQ(program + "/2010MAPS", folders.maps);
    EXPECT_EQ(program + "/2010MAPS/HEADERS", folders.headers);
    EXPECT_EQ(program + "/2010MAPS/EXAMPLE", folders.example);
    for (const QString& folder : {folders.maps, folders.headers, folders.example})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder;
    EXPECT_EQ(folders.maps, folders.startFolder(program));

    // Splitting on LF alone leaves each CR on its line, and the text after the final LF becomes an
    // empty eighth piece, which the next checks rely on.
    const QList<QByteArray> lines = readExample(folders.example).split('\n');
    ASSERT_EQ(8, lines.size()); // seven lines, each ended by CR LF
    EXPECT_TRUE(lines.last().isEmpty());
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(lines[i].endsWith('\r')) << i;
    // The header line names nine columns, the same count that each record line is split into
    // below.
    EXPECT_EQ("First Name,Middle,Last Name,Tax ID,Address 1,City,State,Zip,Amount\r", lines[0]);
    EXPECT_EQ("\r", lines[2]);
    EXPECT_EQ("\r", lines[5]);
    // Tax ID to Amount of the four records, after the three sample name columns.
    const struct
    {
        int line;
        const char* rest;
    } records[] = {{1, "123-45-6789,1 First Street,New York,NY,10012,150000.5"},
                   {3, "123-45-6780,2 Second Street,LIC,NY,11101,3700.25"},
                   {4, "321-45-6789,3 Third Street,Staten Island,NY,10306,4500"},
                   {6, "321-45-6780,4 Fourth Street,Garden City,NY,11512,16000"}};
    for (const auto& r : records) {
        // chopped(1) drops the trailing CR before the split. The three name fields are only
        // checked for being non-blank, and fields 3 to 8 are joined back with commas and compared
        // whole.
        const QList<QByteArray> fields = lines[r.line].chopped(1).split(',');
        ASSERT_EQ(9, fields.size()) << r.line;
        for (int name = 0; name < 3; ++name)
            EXPECT_FALSE(fields[name].trimmed().isEmpty()) << r.line;
        EXPECT_EQ(QByteArray(r.rest), fields.mid(3).join(',')) << r.line;
    }
}

TEST_F(MapperFoldersTest, AnExistingSampleStaysAndADeletedOneComesBack)
{
    const QString program = env.path("program");
    // Not const, because the same variable receives the result of each later call to make.
    MapperFolders folders = MapperFolders::make(program);
    QFile mine(folders.example + "/EXAMPLE_SOURCE.TXT");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly | QIODevice::Truncate));
    mine.write("my own sample\r\n");
    mine.close();
    // The second make runs over a sample the test rewrote, and the check after it expects that
    // text to be unchanged.
    folders = MapperFolders::make(program);
    EXPECT_EQ("my own sample\r\n", readExample(folders.example));

    ASSERT_TRUE(QFile::remove(folders.example + "/EXAMPLE_SOURCE.TXT"));
    folders = MapperFolders::make(program);
    // After the file is removed, the next make writes the sample again with exactly the text
    // ExampleSourceText returns.
    EXPECT_EQ(ExampleSourceText(), readExample(folders.example));
}

TEST_F(MapperFoldersTest, AFolderThatCannotBeMadeLeavesTheProgramFolderAsStart)
{
    // A file where the folder should be.
    const QString program = env.path("blocked");
    QDir().mkpath(program);
    // A plain file named 2010MAPS takes the path, so the maps folder cannot be created, and
    // neither can the headers folder inside it.
    QFile block(program + "/2010MAPS");
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    const MapperFolders folders = MapperFolders::make(program);
    EXPECT_FALSE(folders.mapsMade);
    EXPECT_FALSE(folders.headersMade);
    EXPECT_EQ(program, folders.startFolder(program));
}

} // namespace

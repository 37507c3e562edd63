/*
 * Builds the mapper's folder set under the program folder, making each folder that is missing and
 * writing the sample source file into the example folder when it is absent. startFolder falls back
 * to the program folder when the maps folder could not be made.
 */
#include "MapperFolders.h"

#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>

namespace {

bool makeFolder(const QString& folder)
{
    // mkpath also succeeds when the folder already exists; the isDir check then confirms that a
    // directory is really there.
    return QDir().mkpath(folder) && QFileInfo(folder).isDir();
}

} // namespace

MapperFolders MapperFolders::make(const QString& programFolder)
{
    MapperFolders folders;
    folders.maps = programFolder + QStringLiteral("/2010MAPS");
    folders.headers = folders.maps + QStringLiteral("/HEADERS");
    folders.example = folders.maps + QStringLiteral("/EXAMPLE");
    folders.mapsMade = makeFolder(folders.maps);
    folders.headersMade = makeFolder(folders.headers);
    // The sample is written only when the example folder exists, and its result is not kept.
    if (makeFolder(folders.example))
        WriteExampleSource(folders.example);
    return folders;
}

QString MapperFolders::startFolder(const QString& programFolder) const
{
    return mapsMade ? maps : programFolder;
}

QString ExampleSourceFileName()
{
    return QStringLiteral("EXAMPLE_SOURCE.TXT");
}

QByteArray ExampleSourceText()
{
    // The empty lines after the first and third record show how the mapper skips NULL records.
    return QByteArrayLiteral(
        "First Name,Middle,Last Name,Tax ID,Address 1,City,State,Zip,Amount\r\n"
        "John,A,Smith,123-45-6789,1 First Street,New York,NY,10012,150000.5\r\n"
        "\r\n"
        "Mary,Beth,Jones,123-45-6780,2 Second Street,LIC,NY,11101,3700.25\r\n"
        "Robert,C,Brown,321-45-6789,3 Third Street,Staten Island,NY,10306,4500\r\n"
        "\r\n"
        "Linda,D,Davis,321-45-6780,4 Fourth Street,Garden City,NY,11512,16000\r\n");
}

bool WriteExampleSource(const QString& folder)
{
    const QString path = folder + QLatin1Char('/') + ExampleSourceFileName();
    // Any existing file of that name, whatever it holds, is left alone and counts as success.
    if (QFileInfo::exists(path))
        return true;
    return WriteWholeFile(path, ExampleSourceText());
}

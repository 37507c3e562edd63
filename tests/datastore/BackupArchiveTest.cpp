/*
 * Tests the archive class TBackupFile and the folder lister TFindFile against the fixture's sample
 * folder data(), its file list files, the archive path archive() and the scratch environment env.
 * Most tests back up, restore, verify or read an archive's information through the public calls.
 * Others build or take apart archive bytes by hand with le and intAt. Going by these tests, an
 * archive is a header (title length, title, total size, file count) followed by entries. Each
 * entry holds a name, a date, a marker and signed chunk lengths ending in 0, and a final zero name
 * length closes the archive. Runs that must act as another user, or that could block on a pipe, go
 * through inChildProcess, which returns a report string that is then compared.
 */
#include "datastore/BackupArchive.h"
#include "BackupArchiveFixture.h"
#include "datastore/FindFile.h"
#include "platform/FileInUseLock.h"
#include "support/FileBytes.h"
#include "support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtEndian>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <iostream>
#include <map>
#include <poll.h>
#include <sched.h>
#include <sys/fanotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <zlib.h>
namespace {

using namespace backuptest;

// One round trip: five files are backed up with a known date on one of them. The folder is then
// damaged and restored, and must match its earlier state, with that date and the archive's listing
// intact.
TEST_F(BackupArchive, RestoreGivesBackEveryFileByteForByteWithItsDate)
{
    // Taken before the date is changed. The date is then checked on its own after the restore.
    const auto before = snapshot(data());
    const QDateTime stamp(QDate(2011, 3, 12), QTime(14, 30, 20));
    {
        QFile file(data() + "/Sub/Random.BIN");
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // setFileTime needs an open handle. The inner scope closes the file before the backup
        // reads it.
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    TBackupFile backup;
    backup.BackupTitle = "(03/12/11)  - 2010 FULLSAVE";
    ASSERT_TRUE(backup.Backup(data(), files, archive())) << backup.ErrorText;
    // Five is the number of paths in the fixture's files, which also gives five lines in the
    // archive's listing below.
    EXPECT_EQ(5, backup.FilesDone);

    // A client deleted, one changed and a stray file added, then the restore.
    QFile::remove(data() + "/Sub/Deeper/Notes.txt");
    // Removing the whole Deeper folder means the restore must make folders again, not only files.
    QDir(data() + "/Sub/Deeper").removeRecursively();
    WriteFileBytes(data() + "/QY2010.abs", "changed");
    TBackupFile restore;
    int announced = 0;
    // Called once for each restored file with its full target path, so the count must equal
    // FilesDone. doRestore arrives set to true.
    restore.OnRestoreFile = [&](const QString& target, qint32, bool& doRestore) {
        EXPECT_TRUE(target.startsWith(data())) << target;
        EXPECT_TRUE(doRestore);
        ++announced;
    };
    ASSERT_TRUE(restore.Restore(archive(), data())) << restore.ErrorText;
    EXPECT_EQ(5, restore.FilesDone);
    EXPECT_EQ(5, announced);
    EXPECT_EQ(before, snapshot(data()));
    EXPECT_EQ(stamp, QFileInfo(data() + "/Sub/Random.BIN").lastModified());
    // Nothing named *.tmp may be left beside the restored files.
    EXPECT_TRUE(QDir(data()).entryList({"*.tmp"}, QDir::Files).isEmpty());

    QString title;
    QStringList contents;
    // Each listing line is the backslash-separated relative name, a tab, then the DOS date, "="
    // and the size. Random.BIN holds 40000 bytes.
    ASSERT_TRUE(TBackupFile().ReadArchiveInfo(archive(), &contents, title));
    EXPECT_EQ("(03/12/11)  - 2010 FULLSAVE", title);
    ASSERT_EQ(5, contents.size());
    EXPECT_TRUE(contents.contains(
        QStringLiteral("Sub\\Random.BIN\t%1=40000").arg(TBackupFile::DosDateTime(stamp))))
        << contents.join('|');
}

// Walks the raw bytes of an archive of three files, an empty one, one of exactly 16384 bytes and
// one of 40000 random bytes. It checks every offset and chunk length.
TEST_F(BackupArchive, ArchiveLayoutOfChunksAndEntries)
{
    QStringList three = {data() + "/Empty.LCK", data() + "/exact.dat", data() + "/Sub/Random.BIN"};
    TBackupFile backup;
    backup.BackupTitle = "T";
    ASSERT_TRUE(backup.Backup(data(), three, archive()));
    const QByteArray bytes = FileBytes(archive());

    qsizetype at = 0;
    // The first int is the title's length, 1 for "T", so the title byte sits at offset 4 and the
    // total starts at offset 5.
    EXPECT_EQ(1, intAt(bytes, at));
    EXPECT_EQ('T', bytes[4]);
    at = 5;
    // The total is the sum of the file sizes plus the unpacked size of the file list, as the last
    // check shows.
    const qint32 total = intAt(bytes, at);
    EXPECT_EQ(3, intAt(bytes, at + 4)); // the file count leaves the file-ID list out
    // Skips the total and the file count to reach the first entry.
    at += 8;
    // Each entry: name, date, "EC2\0", chunks up to a 0; the chunks' bytes give the file back.
    struct Entry
    {
        QByteArray name;
        QList<qint32> chunks;
        QByteArray data;
    };
    QList<Entry> entries;
    for (;;) {
        const qint32 nameLength = intAt(bytes, at);
        at += 4;
        if (nameLength == 0)
            break;
        Entry entry;
        entry.name = bytes.mid(at, nameLength);
        // Skips the name and the four-byte date that follows it.
        at += nameLength + 4;
        EXPECT_EQ(QByteArray("EC2\0", 4), bytes.mid(at, 4));
        at += 4;
        // A negative length marks a stored chunk of -length raw bytes, a positive one a zlib
        // stream of that many bytes, and 0 ends the file.
        for (qint32 length; (length = intAt(bytes, at)) != 0;) {
            at += 4;
            entry.chunks.append(length);
            if (length < 0) {
                entry.data += bytes.mid(at, -length);
                at += -length;
            } else {
                // A chunk unpacks to at most 16384 bytes, so this buffer is enough. uncompress
                // lowers size to the real length.
                QByteArray out(16384, '\0');
                uLongf size = 16384;
                EXPECT_EQ(Z_OK, uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                                           reinterpret_cast<const Bytef*>(bytes.constData() + at),
                                           uLong(length)));
                entry.data += out.left(qsizetype(size));
                at += length;
            }
        }
        // Steps over the 0 that ended this entry's chunks.
        at += 4;
        entries.append(entry);
    }
    // After the closing zero name length every byte has been read, so nothing trails the archive.
    EXPECT_EQ(bytes.size(), at);
    ASSERT_EQ(4, entries.size());
    // The file list is stored as the first entry, under this name, yet the header's file count of
    // three leaves it out.
    EXPECT_EQ("FILE:LIST", entries[0].name);
    EXPECT_EQ("Empty.LCK", entries[1].name);
    // An empty file has no chunks, only the closing 0.
    EXPECT_TRUE(entries[1].chunks.isEmpty());
    EXPECT_EQ("exact.dat", entries[2].name);
    // 16384 bytes are exactly one chunk, so one chunk holds the whole file.
    EXPECT_EQ(1, entries[2].chunks.size());
    EXPECT_EQ(QByteArray(16384, 'x'), entries[2].data);
    EXPECT_EQ("Sub\\Random.BIN", entries[3].name);
    // Random bytes do not shrink: a full chunk overflows deflate's buffer and is stored; the
    // last 7,232 bytes still fit compressed in one chunk, so they stay a zlib stream.
    ASSERT_EQ(3, entries[3].chunks.size());
    EXPECT_EQ(-16384, entries[3].chunks[0]);
    EXPECT_EQ(-16384, entries[3].chunks[1]);
    // 40000 = 2 × 16384 + 7232. Compressed random bytes come out longer than the input, so this
    // last chunk is longer than 7232.
    EXPECT_GT(entries[3].chunks[2], 7232);
    EXPECT_EQ(FileBytes(data() + "/Sub/Random.BIN"), entries[3].data);
    // For example, 0 + 16384 + 40000 gives 56384, plus the list's own bytes.
    EXPECT_EQ(16384 + 40000 + entries[0].data.size(), total);
}

// Damaged archives: each is refused before anything is written, and the folder stays as it was.
TEST_F(BackupArchive, DamagedArchivesAreRefusedAndWriteNothing)
{
    // Each damaged copy below is derived from this good archive or built from its pieces. Every
    // one must fail Restore and Verify, report an error and leave data() unchanged.
    TBackupFile backup;
    backup.BackupTitle = "X";
    ASSERT_TRUE(backup.Backup(data(), files, archive()));
    const QByteArray good = FileBytes(archive());
    // Where the chunks of the first file after the file-ID list begin.
    const qsizetype entryAt = good.indexOf(le(10) + "QY2010.abs");
    ASSERT_GT(entryAt, 0);
    // Despite its name, this is an offset: the position of the first chunk's length, just past the
    // entry's marker.
    const qsizetype chunkLength = good.indexOf(QByteArray("EC2\0", 4), entryAt) + 4;
    ASSERT_GT(intAt(good, chunkLength), 0); // a compressed chunk

    // The smallest entry: a name, a zero date, the marker, one stored chunk of the two bytes "ab",
    // and the closing 0.
    const auto entry = [](const QByteArray& name) {
        return le(qint32(name.size())) + name + le(0) + QByteArray("EC2\0", 4) + le(-2) + "ab" +
               le(0);
    };
    // Title length 1, title "X", total 2 (the two bytes "ab") and one file.
    const QByteArray header = le(1) + "X" + le(2) + le(1);
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    QByteArray flipped = good;
    // The first four bytes at that offset are the length, so offset 10 flips one bit inside the
    // compressed data itself.
    flipped[chunkLength + 10] = char(flipped[chunkLength + 10] ^ 0x20);
    QByteArray longer = good;
    // With a length 3 too long the chunk takes in bytes of what follows it. With 1 too short the
    // zlib stream is cut off.
    qToLittleEndian<qint32>(intAt(good, chunkLength) + 3, longer.data() + chunkLength);
    QByteArray shorter = good;
    qToLittleEndian<qint32>(intAt(good, chunkLength) - 1, shorter.data() + chunkLength);
    QByteArray oversized = good;
    // 16385 is one above the largest chunk a file may have.
    qToLittleEndian<qint32>(16385, oversized.data() + chunkLength);
    // The case with a good entry before a bad one shows the whole archive is refused before any
    // file is written. Otherwise QY2010.abs would be overwritten. The unknown marker case gives a
    // name "abc", a zero date and the marker "XYZ\0".
    const Case cases[] = {
        {"truncated", good.left(good.size() - 20)},
        {"without its end", good.left(good.size() - 4)},
        {"flipped byte in a chunk", flipped},
        {"chunk length too long", longer},
        {"chunk length too short", shorter},
        {"chunk length above 16384", oversized},
        {"entry naming ..", header + entry("..\\QY2010.abs") + le(0)},
        {"entry inside ..", header + entry("Sub\\..\\..\\evil.txt") + le(0)},
        {"absolute entry", header + entry("/tmp/evil.txt") + le(0)},
        {"drive entry", header + entry("c:\\quillary\\2010data\\qy2010.abs") + le(0)},
        {"good entry before a bad one", header + entry("QY2010.abs") + entry("../evil") + le(0)},
        {"negative name length", header + le(-5) + le(0)},
        {"unknown marker", header + le(3) + "abc" + le(0) + "XYZ" + QByteArray(1, '\0') + le(0)},
    };
    const auto before = snapshot(data());
    for (const Case& c : cases) {
        // Every case overwrites the same file, so earlier cases leave nothing behind.
        const QString path = env.path("BACKUP/damaged.BCK");
        WriteFileBytes(path, c.bytes);
        TBackupFile restore;
        QStringList errors;
        restore.OnError = [&](int, const QString& text) { errors << text; };
        EXPECT_FALSE(restore.Restore(path, data())) << c.name;
        EXPECT_FALSE(errors.isEmpty()) << c.name;
        EXPECT_EQ(before, snapshot(data())) << c.name;
        // The entries that climb out of the folder must not have created evil.txt in the
        // environment.
        EXPECT_FALSE(QFileInfo::exists(env.path("evil.txt"))) << c.name;
        EXPECT_FALSE(TBackupFile().Verify(path)) << c.name;
    }
    // The untouched archive still verifies, so each case failed because of its own damage.
    EXPECT_TRUE(TBackupFile().Verify(archive()));
}

TEST_F(BackupArchive, FailedBackupKeepsTheEarlierArchiveAndReportsSkippedFiles)
{
    // Stands for an archive from an earlier run, which a failed backup must leave byte for byte.
    WriteFileBytes(archive(), "an earlier archive");
    TBackupFile backup;
    // Returning false from the progress callback at Random.BIN stops the backup, and the run must
    // fail.
    backup.OnProgress = [&](const QString& name, int) { return !name.endsWith("Random.BIN"); };
    EXPECT_FALSE(backup.Backup(data(), files, archive()));
    EXPECT_EQ("an earlier archive", FileBytes(archive()));

    // With only the owner's write bit set, the file cannot be opened for reading. The open check
    // below skips this part when it still can, as for the superuser.
    QFile::setPermissions(data() + "/exact.dat", QFileDevice::WriteOwner);
    if (!QFile(data() + "/exact.dat").open(QIODevice::ReadOnly)) { // not when run as root
        TBackupFile skipping;
        QStringList errors;
        skipping.OnError = [&](int, const QString& text) { errors << text; };
        EXPECT_FALSE(skipping.Backup(data(), files, archive()));
        // The one error names the native path and the system's cause. No file counts as done
        // because no archive is written.
        EXPECT_EQ(
            QStringList{"Cannot read file: " + QDir::toNativeSeparators(data() + "/exact.dat") +
                        ": Permission denied"},
            errors);
        EXPECT_EQ(0, skipping.FilesDone);
        EXPECT_EQ("an earlier archive", FileBytes(archive()));
    }
}

// Checks the block decoder on a stored block, a coded block with a back copy and a run, and a copy
// that reaches before the block.
TEST(Lzrw1KH, StoredBlocksCopiesAndRuns)
{
    unsigned char out[TBackupFile::OldBlockSize];
    // A first byte of 128 marks a stored block: the three bytes after it come back as they are.
    const unsigned char stored[] = {128, 'a', 'b', 'c'};
    EXPECT_EQ(3, TBackupFile::Lzrw1KHDecompress(stored, 4, out));
    EXPECT_EQ(0, std::memcmp(out, "abc", 3));
    // Control 0001 then 1: three literals, a copy of 4 from 3 back, a run of 20 'z'.
    const unsigned char coded[] = {0, 0x18, 0x00, 'a', 'b', 'c', 0, 0x31, 0, 0x00, 4, 'z'};
    // The copy overlaps its own output: four bytes from three back give "abca" after "abc", so the
    // total is 3 + 4 + 20 = 27.
    const int n = TBackupFile::Lzrw1KHDecompress(coded, sizeof coded, out);
    ASSERT_EQ(3 + 4 + 20, n);
    EXPECT_EQ(QByteArray("abcabca") + QByteArray(20, 'z'),
              QByteArray(reinterpret_cast<char*>(out), n));
    // A copy from before the block's start is damage.
    const unsigned char bad[] = {0, 0x80, 0x00, 0, 0x51};
    // -1 is the decoder's signal for damage, and the buffer's contents are then not checked.
    EXPECT_EQ(-1, TBackupFile::Lzrw1KHDecompress(bad, sizeof bad, out));
}

// An archive of older blocks: an "ECS" block, and a file continued on a second volume.
TEST_F(BackupArchive, OldBlocksAndVolumesInOneFolderRestore)
{
    // A stored block in the form the decoder accepts above, 128 followed by the raw bytes.
    const QByteArray oldBlock = QByteArray(1, char(128)) + "old data";
    // No title, total 0 and two files. OLD.TXT carries the "ECS\0" marker and a 13-byte block,
    // which is its own 4-byte length 9 plus its 9 bytes. Split.dat has one stored chunk, "first".
    // A name of length 12, "NEXT:DISK002", then points to the second volume.
    const QByteArray first =
        le(0) + le(0) + le(2) +                                                   // header
        le(7) + "OLD.TXT" + le(0) + "ECS" + QByteArray(1, '\0') + le(4 + 9) +     // old block
        le(9) + oldBlock +                                                        //
        le(9) + "Split.dat" + le(0) + QByteArray("EC2\0", 4) + le(-5) + "first" + // part one
        le(0) + le(12) + "NEXT:DISK002";
    // The second volume starts straight at the marker and goes on with Split.dat's chunks. Its
    // first 0 ends the file and the second ends the archive.
    const QByteArray second = QByteArray("EC2\0", 4) + le(-7) + " second" + le(0) + le(0);
    const QString out = env.path("restored");
    WriteFileBytes(env.path("BACKUP/OLD.BCK"), first);
    TBackupFile restore;
    // Even OLD.TXT, which comes before the split, is not written while a volume is absent.
    EXPECT_FALSE(restore.Restore(env.path("BACKUP/OLD.BCK"), out)); // its volume 2 is missing
    EXPECT_FALSE(QFileInfo::exists(out + "/OLD.TXT"));
    // Written beside OLD.BCK with the extension 002, where the restore looks for volume 2.
    WriteFileBytes(env.path("BACKUP/OLD.002"), second);
    // The same object that failed is used again, and this second restore must succeed.
    ASSERT_TRUE(restore.Restore(env.path("BACKUP/OLD.BCK"), out)) << restore.ErrorText;
    EXPECT_EQ("old data", FileBytes(out + "/OLD.TXT"));
    EXPECT_EQ("first second", FileBytes(out + "/Split.dat"));
}

// A volume that is not a plain file is never read: a named pipe that another user feeds (or
// never feeds, so that the run would wait for ever), a folder, or a link at the volume's name,
// whatever it leads to. The check, the archive's information and the restore each say which
// volume and why, at once, and the restore leaves the folder as it was.
TEST_F(BackupArchive, AVolumeThatIsNotAPlainFileIsNeverRead)
{
    // Title "X", total 0 and one file, Split.dat, which goes on in SPLIT.002.
    const QByteArray first = le(1) + "X" + le(0) + le(1) + le(9) + "Split.dat" + le(0) +
                             QByteArray("EC2\0", 4) + le(-5) + "first" + le(0) + le(12) +
                             "NEXT:DISK002";
    const QByteArray second = QByteArray("EC2\0", 4) + le(-7) + " second" + le(0) + le(0);
    const QString path = env.path("BACKUP/SPLIT.BCK");
    const QString next = env.path("BACKUP/SPLIT.002");
    // A real second volume kept elsewhere. The link cases point at it, so only the link itself can
    // be the reason for a refusal.
    const QString good = env.path("elsewhere/SPLIT.002");
    WriteFileBytes(good, second);
    const QByteArray pipeNotPlain = "it is a named pipe, not a regular file";
    struct Case
    {
        const char* name;
        const char* volume; // which volume is not a regular file: the first or the next
        // Creates the non-plain object at the given path and returns whether that worked.
        std::function<bool(const QString& at)> make;
        QByteArray cause;
    };
    const std::vector<Case> cases = {
        {"the next volume a named pipe", "next",
         [](const QString& at) { return ::mkfifo(QFile::encodeName(at).constData(), 0644) == 0; },
         pipeNotPlain},
        {"the next volume a folder", "next", [](const QString& at) { return QDir().mkpath(at); },
         "it is a folder, not a regular file"},
        {"the next volume a link to a whole volume", "next",
         [&](const QString& at) { return QFile::link(good, at); }, "it is a link"},
        {"the archive a named pipe", "first",
         [](const QString& at) { return ::mkfifo(QFile::encodeName(at).constData(), 0644) == 0; },
         pipeNotPlain},
        {"the archive a link to an archive", "first",
         [&](const QString& at) {
             WriteFileBytes(env.path("elsewhere/SPLIT.BCK"), first);
             return QFile::link(env.path("elsewhere/SPLIT.BCK"), at);
         },
         "it is a link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both volume paths are cleared each time. removeRecursively is needed for the folder
        // case.
        QFile::remove(path);
        QFile::remove(next);
        QDir(next).removeRecursively();
        const bool firstIsBad = QByteArray(c.volume) == "first";
        if (!firstIsBad)
            WriteFileBytes(path, first);
        ASSERT_TRUE(c.make(firstIsBad ? path : next));
        const QString bad = QDir::toNativeSeparators(firstIsBad ? path : next);
        // A bad first volume is reported as unreadable. A bad next volume is reported as an
        // invalid archive that names that volume.
        const QString expected =
            firstIsBad ? "Cannot read archive: " + bad + ": " + c.cause
                       : "Invalid archive type: The volume " + bad + " cannot be read: " + c.cause;
        // In a child process that an alarm ends, since a run that waits on the pipe never
        // returns.
        const QString said = inChildProcess([&] {
            ::alarm(10);
            TBackupFile reader;
            QString title;
            QStringList list;
            // Reading the information opens only the first volume, so it succeeds when only the
            // next one is bad. Its error text is added only when the first is bad.
            QString report = reader.ReadArchiveInfo(path, &list, title) ? "read" : "not read";
            if (firstIsBad)
                report += "|" + reader.ErrorText;
            TBackupFile check;
            report += (check.Verify(path) ? "|verified|" : "|not verified|") + check.ErrorText;
            const QString out = env.path("restored");
            TBackupFile restore;
            report +=
                (restore.Restore(path, out) ? "|restored|" : "|not restored|") + restore.ErrorText;
            // The report joins each outcome and error with "|", then whether Split.dat appeared.
            return report + (QFileInfo::exists(out + "/Split.dat") ? "|written" : "|nothing");
        });
        EXPECT_EQ((firstIsBad ? "not read|" + expected : QString("read")) + "|not verified|" +
                      expected + "|not restored|" + expected + "|nothing",
                  said);
    }
    // The same volumes as plain files are read.
    QFile::remove(path);
    // The same two names, now plain files, must restore to "first second".
    QFile::remove(next);
    QDir(next).removeRecursively();
    WriteFileBytes(path, first);
    WriteFileBytes(next, second);
    TBackupFile restore;
    ASSERT_TRUE(restore.Restore(path, env.path("restored"))) << restore.ErrorText;
    EXPECT_EQ("first second", FileBytes(env.path("restored/Split.dat")));
}

// Lists files breadth first: a folder's own files come before those of its subfolders. The test
// also checks aborting from the new-path callback and running with no folder set.
TEST(FindFile, BreadthFirstWithAndWithoutSubfolders)
{
    TestEnvironment env;
    const QString root = env.path("find");
    WriteFileBytes(root + "/A", "1");
    WriteFileBytes(root + "/B", "22");
    WriteFileBytes(root + "/S/C", "333");
    TFindFile find;
    find.SetDirectory(root);
    // The folder is kept with a trailing slash.
    EXPECT_TRUE(find.Directory().endsWith('/'));
    ASSERT_TRUE(find.Execute());
    // Without Recurse only the top folder's files A and B are listed.
    EXPECT_EQ((QStringList{root + "/A", root + "/B"}), find.Files);
    find.Recurse = true;
    ASSERT_TRUE(find.Execute());
    // S/C comes after A and B because subfolders are searched after the folder's own files.
    EXPECT_EQ((QStringList{root + "/A", root + "/B", root + "/S/C"}), find.Files);
    // 1 + 2 + 3 bytes across A, B and S/C.
    EXPECT_EQ(6, find.TotalSize());

    int folders = 0;
    // The top folder is announced first and S second. Aborting on S makes Execute return false and
    // keeps the files found so far.
    find.OnNewPath = [&](const QString&, bool& abort) { abort = ++folders == 2; };
    EXPECT_FALSE(find.Execute());
    EXPECT_EQ((QStringList{root + "/A", root + "/B"}), find.Files);

    TFindFile empty;
    int notices = 0;
    empty.BeforeExecute = [&] { ++notices; };
    empty.AfterExecute = [&] { ++notices; };
    // A stale list is cleared by Execute even with no folder set. The before and after callbacks
    // fire once each.
    empty.Files = {"stale"};
    EXPECT_TRUE(empty.Execute());
    EXPECT_TRUE(empty.Files.isEmpty());
    EXPECT_EQ(2, notices);
}

// The file-ID list shown for an archive is held to what its header declares.
TEST_F(BackupArchive, TheFileListShownIsHeldToItsHeader)
{
    // Three listing lines, one for each of three files.
    const QByteArray lines = "A\t1=1\r\nB\t1=2\r\nC\t1=3\r\n";
    struct Case
    {
        const char* name;
        QByteArray archive;
        const char* why; // empty: read
    };
    // The second argument to archiveOf is the header's file count, held up against the three lines
    // or the list's size.
    const Case cases[] = {
        {"as many lines as files", archiveOf({}, 3, compressedBlock({lines})), ""},
        {"more lines than files", archiveOf({}, 2, compressedBlock({lines})),
         "The file list names more files than the header declares"},
        {"a list far larger than its lines",
         archiveOf({}, 1, compressedBlock(QList<QByteArray>(4, QByteArray(16384, 'a')))),
         "The file list is larger than the header declares"},
    };
    for (const Case& c : cases) {
        WriteFileBytes(archive(), c.archive);
        TBackupFile reader;
        QStringList errors;
        reader.OnError = [&](int, const QString& text) { errors << text; };
        QString title;
        QStringList list;
        const bool read = reader.ReadArchiveInfo(archive(), &list, title);
        // An empty reason means the archive must be read.
        EXPECT_EQ(!*c.why, read) << c.name;
        if (*c.why) {
            // A refused archive leaves the title and the list empty and gives exactly one error.
            EXPECT_TRUE(title.isEmpty()) << c.name;
            EXPECT_TRUE(list.isEmpty()) << c.name;
            ASSERT_EQ(1, errors.size()) << c.name;
            EXPECT_TRUE(errors[0].contains(c.why)) << c.name << ": " << errors[0];
        } else {
            EXPECT_EQ("X", title);
            EXPECT_EQ(QStringList({"A\t1=1", "B\t1=2", "C\t1=3"}), list);
        }
    }
}

// Every file the backup cannot read is named with the system's cause, and the backup fails
// without writing an archive: an earlier one of that name stays as it was.
TEST_F(BackupArchive, ABackupNamesTheCauseOfAFileItCannotRead)
{
    // Mode 0200 leaves the owner only write permission, so no other user can read these two files.
    const QStringList unreadable = {data() + "/exact.dat", data() + "/Sub/Random.BIN"};
    for (const QString& file : unreadable)
        ASSERT_EQ(0, ::chmod(QFile::encodeName(file).constData(), 0200));
    const QString out = env.path("out");
    QDir().mkpath(out);
    // The output folder and the earlier archive are writable by anyone. The failed backup could
    // therefore overwrite it, yet must not.
    ASSERT_EQ(0, ::chmod(QFile::encodeName(out).constData(), 0777));
    WriteFileBytes(out + "/PARTIAL.BCK", "an earlier archive");
    ASSERT_EQ(0, ::chmod(QFile::encodeName(out + "/PARTIAL.BCK").constData(), 0666));
    openToOtherUsers(env.path("."), archive());
    const QString said = inChildProcess([&] {
        // The superuser reads any file: the backup is another user's then.
        if (::geteuid() == 0 && !becomeTheOtherUser())
            return QStringLiteral("skip: the user cannot be changed");
        TBackupFile backup;
        QStringList errors;
        backup.OnError = [&](int, const QString& text) { errors << text; };
        const bool ok = backup.Backup(data(), files, out + "/PARTIAL.BCK");
        return (ok ? QStringLiteral("successful|") : QStringLiteral("failed|")) +
               QString::number(backup.FilesDone) + "|" + errors.join('|');
    });
    if (said.startsWith("skip:"))
        GTEST_SKIP() << said.toStdString();
    // Both files are named in list order with their cause, and none counts as done.
    EXPECT_EQ("failed|0|Cannot read file: " + QDir::toNativeSeparators(unreadable[0]) +
                  ": Permission denied|Cannot read file: " +
                  QDir::toNativeSeparators(unreadable[1]) + ": Permission denied",
              said);
    EXPECT_EQ("an earlier archive", FileBytes(out + "/PARTIAL.BCK"));
    // Only the earlier archive remains: no partial or hidden file is left beside it.
    EXPECT_EQ(QStringList{"PARTIAL.BCK"}, QDir(out).entryList(QDir::Files | QDir::Hidden));

    // Left out by the user, they make a partial backup of the rest.
    QStringList rest = files;
    // With the two unreadable files left out, the rest back up and verify.
    for (const QString& file : unreadable)
        rest.removeAll(file);
    TBackupFile partial;
    ASSERT_TRUE(partial.Backup(data(), rest, out + "/PARTIAL.BCK")) << partial.ErrorText;
    EXPECT_EQ(rest.size(), partial.FilesDone);
    EXPECT_TRUE(TBackupFile().Verify(out + "/PARTIAL.BCK"));
}

// In an office folder of one user, subfolders are made by whichever user first needs them: a
// clerk's folder, a folder the superuser made, and one the superuser made in the clerk's. Any
// other member of the office backs the folder up and restores it, every file back.
TEST_F(BackupArchive, AnOfficeFolderWhoseSubfoldersOthersMadeBacksUpAndRestoresForAnyMember)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to act as the office's users";
    // Set to 022 for the test and put back by the guard at scope end, since each case changes the
    // mask.
    const mode_t mask = ::umask(022);
    const auto restoreMask = qScopeGuard([mask] { ::umask(mask); });
    // A set-group folder for the office group with umask 007, and a folder anyone may write with
    // umask 0.
    const struct
    {
        const char* name;
        mode_t folderMode;
        gid_t group;
        mode_t umask; // of each user who makes a folder or a file
    } cases[] = {
        {"a folder of the office group", 02770, kOfficeGroup, 007},
        {"a folder everyone may write", 0777, 0, 0},
    };
    const QString out = env.path("out");
    ASSERT_TRUE(QDir().mkpath(out));
    // The output folder belongs to the other user, so that user's archives can be written there.
    ASSERT_EQ(0, ::chown(encoded(out).constData(), kOtherUser, kOtherUsersGroup));
    openToOtherUsers(env.path("."), archive());
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString office = env.path("office" + QString::number(++number));
        ::umask(c.umask);
        WriteFileBytes(office + "/QY2010.abs", "the office's database");
        // The office folder and its database belong to the office's owner and the case's group.
        for (const QString& path : {office, office + "/QY2010.abs"})
            ASSERT_EQ(0, ::chown(encoded(path).constData(), kOfficeOwner, c.group));
        ASSERT_EQ(0, ::chmod(encoded(office).constData(), c.folderMode));
        // The clerk, as their own user and mask, makes the PDF folder by writing the first file
        // into it.
        const QString clerks = inChildProcess([&] {
            if (!becomeUser(kOfficeClerk, kOfficeClerk))
                return QStringLiteral("skip: the user cannot be changed");
            ::umask(c.umask);
            WriteFileBytes(office + "/PDF/Return.pdf", "the clerk's return");
            return QFileInfo(office + "/PDF/Return.pdf").exists() ? QString()
                                                                  : QStringLiteral("not made");
        });
        if (clerks.startsWith("skip:"))
            GTEST_SKIP() << clerks.toStdString();
        ASSERT_EQ(QString(), clerks);
        // The superuser makes Forms and also PDF/2010 inside the clerk's PDF folder.
        WriteFileBytes(office + "/Forms/Layout.dat", "the superuser's layout");
        WriteFileBytes(office + "/PDF/2010/W2.pdf", "the superuser's W-2");
        const auto before = snapshot(office);

        const QString archive = out + "/OFFICE" + QString::number(number) + ".BCK";
        // The other member backs up, overwrites every listed file and removes W2.pdf. Then they
        // restore from the archive.
        const QString said = inChildProcess([&] {
            if (!becomeTheOtherUser())
                return QStringLiteral("skip: the user cannot be changed");
            TFindFile find;
            find.SetDirectory(office);
            find.Recurse = true;
            find.Execute();
            TBackupFile backup;
            if (!backup.Backup(office, find.Files, archive))
                return "backup failed: " + backup.ErrorText;
            for (const QString& file : find.Files)
                WriteFileBytes(file, "changed by the member");
            QFile::remove(office + "/PDF/2010/W2.pdf");
            TBackupFile restore;
            if (!restore.Restore(archive, office))
                return "restore failed: " + restore.ErrorText;
            return QString::number(restore.FilesDone) + " restored";
        });
        if (said.startsWith("skip:"))
            GTEST_SKIP() << said.toStdString();
        // Four files: the database, the clerk's return, the layout and the W-2.
        EXPECT_EQ("4 restored", said);
        EXPECT_EQ(before, dataOf(office));
    }
}

// A name an archive cannot hold is named with that cause, never passed over nor blamed on
// reading, and the backup fails without an archive; the user may leave such files out.
TEST_F(BackupArchive, ANameAnArchiveCannotHoldIsNamedWithItsCause)
{
    const QByteArray folder = QFile::encodeName(data());
    // Created with a raw open so that its name keeps bytes that are not UTF-8 text, which a
    // QString path would not.
    const QByteArray notText = folder + "/caf\xe9 \xff.txt";
    const int fd = ::open(notText.constData(), O_CREAT | O_WRONLY | O_EXCL, 0644);
    ASSERT_GE(fd, 0) << "the file system takes no name that is not UTF-8 text";
    // The temporary folder's removal cannot name it.
    const auto remove = qScopeGuard([&] { ::unlink(notText.constData()); });
    // Three bytes, so the file is not empty and is still a candidate for backup.
    ASSERT_EQ(3, ::write(fd, "abc", 3));
    ::close(fd);
    // A legal name here, but the archive uses the backslash to separate folders.
    WriteFileBytes(data() + "/Sub/back\\slash.txt", "readable");
    // The files as the backup window lists them.
    TFindFile find;
    find.SetDirectory(data());
    find.Recurse = true;
    find.Execute();
    // The two extra names are found besides the fixture's files.
    ASSERT_EQ(files.size() + 2, find.Files.size());
    QString listedNotText;
    // The lister shows the non-UTF-8 name with a replacement character, and the error must name
    // that same listed path.
    for (const QString& file : find.Files)
        if (file.contains(QChar::ReplacementCharacter))
            listedNotText = file;
    ASSERT_FALSE(listedNotText.isEmpty()) << find.Files.join('|').toStdString();

    WriteFileBytes(archive(), "an earlier archive");
    TBackupFile backup;
    QStringList errors;
    backup.OnError = [&](int, const QString& text) { errors << text; };
    EXPECT_FALSE(backup.Backup(data(), find.Files, archive()));
    // Sorted so the check does not depend on the order the lister returned.
    errors.sort();
    EXPECT_EQ(QStringList({"Cannot back up file: " +
                               QDir::toNativeSeparators(data() + "/Sub/back\\slash.txt") +
                               ": its name holds a backslash, which an archive takes for the "
                               "separator of folders",
                           "Cannot back up file: " + QDir::toNativeSeparators(listedNotText) +
                               ": its name is not valid UTF-8 text, which an archive cannot "
                               "hold"}),
              errors);
    EXPECT_EQ("an earlier archive", FileBytes(archive()));

    // With the fixture's own files only, the backup succeeds into the same archive path.
    TBackupFile rest;
    ASSERT_TRUE(rest.Backup(data(), files, archive())) << rest.ErrorText;
    EXPECT_EQ(files.size(), rest.FilesDone);
}

// An archive whose file list names a file it does not hold (earlier builds counted and listed a
// file they could not read): a check names each such file and fails, a restore puts back what
// the archive holds and names each one it lacks.
TEST_F(BackupArchive, AFileTheListNamesButTheArchiveLacksIsNamed)
{
    // Each size is the length of "restored " plus the name, 9 + 5 = 14 or 9 + 9 = 18, which
    // matches the contents A.dat and C.dat restore to below.
    const QByteArray lines = "A.dat\t1=14\r\nSub\\B.dat\t1=18\r\nC.dat\t1=14\r\nD.dat\t1=14\r\n";
    WriteFileBytes(archive(), archiveOf({"A.dat", "C.dat"}, 4, compressedBlock({lines})));
    const QStringList lacking = {"Sub\\B.dat", "D.dat"};

    TBackupFile check;
    QStringList errors;
    check.OnError = [&](int, const QString& text) { errors << text; };
    // A check reports each listed file the archive lacks, in list order, and fails.
    EXPECT_FALSE(check.Verify(archive()));
    QStringList expected;
    for (const QString& name : lacking)
        expected << name + ": the archive's file list names this file, but the archive does not "
                           "hold it";
    EXPECT_EQ(expected, errors);

    const QString folder = env.path("into");
    QDir().mkpath(folder);
    TBackupFile restore;
    QStringList left;
    errors.clear();
    restore.OnError = [&](int, const QString& text) { errors << text; };
    // The restore names each lacking file by its full native target path through OnNotRestored,
    // not OnError, and still succeeds.
    restore.OnNotRestored = [&](const QString& line) { left << line; };
    EXPECT_TRUE(restore.Restore(archive(), folder)) << restore.ErrorText;
    EXPECT_EQ(2, restore.FilesDone);
    EXPECT_EQ("restored A.dat", FileBytes(folder + "/A.dat"));
    EXPECT_EQ("restored C.dat", FileBytes(folder + "/C.dat"));
    expected.clear();
    for (const QString& name : {folder + "/Sub/B.dat", folder + "/D.dat"})
        expected << QDir::toNativeSeparators(name) +
                        ": the archive's file list names this file, but the archive does not "
                        "hold it";
    EXPECT_EQ(expected, left);
    EXPECT_EQ(QStringList(), errors);
}

} // namespace

namespace {

// The stations logged in to a folder's data are counted from its session table, and their users
// named, each once, so that a restore refused for them says whom to ask.
TEST_F(BackupArchive, TheStationsLoggedInAreNamedByTheirUsers)
{
    // Builds a session table by hand in an SQLite file named like the data folder's database.
    const QString file = env.path("stations/QY2010.abs");
    QDir().mkpath(env.path("stations"));
    {
        // A named connection, closed inside the block so the handle is gone before removeDatabase
        // is called.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "named-stations");
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        // Three rows, two of them for ALICE with different client fields.
        for (const char* statement :
             {"CREATE TABLE ActiveUsers (UserID TEXT, ClientID TEXT, MyGuid TEXT)",
              "INSERT INTO ActiveUsers VALUES ('BOB', '', 'b')",
              "INSERT INTO ActiveUsers VALUES ('ALICE', 'ACME', 'a1')",
              "INSERT INTO ActiveUsers VALUES ('ALICE', '', 'a2')"})
            EXPECT_TRUE(QSqlQuery(db).exec(statement)) << statement;
        db.close();
    }
    QSqlDatabase::removeDatabase("named-stations");
    // Each row counts as a station, giving 3. Users are listed once each and sorted.
    const StationsLoggedIn loggedIn = LoggedStationsIn(file);
    EXPECT_EQ(3, loggedIn.count);
    EXPECT_EQ((QStringList{"ALICE", "BOB"}), loggedIn.users);
    EXPECT_EQ("The archive cannot be restored while other users are using Quillary (logged in: "
              "ALICE, BOB).\r\nHave these users exit Quillary and try again",
              TBackupFile::StationsRefusal(loggedIn));

    // Refused before the archive is read: the bar never moves.
    ASSERT_TRUE(TBackupFile().Backup(data(), files, archive()));
    TBackupFile restore;
    // The restore asks this callback first. Stations logged in make it refuse with the refusal
    // text.
    restore.LoggedStations = [&] { return LoggedStationsIn(file); };
    int highest = 0;
    // Tracks the highest percent reported. It must stay 0, because the refusal comes before any
    // reading.
    restore.OnProgress = [&](const QString&, int percent) {
        highest = std::max(highest, percent);
        return true;
    };
    EXPECT_FALSE(restore.Restore(archive(), data()));
    EXPECT_EQ(TBackupFile::StationsRefusal(loggedIn), restore.ErrorText);
    EXPECT_EQ(0, highest);
    // Nor is a folder made for a restore refused.
    EXPECT_FALSE(restore.Restore(archive(), env.path("new/place")));
    EXPECT_FALSE(QFileInfo::exists(env.path("new")));
    // With the callback cleared, the same restore proceeds and makes new/place.
    restore.LoggedStations = nullptr;
    EXPECT_TRUE(restore.Restore(archive(), env.path("new/place"))) << restore.ErrorText;
    EXPECT_TRUE(QFileInfo::exists(env.path("new/place/QY2010.abs")));
}

} // namespace

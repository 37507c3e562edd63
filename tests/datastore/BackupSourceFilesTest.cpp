#include "BackupArchiveFixture.h"
#include "datastore/BackupArchive.h"
#include "datastore/FindFile.h"
#include "support/FileBytes.h"
#include "support/TestEnvironment.h"

#include <QScopeGuard>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The files a backup reads are in a folder that other users may write: what they put there is
// never followed out of the folder nor waited on, and an archive of what they may not read is
// not left readable to them.

namespace {

using namespace backuptest;

const QByteArray kSecret = "the bytes of a file only its owner may read";

// A file of someone else's outside the data folder, and a folder there shaped like the data
// folder's subfolder, both of bytes that no backup of the data folder may take.
void makeOutside(const QString& outside)
{
    WriteFileBytes(outside + "/Secret.txt", kSecret);
    ::chmod(encoded(outside + "/Secret.txt").constData(), 0600);
    WriteFileBytes(outside + "/Sub/Random.BIN", kSecret);
    WriteFileBytes(outside + "/Sub/Deeper/Notes.txt", kSecret);
}

// Whether any file below the folder holds the secret bytes.
bool anyHoldsTheSecret(const QString& folder)
{
    for (const auto& [name, bytes] : snapshot(folder))
        if (bytes.contains(kSecret))
            return true;
    return false;
}

// The files the backup window lists in a folder.
QStringList listed(const QString& folder)
{
    TFindFile find;
    find.SetDirectory(folder);
    find.Recurse = true;
    find.Execute();
    return find.Files;
}

struct Backed
{
    bool ok = false;
    QStringList errors;
};

Backed backUp(const QString& folder, const QStringList& files, const QString& archive,
              const std::function<void()>& beforeWriting = {})
{
    TBackupFile backup;
    Backed backed;
    backup.OnError = [&](int, const QString& text) { backed.errors << text; };
    bool first = true;
    backup.OnProgress = [&](const QString&, int) {
        // The first report comes once every file is checked, before the archive is written.
        if (first && beforeWriting)
            beforeWriting();
        first = false;
        return true;
    };
    backed.ok = backup.Backup(folder, files, archive);
    return backed;
}

QString cannotBackUp(const QString& path, const QString& cause)
{
    return "Cannot back up file: " + QDir::toNativeSeparators(path) + ": " + cause;
}

// With what was refused unchecked, the rest goes in whole, each file under its own name, and
// comes back as it was.
void expectTheRestBacksUpWhole(const QString& folder, const QStringList& rest,
                               const QString& archive, const QString& restored,
                               const std::map<QString, QByteArray>& before)
{
    const Backed partial = backUp(folder, rest, archive);
    ASSERT_TRUE(partial.ok) << partial.errors.join('|').toStdString();
    EXPECT_TRUE(TBackupFile().Verify(archive));
    TBackupFile restore;
    ASSERT_TRUE(restore.Restore(archive, restored)) << restore.ErrorText.toStdString();
    EXPECT_EQ(before, dataOf(restored));
}

// A pipe, a socket, a folder or a link in the folder, whether the listing shows it or it was
// put in the place of what it showed: each is named with what it is, never read nor followed,
// and the backup fails without an archive; left out, the rest is backed up.
TEST_F(BackupArchive, WhatIsNoRegularFileIsNamedAndNeverReadNorFollowed)
{
    const QString outside = env.path("outside");
    makeOutside(outside);
    const struct
    {
        const char* name;
        std::function<void(const QString& folder)> beforeListing;
        std::function<void(const QString& folder, QStringList& files)> afterListing;
        // Each file named, relative to the folder, with its cause.
        std::function<QList<std::pair<QString, QString>>(const QString& folder)> named;
    } cases[] = {
        {"a named pipe",
         [](const QString& folder) {
             ASSERT_EQ(0, ::mkfifo(encoded(folder + "/Pipe").constData(), 0666));
         },
         {},
         [](const QString&) {
             return QList<std::pair<QString, QString>>{
                 {"Pipe", "it is a named pipe, not a regular file"}};
         }},
        {"a socket",
         [](const QString& folder) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
             const QByteArray path = encoded(folder + "/Sock");
             ASSERT_LT(path.size(), qsizetype(sizeof address.sun_path));
             std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
             ASSERT_EQ(0, ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
             ::close(fd);
         },
         {},
         [](const QString&) {
             return QList<std::pair<QString, QString>>{
                 {"Sock", "it is a socket, not a regular file"}};
         }},
        {"a folder named in the list",
         {},
         [](const QString& folder, QStringList& files) { files << folder + "/Sub"; },
         [](const QString&) {
             return QList<std::pair<QString, QString>>{
                 {"Sub", "it is a folder, not a regular file"}};
         }},
        {"a file replaced by a link to another's file after the listing",
         {},
         [&](const QString& folder, QStringList&) {
             ASSERT_TRUE(QFile::remove(folder + "/exact.dat"));
             ASSERT_TRUE(QFile::link(outside + "/Secret.txt", folder + "/exact.dat"));
         },
         [](const QString&) {
             return QList<std::pair<QString, QString>>{{"exact.dat", "it is a link"}};
         }},
        {"a subfolder replaced by a link after the listing",
         {},
         [&](const QString& folder, QStringList&) {
             ASSERT_TRUE(QDir().rename(folder + "/Sub", folder + "/Sub.moved"));
             ASSERT_TRUE(QFile::link(outside + "/Sub", folder + "/Sub"));
         },
         [](const QString& folder) {
             const QString cause =
                 QDir::toNativeSeparators(folder + "/Sub") + " is a link, not a folder";
             return QList<std::pair<QString, QString>>{{"Sub/Random.BIN", cause},
                                                       {"Sub/Deeper/Notes.txt", cause}};
         }},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = env.path("case" + QString::number(++number));
        makeDataFolder(folder);
        if (c.beforeListing)
            c.beforeListing(folder);
        QStringList files = listed(folder);
        if (c.afterListing)
            c.afterListing(folder, files);
        const QString into = env.path("into" + QString::number(number));
        const QString archive = into + "/QY2010FULLSAVE.BCK";
        WriteFileBytes(archive, "an earlier archive");
        QStringList expected;
        QStringList rest = files;
        for (const auto& [name, cause] : c.named(folder)) {
            ASSERT_TRUE(files.contains(folder + "/" + name)) << name;
            expected << cannotBackUp(folder + "/" + name, cause);
            rest.removeAll(folder + "/" + name);
        }

        Backed backed;
        {
            // Would a backup wait on the pipe, it is let go, and the wait is seen.
            std::optional<PipeReaders> pipe;
            if (QFileInfo::exists(folder + "/Pipe"))
                pipe.emplace(folder + "/Pipe");
            backed = backUp(folder, files, archive);
            EXPECT_FALSE(pipe && pipe->opened()) << "the backup opened the pipe";
        }
        EXPECT_FALSE(backed.ok);
        EXPECT_EQ(expected, backed.errors);
        EXPECT_EQ("an earlier archive", FileBytes(archive));
        EXPECT_EQ(QStringList{"QY2010FULLSAVE.BCK"},
                  QDir(into).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));

        // Unchecked by the user, the rest makes an archive of the folder's own files alone.
        const Backed partial = backUp(folder, rest, archive);
        EXPECT_TRUE(partial.ok) << partial.errors.join('|');
        EXPECT_TRUE(TBackupFile().Verify(archive));
        EXPECT_FALSE(anyHoldsTheSecret(into));
    }
}

// How the listing shows a name whose bytes its text does not give back: behind a byte-order
// mark, which no name read as text begins with.
QString markedName(const QString& text)
{
    return QChar(QChar::ByteOrderMark) + text;
}

// A name whose bytes the text decoding would change, a byte-order mark at its start that the
// decoding drops, is listed as itself, never as another file's name: the backup names it with
// its cause and fails, whether it is a file alone, the twin of a file's name or another user's
// folder in the shared folder, whose files are not passed over. So is a name that is not UTF-8
// beside the file its text names. Left out, the rest is backed up, each file under its own name
// with its own bytes.
TEST_F(BackupArchive, ANameTheTextDecodingWouldChangeIsListedAsItselfAndRefused)
{
    const QString bomCause = "its name begins with a byte-order mark (the bytes EF BB BF), which "
                             "is lost when the name is read as text, so an archive cannot keep "
                             "the name";
    const QString notUtf8 = "its name is not valid UTF-8 text, which an archive cannot hold";
    openToOtherUsers(env.path("."), archive());
    const struct
    {
        const char* name;
        QStringList kept; // files of their own names, written first
        // Makes what the backup cannot take: empty when done, "skip: why" when it cannot be.
        std::function<QString(const QString& folder)> arrange;
        QStringList refused; // as listed, relative to the folder
        QString cause;
    } cases[] = {
        {"a file",
         {},
         [](const QString& folder) {
             WriteFileBytes(folder + "/" + markedName("bom.txt"), "a file of its own");
             return QString();
         },
         {markedName("bom.txt")},
         bomCause},
        {"the twin of a file's name",
         {"Notes.txt"},
         [](const QString& folder) {
             WriteFileBytes(folder + "/" + markedName("Notes.txt"), "the twin's notes");
             return QString();
         },
         {markedName("Notes.txt")},
         bomCause},
        {"another user's folder in the shared folder",
         {},
         [](const QString& folder) {
             if (::chmod(encoded(folder).constData(), 0777) != 0)
                 return QStringLiteral("cannot share the folder");
             return makeFolderOfTheClerk(folder + "/" + markedName("Payroll"));
         },
         {markedName("Payroll")},
         bomCause},
        {"a name not UTF-8 beside the file its text names",
         {QString("caf") + QChar::ReplacementCharacter + ".txt"},
         [](const QString& folder) {
             const int fd = ::open(encoded(folder + "/caf").append("\xff.txt").constData(),
                                   O_CREAT | O_WRONLY | O_EXCL, 0644);
             return fd >= 0 && ::close(fd) == 0 ? QString() : QStringLiteral("no such name");
         },
         {markedName(QString("caf") + QChar::ReplacementCharacter + ".txt")},
         notUtf8},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = env.path("case" + QString::number(++number));
        const auto remove = qScopeGuard([&] { removeByBytes(folder); });
        makeDataFolder(folder);
        for (const QString& name : c.kept)
            WriteFileBytes(folder + "/" + name, "kept as " + name.toUtf8());
        const auto before = snapshot(folder);
        const QString arranged = c.arrange(folder);
        if (arranged.startsWith("skip:"))
            GTEST_SKIP() << arranged.toStdString();
        ASSERT_EQ("", arranged);
        const QStringList files = listed(folder);
        QStringList expected;
        QStringList rest = files;
        for (const QString& name : c.refused) {
            EXPECT_TRUE(files.contains(folder + "/" + name)) << files.join('|').toStdString();
            expected << cannotBackUp(folder + "/" + name, c.cause);
            rest.removeAll(folder + "/" + name);
        }
        const QString archive = env.path("into" + QString::number(number) + "/QY2010.BCK");
        WriteFileBytes(archive, "an earlier archive");

        const Backed backed = backUp(folder, files, archive);
        EXPECT_FALSE(backed.ok);
        EXPECT_EQ(expected, backed.errors);
        EXPECT_EQ("an earlier archive", FileBytes(archive));

        expectTheRestBacksUpWhole(folder, rest, archive,
                                  env.path("restored" + QString::number(number)), before);
    }
}

// A link in the data folder, to a file in it, to a folder outside it, to a named pipe outside it
// or leading nowhere, is listed as itself: the backup names it and fails, never reading what it
// leads to; left out, the rest is backed up.
TEST_F(BackupArchive, ALinkInTheDataFolderIsListedNamedAndNeverFollowed)
{
    const QString outside = env.path("outside");
    makeOutside(outside);
    const QString pipe = outside + "/Pipe";
    ASSERT_EQ(0, ::mkfifo(encoded(pipe).constData(), 0666));
    const struct
    {
        const char* name;
        QString link; // relative to the folder
        QString target;
    } cases[] = {
        {"a link to a file in the folder", "Sub/Alias.dat", "../exact.dat"},
        {"a link to a folder outside it", "Elsewhere", outside + "/Sub"},
        {"a link to a named pipe outside it", "Feed", pipe},
        {"a link leading nowhere", "Dangling", outside + "/nothing"},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = env.path("case" + QString::number(++number));
        makeDataFolder(folder);
        const auto before = snapshot(folder);
        const QString link = folder + "/" + c.link;
        ASSERT_TRUE(QFile::link(c.target, link));
        const QStringList files = listed(folder);
        EXPECT_TRUE(files.contains(link)) << files.join('|').toStdString();
        const QString into = env.path("into" + QString::number(number));
        const QString archive = into + "/QY2010.BCK";
        WriteFileBytes(archive, "an earlier archive");

        Backed backed;
        {
            // Would the backup read the pipe, it is let go, and the reading is seen.
            PipeReaders readers(pipe);
            backed = backUp(folder, files, archive);
            EXPECT_FALSE(readers.opened()) << "the backup opened the pipe";
        }
        EXPECT_FALSE(backed.ok);
        EXPECT_EQ(QStringList{cannotBackUp(link, "it is a link")}, backed.errors);
        EXPECT_EQ("an earlier archive", FileBytes(archive));

        QStringList rest = files;
        rest.removeAll(link);
        expectTheRestBacksUpWhole(folder, rest, archive,
                                  env.path("restored" + QString::number(number)), before);
        EXPECT_FALSE(anyHoldsTheSecret(into));
    }
}

// Between its check and the writing of the archive a file is replaced: what took its place is
// named and never read, and the backup fails without an archive.
TEST_F(BackupArchive, AFileReplacedAfterItsCheckIsNamedAndNeverRead)
{
    const QString outside = env.path("outside");
    makeOutside(outside);
    const QString secret = outside + "/Secret.txt";
    const struct
    {
        const char* name;
        std::function<bool(const QString& target)> replace;
        QString cause;
    } cases[] = {
        {"by a link to another's file",
         [&](const QString& target) { return QFile::link(secret, target); }, "it is a link"},
        {"by another name of another's file",
         [&](const QString& target) {
             return ::link(encoded(secret).constData(), encoded(target).constData()) == 0;
         },
         "another file was put in its place during the backup"},
        {"by a named pipe",
         [](const QString& target) { return ::mkfifo(encoded(target).constData(), 0666) == 0; },
         "it is a named pipe, not a regular file"},
    };
    const QString target = data() + "/exact.dat";
    const QByteArray bytes = FileBytes(target);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(target, bytes);
        WriteFileBytes(archive(), "an earlier archive");
        Backed backed;
        {
            std::optional<PipeReaders> pipe;
            backed = backUp(data(), files, archive(), [&] {
                ASSERT_TRUE(QFile::remove(target));
                ASSERT_TRUE(c.replace(target));
                struct stat put = {};
                if (::lstat(encoded(target).constData(), &put) == 0 && S_ISFIFO(put.st_mode))
                    pipe.emplace(target);
            });
            EXPECT_FALSE(pipe && pipe->opened()) << "the backup opened the pipe";
        }
        EXPECT_FALSE(backed.ok);
        EXPECT_EQ(QStringList{cannotBackUp(target, c.cause)}, backed.errors);
        EXPECT_EQ("an earlier archive", FileBytes(archive()));
        EXPECT_EQ(QStringList{"QY2010FULLSAVE.BCK"},
                  QDir(env.path("BACKUP"))
                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        EXPECT_FALSE(anyHoldsTheSecret(env.path("BACKUP")));
        QFile::remove(target);
    }
}

// An archive that holds a file other users may not read, or one in a folder they may not
// enter, is not theirs to read, nor its group's where the group may not either; one of files
// that everyone reads keeps the access a new file gets.
TEST_F(BackupArchive, AnArchiveOfFilesOthersMayNotReadIsItsOwnersAlone)
{
    const mode_t mask = ::umask(022);
    const auto restoreMask = qScopeGuard([mask] { ::umask(mask); });
    // Others reach the data folders only through the test's own folder.
    ASSERT_EQ(0, ::chmod(encoded(env.path("")).constData(), 0755));
    const struct
    {
        const char* name;
        const char* closed; // the file or folder made closed to others, if any
        mode_t mode;
        mode_t earlierArchive; // 0: no earlier archive
        mode_t expected;
    } cases[] = {
        {"every file read by all", nullptr, 0, 0, 0644},
        {"a file of its owner alone", "exact.dat", 0600, 0, 0600},
        {"a file of its owner and group", "Sub/Random.BIN", 0640, 0, 0640},
        {"a folder others may not enter", "Sub/Deeper", 0750, 0, 0640},
        {"an earlier archive read by all replaced", "exact.dat", 0600, 0644, 0600},
        {"an earlier archive of its owner alone kept so", nullptr, 0, 0600, 0600},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = env.path("case" + QString::number(++number));
        const QStringList files = makeDataFolder(folder);
        if (c.closed) {
            ASSERT_EQ(0, ::chmod(encoded(folder + "/" + c.closed).constData(), c.mode));
        }
        const QString archive = env.path("BACKUP/CASE" + QString::number(number) + ".BCK");
        if (c.earlierArchive) {
            WriteFileBytes(archive, "an earlier archive");
            ASSERT_EQ(0, ::chmod(encoded(archive).constData(), c.earlierArchive));
        }
        const Backed backed = backUp(folder, files, archive);
        ASSERT_TRUE(backed.ok) << backed.errors.join('|');
        struct stat info = {};
        ASSERT_EQ(0, ::stat(encoded(archive).constData(), &info));
        EXPECT_EQ(c.expected, info.st_mode & 07777);
    }
}

// A file checked but gone when its turn comes, before the click or once the others are
// checked, is left out of the archive and of its file list and noted; the rest is backed up,
// and the archive restores the folder as it now is. A name that is UTF-8 text holding the
// replacement character is a name like any other: gone, it is only noted.
TEST_F(BackupArchive, AFileGoneSinceItsListingIsLeftOutAndNoted)
{
    const struct
    {
        const char* name;
        bool beforeTheClick;
        QString gone; // below the data folder
    } cases[] = {
        {"gone before the click", true, "Sub/Random.BIN"},
        {"gone once every file is checked", false, "Sub/Random.BIN"},
        {"a name holding the replacement character gone before the click", true,
         QString("Sub/caf") + QChar::ReplacementCharacter + ".BIN"},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = env.path("case" + QString::number(++number));
        QStringList listedFiles = makeDataFolder(folder);
        const QString gone = folder + "/" + c.gone;
        if (!listedFiles.contains(gone)) {
            WriteFileBytes(gone, "listed, then removed");
            listedFiles << gone;
        }
        const int kept = int(listedFiles.size()) - 1;
        if (c.beforeTheClick) {
            ASSERT_TRUE(QFile::remove(gone));
        }
        const QString archive = env.path("BACKUP/GONE" + QString::number(number) + ".BCK");
        TBackupFile backup;
        QStringList errors;
        QStringList leftOut;
        backup.OnError = [&](int, const QString& text) { errors << text; };
        backup.OnLeftOut = [&](const QString& line) { leftOut << line; };
        bool first = true;
        backup.OnProgress = [&](const QString&, int) {
            if (first && !c.beforeTheClick) {
                EXPECT_TRUE(QFile::remove(gone));
            }
            first = false;
            return true;
        };
        ASSERT_TRUE(backup.Backup(folder, listedFiles, archive)) << errors.join('|').toStdString();
        EXPECT_EQ(QStringList(), errors);
        EXPECT_EQ(QStringList{QDir::toNativeSeparators(gone) +
                              " not backed up.  The file no longer exists."},
                  leftOut);
        EXPECT_EQ(kept, backup.FileCount);
        EXPECT_EQ(kept, backup.FilesDone);

        TBackupFile reader;
        QStringList ids;
        QString title;
        ASSERT_TRUE(reader.ReadArchiveInfo(archive, &ids, title));
        EXPECT_EQ(kept, reader.FileCount);
        EXPECT_EQ(kept, ids.size());
        const QString stored = QString(c.gone).replace('/', '\\');
        for (const QString& line : ids)
            EXPECT_FALSE(line.startsWith(stored)) << line.toStdString();
        EXPECT_TRUE(TBackupFile().Verify(archive));
        const QString restored = env.path("restored" + QString::number(number));
        TBackupFile restore;
        ASSERT_TRUE(restore.Restore(archive, restored)) << restore.ErrorText.toStdString();
        EXPECT_EQ(snapshot(folder), dataOf(restored));
    }
}

// A subfolder the listing cannot read, the user's own or another user's, or one replaced between
// its parent's listing and its turn, is listed itself: the backup names it with its cause and
// fails without an archive, never "successful" without its files. The superuser reads every
// folder, so the listing and the backup are another user's then.
TEST_F(BackupArchive, ASubfolderTheListingCannotSearchIsNamedWithItsCause)
{
    const bool asSuperuser = ::geteuid() == 0;
    const QString outside = env.path("outside");
    makeOutside(outside);
    const QString out = env.path("out");
    ASSERT_TRUE(QDir().mkpath(out));
    ASSERT_EQ(0, ::chmod(encoded(out).constData(), 0777));
    openToOtherUsers(env.path("."), archive());
    ASSERT_EQ(0, ::chmod(encoded(outside).constData(), 0755));
    // Gives a folder and what it holds to a user, with the folder's mode.
    const auto give = [](const QString& folder, uid_t user, mode_t mode) {
        bool given = true;
        QDirIterator inside(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
        while (user != ::geteuid() && inside.hasNext())
            given = ::chown(encoded(inside.next()).constData(), user, user) == 0 && given;
        if (user != ::geteuid())
            given = ::chown(encoded(folder).constData(), user, user) == 0 && given;
        return ::chmod(encoded(folder).constData(), mode) == 0 && given;
    };
    const uid_t runningUser = asSuperuser ? kOtherUser : ::geteuid();
    const struct
    {
        const char* name;
        bool otherUsers; // whether it needs the superuser, to give a folder to another user
        std::function<bool(const QString& folder)> arrange;
        // As the subfolder's turn comes, in the listing that the backup then takes.
        std::function<bool(const QString& folder)> atItsTurn;
        QString error; // %1: the subfolder
    } cases[] = {
        {"the user's own folder of no access",
         false,
         [&](const QString& folder) { return give(folder + "/Sub", runningUser, 0); },
         {},
         "Cannot read file: %1: Permission denied"},
        {"another user's private folder",
         true,
         [&](const QString& folder) { return give(folder + "/Sub", kOfficeClerk, 0700); },
         {},
         "Cannot read file: %1: Permission denied"},
        {"a folder replaced by another one",
         false,
         {},
         [](const QString& folder) {
             return QDir().rename(folder + "/Sub", folder + "/Moved") &&
                    QDir().mkpath(folder + "/Sub");
         },
         "Cannot back up file: %1: it is a folder, not a regular file"},
        {"a folder replaced by a link",
         false,
         {},
         [&](const QString& folder) {
             return QDir().rename(folder + "/Sub", folder + "/Moved") &&
                    QFile::link(outside + "/Sub", folder + "/Sub");
         },
         "Cannot back up file: %1: it is a link"},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherUsers && !asSuperuser)
            continue;
        const QString folder = env.path("case" + QString::number(++number));
        makeDataFolder(folder);
        ASSERT_EQ(0, ::chmod(encoded(folder).constData(), 0777));
        if (c.arrange) {
            ASSERT_TRUE(c.arrange(folder));
        }
        // So that the test's folder can be removed by its user.
        const auto reopen = qScopeGuard([&] {
            if (c.arrange)
                ::chmod(encoded(folder + "/Sub").constData(), 0700);
        });
        const QString archive = out + "/CASE" + QString::number(number) + ".BCK";
        const QString said = inChildProcess([&] {
            if (asSuperuser && !becomeTheOtherUser())
                return QStringLiteral("skip: the user cannot be changed");
            TFindFile find;
            find.SetDirectory(folder);
            find.Recurse = true;
            bool replaced = true;
            find.OnNewPath = [&](const QString& path, bool&) {
                if (c.atItsTurn && path == folder + "/Sub/")
                    replaced = c.atItsTurn(folder);
            };
            find.Execute();
            if (!replaced)
                return QStringLiteral("the subfolder could not be replaced");
            const Backed backed = backUp(folder, find.Files, archive);
            return (backed.ok ? QStringLiteral("successful|") : QStringLiteral("failed|")) +
                   backed.errors.join('|');
        });
        if (said.startsWith("skip:"))
            GTEST_SKIP() << said.toStdString();
        EXPECT_EQ("failed|" + QString(c.error).arg(QDir::toNativeSeparators(folder + "/Sub")),
                  said);
        EXPECT_FALSE(QFileInfo::exists(archive));
    }
}

// Work made ready in a process of another user's, and done there when run() asks for it and
// waits: at a hook of one user's run, another user acts as himself. It is made ready while the
// test's process may still become anyone; work never asked for is not done.
class ReadyAsUser
{
public:
    ReadyAsUser(uid_t user, gid_t group, const std::function<bool()>& work)
    {
        if (::pipe(m_ask) != 0 || ::pipe(m_done) != 0)
            return;
        m_child = ::fork();
        if (m_child != 0)
            return;
        ::close(m_ask[1]);
        ::close(m_done[0]);
        const bool become = becomeUser(user, group);
        char asked = 0;
        if (::read(m_ask[0], &asked, 1) == 1) {
            const char result = become && work() ? 'y' : 'n';
            (void)!::write(m_done[1], &result, 1);
        }
        ::_exit(0);
    }
    ~ReadyAsUser()
    {
        ::close(m_ask[1]);
        ::close(m_done[0]);
        if (m_child > 0)
            ::waitpid(m_child, nullptr, 0);
    }
    ReadyAsUser(const ReadyAsUser&) = delete;
    ReadyAsUser& operator=(const ReadyAsUser&) = delete;
    // True when the work was done.
    bool run()
    {
        char result = 0;
        return m_child > 0 && ::write(m_ask[1], "g", 1) == 1 &&
               ::read(m_done[0], &result, 1) == 1 && result == 'y';
    }

private:
    int m_ask[2] = {-1, -1};
    int m_done[2] = {-1, -1};
    pid_t m_child = -1;
};

// An entry the listing cannot look at, its folder made unsearchable between the reading of its
// names and the look at each, by the user himself or by the other user whose folder it is, is
// listed all the same: the backup names it with its cause and fails without an archive, never
// "successful" without its files. The superuser looks at every entry, so the listing and the
// backup are another user's then.
TEST_F(BackupArchive, AnEntryTheListingCannotLookAtIsNamedWithItsCause)
{
    const bool asSuperuser = ::geteuid() == 0;
    const QString out = env.path("out");
    ASSERT_TRUE(QDir().mkpath(out));
    ASSERT_EQ(0, ::chmod(encoded(out).constData(), 0777));
    openToOtherUsers(env.path("."), archive());
    const uid_t runningUser = asSuperuser ? kOtherUser : ::geteuid();
    const struct
    {
        const char* name;
        uid_t owner; // of the subfolder, who takes its search permission off
    } cases[] = {
        {"the user's own subfolder", runningUser},
        {"another user's subfolder", kOfficeClerk},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owner != runningUser && !asSuperuser)
            continue;
        const QString folder = env.path("case" + QString::number(++number));
        makeDataFolder(folder);
        ASSERT_EQ(0, ::chmod(encoded(folder).constData(), 0777));
        const QString sub = folder + "/Sub";
        if (asSuperuser) {
            QDirIterator inside(sub, QDir::AllEntries | QDir::NoDotAndDotDot,
                                QDirIterator::Subdirectories);
            while (inside.hasNext())
                ASSERT_EQ(0, ::chown(encoded(inside.next()).constData(), c.owner, c.owner));
            ASSERT_EQ(0, ::chown(encoded(sub).constData(), c.owner, c.owner));
        }
        ASSERT_EQ(0, ::chmod(encoded(sub).constData(), 0755));
        // So that the test's folder can be removed by its user.
        const auto reopen = qScopeGuard([&] { ::chmod(encoded(sub).constData(), 0755); });
        const auto unsearchable = [&] { return ::chmod(encoded(sub).constData(), 0) == 0; };
        const QString archive = out + "/CASE" + QString::number(number) + ".BCK";
        const QString said = inChildProcess([&] {
            std::optional<ReadyAsUser> owner;
            if (c.owner != runningUser)
                owner.emplace(c.owner, kOfficeGroup, unsearchable);
            if (asSuperuser && !becomeTheOtherUser())
                return QStringLiteral("skip: the user cannot be changed");
            TFindFile find;
            find.SetDirectory(folder);
            find.Recurse = true;
            bool taken = false;
            find.BeforeLook = [&](const QString& path) {
                if (path == sub + "/" && !taken)
                    taken = owner ? owner->run() : unsearchable();
            };
            find.Execute();
            if (!taken)
                return QStringLiteral("the search permission could not be taken off");
            const Backed backed = backUp(folder, find.Files, archive);
            return (backed.ok ? QStringLiteral("successful|") : QStringLiteral("failed|")) +
                   backed.errors.join('|');
        });
        if (said.startsWith("skip:"))
            GTEST_SKIP() << said.toStdString();
        EXPECT_EQ("failed|Cannot read file: " + QDir::toNativeSeparators(sub + "/Deeper") +
                      ": Permission denied|Cannot read file: " +
                      QDir::toNativeSeparators(sub + "/Random.BIN") + ": Permission denied",
                  said);
        EXPECT_FALSE(QFileInfo::exists(archive));
    }
}

// A folder of another user on the way to the data folder, the backup folder or an archive's
// folder leads only into what he owns: his link there to a folder of the superuser's alone is
// refused, naming both owners and folders, and nothing there is read or written; so is his link
// to a third user's folder in his. A third user's folder in his subfolder of the data folder,
// reached by its own entry, is listed and backed up as any other. His link among his own
// folders works.
TEST_F(BackupArchive, AWalkNeverStepsOutOfAnotherUsersFolderIntoAThirdOwners)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to make folders and links of other users";
    constexpr uid_t kThirdUser = 4343;
    const auto shown = [](const QString& path) { return QDir::toNativeSeparators(path); };
    const auto folderOf = [](const QString& path, uid_t owner) {
        return QDir().mkpath(path) && ::chown(encoded(path).constData(), owner, owner) == 0 &&
               ::chmod(encoded(path).constData(), 0755) == 0;
    };
    const auto linkOfHis = [](const QString& target, const QString& link) {
        return QFile::link(target, link) &&
               ::lchown(encoded(link).constData(), kOtherUser, kOtherUser) == 0;
    };
    const QString rootOnly = env.path("rootonly");
    makeOutside(rootOnly);
    ASSERT_TRUE(backUp(data(), files, archive()).ok);
    ASSERT_TRUE(QFile::copy(archive(), rootOnly + "/ROOTS.BCK"));
    ASSERT_EQ(0, ::chmod(encoded(rootOnly).constData(), 0700));
    const QString share = env.path("share");
    const QString his = share + "/his";
    const QString way = his + "/way";
    ASSERT_TRUE(QDir().mkpath(share));
    ASSERT_EQ(0, ::chmod(encoded(share).constData(), 0777));
    ASSERT_TRUE(folderOf(his, kOtherUser));
    ASSERT_TRUE(linkOfHis(rootOnly, way));
    ASSERT_TRUE(folderOf(his + "/real", kOtherUser));
    WriteFileBytes(his + "/real/Own.txt", "his own");
    ASSERT_TRUE(linkOfHis("real", his + "/mine"));
    ASSERT_TRUE(folderOf(data() + "/Sub", kOtherUser));
    ASSERT_TRUE(folderOf(data() + "/Sub/Deeper", kThirdUser));
    ASSERT_TRUE(folderOf(his + "/thirds", kThirdUser));
    ASSERT_TRUE(linkOfHis("thirds", his + "/toThirds"));
    const QString outOfHis = ": a path through another user's folder does not leave his folders";
    const QString intoAThirds =
        ": a path through another user's folder is not followed into a third user's";
    const QString hisLink = shown(way) + " is a link of nobody in " + shown(his) +
                            ", a folder of nobody, to " + rootOnly +
                            ", a path from /, which belongs to root" + outOfHis;
    const QString written = env.path("BACKUP/WRITTEN.BCK");
    const struct
    {
        const char* name;
        std::function<QStringList()> run; // what the run said
        QStringList said;
    } cases[] = {
        {"the data folder through his link",
         [&] { return backUp(way, {way + "/Secret.txt"}, written).errors; },
         {"Cannot read file: " + shown(way) + ": " + hisLink}},
        {"the backup folder through his link",
         [&] { return backUp(data(), files, way + "/THROUGH.BCK").errors; },
         {"Cannot write to archive: " + shown(way + "/THROUGH.BCK") + ": " + hisLink}},
        {"an archive's folder through his link",
         [&] {
             TBackupFile reader;
             QString title;
             reader.ReadArchiveInfo(way + "/ROOTS.BCK", nullptr, title);
             return QStringList{reader.ErrorText};
         },
         {"Cannot read archive: " + shown(way + "/ROOTS.BCK") + ": " + hisLink}},
        {"the data folder through his link to a third user's folder in his",
         [&] { return backUp(his + "/toThirds", {his + "/toThirds/Any.txt"}, written).errors; },
         {"Cannot read file: " + shown(his + "/toThirds") + ": " + shown(his + "/thirds") +
          " belongs to user 4343 and stands in " + shown(his) + ", a folder of nobody" +
          intoAThirds}},
        {"the listing of the data folder, his subfolder holding a third user's",
         [&] {
             const QStringList found = listed(data());
             EXPECT_EQ(files, found);
             const QStringList said = backUp(data(), found, written).errors;
             EXPECT_TRUE(TBackupFile().Verify(written));
             QFile::remove(written);
             return said;
         },
         {}},
        {"his link among his own folders",
         [&] {
             const QStringList said =
                 backUp(his + "/mine", {his + "/mine/Own.txt"}, written).errors;
             EXPECT_TRUE(TBackupFile().Verify(written));
             QFile::remove(written);
             return said;
         },
         {}},
    };
    const auto rootOnlyBefore = snapshot(rootOnly);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.said, c.run());
        EXPECT_EQ(rootOnlyBefore, snapshot(rootOnly));
        EXPECT_FALSE(QFileInfo::exists(written));
    }
}

// What another user of a shared folder planted is never written through nor followed: a link
// at the archive's name is replaced as a name, and the data folder, the backup folder and an
// archive's folder are reached through a link only when it is the user's or the owner's of the
// folder it stands in; otherwise the run is refused, naming the link and its owner.
TEST_F(BackupArchive, ALinkAnotherUserPlantedIsNeverWrittenThroughNorFollowed)
{
    const QString outside = env.path("outside");
    makeOutside(outside);
    const QString secret = outside + "/Secret.txt";
    const auto plantedBy = [](const QString& link, uid_t owner) {
        return ::lchown(encoded(link).constData(), owner, gid_t(-1)) == 0;
    };
    const QString restoredArchive = archive();
    ASSERT_TRUE(backUp(data(), files, restoredArchive).ok);

    // The user's own link at the archive's name: the archive takes the name, the link's target
    // stays as it was.
    {
        const QString named = env.path("BACKUP/OWNLINK.BCK");
        ASSERT_TRUE(QFile::link(secret, named));
        const Backed backed = backUp(data(), files, named);
        ASSERT_TRUE(backed.ok) << backed.errors.join('|').toStdString();
        EXPECT_FALSE(QFileInfo(named).isSymLink());
        EXPECT_EQ(kSecret, FileBytes(secret));
        EXPECT_TRUE(TBackupFile().Verify(named));
    }
    if (::geteuid() != 0)
        GTEST_SKIP() << "links of another user are planted by the superuser only";

    const QString shared = env.path("shared");
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(0, ::chmod(encoded(shared).constData(), 01777));
    const QString refusedWords = ", a folder other users may write; it is not followed";
    const auto linkOf = [&](const QString& link) {
        return QDir::toNativeSeparators(link) + " is a link of nobody in " +
               QDir::toNativeSeparators(shared) + refusedWords;
    };

    // Another user's link at the archive's name in a sticky folder: replaced, never written.
    {
        const QString named = shared + "/QY2010FULLSAVE.BCK";
        ASSERT_TRUE(QFile::link(secret, named));
        ASSERT_TRUE(plantedBy(named, kOtherUser));
        const Backed backed = backUp(data(), files, named);
        ASSERT_TRUE(backed.ok) << backed.errors.join('|').toStdString();
        EXPECT_FALSE(QFileInfo(named).isSymLink());
        EXPECT_EQ(kSecret, FileBytes(secret));
        QFile::remove(named);
    }
    // A file another user put at the archive's name is replaced, and its mode, which would let
    // him write the archive, is not taken.
    {
        const mode_t mask = ::umask(022);
        const auto restoreMask = qScopeGuard([mask] { ::umask(mask); });
        openToOtherUsers(env.path(""), restoredArchive);
        const QString named = shared + "/PLANTED.BCK";
        WriteFileBytes(named, "his own");
        ASSERT_EQ(0, ::chmod(encoded(named).constData(), 0666));
        ASSERT_TRUE(plantedBy(named, kOtherUser));
        const Backed backed = backUp(data(), files, named);
        ASSERT_TRUE(backed.ok) << backed.errors.join('|').toStdString();
        struct stat info = {};
        ASSERT_EQ(0, ::lstat(encoded(named).constData(), &info));
        EXPECT_EQ(0u, info.st_uid);
        EXPECT_EQ(0644u, info.st_mode & 07777);
        QFile::remove(named);
    }
    // Another user's link at the name of the data folder, of the backup folder or of an
    // archive's folder: every run through it is refused, and nothing is written at its target.
    {
        const QString dataLink = shared + "/2010DATA";
        ASSERT_TRUE(QFile::link(outside, dataLink));
        ASSERT_TRUE(plantedBy(dataLink, kOtherUser));
        const Backed backed = backUp(dataLink, {dataLink + "/Secret.txt"}, archive());
        EXPECT_FALSE(backed.ok);
        EXPECT_EQ(QStringList{"Cannot read file: " + QDir::toNativeSeparators(dataLink) + ": " +
                              linkOf(dataLink)},
                  backed.errors);
        // A start, and the backup window's check, do not look into it either.
        bool halfRestored = false;
        EXPECT_EQ("The data folder " + QDir::toNativeSeparators(dataLink) +
                      " is not opened: " + linkOf(dataLink),
                  TBackupFile::RecoverInterruptedRestore(dataLink, &halfRestored));
        EXPECT_TRUE(halfRestored);
        EXPECT_FALSE(QFileInfo::exists(outside + "/.qyrestore.lck"));
        const auto before = snapshot(outside);
        TBackupFile restore;
        EXPECT_FALSE(restore.Restore(restoredArchive, dataLink));
        EXPECT_EQ("Cannot write file: " + QDir::toNativeSeparators(dataLink) + ": " +
                      linkOf(dataLink),
                  restore.ErrorText);
        EXPECT_EQ(before, snapshot(outside));
        QFile::remove(dataLink);
    }
    {
        const QString backupLink = shared + "/BACKUP";
        ASSERT_TRUE(QFile::link(env.path("BACKUP"), backupLink));
        ASSERT_TRUE(plantedBy(backupLink, kOtherUser));
        const QString through = backupLink + "/THROUGH.BCK";
        const Backed backed = backUp(data(), files, through);
        EXPECT_FALSE(backed.ok);
        EXPECT_EQ(QStringList{"Cannot write to archive: " + QDir::toNativeSeparators(through) +
                              ": " + linkOf(backupLink)},
                  backed.errors);
        EXPECT_FALSE(QFileInfo::exists(env.path("BACKUP/THROUGH.BCK")));
        TBackupFile reader;
        QString title;
        EXPECT_FALSE(reader.ReadArchiveInfo(backupLink + "/QY2010FULLSAVE.BCK", nullptr, title));
        EXPECT_TRUE(reader.ErrorText.contains(linkOf(backupLink)))
            << reader.ErrorText.toStdString();
        EXPECT_FALSE(TBackupFile().Verify(backupLink + "/QY2010FULLSAVE.BCK"));
        QFile::remove(backupLink);
    }
    // The user's own link to the data folder, in the same folder, keeps working.
    {
        const QString ownLink = shared + "/MYDATA";
        ASSERT_TRUE(QFile::link(data(), ownLink));
        const Backed backed = backUp(ownLink, listed(ownLink), env.path("BACKUP/OWN.BCK"));
        EXPECT_TRUE(backed.ok) << backed.errors.join('|').toStdString();
        TBackupFile restore;
        EXPECT_TRUE(restore.Restore(restoredArchive, ownLink)) << restore.ErrorText.toStdString();
        QFile::remove(ownLink);
    }
    // Another user cannot have the superuser's link at the name replaced by his archive in a
    // sticky folder: his backup is refused with words, and the link stays.
    {
        const QString named = shared + "/ROOTS.BCK";
        ASSERT_TRUE(QFile::link(secret, named));
        openToOtherUsers(env.path(""), restoredArchive);
        ASSERT_EQ(0, ::chmod(encoded(data()).constData(), 0755));
        const QString said = inChildProcess([&] {
            if (!becomeTheOtherUser())
                return QStringLiteral("skip: cannot become the other user");
            TBackupFile backup;
            const bool ok = backup.Backup(data(), {data() + "/QY2010.abs"}, named);
            return (ok ? QStringLiteral("ok") : QStringLiteral("failed")) + "|" + backup.ErrorText;
        });
        if (said.startsWith("skip:"))
            GTEST_SKIP() << said.toStdString();
        EXPECT_EQ("failed|Cannot write to archive: " + QDir::toNativeSeparators(named) +
                      " is a link of root, which this user may not replace in a folder with the "
                      "sticky bit",
                  said);
        EXPECT_TRUE(QFileInfo(named).isSymLink());
        EXPECT_EQ(kSecret, FileBytes(secret));
    }
}

} // namespace

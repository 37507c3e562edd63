#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <sys/types.h>
#include <vector>

// The journal of a restore in the data folder, so that a restore cut short is undone at its
// user's next start. It is one file, made once for one run and written only through its own
// descriptor: the whole plan (the folders the restore makes, every scratch file, target and
// file replaced) before anything is made, then its stage, changed in place. Other users may not
// read it, so its stage also shows in its mode: 01600 while its plan is written and once its
// run has ended, 0400 while nothing is renamed, 0700 between the renames and 0500 once every
// file is in place.
//
// A file of the user's may hold text that another user chose, and in a folder without the
// sticky bit that user may rename it to the journal's name. So a journal is carried out only
// when it is the very file its run made: its head holds its own inode number and birth time,
// which no text can know before its file exists, beside the plan's length and a checksum of
// the head and plan; each note of what the run made carries a check of its own. A journal that
// fails any of them is not carried out, nor removed. A note names what the run made by its
// inode number and its birth: a number freed is given out again at once, to another user's
// file as well.
//
// It names its folder by inode number and the files it replaces by theirs, never by device:
// the folder's disk may come back under another device number, or be reached from another
// station of a share. A journal moved from another folder keeps its owner only within its file
// system, where the inode numbers differ.
class RestoreJournal
{
public:
    enum class Stage {
        planning, // the plan is being written: nothing of it is made yet
        writing,  // no file is renamed yet: the folder is as it was, beside the scratch files
        renaming, // the files take their places, the replaced ones kept aside: half restored
        done,     // every file is in place: the replaced ones are left to remove
    };
    static const QString FileName;
    // What the name of each scratch file begins with.
    static const QString ScratchPrefix;
    // When a file was born, to the nanosecond; unknown where the file system keeps no birth time.
    struct Birth
    {
        bool known = false;
        qint64 seconds = 0;
        qint64 nanoseconds = 0;
        bool operator==(const Birth&) const = default;
    };
    // A file or folder as the run made it: its inode number, and its birth, which a file given
    // that number again after it is freed cannot have. Empty while nothing is made.
    struct Made
    {
        QByteArray inode;
        Birth birth;
        bool isEmpty() const { return inode.isEmpty(); }
        // Whether this is the one noted as made: the same number and, where the noted birth is
        // known, the same birth.
        bool isThe(const Made& noted) const;
    };
    // What stands at a name in a folder ("" for what the descriptor itself holds), a link not
    // followed; empty when nothing does.
    static Made MadeAt(int folder, const QByteArray& name);
    // One file of a restore on its way into place; paths relative to the data folder, "/"
    // between parts. A scratch file stands beside its target.
    struct Placing
    {
        QString temp;        // the scratch file its bytes are written to
        QString target;      // where it goes
        QString aside;       // where the file it replaces waits until the restore is done; empty:
                             // none
        QByteArray replaced; // the inode number of the file it replaces: only that file is ever
                             // put back or removed from where it waits
        Made made;           // the scratch file once it is made: only that file is ever
                             // removed, at its own name or in the target's place
    };

    QStringList folders;      // made by the restore, parents first
    std::vector<Made> madeAs; // per folder, once it is made
    std::vector<Placing> files;
    Stage stage = Stage::writing;
    // When the journal's file was born. What its run made was born no earlier, what the run
    // replaced no later.
    Birth birth;

    // For tests: journals are made and read as on a file system that keeps no birth time.
    static bool BirthTimesUnknown;

    RestoreJournal() = default;
    ~RestoreJournal();
    RestoreJournal(const RestoreJournal&) = delete;
    RestoreJournal& operator=(const RestoreJournal&) = delete;

    // Makes the journal in the folder, never through a link and for its owner alone; empty when
    // it is made, else the cause in the system's words.
    QString create(int folder);
    // Writes the whole plan, its stage still planning, and makes it durable; empty when it is on
    // disk, else the cause. Nothing it names is made before the stage says writing.
    QString writePlan();
    // Changes the stage in place; empty when it is on disk, else the cause.
    QString setStage(Stage next);
    // Notes in place which folder or scratch file the restore made, so that an undo removes that
    // one and no other that came at its name. Made durable with the next stage.
    QString noteFolderMade(std::size_t folder, const Made& made);
    QString noteFileMade(std::size_t file, const Made& made);
    // Whether the journal's name in the folder still holds this journal.
    bool inPlace() const;
    // Empties the journal through its descriptor, so that a copy or a journal moved away names
    // nothing, then removes its name while the name still holds it. Empty when both are done,
    // else the cause. The hook runs once the journal is empty, before its name is removed.
    QString end(const std::function<void()>& emptied = {});

    // What stands at the journal's name in a folder.
    struct Found
    {
        enum class Kind {
            absent,
            ours,         // a journal of this user's, read
            anotherUsers, // detail is the user's name
            refused,      // detail says why it cannot be acted on
            // A file of this user's that is not carried out: damaged, of an earlier kind, or not
            // the file its run made. detail says which; stage is the latest that its text or
            // its mode may show, so a folder that may be half restored is not opened.
            notCarriedOut,
        } kind = Kind::absent;
        QString detail;
        Stage stage = Stage::writing;
    };
    // Reads the journal of a restore cut short. It is outside input: only a plain file of one
    // name that this user's run made for this folder is read, the superuser's runs included, and
    // its lines must name places below the folder, each scratch file beside its target. Another
    // user's journal is not opened: its owner and stage are read from the name. A journal whose
    // plan was cut short while it was first written (nothing made yet) is read as one without
    // a plan, which the start removes.
    Found read(int folder);

private:
    QString writeSlot(qint64 at, const Made& made);
    Found readOwn(int fd, const struct stat& opened, int folder);

    int m_fd = -1;
    int m_folder = -1;
    qint64 m_stageAt = -1;             // where the stage letter stands
    QByteArray m_seal;                 // the checksum of head and plan, which each note's check
                                       // is made with
    std::vector<qint64> m_folderSlots; // where the note of each folder made goes
    std::vector<qint64> m_fileSlots;   // where the note of each scratch file made goes
};

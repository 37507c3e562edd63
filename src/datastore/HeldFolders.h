#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

// A folder that other users may rename in, with the folders below it that a run works in, each
// held open by its descriptor from the moment it is checked until the run ends or lets it go. A
// folder below is opened without following any link, and every change is made relative to a
// descriptor, so a folder swapped for a link after its check never carries a change elsewhere.
//
// Paths given are relative to the folder, "/" between parts, "" for the folder itself.
class HeldFolders
{
public:
    HeldFolders() = default;
    ~HeldFolders();
    HeldFolders(const HeldFolders&) = delete;
    HeldFolders& operator=(const HeldFolders&) = delete;

    // How a folder named by a path is reached: through any link on the way, or through a link
    // only where no other user may have planted it, as the system guards links in sticky
    // folders: the link is the user's, or the owner's of the folder it stands in, or no one but
    // that owner may write the folder. Either way, and below the folder, a link of another user
    // never leads a walk out of his folders nor into what a third owner has (see StepRefusal).
    enum class Links { followed, trusted };
    // The folder at a path, reached with trusted links only and held by a descriptor (the
    // caller's to close); -1 with the cause when it is not, and why.
    // A folder of another user on the way that stands in a folder others may write, not his: he
    // may have put it there, in place of the one meant or before it was made (see
    // MayHaveBeenPlaced). For a process without the superuser's privileges, only one of a group
    // the user belongs to is named, to which a run would open what it adds below it.
    struct Placed
    {
        QString folder; // as messages show it; empty when there is none
        QString standsIn;
        uid_t owner = 0;
        // When it is rather a third owner's folder in a folder of another user, which the walk
        // enters by its own entry: the words of that step (see StepRefusal). Only for the
        // superuser, whom the system's permissions do not stop there.
        QString intoAThirds;
        // Whether any such folder stands on the way, whatever its group, named or not.
        bool onTheWay = false;
    };
    struct Reached
    {
        enum class Refusal { none, missing, link, owner, other };
        int fd = -1;
        QString cause;
        // a folder missing on the way, a link not followed, a step out of another user's folder
        Refusal refusal = Refusal::none;
        Placed placed; // the first such folder on the way, the folder itself included
    };
    // Opens the folder itself: empty when it is open, else the cause in the system's words, or
    // the link not followed with its owner (and, when asked, why). With makeMissing, a folder
    // missing on the way is made.
    QString open(const QString& path, Links links = Links::followed, bool makeMissing = false,
                 Reached::Refusal* refusal = nullptr);
    static Reached ReachTrusted(const QString& path, bool makeMissing = false);
    int root() const { return descriptorOf(QString()); }
    // Such a folder on the way to the folder, when it was reached with trusted links.
    const Placed& placedOnTheWay() const { return m_placed; }
    // The path of a file or folder below, as messages show it.
    QString shown(const QString& relative = QString()) const;

    struct Lookup
    {
        int fd = -1;     // the folder's descriptor; -1 when it is missing or refused
        QString missing; // the first folder on the way that is not there, when one is not
        QString refused; // why a part on the way is no folder: a link, a file, the system's cause
    };
    // The folder at relative, opened one part at a time without following a link.
    Lookup folder(const QString& relative);
    // The descriptor of a folder held already; -1 when it is not.
    int descriptorOf(const QString& relative) const;

    struct File
    {
        int fd = -1;      // open for reading, the caller's to close; -1 when not opened
        struct stat info; // the open file's, when it is open
        int error = 0;    // the system's cause when it could not be opened
        QString refused;  // else what it is instead of a regular file, or the folder on the way
    };
    // The regular file at relative, opened for reading without following a link anywhere on its
    // way and without waiting on what it is: a pipe, a socket, a device, a folder or a link is
    // refused with its kind, and never read. A folder that cannot be read has the system's
    // cause as its error instead: a listing lists such a folder in place of its files.
    File readFile(const QString& relative);
    // The same for a file named by its path, which the user chose: its folder is reached with
    // trusted links only, and its own name is not followed when it is a link.
    static File ReadFileAt(const QString& path);

    // Makes the folder at relative in its held parent and holds it, once it is seen to be the one
    // made: a folder of this user's, of no access for others, empty and born just now. Only then
    // does it take its access (and, for the superuser, its parent's owner and group). made runs
    // once the folder is made, before it is opened; seen runs with its inode number once it is
    // seen to be the one made, before it takes its owner. Its group has access only when the run
    // gave it the parent's owner and group, or when the user belongs to that group, and then
    // only toTheGroup. Empty when held, else the cause.
    QString makeFolder(const QString& relative, bool toTheGroup, const std::function<void()>& made,
                       const std::function<void(ino_t inode)>& seen);

    // Lets go of every held folder but the folder itself and those on the way to relative (it
    // included), so that a run over many folders holds no more open at once than one way down.
    void keepOnlyTheWayTo(const QString& relative);

    // Empty while every held folder on the way to relative (the folder itself not counted) still
    // stands at its name; else the path of the first that was moved or replaced.
    QString moved(const QString& relative) const;

    // The folder part of a relative path; "" for a name in the folder itself.
    static QString folderOf(const QString& relative);
    static QString nameOf(const QString& relative);
    // Whether a relative path names a place below the folder: no root, no empty, "." or ".."
    // part and no NUL.
    static bool IsBelow(const QString& relative);
    // The names in a folder held open, "." and ".." left out; none when it cannot be read, and
    // then error, when given, is the system's cause.
    static std::optional<QList<QByteArray>> NamesIn(int folder, int* error = nullptr);
    // A name's bytes as text, the one reading of names that every listing, check and reader
    // takes: the system's decoding (UTF-8, a byte-order mark at the start dropped, bytes that
    // are not UTF-8 read as replacement characters), and whether the bytes come back from it.
    struct NameText
    {
        QString text;
        bool exact = false; // the text gives back the bytes
        // The bytes are UTF-8: the listed text (below) gives them back, so it names the file.
        bool namesIt = false;
        // As the listings show it: the text, or, when it is not exact, that text behind a
        // byte-order mark, which no name read as text begins with, so that it is never taken
        // for another file's name.
        QString listed() const;
    };
    static NameText TextOfName(const QByteArray& name);
    // A name from a folder as the listings show it (see NameText::listed); text, when given,
    // tells whether it is the exact text of its bytes.
    static QString ListedName(const QByteArray& name, bool* text = nullptr);
    // Whether a name given as text (one part of a path) names the file whose bytes it encodes
    // to, and is read back as that text: false for a name listed behind a byte-order mark.
    static bool IsTextName(const QString& name);
    // Whether the process holds a capability of the superuser (CAP_CHOWN, CAP_FOWNER ...).
    static bool hasCapability(int capability);
    // Whether the user running belongs to a group: its own or one of its supplementary groups.
    static bool MemberOf(gid_t group);
    // Gives what a run made in a folder that folder's owner and group where the user may (the
    // superuser), so that the folder's owner can open it; otherwise that folder's group when the
    // user belongs to it. True when the group it then has may share it: one so given, never
    // another user's (his set-group-ID folder) nor the user's own outside the folder's group.
    static bool GivenToTheFolder(int fd, const struct stat& folder);
    // The file that a link of the user's own at a name in a folder held open leads to, as a
    // path to be reached through trusted links only (an archive is never read through a link
    // at its name); empty when the name holds no link of the user's. A link of another user is
    // not followed: in a folder others may write, he may have put it there.
    static QString OwnLinkTarget(int folder, const QString& folderPath, const QString& name);
    // Whether a file or folder is another user's: neither the superuser's nor this user's.
    static bool OfAnotherUser(const struct stat& info);
    // Whether a folder, or a file, may have been put in place by another user to be given what
    // this process writes there: his, standing in a folder that is not his and that others may
    // write; for a process without the superuser's privileges, that every user may write (the
    // members of the office's group each make folders in its folder).
    static bool MayHaveBeenPlaced(const struct stat& folder, const struct stat& standsIn);
    // Why a step from a folder of another user (neither root nor this user) into a folder or
    // link of a third owner that stands in it is not taken where he chose the way; empty when
    // it is. A walk does not take it into a link, nor along the way a link of his leads, as
    // paths are walked safely: he may have made the way to lead a run into a folder that he may
    // not write or read himself. Nor does a link of his, or "..", lead out of his folders. A
    // folder reached by its own entry is entered whoever made it: the office's users and the
    // superuser each make subfolders of a shared folder, and the system's permissions decide
    // what a run may read or write there.
    static QString StepRefusal(const struct stat& from, const QString& fromShown,
                               const struct stat& into, const QString& intoShown);

private:
    struct Held
    {
        int fd = -1;
        dev_t device = 0;
        ino_t inode = 0;
    };
    QString hold(const QString& relative, int fd);

    QString m_path;
    Placed m_placed;
    std::map<QString, Held> m_held;
};

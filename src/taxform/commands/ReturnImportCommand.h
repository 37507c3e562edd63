#pragma once

#include <QString>
#include <functional>
#include <optional>

class QFile;
class ScopedCursor;
class Table;
class TfmIRSTAX;
class TReturnEntryWindow;
class TRollForwardAvi;
struct TTextImportScan;

// Reports how many returns an import has written.
using TImportProgress = std::function<void(int count)>;

struct TAgencyFileImport;

// Deletes every return of the table in one statement. When the database refuses, says that the
// returns cannot be erased, with the arrow cursor over any hourglass, and aborts the command.
void EraseEveryReturn(Table& table);

// The imports of an entry window: File > Import > ASCII Text File, IRSTAX, Another Client's
// Returns and Roll Forward Prior Year, and the agency files of the families.
class TReturnImportCommand
{
public:
    explicit TReturnImportCommand(TReturnEntryWindow& window) : m_window(window) {}

    void textFile();
    void irstax();
    // The non-void returns of this type of a client picked from the others, behind that
    // client's password for the form.
    void anotherClient();
    // The client's returns of this type in last year's database.
    void rollForward();
    // An agency file written earlier read back into the window's returns: the file chosen (from
    // the folder of the one chosen last, which the settings keep), a first pass that counts and
    // checks its records under the meter, the counts dialog, and the returns written in a second
    // pass by meteredImport; the window comes back to the return it stood on.
    void agencyFile(const TAgencyFileImport& run);
    // Where the window comes back after an import: its order, and the return it stood on
    // (none: its first return).
    struct TImportPlace
    {
        QString order;
        QString bookmark;
    };
    // Writes returns from a file through work in one transaction, with the main window's meter
    // and notice; Escape cancels after asking. The window comes back to its place on every path.
    void meteredImport(const TImportPlace& place, const QString& fileName, int total, int minimum,
                       const std::function<void(const TImportProgress&)>& work);
    // The end of an import on every path: an open transaction rolled back, a pending return
    // cancelled, the table read again in the order, at the bookmarked return (its first when
    // there is no bookmark or the return has gone), its controls on.
    void endImport(const QString& order, const QString& bookmark = QString());

private:
    // The text import's questions: whether only the active client's lines are taken (nothing
    // when the user cancelled), and how the lines are written.
    struct TTextImportMode
    {
        bool rollup = false;
        bool erase = false;
    };
    std::optional<bool> askTextImportFilter(const QString& path, const TTextImportScan& scan);
    std::optional<TTextImportMode> askTextImportMode();
    // Writes returns through work in one transaction, with the import progress window and its
    // Cancel; the window comes back on every path, and the result box shows after a commit.
    void returnsImport(const QString& caption, int total, const QString& balloon,
                       const std::function<void(TRollForwardAvi&)>& work);
    Table& table() const;

    TReturnEntryWindow& m_window;
};

// What an agency file read back counts in its first pass.
struct TAgencyFileCounts
{
    int filers = 0;
    int returns = 0;
};

// A family's agency file (IRSTAX, W2REPORT) read back into the window's returns.
struct TAgencyFileImport
{
    QString title;  // of the open dialog
    QString filter; // the file names offered first
    int recordLength = 750;
    TfmIRSTAX* dialog = nullptr;
    // The first pass; nothing when it refused the file and said so.
    std::function<std::optional<TAgencyFileCounts>(
        QFile& file, const std::function<void(int)>& progress, ScopedCursor& hourglass)>
        scan;
    std::function<void(QFile& file, const QString& path, bool includeAmounts,
                       const TImportProgress& progress)>
        import;
};

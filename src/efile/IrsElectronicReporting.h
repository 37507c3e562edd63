#pragma once

#include "IrsFileWriter.h"
#include "ReportableCounts.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class Table;
class TQYDM;

// The three kinds of IRSTAX run that the options dialog offers.
enum class TypeOfFile { Originals, CorrectionG, CorrectionC };

// The returns that can be reported, with Mag set and Void clear: for a correction client
// (correctedMode) those flagged G or C, counted per flag; for any other client those with
// neither flag. A return flagged both G and C is in both correction counts but is one return:
// the originals are the returns less those flagged G or C. One aggregate statement.
ReportableCounts CountReportable(Table& returns, bool correctedMode);

// The type of file the options dialog offers first: originals when there are any, else the
// one kind of correction there is; none when there are both kinds.
std::optional<TypeOfFile> PreselectedTypeOfFile(const ReportableCounts& counts);

// What the options dialog hands to a run.
struct TMagFileOptions
{
    QString folder;
    QString reportingYear; // the T record's payment year
    bool testFile = false;
    TypeOfFile typeOfFile = TypeOfFile::Originals;
    QStringList excludedStates; // two-letter codes checked in the dialog's state list
    bool excludeForeign = false;

    // The reporting year is not the system's tax year.
    bool isPriorYear() const;
    // A foreign return is excluded only by excludeForeign; another by its state.
    bool isExcluded(const QString& state, bool foreign) const;
    // The return's correction flags fit the type of file.
    bool fits(bool correctedG, bool correctedC) const;
};

struct TMagFileResult
{
    QString fileName;
    int payees = 0;
    bool appended = false;
    // The payment amounts 1-9 and A-G of the payees written, and the sum of their TINs read as
    // numbers, for the window's totals.
    std::array<Money, 16> totals{};
    qint64 tinHash = 0;
};

struct TMagFileEvents
{
    // The file is open (new, or an existing one the user chose to append to).
    std::function<void(const QString& fileName)> opened;
    // After each row of the table: rows done, rows in the table.
    std::function<void(int done, int total)> progress;
    // RunElectronicReporting only: the run is over, well or not, and nothing is shown yet; what
    // the caller set up for it goes now.
    std::function<void()> closed;
};

// A client without a TIN files nothing: says so, naming the client, and ends the command.
void RequireFilerTin(Table& client);

// The frame of an agency file run the user started, whichever file it writes: the client's TIN
// required; while `write` runs, the balloon under the title says that the file is `doing`
// (its name follows) and the hourglass shows; the events are told when the file opened and
// when the run is over, whichever way it ends; after a written file the balloon says so and
// `done` tells the user; the balloon is cleared on every path. `write` returns the file's name.
void RunAgencyFile(Table& client, const QString& title, const QString& doing,
                   const TMagFileEvents& events,
                   const std::function<QString(const TMagFileEvents& writing)>& write,
                   const std::function<void(const QString& fileName)>& done);

// Writes one client's returns of one type to IRSTAX in the options' folder: the T record from
// the transmitter row (new file), the client's payer record(s), a B record for every row of
// the table that is marked for e-filing, not void, not excluded and of the type of file, in
// the table's current order, then C, K, F and the T record again. As CountReportable counts,
// a correction client files corrections only and any other client originals only. A run that
// selects no return writes nothing and says so. The table's record and order stay as they
// were. The data module's client table stands on the client.
TMagFileResult WriteMagFile(TQYDM& dm, Table& returns, const TMagLayout& layout,
                            const TMagFileOptions& options, const TMagFileEvents& events = {});

// The entry windows' "Electronic Reporting..." after the options dialog closed with OK: refuses
// a client without TIN, writes the file, and tells the user by balloon and by message 554 with
// the window's caption. The balloon is cleared on every path.
TMagFileResult RunElectronicReporting(TQYDM& dm, Table& returns, const TMagLayout& layout,
                                      const TMagFileOptions& options, const QString& windowCaption,
                                      const TMagFileEvents& events);
TMagFileResult
RunElectronicReporting(TQYDM& dm, Table& returns, const TMagLayout& layout,
                       const TMagFileOptions& options, const QString& windowCaption,
                       const std::function<void(int done, int total)>& progress = {});

// The main window's "View a Transmittal's Filers": lists the payers of folder/IRSTAX; closing
// the list ends the command silently.
void ViewTransmittalFilers(const QString& folder);

#pragma once

#include "AgencyFileRun.h"
#include "IrsFileWriter.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class Table;
class TQYDM;

// The three kinds of IRSTAX run that the options dialog offers.
enum class TypeOfFile { Originals, CorrectionG, CorrectionC };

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

// Writes one client's returns of one type to IRSTAX in the options' folder: the T record from
// the transmitter row (new file), the client's payer record(s), a B record for every row of
// the table that is marked for e-filing, not void, not excluded and of the type of file, in
// the table's current order, then C, K, F and the T record again. As CountReportable counts,
// a correction client files corrections only and any other client originals only. A run that
// selects no return writes nothing and says so. The rows are read in the table's order through
// a cursor of the run's own. The data module's client table stands on the client.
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

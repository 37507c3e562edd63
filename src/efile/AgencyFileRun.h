#pragma once

#include "ReportableCounts.h"
#include "db/ColumnScan.h"
#include "db/Table.h"

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TQYDM;

// What every agency file run shares, whichever file it writes (the IRS file IRSTAX, the wage
// file and the corrected wage file W2REPORT): the events of its frame, the filer's TIN, the
// count of reportable returns, the fields it reads, its own cursor over the rows and the
// command from the client to the run.
struct TMagFileEvents
{
    // The file is open (new, or an existing one the user chose to append to).
    std::function<void(const QString& fileName)> opened;
    // After each row of the table: rows done, rows in the table.
    std::function<void(int done, int total)> progress;
    // RunAgencyFile only: the run is over, well or not, and nothing is shown yet; what the
    // caller set up for it goes now.
    std::function<void()> closed;
};

// A client without a TIN files nothing: says so, naming the client, and ends the command.
void RequireFilerTin(Table& client);

// Which of the returns marked for e-filing and not void a run can report.
enum class ReportableScope {
    Every,       // a wage file
    Originals,   // an IRS file of an ordinary client: the returns flagged neither G nor C
    Corrections, // an IRS file of a correction client: those flagged G or C, counted per flag
};

// The returns of the table that the scope reports, in one aggregate statement. A return
// flagged both G and C is in both correction counts but is one return: the originals are the
// returns less those flagged G or C.
ReportableCounts CountReportable(Table& returns, ReportableScope scope);

// A rows' field that a run reads; a table without it stops the run.
ScanField& RequiredField(ColumnScan& rows, const QString& name);
// The fields named in the list (null: none), each required.
std::vector<ScanField*> RequiredFields(ColumnScan& rows, const char* names, char separator);

// The rows a run writes: a read-only cursor of the run's own over the table a window shows, in
// the window's order, so the window's record, grid and controls stay as they are meanwhile.
class TAgencyRows
{
public:
    explicit TAgencyRows(Table& shown);
    // The fields a reader names, read typed from one statement over the rows.
    ColumnScan& columns() { return m_columns; }

    // Calls `row` on each row from the first. The progress goes to the events (the rows are
    // counted only for them); painting and timers are served every few hundred rows, clicks and
    // keys wait until the file is written.
    template <typename Row> void walk(const TMagFileEvents& events, Row&& row)
    {
        const int total = events.progress ? m_columns.count() : 0;
        int done = 0;
        for (m_columns.first(); !m_columns.eof(); m_columns.next()) {
            ++done;
            if (events.progress)
                events.progress(done, total);
            if (done % PumpEvery == 0)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            row();
        }
    }

private:
    static constexpr int PumpEvery = 256;

    Table m_rows;
    ColumnScan m_columns;
};

// The frame of an agency file run the user started, whichever file it writes: the client's TIN
// required; while `write` runs, the balloon under the title says that the file is `doing`
// (its name follows) and the hourglass shows; the events are told when the file opened and
// when the run is over, whichever way it ends; after a written file the balloon says so and
// `done` tells the user; the balloon is cleared on every path. `write` returns the file's name.
void RunAgencyFile(Table& client, const QString& title, const QString& doing,
                   const TMagFileEvents& events,
                   const std::function<QString(const TMagFileEvents& writing)>& write,
                   const std::function<void(const QString& fileName)>& done);

// What a family brings to the agency-file command.
struct TAgencyFileCommand
{
    QString windowCaption;
    // An IRS file: a correction client reports its corrections, any other client its originals.
    // A wage file reports every return marked for e-filing and not void.
    bool irsFile = false;
    // The family's options dialog over the counts; false when the user cancelled it.
    std::function<bool(const ReportableCounts& counts)> chooseOptions;
    // Writes the file with the events of the caller's frame.
    std::function<void(const TMagFileEvents& events)> run;
};

// A family's command from its options dialog (nothing when the user cancelled it) and its run
// with the options chosen.
template <typename Options>
TAgencyFileCommand
MakeAgencyFileCommand(const QString& windowCaption, bool irsFile,
                      std::function<std::optional<Options>(const ReportableCounts& counts)> choose,
                      std::function<void(const Options& options, const TMagFileEvents& events)> run)
{
    const auto chosen = std::make_shared<std::optional<Options>>();
    return {
        .windowCaption = windowCaption,
        .irsFile = irsFile,
        .chooseOptions =
            [chosen, choose = std::move(choose)](const ReportableCounts& counts) {
                *chosen = choose(counts);
                return chosen->has_value();
            },
        .run = [chosen,
                run = std::move(run)](const TMagFileEvents& events) { run(**chosen, events); },
    };
}

// Runs `write` with the events of the caller's meter, restoring what it set up however it ends.
using TAgencyFileFrame =
    std::function<void(const std::function<void(const TMagFileEvents& events)>& write)>;

// File > "Electronic Reporting..." of the IRS file, the wage file and the corrected wage file:
// the client found in the client register (the data module's client table then stands on it),
// its TIN required, the returns of the table counted (with none to report the command ends with
// its message), the family's options dialog (Cancel ends the command silently) and the run
// inside the caller's frame.
void RunAgencyFileCommand(TQYDM& dm, const QString& clientId, Table& returns,
                          const TAgencyFileCommand& command, const TAgencyFileFrame& frame = {});

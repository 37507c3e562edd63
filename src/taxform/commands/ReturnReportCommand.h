#pragma once

#include <QString>
#include <functional>
#include <memory>

class Database;
class TReportForm;
class TReportWorkTable;
class TReturnEntryWindow;

// The report commands of an entry window: the control report and the register listings over
// the window's own table, and the reports over a work table filled from it, previewed or
// printed at once. The window comes back on its return with all its returns shown.
class TReturnReportCommand
{
public:
    enum class RegisterVariant { All, MissingTin, TinErrors };

    explicit TReturnReportCommand(TReturnEntryWindow& window) : m_window(window) {}

    // File > "Control Report" (Ctrl+P, tool-bar slot 4).
    void controlReport();
    // File > "Register Listing" (Ctrl+R), "Missing TIN Register" (Ctrl+T) and "TIN Matching
    // Error Register" (Ctrl+Alt+T).
    void registerListing(RegisterVariant variant);
    // The steps every report command shares once the destination is known: the pending return
    // saved, the report made, printed or previewed, and the window restored on every path, the
    // focus on the control named.
    void run(bool printNow, const QString& focusAfter,
             const std::function<std::unique_ptr<TReportForm>()>& create);
    // A report over a work table filled from the window's returns just before the run: nothing
    // while the report named is still open; the destination asked under the caption (and
    // `ask`'s own questions; false ends the command); the table made in the work database
    // (a failure says so), filled while the window's controls are off, and dropped after the
    // report; an empty table ends the command with "No State or Local wages to report."
    void runWorkTable(const QString& reportName, const QString& caption,
                      const std::function<std::unique_ptr<TReportWorkTable>(Database&)>& makeTable,
                      const std::function<std::unique_ptr<TReportForm>(TReportWorkTable&)>& create,
                      const std::function<bool()>& ask = {});

private:
    TReturnEntryWindow& m_window;
};

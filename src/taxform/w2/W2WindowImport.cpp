// The W-2 window's imports: the W-2 text file (with the name-parsing dialog and the roll-up
// warnings) and the SSA wage file W2REPORT.

#include "W2Window.h"

#include "taxform/commands/ReturnImportCommand.h"

#include "NameParseDialog.h"

#include "common/DialogRunner.h"
#include "core/AppContext.h"
#include "core/MessageFormat.h"
#include "core/Preferences.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/UserError.h"
#include "datastore/SeedData.h"
#include "forms/w2/W2ReportImport.h"
#include "forms/w2/W2TextImport.h"
#include "taxform/W2ReportImportDialog.h"

#include <QFile>
#include <QScopeGuard>

namespace {

// String-table ids, loaded with LoadStr, for the caption and text of the message box shown when
// the wage file is refused.
constexpr int ImportFailedCaption = 502;
constexpr int BadImportDataText = 1011;
const QString WageFileFilter = QStringLiteral("W2REPORT files (W2REPORT*)");

// The W-2 text import as the window runs it: new W-2s start with empty local tax types while
// it writes.
class TW2WindowTextImport : public TW2TextImport
{
public:
    TW2WindowTextImport(TW2Window& window, TW2TextImportHooks hooks)
        : TW2TextImport(std::move(hooks)), m_window(window)
    {
    }
    int import(QIODevice& file, Table& table, const TTextImportOptions& options) const override
    {
        // The scope guard clears the importing flag when import returns or throws, so the flag
        // covers exactly the span of the base import.
        m_window.SetAsciiImporting(true);
        const auto done = qScopeGuard([this] { m_window.SetAsciiImporting(false); });
        return TW2TextImport::import(file, table, options);
    }

private:
    TW2Window& m_window;
};

} // namespace

QString TW2Window::AgencyFileFilter() const
{
    return WageFileFilter;
}

std::unique_ptr<TTextImportReader> TW2Window::TextImportReader()
{
    TW2TextImportHooks hooks;
    // Each parsed name is shown in the name-parse dialog, and only an accepted dialog confirms it.
    hooks.confirmNames = [this](TNameParse& names) {
        TfmParse dialog(names, this);
        return runDialog(dialog) == QDialog::Accepted;
    };
    hooks.warn = [](const QString& caption, const QString& text) {
        MessageBoxTopmost(text, caption, 1, 0, 3);
    };
    return std::make_unique<TW2WindowTextImport>(*this, std::move(hooks));
}

void TW2Window::muMainFileImportW2REPORTClick()
{
    Table& w2 = txForm();
    // The click does nothing unless the W-2 table is open, in browse state and no job is busy.
    if (!w2.isActive() || w2.state() != TableState::Browse || Busy())
        return;
    Table& employer = ClientRow();
    const auto text = [&employer](const char* field) {
        return employer.fieldByName(QLatin1String(field)).asString();
    };
    TW2ReportOptions options;
    options.clientTin = text("TIN");
    options.agentEin = text("MMREFAgentEIN");
    options.taxCode = text("MMREFTaxCode");
    options.stateOfFips = [](const QString& code) { return StateOfFipsCode(code); };
    TAgencyFileImport run;
    run.title =
        QStringLiteral("Locate the SSA Transmittal for Client \"%1\"").arg(ctx().CurrentClientId);
    run.filter = WageFileFilter;
    // The wage file is handled as fixed records of 512 characters.
    run.recordLength = 512;
    run.dialog = &TfmW2REPORT::instance();
    run.scan = [&options](QFile& file, const std::function<void(int)>& progress,
                          ScopedCursor& hourglass) -> std::optional<TAgencyFileCounts> {
        // Both lambdas hold options by reference, so each sets its progress callback, and the
        // import its amount flag, just before TW2ReportImport reads them.
        options.progress = progress;
        try {
            const TW2ReportScan scan = TW2ReportImport().scan(file, options);
            return TAgencyFileCounts{.filers = scan.employers, .returns = scan.employees};
        } catch (const EW2ReportRefused& refused) {
            // The busy cursor is restored before the refusal message appears, and returning
            // nullopt yields no filer and return counts for this file.
            hourglass.restore();
            MessageBoxTopmost(FormatText(LoadStr(BadImportDataText),
                                         {file.fileName(), refused.message(), refused.record()}),
                              LoadStr(ImportFailedCaption), 1, 0, 0);
            return std::nullopt;
        }
    };
    run.import = [&options, &w2](QFile& file, const QString&, bool includeAmounts,
                                 const TImportProgress& progress) {
        options.includeAmounts = includeAmounts;
        options.progress = progress;
        TW2ReportImport().import(file, w2, options);
    };
    TReturnImportCommand(*this).agencyFile(run);
}

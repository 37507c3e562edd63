// The W-2 window's imports: the W-2 text file (with the name-parsing dialog and the roll-up
// warnings) and the SSA wage file W2REPORT.

#include "W2Window.h"

#include "NameParseDialog.h"

#include "common/DialogRunner.h"
#include "controls/Meter.h"
#include "controls/TopMostDialogs.h"
#include "core/AppContext.h"
#include "core/MessageFormat.h"
#include "core/Preferences.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/UserError.h"
#include "datastore/SeedData.h"
#include "forms/w2/W2ReportImport.h"
#include "forms/w2/W2TextImport.h"
#include "shell/MainWindow.h"
#include "taxform/W2ReportImportDialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

constexpr int ImportFailedCaption = 502;
constexpr int BadImportDataText = 1011;
constexpr int LocateTransmittalHelp = 1800;
constexpr int NoReturnsInFileText = 1054;
constexpr int ReadingCaption = 64551;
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
    if (!w2.isActive() || w2.state() != TableState::Browse || Busy())
        return;
    const QString order = w2.indexName();

    TTopMostOpenDialog open(this);
    open.setWindowTitle(
        QStringLiteral("Locate the SSA Transmittal for Client \"%1\"").arg(ctx().CurrentClientId));
    open.setDirectory(ctx().TransmittalImportFolder);
    open.setNameFilters({WageFileFilter, QStringLiteral("Text files (*.TXT *.txt)"),
                         QStringLiteral("All files (*)")});
    open.selectNameFilter(WageFileFilter);
    open.setFileMode(QFileDialog::ExistingFile);
    open.setProperty("HelpContext", LocateTransmittalHelp);
    const int chosen = runDialog(open);
    focusControl(QStringLiteral("edTIN"));
    if (chosen != QDialog::Accepted || open.selectedFiles().isEmpty())
        return;
    const QString path = open.selectedFiles().constFirst();
    const QFileInfo info(path);
    ctx().TransmittalImportFolder = info.absolutePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ShowError(file.errorString());

    Table& employer = ClientRow();
    const auto text = [&employer](const char* field) {
        return employer.fieldByName(QLatin1String(field)).asString();
    };
    TW2ReportOptions options;
    options.clientTin = text("TIN");
    options.agentEin = text("MMREFAgentEIN");
    options.taxCode = text("MMREFTaxCode");
    options.stateOfFips = [](const QString& code) { return StateOfFipsCode(code); };

    // Pass 1: the employer's records counted, every SSN checked before anything is written.
    TqyMain* main = mainWindow();
    TNeatoMeter* meter = main ? main->Meter() : nullptr;
    const int records = int(info.size() / 512);
    TW2ReportScan scan;
    {
        const auto hideMeter = qScopeGuard([&] {
            if (meter)
                meter->hide();
            if (TqyMain* main = mainWindow())
                main->ShowBalloon(QString(), QString());
        });
        if (meter) {
            meter->setTotal(std::max(1, records));
            meter->setCompleted(0);
            meter->show();
        }
        if (main)
            main->ShowProgressBalloon(LoadStr(ReadingCaption), info.fileName(), 500, records);
        options.progress = [meter](int count) {
            if (meter)
                meter->setCompleted(count);
            if (count % 500 == 0)
                QCoreApplication::processEvents();
        };
        ScopedCursor hourglass;
        try {
            scan = TW2ReportImport().scan(file, options);
        } catch (const EW2ReportRefused& refused) {
            hourglass.restore();
            MessageBoxTopmost(
                FormatText(LoadStr(BadImportDataText), {path, refused.message(), refused.record()}),
                LoadStr(ImportFailedCaption), 1, 0, 0);
            return;
        }
    }
    if (scan.employers == 0 || scan.employees == 0)
        ShowErrorFmtRes(NoReturnsInFileText, {path, formName()});

    TfmW2REPORT& dialog = TfmW2REPORT::instance();
    dialog.SetFileName(path);
    dialog.SetACount(scan.employers);
    dialog.SetBCount(scan.employees);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    options.includeAmounts = dialog.IncludePaymentInfo();

    // Pass 2: every employee or none of them.
    file.seek(0);
    RunMeteredImport(order, info.fileName(), scan.employees, 200,
                     [&](const TImportProgress& progress) {
                         options.progress = progress;
                         TW2ReportImport().import(file, w2, options);
                     });
}

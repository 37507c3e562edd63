// The report commands of the entry windows: the control report and the register listings over
// the window's own table, and the reports over a work table filled from it, previewed or
// printed at once.
#include "ReturnReportCommand.h"

#include "taxform/DateRangeDialog.h"
#include "taxform/ReturnEntryWindow.h"

#include "common/DialogRunner.h"
#include "forms/RuleContext.h"

#include "common/PrinterInfo.h"
#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "core/ScopedCursor.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "forms/ReportWorkTable.h"
#include "print/ControlReportDialog.h"
#include "reports/ControlReport.h"
#include "reports/RegisterListing.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QScopeGuard>

void TReturnReportCommand::controlReport()
{
    TReturnEntryWindow& w = m_window;
    // A form type without a control-report layout gets the not-available notice and nothing else.
    const TControlReportLayout* layout = ControlReportLayout(w.Descriptor().formType);
    if (!layout) {
        ShowNotAvailable(QStringLiteral("Control Report"));
        return;
    }
    if (TReportForm::IsRunning(QString::fromLatin1(layout->formName)))
        return; // its preview is still open
    // A report of dated returns runs over the dates its dialog takes, as bound conditions of
    // the table's filter, which goes again however the command ends.
    QString subtitle = QStringLiteral("Complete Listing");
    Table& table = w.txForm();
    std::optional<QString> bookmark;
    // The guard does nothing until a bookmark is taken, which happens only just before the filter
    // is set. A cancelled date dialog or an undated report therefore leaves the table untouched.
    // An empty bookmark or one that no longer resolves falls back to a refresh.
    const auto unfiltered = qScopeGuard([&table, &bookmark] {
        if (!bookmark)
            return;
        try {
            table.clearFilter();
            if (bookmark->isEmpty() || !table.gotoBookmark(*bookmark))
                table.refresh();
        } catch (const std::exception&) {
            // The window shows the table as its next refresh finds it.
        }
    });
    QString oneRecipient;
    if (layout->dateRanges) {
        const TDateRanges& ranges = *layout->dateRanges;
        QApplication::beep();
        // An existing child dialog of that object name is reused, and a new one is created only
        // when none is found.
        auto* dialog = w.findChild<TDateRangeDialog*>(QStringLiteral("TDateRangeDialog"));
        if (!dialog)
            dialog = new TDateRangeDialog(ranges, TRuleContext::programTaxYear(), &w);
        // The current return's name and TIN are offered only when the table shows a saved record:
        // not empty and in browse. Otherwise both are blank.
        if (!table.isEmpty() && table.state() == TableState::Browse)
            dialog->SetRecipient(table.fieldByName(QStringLiteral("Name1")).asString(),
                                 table.fieldByName(QStringLiteral("TIN")).asString());
        else
            dialog->SetRecipient(QString(), QString());
        // Any result other than Accepted ends the command here, before the bookmark is taken, so
        // nothing is restored.
        if (runDialog(*dialog) != QDialog::Accepted)
            return;
        const std::vector<TDateBounds> bounds = dialog->Bounds();
        std::vector<FilterCondition> conditions = DateRangeConditions(ranges, bounds);
        // The one recipient goes to the table as a bound condition on its TIN.
        const QString tin = dialog->OneRecipientTin();
        if (!tin.isEmpty()) {
            conditions.push_back({QStringLiteral("TIN"), FilterOp::Equal, tin});
            oneRecipient = QString::fromLatin1(ranges.oneRecipientLine);
        }
        // The bookmark is taken before filtering, so the guard can put the cursor back on the same
        // return once the filter is cleared.
        bookmark = table.bookmark();
        table.setFilter(conditions);
        table.first();
        // The first range group's text is appended only when the layout asks for it and both the
        // groups and the bounds are non-empty.
        if (table.isEmpty())
            ShowError(QString::fromLatin1(ranges.noneFound) +
                      (ranges.noneFoundNamesRange && !ranges.groups.empty() && !bounds.empty()
                           ? DateRangeText(ranges.groups.front(), bounds.front())
                           : QString()));
        // The subtitle names the chosen date ranges and replaces "Complete Listing".
        subtitle = DateRangeSubtitle(ranges, bounds);
    }
    const bool printNow = w.AskDestinationControlReport();
    // The subtitle and recipient line are captured by value, so the report gets the values settled
    // here.
    run(printNow, w.Descriptor().screen.firstControl, [&w, layout, subtitle, oneRecipient] {
        auto report = std::make_unique<TControlReport>(*layout, w.txForm(), w.ClientRow());
        report->SetRangeSubtitle(subtitle);
        report->SetSpecificWinner(oneRecipient);
        return report;
    });
}

void TReturnReportCommand::registerListing(RegisterVariant variant)
{
    TReturnEntryWindow& w = m_window;
    if (variant == RegisterVariant::TinErrors && !w.bulkTinApplies())
        ShowErrorFmt(QStringLiteral("Pursuant to IRS Publication 2108A, TIN Matching\r\ndoes not "
                                    "apply to recipients of Form %s"),
                     {w.formName()});
    const QString name = RegisterFormName(w.Descriptor().formType);
    if (name.isEmpty()) {
        ShowNotAvailable(QStringLiteral("Register Listing"));
        return;
    }
    if (TReportForm::IsRunning(name))
        return;
    // Each variant asks its own destination question, and All takes the plain register's.
    const bool printNow = variant == RegisterVariant::MissingTin  ? w.AskDestinationMissingTin()
                          : variant == RegisterVariant::TinErrors ? w.AskDestinationTinError()
                                                                  : w.AskDestinationRegister();
    // The register hands the focus back to the TIN (the W-2c's SSN edit).
    run(printNow, w.Descriptor().screen.tinControl, [&w, variant] {
        std::unique_ptr<TrptRegister> report =
            MakeRegister(w.Descriptor().formType, w.txForm(), w.ClientRow());
        // All sets both flags false, giving the full register.
        report->SetMissingTIN(variant == RegisterVariant::MissingTin);
        report->SetTINMatchingErrors(variant == RegisterVariant::TinErrors);
        return report;
    });
}

void TReturnReportCommand::run(bool printNow, const QString& focusAfter,
                               const std::function<std::unique_ptr<TReportForm>()>& create)
{
    TReturnEntryWindow& w = m_window;
    Table& table = w.txForm();
    // Edit and insert states are saved first, and any other state that is not browse is cancelled.
    if (table.state() == TableState::Edit || table.state() == TableState::Insert)
        w.postRecord(); // a refused save ends the command with its message
    if (table.state() != TableState::Browse)
        table.cancel();

    TqyMain* main = w.mainWindow();
    // The cursor is held by pointer so a preview can drop it early and the guard can drop it on
    // every path.
    std::unique_ptr<ScopedCursor> cursor =
        std::make_unique<ScopedCursor>(printNow ? Qt::BusyCursor : Qt::WaitCursor);
    // The bookmark is taken after the save, so a newly posted return is the one the window comes
    // back to.
    const QString bookmark = table.bookmark();
    std::unique_ptr<TReportForm> report;
    std::unique_ptr<ScopedValue<bool>> printing;
    // The window comes back whatever ends the run: the report (and a variant's filter) gone,
    // its controls on, on the return it showed, the tool bar usable again.
    const auto restore = qScopeGuard([&] {
        report.reset();
        printing.reset();
        while (table.controlsDisabled())
            table.enableControls();
        try {
            // An empty bookmark or one that no longer resolves refreshes the table instead.
            if (bookmark.isEmpty() || !table.gotoBookmark(bookmark))
                table.refresh();
        } catch (const std::exception&) {
            // The remembered return went meanwhile; the table is shown afresh.
            try {
                table.refresh();
            } catch (const std::exception&) {
            }
        }
        w.shell().hideMeter();
        w.focusControl(focusAfter);
        cursor.reset();
        if (main)
            main->SetToolbarEnabled(true);
        try {
            // A report that left the table in edit has that edit cancelled before the window
            // re-reads its state.
            if (table.state() == TableState::Edit)
                table.cancel();
            w.DataSourceStateChange();
            w.ShowRecordNumber();
        } catch (const std::exception&) {
        }
    });
    report = create();
    if (main)
        main->SetToolbarEnabled(false);
    const Preferences& prefs = ctx().prefs;
    const QChar kind = prefs.PrinterKind();
    // The printer kind picks the report printer: 'L' takes the laser setting, 'D' the dot-matrix
    // one, and any other kind the GDI one.
    const QString printerName = kind == QLatin1Char('L')   ? prefs.LaserReport
                                : kind == QLatin1Char('D') ? prefs.DotReport
                                                           : prefs.GDIReport;
    TPrinterInfo info;
    GetPrinterInfo(printerName, info);
    table.disableControls();
    // The window stays in its printing activity until the guard resets this value.
    printing.reset(new ScopedValue<bool>(w.begin(TTaxChild::Activity::Printing)));
    report->SetPrinterIndex(info.PrinterIndex);
    // A preview drops the busy cursor before showing, and the guard restores the window after
    // Preview returns.
    if (!printNow) {
        cursor.reset();
        report->Preview(&w);
        return;
    }
    // A long report shows how far it is.
    report->onPrintProgress = [&w](int done, int total) { w.shell().moveMeter(done, total); };
    report->Print();
}

void TReturnReportCommand::runWorkTable(
    const QString& reportName, const QString& caption,
    const std::function<std::unique_ptr<TReportWorkTable>(Database&)>& makeTable,
    const std::function<std::unique_ptr<TReportForm>(TReportWorkTable&)>& create,
    const std::function<bool()>& ask)
{
    TReturnEntryWindow& w = m_window;
    Table& table = w.txForm();
    // A report that is still open, or a table that is not active, ends the command silently.
    if (TReportForm::IsRunning(reportName) || !table.isActive())
        return;
    const int destination = AskReportDestination(caption);
    // A negative destination means the question was cancelled. `ask` is only consulted once a
    // destination is chosen, and either refusal ends the command with EAbort.
    if (destination < 0 || (ask && !ask()))
        throw EAbort();
    TQYDM* dm = w.dataModule();
    if (!dm)
        return;
    // Destination 1 prints at once, and any other non-negative value previews.
    const bool printNow = destination == 1;
    // `work` is captured by reference in the lambda below and stays owned here, so it outlives the
    // report that run frees in its guard.
    std::unique_ptr<TReportWorkTable> work = makeTable(dm->WorkDatabase);
    // The work table outlives the report, which the run frees first.
    run(printNow, w.Descriptor().screen.firstControl, [&]() -> std::unique_ptr<TReportForm> {
        // EAbort passes through untouched, and any other failure of create is shown with the work
        // table's name and the error text.
        try {
            work->create();
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& error) {
            ShowError(QStringLiteral("Error creating memory table ") + work->name() +
                      QStringLiteral("\r\n\r\n") + QString::fromLocal8Bit(error.what()));
        }
        int rows = 0;
        {
            w.shell().setMessage(QStringLiteral("Preparing report..."));
            table.disableControls();
            // The controls come back on and the message clears even if filling throws.
            const auto cleared = qScopeGuard([&w, &table] {
                table.enableControls();
                w.shell().clearMessage();
            });
            rows = work->fill(table);
        }
        // An empty fill frees the work table, tells the operator, and ends the command with
        // EAbort, which run's guard turns into a full restore.
        if (rows == 0) {
            work.reset();
            MessageBoxTopmost(QStringLiteral("No State or Local wages to report."), caption, 1, 0,
                              2);
            throw EAbort();
        }
        return create(*work);
    });
}

// The report commands of the entry windows: the control report and the register listings over
// the window's own table, and the reports over a work table filled from it, previewed or
// printed at once.
#include "ReturnEntryWindow.h"

#include "common/PrinterInfo.h"
#include "controls/Meter.h"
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

#include <QScopeGuard>

void TReturnEntryWindow::muMainFilePrintControlClick()
{
    const TControlReportLayout* layout = ControlReportLayout(Descriptor().formType);
    if (!layout) {
        ShowNotAvailable(QStringLiteral("Control Report"));
        return;
    }
    // The check runs before the destination question, so a second click while that report is
    // running asks nothing and does nothing.
    if (TReportForm::IsRunning(QString::fromLatin1(layout->formName)))
        return; // its preview is still open
    // True prints at once; false previews, which RunReport handles by dropping the cursor and
    // calling Preview.
    const bool printNow = AskDestinationControlReport();
    // The report is only built inside RunReport, after pending edits are settled and its restore
    // guard exists, so a constructor that throws still gets the window back.
    RunReport(printNow, Descriptor().screen.firstControl, [this, layout] {
        return std::make_unique<TControlReport>(*layout, m_table, ClientRow());
    });
}

void TReturnEntryWindow::muMainFileRegisterListingClick()
{
    RunRegister(RegisterVariant::All);
}

void TReturnEntryWindow::muMainFileMissingTINReportClick()
{
    RunRegister(RegisterVariant::MissingTin);
}

void TReturnEntryWindow::muMainFileTINErrorReportClick()
{
    if (!bulkTinApplies())
        ShowErrorFmt(QStringLiteral("Pursuant to IRS Publication 2108A, TIN Matching\r\ndoes not "
                                    "apply to recipients of Form %s"),
                     {formName()});
    RunRegister(RegisterVariant::TinErrors);
}

// The three register commands meet here. The variant picks which destination question is asked and
// which of the two report flags is set.
void TReturnEntryWindow::RunRegister(RegisterVariant variant)
{
    const QString name = RegisterFormName(Descriptor().formType);
    if (name.isEmpty()) {
        ShowNotAvailable(QStringLiteral("Register Listing"));
        return;
    }
    if (TReportForm::IsRunning(name))
        return;
    const bool printNow = variant == RegisterVariant::MissingTin  ? AskDestinationMissingTin()
                          : variant == RegisterVariant::TinErrors ? AskDestinationTinError()
                                                                  : AskDestinationRegister();
    // The register hands the focus back to the TIN (the W-2c's SSN edit).
    RunReport(printNow, Descriptor().screen.tinControl, [this, variant] {
        std::unique_ptr<TrptRegister> report =
            MakeRegister(Descriptor().formType, m_table, ClientRow());
        // MissingTin sets only this flag and TinErrors only the next one. All leaves both false,
        // which gives the plain listing.
        report->SetMissingTIN(variant == RegisterVariant::MissingTin);
        report->SetTINMatchingErrors(variant == RegisterVariant::TinErrors);
        return report;
    });
}

// Settles any pending edit, builds the report through create, and locks the tool bar and table
// controls. It then marks the Printing activity and either previews or prints; the guard undoes
// each step on every exit, thrown ones included.
void TReturnEntryWindow::RunReport(bool printNow, const QString& focusAfter,
                                   const std::function<std::unique_ptr<TReportForm>()>& create)
{
    if (m_table.state() == TableState::Edit || m_table.state() == TableState::Insert)
        postRecord(); // a refused save ends the command with its message
    // Whatever post left behind that is not Browse is cancelled, so the report reads saved rows
    // only.
    if (m_table.state() != TableState::Browse)
        m_table.cancel();

    TqyMain* main = mainWindow();
    std::unique_ptr<ScopedCursor> cursor =
        std::make_unique<ScopedCursor>(printNow ? Qt::BusyCursor : Qt::WaitCursor);
    // Taken before the report moves through the table, so the guard can put the window back on
    // this return.
    const QString bookmark = m_table.bookmark();
    std::unique_ptr<TReportForm> report;
    std::unique_ptr<ScopedValue<bool>> printing;
    TNeatoMeter* meter = main ? main->Meter() : nullptr;
    // The window comes back whatever ends the run: the report (and a variant's filter) gone,
    // its controls on, on the return it showed, the tool bar usable again.
    const auto restore = qScopeGuard([&] {
        // The report goes first, then the Printing activity, the reverse of the order they were
        // taken in.
        report.reset();
        printing.reset();
        while (m_table.controlsDisabled())
            m_table.enableControls();
        try {
            if (bookmark.isEmpty() || !m_table.gotoBookmark(bookmark))
                m_table.refresh();
        } catch (const std::exception&) {
            // The remembered return went meanwhile; the table is shown afresh.
            try {
                m_table.refresh();
            } catch (const std::exception&) {
            }
        }
        if (meter)
            meter->hide();
        // The control report and the work-table reports come back to the first control; the
        // registers come back to the TIN control.
        focusControl(focusAfter);
        cursor.reset();
        if (main)
            main->SetToolbarEnabled(true);
        try {
            // An Edit state found at this point is cancelled, never posted.
            if (m_table.state() == TableState::Edit)
                m_table.cancel();
            DataSourceStateChange();
            ShowRecordNumber();
        } catch (const std::exception&) {
        }
    });
    // A throw from create, such as the EAbort of an empty work table, still runs the guard above.
    report = create();
    if (main)
        main->SetToolbarEnabled(false);
    const Preferences& prefs = ctx().prefs;
    const QChar kind = prefs.PrinterKind();
    // The printer follows PrinterKind: 'L' picks the laser report printer, 'D' the dot-matrix one,
    // and any other letter the GDI one.
    const QString printerName = kind == QLatin1Char('L')   ? prefs.LaserReport
                                : kind == QLatin1Char('D') ? prefs.DotReport
                                                           : prefs.GDIReport;
    TPrinterInfo info;
    GetPrinterInfo(printerName, info);
    m_table.disableControls();
    printing.reset(new ScopedValue<bool>(begin(Activity::Printing)));
    report->SetPrinterIndex(info.PrinterIndex);
    if (!printNow) {
        cursor.reset();
        report->Preview();
        return;
    }
    // A long report shows how far it is.
    if (meter) {
        // Each callback sets the total again and then the count done, so the meter is right from
        // the first call; for example, 3 of 40 shows 40 as the total and 3 as completed.
        report->onPrintProgress = [meter](int done, int total) {
            meter->setTotal(total);
            meter->setCompleted(done);
            meter->show();
        };
    }
    report->Print();
}

// Asks the destination and an optional extra question, then builds a work table in the data
// module's work database. The factory creates and fills that table from the window's table and
// hands it to create.
void TReturnEntryWindow::RunWorkTableReport(
    const QString& reportName, const QString& caption,
    const std::function<std::unique_ptr<TReportWorkTable>(Database&)>& makeTable,
    const std::function<std::unique_ptr<TReportForm>(TReportWorkTable&)>& create,
    const std::function<bool()>& ask)
{
    if (TReportForm::IsRunning(reportName) || !m_table.isActive())
        return;
    const int destination = AskReportDestination(caption);
    // A negative destination or a declined extra question ends the command through EAbort, before
    // anything is built.
    if (destination < 0 || (ask && !ask()))
        throw EAbort();
    TQYDM* dm = dataModule();
    if (!dm)
        return;
    // Only destination 1 prints; 0 and any other non-negative value preview.
    const bool printNow = destination == 1;
    std::unique_ptr<TReportWorkTable> work = makeTable(dm->WorkDatabase);
    // The work table outlives the report, which the run frees first.
    RunReport(printNow, Descriptor().screen.firstControl, [&]() -> std::unique_ptr<TReportForm> {
        try {
            // EAbort passes on unchanged; other creation errors are shown with the table's name
            // and the error text.
            work->create();
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& error) {
            ShowError(QStringLiteral("Error creating memory table ") + work->name() +
                      QStringLiteral("\r\n\r\n") + QString::fromLocal8Bit(error.what()));
        }
        int rows = 0;
        {
            ctx().shell().setMessage(QStringLiteral("Preparing report..."));
            m_table.disableControls();
            // Releases the one level taken just above and clears the status message, even when
            // fill throws.
            const auto cleared = qScopeGuard([this] {
                m_table.enableControls();
                ctx().shell().clearMessage();
            });
            rows = work->fill(m_table);
        }
        // With nothing filled, the work table is freed before the message. EAbort then makes
        // RunReport's guard restore the window without a report.
        if (rows == 0) {
            work.reset();
            MessageBoxTopmost(QStringLiteral("No State or Local wages to report."), caption, 1, 0,
                              2);
            throw EAbort();
        }
        return create(*work);
    });
}

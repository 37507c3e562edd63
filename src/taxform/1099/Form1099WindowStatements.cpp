// The aggregate employee statements of the stock-transfer returns (3921, 3922).
#include "Form1099Window.h"

#include "common/DialogRunner.h"
#include "common/TopMostDialogs.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/IntelligentMailBarcode.h"
#include "core/TinFormat.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "db/Table.h"
#include "platform/PrinterList.h"
#include "print/GdiPrintJob.h"
#include "print/RecipientAddress.h"
#include "reports/3921/EmployeeStatement.h"
#include "taxform/AggregateOptionsDialog.h"

#include <QCoreApplication>
#include <QScopeGuard>

std::function<bool(TEmployeeStatement&, GdiPrintJob&)>& T1099Window::StatementPrinter()
{
    static std::function<bool(TEmployeeStatement&, GdiPrintJob&)> print =
        [](TEmployeeStatement& statement, GdiPrintJob& job) { return statement.PrintInto(job); };
    return print;
}

QStringList T1099Window::EmployeeTins(Table& returns)
{
    QStringList tins;
    returns.setIndexName(QStringLiteral("IX_TIN"));
    for (returns.first(); !returns.eof(); returns.next()) {
        const QString tin = returns.fieldByName(QStringLiteral("TIN")).asString().trimmed();
        if (!tin.isEmpty() && (tins.isEmpty() || tins.last() != tin))
            tins << tin;
    }
    tins.removeDuplicates();
    tins.sort();
    return tins;
}

void T1099Window::createAggregateOptions()
{
    if (!TEmployeeStatement::HasStatement(Descriptor().formType))
        return;
    // Each window its own dialog, so that the 3921 and 3922 windows print apart.
    m_aggregate = new TfmAggregateOptions(this);
    m_aggregate->SetTypeCode(Descriptor().returnTypeCode);
    m_aggregate->SetFormName(Descriptor().formName);
    m_aggregate->SetNoun(recordNoun());
    m_aggregate->onPrint = [this] { runCommand([this] { PrintAggregateForms(); }); };
}

void T1099Window::muMainFileClick()
{
    TReturnEntryWindow::muMainFileClick();
    if (MenuItem(QStringLiteral("muMainFilePrintAggregate")))
        EnableItem("muMainFilePrintAggregate",
                   txForm().state() == TableState::Browse && RecordCount() > 0);
}

void T1099Window::muMainFilePrintAggregateClick()
{
    if (!m_aggregate)
        return;
    Table& table = txForm();
    const QString order = table.indexName();
    const QString bookmark = table.bookmark();
    dataModule()->LoadIndicia();
    m_aggregate->SetRecipientName(table.fieldByName(QStringLiteral("Name1")).asString());
    m_aggregate->SetTIN(table.fieldByName(QStringLiteral("TIN")).asString());
    m_aggregate->SetTINType(table.fieldByName(QStringLiteral("TINType")).asString());
    table.disableControls();
    const auto restore = qScopeGuard([this, &table, order, bookmark] {
        shell().hideMeter();
        try {
            table.enableControls();
            if (table.isFiltered())
                table.clearFilter();
            table.setIndexName(order);
            table.gotoBookmark(bookmark);
        } catch (const std::exception&) {
            table.refresh();
        }
        shell().showBalloon(QString(), QString());
    });
    runDialog(*m_aggregate);
}

void T1099Window::PrintAggregateForms()
{
    TfmAggregateOptions& dialog = *m_aggregate;
    shell().showBalloon(QString(), QString());
    dialog.SetBusy();
    dialog.closeButton()->setFocus();
    Table& table = txForm();
    const QString order = table.indexName();
    const QString bookmark = table.bookmark();
    const auto printing = begin(Activity::Printing);
    const auto idle = qScopeGuard([&] {
        shell().hideMeter();
        try {
            table.setIndexName(order);
            table.gotoBookmark(bookmark);
        } catch (const std::exception&) {
        }
        dialog.SetIdle();
    });

    // The run reads the employee's returns through a cursor of its own, whose filter binds
    // the employee's TIN; the window's table stays as it is but for its record.
    Table returns(table.database(), table.tableName());
    returns.open();
    QStringList tins = EmployeeTins(returns);
    if (tins.isEmpty())
        ShowError(QStringLiteral("There are no ") + recordNoun() + QStringLiteral("s to report"));
    if (dialog.SelectedOnly())
        tins = {dialog.TIN()};
    returns.setIndexName(QStringLiteral("IX_GRANTED"));

    TQYDM* dm = dataModule();
    TEmployeeStatementHeader header;
    TClientAddressRecord filer;
    Table& client = dm->Client;
    dm->FilerAddressBlock40(filer, true);
    const QString filerLines[5] = {filer.Line1, filer.Line2, filer.Line3, filer.Line4, filer.Line5};
    std::copy(std::begin(filerLines), std::end(filerLines), std::begin(header.corporation));
    header.telephone =
        dm->FilerTelephoneLine(client.fieldByName(QStringLiteral("PrintTelephone")).asBool());
    header.transferorTin = FormatTIN(client.fieldByName(QStringLiteral("TINType")).asString(),
                                     client.fieldByName(QStringLiteral("TIN")).asString(), false);

    TEmployeeStatement statement(Descriptor().formType, returns);
    const Preferences& prefs = ctx().prefs;
    const QChar kind = prefs.PrinterKind();
    // The forms printer of the printer kind; the default printer when it is not installed.
    const QString printer = kind == QLatin1Char('L')   ? prefs.LaserForm
                            : kind == QLatin1Char('D') ? prefs.DotForm
                                                       : prefs.GDIForm;
    statement.SetPrinterIndex(printer.isEmpty() ? -1 : PrinterList::instance().indexOf(printer));

    // The set-up of the run, starting on that printer, in front of everything.
    lower();
    raise();
    PrinterList::instance().setPrinterIndex(statement.PrinterIndex());
    TTopMostPrinterSetupDialog setup(&dialog);
    if (!setup.execute()) {
        shell().showBalloon(dialog.windowTitle(), QStringLiteral("Printing canceled"));
        return;
    }
    statement.SetPrinterIndex(setup.printerIndex());
    // The statements of a run are documents of one job; on the PDF entry they make one file,
    // asked for once, written when the run ends.
    GdiPrintJob job(setup.printerIndex());
    if (job.isPdf()) {
        const QString file = job.askFileName(
            job.saveFolder(), Descriptor().formName + QStringLiteral(" Employee Statements"));
        if (file.isEmpty()) {
            shell().showBalloon(dialog.windowTitle(), QStringLiteral("Printing canceled"));
            return;
        }
        job.setSingleFileNaming(file);
    }
    // The returns of the statements printed: marked together once the job has ended well.
    QList<qint64> toMark;

    shell().startMeter(int(tins.size()));
    const TIndiciaIMBIds& ids = ctx().IndiciaIMBIds;
    bool aborted = false;
    for (const QString& tin : tins) {
        // The window answers between two employees, and a Cancel ends the run here.
        QCoreApplication::processEvents();
        if (dialog.Aborted()) {
            aborted = true;
            break;
        }
        shell().stepMeter();
        returns.setFilter({{QStringLiteral("TIN"), FilterOp::Equal, tin},
                           {QStringLiteral("Void"), FilterOp::Equal, false},
                           {QStringLiteral("Printed"), FilterOp::Equal, false}});
        returns.first();
        if (returns.eof())
            continue;

        // The employee's block from the first of the returns, blank lines closed up.
        table.setIndexName(QStringLiteral("IX_TIN"));
        if (!table.findKey({tin}))
            continue;
        BuildRecipientAddress(true, false);
        const TRecipientAddressRecord& address = RecipientAddress();
        QString lines[6] = {address.Line1, address.Line2, address.Line3,
                            address.Line4, address.Line5, address.Line6};
        for (int k = 0; k < 5; ++k)
            if (lines[k].isEmpty()) {
                lines[k] = lines[k + 1];
                lines[k + 1].clear();
            }
        std::copy(lines, lines + 5, std::begin(header.employee));
        const QString tinType = returns.fieldByName(QStringLiteral("TINType")).asString();
        header.maskedTin =
            dialog.TruncateTIN() ? MaskTIN(tinType, tin, false) : FormatTIN(tinType, tin, false);
        header.barcode =
            ComposeIMBarcode(ids.BarcodeId, ids.ServiceTypeId, ids.MailerId,
                             returns.fieldByName(QStringLiteral("Zip")).asString(),
                             returns.fieldByName(QStringLiteral("ZipExt")).asString(),
                             returns.fieldByName(QStringLiteral("DeliveryPoint")).asString(),
                             returns.fieldByName(QStringLiteral("Foreign")).asBool());

        // The shares of the returns the statement prints, and the returns it marks.
        header.totalShares = 0;
        QList<qint64> counters;
        for (returns.first(); !returns.eof(); returns.next()) {
            header.totalShares +=
                returns.fieldByName(QStringLiteral("SharesTransferred")).asFloat();
            counters << returns.fieldByName(QStringLiteral("Counter")).asInteger();
        }
        statement.SetHeader(header);
        statement.Report.title = Descriptor().formName + QLatin1Char(' ') + header.employee[0];
        returns.first();
        // Only a statement that printed marks its returns.
        if (StatementPrinter()(statement, job) && dialog.MarkPrinted())
            toMark << counters;
        dialog.PauseAfterStatement();
    }
    returns.clearFilter();
    // A Yes said while the last statement printed aborts the run all the same.
    aborted = aborted || dialog.Aborted();
    // The statements printed before an abort are complete: the job ends and writes them.
    if (!job.finish())
        ShowError(QStringLiteral("The statements could not be printed: ") +
                  job.errors().join(QStringLiteral("; ")));
    // Only a run that ended well marks, every return of it in one transaction; an aborted run
    // marks none, not even those of the statements printed before the Yes.
    if (aborted)
        return;
    if (!toMark.isEmpty())
        MarkPrinted(toMark);
    shell().showBalloon(windowTitle(), QStringLiteral("Aggregate forms have been printed"));
}

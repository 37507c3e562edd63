#include "Form1099Window.h"

#include "controls/Meter.h"
#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "core/ScopedCursor.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "efile/IrsElectronicReporting.h"
#include "efile/IrsRecordLayouts.h"
#include "efile/ui/FileDestinationDialog.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QScopeGuard>

namespace {

constexpr int PreparingNoticeAbove = 5000;

const QString NoReturns = QStringLiteral(
    "There are no returns to report?\r\n\r\nRecall that a return is not reported if it has "
    "been\r\nmarked \"Void\" or if its \"Efile\" indicator is NOT checked.");

} // namespace

bool T1099Window::CountReportable(bool correctedMode)
{
    ReportableCounts counts;
    {
        ScopedCursor hourglass;
        ShellServices& shell = ctx().shell();
        const bool notice = RecordCount() > PreparingNoticeAbove;
        if (notice)
            shell.showBalloon(QStringLiteral("Preparing ") + windowTitle(),
                              QStringLiteral("Please wait..."));
        const auto hide = qScopeGuard([&shell, notice] {
            if (notice)
                shell.showBalloon(QString(), QString());
        });
        counts = ::CountReportable(txForm(), correctedMode);
    }
    SetReportableCounts(counts);
    if (counts.total() > 0)
        return true;
    if (correctedMode)
        ShowErrorFmt(NoReturns +
                         QStringLiteral("\r\n\r\nFurthermore, client \"%s\" is a \"Correction "
                                        "Client\", so\r\neach return must be marked as either "
                                        "CORR(G) or CORR(C)."),
                     {clientId()});
    ShowErrorFmt(NoReturns + QStringLiteral("\r\n\r\nFurthermore, client \"%s\" is NOT a "
                                            "\"Correction Client\", so\r\neach return marked as "
                                            "either CORR(G) or CORR(C) is not reported."),
                 {clientId()});
}

bool T1099Window::ShowEfileOptions(const QString& taxYear, TMagFileOptions& options)
{
    const std::optional<TMagFileOptions> chosen =
        ::ShowEfileOptions(formName(), windowTitle(), taxYear, reportableCounts(), this);
    if (!chosen)
        return false;
    options = *chosen;
    return true;
}

void T1099Window::muMainFileMagMediaClick()
{
    // The run walks the table's cursor: it starts only from a window at rest, as the menu item
    // is offered (a shortcut can come while a return is being edited or another command runs).
    if (Busy() || !txForm().isActive() || txForm().state() != TableState::Browse)
        return;
    TQYDM* dm = dataModule();
    if (!dm)
        throw EQyError(QStringLiteral("The data module is not open"));
    const TMagLayout* layout = MagLayoutOfFormType(Descriptor().formType);
    if (!layout)
        throw EQyError(formName() + QStringLiteral(" has no IRS file layout"));

    // The payer record is the active client's: never another row the cursor was left on.
    Table& client = ClientRow();
    client.setIndexName(QStringLiteral("CLIENT"));
    if (!client.findKey({ctx().CurrentClientId}))
        ShowError(QStringLiteral("Client \"") + ctx().CurrentClientId +
                  QStringLiteral("\" is not in the client register"));
    RequireFilerTin(client);

    CountReportable(client.fieldByName(QStringLiteral("CorrectedReturns")).asBool());
    TMagFileOptions options;
    if (!ShowEfileOptions(FieldText(&client, "TaxYear"), options)) {
        focusControl(QStringLiteral("edTIN"));
        throw EAbort();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    RunAgencyFileWriter([&](const TMagFileEvents& events) {
        RunElectronicReporting(*dm, txForm(), *layout, options, windowTitle(), events);
    });
}

/*
 * Runs the W-2c window's electronic reporting for one client. It looks the client up in the client
 * table by the CLIENT index and requires its TIN. When the window passes no table, it opens the
 * client's W-2c table itself. It then checks that table for returns to report, shows the options
 * dialog and passes its choices to RunW2cElectronicReporting. The client id is trimmed at each
 * use, so surrounding spaces reach neither the lookup nor the table name.
 */
#include "W2cElectronicFiling.h"

#include "W2ElectronicFiling.h"
#include "W2FileOptionsDialog.h"
#include "core/Exceptions.h"
#include "core/FormTypeTable.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "db/Table.h"

#include <QCoreApplication>

#include <memory>

TW2cFileResult W2cElectronicReporting(const QString& clientId, QWidget* parent,
                                      const QString& windowCaption, Table* w2cs,
                                      const TMagFileEvents& events)
{
    TQYDM* dm = TQYDM::instance();
    if (!dm || !dm->isConnected())
        ShowError(QStringLiteral("The database is not connected"));
    // The employer is the client asked for: never another row the cursor was left on.
    Table& employer = dm->Client;
    employer.setIndexName(QStringLiteral("CLIENT"));
    if (!employer.findKey({clientId.trimmed()}))
        ShowError(QStringLiteral("Client \"") + clientId.trimmed() +
                  QStringLiteral("\" is not in the client register"));
    RequireFilerTin(employer);

    std::unique_ptr<Table> own;
    if (!w2cs) {
        const QString code = FormTypeTableCode(ftW2C);
        if (!dm->EnsureFormTable(code, clientId.trimmed()))
            ShowError(QStringLiteral("The W-2c table of client \"") + clientId.trimmed() +
                      QStringLiteral("\" cannot be opened"));
        own = std::make_unique<Table>(dm->CurrentYear(), code + clientId.trimmed());
        own->setIndexName(QStringLiteral("IX_DEFAULT"));
        own->open();
        w2cs = own.get();
    }
    RequireReportableReturns(*w2cs, windowCaption);
    const std::optional<TW2cFileOptions> options = ShowW2cEfileOptions(windowCaption, parent);
    if (!options)
        throw EAbort();
    // Lets pending repaints run once the dialog has closed, leaving out user input, before the
    // long write starts.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return RunW2cElectronicReporting(*dm, *w2cs, *options, windowCaption, events);
}

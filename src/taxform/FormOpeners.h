#pragma once

#include <QString>
#include <functional>

struct TFormDescriptor;
class TTaxChild;
class TqyMain;

// Makes the entry window of a return type for the active client.
using EntryWindowFactory = std::function<TTaxChild*(const TFormDescriptor& descriptor)>;

// The entry windows that exist, by form-type index: a type whose descriptor places its boxes
// opens the default window (the framework's, until the program installs its family's); a
// family with a window of its own installs it for its types.
void SetEntryWindowFactory(int formType, EntryWindowFactory factory);
void SetDefaultEntryWindowFactory(EntryWindowFactory factory);
EntryWindowFactory EntryWindowFactoryOf(int formType);

// Makes OpenTaxForm the main window's opener of the tax-form windows.
void InstallFormOpeners(TqyMain& main);
// At the end of the run, the tax-form windows still open write their orders and close their
// tables; called while the data module is still there.
void CloseTaxFormWindows(TqyMain& main);

// Opens, or brings to the front, the entry window of a form-type index for the active client:
// the client located, its tables made, its per-form passwords asked for.
void OpenTaxForm(int formType);

// Puts the data module's Client table on the active client, or ends the command.
void LocateActiveClient();
// Returns when the client's per-form password of the form type is not set, was accepted in
// this run, or is typed correctly; otherwise ends the command.
void CheckClientPassword(int formType, const QString& storedPassword, const QString& clientId);

// Set by LocateActiveClient: the start of the per-client backup file names, and the customer
// key of the print-and-mail file names (empty without a customer identifier).
extern QString ClientFilePrefix;
extern QString PrintMailCustomerKey;
// The customer identifier of the print-and-mail service; none by default.
extern QString PrintMailCustomerId;

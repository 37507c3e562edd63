#pragma once

#include "Prompter.h"

#include <QString>
#include <QVariantList>

// The user-error path: shows the text in an error box and ends the current command with the
// silent abort (EAbort), which the command guard swallows.
[[noreturn]] void ShowError(const QString& text);
[[noreturn]] void ShowErrorRes(int id);
[[noreturn]] void ShowErrorFmtRes(int id, const QVariantList& args);
[[noreturn]] void ShowErrorFmt(const QString& format, const QVariantList& args);

// An error box with OK that does not end the command.
void ShowErrorDialog(const QString& text);

// The error text as ShowError shows it: "." appended unless it ends in "!" or ".".
QString ErrorBoxText(const QString& text);

// Confirmations with the program's fixed wordings.
bool ConfirmCancelChanges();
bool ConfirmCancelProcess();
bool ConfirmDeleteAllReturns();
bool ConfirmDelete(const QString& what, bool ask);
bool ConfirmExit(const QString& what);
bool ConfirmAddDuplicate(const QString& kind, const QString& value);
int ConfirmPostDuplicateTIN(const QString& tin); // IDYES, IDNO or IDABORT
int ConfirmAbortUnfinished(const QString& what); // IDYES or IDNO
int ConfirmVerifyFile(const QString& fileName);  // IDYES or IDNO
int ConfirmImport(const QString& text);          // IDYES or IDNO
bool ConfirmProceed(const QString& text);
bool ConfirmRestore(const QString& text);
bool ConfirmQuestion(const QString& text);
bool ConfirmAddAnother(const QString& what);
bool ConfirmOperatorAbort();

// An information box with its top left corner at (x, y); x = y = -1 centres it.
void ShowInfoAt(const QString& text, int x = -1, int y = -1);
// Tells that a command (its menu caption, accelerator marks dropped) is not available yet.
void ShowNotAvailable(const QString& caption);

// Message boxes from small indexes: button set 0-5 (Abort/Retry/Ignore, OK, OK/Cancel,
// Retry/Cancel, Yes/No, Yes/No/Cancel), default button 0-4 (0 and 1 the first, k the k-th),
// icon 0-5 (stop, stop, information, exclamation, question, exclamation). Each returns the
// identifier of the pressed button. An index outside these ranges throws std::invalid_argument.
int MessageBoxRes(int textId, int captionId, int buttons, int defaultButton, int icon);
int MessageBoxTopmost(const QString& text, const QString& caption, int buttons, int defaultButton,
                      int icon);
int MessageBoxFmtRes(int textId, int captionId, int buttons, int defaultButton, int icon,
                     const QVariantList& textArgs, const QVariantList& captionArgs);

// "(Error <code>) <system text>" for the last platform error, with the spooling advice for 87.
QString SystemErrorText();

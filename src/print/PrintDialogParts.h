#pragma once

#include <QStringList>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// What the small print and filing dialogs share in their set-up.
namespace DialogParts {

// "OK" (bOK) and "Cancel" (bCancel, which rejects) at the right of a button row. What OK does
// is the dialog's own; it is the default button unless the dialog says otherwise.
QHBoxLayout* okCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel,
                         bool okIsDefault = true);

// A button that Enter leaves to the default button; a click or Space presses it.
QPushButton* plainButton(const QString& text, const char* objectName, QWidget* parent);

// A label that shows a value as plain text, so that record data never reads as markup.
QLabel* valueLabel(QWidget* parent, const char* objectName);

// The message line of a print dialog: the text shows at once, while a job keeps the event loop
// busy.
void showMessage(QLabel* line, const QString& text);

// Cancel of a print dialog: at rest it closes the dialog and returns false; while a job runs it
// asks the operator whether to abort the job, keeps the answer in `aborted` and returns it. A job
// already aborted is not asked about again (false).
bool cancelAborts(QDialog& dialog, bool busy, bool& aborted);
// A pause of a running job: the window answers meanwhile, and the pause ends as soon as the
// operator aborts the job.
void pauseUnlessAborted(int ms, const bool& aborted);
// What the message line says once the operator has aborted the job.
inline constexpr char JobAbortedMessage[] = "Job aborted by operator";

// The copies of a job as its end message names them: "B, C", or "none".
QString copyNames(const QStringList& copies);
// The end message of a job that left copies out: the reason it ended for, when there is one,
// then the copies printed and skipped ("Job aborted by operator. Copies printed: B; skipped: C").
QString copiesPrintedAndSkipped(const QString& reason, const QStringList& printed,
                                const QStringList& skipped);

} // namespace DialogParts

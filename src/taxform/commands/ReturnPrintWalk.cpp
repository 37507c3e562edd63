/*
 * Walks the entry window's table of returns for one print command. The constructor turns the
 * table's controls off. each() moves the table's cursor over the returns and hands each printable
 * one's counter to a callback. stopIfAborted turns the dialog's abort flag into EAbort. The
 * destructor cancels any pending edit or insert and turns every disabled level of the controls
 * back on.
 */
#include "ReturnPrintWalk.h"

#include "taxform/ReturnEntryWindow.h"

#include "core/Exceptions.h"
#include "print/PrintOptionsDialog.h"

#include <QApplication>
#include <exception>

TReturnPrintWalk::TReturnPrintWalk(TReturnEntryWindow& window) : m_window(window)
{
    m_window.txForm().disableControls();
}

TReturnPrintWalk::~TReturnPrintWalk()
{
    Table& returns = m_window.txForm();
    try {
        returns.cancel();
    } catch (const std::exception&) {
        // The window shows the table as the next refresh finds it.
    }
    // Disabling can nest, so enabling repeats until no level is left, including any level a print
    // callback added.
    while (returns.controlsDisabled())
        returns.enableControls();
}

void TReturnPrintWalk::each(TPrintOptionsDlg& dialog, bool meter,
                            const std::function<bool(qint64)>& print)
{
    Table& returns = m_window.txForm();
    const auto flag = [&returns](const char* field) {
        return returns.fieldByName(QLatin1String(field)).asBool();
    };
    const QString selectedReturn = m_window.selectedBookmark();
    if (meter)
        dialog.SetMeterTotal(selectedReturn.isEmpty() ? returns.recordCount() : 1);
    // A selected bookmark that no longer resolves falls back to the first record, and the check
    // below still stops after that one record.
    if (selectedReturn.isEmpty() || !returns.gotoBookmark(selectedReturn))
        returns.first();
    while (!returns.eof()) {
        // Events run before the abort check, so a click on the dialog's Abort button can set
        // Aborted before this record prints.
        QApplication::processEvents();
        stopIfAborted(dialog);
        if (meter)
            dialog.StepMeter();
        const qint64 counter = returns.fieldByName(QStringLiteral("Counter")).asInteger();
        // `print` is called only when every earlier test passes, and a false from it ends the
        // walk.
        if (dialog.IsRecordSelected(int(counter)) && !flag("Printed") && !flag("Void") &&
            m_window.PrintsReturn() && !print(counter))
            return;
        // With a selected return, only that one record is visited, whether or not it printed.
        if (!selectedReturn.isEmpty())
            return;
        returns.next();
    }
}

void TReturnPrintWalk::stopIfAborted(const TPrintOptionsDlg& dialog)
{
    if (dialog.Aborted)
        throw EAbort();
}

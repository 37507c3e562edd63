#pragma once

#include "reports/engine/Report.h"

#include <QString>
#include <functional>

class GdiPrintJob;
class QWidget;

// The form that hosts one report for one run: created by the command that launches it, run
// once (a print from its preview runs it again), freed by that command. While it exists its
// name marks the report as running, so a second command for the same report does nothing.
class TReportForm
{
public:
    explicit TReportForm(const QString& formName);
    virtual ~TReportForm();
    TReportForm(const TReportForm&) = delete;
    TReportForm& operator=(const TReportForm&) = delete;

    // Whether a form of that name exists now.
    static bool IsRunning(const QString& formName);
    QString formName() const { return m_formName; }

    TReport Report;

    // The report's printer, an index of the printer list.
    void SetPrinterIndex(int index) { m_printerIndex = index; }
    int PrinterIndex() const { return m_printerIndex; }

    // Runs the report into the preview window and returns when the user has closed it. The
    // owner is the window that runs the command, so that the preview stays in front of it
    // (nullptr: the window in front when the preview comes up).
    void Preview(QWidget* owner);
    // Runs the report again and prints its pages on the report's printer (the PDF entry asks
    // for its file). False when nothing was printed: no pages, cancelled or failed; a failure
    // is shown.
    bool Print();
    // Runs the report again and prints its pages as one document of the job, which the caller
    // ends. False when nothing was printed (no pages, cancelled) or the document failed (the
    // job keeps the failure).
    bool PrintInto(GdiPrintJob& job);
    // Progress of a print-now run (records done of the count); the launcher shows it.
    std::function<void(int done, int total)> onPrintProgress;

private:
    // Lays the pages out afresh; false when there are none or the run was cancelled.
    bool run();
    // The laid-out pages as one document of the job.
    bool printPages(GdiPrintJob& job);

    QString m_formName;
    int m_printerIndex = -1;
};

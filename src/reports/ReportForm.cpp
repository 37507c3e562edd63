/*
 * Hosts one report per form. Constructing and destroying a form marks its name as running in a
 * shared set. Preview shows the report in a modal preview, while Print and PrintInto lay the pages
 * out again and render each one onto a print job.
 */
#include "ReportForm.h"

#include "ReportPreviewWindow.h"
#include "core/UserError.h"
#include "print/GdiPrintJob.h"

#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>
#include <QSet>

namespace {
QSet<QString>& running()
{
    // Shared by every form; a name is held once, however many forms carry it.
    static QSet<QString> names;
    return names;
}
} // namespace

TReportForm::TReportForm(const QString& formName) : m_formName(formName)
{
    running().insert(formName);
}

TReportForm::~TReportForm()
{
    running().remove(m_formName);
}

bool TReportForm::IsRunning(const QString& formName)
{
    return running().contains(formName);
}

void TReportForm::Preview(QWidget* owner)
{
    TrptPreview preview(*this, owner);
    preview.Execute();
}

bool TReportForm::run()
{
    const auto progress = Report.onProgress;
    // The guard restores the report's own progress handler on every exit, including an exception
    // from Report.run.
    const auto restore = qScopeGuard([this, progress] { Report.onProgress = progress; });
    if (onPrintProgress)
        Report.onProgress = onPrintProgress;
    // Every run starts its totals afresh, so the printed pages carry what the preview showed.
    return Report.run() && Report.pageCount() > 0;
}

bool TReportForm::printPages(GdiPrintJob& job)
{
    if (job.printer())
        job.printer()->setPageOrientation(Report.page.portrait ? QPageLayout::Portrait
                                                               : QPageLayout::Landscape);
    if (!job.beginDocument(Report.title))
        ShowError(QStringLiteral("The report could not be started on the printer"));
    // Drawing is shifted back by the printable area's offsets, so page positions count from the
    // sheet's edge.
    const QPointF origin(-job.physicalOffsetX(), -job.physicalOffsetY());
    for (int i = 0; i < Report.pageCount(); ++i) {
        if (i > 0)
            job.newPage();
        if (QPainter* painter = job.painter())
            RenderReportPage(*painter, Report.pages()[std::size_t(i)], Report.page,
                             job.logPixelsX(), job.logPixelsY(), origin);
    }
    return job.endDocument();
}

bool TReportForm::PrintInto(GdiPrintJob& job)
{
    return run() && printPages(job);
}

bool TReportForm::Print()
{
    if (!run())
        return false;
    // A negative index, the unset value, prints on printer 0.
    GdiPrintJob job(m_printerIndex < 0 ? 0 : m_printerIndex);
    // The PDF entry's file dialog cancelled: nothing is written, and nothing is wrong.
    bool noFile = false;
    // Wraps the job's file prompt to note a cancelled PDF file dialog, which suppresses the error
    // message below.
    job.askFileName = [ask = job.askFileName, &noFile](const QString& folder,
                                                       const QString& title) {
        const QString file = ask(folder, title);
        noFile = file.isEmpty();
        return file;
    };
    printPages(job);
    const bool ended = job.finish();
    if (!ended && !noFile && !job.errors().isEmpty())
        ShowError(QStringLiteral("The report could not be printed: ") + job.errors().join("; "));
    // PDF output counts as printed only when at least one file was written.
    return ended && (job.output() != GdiPrintJob::Output::Pdf || !job.filesWritten().isEmpty());
}

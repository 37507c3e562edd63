// The walks of the raw print jobs that every family with raw printing shares: the laser copies,
// each a job of its own on overlay pages or preprinted stock, and the dot-matrix returns and
// alignment sample on continuous stock. What a family writes for one return comes through the
// hooks; which returns print, the page breaks, the job's end and the marking are decided here.
#include "ReturnRawPrintCommand.h"
#include "ReturnPrintWalk.h"

#include "taxform/ReturnEntryWindow.h"

#include "common/DialogRunner.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/Exceptions.h"
#include "core/MessageFormat.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/UserError.h"
#include "platform/Sound.h"
#include "print/LaserPrintDialog.h"
#include "print/PrintDialogParts.h"
#include "print/RawPrinter.h"

#include <QCheckBox>
#include <QScopeGuard>
#include <type_traits>

template <typename Dialog, typename Printer>
void TReturnRawPrintCommand::rawDialog(const QString& command, int selected,
                                       const QString& printerName, std::unique_ptr<Printer>& job,
                                       void (TReturnRawPrintCommand::*print)(),
                                       const std::function<void(Printer&)>& prepareJob,
                                       const std::function<void(Dialog&)>& prepareDialog)
{
    if (!m_window.HasRawPrinting()) {
        ShowNotAvailable(command);
        return;
    }
    if (!m_window.dataModule())
        return;
    m_window.PrepareRawFiler(std::is_same_v<Dialog, TDotMatrixDlg>);
    job = std::make_unique<Printer>(printerName);
    const auto release = qScopeGuard([&job] { job.reset(); });
    job->SuppressZeroAmounts = ctx().prefs.SuppressZero;
    job->LeftMargin = 0;
    prepareJob(*job);

    Dialog dialog(&m_window);
    dialog.SetSingleRecord(selected);
    dialog.SetFormType(m_window.Descriptor().formType);
    dialog.SetCanModify(m_window.txForm().canModify());
    prepareDialog(dialog);
    m_window.fillDialogLabels(dialog, job->PrinterName());
    dialog.SetPrintRoutine([this, print] { runCommand([this, print] { (this->*print)(); }); });
    runDialog(dialog);
}

void TReturnRawPrintCommand::laserDialog(int selected)
{
    const Preferences& prefs = ctx().prefs;
    rawDialog<TLaserDlg, TLaserPrinter>(
        QStringLiteral("Print Forms on a laser printer"), selected, prefs.LaserForm,
        m_window.m_laserPrinter, &TReturnRawPrintCommand::printLaser,
        [&prefs](TLaserPrinter& job) {
            job.ColumnAdjust = 0;
            job.RowAdjust = 0;
            if (ctx().SoftFontsPending)
                ctx().SoftFontsPending = !job.DownloadFonts(prefs.AutoDownload);
        },
        [this, &prefs](TLaserDlg& dialog) {
            dialog.SetAutoRelease(prefs.AutoRelease);
            const auto row = std::size_t(m_window.Descriptor().formType);
            const auto summaryRow = std::size_t(m_window.Descriptor().print.transmittalRow);
            dialog.SetCopyARowOffset(float(prefs.RowOffset[row]));
            dialog.SetCopyAColOffset(float(prefs.ColOffset[row]));
            dialog.SetSummaryRowOffset(float(prefs.RowOffset[summaryRow]));
            dialog.SetSummaryColOffset(float(prefs.ColOffset[summaryRow]));
        });
}

void TReturnRawPrintCommand::dotMatrixDialog(int selected)
{
    rawDialog<TDotMatrixDlg, TGenericPrinter>(
        QStringLiteral("Print Forms on a dot-matrix printer"), selected, ctx().prefs.DotForm,
        m_window.m_genericPrinter, &TReturnRawPrintCommand::printDotMatrix, [](TGenericPrinter&) {},
        [this](TDotMatrixDlg& dialog) { m_window.PrepareDotMatrixDialog(dialog); });
}

void TReturnRawPrintCommand::startLaserPage(int slot)
{
    if (slot != 0)
        return;
    TLaserPrinter& job = *m_window.m_laserPrinter;
    try {
        job.SendOverlay();
        if (!job.HasOverlay()) {
            job.PageSetup(m_window.m_laserFourUp);
            job.MoveTo(0, 0);
        }
        if (m_window.m_laserFourUp)
            job.SelectSmallFont();
        else
            job.SelectTextFont();
    } catch (...) {
        if (TLaserDlg* dialog = TLaserDlg::instance())
            dialog->Aborted = true;
        throw;
    }
}

void TReturnRawPrintCommand::printLaser()
{
    TLaserDlg* dialog = TLaserDlg::instance();
    if (!dialog || !m_window.m_laserPrinter)
        return;
    TLaserPrinter& job = *m_window.m_laserPrinter;
    // The window prints from the press on, before anything lets events through.
    const auto printing = m_window.begin(TTaxChild::Activity::Printing);
    dialog->ClearMessage();
    TReturnPrintWalk::stopIfAborted(*dialog);
    if (dialog->box(TLaserDlg::Summary)->isChecked()) {
        job.LinesPerForm = 66;
        job.FormsPerPage = 1;
        job.ColumnAdjust = dialog->SummaryColOffset;
        job.RowAdjust = dialog->SummaryRowOffset;
        job.OverlayFile.clear();
        rawTransmittal(*dialog, job, m_window.RawTransmittalTitle(false),
                       [this] { m_window.PrintLaserTransmittal(); });
        return;
    }
    if (!m_window.BeforeRawCopies(dialog->SingleRecord))
        return;
    laserCopies(*dialog);
}

void TReturnRawPrintCommand::printDotMatrix()
{
    TDotMatrixDlg* dialog = TDotMatrixDlg::instance();
    if (!dialog || !m_window.m_genericPrinter)
        return;
    TGenericPrinter& job = *m_window.m_genericPrinter;
    const auto printing = m_window.begin(TTaxChild::Activity::Printing);
    dialog->ClearMessage();
    TReturnPrintWalk::stopIfAborted(*dialog);
    if (dialog->chSummary->isChecked()) {
        job.LinesPerForm = 66;
        job.FormsPerPage = 1;
        const bool alignment = dialog->chAlignment->isChecked();
        rawTransmittal(*dialog, job, m_window.RawTransmittalTitle(true),
                       [this, alignment] { m_window.PrintDotMatrixTransmittal(alignment); });
        dialog->AnnounceAlignment();
        return;
    }
    if (!dialog->chForms->isChecked())
        return;
    const TRawPrintLayout& layout = m_window.Descriptor().raw;
    job.LinesPerForm = layout.dotLinesPerForm;
    job.FormsPerPage = layout.dotFormsPerPage;
    if (dialog->chAlignment->isChecked()) {
        job.StartJob(m_window.windowTitle());
        dotMatrixAlignment(*dialog);
        return;
    }
    // The filter comes first, so that a cancelled filter leaves no empty job behind.
    if (!m_window.BeforeRawCopies(dialog->SingleRecord))
        return;
    job.StartJob(m_window.windowTitle());
    dotMatrixReturns(*dialog);
}

template <typename Dialog>
void TReturnRawPrintCommand::rawTransmittal(Dialog& dialog, TGenericPrinter& job,
                                            const QString& title,
                                            const std::function<void()>& print)
{
    const QString form = m_window.Descriptor().transmittal;
    dialog.SetMessage(QStringLiteral("Preparing Transmittal ") + form);
    TReturnPrintWalk::stopIfAborted(dialog);
    job.StartJob(title);
    {
        const auto abortOnFailure = qScopeGuard([&job] {
            if (std::uncaught_exceptions() > 0)
                job.AbortJob();
        });
        print();
    }
    if (!job.EndJob())
        ShowError(QStringLiteral("Form ") + form + QStringLiteral(" did not print:\r\n\r\n") +
                  job.JobError());
    dialog.SetMessage(QStringLiteral("Transmittal ") + form +
                      QStringLiteral(" is complete and is now printing"));
}

void TReturnRawPrintCommand::laserCopies(TLaserDlg& dialog)
{
    QStringList copiesDone; // copies whose job ended well
    QString unfinished;     // the copy whose job has not ended well
    QString progress;       // the message line while a copy prints
    try {
        printLaserCopies(dialog, copiesDone, unfinished, progress);
    } catch (...) {
        endLaserEarly(dialog, copiesDone, unfinished, progress);
        throw;
    }
}

void TReturnRawPrintCommand::endLaserEarly(TLaserDlg& dialog, const QStringList& copiesDone,
                                           const QString& unfinished, const QString& progress)
{
    // A job that had printed no copy yet is told by its reason or its error alone.
    if (copiesDone.isEmpty())
        return;
    // The copy that was running is skipped, whether or not it was unticked as its walk ended,
    // and so are the copies still ticked.
    QStringList skipped = dialog.CopiesLeft();
    if (!unfinished.isEmpty() && !skipped.contains(unfinished))
        skipped.prepend(unfinished);
    // The line gives the reason (the operator's abort, a refused copy) unless it still shows the
    // progress: then the error box gives it.
    const QString line = dialog.lbMessage->text();
    dialog.SetMessage(DialogParts::copiesPrintedAndSkipped(line == progress ? QString() : line,
                                                           copiesDone, skipped));
}

void TReturnRawPrintCommand::printLaserCopies(TLaserDlg& dialog, QStringList& copiesDone,
                                              QString& unfinished, QString& progress)
{
    TLaserPrinter& job = *m_window.m_laserPrinter;
    job.ColumnAdjust = dialog.CopyAColOffset;
    job.RowAdjust = dialog.CopyARowOffset;
    int remaining = dialog.CopiesSelected();
    ScopedCursor working(Qt::BusyCursor);
    QList<qint64> toMark; // the returns of the last copy, marked once its job has ended
    int printed = 0;
    while (remaining > 0) {
        dialog.NextCopy(job.OverlayFile);
        const TReturnEntryWindow::TLaserPageShape shape = m_window.LaserPageShape(dialog);
        m_window.m_laserFourUp = shape.fourUp;
        job.LinesPerForm = shape.linesPerForm;
        job.FormsPerPage = shape.formsPerPage;
        const QString label = dialog.CopyLabel;
        unfinished = label;
        job.StartJob(m_window.windowTitle() + QStringLiteral(" (") + label + QStringLiteral(")"));
        progress = QStringLiteral("Printing copy ") + label;
        dialog.SetMessage(progress);
        const bool last = remaining == 1;
        QList<qint64> copyReturns;
        printed = 0;
        {
            // However the walk ends, the copy's job ends: released when it printed and was
            // not aborted, otherwise discarded.
            TReturnPrintWalk walk(m_window);
            const auto close = qScopeGuard([&] {
                if (printed > 0)
                    job.Reset(ctx().prefs.AutoRelease);
                if (std::uncaught_exceptions() > 0 || dialog.Aborted)
                    job.AbortJob();
            });
            int slot = 0;
            walk.each(dialog, true, [&](qint64 counter) {
                startLaserPage(slot);
                m_window.PrintLaserReturn(slot);
                slot = (slot + 1) % job.FormsPerPage;
                ++printed;
                if (dialog.chMarkPrinted->isChecked() && last)
                    copyReturns << counter;
                return true;
            });
            dialog.CopyDone();
        }
        TReturnPrintWalk::stopIfAborted(dialog);
        if (!job.EndJob()) {
            dialog.SetMessage(QStringLiteral("The job did not print"));
            ShowError(QStringLiteral("Copy ") + label +
                      QStringLiteral(" did not print; no return was marked as printed.\r\n\r\n") +
                      job.JobError());
        }
        unfinished.clear();
        if (printed > 0)
            copiesDone << label;
        if (last)
            toMark = copyReturns;
        remaining = printed > 0 ? dialog.CopiesSelected() : 0;
    }
    Sound::play(Sound::Kind::Default);
    dialog.SetMessage(printed > 0 ? FormatText(LoadStr(1039), {printed}) : LoadStr(1038));
    // A Yes said as the count shows still aborts the job: nothing is marked.
    TReturnPrintWalk::stopIfAborted(dialog);
    m_window.MarkPrintedAfterJob(toMark,
                                 [&dialog](const QString& text) { dialog.SetMessage(text); });
}

void TReturnRawPrintCommand::dotMatrixReturns(TDotMatrixDlg& dialog)
{
    TGenericPrinter& job = *m_window.m_genericPrinter;
    QList<qint64> toMark;
    int count = 0;
    {
        int slot = 0;
        TReturnPrintWalk walk(m_window);
        // However the walk ends, the page is fed out; an aborted or failed job is discarded.
        const auto close = qScopeGuard([&] {
            job.FeedLines(((job.FormsPerPage - slot) % job.FormsPerPage) * job.LinesPerForm);
            if (std::uncaught_exceptions() > 0 || dialog.Aborted)
                job.AbortJob();
        });
        walk.each(dialog, false, [&](qint64 counter) {
            dialog.SetMessage(QStringLiteral("Printing ") + m_window.DotMatrixProgressName());
            m_window.PrintDotMatrixReturn();
            slot = (slot + 1) % job.FormsPerPage;
            ++count;
            if (dialog.chMarkPrinted->isChecked())
                toMark << counter;
            return true;
        });
        Sound::play(Sound::Kind::Default);
        dialog.SetMessage(QStringLiteral("Total forms printed: ") + QString::number(count));
    }
    // A Yes said as the count showed has discarded the job: it ends as aborted, marking nothing.
    TReturnPrintWalk::stopIfAborted(dialog);
    if (!job.EndJob()) {
        dialog.SetMessage(QStringLiteral("The job did not print"));
        ShowError(QStringLiteral("The forms did not print; no return was marked as printed."
                                 "\r\n\r\n") +
                  job.JobError());
    }
    m_window.MarkPrintedAfterJob(toMark,
                                 [&dialog](const QString& text) { dialog.SetMessage(text); });
}

void TReturnRawPrintCommand::dotMatrixAlignment(TDotMatrixDlg& dialog)
{
    TGenericPrinter& job = *m_window.m_genericPrinter;
    {
        const auto close = qScopeGuard([&] {
            if (std::uncaught_exceptions() > 0)
                job.AbortJob();
        });
        // The sample is never stored: however printing it ends, the insert is cancelled.
        const TReturnPrintWalk walk(m_window);
        const auto zeros =
            qScopeGuard([&job] { job.SuppressZeroAmounts = ctx().prefs.SuppressZero; });
        job.SuppressZeroAmounts = false;
        m_window.txForm().insert();
        m_window.FillAlignmentSample(m_window.txForm());
        m_window.PrintDotMatrixReturn();
    }
    if (!job.EndJob())
        ShowError(QStringLiteral("The alignment did not print:\r\n\r\n") + job.JobError());
    dialog.AnnounceAlignment();
}

Table& TReturnRawPrintCommand::table() const
{
    return m_window.txForm();
}

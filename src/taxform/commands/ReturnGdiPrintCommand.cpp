// The Print Forms command of the entry windows and their GDI print routine: the plain-paper
// copies from the form images with the return's values in place of the tokens, Copy A as text
// on preprinted stock, the transmittal, and the returns marked as printed once the job ended.
#include "ReturnGdiPrintCommand.h"
#include "ReturnPrintWalk.h"
#include "ReturnRawPrintCommand.h"

#include "taxform/ReturnEntryWindow.h"

#include "common/DialogRunner.h"
#include "common/PrinterInfo.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/Exceptions.h"
#include "core/MessageFormat.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "platform/PrinterList.h"
#include "platform/Sound.h"
#include "platform/emf/EmfTypes.h"
#include "print/GdiPrintJob.h"
#include "print/LaserPrintDialog.h"
#include "print/PrintDialogParts.h"
#include "print/PrintFormsDialog.h"
#include "shell/MainWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>
#include <algorithm>

void TReturnGdiPrintCommand::printForms()
{
    // The selection of Print Selected serves this command only, whatever ends it.
    const int selected = m_window.selectedCounter();
    // Cleared before the state check, so even an early return leaves no selection behind.
    m_window.SetSelectedCounter(0);
    if (!m_window.txForm().isActive() || m_window.txForm().state() != TableState::Browse)
        return;
    // The selected bookmark is cleared, then set to the current row only when a selection count
    // was given.
    m_window.SetSelectedBookmark(QString());
    if (selected != 0)
        m_window.SetSelectedBookmark(m_window.txForm().bookmark());
    const QString saved = m_window.txForm().bookmark();
    const QChar kind = ctx().prefs.PrinterKind();
    // Form images on every printer send all kinds to the GDI dialog. Otherwise the preference
    // character picks the dialog, and any other character, e.g. "X", shows the error.
    if (m_window.FormImagesOnEveryPrinter())
        showDialog(selected);
    else if (kind == QLatin1Char('L'))
        TReturnRawPrintCommand(m_window).laserDialog(selected);
    else if (kind == QLatin1Char('D'))
        TReturnRawPrintCommand(m_window).dotMatrixDialog(selected);
    else if (kind == QLatin1Char('G'))
        showDialog(selected);
    else
        ShowError(QStringLiteral("Forms cannot be printed: the printer kind \"") + kind +
                  QStringLiteral("\" of the settings is none of PCL laser (L), dot matrix (D) "
                                 "and GDI (G).\r\n\r\nChoose one under \"Configure for\" in "
                                 "the Preferences"));
    // The return shown before is current again when the command ends; gone meanwhile, the
    // window shows the table afresh and the command ends there.
    if (!saved.isEmpty() && !m_window.txForm().gotoBookmark(saved)) {
        // The refresh shows the table afresh; EAbort then ends the command without a message of
        // its own.
        m_window.txForm().refresh();
        throw EAbort();
    }
}

void TReturnGdiPrintCommand::showDialog(int selected)
{
    TQYDM* dm = m_window.dataModule();
    // Without a data module there is no filer data, so the dialog is not opened.
    if (!dm)
        return;
    dm->FilerAddressBlock40(dm->FilerAddress, true);
    m_window.SetupPrinter();
    TGDIDlg dialog(&m_window);
    Table& client = m_window.ClientRow();
    // The swap is passed only when the descriptor has one and the client row's
    // SuppressInstructionsA flag is set.
    if (m_window.Descriptor().instructionsSwap &&
        client.fieldByName(QStringLiteral("SuppressInstructionsA")).asBool())
        dialog.SetInstructionsSwap(&*m_window.Descriptor().instructionsSwap);
    dialog.SetSingleRecord(selected);
    dialog.SetFormType(m_window.Descriptor().formType);
    dialog.SetCanModify(m_window.txForm().canModify());
    m_window.fillDialogLabels(dialog, m_window.printJob()->printerName());
    const Preferences& prefs = ctx().prefs;
    // The Copy A offsets come from the preference arrays at the form type's index and the
    // transmittal offsets at the transmittal row, e.g. form type 3 reads GDIRowOffset[3].
    const auto row = std::size_t(m_window.Descriptor().formType);
    dialog.SetCopyARowOffset(float(prefs.GDIRowOffset[row]));
    dialog.SetCopyAColOffset(float(prefs.GDIColOffset[row]));
    const auto summaryRow = std::size_t(m_window.Descriptor().print.transmittalRow);
    dialog.SetSummaryRowOffset(float(prefs.GDIRowOffset[summaryRow]));
    dialog.SetSummaryColOffset(float(prefs.GDIColOffset[summaryRow]));
    // The dialog's Print button calls print() through runCommand.
    dialog.SetPrintRoutine([this] { runCommand([this] { print(); }); });
    runDialog(dialog);
}

void TReturnGdiPrintCommand::usePaperFor(int imageCount, bool fourUp)
{
    const std::vector<TImageSheet>& sheets = m_window.Descriptor().print.sheets;
    // When no sheet of this form uses legal paper, the paper is never switched.
    if (std::none_of(sheets.begin(), sheets.end(),
                     [](const TImageSheet& sheet) { return sheet.legalPaper; }))
        return;
    try {
        // A null sheet counts as not legal, so it can switch the printer back from legal.
        const TImageSheet* sheet = SheetFor(sheets, imageCount, fourUp);
        const bool legal = sheet && sheet->legalPaper;
        // LegalPaper records the switch, so the later switch back and the guard in printCopies
        // know that the paper was changed.
        if (legal && !ctx().prefs.SuppressPrintSet) {
            SetPrinterPaperSize(0);
            m_window.SetLegalPaper(true);
        } else if (!legal && m_window.LegalPaper) {
            SetPrinterPaperSize(1);
            m_window.SetLegalPaper(false);
        }
    } catch (const std::exception&) {
        // The copy prints on the paper that is in.
    }
}

void TReturnGdiPrintCommand::print()
{
    TGDIDlg* dialog = TGDIDlg::instance();
    // With no open dialog or no print job there is nothing to print with.
    if (!dialog || !m_window.printJob())
        return;
    // The window prints from the press on, before anything lets events through.
    const auto printing = m_window.begin(TTaxChild::Activity::Printing);
    m_window.shell().clearMessage();
    dialog->ClearMessage();
    TReturnPrintWalk::stopIfAborted(*dialog);
    // Each press of Print is a job of its own on the printer chosen in the set-up.
    renewJob();
    // PDF output starts each press with the dialog's PDF choice and the other options off;
    // printCopies sets the naming for each return when the dialog has a naming field.
    m_window.ConfigurePdfOutput(dialog->IsPDFPrinter(), false, QString(), QString(), false);
    // A checked Summary box prints the transmittal alone; no copies are printed on that press.
    if (dialog->box(CopyBox::Summary)->isChecked()) {
        transmittal(*dialog);
        return;
    }
    // BeforeCopies can stop the copies before any document is begun.
    if (!m_window.BeforeCopies(*dialog))
        return;
    copies(*dialog);
}

void TReturnGdiPrintCommand::renewJob()
{
    // A job that ended, or failed, takes no more documents.
    GdiPrintJob* job = m_window.printJob();
    // An open job is reused; only one that finished or failed is replaced.
    if (!job || (!job->finished() && !job->failed()))
        return;
    const int index = PrinterList::instance().indexOf(job->printerName());
    // A printer gone from the list, or a job that prints straight to the device, keeps the old
    // job.
    if (index < 0 || job->output() == GdiPrintJob::Output::Device)
        return;
    // The page layout and askFileName are carried over, so the renewed job keeps the orientation,
    // margins and file prompt that were set up.
    QPageLayout layout;
    if (job->printer())
        layout = job->printer()->pageLayout();
    TTaxChild::PrintJobPtr renewed(new GdiPrintJob(index));
    if (renewed->printer())
        renewed->printer()->setPageLayout(layout);
    renewed->askFileName = job->askFileName;
    m_window.setPrintJob(std::move(renewed));
}

void TReturnGdiPrintCommand::transmittal(TGDIDlg& dialog)
{
    if (!m_window.BeforeTransmittal(dialog))
        return;
    TReturnPrintWalk::stopIfAborted(dialog);
    dialog.SetMessage(QStringLiteral("Preparing Transmittal ") + m_window.Descriptor().transmittal);
    TReturnPrintWalk::stopIfAborted(dialog);
    // The transmittal uses the summary offsets, not the Copy A ones.
    m_window.SetHorizontalAdjust(dialog.SummaryColOffset);
    m_window.SetVerticalAdjust(dialog.SummaryRowOffset);
    // The transmittal never prints on legal, so paper left on legal by a copy is switched back.
    if (m_window.LegalPaper) {
        SetPrinterPaperSize(1);
        m_window.SetLegalPaper(false);
    }
    bool drawn = false;
    {
        if (!m_window.printJob()->beginDocument(m_window.windowTitle() + QLatin1Char(' ') +
                                                m_window.Descriptor().transmittal))
            ShowError(QStringLiteral("The printer could not start Form ") +
                      m_window.Descriptor().transmittal);
        // Aborts the document only when leaving by exception while the job is printing, e.g.
        // stopIfAborted throwing after the form is drawn.
        const auto abortOnFailure = qScopeGuard([&job = *m_window.printJob()] {
            if (std::uncaught_exceptions() > 0 && job.printing())
                job.abortDocument();
        });
        drawn = m_window.PrintGdiTransmittal();
        TReturnPrintWalk::stopIfAborted(dialog);
    }
    // A form that could not be drawn drops its document and is reported in the dialog only, with
    // no error box.
    if (!drawn) {
        m_window.printJob()->abortDocument();
        dialog.SetMessage(QStringLiteral("Form ") + m_window.Descriptor().transmittal +
                          QStringLiteral(" was not printed: its form image is missing or damaged"));
        return;
    }
    // The error lists every error the job collected, one per line.
    if (!m_window.printJob()->finish()) {
        ShowError(QStringLiteral("Form ") + m_window.Descriptor().transmittal +
                  QStringLiteral(" did not print:\r\n") +
                  m_window.printJob()->errors().join(QStringLiteral("\r\n")));
    }
    dialog.SetMessage(QStringLiteral("Transmittal ") + m_window.Descriptor().transmittal +
                      QStringLiteral(" is complete and is now printing"));
}

void TReturnGdiPrintCommand::copies(TGDIDlg& dialog)
{
    QStringList copiesDone; // copies that printed
    QStringList skipped;    // copies left out for a missing form image
    try {
        printCopies(dialog, copiesDone, skipped);
    } catch (const EAbort&) {
        if (!dialog.Aborted)
            throw;
        endAborted(dialog, copiesDone, skipped);
    }
}

void TReturnGdiPrintCommand::endAborted(TGDIDlg& dialog, const QStringList& copiesDone,
                                        QStringList skipped)
{
    // The copy that was running was discarded; the copies that printed before it are complete,
    // so the job ends and writes their files, and none of its returns is marked printed.
    const QString reason = dialog.lbMessage->text();
    GdiPrintJob& job = *m_window.printJob();
    // finish runs even when nothing printed, so the job is always closed; its result matters only
    // once a copy was done or skipped.
    const bool ended = job.finish();
    // A job that had printed nothing yet is told by the reason alone: what it fails to write
    // is the discarded copy's.
    if (copiesDone.isEmpty() && skipped.isEmpty())
        return;
    if (!ended) {
        dialog.SetMessage(QStringLiteral("The job did not print"));
        ShowErrorDialog(QStringLiteral("The print job did not end well; no return was marked "
                                       "as printed.\r\n\r\n") +
                        job.errors().join(QStringLiteral("\r\n")));
        return;
    }
    // The copies never reached join the skipped ones in the summary.
    skipped << dialog.CopiesLeft();
    dialog.SetMessage(DialogParts::copiesPrintedAndSkipped(reason, copiesDone, skipped));
}

void TReturnGdiPrintCommand::printCopies(TGDIDlg& dialog, QStringList& copiesDone,
                                         QStringList& skipped)
{
    const TPrintLayout& layout = m_window.Descriptor().print;
    m_window.SetHorizontalAdjust(dialog.CopyAColOffset);
    m_window.SetVerticalAdjust(dialog.CopyARowOffset);
    int remaining = dialog.CopiesSelected();
    // Legal paper serves the pressure-seal copy only: however the job ends, the printer gets
    // back the paper it had, so that nothing printed later comes out on legal.
    const int paperPrinter = PrinterList::instance().printerIndex();
    // The current printer's paper size id is saved, 0 when no printer is selected.
    const int paper =
        paperPrinter >= 0 ? PrinterList::instance().entry(paperPrinter).paperSizeId : 0;
    // The index is checked again before use, since the printer list may have changed during the
    // job.
    const auto paperRestore = qScopeGuard([this, paperPrinter, paper] {
        if (!m_window.LegalPaper)
            return;
        if (paperPrinter >= 0 && paperPrinter < PrinterList::instance().count())
            PrinterList::instance().entry(paperPrinter).paperSizeId = paper;
        m_window.SetLegalPaper(false);
    });
    ScopedCursor working(Qt::BusyCursor);
    QList<qint64> toMark; // the returns of the last copy, marked when the job has ended
    int printed = 0;
    while (remaining > 0) {
        // NextCopy moves the dialog to the next copy, setting CopyLabel and FormIds that this pass
        // reads.
        dialog.NextCopy();
        TReturnPrintWalk::stopIfAborted(dialog);
        const QString label = dialog.CopyLabel;
        const QStringList formIds = dialog.FormIds;
        dialog.SetMessage(QStringLiteral("Printing copy ") + label);
        // The paper is chosen again for each copy, since copies can need different sheets.
        usePaperFor(int(formIds.size()), dialog.FourUpActive);
        if (!m_window.printJob()->beginDocument(m_window.windowTitle() + QStringLiteral(" (") +
                                                label + QStringLiteral(")")))
            ShowError(QStringLiteral("The printer could not start copy ") + label +
                      QLatin1Char('.'));

        TReturnPrintWalk walk(m_window);
        const auto abortOnFailure = qScopeGuard([this] {
            if (std::uncaught_exceptions() > 0 && m_window.printJob() &&
                m_window.printJob()->printing())
                m_window.printJob()->abortDocument();
        });
        // slot is the position on the page, batch counts the page breaks since the last document
        // began, and printed counts the returns of this copy only.
        int slot = 0;
        int batch = 0;
        printed = 0;
        bool imageMissing = false;
        QList<qint64> copyReturns;
        // Called once per return; returning false stops the walk.
        walk.each(dialog, true, [&](qint64 counter) {
            m_window.PrepareReturnForPrint();
            // Without form ids the window draws the return itself. For example, with 3 forms per
            // page, returns 1 to 3 take slots 0, 1 and 2, and return 4 wraps to slot 0 and starts
            // a new page.
            if (formIds.isEmpty()) {
                if (printed > 0 && slot == 0)
                    m_window.printJob()->newPage();
                m_window.PrintGdiReturn(slot);
                slot = (slot + 1) % layout.formsPerPage;
                ++printed;
            } else {
                if (!dialog.PdfNamingField.isEmpty())
                    m_window.ConfigurePdfOutput(
                        dialog.IsPDFPrinter(), dialog.PerRecipientPdf,
                        m_window.txForm().fieldByName(dialog.PdfNamingField).asString(),
                        dialog.PdfOutputFolder, dialog.CombinePdfs);
                // A page break comes only when the slot wraps to 0 after the first return, and
                // never when each recipient gets a PDF of its own.
                if (printed > 0 && slot == 0 && !dialog.PerRecipientPdf) {
                    // With NewJobPerPage set, every BatchSize-th break ends the document and
                    // starts a new one after the wait; a BatchSize below 1 counts as 1. With
                    // BatchSize 2, the first break is a new page and the second a new document.
                    if (ctx().prefs.NewJobPerPage &&
                        ++batch >= std::max<qint64>(1, ctx().prefs.BatchSize)) {
                        m_window.printJob()->endDocument();
                        batch = 0;
                        dialog.WaitBetweenBatches();
                        usePaperFor(int(formIds.size()), dialog.FourUpActive);
                        TReturnPrintWalk::stopIfAborted(dialog);
                        if (!m_window.printJob()->beginDocument(m_window.windowTitle() +
                                                                QStringLiteral(" (") + label +
                                                                QStringLiteral(")")))
                            ShowError(QStringLiteral("The printer could not start copy ") + label +
                                      QLatin1Char('.'));
                    } else {
                        m_window.printJob()->newPage();
                    }
                }
                // A missing image stops the walk for this copy.
                if (!m_window.PlaceImages(formIds, slot)) {
                    imageMissing = true;
                    return false;
                }
                ++printed;
                // Keeps the slot within the page's image slots: with 4 slots, a slot of 4 becomes
                // 0, which breaks the page on the next return.
                slot %= layout.imageSlotsPerPage();
            }
            // Only returns whose pages were placed are recorded for marking.
            copyReturns << counter;
            return true;
        });
        dialog.CopyDone();
        // FinishCopy runs only for a copy that placed something and lost no image.
        if (!imageMissing && printed > 0)
            m_window.FinishCopy(formIds, slot);
        if (imageMissing) {
            // A missing image never prints the one loaded before: the copy is left out.
            m_window.printJob()->abortDocument();
            skipped << label;
            printed = 0;
            copyReturns.clear();
        } else if (printed > 0) {
            m_window.printJob()->endDocument();
        } else if (m_window.printJob()->printing()) {
            m_window.printJob()->abortDocument();
        }
        if (!imageMissing && printed > 0) {
            toMark = copyReturns; // the last copy that printed marks its returns
            copiesDone << label;
        }
        // CopiesSelected is read again after each copy; a copy that printed nothing ends the loop.
        remaining = imageMissing  ? dialog.CopiesSelected()
                    : printed > 0 ? dialog.CopiesSelected()
                                  : 0;
    }

    // One finish closes the whole job after the last copy.
    const bool ended = m_window.printJob()->finish();
    Sound::play(Sound::Kind::Default);
    if (!ended) {
        dialog.SetMessage(QStringLiteral("The job did not print"));
        ShowErrorDialog(QStringLiteral("The print job did not end well; no return was marked "
                                       "as printed.\r\n\r\n") +
                        m_window.printJob()->errors().join(QStringLiteral("\r\n")));
        return;
    }
    if (!skipped.isEmpty()) {
        // A skipped copy is still to be printed for these returns: none is marked.
        dialog.SetMessage(DialogParts::copiesPrintedAndSkipped(QString(), copiesDone, skipped));
        ShowInfoAt(QStringLiteral("Copy ") + skipped.join(QStringLiteral(", ")) +
                   QStringLiteral(" was not printed: its form image is missing or "
                                  "damaged.\r\n\r\nCopies printed: ") +
                   DialogParts::copyNames(copiesDone) +
                   QStringLiteral(".\r\nNo return was marked as printed."));
        return;
    }
    // printed holds the last copy's count, so the message tells how many returns that copy
    // printed.
    dialog.SetMessage(printed > 0 ? FormatText(LoadStr(1039), {printed}) : LoadStr(1038));
    // An abort said as the job ended still marks nothing.
    TReturnPrintWalk::stopIfAborted(dialog);
    // Returns are marked only when the box is checked and the last printed copy had returns.
    if (dialog.chMarkPrinted->isChecked() && !toMark.isEmpty()) {
        try {
            m_window.MarkPrinted(toMark);
        } catch (const EAbort&) {
            dialog.SetMessage(QStringLiteral("No return was marked as printed"));
            throw;
        } catch (const std::exception& error) {
            dialog.SetMessage(QStringLiteral("No return was marked as printed"));
            ShowError(QStringLiteral("The returns were printed, but none was marked as printed:"
                                     "\r\n\r\n") +
                      QString::fromUtf8(error.what()));
        }
    }
}

Table& TReturnGdiPrintCommand::table() const
{
    // The window's txForm is the table every print pass walks.
    return m_window.txForm();
}

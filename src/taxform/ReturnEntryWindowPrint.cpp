// The Print Forms command of the entry windows and their GDI print routine: the plain-paper
// copies from the form images with the return's values in place of the tokens, Copy A as text
// on preprinted stock, the transmittal, and the returns marked as printed once the job ended.
#include "ReturnEntryWindow.h"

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
#include "print/PrintFormsDialog.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// The dialog's busy state during one print job; restored on every path.
[[nodiscard]] auto busyDialog(TGDIDlg& dialog)
{
    dialog.SetBusy(true);
    return qScopeGuard([&dialog] { dialog.SetBusy(false); });
}

} // namespace

// --- the command ------------------------------------------------------------------------------

void TReturnEntryWindow::muMainFilePrintFormsClick()
{
    // The selection of Print Selected serves this command only, whatever ends it.
    const int selected = selectedCounter();
    SetSelectedCounter(0);
    if (!txForm().isActive() || txForm().state() != TableState::Browse)
        return;
    SetSelectedBookmark(QString());
    if (selected != 0)
        SetSelectedBookmark(txForm().bookmark());
    const QString saved = txForm().bookmark();
    const QChar kind = ctx().prefs.PrinterKind();
    if (FormImagesOnEveryPrinter())
        showGdiDialog(selected);
    else if (kind == QLatin1Char('L'))
        ShowLaserDialog(selected);
    else if (kind == QLatin1Char('D'))
        ShowDotMatrixDialog(selected);
    else if (kind == QLatin1Char('G'))
        showGdiDialog(selected);
    else
        ShowError(QStringLiteral("Forms cannot be printed: the printer kind \"") + kind +
                  QStringLiteral("\" of the settings is none of PCL laser (L), dot matrix (D) "
                                 "and GDI (G).\r\n\r\nChoose one under \"Configure for\" in "
                                 "the Preferences"));
    // The return shown before is current again when the command ends; gone meanwhile, the
    // window shows the table afresh and the command ends there.
    if (!saved.isEmpty() && !txForm().gotoBookmark(saved)) {
        txForm().refresh();
        throw EAbort();
    }
}

void TReturnEntryWindow::showGdiDialog(int selected)
{
    TQYDM* dm = dataModule();
    if (!dm)
        return;
    dm->FilerAddressBlock40(dm->FilerAddress, true);
    SetupPrinter();
    TGDIDlg dialog(this);
    Table& client = ClientRow();
    if (Descriptor().instructionsSwap &&
        client.fieldByName(QStringLiteral("SuppressInstructionsA")).asBool())
        dialog.SetInstructionsSwap(&*Descriptor().instructionsSwap);
    dialog.SetSingleRecord(selected);
    dialog.SetFormType(formName());
    dialog.SetCanModify(txForm().canModify());
    fillDialogLabels(dialog, printJob()->printerName());
    const Preferences& prefs = ctx().prefs;
    const auto row = std::size_t(Descriptor().formType);
    dialog.SetCopyARowOffset(float(prefs.GDIRowOffset[row]));
    dialog.SetCopyAColOffset(float(prefs.GDIColOffset[row]));
    const auto summaryRow = std::size_t(Descriptor().print.transmittalRow);
    dialog.SetSummaryRowOffset(float(prefs.GDIRowOffset[summaryRow]));
    dialog.SetSummaryColOffset(float(prefs.GDIColOffset[summaryRow]));
    connect(dialog.bPrint, &QPushButton::clicked, this,
            [this] { runCommand([this] { PrintGdi(); }); });
    runDialog(dialog);
}

void TReturnEntryWindow::fillDialogLabels(TPrintOptionsDlg& dialog, const QString& printerName)
{
    Table& client = ClientRow();
    const auto text = [&client](const char* field) {
        return client.fieldByName(QLatin1String(field)).asString();
    };
    dialog.ShowTarget(printerName, text("Id"), text("Name1"), text("ContactForQuestions"),
                      text("TelephoneForQuestions"));
}

void TReturnEntryWindow::muMainFilePrintSelectedRecordClick()
{
    if (!AskPrintSelected())
        return;
    muMainFilePrintFormsClick();
}

void TReturnEntryWindow::SetLegalPaper(bool legal)
{
    LegalPaper = legal;
}

void TReturnEntryWindow::usePaperFor(int imageCount)
{
    if (!Descriptor().print.legalPaperForPressureSeal)
        return;
    try {
        const int pressureSeal = Descriptor().print.pressureSealImages;
        if (imageCount == pressureSeal && !ctx().prefs.SuppressPrintSet) {
            SetPrinterPaperSize(0);
            SetLegalPaper(true);
        } else if (imageCount != pressureSeal && LegalPaper) {
            SetPrinterPaperSize(1);
            SetLegalPaper(false);
        }
    } catch (const std::exception&) {
        // The copy prints on the paper that is in.
    }
}

void TReturnEntryWindow::PrintGdi()
{
    TGDIDlg* dialog = TGDIDlg::instance();
    if (!dialog || !printJob())
        return;
    shell().clearMessage();
    dialog->ClearMessage();
    // Each press of Print is a job of its own on the printer chosen in the set-up.
    renewPrintJob();
    ConfigurePdfOutput(dialog->IsPDFPrinter(), false, QString(), QString(), false);
    if (dialog->box(CopyBox::Summary)->isChecked()) {
        printTransmittal(*dialog);
        return;
    }
    if (!BeforeCopies(*dialog))
        return;
    printCopies(*dialog);
}

void TReturnEntryWindow::renewPrintJob()
{
    // A job that ended, or failed, takes no more documents.
    GdiPrintJob* job = printJob();
    if (!job || (!job->finished() && !job->failed()))
        return;
    const int index = PrinterList::instance().indexOf(job->printerName());
    if (index < 0 || job->output() == GdiPrintJob::Output::Device)
        return;
    QPageLayout layout;
    if (job->printer())
        layout = job->printer()->pageLayout();
    PrintJobPtr renewed(new GdiPrintJob(index));
    if (renewed->printer())
        renewed->printer()->setPageLayout(layout);
    renewed->askFileName = job->askFileName;
    setPrintJob(std::move(renewed));
}

void TReturnEntryWindow::printTransmittal(TGDIDlg& dialog)
{
    if (!BeforeTransmittal(dialog))
        return;
    dialog.SetMessage(QStringLiteral("Preparing Transmittal ") + Descriptor().transmittal);
    SetHorizontalAdjust(dialog.SummaryColOffset);
    SetVerticalAdjust(dialog.SummaryRowOffset);
    if (LegalPaper) {
        SetPrinterPaperSize(1);
        SetLegalPaper(false);
    }
    bool drawn = false;
    {
        if (!printJob()->beginDocument(windowTitle() + QLatin1Char(' ') + Descriptor().transmittal))
            ShowError(QStringLiteral("The printer could not start Form ") +
                      Descriptor().transmittal);
        const auto printing = begin(Activity::Printing);
        const auto busy = busyDialog(dialog);
        const auto abortOnFailure = qScopeGuard([&job = *printJob()] {
            if (std::uncaught_exceptions() > 0 && job.printing())
                job.abortDocument();
        });
        drawn = PrintGdiTransmittal();
    }
    if (!drawn) {
        printJob()->abortDocument();
        dialog.SetMessage(QStringLiteral("Form ") + Descriptor().transmittal +
                          QStringLiteral(" was not printed: its form image is missing or damaged"));
        return;
    }
    if (!printJob()->finish()) {
        ShowError(QStringLiteral("Form ") + Descriptor().transmittal +
                  QStringLiteral(" did not print:\r\n") +
                  printJob()->errors().join(QStringLiteral("\r\n")));
    }
    dialog.SetMessage(QStringLiteral("Transmittal ") + Descriptor().transmittal +
                      QStringLiteral(" is complete and is now printing"));
}

void TReturnEntryWindow::printCopies(TGDIDlg& dialog)
{
    const TPrintLayout& layout = Descriptor().print;
    SetHorizontalAdjust(dialog.CopyAColOffset);
    SetVerticalAdjust(dialog.CopyARowOffset);
    int remaining = dialog.CopiesSelected();
    // Legal paper serves the pressure-seal copy only: however the job ends, the printer gets
    // back the paper it had, so that nothing printed later comes out on legal.
    const int paperPrinter = PrinterList::instance().printerIndex();
    const int paper =
        paperPrinter >= 0 ? PrinterList::instance().entry(paperPrinter).paperSizeId : 0;
    const auto paperRestore = qScopeGuard([this, paperPrinter, paper] {
        if (!LegalPaper)
            return;
        if (paperPrinter >= 0 && paperPrinter < PrinterList::instance().count())
            PrinterList::instance().entry(paperPrinter).paperSizeId = paper;
        SetLegalPaper(false);
    });
    ScopedCursor working(Qt::BusyCursor);
    const auto printing = begin(Activity::Printing);
    const auto busy = busyDialog(dialog);
    QList<qint64> toMark;   // the returns of the last copy, marked when the job has ended
    QStringList copiesDone; // copies that printed
    QStringList skipped;    // copies left out for a missing form image
    int printed = 0;
    while (remaining > 0) {
        dialog.NextCopy();
        if (dialog.Aborted)
            throw EAbort();
        const QString label = dialog.CopyLabel;
        const QStringList formIds = dialog.FormIds;
        dialog.SetMessage(QStringLiteral("Printing copy ") + label);
        usePaperFor(int(formIds.size()));
        if (!printJob()->beginDocument(windowTitle() + QStringLiteral(" (") + label +
                                       QStringLiteral(")")))
            ShowError(QStringLiteral("The printer could not start copy ") + label +
                      QLatin1Char('.'));

        const auto cleanup = qScopeGuard([this] {
            if (std::uncaught_exceptions() > 0 && printJob() && printJob()->printing())
                printJob()->abortDocument();
            while (txForm().controlsDisabled())
                txForm().enableControls();
            try {
                txForm().cancel();
            } catch (const std::exception&) {
            }
        });
        txForm().disableControls();
        int slot = 0;
        int batch = 0;
        printed = 0;
        bool imageMissing = false;
        const QString selectedReturn = selectedBookmark();
        dialog.SetMeterTotal(selectedReturn.isEmpty() ? txForm().recordCount() : 1);
        if (selectedReturn.isEmpty() || !txForm().gotoBookmark(selectedReturn))
            txForm().first();
        QList<qint64> copyReturns;
        while (!txForm().eof() && !imageMissing) {
            QApplication::processEvents();
            if (dialog.Aborted)
                throw EAbort();
            dialog.StepMeter();
            const qint64 counter = txForm().fieldByName(QStringLiteral("Counter")).asInteger();
            if (dialog.IsRecordSelected(int(counter)) &&
                !txForm().fieldByName(QStringLiteral("Printed")).asBool() &&
                !txForm().fieldByName(QStringLiteral("Void")).asBool() && PrintsReturn()) {
                PrepareReturnForPrint();
                if (formIds.isEmpty()) {
                    if (printed > 0 && slot == 0)
                        printJob()->newPage();
                    PrintGdiReturn(slot);
                    slot = (slot + 1) % layout.formsPerPage;
                    ++printed;
                } else {
                    if (!dialog.PdfNamingField.isEmpty())
                        ConfigurePdfOutput(dialog.IsPDFPrinter(), dialog.PerRecipientPdf,
                                           txForm().fieldByName(dialog.PdfNamingField).asString(),
                                           dialog.PdfOutputFolder, dialog.CombinePdfs);
                    if (printed > 0 && slot == 0 && !dialog.PerRecipientPdf) {
                        if (ctx().prefs.NewJobPerPage &&
                            ++batch >= std::max<qint64>(1, ctx().prefs.BatchSize)) {
                            printJob()->endDocument();
                            batch = 0;
                            dialog.WaitBetweenBatches();
                            usePaperFor(int(formIds.size()));
                            if (dialog.Aborted)
                                throw EAbort();
                            if (!printJob()->beginDocument(windowTitle() + QStringLiteral(" (") +
                                                           label + QStringLiteral(")")))
                                ShowError(QStringLiteral("The printer could not start copy ") +
                                          label + QLatin1Char('.'));
                        } else {
                            printJob()->newPage();
                        }
                    }
                    if (!PlaceImages(formIds, slot)) {
                        imageMissing = true;
                        break;
                    }
                    ++printed;
                    slot %= layout.formsPerPage;
                }
                copyReturns << counter;
            }
            if (!selectedReturn.isEmpty())
                break;
            txForm().next();
        }
        dialog.CopyDone();
        if (!imageMissing && printed > 0)
            FinishCopy(formIds, slot);
        if (imageMissing) {
            // A missing image never prints the one loaded before: the copy is left out.
            printJob()->abortDocument();
            skipped << label;
            printed = 0;
            copyReturns.clear();
        } else if (printed > 0) {
            printJob()->endDocument();
        } else if (printJob()->printing()) {
            printJob()->abortDocument();
        }
        if (!imageMissing && printed > 0) {
            toMark = copyReturns; // the last copy that printed marks its returns
            copiesDone << label;
        }
        remaining = imageMissing  ? dialog.CopiesSelected()
                    : printed > 0 ? dialog.CopiesSelected()
                                  : 0;
    }

    const bool ended = printJob()->finish();
    Sound::play(Sound::Kind::Default);
    if (!ended) {
        dialog.SetMessage(QStringLiteral("The job did not print"));
        ShowErrorDialog(QStringLiteral("The print job did not end well; no return was marked "
                                       "as printed.\r\n\r\n") +
                        printJob()->errors().join(QStringLiteral("\r\n")));
        return;
    }
    if (!skipped.isEmpty()) {
        // A skipped copy is still to be printed for these returns: none is marked.
        const QString none = QStringLiteral("none");
        dialog.SetMessage(
            QStringLiteral("Copies printed: %1; skipped: %2")
                .arg(copiesDone.isEmpty() ? none : copiesDone.join(QStringLiteral(", ")),
                     skipped.join(QStringLiteral(", "))));
        ShowInfoAt(
            QStringLiteral("Copy ") + skipped.join(QStringLiteral(", ")) +
            QStringLiteral(" was not printed: its form image is missing or damaged.\r\n\r\nCopies "
                           "printed: ") +
            (copiesDone.isEmpty() ? none : copiesDone.join(QStringLiteral(", "))) +
            QStringLiteral(".\r\nNo return was marked as printed."));
        return;
    }
    dialog.SetMessage(printed > 0 ? FormatText(LoadStr(1039), {printed}) : LoadStr(1038));
    if (dialog.chMarkPrinted->isChecked() && !toMark.isEmpty()) {
        try {
            MarkPrinted(toMark);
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

bool TReturnEntryWindow::PlayReturnImage(const QByteArray& image, const QRectF& target)
{
    return PlayFormImage(image, target, [this](const EmfTextItem& item) {
        return FormImageText(
            item, [this](const QString& token, QString& value) { return FormToken(token, value); });
    });
}

bool TReturnEntryWindow::PlaceImages(const QStringList& formIds, int& slot)
{
    const TPrintLayout& layout = Descriptor().print;
    const double pitch = 11.0 / layout.formsPerPage;
    const PrinterMetrics& metrics = printerMetrics();
    TQYDM* dm = dataModule();
    const auto place = [&](const QString& formId, const TImagePlace& at, double top) {
        QByteArray image;
        if (!dm || !dm->LoadFormImage(formId, image))
            return false;
        const int width = int(metrics.logPixelsX * at.width);
        const int height = int(metrics.logPixelsY * at.height);
        const int left = int(metrics.logPixelsX * at.left) - metrics.physicalOffsetX;
        const int y = int(metrics.logPixelsY * top) - metrics.physicalOffsetY;
        const QRect clip = printJob()->clipRect();
        const int right = std::min(left + width, clip.x() + clip.width());
        const int bottom = std::min(y + height, clip.y() + clip.height());
        return PlayReturnImage(image, QRectF(left, y, right - left, bottom - y));
    };
    if (formIds.size() == Descriptor().print.pressureSealImages) {
        for (int i = 0; i < 3; ++i)
            if (!place(formIds.at(i), layout.pressureSeal[i], layout.pressureSeal[i].top))
                return false;
        slot = layout.formsPerPage;
        return true;
    }
    if (!place(formIds.at(0), layout.firstImage, pitch * slot + layout.firstImage.top))
        return false;
    ++slot;
    if (formIds.size() > 1) {
        if (QPainter* painter = printJob()->painter()) {
            painter->save();
            painter->setPen(QPen(Qt::black, std::max(1, metrics.logPixelsY / 150), Qt::DotLine));
            const int y = int(metrics.logPixelsY * layout.tearLine) - metrics.physicalOffsetY;
            const int left =
                int(metrics.logPixelsX * layout.secondImage.left) - metrics.physicalOffsetX;
            painter->drawLine(left, y, left + int(metrics.logPixelsX * layout.secondImage.width),
                              y);
            painter->restore();
        }
        if (!place(formIds.at(1), layout.secondImage, pitch * slot + layout.secondImage.top))
            return false;
        slot = layout.formsPerPage;
    }
    return true;
}

void TReturnEntryWindow::MarkPrinted(const QList<qint64>& counters)
{
    // Only a job that ended marks its returns, all of them or none (one transaction).
    TQYDM* dm = dataModule();
    if (!dm)
        return;
    const auto printing = begin(Activity::Printing);
    const auto done =
        qScopeGuard([this, dm, order = txForm().indexName(), bookmark = txForm().bookmark()] {
            try {
                txForm().cancel();
                dm->Rollback();
                txForm().setIndexName(order);
                txForm().gotoBookmark(bookmark);
            } catch (const std::exception&) {
                // The window shows the table in its order again at the next refresh.
            }
        });
    dm->StartTransaction();
    txForm().setIndexName(QStringLiteral("IX_DEFAULT"));
    for (qint64 counter : counters) {
        if (!txForm().findKey({counter}))
            continue;
        txForm().edit();
        txForm().fieldByName(QStringLiteral("Printed")).setAsBool(true);
        txForm().post();
    }
    dm->Commit();
}

void TReturnEntryWindow::MarkPrintedAfterJob(const QList<qint64>& counters,
                                             const std::function<void(const QString&)>& say)
{
    if (counters.isEmpty())
        return;
    try {
        MarkPrinted(counters);
    } catch (const EAbort&) {
        say(QStringLiteral("No return was marked as printed"));
        throw;
    } catch (const std::exception& error) {
        say(QStringLiteral("No return was marked as printed"));
        ShowError(QStringLiteral("The returns were printed, but none was marked as printed:"
                                 "\r\n\r\n") +
                  QString::fromUtf8(error.what()));
    }
}

bool TReturnEntryWindow::PrintGdiTransmittal()
{
    return false;
}

void TReturnEntryWindow::PrintGdiReturn(int) {}

bool TReturnEntryWindow::FormToken(const QString& token, QString& value)
{
    return CommonFormToken(token, value);
}

void TReturnEntryWindow::PrepareReturnForPrint()
{
    BuildRecipientAddress(false, false);
}

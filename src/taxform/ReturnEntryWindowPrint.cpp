// What the print commands ask of an entry window: the dialogs' labels, a return's images played
// with its tokens, the returns marked as printed, and the print routines a family replaces.
#include "ReturnEntryWindow.h"
#include "commands/ReturnGdiPrintCommand.h"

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

void TReturnEntryWindow::muMainFilePrintFormsClick()
{
    // Builds a GDI print command over this window and runs its forms print.
    TReturnGdiPrintCommand(*this).printForms();
}

void TReturnEntryWindow::fillDialogLabels(TPrintOptionsDlg& dialog, const QString& printerName)
{
    Table& client = ClientRow();
    const auto text = [&client](const char* field) {
        return client.fieldByName(QLatin1String(field)).asString();
    };
    // The dialog shows the printer name with the client row's Id, Name1, contact and telephone
    // fields.
    dialog.ShowTarget(printerName, text("Id"), text("Name1"), text("ContactForQuestions"),
                      text("TelephoneForQuestions"));
}

void TReturnEntryWindow::muMainFilePrintSelectedRecordClick()
{
    // Goes ahead only when AskPrintSelected agrees, then takes the same path as Print Forms.
    if (!AskPrintSelected())
        return;
    muMainFilePrintFormsClick();
}

void TReturnEntryWindow::SetLegalPaper(bool legal)
{
    LegalPaper = legal;
}

bool TReturnEntryWindow::PlayReturnImage(const QByteArray& image, const QRectF& target)
{
    // Each text item of the image is filled through FormToken. While m_blankImage is set, every
    // token resolves to empty text and counts as resolved, so the form prints without data.
    return PlayFormImage(image, target, [this](const EmfTextItem& item) {
        return FormImageText(item, [this](const QString& token, QString& value) {
            if (!m_blankImage)
                return FormToken(token, value);
            value.clear();
            return true;
        });
    });
}

bool TReturnEntryWindow::PlaySheet(const TImageSheet& sheet, const QStringList& formIds, int slot)
{
    TQYDM* dm = dataModule();
    GdiPrintJob* job = printJob();
    // Without a data module or a running job nothing is drawn and false is returned.
    if (!dm || !job)
        return false;
    const PrinterMetrics& metrics = printerMetrics();
    // The shift preferences are read as 32nds, so a PSLOffset of 16 gives a left shift of 0.5.
    const TSheetDevice device{.dotsPerInchX = metrics.logPixelsX,
                              .dotsPerInchY = metrics.logPixelsY,
                              .offsetX = metrics.physicalOffsetX,
                              .offsetY = metrics.physicalOffsetY,
                              .clip = job->clipRect(),
                              .leftShift = ctx().prefs.PSLOffset / 32.0,
                              .rightShift = ctx().prefs.PSROffset / 32.0};
    for (const TPlacedImage& placed : PlaceSheet(sheet, int(formIds.size()), slot,
                                                 Descriptor().print.imageSlotsPerPage(), device)) {
        if (QPainter* painter = job->painter(); painter && !placed.cutLine.isNull()) {
            painter->save();
            // The cut line is a dotted pen of width logPixelsY/150, at least 1. For example, 600
            // dpi gives 4 and 100 dpi gives 1.
            painter->setPen(QPen(Qt::black, std::max(1, metrics.logPixelsY / 150), Qt::DotLine));
            painter->drawLine(placed.cutLine);
            painter->restore();
        }
        QByteArray image;
        // A missing image stops the sheet with false, and images already played stay on the page.
        if (!dm->LoadFormImage(formIds.at(placed.image), image))
            return false;
        // Marks only this image as flagged; the guard clears the flag even when playing fails.
        m_imageFlag = placed.flagged;
        const auto flagOff = qScopeGuard([this] { m_imageFlag = false; });
        if (!PlayReturnImage(image, QRectF(placed.target)))
            return false;
    }
    return true;
}

namespace {

// The sheet of the copy now printing.
const TImageSheet* copySheet(const TPrintLayout& layout, const QStringList& formIds)
{
    const TGDIDlg* dialog = TGDIDlg::instance();
    // Without a print dialog instance, four-up counts as off.
    return SheetFor(layout.sheets, int(formIds.size()), dialog && dialog->FourUpActive);
}

} // namespace

bool TReturnEntryWindow::PlaceImages(const QStringList& formIds, int& slot)
{
    const TPrintLayout& layout = Descriptor().print;
    const TImageSheet* sheet = copySheet(layout, formIds);
    if (!sheet || !PlaySheet(*sheet, formIds, slot))
        return false;
    // The slot advances only after the whole sheet played.
    slot = SheetNextSlot(*sheet, slot, layout.imageSlotsPerPage());
    return true;
}

void TReturnEntryWindow::FinishCopy(const QStringList& formIds, int slot)
{
    const TPrintLayout& layout = Descriptor().print;
    const TImageSheet* sheet = copySheet(layout, formIds);
    // Blank filling applies only when the sheet asks for it and the page has already been started.
    if (!sheet || !sheet->blankToPageEnd || slot == 0)
        return;
    m_blankImage = true;
    const auto blankOff = qScopeGuard([this] { m_blankImage = false; });
    // Plays the sheet with blanked tokens into each remaining slot. For example, with 4 slots per
    // page and slot 1, slots 1 to 3 are played blank. Their results are ignored.
    for (int rest = slot; rest < layout.imageSlotsPerPage(); ++rest)
        PlaySheet(*sheet, formIds, rest);
}

void TReturnEntryWindow::MarkPrinted(const QList<qint64>& counters)
{
    // Only a job that ended marks its returns, all of them or none (one transaction).
    TQYDM* dm = dataModule();
    if (!dm)
        return;
    const auto printing = begin(Activity::Printing);
    // The order and bookmark are captured before the switch to IX_DEFAULT. The guard runs on every
    // exit, so a failure partway through the loop is cancelled and rolled back, and the window
    // returns to its order and position.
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
        // Counters no longer in the table are skipped.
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
    // An empty list opens no transaction.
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
    // Returns false and prints no transmittal.
    return false;
}

// Prints nothing for any return.
void TReturnEntryWindow::PrintGdiReturn(int) {}

bool TReturnEntryWindow::FormToken(const QString& token, QString& value)
{
    return CommonFormToken(token, value);
}

void TReturnEntryWindow::PrepareReturnForPrint()
{
    // Builds the recipient address, leaving the apartment out when NoApartmentInPrint says so.
    BuildRecipientAddress(NoApartmentInPrint(), false);
}

bool TReturnEntryWindow::NoApartmentInPrint() const
{
    // A type that names nothing suppressing the apartment always keeps it. Otherwise
    // ApartmentSuppressed decides from the type's traits and the client row.
    if (Descriptor().traits.apartmentSuppressedBy.isEmpty())
        return false;
    Table& client = ClientRow();
    return ApartmentSuppressed(Descriptor().traits, &client);
}

TReturnEntryWindow::TLaserPageShape TReturnEntryWindow::LaserPageShape(const TLaserDlg&) const
{
    // A default-constructed page shape, whatever dialog is passed.
    return {};
}

QString TReturnEntryWindow::DotMatrixProgressName()
{
    // The progress display names the current return by its Name1 field.
    return FieldText(&txForm(), QStringLiteral("Name1"));
}

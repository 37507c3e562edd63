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
    TReturnGdiPrintCommand(*this).printForms();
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

TReturnEntryWindow::TLaserPageShape TReturnEntryWindow::LaserPageShape(const TLaserDlg&) const
{
    return {};
}

QString TReturnEntryWindow::DotMatrixProgressName()
{
    return FieldText(&txForm(), QStringLiteral("Name1"));
}

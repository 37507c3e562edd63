// The W-2c window's parts of the GDI print routine: every printer kind prints from the form
// images, one W-2c a sheet in three bands, and Form W-3c from the totals of the W-2cs marked for
// it with the answers of "W-3c Additional Information".
#include "W2cWindow.h"

#include "W3cOptionsDialog.h"
#include "common/DialogRunner.h"
#include "core/AppContext.h"
#include "datastore/DataModule.h"
#include "print/GdiPrintJob.h"
#include "print/PrintFormsDialog.h"

#include <QScopeGuard>
#include <algorithm>

// Holds pointers to the window's current return row, client row and W-3c totals, so a context is
// only good while the window and those rows live. Without a data module the filer block is left
// empty.
TW2cPrintContext TW2cWindow::printContext()
{
    TW2cPrintContext context;
    context.row = &txForm();
    context.client = &ClientRow();
    if (TQYDM* dm = dataModule()) {
        const TClientAddressRecord& filer = dm->FilerAddress;
        // Blank filer lines are left out, so the printed block has no gaps.
        for (const QString& line :
             {filer.Line1, filer.Line2, filer.Line3, filer.Line4, filer.Line5})
            if (!line.trimmed().isEmpty())
                context.filerLines << line;
    }
    const TGDIDlg* dialog = TGDIDlg::instance();
    // Without a print dialog instance the TIN is printed in full.
    context.truncateTin = dialog && dialog->TruncateTIN();
    context.suppressDashes = ctx().prefs.SuppressDashes;
    context.totals = &m_w3c;
    context.items = m_w3cItems;
    return context;
}

bool TW2cWindow::FormToken(const QString& token, QString& value)
{
    // A fresh context is built for every token, so each lookup sees the row and totals as they
    // stand. m_w3cTokens picks the W-3c set while the transmittal prints and the W-2c set
    // otherwise.
    const TW2cPrintContext context = printContext();
    return m_w3cTokens ? TW2cTokens::w3cToken(token, context, value)
                       : TW2cTokens::w2cToken(token, context, value);
}

bool TW2cWindow::BeforeCopies(TGDIDlg&)
{
    // The copies always start on W-2c tokens.
    m_w3cTokens = false;
    return true;
}

void TW2cWindow::PrepareReturnForPrint()
{
    // The W-2c's boxes are its own fields; the employer block was filled with the dialog.
}

// Needs exactly three form ids, one for each band: a 0.25 in top, a 9.3333 in body and a bottom of
// 0.6667 in for copy A (first id W2CATOPM) or 0.4167 in otherwise. Copy A starts 0.25 in down and
// ends near 10.5 in; other copies start at 0.75 in and end near 10.75 in. The last band is cut at
// the clip rectangle's bottom.
bool TW2cWindow::PlaceImages(const QStringList& formIds, int& slot)
{
    if (formIds.size() != 3)
        return false;
    const bool copyA = formIds.first() == QLatin1String("W2CATOPM");
    const double heights[3] = {0.25, 9.3333333, copyA ? 0.666666 : 0.416666};
    const PrinterMetrics& metrics = printerMetrics();
    TQYDM* dm = dataModule();
    GdiPrintJob* job = printJob();
    if (!dm || !job)
        return false;
    const QRect clip = job->clipRect();
    // Inches become device pixels less the printer's physical offset. At 600 dpi with an offset of
    // 100, left is 300 - 100 = 200 and width is 4500.
    const int left = int(0.5 * metrics.logPixelsX) - metrics.physicalOffsetX;
    const int width = int(7.5 * metrics.logPixelsX);
    double top = copyA ? 0.25 : 0.75;
    for (int i = 0; i < 3; ++i) {
        QByteArray image;
        // A failed image load or play stops the form at once with false.
        if (!dm->LoadFormImage(formIds.at(i), image))
            return false;
        const int y = int(top * metrics.logPixelsY) - metrics.physicalOffsetY;
        int bottom = int((top + heights[i]) * metrics.logPixelsY) - metrics.physicalOffsetY;
        if (i == 2)
            bottom = std::min(bottom, clip.y() + clip.height());
        if (!PlayReturnImage(image, QRectF(left, y, width, bottom - y)))
            return false;
        top += heights[i];
    }
    // slot is set to the descriptor's forms per page instead of being advanced by one.
    slot = Descriptor().print.formsPerPage;
    return true;
}

bool TW2cWindow::BeforeTransmittal(TGDIDlg& dialog)
{
    // The states are loaded before the dialog runs. Cancel returns false, and no totals are
    // computed.
    m_w3cOptions->SetReportingStates(ReportingStates());
    if (runDialog(*m_w3cOptions) != QDialog::Accepted)
        return false;
    dialog.SetMessage(QStringLiteral("Preparing W-3c"));
    try {
        // An exception from the totals leaves a "not printed" message on the dialog and still
        // reaches the caller.
        ComputeW3cTotals(m_w3cOptions->ReportingState());
    } catch (...) {
        dialog.SetMessage(QStringLiteral("Form W-3c has not been printed"));
        throw;
    }
    // The items are taken after the totals, from the dialog's widgets as accepted, which done()
    // has already saved.
    const TfmW3COptions& options = *m_w3cOptions;
    m_w3cItems.stateIdCaption = options.StateIdCaption();
    m_w3cItems.incorrectEIN = options.IncorrectEIN();
    m_w3cItems.incorrectEstablishment = options.IncorrectEstablishment();
    m_w3cItems.decreases1 = options.Decreases(1);
    m_w3cItems.decreases2 = options.Decreases(2);
    m_w3cItems.adjustment = options.Adjustment();
    m_w3cItems.dateFiled = options.DateFiled();
    m_w3cItems.previousSickPayTax = options.PreviousSickPayTax();
    m_w3cItems.correctedSickPayTax = options.CorrectedSickPayTax();
    return true;
}

bool TW2cWindow::PrintGdiTransmittal()
{
    const TGDIDlg* dialog = TGDIDlg::instance();
    // Uses only the first id of the Summary copy. The result is false when there is no dialog, no
    // id, no data module or job, or the image fails to load.
    const QStringList formIds =
        dialog ? FormIdList(dialog->FormIdsOf(CopyBox::Summary)) : QStringList();
    TQYDM* dm = dataModule();
    GdiPrintJob* job = printJob();
    QByteArray image;
    if (formIds.isEmpty() || !dm || !job || !dm->LoadFormImage(formIds.first(), image))
        return false;
    m_w3cTokens = true;
    // The guard turns W-3c tokens off on every way out, including an exception from
    // PlayReturnImage.
    const auto tokensOff = qScopeGuard([this] { m_w3cTokens = false; });
    const PrinterMetrics& metrics = printerMetrics();
    const QRect clip = job->clipRect();
    const int left = int(0.5 * metrics.logPixelsX) - metrics.physicalOffsetX;
    const int top = int(0.5 * metrics.logPixelsY) - metrics.physicalOffsetY;
    // A 7.5 by 10 in page area at a 0.5 in margin, with its right and bottom edges cut to the clip
    // rectangle.
    const int right = std::min(left + int(7.5 * metrics.logPixelsX), clip.x() + clip.width());
    const int bottom = std::min(top + int(10 * metrics.logPixelsY), clip.y() + clip.height());
    return PlayReturnImage(image, QRectF(left, top, right - left, bottom - top));
}

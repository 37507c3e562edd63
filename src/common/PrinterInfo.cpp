/*
 * Reads and changes the selected printer of the shared PrinterList. GetPrinterInfo selects the
 * named printer and copies that entry into a TPrinterInfo. SetPrinterPaperSize changes the paper
 * of whichever printer is selected at the time.
 */
#include "PrinterInfo.h"

#include "core/FileHelpers.h"
#include "core/UserError.h"
#include "platform/LastError.h"
#include "platform/PrinterList.h"

#include <QPageSize>

void GetPrinterInfo(const QString& printerName, TPrinterInfo& info)
{
    PrinterList& printers = PrinterList::instance();
    const int found = printers.indexOf(printerName);
    printers.setPrinterIndex(found);
    // The index is read back from the list rather than taken from indexOf, so info describes the
    // printer the list actually selected.
    const int index = printers.printerIndex();
    if (index < 0) {
        LastError::set(LastError::InvalidPrinterName, QString());
        ShowError(SystemErrorText() + QStringLiteral(" (ZORV.GetPrinterInfo)"));
    }
    const PrinterEntry& entry = printers.entry(index);
    // Resetting first keeps values from an earlier call out of info.
    info = TPrinterInfo();
    info.PrinterIndex = index;
    info.ServerName = entry.server;
    info.ShareName = entry.share;
    info.Comment = entry.comment;
    info.Location = entry.location;
    info.PrinterName = entry.name;
    info.DriverName = entry.driver;
    info.PortName = entry.port;
    // On any platform other than WINNT, the location reported is the comment.
    if (GetPlatformName() != QLatin1String("WINNT"))
        info.Location = info.Comment;
    // An empty server name is reported as "LOCAL".
    if (info.ServerName.isEmpty())
        info.ServerName = QStringLiteral("LOCAL");
    info.IsDefault = entry.isDefault;
    info.IsShared = entry.isShared;
    info.IsQueued = entry.isQueued;
    info.IsDirect = entry.isDirect;
}

QString GetCurrentPrinterName()
{
    try {
        return PrinterList::instance().currentName();
    } catch (...) {
        return QString();
    }
}

void SetPrinterPaperSize(int kind)
{
    if (kind != 0 && kind != 1)
        return;
    PrinterList& printers = PrinterList::instance();
    const int index = printers.printerIndex();
    if (index < 0)
        return;
    // Kind 0 stores Legal and kind 1 stores Letter in the selected entry.
    printers.entry(index).paperSizeId = kind == 0 ? QPageSize::Legal : QPageSize::Letter;
    printers.setPrinterIndex(index);
}

#pragma once

#include <QString>

// What the printing code needs to know about a printer before it prints.
struct TPrinterInfo
{
    int PrinterIndex = -1;
    QString ServerName;
    QString ShareName;
    QString Comment;
    QString Location;
    QString PrinterName;
    QString DriverName;
    QString PortName;
    bool IsDefault = false;
    bool IsShared = false;
    bool IsQueued = false;
    bool IsDirect = false;
};

// Selects the printer (letter case ignored; not found: the default printer) and fills info.
// Ends the command through ShowError when there is no printer to open.
void GetPrinterInfo(const QString& printerName, TPrinterInfo& info);
QString GetCurrentPrinterName();
// 0 legal, 1 letter; any other kind changes nothing.
void SetPrinterPaperSize(int kind);

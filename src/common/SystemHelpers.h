#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

class QWidget;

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

// The name of the operating platform the printing code asks about ("WINNT" family here).
QString GetPlatformName();

// Selects the printer (letter case ignored; not found: the default printer) and fills info.
// Ends the command through ShowError when there is no printer to open.
void GetPrinterInfo(const QString& printerName, TPrinterInfo& info);
QString GetCurrentPrinterName();
// 0 legal, 1 letter; any other kind changes nothing.
void SetPrinterPaperSize(int kind);

QString GetWindowsUserName();
bool IsValidFileName(const QString& name);
bool EnsureFolder(const QString& folder);
QString ReadFileHead(const QString& fileName, int n);

void SetControlsLocked(QWidget* parent, bool locked);

// The keyboard conveniences of the entry windows. The decision is a plain function; the filter
// below applies it to a window's key presses.
enum class EntryKeyAction { None, EatAndMoveNext, MoveNextAfterKey };
// Tag 65535 (the widget property "Tag") marks the edits that advance when full.
EntryKeyAction HandleEnterAndAutoTab(QWidget* form, QChar& key, bool enterAsTab, bool autoAdvance);
void SetEditsAutoSelect(QWidget* form, bool value);

class EntryKeyFilter : public QObject
{
    Q_OBJECT
public:
    // The settings are read at each key press, so that a change of preferences applies at once.
    EntryKeyFilter(QWidget* form, std::function<bool()> enterAsTab,
                   std::function<bool()> autoAdvance);
    ~EntryKeyFilter() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_form;
    std::function<bool()> m_enterAsTab;
    std::function<bool()> m_autoAdvance;
};

// Where the pointer goes when it lies over an edit being typed in: the right edge of the edit at
// half its height; nothing when the pointer is elsewhere.
std::optional<QPoint> PointerOffEditTarget(const QRect& editOnScreen, const QPoint& pointer);
void MovePointerOffEdit(QWidget* control);
void MovePointerTo(QWidget* control, int x, int y);

constexpr int AutoAdvanceTag = 65535;

#pragma once

#include "AcceptedPasswords.h"
#include "Preferences.h"

#include <QPoint>
#include <QString>
#include <QStringList>

// The program's fixed folders, below the program folder.
struct AppFolders
{
    QString AppFolder;
    QString DataFolder;      // 2010DATA
    QString BackupFolder;    // BACKUP
    QString PdfFolder;       // PDF
    QString ExportFolder;    // EXPORT
    QString PMailFolder;     // PMAIL
    QString TempFolder;      // TEMP
    QString UserGuideFolder; // USERGUIDE
    QString ResourcesFolder; // RESOURCES
    QString IrsFolder;       // IRS
    QString SsaW2Folder;     // SSA_W2
    QString SsaW2cFolder;    // SSA_W2C
    QString BulkTinFolder;   // BULK_TIN
    QString SchemaFolder;    // SCHEMA/2010: the sample text-import files, where imports start

    static AppFolders under(const QString& appFolder);
    // Every folder of the set but AppFolder, in the order they are made.
    QStringList folderSet() const;
};

// What lower layers ask of the main window: the timer, notices, the settings.
class ShellServices
{
public:
    virtual ~ShellServices() = default;
    virtual void startTimer() {}
    virtual void stopTimer() {}
    virtual void showBalloon(const QString& title, const QString& text) {}
    // The balloon of a long run, shown when the run has at least `threshold` items.
    virtual void showProgressBalloon(const QString& title, const QString& text, int threshold,
                                     int count)
    {
        if (count >= threshold)
            showBalloon(title, text);
    }
    virtual void setMessage(const QString& text) {}
    virtual void clearMessage() {}
    // A fill colour for the Messages pane (red for warnings), given as 0xRRGGBB.
    virtual void setMessageColor(unsigned rgb) {}
    virtual void saveSettings(const QString& group) {}
    // The folder that the main window's Explore command opens next.
    virtual void setExploreFolder(const QString& folder) {}
    // The main window's meter of a long run: shown from nothing over `total` items, shown at
    // `completed` of `total`, one item on, and hidden.
    virtual void startMeter(int total) {}
    virtual void moveMeter(int completed, int total) {}
    virtual void stepMeter() {}
    virtual void hideMeter() {}
    // Pops up the main window's Forms menu at the point of the screen, without waiting for it.
    virtual void popupFormsMenu(const QPoint& globalPos) {}
    // Services that say nothing, for a window that outlives its shell.
    static ShellServices& silent();
};

// The postage-indicia lines printed on the forms, and the Intelligent Mail barcode identifiers.
struct TIndiciaRecord
{
    QString Line1, Line2, Line3, Line4, Line5;
};
struct TIndiciaIMBIds
{
    QString BarcodeId;
    QString ServiceTypeId;
    QString MailerId;
};

// What the shell asks of the data module; absent until the data module is connected.
class DataModuleServices
{
public:
    virtual ~DataModuleServices() = default;
    virtual bool isConnected() const = 0;
    virtual int countLoggedUsers() = 0;
    // Removes this station's session row.
    virtual void endSession() = 0;
    virtual void closeYearDatabases() = 0;
};

// The run-time state of the program: folders, settings, session and active client.
// Tests build a fresh one with reset().
class AppContext
{
public:
    static AppContext& instance();
    // A fresh context for the program folder (ProgramFolder::path() when empty).
    static void reset(const QString& appFolder = QString());

    AppFolders folders;
    Preferences prefs;
    QString CurrentDatabaseFile;
    QString PriorYearDatabaseFile;
    QString SessionGuid;
    QString LastSessionGuid;
    QString UserName;
    QString CurrentClientId;

    // Not owned; nullptr while no data module is connected.
    DataModuleServices* dataModule = nullptr;
    bool BackupDoneThisRun = false;
    TIndiciaRecord IndiciaLines;
    TIndiciaIMBIds IndiciaIMBIds;
    // The laser soft fonts are still to be sent to the printer.
    bool SoftFontsPending = true;
    AcceptedPasswords acceptedPasswords;

    ShellServices& shell();
    // Not owned; nullptr restores the silent default.
    void setShell(ShellServices* services);

    // The tax year, from the last four characters of the year name.
    static QString yearName() { return QStringLiteral("QY2010"); }
    static QString taxYear() { return yearName().right(4); }
    static QString priorYearName() { return QStringLiteral("QY2009"); }

private:
    ShellServices* m_shell = nullptr;
};

inline AppContext& ctx()
{
    return AppContext::instance();
}

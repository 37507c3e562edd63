#pragma once

#include <QString>
#include <array>
#include <optional>

class AppContext;

// Colours are kept as the registry stores them: 0x00BBGGRR, or a system colour with the top bit.
constexpr qint64 clWindowColor = -2147483643; // the system's window colour
constexpr qint64 clAquaColor = 0xFFFF00;

// The user's preferences, one member per registry value, named after the value.
struct Preferences
{
    // Desktop
    bool EnterIsTab = true;
    bool TaskBarMessage8X6 = false;
    bool SSAApproved = true;
    bool SuppressDashes = false;
    bool TruncateSSN = false;
    bool RealTimeMode = true;
    bool DupTINAlert = false;
    bool AutoSelect = true;
    bool ConfirmDeletes = true;
    bool CapitalizeFirst = true;
    bool RepeatCSZ = false;
    bool SuppressZero = true;
    bool AutoMaticReturn = false;
    bool ImpliedDecimal = false;
    bool AutoInsert = true;
    bool Background = true;
    bool BackupReminder = true;
    bool FormsDivision2010 = true;
    bool CheckForUpdates = false;
    // Hints
    bool HintsEnabled = true;
    qint64 HintShape = 0;
    qint64 HintCorner = 3;
    qint64 HintShowDelay = 1;
    qint64 HintHideDelay = 30;
    qint64 HintBColor = clWindowColor;
    QString HintFontName = QStringLiteral("MS Sans Serif");
    qint64 HintFontSize = 8;
    qint64 HintFontColor = 0;
    qint64 HintFontStyle = 0; // 1 strike-out, 2 underline, 4 italic, 8 bold
    // FocusColors
    qint64 FocusBGColor = clAquaColor;
    qint64 FocusFGColor = 0;
    bool FocusActive = true;
    // Printer
    QString ConfigLGD = QStringLiteral("G");
    bool AdjustClipping = true;
    bool NewJobPerPage = false;
    qint64 BatchSize = 1;
    qint64 VReg = 0;
    qint64 W2Width = 1;
    qint64 W2Offset = 3;
    double PSLOffset = 0; // inches; stored as 1/32 inch
    double PSROffset = 0;
    QString DotReport;
    QString DotForm;
    QString GDIReport;
    QString GDIForm;
    QString LaserReport;
    QString LaserForm;
    bool AutoRelease = true;
    bool SuppressPrintSet = false;
    bool SuppressPrintDlg = false;
    bool AutoDownload = true;
    qint64 TimeDelay = 10;
    // Per-form print offsets by form-type index: PCL rows and columns, GDI rows and columns.
    std::array<double, 30> RowOffset{};
    std::array<double, 30> ColOffset{};
    std::array<double, 30> GDIRowOffset{};
    std::array<double, 30> GDIColOffset{};
    // Program paths
    QString AccuwagePath;
    QString AccuW2CPath;
    QString RowlinkPath;
    // Folders (group Import)
    QString DOSDirectory;
    QString TextDirectory;
    QString IRSTAXDirectory;
    QString BackupDirectory;
    QString ClientBackupDirectory;
    QString PDFOutputFolder;
    // The maker's web site (update check, downloads, ordering pages).
    QString MakerWebSite = QStringLiteral("https://www.quillary.com/");
    // The maker's service-pack download folder: the year folder and "QY/SP/setup.exe" follow.
    QString ServicePackSite = QStringLiteral("https://www.quillary.com/downloads/");
    // The maker's technical support address.
    QString SupportEMail = QStringLiteral("support@quillary.com");
    // The USPS Rapid Information Bulletin Board System, opened from the postal preferences.
    QString RibbsWebSite = QStringLiteral("https://ribbs.usps.gov/");
    // Pages of public sites that the Help menu opens (their paths are fixed).
    QString AdobeWebSite = QStringLiteral("https://www.adobe.com/");
    QString UspsWebSite = QStringLiteral("https://tools.usps.com/");
    QString FacebookPage = QStringLiteral("https://www.facebook.com/quillary");
    // The maker's support line, quoted in the messages that send the user to support.
    QString SupportTelephone = QStringLiteral("1-800-555-0199");
    // The password of archives mailed to the outsourcing services, and the one password that is
    // never asked for.
    QString DatabasePassword = QStringLiteral("KX7354KX7354");
    // The session GUID of the station's last run.
    QString LastSessionGuid;
    // Internet Explorer's download folder, kept to restore it at exit.
    QString IEDownloadDirectory;

    // "G" GDI, "L" PCL laser, "D" dot matrix: only the first character counts.
    QChar PrinterKind() const;
};

// What the "Windows" group writes, gathered from the windows that exist.
struct WindowsSettings
{
    struct StateInfo
    {
        int left = 0;
        int top = 0;
        bool visible = false;
    };
    struct LocateClient
    {
        int width = 0;
        int height = 0;
        QString index;
        QString clientOnLine;
        QString userName;
        bool stayOnTop = false;
    };
    std::optional<StateInfo> stateInfo;
    std::optional<LocateClient> locateClient;
    int lastForm = -1; // form-type index of the last open tax-form window, -1 when none
};

// Reads every setting into the context's preferences (and the prior-year database file);
// missing or malformed values take their defaults, with the clamps of the settings applied.
void LoadPreferences(AppContext& context);
// Writes one group: "LastSession", "Desktop", "Windows", "Import", or "*" for Desktop, Windows
// and Import. Any other text writes nothing. A registry error propagates.
void SavePreferences(const AppContext& context, const QString& group,
                     const WindowsSettings& windows = WindowsSettings());
// Writes one plain value (section and name as the registry has them) at once, as the user chose
// it; a name that is not one of the plain values writes nothing. A registry error propagates.
void SavePreference(const Preferences& preferences, const QString& section, const QString& name);
// The defaults that depend on the program's folders.
Preferences DefaultPreferences(const AppContext& context);

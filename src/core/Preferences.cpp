/*
 * Loads and saves the program's settings in the registry under one root key. A table of plain
 * settings binds each section and value name to a Preferences member through a typed member
 * pointer and a group. Generic reads and writes dispatch on the member's type, and the groups
 * decide what each save writes. Printer names, position offsets, the per-form offset tables,
 * clamped values and some folders have code of their own. LoadPreferences builds a fresh
 * Preferences from the defaults and the registry and then replaces the context's copy.
 */
#include "Preferences.h"

#include "AppContext.h"
#include "FormTypeTable.h"
#include "TextFields.h"
#include "platform/PrinterList.h"
#include "platform/Registry.h"

#include <QDir>
#include <cmath>
#include <variant>

namespace {

// The root key for every setting here except the browser download folder.
const QString kRoot = QStringLiteral("QUILLARY");

// Never settings are read at load, but only SavePreference writes them; Desktop and Import
// settings are written by the save of that name or by "*".
enum class Group { Never, Desktop, Import };

using Member = std::variant<bool Preferences::*, qint64 Preferences::*, QString Preferences::*>;

// One registry value bound to a member; the variant's alternative decides whether it is read and
// written as a boolean, an integer or a string.
struct Setting
{
    const char* section;
    const char* name;
    Member member;
    Group group;
};

// The plain values, in the order they are read and written. Values with a rule of their own
// (program folders, printer names, offsets, clamps) follow in the routines below.
const Setting kSettings[] = {
    {"Desktop", "EnterIsTab", &Preferences::EnterIsTab, Group::Desktop},
    {"Desktop", "TaskBarMessage8X6", &Preferences::TaskBarMessage8X6, Group::Desktop},
    {"Desktop", "SSAApproved", &Preferences::SSAApproved, Group::Desktop},
    {"Desktop", "SuppressDashes", &Preferences::SuppressDashes, Group::Desktop},
    {"Desktop", "TruncateSSN", &Preferences::TruncateSSN, Group::Desktop},
    {"Desktop", "RealTimeMode", &Preferences::RealTimeMode, Group::Never},
    {"Desktop", "DupTINAlert", &Preferences::DupTINAlert, Group::Desktop},
    {"Desktop", "AutoSelect", &Preferences::AutoSelect, Group::Desktop},
    {"Desktop", "ConfirmDeletes", &Preferences::ConfirmDeletes, Group::Desktop},
    {"Desktop", "CapitalizeFirst", &Preferences::CapitalizeFirst, Group::Desktop},
    {"Desktop", "RepeatCSZ", &Preferences::RepeatCSZ, Group::Desktop},
    {"Desktop", "SuppressZero", &Preferences::SuppressZero, Group::Desktop},
    {"Desktop", "AutoMaticReturn", &Preferences::AutoMaticReturn, Group::Desktop},
    {"Desktop", "ImpliedDecimal", &Preferences::ImpliedDecimal, Group::Desktop},
    {"Desktop", "AutoInsert", &Preferences::AutoInsert, Group::Desktop},
    {"Desktop", "Background", &Preferences::Background, Group::Desktop},
    {"Desktop", "BackupReminder", &Preferences::BackupReminder, Group::Desktop},
    {"Desktop", "FormsDivision2010", &Preferences::FormsDivision2010, Group::Desktop},
    {"Desktop", "CheckForUpdates", &Preferences::CheckForUpdates, Group::Desktop},
    {"Hints", "Enabled", &Preferences::HintsEnabled, Group::Desktop},
    {"Hints", "Shape", &Preferences::HintShape, Group::Desktop},
    {"Hints", "Corner", &Preferences::HintCorner, Group::Desktop},
    {"Hints", "ShowDelay", &Preferences::HintShowDelay, Group::Desktop},
    {"Hints", "HideDelay", &Preferences::HintHideDelay, Group::Desktop},
    {"Hints", "BColor", &Preferences::HintBColor, Group::Desktop},
    {"Hints", "FontName", &Preferences::HintFontName, Group::Desktop},
    {"Hints", "FontSize", &Preferences::HintFontSize, Group::Desktop},
    {"Hints", "FontColor", &Preferences::HintFontColor, Group::Desktop},
    {"Hints", "FontStyle", &Preferences::HintFontStyle, Group::Desktop},
    {"FocusColors", "BGColor", &Preferences::FocusBGColor, Group::Desktop},
    {"FocusColors", "FGColor", &Preferences::FocusFGColor, Group::Desktop},
    {"FocusColors", "Active", &Preferences::FocusActive, Group::Desktop},
    {"Printer", "ConfigLGD", &Preferences::ConfigLGD, Group::Desktop},
    {"Printer", "AdjustClipping", &Preferences::AdjustClipping, Group::Desktop},
    {"Printer", "NewJobPerPage", &Preferences::NewJobPerPage, Group::Desktop},
    {"Printer", "BatchSize", &Preferences::BatchSize, Group::Desktop},
    {"Printer", "VReg", &Preferences::VReg, Group::Desktop},
    {"Printer", "W2Width", &Preferences::W2Width, Group::Desktop},
    {"Printer", "W2Offset", &Preferences::W2Offset, Group::Desktop},
    {"Printer", "AutoRelease", &Preferences::AutoRelease, Group::Desktop},
    {"Printer", "SuppressPrintSet", &Preferences::SuppressPrintSet, Group::Desktop},
    {"Printer", "SuppressPrintDlg", &Preferences::SuppressPrintDlg, Group::Desktop},
    {"Printer", "AutoDownload", &Preferences::AutoDownload, Group::Desktop},
    {"Printer", "TimeDelay", &Preferences::TimeDelay, Group::Desktop},
    {"Accuwage", "QY2010", &Preferences::AccuwagePath, Group::Desktop},
    {"AccuW2C", "QY2010", &Preferences::AccuW2CPath, Group::Desktop},
    {"Import", "QY2010", &Preferences::RowlinkPath, Group::Desktop},
    {"Import", "DOSDirectory", &Preferences::DOSDirectory, Group::Import},
    {"Import", "IRSTAXDirectory", &Preferences::IRSTAXDirectory, Group::Import},
    {"Backup", "QY2010", &Preferences::BackupDirectory, Group::Import},
    {"ClientBackup", "QY2010", &Preferences::ClientBackupDirectory, Group::Import},
    {"ZORVPDF", "QY2010", &Preferences::PDFOutputFolder, Group::Import},
    {"Internet", "MakerWebSite", &Preferences::MakerWebSite, Group::Never},
    {"Internet", "ServicePackSite", &Preferences::ServicePackSite, Group::Never},
    {"Internet", "SupportEMail", &Preferences::SupportEMail, Group::Never},
    {"Internet", "RibbsWebSite", &Preferences::RibbsWebSite, Group::Never},
    {"Internet", "AdobeWebSite", &Preferences::AdobeWebSite, Group::Never},
    {"Internet", "UspsWebSite", &Preferences::UspsWebSite, Group::Never},
    {"Internet", "FacebookPage", &Preferences::FacebookPage, Group::Never},
    {"Internet", "SupportTelephone", &Preferences::SupportTelephone, Group::Never},
    {"Security", "DatabasePassword", &Preferences::DatabasePassword, Group::Never},
};

struct PrinterSetting
{
    const char* name;
    QString Preferences::*member;
};

// Each printer name is saved under the Printer section, and on load it is kept only when that
// printer is in the printer list.
const PrinterSetting kPrinterNames[] = {
    {"DotReport", &Preferences::DotReport},     {"DotForm", &Preferences::DotForm},
    {"GDIReport", &Preferences::GDIReport},     {"GDIForm", &Preferences::GDIForm},
    {"LaserReport", &Preferences::LaserReport}, {"LaserForm", &Preferences::LaserForm},
};

struct OffsetTable
{
    const char* section;
    std::array<double, 30> Preferences::*member;
};

// There are four tables of 30 offsets, one entry per form type, each under its own section with
// the form name as the value name. LoadPreferences indexes kOffsets by position, so the order
// matters there.
const OffsetTable kOffsets[] = {
    {"RowOffset", &Preferences::RowOffset},
    {"ColOffset", &Preferences::ColOffset},
    {"GDIRowOffset", &Preferences::GDIRowOffset},
    {"GDIColOffset", &Preferences::GDIColOffset},
};

QString offsetText(double value)
{
    // Uses 15 significant digits without trailing zeros, so 0.25 is written as "0.25".
    return QString::number(value, 'g', 15);
}

QString withoutTrailingSlash(QString folder)
{
    // A lone "/" or "\" is kept, and "C:\Backup\" becomes "C:\Backup", so folders that differ only
    // by a trailing slash compare equal.
    while (folder.size() > 1 &&
           (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

void readSetting(const Registry& reg, const Setting& s, Preferences& p, const Preferences& defaults)
{
    const QString section = QLatin1String(s.section);
    const QString name = QLatin1String(s.name);
    std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(p.*member)>;
            // The branch is chosen at compile time from the member's type, so each alternative
            // calls only the matching registry read; a missing value takes the same member of
            // defaults.
            if constexpr (std::is_same_v<T, bool>)
                p.*member = reg.readBool(section, name, defaults.*member);
            else if constexpr (std::is_same_v<T, qint64>)
                p.*member = reg.readInteger(section, name, defaults.*member);
            else
                p.*member = reg.readString(section, name, defaults.*member);
        },
        s.member);
}

void writeSetting(Registry& reg, const Setting& s, const Preferences& p)
{
    const QString section = QLatin1String(s.section);
    const QString name = QLatin1String(s.name);
    std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(p.*member)>;
            if constexpr (std::is_same_v<T, bool>)
                reg.writeBool(section, name, p.*member);
            else if constexpr (std::is_same_v<T, qint64>)
                reg.writeInteger(section, name, p.*member);
            else
                reg.writeString(section, name, p.*member);
        },
        s.member);
}

void writeGroup(Registry& reg, const Preferences& p, Group group)
{
    // Writes in table order and skips settings of other groups.
    for (const Setting& s : kSettings)
        if (s.group == group)
            writeSetting(reg, s, p);
}

void writeDesktop(Registry& reg, const Preferences& p)
{
    writeGroup(reg, p, Group::Desktop);
    // The offset is stored as whole 32nds, cut toward zero: 0.25 is written as 8 and reads back as
    // 0.25, while 0.1 is written as 3 and reads back as 0.09375.
    reg.writeInteger(QStringLiteral("Printer"), QStringLiteral("PSLOffset"),
                     qint64(std::trunc(p.PSLOffset * 32)));
    reg.writeInteger(QStringLiteral("Printer"), QStringLiteral("PSROffset"),
                     qint64(std::trunc(p.PSROffset * 32)));
    for (const PrinterSetting& printer : kPrinterNames)
        reg.writeString(QStringLiteral("Printer"), QLatin1String(printer.name), p.*printer.member);
    for (int form = 0; form < FormTypeCount; ++form) {
        const QString formName = FormTypeName(form);
        for (const OffsetTable& table : kOffsets) {
            const double value = (p.*table.member)[form];
            // A non-finite offset is written as "0.00", so reading it back succeeds.
            reg.writeString(QLatin1String(table.section), formName,
                            std::isfinite(value) ? offsetText(value) : QStringLiteral("0.00"));
        }
    }
}

void writeWindows(Registry& reg, const WindowsSettings& windows)
{
    // Each window's section is written only when its state is present, while the last form is
    // always written, under the current year's name.
    if (windows.stateInfo) {
        const QString section = QStringLiteral("StateInfo");
        reg.writeInteger(section, QStringLiteral("Left"), windows.stateInfo->left);
        reg.writeInteger(section, QStringLiteral("Top"), windows.stateInfo->top);
        reg.writeBool(section, QStringLiteral("Visible"), windows.stateInfo->visible);
    }
    if (windows.locateClient) {
        const QString section = QStringLiteral("LocateClient");
        reg.writeInteger(section, QStringLiteral("Width"), windows.locateClient->width);
        reg.writeInteger(section, QStringLiteral("Height"), windows.locateClient->height);
        reg.writeString(section, QStringLiteral("Index"), windows.locateClient->index);
        reg.writeString(section, QStringLiteral("ClientOnLine"),
                        windows.locateClient->clientOnLine);
        reg.writeString(section, QStringLiteral("UserName"), windows.locateClient->userName);
        reg.writeBool(section, QStringLiteral("StayOnTop"), windows.locateClient->stayOnTop);
    }
    reg.writeInteger(QStringLiteral("LocateClient\\LastForm"), AppContext::yearName(),
                     windows.lastForm);
}

void writeImport(Registry& reg, const AppContext& context)
{
    const Preferences& p = context.prefs;
    // The current database file is stored under the current year's name.
    reg.writeString(QStringLiteral("Database"), AppContext::yearName(),
                    context.CurrentDatabaseFile);
    // TextDirectory is written right after DOSDirectory, and only when it differs from the backup
    // folder, ignoring trailing slashes; otherwise the stored value stays as it was.
    for (const Setting& s : kSettings) {
        if (s.group != Group::Import)
            continue;
        writeSetting(reg, s, p);
        // The folder the mapper writes stands between the DOS and IRSTAX folders.
        if (QLatin1String(s.name) == QLatin1String("DOSDirectory") &&
            withoutTrailingSlash(p.TextDirectory) !=
                withoutTrailingSlash(context.folders.BackupFolder))
            reg.writeString(QStringLiteral("Import\\QY2010"), QStringLiteral("TextDirectory"),
                            p.TextDirectory);
    }
}

} // namespace

QChar Preferences::PrinterKind() const
{
    // Gives 'G' when nothing is configured and otherwise the first character of ConfigLGD.
    return ConfigLGD.isEmpty() ? QLatin1Char('G') : ConfigLGD.at(0);
}

void SavePreference(const Preferences& preferences, const QString& section, const QString& name)
{
    // Finds the table entry with this section and name whatever its group, so Never settings can
    // be saved this way; an unknown pair writes nothing.
    for (const Setting& s : kSettings)
        if (section == QLatin1String(s.section) && name == QLatin1String(s.name)) {
            Registry reg(kRoot);
            writeSetting(reg, s, preferences);
            return;
        }
}

Preferences DefaultPreferences(const AppContext& context)
{
    Preferences p;
    const AppFolders& f = context.folders;
    p.DOSDirectory = f.AppFolder;
    // TextDirectory carries a trailing slash, unlike the other folders.
    p.TextDirectory = f.SchemaFolder + QLatin1Char('/');
    // The IRS tax folder defaults to the root of the file system.
    p.IRSTAXDirectory = QDir::rootPath();
    p.BackupDirectory = f.BackupFolder;
    p.ClientBackupDirectory = f.BackupFolder;
    p.PDFOutputFolder = f.PdfFolder;
    return p;
}

void LoadPreferences(AppContext& context)
{
    const Preferences defaults = DefaultPreferences(context);
    Preferences p = defaults;
    // A download folder already in the context's preferences survives a reread; only when it is
    // empty is it read from Internet Explorer's own key.
    p.IEDownloadDirectory = context.prefs.IEDownloadDirectory;
    if (p.IEDownloadDirectory.isEmpty()) {
        const Registry explorer(QStringLiteral("Software\\Microsoft"));
        p.IEDownloadDirectory = explorer.readString(
            QStringLiteral("Internet Explorer"), QStringLiteral("Download Directory"), QString());
    }
    const Registry reg(kRoot);
    // The prior year's file comes from the registry only while the run knows none: the one that
    // DBLOC.INI or "Locate Prior Year Data" gave the run stands when the settings are reread
    // (every text import rereads them).
    if (TrimText(context.PriorYearDatabaseFile).isEmpty())
        context.PriorYearDatabaseFile = TrimText(
            reg.readString(QStringLiteral("Database"), AppContext::priorYearName(), QString()));
    // Each plain setting falls back to its default when the registry has no value.
    for (const Setting& s : kSettings)
        readSetting(reg, s, p, defaults);
    p.TextDirectory = reg.readString(QStringLiteral("Import\\QY2010"),
                                     QStringLiteral("TextDirectory"), defaults.TextDirectory);
    // Read into LastSessionGuid; the value stored under this name is the context's SessionGuid,
    // written only by the "LastSession" save.
    p.LastSessionGuid =
        reg.readString(QStringLiteral("LastSession"), AppContext::yearName(), QString());
    // The reverse of writeDesktop: the stored 32nds are divided by 32 again.
    p.PSLOffset =
        double(reg.readInteger(QStringLiteral("Printer"), QStringLiteral("PSLOffset"), 0)) / 32;
    p.PSROffset =
        double(reg.readInteger(QStringLiteral("Printer"), QStringLiteral("PSROffset"), 0)) / 32;

    // A W2Offset above 3 resets to 0, and a VReg outside 0 to 75 resets to 0.
    if (p.W2Offset > 3)
        p.W2Offset = 0;
    if (p.VReg < 0 || p.VReg > 75)
        p.VReg = 0;

    const PrinterList& printers = PrinterList::instance();
    const QString currentPrinter = printers.currentName();
    for (const PrinterSetting& printer : kPrinterNames) {
        const QString name =
            reg.readString(QStringLiteral("Printer"), QLatin1String(printer.name), currentPrinter);
        // When no printer is saved, or the saved one is no longer in the list, the current printer
        // is used.
        p.*printer.member = printers.indexOf(name) >= 0 ? name : currentPrinter;
    }

    for (int form = 0; form < FormTypeCount; ++form) {
        const QString formName = FormTypeName(form);
        // A form's four offsets are taken together: if any of them fails to parse or is not
        // finite, all four become 0. A missing value reads as "0.00", which parses as 0.
        bool allRead = true;
        double values[4] = {};
        for (int t = 0; t < 4; ++t) {
            bool ok = false;
            values[t] =
                reg.readString(QLatin1String(kOffsets[t].section), formName, QStringLiteral("0.00"))
                    .trimmed()
                    .toDouble(&ok);
            allRead = allRead && ok && std::isfinite(values[t]);
        }
        for (int t = 0; t < 4; ++t)
            (p.*kOffsets[t].member)[form] = allRead ? values[t] : 0.0;
    }
    context.LastSessionGuid = p.LastSessionGuid;
    // The context's preferences are replaced whole, so a reread drops any changes not yet saved.
    context.prefs = p;
}

void SavePreferences(const AppContext& context, const QString& group,
                     const WindowsSettings& windows)
{
    Registry reg(kRoot);
    Registry::Batch batch;
    // "*" writes Desktop, Windows and Import but not LastSession, which only its own group name
    // writes.
    const bool all = group == QLatin1String("*");
    if (group == QLatin1String("LastSession"))
        reg.writeString(QStringLiteral("LastSession"), AppContext::yearName(), context.SessionGuid);
    if (all || group == QLatin1String("Desktop"))
        writeDesktop(reg, context.prefs);
    if (all || group == QLatin1String("Windows"))
        writeWindows(reg, windows);
    if (all || group == QLatin1String("Import"))
        writeImport(reg, context);
}

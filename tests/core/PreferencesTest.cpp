/*
 * Checks LoadPreferences and SavePreferences, which move settings between ctx().prefs and the
 * registry key the fixture opens. Loading fills defaults for absent or malformed values and writes
 * nothing back. Saving takes a group name and writes only that group's values; "*" writes every
 * group but LastSession, and an unknown name writes nothing. Each test plants registry values
 * before a load, or changes the context before a save, and reads back the result.
 */
#include "core/Preferences.h"
#include "core/AppContext.h"
#include "core/FormTypeTable.h"
#include "platform/PrinterList.h"
#include "platform/Registry.h"
#include "support/TestEnvironment.h"

namespace {

// The fixture's Registry handle addresses the same key the preferences code uses, so tests can
// plant values before a load and inspect them after a save.
class PreferencesTest : public QyTest
{
protected:
    Registry reg{QStringLiteral("QUILLARY")};
};

TEST_F(PreferencesTest, FreshUserGetsDefaults)
{
    LoadPreferences(ctx());
    const Preferences& p = ctx().prefs;
    EXPECT_TRUE(p.EnterIsTab);
    EXPECT_FALSE(p.SuppressDashes);
    EXPECT_TRUE(p.AutoInsert);
    EXPECT_EQ(3, p.HintCorner);
    EXPECT_EQ(clWindowColor, p.HintBColor);
    EXPECT_EQ(clAquaColor, p.FocusBGColor);
    EXPECT_EQ(QStringLiteral("MS Sans Serif"), p.HintFontName);
    EXPECT_EQ(QLatin1Char('G'), p.PrinterKind());
    EXPECT_EQ(3, p.W2Offset);
    EXPECT_EQ(10, p.TimeDelay);
    EXPECT_EQ(ctx().folders.BackupFolder, p.BackupDirectory);
    EXPECT_EQ(ctx().folders.PdfFolder, p.PDFOutputFolder);
    EXPECT_EQ(ctx().folders.AppFolder + QStringLiteral("/SCHEMA/2010/"), p.TextDirectory);
    EXPECT_EQ(0.0, p.GDIRowOffset[ftMISC]);
    EXPECT_EQ(QString(), p.GDIForm) << "no printer installed";
    EXPECT_FALSE(reg.keyExists()) << "loading writes nothing";

    SavePreferences(ctx(), QStringLiteral("*"));
    EXPECT_TRUE(reg.keyExists(QStringLiteral("Desktop")));
    // Booleans are stored as "1" or "0" and offsets as decimal text, with a zero offset written as
    // "0".
    EXPECT_EQ(QStringLiteral("1"), reg.readString("Desktop", "EnterIsTab", {}));
    EXPECT_EQ(QStringLiteral("-2147483643"), reg.readString("Hints", "BColor", {}));
    EXPECT_EQ(QStringLiteral("0"), reg.readString("GDIRowOffset", "1099-MISC", {}));
    EXPECT_FALSE(reg.valueExists("Desktop", "RealTimeMode")) << "never written";
    EXPECT_FALSE(reg.keyExists(QStringLiteral("LastSession"))) << "\"*\" leaves LastSession";
}

TEST_F(PreferencesTest, ClampsAndMalformedValues)
{
    struct Case
    {
        const char* name;
        const char* value;
        qint64 loaded;
    };
    // An out-of-range W2Offset loads as 0, not as the default 3; only text that is not a number
    // falls back to 3.
    const Case w2Offsets[] = {
        {"too large", "7", 0}, {"in range", "2", 2}, {"not a number", "x", 3}};
    for (const auto& c : w2Offsets) {
        reg.writeString("Printer", "W2Offset", QString::fromLatin1(c.value));
        LoadPreferences(ctx());
        EXPECT_EQ(c.loaded, ctx().prefs.W2Offset) << c.name;
    }
    // VReg accepts 0 through 75; both 80 and -1 load as 0.
    const Case vregs[] = {
        {"above", "80", 0}, {"below", "-1", 0}, {"top", "75", 75}, {"zero", "0", 0}};
    for (const auto& c : vregs) {
        reg.writeString("Printer", "VReg", QString::fromLatin1(c.value));
        LoadPreferences(ctx());
        EXPECT_EQ(c.loaded, ctx().prefs.VReg) << c.name;
    }
    reg.writeString("Desktop", "EnterIsTab", "2");
    reg.writeString("Desktop", "AutoInsert", "yes");
    reg.writeString("Hints", "FontStyle", "9");
    // The stored PSLOffset of 16 loads as 0.5, and a save writes the stored form "16" back rather
    // than 0.5.
    reg.writeString("Printer", "PSLOffset", "16");
    LoadPreferences(ctx());
    EXPECT_TRUE(ctx().prefs.EnterIsTab) << "any number but 0 is true";
    EXPECT_TRUE(ctx().prefs.AutoInsert) << "malformed takes the default";
    EXPECT_EQ(9, ctx().prefs.HintFontStyle);
    EXPECT_DOUBLE_EQ(0.5, ctx().prefs.PSLOffset);
    SavePreferences(ctx(), QStringLiteral("Desktop"));
    EXPECT_EQ(QStringLiteral("9"), reg.readString("Hints", "FontStyle", {}));
    EXPECT_EQ(QStringLiteral("16"), reg.readString("Printer", "PSLOffset", {}));
    EXPECT_EQ(QStringLiteral("1"), reg.readString("Desktop", "EnterIsTab", {}));
}

TEST_F(PreferencesTest, OffsetsOfAFormFailTogether)
{
    // The malformed ColOffset for 1099-R discards that form's valid RowOffset and GDIRowOffset
    // too, leaving all of them at 0, while W-2's GDIRowOffset loads as written.
    reg.writeString("RowOffset", "1099-R", "0.25");
    reg.writeString("ColOffset", "1099-R", "abc");
    reg.writeString("GDIRowOffset", "1099-R", "1.5");
    reg.writeString("GDIRowOffset", "W-2", "-0.125");
    LoadPreferences(ctx());
    EXPECT_EQ(0.0, ctx().prefs.RowOffset[ftR]);
    EXPECT_EQ(0.0, ctx().prefs.GDIRowOffset[ftR]);
    EXPECT_EQ(-0.125, ctx().prefs.GDIRowOffset[ftW2]);
    SavePreferences(ctx(), QStringLiteral("Desktop"));
    EXPECT_EQ(QStringLiteral("-0.125"), reg.readString("GDIRowOffset", "W-2", {}));
    // The discarded ColOffset is saved as "0", replacing the malformed text.
    EXPECT_EQ(QStringLiteral("0"), reg.readString("ColOffset", "1099-R", {}));
}

TEST_F(PreferencesTest, RemovedPrinterBecomesCurrentPrinter)
{
    PrinterEntry office;
    office.name = QStringLiteral("Office");
    office.isDefault = true;
    PrinterList::instance().addEntry(office);
    PrinterEntry lab;
    lab.name = QStringLiteral("Lab");
    PrinterList::instance().addEntry(lab);
    // GDIForm names a printer missing from PrinterList, so it loads as the default printer,
    // Office; LaserForm names an installed printer and is kept; DotReport, never written, also
    // takes the default.
    reg.writeString("Printer", "GDIForm", "Gone Printer");
    reg.writeString("Printer", "LaserForm", "Lab");
    LoadPreferences(ctx());
    EXPECT_EQ(QStringLiteral("Office"), ctx().prefs.GDIForm);
    EXPECT_EQ(QStringLiteral("Lab"), ctx().prefs.LaserForm);
    EXPECT_EQ(QStringLiteral("Office"), ctx().prefs.DotReport);
    SavePreferences(ctx(), QStringLiteral("Desktop"));
    EXPECT_EQ(QStringLiteral("Office"), reg.readString("Printer", "GDIForm", {}));
}

TEST_F(PreferencesTest, GroupsWriteOnlyTheirValues)
{
    ctx().SessionGuid = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    SavePreferences(ctx(), QStringLiteral("LastSession"));
    // Saving LastSession creates that one subkey and nothing else.
    EXPECT_EQ(QStringList{QStringLiteral("LastSession")}, reg.subKeys());

    // Without WindowsSettings the Windows group writes only the last form, as -1, and leaves
    // StateInfo and the window size unwritten.
    SavePreferences(ctx(), QStringLiteral("Windows"));
    EXPECT_EQ(QStringLiteral("-1"), reg.readString("LocateClient\\LastForm", "QY2010", {}));
    EXPECT_FALSE(reg.keyExists("StateInfo"));
    EXPECT_FALSE(reg.valueExists("LocateClient", "Width"));

    WindowsSettings windows;
    windows.locateClient = WindowsSettings::LocateClient{640, 480, "IX_NAME", "ACME", "jane", true};
    windows.stateInfo = WindowsSettings::StateInfo{10, 20, true};
    windows.lastForm = ftW2;
    SavePreferences(ctx(), QStringLiteral("Windows"), windows);
    // The last form is stored as its form type index, which is 25 for ftW2.
    EXPECT_EQ(QStringLiteral("25"), reg.readString("LocateClient\\LastForm", "QY2010", {}));
    EXPECT_EQ(QStringLiteral("ACME"), reg.readString("LocateClient", "ClientOnLine", {}));
    EXPECT_EQ(QStringLiteral("1"), reg.readString("StateInfo", "Visible", {}));

    SavePreferences(ctx(), QStringLiteral("nonsense"));
    EXPECT_FALSE(reg.keyExists("Desktop"));

    // The GUID saved under LastSession comes back as LastSessionGuid on the next load.
    LoadPreferences(ctx());
    EXPECT_EQ(ctx().SessionGuid, ctx().LastSessionGuid);
}

TEST_F(PreferencesTest, TextDirectoryNotWrittenWhenItIsTheBackupFolder)
{
    // The backup folder must match with or without a trailing slash; erasing the key each time
    // makes every case start with no Import values.
    const QStringList cases = {ctx().folders.BackupFolder, ctx().folders.BackupFolder + "/"};
    for (const QString& folder : cases) {
        reg.eraseKey(QString());
        ctx().prefs.TextDirectory = folder;
        SavePreferences(ctx(), QStringLiteral("Import"));
        EXPECT_FALSE(reg.valueExists("Import\\QY2010", "TextDirectory")) << folder;
        EXPECT_TRUE(reg.valueExists("Import", "DOSDirectory"));
    }
    ctx().prefs.TextDirectory = QStringLiteral("/data/schemas");
    ctx().CurrentDatabaseFile = QStringLiteral("/data/QY2010.abs");
    SavePreferences(ctx(), QStringLiteral("Import"));
    EXPECT_EQ(QStringLiteral("/data/schemas"),
              reg.readString("Import\\QY2010", "TextDirectory", {}));
    EXPECT_EQ(QStringLiteral("/data/QY2010.abs"), reg.readString("Database", "QY2010", {}));
}

TEST_F(PreferencesTest, SettingsSurviveARestart)
{
    // The prior year's database path is trimmed of surrounding blanks when loaded.
    reg.writeString("Database", "QY2009", "  /old/QY2009.abs ");
    ctx().prefs.SuppressDashes = true;
    ctx().prefs.ConfigLGD = QStringLiteral("Laser");
    ctx().prefs.HintFontName = QStringLiteral("Arial");
    ctx().prefs.PSROffset = 0.75;
    ctx().prefs.ClientBackupDirectory = QStringLiteral("/backups/clients");
    SavePreferences(ctx(), QStringLiteral("*"));

    // AppContext::reset discards the in-memory settings, so the checks that follow see only what
    // the registry kept.
    AppContext::reset(env.programFolder());
    LoadPreferences(ctx());
    EXPECT_TRUE(ctx().prefs.SuppressDashes);
    // PrinterKind follows ConfigLGD, so "Laser" reads back as 'L' where a fresh user gets 'G'.
    EXPECT_EQ(QLatin1Char('L'), ctx().prefs.PrinterKind());
    EXPECT_EQ(QStringLiteral("Arial"), ctx().prefs.HintFontName);
    EXPECT_DOUBLE_EQ(0.75, ctx().prefs.PSROffset);
    EXPECT_EQ(QStringLiteral("/backups/clients"), ctx().prefs.ClientBackupDirectory);
    EXPECT_EQ(QStringLiteral("/old/QY2009.abs"), ctx().PriorYearDatabaseFile);
}

TEST_F(PreferencesTest, DownloadFolderIsReadOncePerRun)
{
    Registry explorer(QStringLiteral("Software\\Microsoft"));
    explorer.writeString("Internet Explorer", "Download Directory", "/home/u/Downloads");
    LoadPreferences(ctx());
    EXPECT_EQ(QStringLiteral("/home/u/Downloads"), ctx().prefs.IEDownloadDirectory);
    // The second load keeps the first folder even though the registry value changed.
    explorer.writeString("Internet Explorer", "Download Directory", "/elsewhere");
    LoadPreferences(ctx());
    EXPECT_EQ(QStringLiteral("/home/u/Downloads"), ctx().prefs.IEDownloadDirectory);
}

// The prior year's file that the run was given (DBLOC.INI, "Locate Prior Year Data") stands
// when the settings are reread; the registry gives one only to a run that knows none.
TEST_F(PreferencesTest, PriorYearFileOfTheRunSurvivesARereading)
{
    reg.writeString("Database", "QY2009", " /registry/QY2009.abs ");
    ctx().PriorYearDatabaseFile.clear();
    LoadPreferences(ctx());
    EXPECT_EQ(QStringLiteral("/registry/QY2009.abs"), ctx().PriorYearDatabaseFile);
    ctx().PriorYearDatabaseFile = QStringLiteral("/located/QY2009.abs");
    LoadPreferences(ctx());
    EXPECT_EQ(QStringLiteral("/located/QY2009.abs"), ctx().PriorYearDatabaseFile);
    // An empty registry value also leaves the run's located file in place.
    reg.writeString("Database", "QY2009", "");
    LoadPreferences(ctx());
    EXPECT_EQ(QStringLiteral("/located/QY2009.abs"), ctx().PriorYearDatabaseFile);
}

} // namespace

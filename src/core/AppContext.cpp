/*
 * Builds the fixed folder set and owns the single AppContext. instance() creates it on first use
 * for the program folder, and reset() replaces it whole, so references taken from an earlier
 * instance() call point to a destroyed context afterwards. shell() falls back to a shared
 * do-nothing ShellServices while none is set.
 */
#include "AppContext.h"

#include "platform/ProgramFolder.h"

#include <QFileInfo>

#include <memory>

AppFolders AppFolders::under(const QString& appFolder)
{
    AppFolders f;
    f.AppFolder = appFolder;
    const auto sub = [&](const char* name) {
        return appFolder + QLatin1Char('/') + QLatin1String(name);
    };
    f.DataFolder = sub("2010DATA");
    f.BackupFolder = sub("BACKUP");
    f.PdfFolder = sub("PDF");
    f.ExportFolder = sub("EXPORT");
    f.PMailFolder = sub("PMAIL");
    f.TempFolder = sub("TEMP");
    f.UserGuideFolder = sub("USERGUIDE");
    f.ResourcesFolder = sub("RESOURCES");
    f.IrsFolder = sub("IRS");
    f.SsaW2Folder = sub("SSA_W2");
    f.SsaW2cFolder = sub("SSA_W2C");
    f.BulkTinFolder = sub("BULK_TIN");
    // The schema folder sits one level deeper, under SCHEMA and the tax year, e.g. SCHEMA/2010.
    f.SchemaFolder = sub("SCHEMA/") + AppContext::taxYear();
    return f;
}

QStringList AppFolders::folderSet() const
{
    // The schema folder's parent comes just before it, so making the folders in this order creates
    // SCHEMA first.
    return {DataFolder,
            BackupFolder,
            PdfFolder,
            ExportFolder,
            PMailFolder,
            TempFolder,
            UserGuideFolder,
            ResourcesFolder,
            IrsFolder,
            SsaW2Folder,
            SsaW2cFolder,
            BulkTinFolder,
            QFileInfo(SchemaFolder).path(),
            SchemaFolder};
}

namespace {
std::unique_ptr<AppContext>& current()
{
    static std::unique_ptr<AppContext> context;
    return context;
}

} // namespace

AppContext& AppContext::instance()
{
    if (!current())
        reset();
    return *current();
}

void AppContext::reset(const QString& appFolder)
{
    auto context = std::make_unique<AppContext>();
    context->folders = AppFolders::under(appFolder.isEmpty() ? ProgramFolder::path() : appFolder);
    // Preferences are built only after the folders are set, from the new context.
    context->prefs = DefaultPreferences(*context);
    current() = std::move(context);
}

ShellServices& ShellServices::silent()
{
    static ShellServices services;
    return services;
}

ShellServices& AppContext::shell()
{
    return m_shell ? *m_shell : ShellServices::silent();
}

void AppContext::setShell(ShellServices* services)
{
    m_shell = services;
}

/*
 * Binds the Help menu's command names on the main window to actions. These open PDF manuals from
 * the user guide folder, show help topics, open web pages built from addresses in the settings,
 * prompt for a search term and open a search page, or show a folder in the desktop file manager.
 * InstallHelpMenu is the entry point; the document and search tables and the helpers supply what
 * each registered command runs.
 */
#include "HelpMenu.h"

#include "MainWindow.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/FormTypeTable.h"
#include "core/Prompter.h"
#include "core/ScopedCursor.h"
#include "core/UserError.h"
#include "platform/Sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

constexpr int TaxFormsHelpTopic = 2010;
constexpr int FireSystemHelpTopic = 696;
constexpr int SsaBsoHelpTopic = 700;

void openPage(const QUrl& url)
{
    QCoreApplication::processEvents();
    OpenAddress(url);
}

// The page's path (fixed) on a site address from the settings.
QUrl pageOn(const QString& site, const QString& path)
{
    QUrl base(site);
    if (!base.path().endsWith(QLatin1Char('/')))
        base.setPath(base.path() + QLatin1Char('/'));
    return base.resolved(QUrl(path));
}

// One search command: its command name, the prompt's caption and label, and the page on the maker
// site that receives the search text.
struct SearchPage
{
    const char* handler;
    const char* caption;
    const char* prompt;
    const char* page;
};

// InstallHelpMenu captures these entries by reference, which holds because the array is static.
const SearchPage kSearchPages[] = {
    {"muMainHelpFAQClick", "Search FAQ Knowledge Base",
     "Enter keyword(s) to search for:", "ListFaqs.php"},
    {"muMainHelpZORVSuppliesClick", "OEM Printer and Copier Supplies",
     "Which item (e.g. C4127X) are you looking for?", "ListItems.php"},
    {"muMainHelpZORVFormsClick", "Quillary Forms Division",
     "Which form (e.g. 1099-MISC) are you interested in? (don't forget the hyphen)",
     "FormsListItems.php"},
};

void search(TqyMain& main, const SearchPage& page)
{
    Sound::play(Sound::Kind::Default);
    InputPrompt prompt;
    prompt.caption = QLatin1String(page.caption);
    prompt.label = QLatin1String(page.prompt);
    QString answer;
    // For the forms search, the active tax form's type name is offered as the answer, and when
    // there is one the label becomes a confirmation.
    if (QLatin1String(page.handler) == QLatin1String("muMainHelpZORVFormsClick")) {
        if (QWidget* form = main.activeTaxForm())
            answer = FormTypeName(form->property("Tag").toInt());
        if (!answer.isEmpty())
            prompt.label = QStringLiteral("Click OK to list forms and envelopes for:");
    }
    // A cancelled prompt opens nothing; an empty answer still opens the page, just without a
    // filter.
    if (!prompter().input(prompt, answer))
        return;
    openPage(SearchPageUrl(ctx().prefs.MakerWebSite, QLatin1String(page.page), answer));
}

} // namespace

// Built on first call and shared by every caller afterwards.
const QList<HelpDocument>& HelpDocuments()
{
    static const QList<HelpDocument> documents = {
        {"muMainHelpUserManualsTaxPreparationClick", "QYHELP.PDF"},
        {"muMainHelpUserManualsImportClick", "ROWLINK.PDF"},
        {"muMainHelpUserManualsIRSGeneralClick", "1099GI.PDF"},
        {"muMainHelpIRSFIRESystemClick", "P3609.PDF"},
        {"muMainHelpForm8809Click", "8809.PDF"},
        {"muMainHelpPrintFormW7Click", "W7.PDF"},
        {"muMainHelpPrintFormW9Click", "W9.PDF"},
        {"muMainHelpPrintFormW9SClick", "W9S.PDF"},
        {"muMainHelpPrintFormSS4Click", "SS4.PDF"},
    };
    return documents;
}

QString HelpDocumentPath(const QString& fileName)
{
    // The name is matched without regard to case, so "qyhelp.pdf" on disk is found for
    // "QYHELP.PDF"; with no match the path uses the given name as is.
    const QDir folder(ctx().folders.UserGuideFolder);
    for (const QString& entry : folder.entryList(QDir::Files))
        if (entry.toUpper() == fileName.toUpper())
            return folder.filePath(entry);
    return folder.filePath(fileName);
}

void OpenHelpDocument(const QString& fileName)
{
    const QString file = HelpDocumentPath(fileName);
    if (!QFileInfo(file).isFile())
        ShowError(QStringLiteral("File not found: \r\n") + QDir::toNativeSeparators(file));
    if (!OpenWithDesktop(QUrl::fromLocalFile(file)))
        ShowError(
            QStringLiteral("Requires Acrobat Reader!\r\n\r\nSee \"Get Acrobat Reader\" on the "
                           "\"User Manuals\" selection of the Help menu."));
}

QUrl SearchPageUrl(const QString& site, const QString& page, const QString& answer)
{
    QUrl url = pageOn(site, page);
    // The trimmed answer is percent-encoded as FilterText, e.g. "1099 MISC" gives
    // "FilterText=1099%20MISC"; a blank answer adds no query.
    const QString filter = answer.trimmed();
    if (!filter.isEmpty())
        url.setQuery(QStringLiteral("FilterText=") +
                         QString::fromLatin1(QUrl::toPercentEncoding(filter)),
                     QUrl::StrictMode);
    return url;
}

void ExploreFolder(const QString& folder)
{
    QString failure;
    {
        // The busy cursor covers only the checks and the open; the error is shown after it is
        // restored.
        ScopedCursor starting(Qt::BusyCursor);
        if (!QFileInfo(folder).isDir())
            failure = QStringLiteral("Folder not found: ") + QDir::toNativeSeparators(folder);
        else if (!OpenWithDesktop(QUrl::fromLocalFile(folder)))
            failure = QStringLiteral("No file manager opened ") + QDir::toNativeSeparators(folder);
    }
    if (failure.isEmpty())
        return;
    Sound::play(Sound::Kind::Default);
    ShowError(QStringLiteral("Error:\r\n") + failure);
}

void InstallHelpMenu(TqyMain& main)
{
    for (const HelpDocument& document : HelpDocuments())
        main.setCommand(QLatin1String(document.handler),
                        [file = QLatin1String(document.file)] { OpenHelpDocument(file); });
    for (const SearchPage& page : kSearchPages)
        main.setCommand(QLatin1String(page.handler), [&main, &page] { search(main, page); });
    // Help Topics opens the tax forms' topic while a form is open, the contents otherwise.
    main.setCommand(QStringLiteral("muMainHelpTopicsClick"), [&main] {
        // Help Topics picks between the two by whether any tax form window is open.
        if (main.taxFormWindows().isEmpty())
            ShowHelpContents(QStringLiteral("Help Topics"));
        else
            ShowHelpTopic(TaxFormsHelpTopic);
    });
    main.setCommand(QStringLiteral("muMainHelpFIRESystemClick"),
                    [] { ShowHelpTopic(FireSystemHelpTopic); });
    main.setCommand(QStringLiteral("muMainHelpSSABSOClick"),
                    [] { ShowHelpTopic(SsaBsoHelpTopic); });
    main.setCommand(QStringLiteral("muMainHelpUserManualsGetAcrobatReaderClick"), [] {
        openPage(
            pageOn(ctx().prefs.AdobeWebSite, QStringLiteral("products/acrobat/readstep2.html")));
    });
    main.setCommand(QStringLiteral("muMainHelpFacebookClick"),
                    [] { openPage(QUrl(ctx().prefs.FacebookPage)); });
    main.setCommand(QStringLiteral("muMainHelpZORVHomePageClick"),
                    [] { openPage(QUrl(ctx().prefs.MakerWebSite)); });
    main.setCommand(QStringLiteral("muMainHelpUSPSClick"), [] {
        openPage(pageOn(ctx().prefs.UspsWebSite, QStringLiteral("zip4/welcome.htm")));
    });
    main.setCommand(QStringLiteral("muMainModuleLaunchExplorerClick"), [&main] {
        // A folder handed over by the main window takes priority; with none, the application
        // folder is shown.
        QString folder = main.TakeExploreFolder();
        if (folder.isEmpty())
            folder = ctx().folders.AppFolder;
        ExploreFolder(folder);
    });
    // The flag is shared by the command's copies and persists between calls, so the notice appears
    // only on first use and later uses open the folder straight away.
    auto noticeShown = std::make_shared<bool>(false);
    main.setCommand(QStringLiteral("muMainHelpSampleASCFilesClick"), [noticeShown] {
        if (!*noticeShown) {
            *noticeShown = true;
            Sound::play(Sound::Kind::Default);
            MessageBoxTopmost(
                QStringLiteral(
                    "Click OK to display a list of sample ASCII Import Files. For a description "
                    "of each field within a file, refer to the help topic \"Import File "
                    "Schema\" or open the file as the source in the \"Import Mapping "
                    "Utility\"."),
                QStringLiteral("Information"), 1, 0, 2);
        }
        ExploreFolder(ctx().folders.SchemaFolder);
    });
}

/*
 * Checks the Help menu of TqyMain by triggering its actions by handler name and watching two
 * outlets. The first is the desktop opener, which the fixture replaces with a lambda that records
 * every URL it is given; the second is the prompts, which a ScriptedPrompter answers in the order
 * they are scripted. The fixture builds one window per test and answers the first-start greeting
 * during construction. It clears the opener in its destructor because the lambda holds the
 * fixture's this pointer. Tests set desktopAnswers to false to make the opener report failure,
 * which drives the error messages for documents, web pages and mail addresses.
 */
#include "shell/HelpMenu.h"
#include "core/CommandGuard.h"
#include "core/FormTypeTable.h"
#include "shell/MainWindow.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

namespace {

// The greeting a fresh program folder produces while TqyMain is being built; the \r\n pairs are
// part of the expected text.
const QString kWelcome =
    QStringLiteral("Welcome to \r\n\r\nQUILLARY - Tax Form Preparation for 2010\r\n\r\n"
                   "User manuals are available in PDF format on the \"Help\" menu.");

class HelpMenuTest : public QyTest
{
protected:
    HelpMenuTest()
    {
        // Every URL is appended to opened even when desktopAnswers is false, so a test can check
        // that an address was tried and still see the failure message that follows.
        setDesktopOpener([this](const QUrl& url) {
            opened << url;
            return desktopAnswers;
        });
        // The prompter is local to the constructor, so its script covers only the construction of
        // main; the greeting comes during construction, so it must be scripted before make_unique
        // runs.
        ScriptedPrompter prompts;
        prompts.expect("Information", kWelcome, {IDOK}, IDOK);
        main = std::make_unique<TqyMain>();
        // Set after construction, so it affects only what the window does later, such as where its
        // notices go.
        main->trayAvailable = [] { return false; };
    }
    // The opener lambda captures this; clearing it keeps a later test from calling into this
    // destroyed fixture.
    ~HelpMenuTest() override { setDesktopOpener(nullptr); }

    // An ASSERT in a void helper returns only from run, not from the calling test; streaming the
    // handler name tells which lookup found no action.
    void run(const QString& handler)
    {
        QAction* action = main->menuAction(handler);
        ASSERT_NE(nullptr, action) << handler;
        action->trigger();
    }

    std::unique_ptr<TqyMain> main;
    // Tests clear this before each step so that a comparison sees only that step's URLs.
    QList<QUrl> opened;
    // Returned by the opener lambda; false makes every open attempt report failure.
    bool desktopAnswers = true;
};

TEST_F(HelpMenuTest, DocumentsOpenFromTheUserGuideFolderOrSayTheyAreMissing)
{
    // The loop below relies on exactly nine entries, each pairing a file name with the handler
    // name of its menu action.
    ASSERT_EQ(9, HelpDocuments().size());
    const QString folder = ctx().folders.UserGuideFolder;
    for (const HelpDocument& document : HelpDocuments()) {
        const QString name = QLatin1String(document.file);
        // Reset per document so each check sees only the URL opened for that document.
        opened.clear();
        {
            // Kept inside a block so its script ends before the second run, which expects the file
            // to open without any prompt.
            ScriptedPrompter prompts;
            // QDir::toNativeSeparators turns the path's slashes into the platform's separator, so
            // on Windows the message shows backslashes.
            prompts.expect("Error",
                           "File not found: \r\n" + QDir::toNativeSeparators(folder + "/" + name) +
                               ".",
                           {IDOK}, IDOK);
            run(QLatin1String(document.handler));
        }
        // A missing document must never be passed to the desktop.
        EXPECT_TRUE(opened.isEmpty()) << name;
        // A document shipped with a lower-case name is found as well.
        const QString shipped = folder + "/" + name.toLower();
        QFile file(shipped);
        // An empty file is enough, since only its path goes to the lookup and the opener.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // For a listed name such as Guide.PDF, the file written as guide.pdf is the path returned.
        EXPECT_EQ(shipped, HelpDocumentPath(name));
        run(QLatin1String(document.handler));
        EXPECT_EQ(QList<QUrl>{QUrl::fromLocalFile(shipped)}, opened) << name;
    }
    // From here on the opener refuses every URL.
    desktopAnswers = false;
    ScriptedPrompter prompts;
    prompts.expectContaining("Error", "Requires Acrobat Reader!", IDOK);
    // The test expects this item's failure message to contain the requirement for a PDF reader.
    run("muMainHelpForm8809Click");
}

TEST_F(HelpMenuTest, SearchPagesCarryTheAnswerEncoded)
{
    struct Case
    {
        const char* name;
        QString answer;
        QString url;
    };
    // Worked cases: " tax year " is trimmed to "tax year" and its space encoded as %20; a blank
    // answer drops the FilterText query entirely; &, = and # are percent-encoded so they stay
    // inside the value instead of splitting the query or starting a fragment.
    const Case cases[] = {
        {"words", " tax year ", "https://www.quillary.com/ListFaqs.php?FilterText=tax%20year"},
        {"empty answer", "  ", "https://www.quillary.com/ListFaqs.php"},
        {"query characters", "C&A=1#x",
         "https://www.quillary.com/ListFaqs.php?FilterText=C%26A%3D1%23x"},
    };
    for (const Case& c : cases) {
        // FullyEncoded makes toString return the percent-encoded text, so the expected strings
        // compare exactly.
        EXPECT_EQ(c.url, SearchPageUrl("https://www.quillary.com", "ListFaqs.php", c.answer)
                             .toString(QUrl::FullyEncoded))
            << c.name;
    }
    // The forms search offers the active form's name.
    auto* form = new QWidget;
    // A plain widget tagged with the ftR form type becomes the active MDI child; 1099-R, the name
    // offered below, is the name for that type.
    form->setProperty("Tag", ftR);
    main->ShowChildCentered(form);
    // Accepts any message, records the input prompt and the value offered, and returns true with
    // the value untouched, as if the user pressed OK on the suggestion.
    struct KeepDefault : Prompter
    {
        InputPrompt asked;
        QString offered;
        int show(const Prompt&) override { return IDOK; }
        bool input(const InputPrompt& prompt, QString& value) override
        {
            asked = prompt;
            offered = value;
            return true;
        }
    } keep;
    // setPrompter returns the prompter it replaces; putting it back right after run sends later
    // prompts to it again, and a failed ASSERT inside run still reaches the restore.
    Prompter* previous = setPrompter(&keep);
    run("muMainHelpZORVFormsClick");
    setPrompter(previous);
    EXPECT_EQ("Quillary Forms Division", keep.asked.caption);
    EXPECT_EQ("Click OK to list forms and envelopes for:", keep.asked.label);
    EXPECT_EQ("1099-R", keep.offered);
    // Accepting the offered name opens exactly one page: the forms list filtered by that name.
    ASSERT_EQ(1, opened.size());
    EXPECT_EQ("https://www.quillary.com/FormsListItems.php?FilterText=1099-R",
              opened.first().toString(QUrl::FullyEncoded));
}

TEST_F(HelpMenuTest, ExploreServesARequestedFolderOnce)
{
    // The folder has to exist before it is handed to the window.
    QDir().mkpath(env.path("downloads"));
    main->SetExploreFolder(env.path("downloads"));
    // The first click opens the requested folder; the second finds the request used up and opens
    // AppFolder instead.
    run("muMainModuleLaunchExplorerClick");
    run("muMainModuleLaunchExplorerClick");
    EXPECT_EQ(QList<QUrl>({QUrl::fromLocalFile(env.path("downloads")),
                           QUrl::fromLocalFile(ctx().folders.AppFolder)}),
              opened);

    // The sample files' notice shows once a run; their folder opens each time it exists (the
    // start makes it, a user may remove it).
    const QString samples = ctx().folders.AppFolder + "/SCHEMA/2010";
    // Removed so that the first click meets a missing folder.
    QDir(samples).removeRecursively();
    {
        ScriptedPrompter prompts;
        // The notice comes first, then the error that names the folder with native separators.
        prompts.expectContaining("Information", "Click OK to display a list of sample", IDOK)
            .expect("Error",
                    "Error:\r\nFolder not found: " + QDir::toNativeSeparators(samples) + ".",
                    {IDOK}, IDOK);
        run("muMainHelpSampleASCFilesClick");
    }
    // The inner prompter has ended, so the second click must open the folder without showing the
    // notice again.
    QDir().mkpath(samples);
    opened.clear();
    run("muMainHelpSampleASCFilesClick");
    EXPECT_EQ(QList<QUrl>{QUrl::fromLocalFile(samples)}, opened);
}

TEST_F(HelpMenuTest, OpeningTheMenuNamesTheYearsAndTheAddresses)
{
    // Set before the menu opens, since the hints are expected to reflect these preferences.
    ctx().prefs.MakerWebSite = "https://maker.example/";
    ctx().prefs.SupportEMail = "help@maker.example";
    // Emitting aboutToShow runs the menu's update without popping the menu up.
    Q_EMIT main->helpMenu()->aboutToShow();
    // The database item carries the current year and the prior-year item the year before it.
    EXPECT_EQ("About Quillary's Database (2010)",
              main->menuAction("muMainHelpAboutDBClick")->text());
    EXPECT_EQ("Locate Prior Year Database (2009)",
              main->menuAction("muMainHelpLocatePriorYearClick")->text());
    EXPECT_EQ("https://maker.example/",
              main->menuAction("muMainHelpZORVHomePageClick")->property("hint").toString());
    EXPECT_EQ(
        "help@maker.example",
        main->menuAction("muMainHelpEMailTechnicalSupportClick")->property("hint").toString());
    struct Case
    {
        const char* handler;
        QString url;
    };
    ctx().prefs.FacebookPage = "https://social.example/quillary";
    ctx().prefs.AdobeWebSite = "https://reader.example";
    ctx().prefs.UspsWebSite = "https://post.example/";
    // The base address and the page path are joined correctly either way: the reader site has no
    // trailing slash and gains one before its page path, while the postal site's own trailing
    // slash is not doubled before zip4/welcome.htm.
    const Case cases[] = {
        {"muMainHelpZORVHomePageClick", "https://maker.example/"},
        {"muMainHelpFacebookClick", "https://social.example/quillary"},
        {"muMainHelpUserManualsGetAcrobatReaderClick",
         "https://reader.example/products/acrobat/readstep2.html"},
        {"muMainHelpUSPSClick", "https://post.example/zip4/welcome.htm"},
    };
    for (const Case& c : cases) {
        opened.clear();
        run(c.handler);
        EXPECT_EQ(QList<QUrl>{QUrl(c.url)}, opened) << c.handler;
    }
    // Without a form open Help Topics opens the contents, the agencies' items their topics.
    const std::pair<const char*, const char*> helps[] = {
        {"muMainHelpTopicsClick", "The help file QYTFP10.CHM is not available"},
        {"muMainHelpFIRESystemClick", "(topic 696)"},
        {"muMainHelpSSABSOClick", "(topic 700)"}};
    // With no form open, Help Topics reports that its help file is not available, while each
    // agency item names its topic number.
    for (const auto& [handler, text] : helps) {
        ScriptedPrompter prompts;
        prompts.expectContaining(QString(), QLatin1String(text), IDOK);
        run(handler);
        // allAnswered shows that the scripted prompt was actually used.
        EXPECT_TRUE(prompts.allAnswered()) << handler;
    }
}

// Without a browser, every web and mail item says which address did not open, once.
TEST_F(HelpMenuTest, AnAddressTheDesktopCannotOpenIsNamed)
{
    // The opener now returns false for every URL.
    desktopAnswers = false;
    ctx().prefs.FacebookPage = "https://social.example/quillary";
    ctx().prefs.UspsWebSite = "https://post.example/";
    ctx().prefs.MakerWebSite = "https://maker.example/";
    struct Case
    {
        const char* handler;
        const char* address;
    };
    const Case cases[] = {
        {"muMainHelpFacebookClick", "https://social.example/quillary"},
        {"muMainHelpUSPSClick", "https://post.example/zip4/welcome.htm"},
        {"muMainHelpZORVHomePageClick", "https://maker.example/"},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE tags every failure inside this iteration with the handler name.
        SCOPED_TRACE(c.handler);
        opened.clear();
        // A fresh prompter for each item, so each item's error is matched on its own.
        ScriptedPrompter prompts;
        prompts.expect("Error",
                       QStringLiteral("No web browser opened the page\r\n\r\n") + c.address +
                           "\r\n\r\nType the address into your web browser.",
                       {IDOK}, IDOK);
        run(c.handler);
        // The address reached the opener exactly once: a failed open is reported, not retried.
        EXPECT_EQ(1, opened.size());
        EXPECT_TRUE(prompts.allAnswered());
    }
    ScriptedPrompter prompts;
    prompts.expect("Error", "No mail program is set up to open the mail to help@maker.example.",
                   {IDOK}, IDOK);
    // runCommand calls OpenAddress directly, without a menu item; the message names the address
    // without its mailto: scheme.
    runCommand([] { OpenAddress(QUrl("mailto:help@maker.example")); });
}

} // namespace

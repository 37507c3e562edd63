/*
 * Sets up the roll-forward dialog through its source, caption and third-box setters, and checks
 * what it shows and the options it returns. Modal runs go through ScopedDialogHook, whose callback
 * inspects the dialog while runDialog has it shown and returns a result code. In the options test,
 * the Begin click inside the hook makes runDialog report Accepted even though the hook returns
 * Rejected. A scripted prompter answers the message the dialog shows on a click on the database
 * path.
 */
#include "shell/RollForwardDialog.h"

#include "common/DialogRunner.h"
#include "shell/PathLinkLabel.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

class RollForwardTest : public QyTest
{
};

TEST_F(RollForwardTest, BeginNeedsPriorYearReturnsAndSomeFormsKeepTheirAmounts)
{
    // Each case gives a form and a prior-year record count. Begin is expected only when there are
    // records, and zeroNumerics starts on for 1099-INT and off for the other forms listed.
    struct Case
    {
        const char* name;
        const char* form;
        int records;
        bool begin;
        bool zeroNumerics;
    };
    const Case cases[] = {
        {"1099-INT starts the new year afresh", "1099-INT", 12, true, true},
        {"1099-MISC keeps its amounts", "1099-MISC", 12, true, false},
        {"the form name is trimmed", " W2G ", 3, true, false},
        {"1098-C", "1098-C", 1, true, false},
        {"1099-CAP", "1099-CAP", 1, true, false},
        {"no returns last year", "1099-INT", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TqyRollForwardDlg dialog;
        dialog.SetSource({QLatin1String(c.form), "/srv/office/2009DATA/QY2009.abs", c.records});
        dialog.SetCaption(TqyRollForwardDlg::CaptionFor(QLatin1String(c.form), "ACME01"));
        // The hook runs while the dialog is shown. Returning Rejected closes it, so runDialog's
        // result checks the hook's code.
        ScopedDialogHook hook("TqyRollForwardDlg", [&](QDialog& shown) {
            EXPECT_EQ(c.begin, dialog.BeginEnabled());
            // With no records, the note is shown and the count blinks instead of Begin being
            // enabled.
            EXPECT_EQ(!c.begin, dialog.NoRecordsNoteShown());
            EXPECT_EQ(!c.begin, dialog.RecordCountBlinking());
            // The count label shows the number even when it is 0.
            EXPECT_EQ(QString::number(c.records), dialog.recordCountLabel()->text());
            EXPECT_EQ(c.zeroNumerics, dialog.Options().zeroNumerics);
            EXPECT_TRUE(dialog.Options().excludeVoids);
            EXPECT_FALSE(dialog.erase1098Box4Box()->isEnabled());
            // Emphasised only while there is something to roll forward.
            EXPECT_EQ(c.begin, dialog.zeroNumericsBox()->font().bold());
            EXPECT_EQ(c.begin ? QColor(Qt::red) : QColor(Qt::black),
                      dialog.zeroNumericsBox()->palette().color(QPalette::WindowText));
            // The exclude voids box holds the focus when the dialog first shows.
            EXPECT_EQ(dialog.excludeVoidsBox(), shown.focusWidget());
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(QDialog::Rejected, runDialog(dialog));
        EXPECT_EQ(QStringLiteral("Roll Forward ") + QLatin1String(c.form) +
                      QStringLiteral(" for Filer \"ACME01\""),
                  dialog.windowTitle());
    }
}

TEST_F(RollForwardTest, TheNoteNamesThePriorYearAndTheCountBlinks)
{
    TqyRollForwardDlg dialog;
    // A source with 0 records makes the dialog show the note and blink the count. The note names
    // 2009, the year that appears in the source path.
    dialog.SetSource({"1099-INT", "/srv/office/2009DATA/QY2009.abs", 0});
    dialog.show();
    EXPECT_EQ(QStringLiteral("There are no returns on file for 2009"), dialog.NoRecordsNote());
    QLabel* count = dialog.recordCountLabel();
    // Each wait allows 1.8 seconds, first for the count to hide and then for it to show again,
    // which proves it blinks.
    EXPECT_TRUE(QTest::qWaitFor([count] { return count->isHidden(); }, 1800));
    EXPECT_TRUE(QTest::qWaitFor([count] { return !count->isHidden(); }, 1800));
    dialog.hide();
}

TEST_F(RollForwardTest, TheOptionsChosenAndTheDatabaseShownWhole)
{
    const QString database =
        QStringLiteral("/srv/office/a/rather/deep/folder/of/the/prior/year/2009DATA/QY2009.abs");
    TqyRollForwardDlg dialog;
    dialog.SetSource({"1098", database, 40});
    // The 1098 box 4 option only takes a click once it is enabled.
    dialog.Enable1098Box4(true);
    ScriptedPrompter prompts;
    // A click on the path label shows the full path in a prompt titled "Prior Year Database". The
    // test then checks that this prompt was shown topmost.
    prompts.expect("Prior Year Database", database, {IDOK}, IDOK);
    ScopedDialogHook hook("TqyRollForwardDlg", [&](QDialog&) {
        // The label shortens a long path to fit but keeps the file name at its end.
        EXPECT_NE(database, dialog.databaseLabel()->shownText()) << "shortened to fit";
        EXPECT_TRUE(dialog.databaseLabel()->shownText().endsWith(QStringLiteral("QY2009.abs")));
        QTest::mouseClick(dialog.databaseLabel(), Qt::LeftButton);
        // Exclude voids starts checked, so this click turns it off. zeroNumerics is left as it
        // started.
        dialog.excludeVoidsBox()->click();
        dialog.erase1098Box4Box()->click();
        dialog.beginButton()->click();
        return int(QDialog::Rejected);
    });
    ASSERT_EQ(QDialog::Accepted, runDialog(dialog));
    EXPECT_TRUE(prompts.shown.first().topmost);
    const TRollForwardOptions options = dialog.Options();
    EXPECT_FALSE(options.excludeVoids);
    EXPECT_TRUE(options.zeroNumerics);
    EXPECT_TRUE(options.erase1098Box4);
}

// A type whose third box means something of its own captions it and names its help.
TEST_F(RollForwardTest, AThirdBoxOfAType)
{
    TqyRollForwardDlg dialog;
    EXPECT_FALSE(dialog.erase1098Box4Box()->isEnabled());
    dialog.SetThirdBox(QStringLiteral("Check if you have changed your reporting method for 2010"),
                       2400);
    // SetThirdBox enables the box, captions it and stores the help number in the HelpContext
    // property.
    EXPECT_TRUE(dialog.erase1098Box4Box()->isEnabled());
    EXPECT_EQ(dialog.erase1098Box4Box()->text(),
              "Check if you have changed your reporting method for 2010");
    EXPECT_EQ(dialog.erase1098Box4Box()->property("HelpContext").toInt(), 2400);
    // Without a caption of its own, the box 5 option's.
    TqyRollForwardDlg other;
    other.SetThirdBox(QString(), 0);
    EXPECT_TRUE(other.erase1098Box4Box()->text().startsWith(QStringLiteral("1098 ONLY")));
}

} // namespace

/*
 * Drives the preferences dialog through its widgets, as a user would, and checks what Apply and OK
 * write to the registry and to the indicia table. The fixture loads preferences, adds two printers
 * to the shared printer list so the printer combos have entries, and opens a database holding one
 * seeded indicia row that every dialog here is given. TearDown takes the printers out again.
 * Parameterised suites cover what each page writes and what Apply refuses. The plain tests cover
 * control enabling, offset validation, indicia posting and cancelling, help topics, caption clicks
 * and the pointer moving off an edit while typing.
 */
#include "shell/PreferencesDialog.h"
#include "controls/LedCheckBox.h"
#include "core/AppContext.h"
#include "core/FormTypeTable.h"
#include "core/Preferences.h"
#include "datastore/tables/IndiciaTable.h"
#include "db/Database.h"
#include "db/Table.h"
#include "platform/PrinterList.h"
#include "platform/Registry.h"
#include "shell/ColorGrid.h"
#include "support/EntryKeyChecks.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

// setChecked alone emits no clicked signal, so the signal is emitted by hand to run whatever the
// dialog connects to clicked, as a real click would. A failed ASSERT here returns only from this
// helper, and the calling test goes on.
void clickLed(TqyPreferences& dialog, const char* name, bool checked)
{
    auto* led = dialog.findChild<TLEDCheckBox*>(QLatin1String(name));
    ASSERT_NE(nullptr, led) << name;
    led->setChecked(checked);
    Q_EMIT led->clicked();
}

// click() changes the check and emits clicked as a user click does, so the dialog's handlers run.
void chooseRadio(TqyPreferences& dialog, const char* name)
{
    auto* radio = dialog.findChild<QRadioButton*>(QLatin1String(name));
    ASSERT_NE(nullptr, radio) << name;
    radio->click();
}

// The preferences over a fresh registry and a database holding the seeded indicia row.
class PreferencesDialogTest : public QyTest
{
protected:
    // Preferences are loaded first so ctx().prefs holds values before any dialog reads them.
    void SetUp() override
    {
        LoadPreferences(ctx());
        // The printer list is a process-wide instance, so these entries stay visible to every
        // dialog until TearDown removes them.
        for (const char* name : {"LaserJet 4", "Epson FX"}) {
            PrinterEntry printer;
            printer.name = QLatin1String(name);
            PrinterList::instance().addEntry(printer);
        }
        // createIfMissing makes the open create the database file under the test environment's
        // path.
        DatabaseOptions options;
        options.createIfMissing = true;
        database.open(env.path(QStringLiteral("QY2010.abs")), options);
        database.createTable(Indicia_f::DefineTable());
        indicia = std::make_unique<Table>(database, QStringLiteral("Indicia"));
        indicia->open();
        // One row is appended and posted. Later tests expect IMBSID 700 to be shown, and Line1
        // FIRST-CLASS to survive a cancelled edit.
        indicia->append();
        indicia->fieldByName(QStringLiteral("IMBSID")).setAsString(QStringLiteral("700"));
        indicia->fieldByName(QStringLiteral("IMBBID")).setAsString(QStringLiteral("00"));
        indicia->fieldByName(QStringLiteral("Line1")).setAsString(QStringLiteral("FIRST-CLASS"));
        indicia->post();
    }
    // Removes the entries SetUp added to the shared printer list, which would otherwise still hold
    // them when the next test runs.
    void TearDown() override
    {
        PrinterList::instance().removeEntry(QStringLiteral("LaserJet 4"));
        PrinterList::instance().removeEntry(QStringLiteral("Epson FX"));
    }

    // The page is chosen before show, and the wait for an active window lets focus, F1 and key
    // tests reach the controls. EXPECT is used rather than ASSERT because a fatal gtest assertion
    // cannot return from a function that yields a value.
    std::unique_ptr<TqyPreferences> open(int page)
    {
        auto dialog = std::make_unique<TqyPreferences>(indicia.get());
        dialog->setPage(page);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    QString stored(const char* section, const char* value) const
    {
        return reg.readString(QLatin1String(section), QLatin1String(value),
                              QStringLiteral("<none>"));
    }

    Registry reg{QStringLiteral("QUILLARY")};
    Database database;
    std::unique_ptr<Table> indicia;
};

// What the user does on a page, and the registry values Apply writes for it.
struct PageCase
{
    // Test name suffix, which the instantiation turns into the test's name.
    const char* name;
    // Page index the dialog opens on, which the test also expects to be current.
    int page;
    // User actions on that page, run on the open dialog.
    std::function<void(TqyPreferences&)> edit;
    // Triples of registry section, value name and the text expected there after Apply.
    std::vector<std::tuple<const char*, const char*, const char*>> written;
};

class PreferencesPages : public PreferencesDialogTest,
                         public ::testing::WithParamInterface<PageCase>
{
};

// Apply must start disabled, become enabled through the edit, and be disabled again once it has
// applied. The scripted prompter is live while Apply runs, and each listed value is then read back
// from the registry.
TEST_P(PreferencesPages, ApplyWritesThePageSettings)
{
    const PageCase& c = GetParam();
    auto dialog = open(c.page);
    EXPECT_EQ(c.page, dialog->pageControl()->currentIndex());
    EXPECT_FALSE(dialog->applyEnabled()) << "nothing changed yet";
    c.edit(*dialog);
    EXPECT_TRUE(dialog->applyEnabled());
    ScriptedPrompter prompts;
    dialog->bApplyClick();
    EXPECT_TRUE(dialog->applied());
    EXPECT_FALSE(dialog->applyEnabled());
    for (const auto& [section, value, text] : c.written)
        EXPECT_EQ(QLatin1String(text), stored(section, value)) << section << "\\" << value;
}

const PageCase kPageCases[] = {
    {"DesktopBoxes",
     TqyPreferences::TabDesktop,
     [](TqyPreferences& d) {
         // Only four boxes are touched, yet AutoInsert is expected as "1" in a fresh registry, so
         // Apply writes every Desktop value, including those left as loaded.
         d.findChild<QCheckBox*>("chEnterIsTab")->setChecked(false);
         d.findChild<QCheckBox*>("chDuplicateTINAlert")->setChecked(true);
         d.findChild<QCheckBox*>("chRepeateCityStateZip")->setChecked(true);
         d.findChild<QCheckBox*>("chBackupReminder")->setChecked(false);
     },
     {{"Desktop", "EnterIsTab", "0"},
      {"Desktop", "DupTINAlert", "1"},
      {"Desktop", "RepeatCSZ", "1"},
      {"Desktop", "BackupReminder", "0"},
      {"Desktop", "AutoInsert", "1"}}},
    {"HintsShapeDelaysAndColour",
     TqyPreferences::TabDesktop,
     [](TqyPreferences& d) {
         d.findChild<QComboBox*>("coHintShape")->setCurrentIndex(1);
         // ShowDelay is expected as the slider's 4, but HideDelay as 45 for a slider set to 46, so
         // Apply does not store the hide slider's position unchanged.
         d.findChild<QSlider*>("trackbarShowTime")->setValue(4);
         d.findChild<QSlider*>("trackbarHideTime")->setValue(46);
         auto* colour = d.findChild<QComboBox*>("HintColorCombo");
         // Hints stay enabled, so Enabled is written as "1" next to the Yellow background.
         colour->setCurrentIndex(colour->findText(QStringLiteral("Yellow")));
     },
     {{"Hints", "Enabled", "1"},
      {"Hints", "Shape", "1"},
      {"Hints", "ShowDelay", "4"},
      {"Hints", "HideDelay", "45"},
      {"Hints", "BColor", "65535"}}},
    {"HintsOffAndCorner",
     TqyPreferences::TabDesktop,
     [](TqyPreferences& d) {
         // The corner style button sets Corner, and the LED goes through clickLed so the dialog
         // sees a click and stores Enabled as "0".
         d.findChild<QAbstractButton*>("sbStyleUL")->click();
         clickLed(d, "chHintsDisabled", true);
     },
     {{"Hints", "Enabled", "0"}, {"Hints", "Corner", "1"}}},
    {"FocusColours",
     TqyPreferences::TabFocusColors,
     [](TqyPreferences& d) {
         // Focus colouring is not disabled here, so Active is written as "1" with the two colours.
         auto* grid = d.findChild<TColorGrid*>("ColorGrid");
         grid->setForegroundIndex(9);  // red
         grid->setBackgroundIndex(11); // yellow
     },
     {{"FocusColors", "FGColor", "255"},
      {"FocusColors", "BGColor", "65535"},
      {"FocusColors", "Active", "1"}}},
    {"FocusColouringOff",
     TqyPreferences::TabFocusColors,
     [](TqyPreferences& d) { clickLed(d, "chFocusDisabled", true); },
     {{"FocusColors", "Active", "0"}}},
    {"LaserPrinter",
     TqyPreferences::TabPrinters,
     [](TqyPreferences& d) {
         // rbConfigureFor0 selects the laser kind, stored as ConfigLGD "L". activated is emitted
         // by hand because setCurrentIndex does not emit it. GDIForm is expected as empty text,
         // written even though nothing on the GDI side was chosen.
         chooseRadio(d, "rbConfigureFor0");
         auto* forms = d.findChild<QComboBox*>("coFormPrinter");
         forms->setCurrentIndex(forms->findText(QStringLiteral("LaserJet 4")));
         Q_EMIT forms->activated(forms->currentIndex());
         d.findChild<QCheckBox*>("chAutomaticDownload")->setChecked(false);
     },
     {{"Printer", "ConfigLGD", "L"},
      {"Printer", "LaserForm", "LaserJet 4"},
      {"Printer", "GDIForm", ""},
      {"Printer", "AutoDownload", "0"}}},
    {"DotMatrixPrinter",
     TqyPreferences::TabPrinters,
     [](TqyPreferences& d) {
         // rbConfigureFor1 selects the dot-matrix kind, "D", and rbW22Wide stores W2Width as "2".
         chooseRadio(d, "rbConfigureFor1");
         auto* reports = d.findChild<QComboBox*>("coReportPrinter");
         reports->setCurrentIndex(reports->findText(QStringLiteral("Epson FX")));
         Q_EMIT reports->activated(reports->currentIndex());
         chooseRadio(d, "rbW22Wide");
         d.findChild<QSpinBox*>("edColumnOffset")->setValue(1);
     },
     {{"Printer", "ConfigLGD", "D"},
      {"Printer", "DotReport", "Epson FX"},
      {"Printer", "W2Width", "2"},
      {"Printer", "W2Offset", "1"}}},
    {"GdiBatchesAndRegistration",
     TqyPreferences::TabPrinters,
     [](TqyPreferences& d) {
         // No kind is chosen, yet ConfigLGD is written as "G", the kind the dialog starts with
         // under the loaded preferences.
         d.findChild<QCheckBox*>("chNewJobPerPage")->setChecked(true);
         d.findChild<QSpinBox*>("edBatchSize")->setValue(12);
         d.findChild<QSpinBox*>("edVReg")->setValue(30);
         d.findChild<QCheckBox*>("chAdjustClipping")->setChecked(false);
     },
     {{"Printer", "ConfigLGD", "G"},
      {"Printer", "NewJobPerPage", "1"},
      {"Printer", "BatchSize", "12"},
      {"Printer", "VReg", "30"},
      {"Printer", "AdjustClipping", "0"}}},
    {"GdiOffsetsOf1099R",
     TqyPreferences::TabLaserOffsets,
     [](TqyPreferences& d) {
         // Offsets are kept per form under the form's name. "-.50" is stored as "-0.5", only the
         // GDI table changes, and 1099-MISC, which is untouched, is written as "0", so Apply
         // writes every form's offset.
         d.findChild<QListWidget*>("listSupportedForms")->setCurrentRow(ftR);
         auto* row = d.findChild<QLineEdit*>("edLaserRowOffset");
         auto* column = d.findChild<QLineEdit*>("edLaserColumnOffset");
         row->setFocus();
         row->setText(QStringLiteral("-.50"));
         Q_EMIT row->textEdited(row->text());
         column->setFocus(); // leaving the row offset stores it
         column->setText(QStringLiteral("1.25"));
         Q_EMIT column->textEdited(column->text());
     },
     {{"GDIRowOffset", "1099-R", "-0.5"},
      {"GDIColOffset", "1099-R", "1.25"},
      {"RowOffset", "1099-R", "0"},
      {"GDIRowOffset", "1099-MISC", "0"}}},
};

// The name generator turns each case name into the test name, so case names must be valid gtest
// identifiers.
INSTANTIATE_TEST_SUITE_P(Pages, PreferencesPages, ::testing::ValuesIn(kPageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What Apply refuses: the page it shows, the message, and that nothing is stored.
struct RefusalCase
{
    const char* name;
    std::function<void(TqyPreferences&)> edit;
    int page;
    const char* message;
};

class PreferencesRefusals : public PreferencesDialogTest,
                            public ::testing::WithParamInterface<RefusalCase>
{
};

// The dialog opens on the Printers page, and a refusal must switch it to the page holding the bad
// setting. OK is clicked, and the single scripted message with only an OK button is answered. The
// dialog stays open with nothing applied and no registry key created.
TEST_P(PreferencesRefusals, ApplyStopsOnThePageAndStoresNothing)
{
    const RefusalCase& c = GetParam();
    auto dialog = open(TqyPreferences::TabPrinters);
    c.edit(*dialog);
    ScriptedPrompter prompts;
    prompts.expect(QString(), QLatin1String(c.message), {IDOK}, IDOK);
    auto* ok = dialog->findChild<QPushButton*>("bOkay");
    ok->click();
    EXPECT_EQ(c.page, dialog->pageControl()->currentIndex());
    EXPECT_FALSE(dialog->applied());
    EXPECT_TRUE(dialog->isVisible()) << "OK keeps the dialog open";
    EXPECT_FALSE(reg.keyExists()) << "nothing reaches the registry";
}

const RefusalCase kRefusals[] = {
    {"EqualFocusColours",
     [](TqyPreferences& d) {
         auto* grid = d.findChild<TColorGrid*>("ColorGrid");
         // Equal indices give the same colour for foreground and background, which the colour
         // check refuses.
         grid->setForegroundIndex(4);
         grid->setBackgroundIndex(4);
     },
     TqyPreferences::TabFocusColors, "Foreground (FG) and background (BG) colors must be unique."},
    {"EqualHintColours",
     [](TqyPreferences& d) {
         auto* colour = d.findChild<QComboBox*>("HintColorCombo");
         // With the loaded preferences, Black as the hint background is refused as equal to the
         // hint foreground.
         colour->setCurrentIndex(colour->findText(QStringLiteral("Black")));
     },
     TqyPreferences::TabDesktop, "Hint foreground and background colors must be unique."},
};

INSTANTIATE_TEST_SUITE_P(Refusals, PreferencesRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Both colour pairs are made to clash, but disabling hints and focus colouring lets OK apply
// anyway. BColor is still expected as "0", so the hint colour is stored even while hints are off.
TEST_F(PreferencesDialogTest, DisabledHintsAndFocusSkipTheirColourChecks)
{
    auto dialog = open(TqyPreferences::TabDesktop);
    auto* colour = dialog->findChild<QComboBox*>("HintColorCombo");
    colour->setCurrentIndex(colour->findText(QStringLiteral("Black")));
    clickLed(*dialog, "chHintsDisabled", true);
    auto* grid = dialog->findChild<TColorGrid*>("ColorGrid");
    grid->setForegroundIndex(4);
    grid->setBackgroundIndex(4);
    clickLed(*dialog, "chFocusDisabled", true);
    dialog->bOkayClick();
    EXPECT_TRUE(dialog->applied());
    EXPECT_EQ(QStringLiteral("0"), stored("Hints", "Enabled"));
    EXPECT_EQ(QStringLiteral("0"), stored("Hints", "BColor"));
}

TEST_F(PreferencesDialogTest, ConfigureForRuleEnablesTheKindsOwnControls)
{
    auto dialog = open(TqyPreferences::TabPrinters);
    const auto enabled = [&](const char* name) {
        return dialog->findChild<QWidget*>(QLatin1String(name))->isEnabled();
    };
    // Under the starting GDI kind, the batch size takes input only once a new job is started per
    // batch.
    EXPECT_FALSE(enabled("edBatchSize")) << "GDI without a new job per batch";
    // Clicked only when unchecked, since a click on a checked box would turn batching off.
    if (auto* batching = dialog->findChild<QCheckBox*>("chNewJobPerPage"); !batching->isChecked())
        batching->click();
    EXPECT_TRUE(enabled("edBatchSize"));
    EXPECT_TRUE(enabled("edVReg"));
    EXPECT_FALSE(enabled("gbW2DotMatrix"));
    EXPECT_FALSE(enabled("chAutomaticRelease"));

    // The laser kind enables release and download, disables the GDI batch controls, and renames
    // the offsets tab. No laser printer has been picked yet, so the form printer combo has no
    // current index.
    chooseRadio(*dialog, "rbConfigureFor0");
    EXPECT_TRUE(enabled("chAutomaticRelease"));
    EXPECT_TRUE(enabled("chAutomaticDownload"));
    EXPECT_FALSE(enabled("chNewJobPerPage"));
    EXPECT_FALSE(enabled("edBatchSize"));
    EXPECT_FALSE(enabled("edVReg"));
    EXPECT_EQ(QStringLiteral("PCL Offsets"),
              dialog->pageControl()->tabText(TqyPreferences::TabLaserOffsets));
    EXPECT_EQ(-1, dialog->findChild<QComboBox*>("coFormPrinter")->currentIndex())
        << "no laser printer chosen yet";

    // The dot-matrix kind enables the W-2 group and disables release again.
    chooseRadio(*dialog, "rbConfigureFor1");
    EXPECT_TRUE(enabled("gbW2DotMatrix"));
    EXPECT_FALSE(enabled("chAutomaticRelease"));
}

TEST_F(PreferencesDialogTest, OffsetThatIsNoNumberIsRefusedAndUndone)
{
    // Both preferences are set before the dialog opens, so it loads the laser table and shows
    // 1099-MISC's 0.75 in the row offset.
    ctx().prefs.RowOffset[ftMISC] = 0.75;
    ctx().prefs.ConfigLGD = QStringLiteral("L");
    auto dialog = open(TqyPreferences::TabLaserOffsets);
    auto* row = dialog->findChild<QLineEdit*>("edLaserRowOffset");
    EXPECT_EQ(QStringLiteral("0.75"), row->text());
    row->setFocus();
    row->setText(QStringLiteral("1,5x"));
    ScriptedPrompter prompts;
    prompts.expect(QString(), QStringLiteral("'1,5x' is not a valid floating point value"), {IDOK},
                   IDOK);
    // Moving the focus away validates "1,5x". The refusal restores the edit's text, and the stored
    // preference keeps 0.75.
    dialog->findChild<QLineEdit*>("edLaserColumnOffset")->setFocus();
    EXPECT_EQ(QStringLiteral("0.75"), row->text());
    EXPECT_EQ(0.75, ctx().prefs.RowOffset[ftMISC]);

    // Switching the configuration shows the other table for the same form.
    dialog->findChild<QRadioButton*>("rbPrinterTypeGDI")->click();
    // The GDI table holds 0 for this form. ConfigLGD keeps "L", so the radio changes only what the
    // dialog shows until Apply.
    EXPECT_EQ(QStringLiteral("0"), row->text());
    EXPECT_EQ(QStringLiteral("L"), ctx().prefs.ConfigLGD);
}

TEST_F(PreferencesDialogTest, IndiciaArePostedOnApplyAndDroppedOnCancel)
{
    {
        // The SID edit is read-only and shows the seeded 700. textEdited is emitted by hand
        // because setText does not emit it, and the dialog appears to track changes through that
        // signal.
        auto dialog = open(TqyPreferences::TabUSPS);
        auto* mailer = dialog->findChild<QLineEdit*>("edIMBMID");
        EXPECT_FALSE(dialog->findChild<QLineEdit*>("edIMBSID")->isEnabled());
        EXPECT_EQ(QStringLiteral("700"), dialog->findChild<QLineEdit*>("edIMBSID")->text());
        mailer->setText(QStringLiteral("912345678"));
        Q_EMIT mailer->textEdited(mailer->text());
        auto* line2 = dialog->findChild<QLineEdit*>("edIndiciaLine2");
        line2->setText(QStringLiteral("U.S. POSTAGE PAID"));
        Q_EMIT line2->textEdited(line2->text());
        dialog->findChild<QCheckBox*>("cbPrintIndicia")->click();
        EXPECT_TRUE(dialog->applyEnabled());
        dialog->bOkayClick();
        // The dialog is destroyed at the end of this block, before the table is read back.
        EXPECT_EQ(QDialog::Accepted, dialog->result());
    }
    // A second table on the same database shows what OK posted: the mailer ID, Line2 and the
    // Active flag set by the print indicia box.
    Table check(database, QStringLiteral("Indicia"));
    check.open();
    check.first();
    EXPECT_EQ(QStringLiteral("912345678"), check.fieldByName("IMBMID").asString());
    EXPECT_EQ(QStringLiteral("U.S. POSTAGE PAID"), check.fieldByName("Line2").asString());
    EXPECT_TRUE(check.fieldByName("Active").asBool());
    {
        auto dialog = open(TqyPreferences::TabUSPS);
        auto* line1 = dialog->findChild<QLineEdit*>("edIndiciaLine1");
        line1->setText(QStringLiteral("DROPPED"));
        Q_EMIT line1->textEdited(line1->text());
        // Cancel must discard the edited Line1. After a refresh the seeded FIRST-CLASS is still
        // there, and the fixture's table is back in Browse rather than left in an edit state.
        dialog->bCancelClick();
    }
    check.refresh();
    check.first();
    EXPECT_EQ(QStringLiteral("FIRST-CLASS"), check.fieldByName("Line1").asString());
    EXPECT_EQ(TableState::Browse, indicia->state());
}

} // namespace

namespace {

// Help opens the topic of the page shown, F1 that of the focused control (the page's when the
// control has none of its own), both as every Help of the program does.
TEST_F(PreferencesDialogTest, HelpAndF1OpenTheirTopics)
{
    struct Case
    {
        // Case label shown with failures.
        const char* name;
        int page;
        const char* focused; // F1 on this control; Help when empty
        // Text the help prompt must contain.
        const char* topic;
    };
    const Case cases[] = {
        {"Help on Desktop", TqyPreferences::TabDesktop, "", "(topic 1000)"},
        {"Help on Focus Colors", TqyPreferences::TabFocusColors, "", "(topic 1010)"},
        {"Help on Printers", TqyPreferences::TabPrinters, "", "(topic 1020)"},
        {"Help on the offsets", TqyPreferences::TabLaserOffsets, "", "(topic 1030)"},
        {"Help on US Postal Services", TqyPreferences::TabUSPS, "", "(topic 2790)"},
        {"F1 on Enter Key = Tab Key", TqyPreferences::TabDesktop, "chEnterIsTab", "(topic 101)"},
        {"F1 on a hint delay", TqyPreferences::TabDesktop, "trackbarShowTime", "(topic 111)"},
        {"F1 on the batch size", TqyPreferences::TabPrinters, "edBatchSize", "(topic 851)"},
        {"F1 on the report printer", TqyPreferences::TabPrinters, "coReportPrinter", "(topic 129)"},
        {"F1 on the mailer id", TqyPreferences::TabUSPS, "edIMBMID", "(topic 2760)"},
    };
    // One dialog serves all cases, and each case only switches its page.
    auto dialog = open(TqyPreferences::TabDesktop);
    auto* help = dialog->findChild<QPushButton*>("bHelp");
    ASSERT_NE(nullptr, help);
    EXPECT_TRUE(help->isEnabled());
    for (const Case& c : cases) {
        dialog->pageControl()->setCurrentIndex(c.page);
        ScriptedPrompter prompts;
        // Help is seen as a prompt containing "What's this?" and the expected topic. allAnswered
        // shows that it came.
        prompts.expectContaining("What's this?", QLatin1String(c.topic), IDOK);
        if (*c.focused) {
            auto* control = dialog->findChild<QWidget*>(QLatin1String(c.focused));
            ASSERT_NE(nullptr, control) << c.name;
            // Controls such as the batch size can start disabled, and a disabled widget takes no
            // focus or key, so each is enabled before F1.
            control->setEnabled(true);
            control->setFocus();
            QTest::keyClick(control, Qt::Key_F1);
        } else {
            help->click();
        }
        EXPECT_TRUE(prompts.allAnswered()) << c.name;
    }
}

// A click on the caption of a hint delay, of the hint colour, of the batch size or of the
// vertical registration puts the focus on the control it names.
TEST_F(PreferencesDialogTest, AClickOnACaptionFocusesItsControl)
{
    struct Case
    {
        const char* caption;
        int page;
        const char* control;
    };
    const Case cases[] = {
        {"Show", TqyPreferences::TabDesktop, "trackbarShowTime"},
        {"Hide", TqyPreferences::TabDesktop, "trackbarHideTime"},
        {"BG &Color:", TqyPreferences::TabDesktop, "HintColorCombo"},
        {"Batch:", TqyPreferences::TabPrinters, "edBatchSize"},
        {"Vert. Reg.:", TqyPreferences::TabPrinters, "edVReg"},
    };
    auto dialog = open(TqyPreferences::TabDesktop);
    // The batch size and the registration take input with the GDI kind and batching on.
    chooseRadio(*dialog, "rbConfigureFor2");
    dialog->findChild<QCheckBox*>("chNewJobPerPage")->setChecked(true);
    for (const Case& c : cases) {
        dialog->pageControl()->setCurrentIndex(c.page);
        QLabel* caption = nullptr;
        // Captions are found by text, and the last label with that text is used.
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->text() == QLatin1String(c.caption))
                caption = label;
        ASSERT_NE(nullptr, caption) << c.caption;
        auto* control = dialog->findChild<QWidget*>(QLatin1String(c.control));
        ASSERT_NE(nullptr, control) << c.control;
        ASSERT_TRUE(control->isEnabled()) << c.control;
        // Focus is put on OK first, so a focused control afterwards shows that the caption click
        // moved it.
        dialog->findChild<QPushButton*>("bOkay")->setFocus();
        QTest::mouseClick(caption, Qt::LeftButton);
        EXPECT_TRUE(control->hasFocus()) << c.caption;
    }
}

// A key typed while the pointer rests over the edit being typed in moves the pointer off it.
TEST_F(PreferencesDialogTest, TypingMovesThePointerOffTheEdit)
{
    struct Case
    {
        const char* name;
        int page;
        const char* edit;
        Qt::Key key;
    };
    const Case cases[] = {
        {"Row offset", TqyPreferences::TabLaserOffsets, "edLaserRowOffset", Qt::Key_1},
        {"Mailer ID", TqyPreferences::TabUSPS, "edIMBMID", Qt::Key_9},
    };
    // Each case opens its own dialog on the page that holds its edit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = open(c.page);
        auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(c.edit));
        ASSERT_NE(nullptr, edit);
        // The click puts both the pointer and the focus on the edit before the key is typed.
        QTest::mouseClick(edit, Qt::LeftButton);
        EXPECT_TRUE(TypingMovesPointerOff(edit, c.key));
    }
}

} // namespace

// The help of the information returns' windows: "What's this?" on the controls their forms
// mark, F1 where a caption promises it, the double-clicks that a hint promises, and the Forms
// menu on the form's number and year.
#include "FamilyWindowFixture.h"

#include "support/FormTypeParamName.h"
#include "taxform/EntryHelpSupport.h"
#include "taxform/ReturnEntryHelp.h"

#include <QLabel>

#include <memory>

#include <vector>

namespace entryhelp {

// The controls that every information return's window marks, with their topics; a window
// without one of them (no CFSP box, no second TIN notice) is not asked about it.
struct Marked
{
    const char* control;
    int topic;
};
const Marked kCommonMarked[] = {
    {"chVoid", 189},    {"chCorrectedG", 211}, {"chCorrectedC", 212}, {"chMag", 618},
    {"chSummary", 619}, {"chPrinted", 191},    {"coTINType", 199},    {"edNameControl", 193},
    {"chForeign", 390}, {"coCFSP", 806},       {"edDP", 893},         {"chSecondTINNotice", 195},
};

std::vector<int> informationReturnTypes()
{
    std::vector<int> types;
    for (int type = 0; type < ReturnTypeCount; ++type)
        if (type != ftW2 && type != ftW2C)
            types.push_back(type);
    return types;
}

class CommonHelpTest : public TypeWindowTest, public ::testing::WithParamInterface<int>
{
protected:
    CommonHelpTest() : TypeWindowTest(GetParam()) {}
    T1099Window& open() { return openWindow(GetParam() != ft3921 && GetParam() != ft3922); }
};

// Every marked control of the window offers "What's this?", which tells of its topic; 1099-LTC's
// CORR (G) has a topic of its own.
TEST_P(CommonHelpTest, TheMarkedControlsOfferWhatsThis)
{
    T1099Window& w = open();
    int asked = 0;
    for (const Marked& marked : kCommonMarked) {
        QWidget* control = w.ControlWidget(QString::fromLatin1(marked.control));
        if (!control)
            continue;
        SCOPED_TRACE(marked.control);
        const bool ltcCorrection =
            GetParam() == ftLTC && QLatin1String(marked.control) == QLatin1String("chCorrectedG");
        expectWhatsThis(w, *control, ltcCorrection ? 216 : marked.topic);
        ++asked;
    }
    // W-2G's recipient has no delivery point and no CFSP box.
    EXPECT_GE(asked, 9) << "the top strip and the recipient's marked boxes";
}

// A control without a topic keeps its right click: no "What's this?" opens on it.
TEST_P(CommonHelpTest, AControlWithoutATopicOffersNothing)
{
    T1099Window& w = open();
    QWidget* name = w.ControlWidget(QStringLiteral("edName1"));
    ASSERT_NE(name, nullptr);
    name->setContextMenuPolicy(Qt::NoContextMenu); // the edit's own menu would wait
    EXPECT_EQ(rightClick(w, *name), nullptr);
}

// A right click on the form's number box, its year or its name pops up the main window's Forms
// menu, without waiting for it.
TEST_P(CommonHelpTest, TheFormsYearAndNameOpenTheFormsMenu)
{
    T1099Window& w = open();
    QMenu* forms = main->formsPopup();
    ASSERT_NE(forms, nullptr);
    int opened = 0;
    for (const char* name : {"pnOMBInformation", "lbTaxYear", "lbFormType"}) {
        QWidget* target = w.findChild<QWidget*>(QString::fromLatin1(name));
        if (!target)
            continue;
        SCOPED_TRACE(name);
        forms->hide();
        const QPoint at(3, 3);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        EXPECT_TRUE(QCoreApplication::sendEvent(target, &menu));
        EXPECT_TRUE(forms->isVisible());
        ++opened;
    }
    forms->hide();
    EXPECT_EQ(opened, 3);
}

INSTANTIATE_TEST_SUITE_P(Types, CommonHelpTest, ::testing::ValuesIn(informationReturnTypes()),
                         FormTypeParamName);

// Each type's own marked controls, its F1 and its double-clicks.
struct OwnCase
{
    const char* name;
    int formType;
    const char* control;
    int topic;
    bool whatsThis;   // a right click offers "What's this?"
    bool f1;          // F1 on it opens the topic
    bool doubleClick; // a double-click on it shows the topic
};

const OwnCase kOwn[] = {
    {"FilersUse", ftG, "edBlankBox", 3080, true, true, false},
    {"TypeOfCredit", ftPATR, "edBox10Type", 653, true, true, false},
    {"PensionDistributionCode", ftR, "edDistCode", 264, true, true, true},
    {"IraSep", ftR, "chIRASEP", 265, true, true, false},
    {"OtherAmount", ftR, "edOther", 669, true, true, false},
    {"OtherPercentage", ftR, "edOtherPct", 669, true, true, false},
    {"FirstRothYear", ftR, "edRothDate", 2560, true, true, false},
    {"PensionAccountBox", ftR, "edAccount", 194, false, true, false},
    {"TuitionDistributionCode", ftQ, "edDistCode", 899, true, true, true},
    {"TuitionDistributionBox", ftQ, "pnDistCode", 899, false, false, true},
    {"HealthDistributionCode", ftSA, "edDistributionCode", 470, true, true, true},
    {"WagerType", ftW2G, "coBox3Type", 830, true, true, false},
    {"Transaction", ftW2G, "edBox5", 832, true, true, false},
    {"RmdCheck", ft5498, "chRMDIndicator", 887, true, true, false},
    {"PostponedCode", ft5498, "ed13c", 2890, true, true, false},
    {"RepaymentCode", ft5498, "ed14b", 2900, true, true, false},
    {"RetirementCfsp", ft5498, "coCFSP", 806, true, true, false},
    {"SharesOwned", ft1098, "edShares", 261, true, true, false},
    {"Maintenance", ft1098, "edMnt", 262, true, true, false},
    {"OccupiedFrom", ft1098, "edFrom", 260, true, true, false},
    {"OccupiedTo", ft1098, "edTo", 260, true, true, false},
    {"City", ftMISC, "edCity", 456, false, true, false},
    {"InsuredsCity", ftLTC, "edInsCity", 456, false, true, false},
};

class OwnHelpTest : public TypeWindowTest, public ::testing::WithParamInterface<OwnCase>
{
protected:
    OwnHelpTest() : TypeWindowTest(GetParam().formType) {}
};

TEST_P(OwnHelpTest, AnswersWithItsTopic)
{
    const OwnCase& c = GetParam();
    // The cooperative's boxes take input for a cooperative only.
    if (c.formType == ft1098) {
        dm->Client.setIndexName("CLIENT");
        ASSERT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        dm->Client.fieldByName("T98TotalShares").setAsFloat(1000);
        dm->Client.post();
    }
    T1099Window& w = openWindow();
    QWidget* control = w.ControlWidget(QString::fromLatin1(c.control));
    ASSERT_NE(control, nullptr);
    if (c.whatsThis) {
        expectWhatsThis(w, *control, c.topic);
    } else if (!qobject_cast<TTaxPanel*>(control)) {
        control->setContextMenuPolicy(Qt::NoContextMenu);
        EXPECT_EQ(rightClick(w, *control), nullptr) << "only F1 answers on it";
    }
    if (c.f1)
        expectF1(*control, c.topic);
    if (c.doubleClick) {
        expectDoubleClick(*control, c.topic);
        // A double-click on the code's box is one on its edit.
        QWidget* edit = qobject_cast<TTaxPanel*>(control) ? w.ControlWidget("edDistCode") : control;
        EXPECT_EQ(w.focusWidget(), edit) << "the code's edit takes the focus";
    }
}

INSTANTIATE_TEST_SUITE_P(Types, OwnHelpTest, ::testing::ValuesIn(kOwn),
                         [](const auto& info) { return std::string(info.param.name); });

using PatronageHelpTest = TypeWindowOf<ftPATR>;

// Box 10's type of credit has a caption of its own, which promises F1; a click on it focuses
// the type's edit.
TEST_F(PatronageHelpTest, TheTypeOfCreditsCaptionFocusesItsEdit)
{
    T1099Window& w = openWindow();
    auto* box = w.Control<TTaxPanel>("pnBox10");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->caption(), "10 Other credits");
    auto* caption = w.findChild<QLabel*>("lbBox10Type");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Type of credit (F1 for Help)");
    EXPECT_EQ(caption->parentWidget(), box);
    ASSERT_TRUE(runCommand([&] { w.muMainFileNewClick(); }));
    w.ControlWidget("edBox10")->setFocus();
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), caption->mapToGlobal(QPoint(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(caption, &click);
    EXPECT_EQ(w.focusWidget(), w.ControlWidget("edBox10Type"));
    w.txForm().cancel();
}

using RetirementHintTest = TypeWindowOf<ft5498>;

// Box 7's four kinds of IRA each say, in their hint, when to check them.
TEST_F(RetirementHintTest, TheKindsOfIraSayWhenToCheckThem)
{
    T1099Window& w = openWindow();
    for (const auto& [name, kind] :
         {std::pair{"chIRA", "an IRA"}, std::pair{"chSEP", "a SEP"},
          std::pair{"chSIMPLE", "a SIMPLE"}, std::pair{"chRothIRA", "a Roth IRA"}}) {
        QWidget* check = w.ControlWidget(QString::fromLatin1(name));
        ASSERT_NE(check, nullptr) << name;
        EXPECT_EQ(check->property("hint").toString(),
                  QStringLiteral("Check this box, if reporting a rollover~or Fair Market Value "
                                 "for ") +
                      QLatin1String(kind) + QStringLiteral(".|"));
        EXPECT_EQ(check->toolTip(),
                  QStringLiteral("Check this box, if reporting a rollover\nor Fair Market Value "
                                 "for ") +
                      QLatin1String(kind) + QLatin1Char('.'));
    }
}

using CooperativeHintTest = TypeWindowOf<ft1098>;

// The cooperative's panel under the lender's block tells what it is and that a click edits it;
// each total in it tells of itself, and a click on a total's caption opens the client's 1098
// setup as its figure does.
TEST_F(CooperativeHintTest, TheCooperativesPanelCarriesItsHint)
{
    T1099Window& w = openWindow();
    auto* panel = w.Control<TTaxPanel>("pnCoopInformation");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->property("hint").toString(),
              "Annual cooperative information~(click to edit)|");
    EXPECT_EQ(panel->toolTip(), "Annual cooperative information\n(click to edit)");
    const struct
    {
        const char* box;
        const char* figure;
        const char* hint;
    } totals[] = {
        {"pnCoopShares", "dbtCoopShares", "Total shares for this cooperative~(click to edit)|"},
        {"pnCoopAmortization", "dbtCoopAmortization", "Total amortization~(click to edit)|"},
        {"pnCoopRETax", "dbtCoopRETax", "Total real estate taxes~(click to edit)|"},
        {"pnCoopCapital", "dbtCoopCapital", "Total capital reserve fund~(click to edit)|"},
        {"pnCoopInterest", "dbtCoopInterest", "Total mortgage interest~(click to edit)|"},
    };
    for (const auto& total : totals) {
        SCOPED_TRACE(total.box);
        QWidget* box = w.ControlWidget(total.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->parentWidget(), panel);
        EXPECT_TRUE(box->toolTip().isEmpty()) << "its caption shows the panel's hint";
        auto* figure = w.findChild<QLabel*>(total.figure);
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->property("hint").toString(), total.hint);
    }
    EXPECT_EQ(panel->childrenRect().united(panel->rect()), panel->rect()) << "all within";
    auto taken = std::make_shared<int>(0);
    main->setCommand(QStringLiteral("muMainModuleClientManagementClick"), [this, taken] {
        if (main->TakeShowClient1098Setup(QStringLiteral("1098")))
            ++*taken;
    });
    QWidget* caption = w.ControlWidget("pnCoopRETax");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), caption->mapToGlobal(QPoint(4, 4)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(caption, &press);
    EXPECT_EQ(*taken, 1);
}

} // namespace entryhelp

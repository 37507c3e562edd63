// The W-2c window's check boxes with their "What's this?", the country list of a foreign
// address, and the state container's headings.
#include "W2cWindowFixture.h"

#include "taxform/DbControls.h"
#include "taxform/EntryHelpSupport.h"

#include <QKeyEvent>
#include <QLabel>

namespace {

class W2cWindowHelpTest : public W2cEmployerTest
{
protected:
    TW2cWindow& openWindow()
    {
        EXPECT_TRUE(open(ftW2C));
        auto* w = qobject_cast<TW2cWindow*>(TTaxChild::Instance(ftW2C));
        EXPECT_NE(w, nullptr);
        QApplication::setActiveWindow(main.get());
        return *w;
    }
};

// Each of the eleven check boxes offers "What's this?".
TEST_F(W2cWindowHelpTest, TheCheckBoxesOfferWhatsThis)
{
    TW2cWindow& w = openWindow();
    const struct
    {
        const char* control;
        int topic;
    } marked[] = {
        {"chVoid", 189},       {"chMag", 618},        {"chSummary", 619},    {"chPrinted", 191},
        {"chForeign", 390},    {"chPSTA", Box13Help}, {"chPRET", Box13Help}, {"chPTPS", Box13Help},
        {"chCSTA", Box13Help}, {"chCRET", Box13Help}, {"chCTPS", Box13Help},
    };
    for (const auto& [name, topic] : marked) {
        SCOPED_TRACE(name);
        QWidget* control = w.ControlWidget(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr);
        entryhelp::expectWhatsThis(w, *control, topic);
    }
}

// The country of a foreign address is chosen from the Country table, each code shown with its
// country; nothing else can be typed, and the clear key empties it.
TEST_F(W2cWindowHelpTest, TheCountryIsChosenFromTheCountryList)
{
    addW2c("JOHN", "PUBLIC", "123456789");
    TW2cWindow& w = openWindow();
    auto* country = w.Control<TDBComboBox>("coCountry");
    ASSERT_NE(country, nullptr);
    EXPECT_FALSE(country->isEditable()) << "a drop-down list";
    EXPECT_TRUE(country->clearable());
    const int canada = country->findText("CA");
    ASSERT_GE(canada, 0);
    EXPECT_EQ(country->itemData(canada, TDBComboBox::NameRole).toString(), "Canada");
    EXPECT_GT(country->count(), 200) << "the whole table";
    EXPECT_EQ(country->findText("Canada"), -1) << "the box keeps the code";

    country->setFocus();
    country->setCurrentIndex(canada);
    Q_EMIT country->activated(canada);
    ASSERT_EQ(w.txForm().fieldByName("CountryCode").asString(), "CA");
    QKeyEvent clear(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(country, &clear);
    EXPECT_EQ(country->currentIndex(), -1);
    EXPECT_EQ(w.txForm().fieldByName("CountryCode").asString().trimmed(), "");
    w.txForm().cancel();
}

// The state container is headed by its two sections, each over its previous and correct halves;
// the federal container shows neither.
TEST_F(W2cWindowHelpTest, TheStateContainerIsHeadedByItsSections)
{
    TW2cWindow& w = openWindow();
    auto* state = w.findChild<QLabel*>("lbStateHeader");
    auto* locality = w.findChild<QLabel*>("lbLocalityHeader");
    ASSERT_NE(state, nullptr);
    ASSERT_NE(locality, nullptr);
    EXPECT_EQ(state->text(), "State Correction Information");
    EXPECT_EQ(locality->text(), "Locality Correction Information");
    EXPECT_FALSE(state->isVisibleTo(&w));
    ASSERT_TRUE(runCommand([&] { w.bContainerSwapClick(); }));
    EXPECT_TRUE(state->isVisibleTo(&w));
    EXPECT_TRUE(locality->isVisibleTo(&w));
    // Boxes 15 to 17 of both lines stand under the state heading, 18 to 20 under the locality
    // heading.
    for (const char* name : {"pnBox151p", "pnBox161c", "pnBox172p", "pnBox152c"}) {
        const QWidget* box = w.ControlWidget(name);
        ASSERT_NE(box, nullptr) << name;
        EXPECT_GT(box->y(), state->y()) << name;
        EXPECT_LT(box->y(), locality->y()) << name;
    }
    for (const char* name : {"pnBox181p", "pnBox191c", "pnBox202p", "pnBox182c"}) {
        const QWidget* box = w.ControlWidget(name);
        ASSERT_NE(box, nullptr) << name;
        EXPECT_GT(box->y(), locality->y()) << name;
    }
    for (const char* name : {"lbHeading0", "lbHeading1", "lbHeading2", "lbHeading3"})
        EXPECT_TRUE(w.findChild<QLabel*>(name)->isVisibleTo(&w)) << name;
    ASSERT_TRUE(runCommand([&] { w.bContainerSwapClick(); }));
    EXPECT_FALSE(state->isVisibleTo(&w));
    EXPECT_FALSE(locality->isVisibleTo(&w));
}

} // namespace

// The entry window's boxes of the field kinds, on types whose rows state them: a code box takes
// its grammar's picture and letter case and refuses a typed code outside the grammar in its
// words, the return keeping its code; a date box shows its date by the field's facts and takes a
// day picked from its calendar, within the days the box takes.
#include "taxform/TaxFormFixture.h"

#include "forms/CodeGrammar.h"
#include "taxform/DbControls.h"
#include "taxform/ReturnEntryWindow.h"

#include <QCalendarWidget>
#include <QTest>

TFormFacts Form1099GFacts();
TFormFacts Form1099LtcFacts();

namespace {

// 1099-G with box 3, the tax year of the refund, stated as a code of four digits instead of a
// picture of its own.
const TFormDescriptor& yearOfRefundCoded()
{
    static const TFormDescriptor d = [] {
        TFormFacts f = Form1099GFacts();
        for (TFormField& field : f.fields)
            if (field.field == QLatin1String("Box3")) {
                field.coded(FourDigitYearGrammar());
                field.screen.controls.front().mask.clear();
                field.screen.controls.front().upperCase = false;
            }
        return MakeFormDescriptor(std::move(f));
    }();
    return d;
}

// 1099-LTC whose date certified takes no day after the tax year.
const TFormDescriptor& certifiedWithinTheYear()
{
    static const TFormDescriptor d = [] {
        TFormFacts f = Form1099LtcFacts();
        for (TFormField& field : f.fields)
            if (field.field == QLatin1String("Certified"))
                field.date.latest = LastDayOfTaxYear;
        return MakeFormDescriptor(std::move(f));
    }();
    return d;
}

class FieldKindBoxesTest : public TaxFormTest
{
protected:
    FieldKindBoxesTest()
    {
        ctx().prefs.AutoInsert = false;
        ctx().prefs.DupTINAlert = false;
    }
    ~FieldKindBoxesTest() override
    {
        closeAll();
        SetEntryWindowFactory(ftG, nullptr);
        SetEntryWindowFactory(ftLTC, nullptr);
    }

    // The shared entry window over the descriptor, on a return of client 1001 in edit.
    TReturnEntryWindow& editReturnOf(const TFormDescriptor& d)
    {
        SetEntryWindowFactory(d.formType, [&d](const TFormDescriptor&) -> TTaxChild* {
            return new TReturnEntryWindow(d);
        });
        dm->EnsureFormTable(d.tableCode, QString());
        dm->EnsureFormTable(d.tableCode, "1001");
        Table returns(dm->CurrentYear(), d.tableCode + "1001");
        returns.open();
        returns.append();
        returns.fieldByName("Id").setAsString("1001");
        returns.fieldByName("TINType").setAsString("SSN");
        returns.fieldByName("TIN").setAsString("123456789");
        returns.fieldByName("Name1").setAsString("ANN ADAMS");
        returns.post();
        EXPECT_TRUE(open(d.formType));
        TReturnEntryWindow* window = openedWindow<TReturnEntryWindow>(d.formType);
        EXPECT_NE(window, nullptr);
        window->txForm().first();
        EXPECT_TRUE(window->DataSource().autoEdit());
        return *window;
    }
};

TEST_F(FieldKindBoxesTest, ACodeBoxTakesItsGrammarAndRefusesACodeOutsideIt)
{
    TReturnEntryWindow& w = editReturnOf(yearOfRefundCoded());
    auto* box3 = w.Control<TDBEdit>("edBox3");
    ASSERT_NE(box3, nullptr);
    EXPECT_EQ(box3->pictureMask(), QStringLiteral("####"));
    EXPECT_TRUE(box3->upperCase());
    struct Case
    {
        const char* name;
        const char* typed;
        const char* stored; // what the return holds afterwards
        const char* error;
    };
    const Case cases[] = {
        {"a year", "2009", "2009", ""},
        {"three digits", "201", "2009",
         "Year \"201\" is not acceptable for box 3 (acceptable: a year of four digits)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box3->setFocus();
        box3->selectAll();
        QTest::keyClicks(box3, c.typed);
        ScriptedPrompter prompts;
        if (*c.error)
            prompts.expectContaining(promptKindCaption(PromptKind::Error), c.error, IDOK);
        EXPECT_EQ(!*c.error, runCommand([&] { w.DataSource().updateRecord(); }));
        EXPECT_EQ(w.txForm().fieldByName("Box3").asString(), QLatin1String(c.stored));
    }
    w.txForm().cancel();
}

// 5498's box 13c refuses a code of one character in the words of its save, closed with the
// period its save shows; a client that files corrections keeps what it types.
TEST_F(FieldKindBoxesTest, ACodeThatACorrectingClientKeepsAsTyped)
{
    for (const bool correcting : {false, true}) {
        SCOPED_TRACE(correcting);
        dm->Client.setIndexName("CLIENT");
        ASSERT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        dm->Client.fieldByName("CorrectedReturns").setAsBool(correcting);
        dm->Client.post();
        TReturnEntryWindow& w = editReturnOf(*FormDescriptorOf(ft5498));
        auto* box13c = w.Control<TDBEdit>("ed13c");
        ASSERT_NE(box13c, nullptr);
        box13c->setFocus();
        box13c->selectAll();
        QTest::keyClicks(box13c, "p");
        ScriptedPrompter prompts;
        if (!correcting)
            prompts.expectContaining(promptKindCaption(PromptKind::Error),
                                     "Box13c contains an invalid code.\r\nClick OK, then "
                                     "depress F1 for more information.",
                                     IDOK);
        EXPECT_EQ(correcting, runCommand([&] { w.DataSource().updateRecord(); }));
        EXPECT_EQ(w.txForm().fieldByName("Box13c").asString(),
                  correcting ? QStringLiteral("P") : QString());
        w.txForm().cancel();
        closeAll();
        SetEntryWindowFactory(ft5498, nullptr);
    }
}

TEST_F(FieldKindBoxesTest, ADateBoxTakesADayPickedFromItsCalendar)
{
    TReturnEntryWindow& w = editReturnOf(certifiedWithinTheYear());
    auto* certified = w.Control<TDBDateEdit>("edCertified");
    ASSERT_NE(certified, nullptr);
    EXPECT_EQ(certified->calendar()->maximumDate(), QDate(2010, 12, 31));
    certified->showCalendar();
    Q_EMIT certified->calendar()->clicked(QDate(2010, 3, 15));
    EXPECT_EQ(w.txForm().fieldByName("Certified").asDate(), QDate(2010, 3, 15));
    EXPECT_EQ(certified->text(), QStringLiteral("03/15/10"))
        << "a two-digit year, as its facts say";
    EXPECT_TRUE(certified->calendar()->isHidden());

    // A day typed after the latest is refused, and the return keeps the day it had.
    certified->setFocus();
    certified->selectAll();
    QTest::keyClicks(certified, "01/03/11");
    ScriptedPrompter prompts;
    prompts.expectContaining(promptKindCaption(PromptKind::Error),
                             "Date 01/03/11 is after 12/31/10, the latest this box takes", IDOK);
    EXPECT_FALSE(runCommand([&] { w.DataSource().updateRecord(); }));
    EXPECT_EQ(w.txForm().fieldByName("Certified").asDate(), QDate(2010, 3, 15));
    w.txForm().cancel();
}

} // namespace

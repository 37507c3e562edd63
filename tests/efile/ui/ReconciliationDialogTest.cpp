// The keys of the state reconciliation dialogs: Enter and the mouse pointer follow the
// preferences as in the entry windows, OK alone closes a dialog with its figures, and each
// figure edit shows exactly the figure it holds.
#include "efile/ui/IdahoReconciliationDialog.h"
#include "efile/ui/MarylandReconciliationDialog.h"
#include "efile/ui/ReconciliationEdits.h"

#include "core/AppContext.h"
#include "platform/Sound.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

namespace {

class ReconciliationKeysTest : public QyTest
{
protected:
    // Shows the dialog as the writer does and makes it the active window.
    static void show(QDialog& dialog)
    {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QApplication::processEvents();
    }
    static QWidget* focused(QDialog& dialog) { return dialog.focusWidget(); }
    static TReconciliationAmountEdit* amount(QDialog& dialog, const char* name)
    {
        return dialog.findChild<TReconciliationAmountEdit*>(QLatin1String(name));
    }
    // Types the text into the focused edit over what it shows and presses Enter.
    static void typeAndEnter(QDialog& dialog, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(focused(dialog));
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }
    static QPushButton* ok(QDialog& dialog)
    {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QLatin1String("OK"))
                return button;
        return nullptr;
    }
    static TMw508Figures marylandFigures()
    {
        TMw508Figures given;
        given.year = "2010";
        given.stateLocalWithholding = Money::fromDollars(1000);
        return given;
    }
};

// With Enter as Tab, Enter moves from figure to figure, through the overpayment's credit, the
// representative and the report, and never presses OK; OK then closes with what was entered.
TEST_F(ReconciliationKeysTest, EnterMovesThroughTheMarylandFiguresUntilOkIsClicked)
{
    ctx().prefs.EnterIsTab = true;
    Tmw508 dialog;
    dialog.SetFigures(marylandFigures());
    show(dialog);
    ASSERT_EQ(focused(dialog), amount(dialog, "mw5082"));
    typeAndEnter(dialog, "900");
    EXPECT_TRUE(dialog.isVisible()) << "Enter does not press OK";
    EXPECT_NE(focused(dialog), amount(dialog, "mw5082"));

    QStringList visited;
    for (int presses = 0; presses < 40 && focused(dialog) != ok(dialog); ++presses) {
        QWidget* at = focused(dialog);
        ASSERT_NE(at, nullptr);
        visited << at->objectName();
        if (at == amount(dialog, "mw5083A"))
            typeAndEnter(dialog, "1,200.00");
        else if (at == amount(dialog, "mw5086"))
            typeAndEnter(dialog, "50");
        else
            QTest::keyClick(at, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_TRUE(dialog.isVisible()) << "closed by Enter in " << at->objectName();
    }
    ASSERT_EQ(focused(dialog), ok(dialog)) << "Enter reaches the buttons: " << visited.join(", ");
    for (const char* name : {"mw5083A", "mw5083B", "mw5086", "mw508RepName", "mw508RepTelephone",
                             "mw508ReportDate", "mw508ReportCompleteYes"})
        EXPECT_TRUE(visited.contains(QLatin1String(name))) << name;
    EXPECT_TRUE(dialog.creditEnabled()) << "the overpayment's credit takes the focus";

    ok(dialog)->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    const TMw508Figures figures = dialog.Figures();
    EXPECT_EQ(figures.withholdingReported, Money::fromDollars(900));
    EXPECT_EQ(figures.taxPaid, Money::fromDollars(1200));
    EXPECT_EQ(figures.credit, Money::fromDollars(50));
    EXPECT_EQ(figures.refund, Money::fromDollars(150));
}

// Idaho likewise, once a filing cycle is chosen: Enter in the payments moves on.
TEST_F(ReconciliationKeysTest, EnterMovesThroughTheIdahoFigures)
{
    ctx().prefs.EnterIsTab = true;
    TIDW2 dialog;
    TIdahoFigures given;
    given.year = "2010";
    given.withheld = Money::fromDollars(5000);
    dialog.SetFigures(given);
    show(dialog);
    dialog.findChild<QRadioButton*>()->click();
    ASSERT_EQ(focused(dialog), amount(dialog, "idTotalPayments"));
    typeAndEnter(dialog, "4000");
    EXPECT_TRUE(dialog.isVisible()) << "Enter does not press OK";
    EXPECT_NE(focused(dialog), amount(dialog, "idTotalPayments"));
    EXPECT_EQ(dialog.Figures().payments, Money::fromDollars(4000));
    EXPECT_EQ(dialog.Figures().remainingTaxDue, Money::fromDollars(1000));
}

// Without Enter as Tab, Enter is the dialog's own key: it presses OK, the figure typed kept.
TEST_F(ReconciliationKeysTest, WithoutEnterAsTabEnterPressesOk)
{
    ctx().prefs.EnterIsTab = false;
    {
        SCOPED_TRACE("Maryland");
        Tmw508 dialog;
        dialog.SetFigures(marylandFigures());
        show(dialog);
        typeAndEnter(dialog, "900");
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
        EXPECT_EQ(dialog.Figures().withholdingReported, Money::fromDollars(900));
    }
    {
        SCOPED_TRACE("Idaho");
        TIDW2 dialog;
        TIdahoFigures given;
        given.year = "2010";
        dialog.SetFigures(given);
        show(dialog);
        dialog.findChild<QRadioButton*>()->click();
        typeAndEnter(dialog, "4000");
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
        EXPECT_EQ(dialog.Figures().payments, Money::fromDollars(4000));
    }
}

// A key typed while the mouse pointer lies over the edit moves the pointer to the edit's right
// edge, off the figures being typed.
TEST_F(ReconciliationKeysTest, TypingMovesThePointerOffTheEdit)
{
    Tmw508 dialog;
    dialog.SetFigures(marylandFigures());
    show(dialog);
    QWidget* edit = amount(dialog, "mw5082");
    ASSERT_EQ(focused(dialog), edit);
    const QPoint middle = edit->mapToGlobal(QPoint(edit->width() / 2, edit->height() / 2));
    QCursor::setPos(middle);
    ASSERT_EQ(QCursor::pos(), middle) << "the platform places the pointer";
    QTest::keyClick(edit, Qt::Key_5);
    EXPECT_EQ(QCursor::pos(), edit->mapToGlobal(QPoint(edit->width(), edit->height() / 2)));
}

std::unique_ptr<QDialog> maryland(int w2Count = 0)
{
    auto dialog = std::make_unique<Tmw508>();
    TMw508Figures given;
    given.year = "2010";
    given.w2Count = w2Count;
    given.stateLocalWithholding = Money::fromDollars(1000);
    dialog->SetFigures(given);
    return dialog;
}

std::unique_ptr<QDialog> idaho(int w2Count = 0)
{
    auto dialog = std::make_unique<TIDW2>();
    TIdahoFigures given;
    given.year = "2010";
    given.w2Count = w2Count;
    given.withheld = Money::fromDollars(5000);
    dialog->SetFigures(given);
    return dialog;
}

// What the user does in each dialog before its figures take the focus: nothing in Maryland, a
// click on a filing cycle in Idaho.
void noCycle(QDialog&) {}

void clickMonthly(QDialog& dialog)
{
    for (QRadioButton* cycle : dialog.findChildren<QRadioButton*>())
        if (cycle->text() == QLatin1String("&Monthly"))
            QTest::mouseClick(cycle, Qt::LeftButton);
}

// The user clicks a filing cycle, the penalty, then back into the middle of the payments.
void clickMonthlyThenIntoThePayments(QDialog& dialog)
{
    clickMonthly(dialog);
    for (const char* name : {"idPenaltyOnTaxDue", "idTotalPayments"}) {
        auto* figure = dialog.findChild<QLineEdit*>(QLatin1String(name));
        QTest::mouseClick(figure, Qt::LeftButton, {}, figure->rect().center());
        QApplication::processEvents();
    }
}

// The focus that the dialog gives its first figure, or a click into a figure, selects the "0.00"
// shown, as "Auto Select Text" says, so the amount typed replaces it, and OK keeps that amount.
TEST_F(ReconciliationKeysTest, TheFirstAmountTypedIsTheFigure)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<QDialog> (*make)(int);
        void (*start)(QDialog&);
        const char* edit;
        std::function<Money(const QDialog&)> figure;
    };
    const Case cases[] = {
        {"Maryland", maryland, noCycle, "mw5082",
         [](const QDialog& d) {
             return static_cast<const Tmw508&>(d).Figures().withholdingReported;
         }},
        {"Idaho", idaho, clickMonthly, "idTotalPayments",
         [](const QDialog& d) { return static_cast<const TIDW2&>(d).Figures().payments; }},
        {"Idaho, clicked into mid-box", idaho, clickMonthlyThenIntoThePayments, "idTotalPayments",
         [](const QDialog& d) { return static_cast<const TIDW2&>(d).Figures().payments; }},
    };
    ctx().prefs.AutoSelect = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dialog = c.make(1);
        show(*dialog);
        c.start(*dialog);
        ASSERT_EQ(focused(*dialog), amount(*dialog, c.edit));
        QTest::keyClicks(focused(*dialog), "1000");
        EXPECT_EQ(amount(*dialog, c.edit)->text(), QStringLiteral("1000"));
        QTest::mouseClick(ok(*dialog), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
        EXPECT_EQ(c.figure(*dialog), Money::fromDollars(1000));
        EXPECT_EQ(amount(*dialog, c.edit)->text(), QStringLiteral("1,000.00"));
    }
}

// Maryland's figures follow each key typed into the tax paid, the tax-exempt credit and the
// credit of an overpayment, before the box is left, which keeps the text as typed.
TEST_F(ReconciliationKeysTest, MarylandFiguresFollowEachKeyTyped)
{
    struct Case
    {
        const char* name;
        const char* first; // typed and left first, when not empty
        const char* edit;
        const char* typed;
        const char* due;    // "Amount Due:" before the box is left
        const char* refund; // "Amount to be refunded:"
    };
    // The state and local withholding of marylandFigures(): 1,000.00.
    const Case cases[] = {
        {"tax paid below the withholding", "", "mw5083A", "600", "400.00", "0.00"},
        {"tax paid above it", "", "mw5083A", "1500", "0.00", "500.00"},
        {"tax-exempt credit", "", "mw5083B", "250.5", "749.50", "0.00"},
        {"credit of an overpayment", "1500", "mw5086", "120", "0.00", "380.00"},
    };
    ctx().prefs.AutoSelect = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tmw508 dialog;
        dialog.SetFigures(marylandFigures());
        show(dialog);
        const auto typeInto = [&](const char* name, const char* text) {
            TReconciliationAmountEdit* edit = amount(dialog, name);
            QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
            QApplication::processEvents();
            ASSERT_EQ(focused(dialog), edit);
            QTest::keyClicks(edit, text);
        };
        if (*c.first) {
            typeInto("mw5083A", c.first);
            QTest::keyClick(focused(dialog), Qt::Key_Tab);
        }
        typeInto(c.edit, c.typed);
        EXPECT_EQ(amount(dialog, c.edit)->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(amount(dialog, "mw5084")->text(), QString::fromLatin1(c.due));
        EXPECT_EQ(amount(dialog, "mw5087")->text(), QString::fromLatin1(c.refund));
    }
}

// Idaho's totals follow each key typed into a figure, before its box is left; the box keeps the
// text as typed until then, and the figures OK gives are the ones shown.
TEST_F(ReconciliationKeysTest, IdahoTotalsFollowEachKeyTyped)
{
    struct Case
    {
        const char* name;
        const char* cycle;
        const char* edit;
        const char* typed;
        const char* remaining; // "Remaining Tax Due:" before the box is left
        const char* totalDue;
    };
    // Withheld 5,000.00.
    const Case cases[] = {
        {"payments", "&Monthly", "idTotalPayments", "1000", "4,000.00", "4,000.00"},
        {"payments with cents", "&Yearly", "idTotalPayments", "1234.5", "3,765.50", "3,765.50"},
        {"payments above the tax", "&Quarterly", "idTotalPayments", "6000", "(1,000.00)",
         "(1,000.00)"},
        {"calendar year payments", "&Split Monthly", "idCalendarYearPayments", "4500", "500.00",
         "500.00"},
        {"penalty on tax due", "&Monthly", "idPenaltyOnTaxDue", "25", "5,000.00", "5,025.00"},
        {"penalty for late filing", "&Monthly", "idPenaltyForLateFiling", "10", "5,000.00",
         "5,010.00"},
    };
    ctx().prefs.AutoSelect = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dialog = idaho(1);
        show(*dialog);
        for (QRadioButton* cycle : dialog->findChildren<QRadioButton*>())
            if (cycle->text() == QLatin1String(c.cycle))
                QTest::mouseClick(cycle, Qt::LeftButton);
        TReconciliationAmountEdit* edit = amount(*dialog, c.edit);
        if (!edit->hasFocus())
            QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        QApplication::processEvents();
        ASSERT_EQ(focused(*dialog), edit);
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(focused(*dialog), edit);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(amount(*dialog, "idRemainingTaxDue")->text(), QString::fromLatin1(c.remaining));
        EXPECT_EQ(amount(*dialog, "idTotalDue")->text(), QString::fromLatin1(c.totalDue));
        const TIdahoFigures typed = static_cast<TIDW2&>(*dialog).Figures();
        QTest::mouseClick(ok(*dialog), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
        const TIdahoFigures given = static_cast<TIDW2&>(*dialog).Figures();
        EXPECT_EQ(given.remainingTaxDue, typed.remainingTaxDue);
        EXPECT_EQ(given.totalDue, typed.totalDue);
        EXPECT_EQ(amount(*dialog, "idRemainingTaxDue")->text(), QString::fromLatin1(c.remaining));
    }
}

// A key that would leave a text that reads as no figure, or as another one than the edit takes,
// is refused with a beep and the text stays as it was.
TEST_F(ReconciliationKeysTest, AKeyThatSpoilsTheFigureIsRefusedAudibly)
{
    struct Case
    {
        const char* name;
        const char* edit;
        const char* shown; // typed over the selected "0.00", the caret then moved to the end
        Qt::Key key;
    };
    // The credit takes at most the overpayment, 200.00; the withholding 999,999,999.99.
    const Case cases[] = {
        {"a third decimal", "mw5082", "0.00", Qt::Key_1},
        {"a letter", "mw5082", "12", Qt::Key_A},
        {"a second point", "mw5082", "1.5", Qt::Key_Period},
        {"a blank", "mw5082", "12", Qt::Key_Space},
        {"a minus sign: what is entered is never negative", "mw5082", "12", Qt::Key_Minus},
        {"a digit past the largest amount", "mw5082", "999999999", Qt::Key_9},
        {"a digit past the overpayment", "mw5086", "20", Qt::Key_1},
    };
    ctx().prefs.AutoSelect = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tmw508 dialog;
        TMw508Figures given;
        given.year = "2010";
        given.stateLocalWithholding = Money::fromDollars(1000);
        dialog.SetFigures(given);
        dialog.SetTaxPaid(Money::fromDollars(1200));
        show(dialog);
        TReconciliationAmountEdit* edit = amount(dialog, c.edit);
        // The dialog gives the withholding the focus; the user clicks into another figure.
        if (!edit->hasFocus())
            QTest::mouseClick(edit, Qt::LeftButton);
        QApplication::processEvents();
        QTest::keyClicks(edit, c.shown);
        QTest::keyClick(edit, Qt::Key_End);
        ASSERT_EQ(edit->text(), QString::fromLatin1(c.shown));
        int beeps = 0;
        Sound::setSink([&beeps](Sound::Kind) { ++beeps; });
        QTest::keyClick(edit, c.key);
        Sound::setSink({});
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(beeps, 1);
        dialog.reject();
    }
}

// The count of W-2s keeps its ",0" form once the focus has passed through it.
TEST_F(ReconciliationKeysTest, TheCountKeepsItsFormWhenTheFocusPasses)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<QDialog> (*make)(int);
        void (*start)(QDialog&);
        const char* count;
        int backtabs; // from the figure that the dialog focuses back to the count
    };
    const Case cases[] = {
        {"Maryland", maryland, noCycle, "mw5081", 2},
        {"Idaho", idaho, clickMonthly, "idW2s", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dialog = c.make(1234);
        show(*dialog);
        c.start(*dialog);
        TReconciliationAmountEdit* count = amount(*dialog, c.count);
        EXPECT_EQ(count->text(), QStringLiteral("1,234"));
        for (int i = 0; i < c.backtabs; ++i)
            QTest::keyClick(focused(*dialog), Qt::Key_Backtab);
        ASSERT_EQ(focused(*dialog), count);
        QTest::keyClick(count, Qt::Key_Tab);
        ASSERT_NE(focused(*dialog), count);
        EXPECT_EQ(count->text(), QStringLiteral("1,234"));
    }
}

// A dialog destroyed while it is still shown, with a figure being typed, goes quietly: the
// figure left by the focus no longer reaches the dialog's sums.
TEST_F(ReconciliationKeysTest, ADialogDestroyedWhileAFigureIsTypedGoesQuietly)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<QDialog> (*make)(int);
        void (*start)(QDialog&);
    };
    const Case cases[] = {
        {"Maryland", maryland, noCycle},
        {"Idaho", idaho, clickMonthly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = c.make(1);
        show(*dialog);
        c.start(*dialog);
        ASSERT_NE(focused(*dialog), nullptr);
        QTest::keyClicks(focused(*dialog), "1000");
        dialog.reset();
    }
}

} // namespace

// The keys of the state reconciliation dialogs: Enter and the mouse pointer follow the
// preferences as in the entry windows, and OK alone closes a dialog with its figures.
#include "efile/ui/IdahoReconciliationDialog.h"
#include "efile/ui/MarylandReconciliationDialog.h"
#include "efile/ui/ReconciliationEdits.h"

#include "core/AppContext.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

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

} // namespace

/*
 * Checks that RecordButtonsFor turns a table state number, a record count and whether the table
 * can be changed into exactly the expected set of enabled record buttons and the First/Last hints,
 * and that the hint builders assemble their texts. A single case table drives one loop, and each
 * case is checked against every button index from zero to RecordButtonCount, so a button left out
 * of a case's list must come out disabled.
 */
#include "taxform/TaxFormToolbar.h"
#include "support/TestEnvironment.h"

namespace {

using B = TqyMain::RecordButton;

TEST(TxToolbar, EnablingTable)
{
    // Going by the case names, state 0 is a closed table, 1 browsing, 2 editing and 3 inserting.
    struct Case
    {
        const char* name;
        int state;
        int count;
        bool canModify;
        std::initializer_list<B> enabled;
        const char* firstHint;
    };
    const Case cases[] = {
        {"empty table in browse", 1, 0, true, {B::sbNewRecipient}, "|First (Home)"},
        {"empty read-only table", 1, 0, false, {}, "|First (Home)"},
        {"returns in browse",
         1,
         3,
         true,
         {B::sbNewRecipient, B::sbLocateRecipient, B::sbDeleteRecipient, B::sbTotals, B::sbFirst,
          B::sbPrior, B::sbNext, B::sbLast, B::sbPrint, B::sbPrintForms, B::sbMagMedia},
         "|First (Home)"},
        {"read-only table with returns",
         1,
         3,
         false,
         {B::sbLocateRecipient, B::sbFirst, B::sbPrior, B::sbNext, B::sbLast, B::sbPrint,
          B::sbPrintForms, B::sbMagMedia},
         "|First (Home)"},
        {"editing a return",
         2,
         3,
         true,
         {B::sbOK, B::sbCancel, B::sbFirst, B::sbPrior, B::sbNext, B::sbLast},
         "|First record"},
        {"inserting a return", 3, 3, true, {B::sbOK, B::sbCancel}, "|First record"},
        {"closed table",
         0,
         3,
         true,
         {B::sbFirst, B::sbPrior, B::sbNext, B::sbLast},
         "|First (Home)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordButtonStates states = RecordButtonsFor(c.state, c.count, c.canModify);
        for (int b = 0; b < TqyMain::RecordButtonCount; ++b) {
            // A button is expected on only when it appears in the case's list, so an empty list
            // demands that every button is off.
            const bool expected =
                std::find(c.enabled.begin(), c.enabled.end(), B(b)) != c.enabled.end();
            EXPECT_EQ(expected, states.enabled[std::size_t(b)]) << "button " << b;
        }
        EXPECT_EQ(QString(c.firstHint), states.firstHint);
        // The Last hint is not listed per case: it must equal the First hint with First turned
        // into Last and Home into End, so "|First (Home)" gives "|Last (End)".
        EXPECT_EQ(QString(c.firstHint).replace("First", "Last").replace("Home", "End"),
                  states.lastHint);
    }
}

// Each hint has two parts split by '|'; the part before it may be empty, as for Next, and '~' sits
// inside it before an added phrase.
TEST(TxToolbar, Hints)
{
    EXPECT_EQ(QStringLiteral("[W2] Locate an employee (F5)|Locate (F5)"),
              LocateButtonHint("W2", "employee"));
    EXPECT_EQ(QStringLiteral("[1099-MISC] Locate a recipient (F5)|Locate (F5)"),
              LocateButtonHint("1099-MISC", "recipient"));
    EXPECT_EQ(QStringLiteral("[1099-MISC] Add a new recipient (Ins)~(with automatic insert)"
                             "|New recipient (Ins)"),
              NewButtonHint("1099-MISC", "recipient", true));
    EXPECT_EQ(QStringLiteral("[1098] Add a new payer (Ins)|New payer (Ins)"),
              NewButtonHint("1098", "payer", false));
    EXPECT_EQ(QStringLiteral("[1099-LTC] Delete policyholder (Ctrl+Del)~(without confirmation)"
                             "|Delete (without confirmation)"),
              DeleteButtonHint("1099-LTC", "policyholder", false));
    EXPECT_EQ(QStringLiteral("Electronic Reporting [W2C]~Create (or append) the SSA transmittal "
                             "file (Ctrl+E)|Electronic reporting (Ctrl+E)"),
              EfileButtonHint("W2C"));
    // Only the W2C text is pinned in full; for W2G just the authority named in the transmittal
    // phrase is checked.
    EXPECT_TRUE(EfileButtonHint("W2G").contains("the IRS transmittal"));
    EXPECT_EQ(QStringLiteral("[1099-A] Save changes (F8)|Save changes (F8)"),
              FixedButtonHint(TqyMain::sbOK, "1099-A"));
    EXPECT_EQ(QStringLiteral("|Next (Page Down)"), FixedButtonHint(TqyMain::sbNext, "1099-A"));
}

} // namespace

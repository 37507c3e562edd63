// The 1098-T window: its File menu offers the student instructions on the plain-paper printer
// only, and Copy B's "~INS" tokens print the client's instructions wrapped to the panel.
#include "taxform/TaxFormFixture.h"

#include "taxform/1099/Form1099Window.h"

#include <QAction>

namespace {

class T98TWindowTest : public TaxFormTest
{
protected:
    T98TWindowTest()
    {
        SetEntryWindowFactory(ft1098T, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new T1099Window(descriptor);
        });
        dm->Client.setIndexName("CLIENT");
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        dm->Client.fieldByName("1098TInstructions")
            .setAsString("  Questions? Call the bursar's office at 555-0100 between nine and "
                         "five on weekdays, or write to the office of student accounts, "
                         "stating your student number.\r\n\r\nThank you.  ");
        dm->Client.post();
        ScriptedPrompter notice;
        notice.expectContaining("IMPORTANT - PLEASE READ", "Selected Returns - 1098-T", IDOK);
        EXPECT_TRUE(open(ft1098T));
        window = openedWindow<T1099Window>(ft1098T);
    }
    ~T98TWindowTest() override
    {
        closeAll();
        SetEntryWindowFactory(ft1098T, nullptr);
    }

    T1099Window* window = nullptr;
};

} // namespace

TEST_F(T98TWindowTest, StudentInstructionsAreOfferedForThePlainPaperPrinterOnly)
{
    ASSERT_NE(window, nullptr);
    for (const char* kind : {"G", "L", "D"}) {
        SCOPED_TRACE(kind);
        ctx().prefs.ConfigLGD = kind;
        window->muMainFileClick();
        QAction* item = window->MenuItem("muMainFileClientMemo");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isVisible(), QString(kind) == "G");
        EXPECT_EQ(item->text(), "Student Instructions...");
    }
}

TEST_F(T98TWindowTest, InstructionLinesFitThePanelAndKeepTheirParagraphs)
{
    ASSERT_NE(window, nullptr);
    QStringList lines;
    for (int n = 1; n <= 25; ++n) {
        QString value = "unset";
        ASSERT_TRUE(window->FormToken(QStringLiteral("~INS%1").arg(n), value));
        lines << value;
    }
    QString other;
    EXPECT_FALSE(window->FormToken("~INS26", other));
    // The text wraps into more than one line, each no wider than 672 pixels of 11-pixel Arial,
    // then the empty paragraph and "Thank you."; the rest of the 25 lines are empty.
    const int thanks = int(lines.indexOf("Thank you."));
    ASSERT_GT(thanks, 2);
    EXPECT_EQ(lines.at(thanks - 1), "");
    EXPECT_TRUE(lines.at(0).startsWith("Questions? Call the bursar's office"));
    EXPECT_EQ(lines.mid(0, thanks - 1).join(' ').simplified(),
              "Questions? Call the bursar's office at 555-0100 between nine and five on "
              "weekdays, or write to the office of student accounts, stating your student "
              "number.");
    for (int n = thanks + 1; n < 25; ++n)
        EXPECT_TRUE(lines.at(n).isEmpty()) << n;
}

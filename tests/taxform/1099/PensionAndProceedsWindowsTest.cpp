// The windows of 1099-OID, 1099-PATR, 1099-Q, 1099-R and 1099-S: where Locate's Edit leaves the
// focus (in theirs and in those of 1099-SA, 3921 and 3922), and the 1099-Q note on a Coverdell
// ESA's fair market value.
#include "FamilyWindowFixture.h"

#include "common/DialogRunner.h"
#include "taxform/SearchDialog.h"

#include <QLabel>

namespace {

struct EditCase
{
    const char* name;
    int formType;
    const char* edited;            // the box that has the focus after "&Edit"
    const char* focused = nullptr; // the box that had it before Locate; none: the window's own
    bool tabStop = true;           // whether that box is a tab stop
};

// Most go to box 1; 3921 and 3922 leave the focus in the box that had it, or move it on to the
// next tab stop when the user released that box's.
const EditCase kEditCases[] = {
    {"OriginalIssueDiscount", ftOID, "edOriginal"},
    {"CooperativeDistributions", ftPATR, "edPatronage"},
    {"EducationProgramPayments", ftQ, "edBox1"},
    {"Pensions", ftR, "edGross"},
    {"RealEstateProceeds", ftS, "edClosing"},
    {"HealthSavingsDistributions", ftSA, "edBox1", "edName1"},
    {"StockOptions", ft3921, "edName1", "edName1"},
    {"StockPurchases", ft3922, "edTIN", "edTIN"},
    {"StockOptionsPastAReleasedBox", ft3921, "edName2", "edName1", false},
};

class LocateEditTest : public TypeWindowTest, public ::testing::WithParamInterface<EditCase>
{
protected:
    LocateEditTest() : TypeWindowTest(GetParam().formType)
    {
        const QString code = FormDescriptorOf(GetParam().formType)->tableCode;
        dm->EnsureFormTable(code, QString());
        dm->EnsureFormTable(code, "1001");
        Table returns(dm->CurrentYear(), code + "1001");
        returns.open();
        for (const char* name : {"ALPHA ONE", "BRAVO TWO"}) {
            returns.append();
            returns.fieldByName("Id").setAsString("1001");
            returns.fieldByName("TINType").setAsString("SSN");
            returns.fieldByName("TIN").setAsString("111223333");
            returns.fieldByName("Name1").setAsString(name);
            returns.post();
        }
    }
};

// "&Edit" closes the dialog on the chosen return and leaves the focus where the type says; the
// dialog's caption names the window.
TEST_P(LocateEditTest, EditLeavesTheFocusWhereTheTypeSays)
{
    const EditCase& c = GetParam();
    T1099Window& w = openWindow(false);
    if (c.focused) {
        QWidget* focused = w.ControlWidget(QLatin1String(c.focused));
        ASSERT_NE(focused, nullptr);
        focused->setFocus();
        SetTabStop(focused, c.tabStop);
    }
    ScopedDialogHook search("TSearchDialog", [&w](QDialog& dialog) {
        auto& d = static_cast<TSearchDialog&>(dialog);
        EXPECT_EQ(d.windowTitle(), "LOCATE " + w.windowTitle());
        d.SetSearchIndex(QStringLiteral("IX_NAME1"));
        d.Search(QStringLiteral("BRAVO TWO"));
        d.ClickUserButton(1);
        return dialog.result();
    });
    ASSERT_TRUE(runCommand([&] { w.muMainFileLocateClick(); }));
    EXPECT_EQ(w.txForm().fieldByName("Name1").asString(), "BRAVO TWO");
    ASSERT_NE(w.focusWidget(), nullptr);
    EXPECT_EQ(w.focusWidget()->objectName(), c.edited);
}

INSTANTIATE_TEST_SUITE_P(Types, LocateEditTest, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

using QWindowTest = TypeWindowOf<ftQ>;

// The five lines on a Coverdell ESA stand whole in a box of their own, which Tab passes by:
// from the FMV box it goes on to the distribution code.
TEST_F(QWindowTest, TheCoverdellNoteIsShownAndNeverFocused)
{
    T1099Window& w = openWindow();
    auto* note = w.findChild<QLabel*>("pnPanelNotUsedNote");
    ASSERT_NE(note, nullptr);
    const QStringList lines = note->text().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.front(), "If earnings and basis are not reported for Coverdell ESA");
    EXPECT_EQ(lines.back(), "not required, may also be entered to identify the distribution.");
    EXPECT_EQ(note->focusPolicy(), Qt::NoFocus);
    const QFontMetrics metrics(note->font());
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), note->width()) << line.toStdString();
    EXPECT_LE(note->sizeHint().height(), note->height());

    QWidget* next = w.ControlWidget("edFMV");
    ASSERT_NE(next, nullptr);
    do
        next = next->nextInFocusChain();
    while (next->focusPolicy() == Qt::NoFocus);
    EXPECT_EQ(next->objectName(), "edDistCode");
}

} // namespace

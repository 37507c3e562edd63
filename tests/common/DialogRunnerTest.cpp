#include "common/DialogRunner.h"
#include "support/QStringPrinting.h"
#include "support/TestEnvironment.h"

#include <QDialog>
#include <QPushButton>

namespace {

class SampleDialog : public QDialog
{
    Q_OBJECT

public:
    SampleDialog()
    {
        auto* ok = new QPushButton("OK", this);
        ok->setObjectName("OKBtn");
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    bool shownBeforeHook = false;
};

TEST(DialogRunner, HookEndsTheDialogWithItsResult)
{
    struct Case
    {
        const char* name;
        bool clickOk;
        int hookResult;
        int expected;
    };
    const Case cases[] = {
        {"accepted by the hook", false, QDialog::Accepted, QDialog::Accepted},
        {"rejected by the hook", false, QDialog::Rejected, QDialog::Rejected},
        {"custom result", false, 7, 7},
        // A button that closed the dialog decides, whatever the hook returns.
        {"closed by a button", true, QDialog::Rejected, QDialog::Accepted},
    };
    for (const Case& c : cases) {
        SampleDialog dialog;
        ScopedDialogHook hook("SampleDialog", [&](QDialog& d) {
            static_cast<SampleDialog&>(d).shownBeforeHook = d.isVisible();
            if (c.clickOk)
                d.findChild<QPushButton*>("OKBtn")->click();
            return c.hookResult;
        });
        EXPECT_EQ(c.expected, runDialog(dialog)) << c.name;
        EXPECT_TRUE(dialog.shownBeforeHook) << c.name;
        EXPECT_FALSE(dialog.isVisible()) << c.name;
        EXPECT_EQ(1, hook.calls()) << c.name;
    }
}

TEST(DialogRunner, ScopedHookPutsThePreviousOneBack)
{
    ScopedDialogHook outer("SampleDialog", [](QDialog&) { return int(QDialog::Accepted); });
    {
        ScopedDialogHook inner("SampleDialog", [](QDialog&) { return int(QDialog::Rejected); });
        SampleDialog dialog;
        EXPECT_EQ(QDialog::Rejected, runDialog(dialog));
    }
    SampleDialog dialog;
    EXPECT_EQ(QDialog::Accepted, runDialog(dialog));
    EXPECT_EQ(1, outer.calls());
}

} // namespace

#include "DialogRunnerTest.moc"

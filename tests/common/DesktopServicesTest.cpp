#include "common/DesktopServices.h"

#include "common/DialogRunner.h"
#include "core/Prompter.h"
#include "core/UserError.h"
#include "support/ModalLoopScript.h"
#include "support/QStringPrinting.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>

namespace {

// A question that a run asks while the top-most dialog that started it runs modally (a print
// dialog printing) comes up in front of that dialog, active, and the run gets its answer.
TEST(DesktopServices, ARunsQuestionComesUpInFrontOfTheDialogThatRuns)
{
    Prompter* const scripted = setPrompter(&DesktopPrompter());
    QWidget main;
    main.show();
    QDialog printing(&main);
    printing.setWindowFlag(Qt::WindowStaysOnTopHint);
    int asked = 0;
    bool cancel = true;
    ModalLoopScript script([&](QDialog& front) {
        if (&front == &printing) {
            if (asked > 0)
                printing.reject();
            else
                cancel = ConfirmCancelProcess(); // the run asks
            return true;
        }
        ++asked;
        ModalLoopScript::expectInFrontOf(front, printing);
        auto* box = qobject_cast<QMessageBox*>(&front);
        EXPECT_NE(box, nullptr) << front.metaObject()->className();
        if (!box)
            return false;
        EXPECT_EQ(box->text(), "Okay to cancel this process?");
        box->button(QMessageBox::No)->click();
        return true;
    });
    runDialog(printing);
    setPrompter(scripted);
    EXPECT_EQ(1, asked);
    EXPECT_FALSE(cancel);
}

} // namespace

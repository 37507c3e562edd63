#include "common/DialogRunner.h"
#include "common/Prompter.h"

#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>

namespace {

// A prompt or dialog that no test scripted fails the test at once instead of waiting for a user.
class UnscriptedPrompter : public Prompter
{
public:
    int show(const Prompt& prompt) override
    {
        ADD_FAILURE() << "unscripted prompt [" << prompt.caption.toStdString() << "] "
                      << prompt.text.toStdString();
        return prompt.buttons.contains(IDCANCEL) ? IDCANCEL : prompt.buttons.contains(IDNO) ? IDNO : IDOK;
    }
    bool input(const InputPrompt& prompt, QString&) override
    {
        ADD_FAILURE() << "unscripted input prompt [" << prompt.caption.toStdString() << "]";
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    UnscriptedPrompter unscripted;
    setPrompter(&unscripted);
    setFallbackDialogHook([](QDialog& dialog) {
        ADD_FAILURE() << "unscripted dialog " << dialog.metaObject()->className();
        return int(QDialog::Rejected);
    });
    const int result = RUN_ALL_TESTS();
    setFallbackDialogHook({});
    setPrompter(nullptr);
    return result;
}

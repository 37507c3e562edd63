#include "core/Prompter.h"
#include "support/RunAllTests.h"

#ifdef QY_TEST_WIDGETS
#include "common/DialogRunner.h"
#include "common/EntryKeyFilter.h"
#include "core/AppContext.h"

#include <QApplication>
#include <QDialog>
#else
#include <QCoreApplication>
#endif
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
        return prompt.buttons.contains(IDCANCEL) ? IDCANCEL
               : prompt.buttons.contains(IDNO)   ? IDNO
                                                 : IDOK;
    }
    bool input(const InputPrompt& prompt, QString&) override
    {
        ADD_FAILURE() << "unscripted input prompt [" << prompt.caption.toStdString() << "]";
        return false;
    }
};

// A message built with QString::arg on a text without its "%n" place (a printf-style text of the
// string table, say) leaves the user reading "%d"; Qt only warns, so every test fails on it.
QtMessageHandler previousHandler = nullptr;

void failOnMissingArgument(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("QString::arg: Argument missing")))
        ADD_FAILURE() << text.toStdString();
    if (previousHandler)
        previousHandler(type, context, text);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef QY_TEST_WIDGETS
    QApplication app(argc, argv);
#ifndef QY_TEST_ROWLINK
    // The windows under test select their edits' text on entry as they do in the program; the
    // mapper has no such preference.
    InstallAutoSelectOnEntry([] { return ctx().prefs.AutoSelect; });
#endif
    setFallbackDialogHook([](QDialog& dialog) {
        ADD_FAILURE() << "unscripted dialog " << dialog.metaObject()->className();
        return int(QDialog::Rejected);
    });
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    previousHandler = qInstallMessageHandler(failOnMissingArgument);
    UnscriptedPrompter unscripted;
    setPrompter(&unscripted);
    const int result = runAllTestsReportingSkips();
#ifdef QY_TEST_WIDGETS
    setFallbackDialogHook({});
#endif
    setPrompter(nullptr);
    return result;
}

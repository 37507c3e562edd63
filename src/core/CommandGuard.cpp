/*
 * Runs a command and turns any exception it throws into a quiet end or an error box shown through
 * the prompter. Translators sit in a static list and are tried in registration order; the first
 * one that returns true has already shown the error itself.
 */
#include "CommandGuard.h"

#include "core/Exceptions.h"
#include "core/StringTable.h"
#include "core/UserError.h"

#include <vector>

namespace {
std::vector<ErrorTranslator>& translators()
{
    static std::vector<ErrorTranslator> list;
    return list;
}

void showErrorBox(const QString& caption, const QString& text)
{
    Prompt prompt;
    prompt.kind = PromptKind::Error;
    prompt.caption = caption;
    prompt.text = text;
    prompt.buttons = {IDOK};
    prompt.icon = PromptIcon::Stop;
    prompter().show(prompt);
}

void showError(const std::exception& error)
{
    for (const auto& translate : translators())
        if (translate(error))
            return;
    if (const auto* own = dynamic_cast<const EQyError*>(&error))
        showErrorBox(promptKindCaption(PromptKind::Error), own->message());
    else
        showErrorBox(promptKindCaption(PromptKind::Error), QString::fromLocal8Bit(error.what()));
}
} // namespace

bool runCommand(const std::function<void()>& command)
{
    // C++ takes the first matching catch, so the specific handlers come before std::exception and
    // the catch-all.
    try {
        command();
        return true;
    } catch (const EAbort&) {
    } catch (const EImportError& error) {
        try {
            // Each report has its own try, so a failure while showing it cannot escape, and the
            // command still returns false.
            showErrorBox(LoadStr(502), error.message());
        } catch (...) {
        }
    } catch (const std::exception& error) {
        try {
            showError(error);
        } catch (...) {
        }
    } catch (...) {
        try {
            showErrorBox(promptKindCaption(PromptKind::Error), QStringLiteral("Unexpected error"));
        } catch (...) {
        }
    }
    return false;
}

void addErrorTranslator(ErrorTranslator translator)
{
    translators().push_back(std::move(translator));
}

void clearErrorTranslators()
{
    translators().clear();
}

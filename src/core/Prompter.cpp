/*
 * Sends every prompt to one prompter: the installed one if any, else a fallback that starts as a
 * log prompter and that setDefaultPrompter may point at the desktop's dialogs. Both pointers live
 * in function-local statics, so they exist before the first call that reads them. Captions and
 * button names for dialogs and logs come from the two switches below.
 */
#include "Prompter.h"

#include <QtGlobal>

namespace {

// Without a desktop (an engine test, a run without windows) nobody can answer: the prompt goes
// to the log and its default button is the answer.
class LogPrompter final : public Prompter
{
public:
    // The answer is a nonzero defaultButton, then the first listed button, then IDOK when no
    // buttons are listed.
    int show(const Prompt& prompt) override
    {
        qWarning("%s: %s", qUtf8Printable(prompt.caption), qUtf8Printable(prompt.text));
        if (prompt.defaultButton)
            return prompt.defaultButton;
        return prompt.buttons.isEmpty() ? int(IDOK) : prompt.buttons.first();
    }
    // Always answers as cancelled and leaves the value as it was.
    bool input(const InputPrompt& prompt, QString&) override
    {
        qWarning("%s: no answer without a desktop", qUtf8Printable(prompt.caption));
        return false;
    }
};

Prompter*& installed()
{
    static Prompter* current = nullptr;
    return current;
}

Prompter*& fallback()
{
    static LogPrompter log;
    static Prompter* current = &log;
    return current;
}

} // namespace

Prompter& prompter()
{
    // An installed prompter wins, so setPrompter(nullptr) hands prompts back to whatever
    // setDefaultPrompter chose.
    return installed() ? *installed() : *fallback();
}

Prompter* setPrompter(Prompter* replacement)
{
    Prompter* previous = installed();
    installed() = replacement;
    return previous;
}

void setDefaultPrompter(Prompter* dialogs)
{
    static LogPrompter log;
    // A null argument puts a log prompter back, so the fallback is never null.
    fallback() = dialogs ? dialogs : &log;
}

QString promptKindCaption(PromptKind kind)
{
    switch (kind) {
    case PromptKind::Error:
        return QStringLiteral("Error");
    case PromptKind::Warning:
        return QStringLiteral("Warning");
    case PromptKind::Information:
        return QStringLiteral("Information");
    case PromptKind::Confirmation:
        return QStringLiteral("Confirm");
    case PromptKind::MessageBox:
        break;
    }
    return QString();
}

QString buttonName(int button)
{
    switch (button) {
    case IDOK:
        return QStringLiteral("OK");
    case IDCANCEL:
        return QStringLiteral("Cancel");
    case IDABORT:
        return QStringLiteral("Abort");
    case IDRETRY:
        return QStringLiteral("Retry");
    case IDIGNORE:
        return QStringLiteral("Ignore");
    case IDYES:
        return QStringLiteral("Yes");
    case IDNO:
        return QStringLiteral("No");
    default:
        // An identifier outside the list, such as 8, gives "button 8".
        return QStringLiteral("button %1").arg(button);
    }
}

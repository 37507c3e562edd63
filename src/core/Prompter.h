#pragma once

#include <QList>
#include <QPoint>
#include <QString>

// Button identifiers, as the message boxes of the program return them.
enum DialogButton : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

enum class PromptKind { Error, Warning, Information, Confirmation, MessageBox };
enum class PromptIcon { None, Stop, Information, Exclamation, Question };

// One modal message box or confirmation.
struct Prompt
{
    PromptKind kind = PromptKind::Information;
    QString caption;
    QString text;
    QList<int> buttons;    // in the order shown
    int defaultButton = 0; // one of buttons; 0 = the first
    PromptIcon icon = PromptIcon::None;
    bool topmost = false;
    QPoint position{-1, -1}; // top left corner on the screen; (-1, -1) centres
};

// One modal line-input prompt (a password prompt masks the typed text).
struct InputPrompt
{
    QString caption;
    QString label;
    bool password = false;
    int maxLength = 0;
};

// Every message box, confirmation and input prompt of the program goes through the installed
// prompter. The program shows Qt dialogs; tests install one that answers from a script.
class Prompter
{
public:
    virtual ~Prompter() = default;
    // Returns the identifier of the pressed button.
    virtual int show(const Prompt& prompt) = 0;
    // Returns false when cancelled; value holds the start text and receives the answer.
    virtual bool input(const InputPrompt& prompt, QString& value) = 0;
};

Prompter& prompter();
// Installs a prompter (not owned) and returns the one it replaces; nullptr restores the default.
Prompter* setPrompter(Prompter* replacement);
// The prompter used while none is installed: the desktop's dialogs once the program has set
// them up, else a log that answers with the default button.
void setDefaultPrompter(Prompter* dialogs);

// The caption of a message dialog of the given kind ("Error", "Confirm", ...).
QString promptKindCaption(PromptKind kind);
// The name of a button ("OK", "Yes", ...), for logs and test messages.
QString buttonName(int button);

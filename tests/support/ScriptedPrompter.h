#pragma once

#include "core/Prompter.h"
#include "platform/Sound.h"

#include <QList>
#include <deque>

// Answers the program's prompts from a script: each expected prompt names its caption, text and
// buttons and the answer to give. A prompt that does not match, or that was not expected, fails
// the test; prompts left unanswered fail it when the prompter goes.
class ScriptedPrompter : public Prompter
{
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;

    // An empty caption or an empty button list is not checked.
    ScriptedPrompter& expect(const QString& caption, const QString& text, QList<int> buttons,
                             int answer);
    // The text only has to contain the given part.
    ScriptedPrompter& expectContaining(const QString& caption, const QString& part, int answer);
    ScriptedPrompter& expectInput(const QString& caption, bool accept, const QString& value);

    int show(const Prompt& prompt) override;
    bool input(const InputPrompt& prompt, QString& value) override;

    // Every prompt shown, in order.
    QList<Prompt> shown;
    bool allAnswered() const { return m_script.empty(); }

private:
    struct Step
    {
        bool isInput = false;
        QString caption;
        QString text;
        bool containing = false;
        QList<int> buttons;
        int answer = IDOK;
        bool accept = false;
        QString value;
    };
    std::deque<Step> m_script;
    Prompter* m_previous = nullptr;
};

// Records the sounds played while it lives.
class SoundRecorder
{
public:
    SoundRecorder();
    ~SoundRecorder();
    QList<Sound::Kind> played;
};

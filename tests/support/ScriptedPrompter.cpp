/*
 * Puts itself in as the program's prompter for as long as it lives and puts the previous one back
 * when it goes. The expect calls queue steps at the back, and show() and input() take them from
 * the front, so prompts must come in the order they were scripted. Each prompt is checked against
 * its step, and the step's answer goes back to the caller. SoundRecorder likewise sets the sound
 * sink while it lives.
 */
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {
// Formats a prompt for failure messages as [caption] "text" (button names joined by commas).
QString describe(const Prompt& prompt)
{
    QStringList buttons;
    for (int b : prompt.buttons)
        buttons << buttonName(b);
    return QStringLiteral("[%1] \"%2\" (%3)").arg(prompt.caption, prompt.text, buttons.join(','));
}
} // namespace

ScriptedPrompter::ScriptedPrompter()
{
    // The previous prompter is kept for the destructor, so prompters nest only if they are
    // destroyed in the reverse order of their making.
    m_previous = setPrompter(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    setPrompter(m_previous);
    // Each step still queued reports its own failure, naming its caption and text.
    for (const Step& step : m_script)
        ADD_FAILURE() << "expected prompt never shown: [" << step.caption.toStdString() << "] \""
                      << step.text.toStdString() << "\"";
}

ScriptedPrompter& ScriptedPrompter::expect(const QString& caption, const QString& text,
                                           QList<int> buttons, int answer)
{
    Step step;
    step.caption = caption;
    step.text = text;
    step.buttons = std::move(buttons);
    step.answer = answer;
    m_script.push_back(step);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectContaining(const QString& caption, const QString& part,
                                                     int answer)
{
    Step step;
    step.caption = caption;
    step.text = part;
    step.containing = true;
    step.answer = answer;
    m_script.push_back(step);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectInput(const QString& caption, bool accept,
                                                const QString& value)
{
    Step step;
    step.isInput = true;
    step.caption = caption;
    step.accept = accept;
    step.value = value;
    m_script.push_back(step);
    return *this;
}

int ScriptedPrompter::show(const Prompt& prompt)
{
    shown << prompt;
    // An input step at the front counts as unexpected here too, and it stays queued. The answer
    // falls back to Cancel if offered, else No, else OK.
    if (m_script.empty() || m_script.front().isInput) {
        ADD_FAILURE() << "unexpected prompt " << describe(prompt).toStdString();
        return prompt.buttons.contains(IDCANCEL) ? IDCANCEL
               : prompt.buttons.contains(IDNO)   ? IDNO
                                                 : IDOK;
    }
    // Copied before the pop, which destroys the front element.
    const Step step = m_script.front();
    m_script.pop_front();
    // An empty caption in the step means any caption matches.
    if (!step.caption.isEmpty()) {
        EXPECT_EQ(step.caption.toStdString(), prompt.caption.toStdString())
            << "prompt " << describe(prompt).toStdString();
    }
    if (step.containing) {
        EXPECT_TRUE(prompt.text.contains(step.text))
            << "prompt " << describe(prompt).toStdString() << " lacks \"" << step.text.toStdString()
            << "\"";
    } else {
        EXPECT_EQ(step.text.toStdString(), prompt.text.toStdString());
    }
    // expectContaining never sets buttons, so its steps never check them.
    if (!step.buttons.isEmpty()) {
        EXPECT_EQ(step.buttons, prompt.buttons) << "prompt " << describe(prompt).toStdString();
    }
    return step.answer;
}

bool ScriptedPrompter::input(const InputPrompt& prompt, QString& value)
{
    // A message step at the front is left in place. The prompt fails and counts as declined.
    if (m_script.empty() || !m_script.front().isInput) {
        ADD_FAILURE() << "unexpected input prompt [" << prompt.caption.toStdString() << "] "
                      << prompt.label.toStdString();
        return false;
    }
    const Step step = m_script.front();
    m_script.pop_front();
    if (!step.caption.isEmpty()) {
        EXPECT_EQ(step.caption.toStdString(), prompt.caption.toStdString());
    }
    // When the step declines, the caller's value is left as it was.
    if (step.accept)
        value = step.value;
    return step.accept;
}

SoundRecorder::SoundRecorder()
{
    // Each sound played is appended in order. The destructor clears the sink with an empty
    // function.
    Sound::setSink([this](Sound::Kind kind) { played << kind; });
}

SoundRecorder::~SoundRecorder()
{
    Sound::setSink({});
}

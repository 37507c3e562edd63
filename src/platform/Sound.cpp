/*
 * Sends each sound to the sink when one is set, otherwise to the speaker; with neither set, play
 * does nothing.
 */
#include "Sound.h"

namespace {
// Function-local statics exist on first use, whatever order other files' statics start in.
std::function<void(Sound::Kind)>& sink()
{
    static std::function<void(Sound::Kind)> s;
    return s;
}
std::function<void(Sound::Kind)>& speaker()
{
    static std::function<void(Sound::Kind)> s;
    return s;
}
} // namespace

namespace Sound {

void play(Kind kind)
{
    if (sink())
        sink()(kind);
    else if (speaker())
        speaker()(kind);
}

void setSink(std::function<void(Kind)> s)
{
    sink() = std::move(s);
}

void setSpeaker(std::function<void(Kind)> s)
{
    speaker() = std::move(s);
}

} // namespace Sound

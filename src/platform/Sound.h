#pragma once

#include <functional>

// System sounds. The desktop installs the speaker; tests install a sink to hear which sound a
// routine played. Without either a sound is silent.
namespace Sound {

enum class Kind { Default, Error, Information, Warning, Question };

void play(Kind kind);
// Replaces the speaker for a while (tests); an empty function restores it.
void setSink(std::function<void(Kind)> sink);
// What plays a sound on this machine.
void setSpeaker(std::function<void(Kind)> speaker);

} // namespace Sound

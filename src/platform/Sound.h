#pragma once

#include <functional>

// System sounds. Tests install a sink to hear which sound a routine played.
namespace Sound {

enum class Kind { Default, Error, Information, Warning, Question };

void play(Kind kind);
// Replaces the speaker; an empty function restores it.
void setSink(std::function<void(Kind)> sink);

} // namespace Sound

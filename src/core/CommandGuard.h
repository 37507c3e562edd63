#pragma once

#include <QString>
#include <exception>
#include <functional>

// Every menu, button and tool-bar handler runs its command through runCommand, so that no
// exception crosses the event loop: the silent abort ends the command quietly, import errors
// show "Import failed!", a registered translator maps engine errors to their messages, and any
// other error is shown in an error box. Returns true when the command ran to its end.
bool runCommand(const std::function<void()>& command);

// Wraps a handler for connect(): the slot runs the handler through runCommand.
inline auto guarded(std::function<void()> handler)
{
    return [handler = std::move(handler)] { runCommand(handler); };
}

// A translator shows its message and returns true when it knows the error. Lower layers that
// raise errors of their own (the database engine) register one at start.
using ErrorTranslator = std::function<bool(const std::exception& error)>;
void addErrorTranslator(ErrorTranslator translator);
void clearErrorTranslators();

// The window procedure: window messages become the engine's input state, menu actions and close requests.
#pragma once

#include "script/input.h"

void WindowProcedure(const WindowMessage& message);
// The `param` of a MouseMove the engine posts itself so that the menu bar follows a display switch: its position
// is the message's, not the pointer's, so the pointer stays where the player left it.
inline constexpr int32_t kPostedMenuMove = 1;
// Set by the event file's `quit`: the close confirmation is answered Yes.
extern bool closeConfirmedByEvent;
// Ends the run the way a confirmed close does (the plug-ins' end hooks, the modes off, the lock given up).
[[noreturn]] void EndRunAsClosed(int status);
// After SIGTERM or SIGINT: ends the run as closed, with status 128 + the signal's number.
void EndRunOnSignal();

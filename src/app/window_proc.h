// The window procedure: window messages become the engine's input state, menu actions and close requests.
#pragma once

#include "script/input.h"

void WindowProcedure(const WindowMessage& message);
// The `param` of a MouseMove the engine posts itself so that the menu bar follows a display switch: its position
// is the message's, not the pointer's, so the pointer stays where the player left it.
inline constexpr int32_t kPostedMenuMove = 1;
// Set by the event file's `quit`: the close confirmation is answered Yes.
extern bool closeConfirmedByEvent;
// The end of the game once the player has confirmed it (the close box, the system menu's end): the plug-ins' end
// hooks, the modes off, and the end of the run with status 0.
[[noreturn]] void EndGameAfterConfirmation();

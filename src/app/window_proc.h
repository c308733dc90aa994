// The window procedure: window messages become the engine's input state, menu actions and close requests.
#pragma once

#include "interaction/input.h"

void WindowProcedure(const WindowMessage& message);
// Set by the event file's `quit`: the close confirmation is answered Yes.
extern bool closeConfirmedByEvent;

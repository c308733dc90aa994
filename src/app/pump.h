// The message pump every wait runs: platform events, the window timer and scripted events become window
// messages, and one message per call goes through the window procedure. Waits reach it through PumpMessages
// (script/engine_hooks.h).
#pragma once

#include <cstdint>

// Sleeps sleepMs, then handles at most one message through the window procedure; true when one was handled.
bool PumpWindowMessages(uint32_t sleepMs);
// While the window's modal dialog is open (platform/modal_dialog.h): keeps the window drawn, the sound going and the
// time limit and signals watched, without handling any message; returns the dialog's answer.
int RunModalDialog();

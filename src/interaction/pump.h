// The message pump every wait runs, and the hook by which waits for the player take the next scripted event.
#pragma once

#include <cstdint>

// Sleeps sleepMs, then handles at most one message through the window procedure; true when one was handled.
bool PumpMessages(uint32_t sleepMs);
// Called on every pass of a wait that waits for the player, once its picture is up to date: with an event file,
// carries out the next line when it is due. When no line is left the run ends, unless the wait ends by itself
// (automatic mode, autoclick).
void OfferPlayerWait(bool waitEndsByItself = false);
// Called before the script reads something that depends on time (the timer, whether a sound is still going, the
// cell an animation is on). In headless runs a read that finds no time passed since the previous one first lets
// 1 ms pass, with the sound mixed for it, so a loop that polls ends as it would in a window, the same way every run.
void PassTimeForScriptRead();

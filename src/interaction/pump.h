// The message pump every wait runs, and the hook by which waits for the player take the next scripted event.
#pragma once

#include <cstdint>

// Sleeps sleepMs, then handles at most one message through the window procedure; true when one was handled.
bool PumpMessages(uint32_t sleepMs);
// Called on every pass of a wait that waits for the player, once its picture is up to date: with an event file,
// carries out the next line when it is due. When no line is left the run ends, unless the wait ends by itself
// (automatic mode, autoclick).
void OfferPlayerWait(bool waitEndsByItself = false);

// The engine's millisecond clock: CLOCK_MONOTONIC, or in headless runs a virtual clock that moves only when the
// engine sleeps.
#pragma once

#include <cstdint>

void UseVirtualClock(bool on);
bool IsVirtualClock();
// Milliseconds since the engine started.
uint32_t ClockMs();
// Real milliseconds since the engine started, whichever clock the engine uses.
uint32_t RealClockMs();
// Sleeps on the real clock; on the virtual clock advances it at once.
void SleepMs(uint32_t ms);

// The engine's millisecond clock: CLOCK_MONOTONIC, or in headless runs a virtual clock that moves only when the
// engine sleeps.
#pragma once

#include <cstdint>

void UseVirtualClock(bool on);
bool IsVirtualClock();
// The virtual clock stops at this time (the run's time limit): however long one sleep asks for, time never
// passes the limit, so whatever follows time (the mixing of sound) never has more than the limit to catch up on.
void SetVirtualClockLimit(uint64_t ms);
// Before a read of something that depends on time: on the virtual clock, when no time has passed since the
// previous such read, time moves on by 1 ms, so a script that polls in a loop sees it pass. True when it moved.
bool PassVirtualTimeForRead();
// Milliseconds since the engine started.
uint32_t ClockMs();
// Real milliseconds since the engine started, whichever clock the engine uses.
uint32_t RealClockMs();
// Sleeps on the real clock; on the virtual clock advances it at once.
void SleepMs(uint32_t ms);

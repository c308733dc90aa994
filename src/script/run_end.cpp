// EndRun and the time limit.
#include "script/run_end.h"

#include "platform/clock.h"

namespace {
int64_t timeLimitMs = -1;
}

void EndRun(int status) { throw RunEnded{status}; }

void SetTimeLimit(int64_t limitMs) { timeLimitMs = limitMs; }
int64_t TimeLimit() { return timeLimitMs; }

void CheckTimeLimit() {
  if (timeLimitMs < 0) return;
  // On the virtual clock a script that never waits would run forever: real time counts there too.
  bool reached = static_cast<int64_t>(ClockMs()) >= timeLimitMs ||
                 (IsVirtualClock() && static_cast<int64_t>(RealClockMs()) >= timeLimitMs);
  if (reached) EndRun(kExitTimeLimit);
}

// EndRun, the time limit and the statement budget.
#include "script/run_end.h"

#include <cstdio>

#include "platform/clock.h"

namespace {
constexpr int64_t kWallClockSlackMs = 3000;
int64_t timeLimitMs = -1;
int64_t statementsLeft = -1;
}

void EndRun(int status) { throw RunEnded{status}; }

void SetStatementBudget(int64_t statements) { statementsLeft = statements; }

void SpendStatementBudget(uint32_t statements) {
  if (statementsLeft < 0) return;
  statementsLeft -= statements;
  if (statementsLeft >= 0) return;
  statementsLeft = -1;
  std::fprintf(stderr, "quorin: statement budget spent\n");
  EndRun(kExitTimeLimit);
}

void SetTimeLimit(int64_t limitMs) { timeLimitMs = limitMs; }
int64_t TimeLimit() { return timeLimitMs; }

void CheckTimeLimit() {
  if (timeLimitMs < 0) return;
  // On the virtual clock a script that never waits would run forever: real time counts there too, as a safety
  // net a few seconds past the limit, so that a slow or loaded machine never ends a run the virtual clock lets go on.
  bool reached = static_cast<int64_t>(ClockMs()) >= timeLimitMs ||
                 (IsVirtualClock() && static_cast<int64_t>(RealClockMs()) >= timeLimitMs + kWallClockSlackMs);
  if (reached) EndRun(kExitTimeLimit);
}

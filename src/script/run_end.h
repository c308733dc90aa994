// The end of a run: how a run asks to end, its exit statuses, and the time limit.
#pragma once

#include <cstdint>

// Exit statuses of the command line.
inline constexpr int kExitGameEnded = 0;
inline constexpr int kExitScriptError = 1;
inline constexpr int kExitUsage = 2;
// Another engine runs, or the display has too few colours.
inline constexpr int kExitCannotStart = 3;
inline constexpr int kExitTimeLimit = 4;
// Ended by a signal (SIGTERM, SIGINT): 128 + its number, as a shell reports it; what must be kept is written first.
inline constexpr int kExitSignalBase = 128;

// Thrown to the top of the run, which writes what must be kept and exits with `status`.
struct RunEnded {
  int status = kExitGameEnded;
};

[[noreturn]] void EndRun(int status);

// A bound on the statements of one run, for harnesses that run the engine over and over (the script fuzz
// target): once it is spent the run ends as at the time limit. -1, the engine's own setting: no bound.
void SetStatementBudget(int64_t statements);
// Counts `statements` run since the last call.
void SpendStatementBudget(uint32_t statements);

// -1: no limit. Set once at start from --time-limit.
void SetTimeLimit(int64_t limitMs);
int64_t TimeLimit();
// Ends the run with status 4 once engine time (or, on the virtual clock, real time) has passed the limit.
void CheckTimeLimit();

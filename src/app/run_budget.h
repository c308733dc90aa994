// A bound on the statements of one run, for harnesses that run the engine over and over (the script fuzz
// target): once it is spent the run ends as at the time limit. The engine itself never sets one.
#pragma once

#include <cstdint>

struct RunBudget {
  int64_t statementsLeft = -1;  // -1: no bound
};

extern RunBudget runBudget;

// Counts `statements` run since the last call; ends the run with status 4 once the budget is spent.
void SpendStatementBudget(uint32_t statements);

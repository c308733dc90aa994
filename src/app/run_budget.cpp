// SpendStatementBudget: the statement bound of a harness's run, checked beside the time limit.
#include "app/run_budget.h"

#include <cstdio>

#include "app/run_options.h"
#include "app/shutdown.h"

RunBudget runBudget;

void SpendStatementBudget(uint32_t statements) {
  if (runBudget.statementsLeft < 0) return;
  runBudget.statementsLeft -= statements;
  if (runBudget.statementsLeft >= 0) return;
  runBudget.statementsLeft = -1;
  std::fprintf(stderr, "quorin: statement budget spent\n");
  EndEngine(kExitTimeLimit);
}

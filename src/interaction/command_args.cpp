// Argument readers shared by the interaction commands.
#include "interaction/command_args.h"

#include "script/cursor.h"
#include "script/error.h"
#include "script/variables.h"

// Wraps the '%' operand read and the storing of results; the value is written first, so
// ApplyLimits then works on it.
int32_t ReadNumericVariableArg(const char* errorTitleUtf8, const char* errorTextUtf8) {
  return ReadVariableOperand('%', errorTitleUtf8, errorTextUtf8);
}

void StoreQueryResult(int32_t variable, int32_t value) {
  variables.numeric[variable] = value;
  ApplyLimits();
}

// Argument readers shared by the interaction commands.
#pragma once

#include <cstdint>

// A `%n` operand (blanks skipped first): the variable number; anything else reports the command's own message.
int32_t ReadNumericVariableArg(const char* errorTitleUtf8, const char* errorTextUtf8);
// Stores a query's result into a numeric variable, within the variable's limits.
void StoreQueryResult(int32_t variable, int32_t value);

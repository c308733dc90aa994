// The numeric expression evaluator behind ReadNumber (declared in script/cursor.h).
#pragma once

#include <cstdint>

#include "script/operand_cache.h"

// Most tokens one expression may hold; longer expressions are refused.
inline constexpr int kExpressionTokenLimit = 512;

// ReadNumber that also tells how it read: `read` holds the lone literal or %n it was (read.offset >= 0), or
// read.offset < 0 for anything else (an expression, an alias, an array element).
int32_t ReadNumber(CachedOperand& read);

// Integer division and remainder as expressions and `div`/`mod` compute them: a zero divisor reports the division
// error, and the smallest value divided by -1 wraps to itself (remainder 0).
int32_t DivideOrReport(int32_t a, int32_t b);
int32_t RemainderOrReport(int32_t a, int32_t b);

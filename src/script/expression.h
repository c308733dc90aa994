// The numeric expression evaluator behind ReadNumber (declared in script/cursor.h).
#pragma once

#include <cstdint>

// Most tokens one expression may hold; longer expressions are refused.
inline constexpr int kExpressionTokenLimit = 512;

// Integer division and remainder as expressions and `div`/`mod` compute them: a zero divisor reports the division
// error, and the smallest value divided by -1 wraps to itself (remainder 0).
int32_t DivideOrReport(int32_t a, int32_t b);
int32_t RemainderOrReport(int32_t a, int32_t b);

// Script numbers are any int32: sums of positions, sizes and steps are taken wide and held at the ends of the
// range rather than wrapping round to the other side.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

inline int32_t SaturateToInt32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

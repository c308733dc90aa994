// The 15-bit random generator behind `rnd` and `rnd2`: the C runtime's linear congruential sequence.
#pragma once

#include <cstdint>

struct RandomGenerator {
  uint32_t state = 1;
};

extern RandomGenerator randomGenerator;

// At program start with the millisecond clock, and again at every start-up pass with the tick count.
void SeedRandom(uint32_t seed);
// The script's generator seeded at a start-up pass.
void SeedScriptRandom(uint32_t seed);
// 0 to 32767: bits 16 to 30 of the advanced state.
int32_t DrawRandom();

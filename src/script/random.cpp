// The random generator's state and its draw.
#include "script/random.h"

#include "script/random.h"

// One shared 32-bit state, advanced modulo 2^32 by each draw: from state 1 it becomes 2745024,
// which draws 41.
RandomGenerator randomGenerator;

void SeedRandom(uint32_t seed) { randomGenerator.state = seed; }

int32_t DrawRandom() {
  randomGenerator.state = randomGenerator.state * 214013u + 2531011u;
  return static_cast<int32_t>((randomGenerator.state >> 16) & 0x7FFF);
}

void SeedScriptRandom(uint32_t seed) { SeedRandom(seed); }

// The shared blend table: entry [a][b] = a x b / 255 rounded down, and the same product computed in registers.
#pragma once

#include <cstdint>

struct BlendTableData {
  uint8_t entry[256][256];
  bool built = false;
};
extern BlendTableData blendTable;

// Fills the table once; later calls do nothing.
void BuildBlendTable();

// a x b / 255 rounded down for a, b in 0..255, without a division: the wide sprite loops use it so that the
// compiler can vectorise them (it equals the table entry for every pair).
inline uint32_t MulDiv255(uint32_t a, uint32_t b) {
  uint32_t t = a * b;
  return (t + 1 + (t >> 8)) >> 8;
}

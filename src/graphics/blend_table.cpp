// The shared blend table, built once at start-up.
#include "graphics/blend_table.h"

BlendTableData blendTable;

void BuildBlendTable() {
  if (blendTable.built) return;
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) blendTable.entry[a][b] = static_cast<uint8_t>(a * b / 255);
  }
  blendTable.built = true;
}

// Commands: blt, a part of the button picture stretched straight onto the window.
#include <algorithm>
#include <cstring>

#include "graphics/window_picture.h"
#include "interaction/buttons.h"
#include "script/commands.h"
#include "script/cursor.h"

namespace {

// The rectangle (sx, sy, sw, sh) of the source stretched onto (dx, dy, dw, dh) of the 24-bit target, each target
// pixel taking the nearest source pixel; parts outside either picture are left out. 24-bit and 8-bit sources.
void StretchRect(const DibImage& source, int32_t sx, int32_t sy, int32_t sw, int32_t sh, DibImage& target, int32_t dx,
                 int32_t dy, int32_t dw, int32_t dh) {
  const int32_t bits = source.BitCount();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || target.BitCount() != 24) return;
  if (bits != 24 && !(bits == 8 && source.paletteCount == 256)) return;
  const int64_t left = std::max<int64_t>(dx, 0), right = std::min<int64_t>(int64_t{dx} + dw, target.width);
  const int64_t top = std::max<int64_t>(dy, 0), bottom = std::min<int64_t>(int64_t{dy} + dh, target.height);
  for (int64_t ty = top; ty < bottom; ++ty) {
    const int64_t y = sy + (ty - dy) * sh / dh;
    if (y < 0 || y >= source.height) continue;
    const uint8_t* row = source.Row(static_cast<int32_t>(y));
    uint8_t* d = target.Row(static_cast<int32_t>(ty));
    for (int64_t tx = left; tx < right; ++tx) {
      const int64_t x = sx + (tx - dx) * sw / dw;
      if (x < 0 || x >= source.width) continue;
      const uint8_t* s = bits == 24 ? row + x * 3 : source.colours + 4 * row[x];
      std::memcpy(d + tx * 3, s, 3);
    }
  }
}

// blt dx, dy, dw, dh, sx, sy [, sw, sh]: sw and sh default to dw and dh.
void CmdBlt() {
  int32_t v[8];
  for (int i = 0; i < 6; ++i) {
    if (i > 0) ExpectComma();
    v[i] = ReadNumber();
  }
  v[6] = v[2], v[7] = v[3];
  SkipBlanks();
  if (CursorByte() == ',') {
    ExpectComma();
    v[6] = ReadNumber();
    ExpectComma();
    v[7] = ReadNumber();
  }
  if (!buttonPicture.HasPicture()) return;
  Surface& window = WindowCanvas();
  StretchRect(buttonPicture.image, v[4], v[5], v[6], v[7], window.image, v[0], v[1], v[2], v[3]);
  ShowWindowCanvas();
}

const CommandEntry kCommands[] = {
    {"blt", CmdBlt},
};

}  // namespace

QUORIN_COMMAND_FAMILY(bltCommands, kCommands);

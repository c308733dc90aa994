// The sprite wait: polls the sprite's cell in 1 ms waits until its animation has been shown through.
#include "interaction/sprite_wait.h"

#include "graphics/scene.h"
#include "interaction/waits.h"
#include "script/interpreter.h"

namespace {

// A wait that the engine must leave ends the sprite wait too.
bool MustStop() { return WaitMustEnd(); }

// The cell at which the animation counts as done, or -1 for modes that never finish.
int32_t EndCell(const Surface& s) {
  switch (s.loopMode) {
    case 0:
    case 1: return s.cellCount - 1;
    case 2: return 0;
    default: return -1;
  }
}

}  // namespace

void WaitForSpriteCells(int32_t sprite) {
  if (sprite < 0 || sprite >= kSpriteCount) return;
  Sprite& sp = scene.sprites[sprite];
  Surface& s = sp.surface;
  // A free sprite, a single cell, or an animation that never ends would keep the wait forever.
  int32_t endCell = EndCell(s);
  if (sp.tag.empty() || !sp.visible || s.cellCount < 2 || endCell < 0) return;
  if (s.loopMode != 1) {
    while (s.currentCell == 0 && !MustStop()) WaitMilliseconds(1, false);
  }
  while (!MustStop()) {
    WaitMilliseconds(1, false);
    if (s.currentCell != endCell) continue;
    int32_t interval = CellDisplayTime(s);
    if (s.loopMode == 1) {
      WaitMilliseconds(interval, false);
      return;
    }
    // Hold the last cell for its time, then let the animation start over from its origin.
    int32_t saved = s.cellInterval;
    s.cellInterval = 99999;
    WaitMilliseconds(interval, false);
    s.cellInterval = saved;
    s.loadTime = 0;
    return;
  }
}

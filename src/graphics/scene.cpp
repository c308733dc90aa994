// The scene's state, the rectangles its changes dirty and cell animation.
#include "graphics/scene.h"

#include <cmath>

#include "graphics/dirty_rect.h"
#include "graphics/effects.h"
#include "platform/clock.h"
#include "script/loader.h"
#include "script/saturate.h"

SceneState scene;
bool (*pluginSpriteTimerHook)(int32_t sprite, uint32_t now) = nullptr;

void ResetScene() {
  scene.bgTag = "black";
  // The background of a fresh start is black over the whole screen, so every recomposition has pixels to copy.
  scene.bgSurface.Create(screenWidth, screenHeight);
  scene.bgSurface.transparencyMode = kTransparencyCopy;
  for (StandingPicture& s : scene.standing) s.tag.clear();
  for (Sprite& s : scene.sprites) {
    s.tag.clear();
    s.x = 0;
    s.y = 0;
  }
  for (Sprite2& s : scene.sprites2) {
    s.tag.clear();
    s.additive = 0;
  }
  scene.hiddenFrom = 9999;
  scene.hiddenTo = -9999;
  scene.allSpritesHidden = false;
  scene.allSprite2Hidden = false;
  scene.humanOrder.clear();
  for (Bar& b : scene.bars) b = Bar{};
  for (NumberDisplay& d : scene.numbers) d = NumberDisplay{};
  if (scene.standBaseline < 0) {
    scene.standCentre[0] = screenWidth / 4;
    scene.standCentre[1] = screenWidth / 2;
    scene.standCentre[2] = 3 * (screenWidth / 4);
    scene.standBaseline = screenHeight;
  }
  ClearDirtyRect();
}

namespace {

bool IsPluginTag(const std::string& tag) { return !tag.empty() && tag[0] == '*'; }

// A slot without a picture covers nothing on the screen.
void DirtyPicture(int32_t x, int32_t y, const Surface& surface) {
  if (!surface.HasPicture()) return;
  AddDirtyRect(x, y, int64_t{x} + surface.CellWidth() + 1, int64_t{y} + surface.image.height + 1);
}

}  // namespace

bool AdvanceCell(Surface& s, uint32_t now) {
  if (s.cellCount < 2) return false;
  if (static_cast<int64_t>(static_cast<uint32_t>(now - s.loadTime)) <= CellDisplayTime(s)) return false;
  // `cell` accepts any number, so the step is taken wide.
  int64_t cell = int64_t{s.currentCell} + s.cellStep;
  if (cell < 0 || cell >= s.cellCount) {
    switch (s.loopMode) {
      case 0: cell = 0; break;
      case 1: s.currentCell = s.cellCount - 1; return false;
      case 2:
        s.cellStep = -s.cellStep;
        cell += 2 * s.cellStep;
        break;
      default: break;  // left out of range: drawing shows the last cell
    }
  }
  s.currentCell = SaturateToInt32(cell);
  s.loadTime = now;
  return true;
}


int32_t CellDisplayTime(const Surface& s) {
  if (s.cellInterval != -1) return s.cellInterval;
  if (s.currentCell < 0 || s.currentCell >= static_cast<int32_t>(s.cellIntervals.size())) return 0;
  return s.cellIntervals[s.currentCell];
}

void DirtySprite(int32_t n) {
  if (n < 0 || n >= kSpriteCount) return;
  const Sprite& s = scene.sprites[n];
  if (IsPluginTag(s.tag)) {
    DirtyWholeScreen();
    return;
  }
  DirtyPicture(s.x, s.y, s.surface);
}

void DirtyStanding(int32_t k) {
  if (k < 0 || k >= kStandingCount) return;
  const StandingPicture& s = scene.standing[k];
  DirtyPicture(s.x, s.y, s.surface);
}

void DirtySprite2(int32_t n) {
  if (n < 0 || n >= kSprite2Count) return;
  const Sprite2& s = scene.sprites2[n];
  int64_t sx = static_cast<int64_t>(s.scaleX) * s.surface.CellWidth() / 100;
  int64_t sy = static_cast<int64_t>(s.scaleY) * s.surface.image.height / 100;
  // A square that holds the picture at any rotation.
  // The squares are taken as doubles: a huge scale of a wide picture squares past 64 bits.
  double fx = static_cast<double>(sx), fy = static_cast<double>(sy);
  int64_t d = static_cast<int64_t>(std::floor(std::sqrt(fx * fx + fy * fy) + 1));
  int64_t r = d / 2;
  AddDirtyRect(s.centreX - r, s.centreY - r, s.centreX + r, s.centreY + r);
}

bool AdvanceAnimations() {
  uint32_t now = ClockMs();
  bool changed = false;
  for (int32_t n = 0; n < kSpriteCount; ++n) {
    Sprite& s = scene.sprites[n];
    if (s.tag.empty() || !s.visible) continue;
    if (IsPluginTag(s.tag)) {
      if (pluginSpriteTimerHook != nullptr && pluginSpriteTimerHook(n, now)) {
        DirtyWholeScreen();
        changed = true;
      }
      continue;
    }
    if (AdvanceCell(s.surface, now)) {
      DirtySprite(n);
      changed = true;
    }
  }
  for (int32_t k = 0; k < kStandingCount; ++k) {
    StandingPicture& s = scene.standing[k];
    if (s.tag.empty()) continue;
    if (AdvanceCell(s.surface, now)) {
      DirtyStanding(k);
      changed = true;
    }
  }
  if (changed) ShowDirtyAreaAtOnce();
  return changed;
}

void SetWindowChipsVisible(bool visible) {
  for (int32_t n : scene.windowChips) {
    if (n < 0 || n >= kSpriteCount || scene.sprites[n].tag.empty()) continue;
    scene.sprites[n].visible = visible ? 1 : 0;
    DirtySprite(n);
  }
}

// Screen composition: background, sprites, standing pictures, sprite2 entries, filters, bars, numbers and the
// message window, in their order, over one rectangle of screenBuffer.
#include "graphics/composition.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "graphics/blend_table.h"
#include "graphics/pixel_numbers.h"
#include "graphics/pixel_routines.h"
#include "graphics/scene.h"
#include "script/loader.h"
#include "graphics/window_layer.h"

Surface screenBuffer;
CompositionState composition;
WindowLayer windowLayer;
WindowLayerHooks windowLayerHooks;
void (*pluginSpriteDrawHook)(int32_t sprite, Surface& target, const DirtyRect& clip) = nullptr;

namespace {

bool LowSpritesLeftOut() { return composition.menuComposing && composition.menuHidesLowSprites; }

bool SpriteDrawn(int32_t n) {
  const Sprite& sp = scene.sprites[n];
  if (sp.tag.empty() || !sp.visible) return false;
  if (n >= scene.hiddenFrom && n <= scene.hiddenTo) return false;
  return !(n < 10 && LowSpritesLeftOut());
}

// A layer drawn unblended over the whole screen makes the background step useless.
bool CoversScreen(const Surface& s, int32_t x, int32_t y) {
  if (!s.HasPicture() || s.transparencyMode != kTransparencyCopy) return false;
  int32_t bits = s.image.BitCount();
  if (bits != 24 && !(bits == 8 && s.image.paletteCount == 256)) return false;
  return x <= 0 && y <= 0 && x + s.CellWidth() >= screenWidth && y + s.image.height >= screenHeight;
}

constexpr char kStandingLetters[] = "lcr";

// A standing slot takes part when it holds a tag and, with a drawing order set, the order names it.
bool StandingDrawn(int32_t k) {
  if (scene.standing[k].tag.empty()) return false;
  return scene.humanOrder.empty() || scene.humanOrder.find(kStandingLetters[k]) != std::string::npos;
}

// The sprites a composition draws, back (999) to front (0), gathered in one pass over the table, and whether one
// of them is an unblended picture over the whole screen.
struct DrawnSprites {
  int16_t index[kSpriteCount];
  int32_t count = 0;
  bool coverScreen = false;
};

void GatherSprites(DrawnSprites& drawn) {
  for (int32_t n = kSpriteCount - 1; n >= 0; --n) {
    if (!SpriteDrawn(n)) continue;
    drawn.index[drawn.count++] = static_cast<int16_t>(n);
    const Sprite& sp = scene.sprites[n];
    if (sp.tag[0] != '*' && sp.surface.opacity == 255 && CoversScreen(sp.surface, sp.x, sp.y)) {
      drawn.coverScreen = true;
    }
  }
}

bool BackgroundHidden(const DrawnSprites& drawn, bool standingDrawn) {
  if (drawn.coverScreen) return true;
  if (standingDrawn) {
    for (int32_t k = 0; k < kStandingCount; ++k) {
      const StandingPicture& st = scene.standing[k];
      if (!StandingDrawn(k) || (st.surface.opacity != -1 && st.surface.opacity != 255)) continue;
      if (CoversScreen(st.surface, st.x, st.y)) return true;
    }
  }
  return false;
}

// True when copying the background fills all of r: the copy converts only 24- and 8-bit pictures, and a colour
// background made while placement was set is smaller than the screen once placement is switched off.
bool BackgroundFills(const Surface& bg, const DirtyRect& r) {
  int32_t bits = bg.HasPicture() ? bg.image.BitCount() : 0;
  return (bits == 24 || bits == 8) && r.right < bg.image.width && r.bottom < bg.image.height;
}

void DrawBackground(const DirtyRect& r) {
  int32_t w = r.right - r.left + 1, h = r.bottom - r.top + 1;
  if (scene.bgAliasX == -1) {
    // Where the background gives no pixels the screen is black, never what was composed there before.
    if (!BackgroundFills(scene.bgSurface, r)) screenBuffer.FillPixels(r.left, r.top, r.right + 1, r.bottom + 1, 0);
    screenBuffer.Blit(r.left, r.top, w, h, scene.bgSurface, r.left, r.top);
    return;
  }
  screenBuffer.FillPixels(r.left, r.top, r.right + 1, r.bottom + 1, 0);
  int32_t left = std::max(r.left, scene.bgAliasX), top = std::max(r.top, scene.bgAliasY);
  int32_t right = std::min<int64_t>(r.right + 1, static_cast<int64_t>(scene.bgAliasX) + scene.bgAliasW);
  int32_t bottom = std::min<int64_t>(r.bottom + 1, static_cast<int64_t>(scene.bgAliasY) + scene.bgAliasH);
  if (left >= right || top >= bottom) return;
  screenBuffer.Blit(left, top, right - left, bottom - top, scene.bgSurface, left - scene.bgAliasX,
                    top - scene.bgAliasY);
}

// The gathered sprites numbered from down to to.
void DrawSpriteRange(const DirtyRect& r, const DrawnSprites& drawn, int32_t from, int32_t to) {
  for (int32_t i = 0; i < drawn.count; ++i) {
    int32_t n = drawn.index[i];
    if (n > from) continue;
    if (n < to) break;
    Sprite& sp = scene.sprites[n];
    if (sp.tag[0] == '*') {
      if (pluginSpriteDrawHook != nullptr) pluginSpriteDrawHook(n, screenBuffer, r);
      continue;
    }
    DrawSprite(sp.surface, screenBuffer, &r, sp.x, sp.y);
  }
}

void DrawStandingPictures(const DirtyRect& r) {
  if (scene.humanOrder.empty()) {
    for (StandingPicture& st : scene.standing) {
      if (!st.tag.empty()) DrawSprite(st.surface, screenBuffer, &r, st.x, st.y);
    }
    return;
  }
  for (size_t i = scene.humanOrder.size(); i-- > 0;) {
    const char* at = std::char_traits<char>::find(kStandingLetters, 3, scene.humanOrder[i]);
    if (at == nullptr) continue;
    StandingPicture& st = scene.standing[at - kStandingLetters];
    if (!st.tag.empty()) DrawSprite(st.surface, screenBuffer, &r, st.x, st.y);
  }
}

void DrawSprite2Layer(const DirtyRect& r) {
  if (scene.allSprite2Hidden) return;
  for (int32_t n = kSprite2Count - 1; n >= 0; --n) {
    Sprite2& e = scene.sprites2[n];
    if (e.tag.empty() || !e.visible) continue;
    DrawTransformed(e.surface, screenBuffer, e.centreX, e.centreY, e.scaleX, e.scaleY, e.rotation, e.additive != 0,
                    &r);
  }
}

bool Meets(const DirtyRect& r, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return left <= r.right && right >= r.left && top <= r.bottom && bottom >= r.top;
}

void DrawBars(const DirtyRect& r) {
  for (const Bar& bar : scene.bars) {
    if (bar.x == -1 || bar.maximum == 0) continue;
    if (!Meets(r, bar.x, bar.y, static_cast<int64_t>(bar.x) + bar.width, static_cast<int64_t>(bar.y) + bar.height)) {
      continue;
    }
    int64_t filled = static_cast<int64_t>(bar.value) * bar.width / bar.maximum;
    if (filled <= 0) continue;
    int64_t right = std::min<int64_t>(bar.x + filled, INT32_MAX);
    int64_t bottom = std::min<int64_t>(static_cast<int64_t>(bar.y) + bar.height, INT32_MAX);
    screenBuffer.FillPixels(bar.x, bar.y, static_cast<int32_t>(right), static_cast<int32_t>(bottom),
                            PlatformColour(bar.colour));
  }
}

void DrawNumbers(const DirtyRect& r) {
  for (const NumberDisplay& nd : scene.numbers) {
    if (nd.x == -1 || nd.charWidth <= 0 || nd.charHeight <= 0) continue;
    if (!Meets(r, nd.x, nd.y, static_cast<int64_t>(nd.x) + 3 * static_cast<int64_t>(nd.charWidth),
               static_cast<int64_t>(nd.y) + nd.charHeight)) {
      continue;
    }
    DrawNumberText(screenBuffer, r, nd.x, nd.y, nd.charWidth, nd.charHeight, nd.value, nd.colour);
  }
}

}  // namespace

void CreateScreenSurfaces() {
  BuildBlendTable();
  screenBuffer.Create(screenWidth, screenHeight);
  screenBuffer.FillPixels(0, 0, screenWidth, screenHeight, 0);
}

void ClearScreenSurfaces() {
  screenBuffer.FillPixels(0, 0, screenWidth, screenHeight, 0);
  composition.negaMode = 0;
  composition.monoOn = false;
  composition.menuComposing = false;
}

void RefreshScreen(const DirtyRect* rect) {
  DirtyRect r = rect ? *rect : DirtyRect{0, 0, screenWidth - 1, screenHeight - 1};
  r.right = std::min(r.right, screenWidth - 1);
  r.bottom = std::min(r.bottom, screenHeight - 1);
  if (!ClipToSurface(screenBuffer, r)) return;
  ComposeScreen(scene, windowLayer, composition, r);
}

void ComposeScreen(const SceneState& scene, const WindowLayer& w, const CompositionState& filters,
                   const DirtyRect& r) {
  bool spritesDrawn = !scene.allSpritesHidden;
  bool standingDrawn = !scene.allSpritesHidden || w.keepStandingOnHide;
  DrawnSprites drawn;
  if (spritesDrawn) GatherSprites(drawn);
  if (!BackgroundHidden(drawn, standingDrawn)) DrawBackground(r);
  int32_t frontFrom = std::clamp(scene.humanZ, -1, kSpriteCount - 1);
  DrawSpriteRange(r, drawn, kSpriteCount - 1, frontFrom + 1);
  if (standingDrawn) DrawStandingPictures(r);
  if (w.behindSprites) {
    ApplyScreenFilters(screenBuffer, r, filters.negaMode, filters.monoOn, filters.monoColour);
    DrawSprite2Layer(r);
    if (w.composed && windowLayerHooks.draw != nullptr) windowLayerHooks.draw(r);
    DrawSpriteRange(r, drawn, frontFrom, 0);
  } else {
    DrawSpriteRange(r, drawn, frontFrom, 0);
    DrawSprite2Layer(r);
    ApplyScreenFilters(screenBuffer, r, filters.negaMode, filters.monoOn, filters.monoColour);
  }
  if (!LowSpritesLeftOut()) {
    DrawBars(r);
    DrawNumbers(r);
  }
  if (!w.behindSprites && w.composed && windowLayerHooks.draw != nullptr) windowLayerHooks.draw(r);
}

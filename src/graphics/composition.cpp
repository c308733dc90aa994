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

// Recomposes a rectangle of the screen from the scene's layers, back to front. RefreshScreen
// clamps the requested area to the screen and hands the global scene, window layer and filter
// settings to ComposeScreen. That gathers the sprites to draw once, uses the list to decide
// whether the background can be skipped, and then draws the list in two ranges with the standing
// pictures between them. The window layer's behindSprites flag moves the filters, the sprite2
// entries and the window relative to the front sprites.
Surface screenBuffer;
CompositionState composition;
WindowLayer windowLayer;
WindowLayerHooks windowLayerHooks;
void (*pluginSpriteDrawHook)(int32_t sprite, Surface& target, const DirtyRect& clip) = nullptr;

namespace {

// What one composition draws from and into.
struct Composing {
  SceneState& scene;
  const CompositionState& filters;
  Surface& target;
  DirtyRect area;
};

bool LowSpritesLeftOut(const Composing& c) { return c.filters.menuComposing && c.filters.menuHidesLowSprites; }

bool SpriteDrawn(const Composing& c, int32_t n) {
  const Sprite& sp = c.scene.sprites[n];
  if (sp.tag.empty() || !sp.visible) return false;
  // The hidden range includes both ends; with hiddenFrom above hiddenTo it hides nothing.
  if (n >= c.scene.hiddenFrom && n <= c.scene.hiddenTo) return false;
  return !(n < 10 && LowSpritesLeftOut(c));
}

// A layer drawn unblended over the whole screen makes the background step useless.
bool CoversScreen(const Surface& s, int32_t x, int32_t y) {
  if (!s.HasPicture() || s.transparencyMode != kTransparencyCopy) return false;
  int32_t bits = s.image.BitCount();
  // An 8-bit picture counts only with a full 256-entry palette; at other depths the background is
  // drawn underneath.
  if (bits != 24 && !(bits == 8 && s.image.paletteCount == 256)) return false;
  return x <= 0 && y <= 0 && x + s.CellWidth() >= screenWidth && y + s.image.height >= screenHeight;
}

constexpr char kStandingLetters[] = "lcr";

// A standing slot takes part when it holds a tag and, with a drawing order set, the order names it.
bool StandingDrawn(const Composing& c, int32_t k) {
  // Slot k answers to the letter at the same position: 0 is l, 1 is c, 2 is r. With the order "lc"
  // slot 2 is left out even when it holds a tag.
  if (c.scene.standing[k].tag.empty()) return false;
  return c.scene.humanOrder.empty() || c.scene.humanOrder.find(kStandingLetters[k]) != std::string::npos;
}

// The sprites a composition draws, back (999) to front (0), gathered in one pass over the table, and whether one
// of them is an unblended picture over the whole screen.
struct DrawnSprites {
  // Sprite numbers in descending order. DrawSpriteRange relies on that order to stop early.
  int16_t index[kSpriteCount];
  int32_t count = 0;
  bool coverScreen = false;
};

void GatherSprites(const Composing& c, DrawnSprites& drawn) {
  for (int32_t n = kSpriteCount - 1; n >= 0; --n) {
    if (!SpriteDrawn(c, n)) continue;
    drawn.index[drawn.count++] = static_cast<int16_t>(n);
    const Sprite& sp = c.scene.sprites[n];
    // A tag starting with '*' is drawn by the plug-in hook, so its surface says nothing about what
    // it covers. Reading tag[0] needs a non-empty tag, which SpriteDrawn has already required.
    // Gathering goes on after a covering sprite is found, since only the background is skipped and
    // not the sprites behind.
    if (sp.tag[0] != '*' && sp.surface.opacity == 255 && CoversScreen(sp.surface, sp.x, sp.y)) {
      drawn.coverScreen = true;
    }
  }
}

bool BackgroundHidden(const Composing& c, const DrawnSprites& drawn, bool standingDrawn) {
  if (drawn.coverScreen) return true;
  if (standingDrawn) {
    for (int32_t k = 0; k < kStandingCount; ++k) {
      const StandingPicture& st = c.scene.standing[k];
      // A standing picture counts as opaque at opacity -1 as well as at 255. Slots that will not
      // be drawn must not hide the background, or old pixels would stay on the screen.
      if (!StandingDrawn(c, k) || (st.surface.opacity != -1 && st.surface.opacity != 255)) continue;
      if (CoversScreen(st.surface, st.x, st.y)) return true;
    }
  }
  return false;
}

// True when copying the background fills all of r: the copy converts only 24- and 8-bit pictures, and a colour
// background made while placement was set is smaller than the screen once placement is switched off.
bool BackgroundFills(const Surface& bg, const DirtyRect& r) {
  int32_t bits = bg.HasPicture() ? bg.image.BitCount() : 0;
  // The rectangle's right and bottom are inclusive, hence the strict comparison: right 639 needs a
  // width of at least 640.
  return (bits == 24 || bits == 8) && r.right < bg.image.width && r.bottom < bg.image.height;
}

void DrawBackground(const Composing& c) {
  const DirtyRect& r = c.area;
  int32_t w = r.right - r.left + 1, h = r.bottom - r.top + 1;
  // -1 in bgAliasX means no placement: the picture is copied with screen and source coordinates
  // equal.
  if (c.scene.bgAliasX == -1) {
    // Where the background gives no pixels the screen is black, never what was composed there before.
    if (!BackgroundFills(c.scene.bgSurface, r)) c.target.FillPixels(r.left, r.top, r.right + 1, r.bottom + 1, 0);
    c.target.Blit(r.left, r.top, w, h, c.scene.bgSurface, r.left, r.top);
    return;
  }
  // A placed background covers only its own rectangle, so the whole area is blackened first.
  c.target.FillPixels(r.left, r.top, r.right + 1, r.bottom + 1, 0);
  // The placement rectangle is cut to the area and the source start moves with it. With the area
  // from 150 to 639, bgAliasX 100 and bgAliasW 200, columns 150 to 299 are filled from source
  // column 50. The sums are 64-bit so that a large position plus size cannot wrap before the
  // minimum is taken.
  int32_t left = std::max(r.left, c.scene.bgAliasX), top = std::max(r.top, c.scene.bgAliasY);
  int32_t right = std::min<int64_t>(r.right + 1, static_cast<int64_t>(c.scene.bgAliasX) + c.scene.bgAliasW);
  int32_t bottom = std::min<int64_t>(r.bottom + 1, static_cast<int64_t>(c.scene.bgAliasY) + c.scene.bgAliasH);
  if (left >= right || top >= bottom) return;
  c.target.Blit(left, top, right - left, bottom - top, c.scene.bgSurface, left - c.scene.bgAliasX,
                    top - c.scene.bgAliasY);
}

// The gathered sprites numbered from down to to.
void DrawSpriteRange(const Composing& c, const DrawnSprites& drawn, int32_t from, int32_t to) {
  const DirtyRect& r = c.area;
  for (int32_t i = 0; i < drawn.count; ++i) {
    int32_t n = drawn.index[i];
    if (n > from) continue;
    if (n < to) break;
    Sprite& sp = c.scene.sprites[n];
    if (sp.tag[0] == '*') {
      if (pluginSpriteDrawHook != nullptr) pluginSpriteDrawHook(n, c.target, r);
      continue;
    }
    DrawSprite(sp.surface, c.target, &r, sp.x, sp.y);
  }
}

void DrawStandingPictures(const Composing& c) {
  const DirtyRect& r = c.area;
  // Without an order the slots are drawn l, c, r, so the right one ends up on top where they
  // overlap.
  if (c.scene.humanOrder.empty()) {
    for (StandingPicture& st : c.scene.standing) {
      if (!st.tag.empty()) DrawSprite(st.surface, c.target, &r, st.x, st.y);
    }
    return;
  }
  // The order is walked from its end, so its first letter is drawn last and lies on top: "cl"
  // draws l, then c over it.
  for (size_t i = c.scene.humanOrder.size(); i-- > 0;) {
    // Searching exactly three characters keeps the terminating zero from matching; letters outside
    // the set are skipped.
    const char* at = std::char_traits<char>::find(kStandingLetters, 3, c.scene.humanOrder[i]);
    if (at == nullptr) continue;
    StandingPicture& st = c.scene.standing[at - kStandingLetters];
    if (!st.tag.empty()) DrawSprite(st.surface, c.target, &r, st.x, st.y);
  }
}

void DrawSprite2Layer(const Composing& c) {
  const DirtyRect& r = c.area;
  if (c.scene.allSprite2Hidden) return;
  // Counting down puts entry 0 on top.
  for (int32_t n = kSprite2Count - 1; n >= 0; --n) {
    Sprite2& e = c.scene.sprites2[n];
    if (e.tag.empty() || !e.visible) continue;
    DrawTransformed(e.surface, c.target, e.centreX, e.centreY, e.scaleX, e.scaleY, e.rotation, e.additive != 0,
                    &r);
  }
}

// The box's coordinates are 64-bit so that callers can pass position plus size without overflow.
// Touching counts as meeting: a box ending at 30 meets an area starting at 30.
bool Meets(const DirtyRect& r, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return left <= r.right && right >= r.left && top <= r.bottom && bottom >= r.top;
}

void DrawBars(const Composing& c) {
  const DirtyRect& r = c.area;
  for (const Bar& bar : c.scene.bars) {
    // An x of -1 marks an unused bar, and a maximum of 0 would divide by zero below.
    if (bar.x == -1 || bar.maximum == 0) continue;
    if (!Meets(r, bar.x, bar.y, static_cast<int64_t>(bar.x) + bar.width, static_cast<int64_t>(bar.y) + bar.height)) {
      continue;
    }
    // Multiplying before dividing keeps the fraction: value 30 of 120 at width 200 gives 6000 /
    // 120 = 50 pixels.
    int64_t filled = static_cast<int64_t>(bar.value) * bar.width / bar.maximum;
    if (filled <= 0) continue;
    // Capped so that the narrowing casts below keep the value.
    int64_t right = std::min<int64_t>(bar.x + filled, INT32_MAX);
    int64_t bottom = std::min<int64_t>(static_cast<int64_t>(bar.y) + bar.height, INT32_MAX);
    c.target.FillPixels(bar.x, bar.y, static_cast<int32_t>(right), static_cast<int32_t>(bottom),
                            PlatformColour(bar.colour));
  }
}

void DrawNumbers(const Composing& c) {
  const DirtyRect& r = c.area;
  for (const NumberDisplay& nd : c.scene.numbers) {
    if (nd.x == -1 || nd.charWidth <= 0 || nd.charHeight <= 0) continue;
    // The box tested is three characters wide, whatever the value.
    if (!Meets(r, nd.x, nd.y, static_cast<int64_t>(nd.x) + 3 * static_cast<int64_t>(nd.charWidth),
               static_cast<int64_t>(nd.y) + nd.charHeight)) {
      continue;
    }
    DrawNumberText(c.target, r, nd.x, nd.y, nd.charWidth, nd.charHeight, nd.value, nd.colour);
  }
}

}  // namespace

// screenWidth and screenHeight must be set before this runs, as the buffer takes its size from
// them.
void CreateScreenSurfaces() {
  BuildBlendTable();
  screenBuffer.Create(screenWidth, screenHeight);
  screenBuffer.FillPixels(0, 0, screenWidth, screenHeight, 0);
}

// monoColour and menuHidesLowSprites keep their values; they have no effect while monoOn and
// menuComposing are false.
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
  ComposeScreen(scene, windowLayer, composition, screenBuffer, r);
}

void ComposeScreen(SceneState& scene, const WindowLayer& w, const CompositionState& filters, Surface& target,
                   const DirtyRect& r) {
  const Composing c{scene, filters, target, r};
  bool spritesDrawn = !scene.allSpritesHidden;
  // Standing pictures can outlast the hiding of all sprites when the window layer asks for it.
  bool standingDrawn = !scene.allSpritesHidden || w.keepStandingOnHide;
  DrawnSprites drawn;
  // With sprites hidden the list stays empty, so both DrawSpriteRange calls draw nothing and no
  // sprite suppresses the background.
  if (spritesDrawn) GatherSprites(c, drawn);
  if (!BackgroundHidden(c, drawn, standingDrawn)) DrawBackground(c);
  // humanZ is the highest sprite number in front of the standing pictures. At 25, sprites 999 to
  // 26 go behind and 25 to 0 in front; -1 puts every sprite behind and 999 every sprite in front.
  int32_t frontFrom = std::clamp(scene.humanZ, -1, kSpriteCount - 1);
  DrawSpriteRange(c, drawn, kSpriteCount - 1, frontFrom + 1);
  if (standingDrawn) DrawStandingPictures(c);
  if (w.behindSprites) {
    // The filters run before the sprite2 entries, the window and the front sprites, so those keep
    // their own colours. In the other branch the filters come last and change all the sprites too.
    ApplyScreenFilters(target, r, filters.negaMode, filters.monoOn, filters.monoColour);
    DrawSprite2Layer(c);
    if (w.composed && windowLayerHooks.draw != nullptr) windowLayerHooks.draw(r);
    DrawSpriteRange(c, drawn, frontFrom, 0);
  } else {
    DrawSpriteRange(c, drawn, frontFrom, 0);
    DrawSprite2Layer(c);
    ApplyScreenFilters(target, r, filters.negaMode, filters.monoOn, filters.monoColour);
  }
  // Bars and numbers come after the filters in both orders, so they are never negated or tinted.
  if (!LowSpritesLeftOut(c)) {
    DrawBars(c);
    DrawNumbers(c);
  }
  if (!w.behindSprites && w.composed && windowLayerHooks.draw != nullptr) windowLayerHooks.draw(r);
}

// The scene: background, three standing pictures, 1000 sprites, 256 sprite2 entries, bars and number displays.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/surface.h"

inline constexpr int kSpriteCount = 1000;
inline constexpr int kSprite2Count = 256;
inline constexpr int kBarCount = 100;
inline constexpr int kNumberDisplayCount = 100;
inline constexpr int kStandingCount = 3;  // 0 left "l", 1 centre "c", 2 right "r"
inline constexpr int kSceneTagLimit = 255;

struct Sprite {
  std::string tag;  // empty = free; "*m" = drawn by plug-in sprite m
  Surface surface;
  int32_t x = 0, y = 0;
  int32_t visible = 0;
};

struct Sprite2 {
  int32_t centreX = 0, centreY = 0;
  int32_t scaleX = 100, scaleY = 100;
  int32_t rotation = 0;
  std::string tag;
  int32_t visible = 0;
  int32_t additive = 0;
  Surface surface;
};

struct StandingPicture {
  Surface surface;
  std::string tag;  // empty = slot free
  int32_t x = 0, y = 0;
};

struct Bar {
  int32_t x = -1;  // -1 = free
  int32_t y = 0, width = 0, height = 0, value = 0, maximum = 0;
  uint32_t colour = 0;  // 0xRRGGBB
};

struct NumberDisplay {
  int32_t x = -1;  // -1 = free
  int32_t y = 0, charWidth = 0, charHeight = 0, value = 0;
  uint32_t colour = 0;
};

struct SceneState {
  Surface bgSurface;
  std::string bgTag = "black";
  int32_t bgAliasX = -1, bgAliasY = 0, bgAliasW = 0, bgAliasH = 0;

  StandingPicture standing[kStandingCount];
  int32_t standCentre[kStandingCount] = {-1, -1, -1};  // set from the screen size at the first reset
  int32_t standBaseline = -1;
  std::string humanOrder;  // up to three of l, c, r, front to back; empty = left, centre, right

  Sprite sprites[kSpriteCount];
  int32_t humanZ = 499;
  int32_t hiddenFrom = 9999, hiddenTo = -9999;
  bool allSpritesHidden = false;

  Sprite2 sprites2[kSprite2Count];
  bool allSprite2Hidden = false;

  Bar bars[kBarCount];
  NumberDisplay numbers[kNumberDisplayCount];
  std::vector<int32_t> windowChips;  // sprites shown and hidden with the message window
};

extern SceneState scene;

// Game start and reset: the scene's play state back to empty. humanZ, the standing centres and the baseline
// keep their values (they start from the screen size the first time).
void ResetScene();

void DirtySprite(int32_t n);
void DirtySprite2(int32_t n);
void DirtyStanding(int32_t k);

// One step of a surface's cell animation at the clock time now; true when its cell changed.
bool AdvanceCell(Surface& s, uint32_t now);
// How long the surface's current cell is shown, in milliseconds.
int32_t CellDisplayTime(const Surface& s);
// Cell animation of the visible sprites and standing pictures; true when something changed (and was dirtied).
bool AdvanceAnimations();
// The animation step of plug-in sprite n (a tag "*m") at the clock time now; true when the whole screen must be
// composed again. Filled in by the plug-in interface; while null such sprites do not animate.
extern bool (*pluginSpriteTimerHook)(int32_t sprite, uint32_t now);

// Shows or hides every sprite of the window-chip list (`windowchip`) with the message window; each one in use is
// dirtied.
void SetWindowChipsVisible(bool visible);

// The background for a `bg` argument, built into `bg`: a colour over the screen (or the `bgalia` size), or an
// image tag, centred on black when its cell is not the screen's size.
void MakeColourBackground(Surface& bg, uint32_t rgb);
void LoadBackgroundPicture(Surface& bg, const std::string& tag);

// Reads the effect part at the cursor and shows the changes with it; slot 0 leaves them pending (effects.cpp).
void EffectPart();

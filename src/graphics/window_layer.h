// The message window as the composition and the scene commands see it: a layer of the screen. The text
// subsystem owns the window, keeps this record up to date and draws the layer through the hooks below.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/dirty_rect.h"

struct WindowLayer {
  bool composed = false;            // the window is part of the composed screen
  bool behindSprites = false;       // `windowback`: drawn under the sprites in front of the standing pictures
  bool keepStandingOnHide = false;  // `noteraseman`: hiding every sprite leaves the standing pictures
  bool keepForStanding = false;     // `erasetextwindow 2`: standing-picture commands leave the window up
};

extern WindowLayer windowLayer;

// The window's font as text pictures take it while `spfont` has set none.
struct WindowFont {
  int32_t width = 26, height = 26, advance = 26;
  int32_t style = 0;  // `mojitype`
  bool bold = true;
  bool shadow = true;
  std::string face;   // Shift-JIS
  bool shadeOffsetSet = false;
  int32_t shadeOffsetX = 0, shadeOffsetY = 0;
};

// Filled in by the host at start with the text subsystem's operations.
struct WindowLayerHooks {
  void (*draw)(const DirtyRect& area) = nullptr;  // the frame and the text layer onto the screen picture
  void (*erase)() = nullptr;                      // scene changes take the window off the screen first
  void (*font)(WindowFont& font) = nullptr;
  void (*reloadFrame)() = nullptr;                // `spreload -1`: the window's frame picture read again
};

extern WindowLayerHooks windowLayerHooks;

// Screen composition. This first form copies the background only; the layers follow.
#include "graphics/composition.h"

#include <algorithm>

#include "graphics/scene.h"
#include "script/loader.h"

Surface screenBuffer;

void CreateScreenSurfaces() {
  screenBuffer.Create(screenWidth, screenHeight);
  screenBuffer.FillPixels(0, 0, screenWidth, screenHeight, 0);
}

void ClearScreenSurfaces() { screenBuffer.FillPixels(0, 0, screenWidth, screenHeight, 0); }

void RefreshScreen(const DirtyRect* rect) {
  DirtyRect r = rect ? *rect : DirtyRect{0, 0, screenWidth - 1, screenHeight - 1};
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, screenWidth - 1);
  r.bottom = std::min(r.bottom, screenHeight - 1);
  if (r.left > r.right || r.top > r.bottom) return;
  screenBuffer.Blit(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, scene.bgSurface, r.left, r.top);
}

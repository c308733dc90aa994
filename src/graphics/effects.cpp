// Transition effects. This first form shows every change at once.
#include "graphics/effects.h"

#include <algorithm>

#include "graphics/composition.h"
#include "script/loader.h"

Surface frontBuffer;

void ShowScreenRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, screenWidth - 1);
  bottom = std::min(bottom, screenHeight - 1);
  if (left > right || top > bottom) return;
  if (!frontBuffer.HasPicture()) frontBuffer.Create(screenWidth, screenHeight);
  frontBuffer.Blit(left, top, right - left + 1, bottom - top + 1, screenBuffer, left, top);
}

void RunEffect(int32_t type, int32_t duration, std::string_view image, const DirtyRect* rect) {
  DirtyRect r = rect ? *rect : DirtyRect{0, 0, screenWidth - 1, screenHeight - 1};
  ShowScreenRect(r.left, r.top, r.right, r.bottom);
  ClearDirtyRect();
}

// The window's contents: the surface last shown, or the window's own copy once frontBuffer went its own way.
#include "graphics/window_picture.h"

#include <cstring>

#include "graphics/effect_timing.h"
#include "graphics/effects.h"

namespace {

// Process lifetime: the window shows its last picture across resets and passes.
struct WindowPicture {
  const Surface* shown = nullptr;  // the surface last sent to the window; null: frontBuffer
  Surface kept;                    // the window's own copy
};
WindowPicture windowPicture;

bool SameSize(const Surface& a, const Surface& b) {
  return a.HasPicture() && b.HasPicture() && a.image.width == b.image.width && a.image.height == b.image.height &&
         a.image.BitCount() == b.image.BitCount();
}

}  // namespace

// The frames of an effect or a shake, shown from the scratch pictures, stand for frontBuffer's picture while it
// runs: frontBuffer is what they end on, and what the screenshot of the shown picture takes meanwhile.
void NoteWindowShows(const Surface& shown) {
  if (&shown == &frontBuffer || &shown == &windowPicture.kept) windowPicture.shown = &shown;
}

const Surface& WindowContents() {
  const Surface* shown = windowPicture.shown;
  // A picture of another size belongs to a screen size the game no longer has.
  if (shown == nullptr || !SameSize(*shown, frontBuffer)) return frontBuffer;
  return *shown;
}

void KeepWindowContents() {
  EnsureEffectSurfaces();
  Surface& kept = windowPicture.kept;
  const Surface& shown = WindowContents();
  if (&shown == &kept) return;
  if (!SameSize(kept, shown)) kept.Create(shown.image.width, shown.image.height, shown.image.BitCount());
  if (!kept.HasPicture()) return;
  std::memcpy(kept.image.bits, shown.image.bits, static_cast<size_t>(shown.image.imageSize));
  windowPicture.shown = &kept;
}

Surface& WindowCanvas() {
  KeepWindowContents();
  return windowPicture.kept;
}

void ShowWindowCanvas() { PresentSurface(windowPicture.kept); }

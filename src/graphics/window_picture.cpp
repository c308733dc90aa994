// The window's contents: frontBuffer, or the window's own picture that a command drew on directly.
#include "graphics/window_picture.h"

#include <cstring>

#include "graphics/effect_timing.h"
#include "graphics/effects.h"

namespace {

// Process lifetime: the window shows its last picture across resets and passes.
struct WindowPicture {
  bool ownPicture = false;  // the window shows `canvas`, not frontBuffer
  Surface canvas;
};
WindowPicture windowPicture;

bool SameSize(const Surface& a, const Surface& b) {
  return a.HasPicture() && b.HasPicture() && a.image.width == b.image.width && a.image.height == b.image.height &&
         a.image.BitCount() == b.image.BitCount();
}

}  // namespace

// The frames of an effect or a shake, shown from the scratch pictures, stand for frontBuffer's picture while it
// runs: frontBuffer is what they end on, and what a screenshot takes meanwhile.
void NoteWindowShows(const Surface& shown) {
  if (&shown == &frontBuffer) windowPicture.ownPicture = false;
  if (&shown == &windowPicture.canvas) windowPicture.ownPicture = true;
}

const Surface& WindowContents() {
  // A picture of another size belongs to a screen size the game no longer has.
  if (windowPicture.ownPicture && SameSize(windowPicture.canvas, frontBuffer)) return windowPicture.canvas;
  return frontBuffer;
}

Surface& WindowCanvas() {
  EnsureEffectSurfaces();
  Surface& canvas = windowPicture.canvas;
  const Surface& shown = WindowContents();
  if (&shown != &canvas) {
    if (!SameSize(canvas, shown)) canvas.Create(shown.image.width, shown.image.height, shown.image.BitCount());
    if (canvas.HasPicture()) {
      std::memcpy(canvas.image.bits, shown.image.bits, static_cast<size_t>(shown.image.imageSize));
    }
  }
  return canvas;
}

void ShowWindowCanvas() { PresentSurface(windowPicture.canvas); }

// The exported drawing operations, on the engine's buffers and on pictures that plug-ins hold.
#include "plugin/plugin_drawing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "graphics/composition.h"
#include "graphics/direct_drawing.h"
#include "graphics/effects.h"
#include "graphics/image_loader.h"
#include "graphics/pixel_routines.h"
#include "graphics/scene.h"
#include "plugin/handles.h"
#include "script/error.h"

namespace {

// The pixel copies AllocDIB handed out and FreeDIB has not released: a record freed twice, or one the engine never
// filled, must not reach free().
std::unordered_set<void*> pictureCopies;

bool PlausibleContext(const QuorDrawingContext& c) {
  return c.pixels != nullptr && c.width > 0 && c.height > 0 && c.width <= kMaxImageSide &&
         c.height <= kMaxImageSide && c.stride >= 3 * int64_t{c.width};
}

}  // namespace

void CopyPictureToContext(const Surface& picture, const QuorDrawingContext& context) {
  if (!picture.HasPicture()) return;
  const DibImage& from = picture.image;
  if (Surface* buffer = SurfaceOfContext(&context)) {
    buffer->Blit(0, 0, from.width, from.height, picture, 0, 0);
    return;
  }
  if (!PlausibleContext(context)) return;
  // Converted through a 24-bit picture of the part that fits, then copied row by row into the plug-in's memory.
  int32_t width = std::min(from.width, context.width), height = std::min(from.height, context.height);
  Surface part;
  part.Create(width, height);
  if (!part.HasPicture()) return;
  part.Blit(0, 0, width, height, picture, 0, 0);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = context.pixels + static_cast<size_t>(context.height - 1 - y) * static_cast<size_t>(context.stride);
    std::memcpy(row, part.image.Row(y), static_cast<size_t>(width) * 3);
  }
}

void RenderSpriteToScene(int32_t sprite, int32_t cell, int32_t x, int32_t y, int32_t opacity) {
  Surface& s = scene.sprites[sprite].surface;
  s.currentCell = cell;
  s.opacity = opacity;
  DrawSprite(s, screenBuffer, nullptr, x, y);
  s.currentCell = cell;  // the drawing limits only what it draws: the sprite keeps the cell it was given
}

// The display buffer's drawing is the direct drawing of the script's commands.
void DrawSpriteToDisplay(int32_t sprite, int32_t cell, int32_t opacity, int32_t x, int32_t y) {
  DrawSpriteOnFront(sprite, std::clamp(cell, 0, std::max(scene.sprites[sprite].surface.cellCount, 1) - 1), opacity,
                    x, y);
}

void DrawSpriteTransformedToDisplay(int32_t sprite, int32_t cell, int32_t opacity, int32_t x, int32_t y,
                                    int32_t scaleX, int32_t scaleY, int32_t rotation) {
  DrawSpriteTransformedOnFront(sprite, cell, opacity, x, y, scaleX, scaleY, rotation);
}

void DrawBackgroundToDisplay() { DrawBackgroundOnFront(); }

void DrawBackgroundTransformedToDisplay(int32_t x, int32_t y, int32_t scaleX, int32_t scaleY, int32_t rotation) {
  DrawBackgroundTransformedOnFront(x, y, scaleX, scaleY, rotation);
}

void FillDisplay(uint32_t rgb) { FillFront(rgb); }

void CopyPictureOut(const char* tag, QuorDib& out) {
  out = QuorDib{};
  Surface picture;
  try {
    LoadImage(picture, std::string_view(tag));
  } catch (const ScriptError&) {
    return;  // a tag that cannot be loaded is answered with the four zeros, not with the load error
  }
  const DibImage& image = picture.image;
  if (!picture.HasPicture() || image.bits == nullptr) return;
  size_t bytes = static_cast<size_t>(image.Stride()) * static_cast<size_t>(image.height);
  auto* copy = static_cast<unsigned char*>(std::malloc(bytes));
  if (copy == nullptr) return;
  std::memcpy(copy, image.bits, bytes);
  pictureCopies.insert(copy);
  out.width = image.width;
  out.height = image.height;
  out.colours = image.paletteCount;
  out.bits = copy;
}

void ReleasePictureCopy(const QuorDib& dib) {
  if (dib.bits == nullptr || pictureCopies.erase(dib.bits) == 0) return;
  std::free(dib.bits);
}

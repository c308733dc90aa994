// Screenshots: the displayed picture (frontBuffer, a movie's video over it) as PNG or BMP by the name's ending.
#include "graphics/screenshot.h"

#include <vector>

#include "graphics/effects.h"
#include "graphics/screen_overlay.h"
#include "graphics/window_picture.h"
#include "platform/files.h"
#include "platform/png_writer.h"
#include "script/loader.h"

namespace {

bool EndsWithPng(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ending = path.substr(path.size() - 4);
  for (char& c : ending) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return ending == ".png";
}

bool WritePng(const Surface& picture, const std::string& path) {
  const DibImage& im = picture.image;
  std::vector<uint8_t> rows(static_cast<size_t>(im.width) * 3 * static_cast<size_t>(im.height));
  for (int32_t y = 0; y < im.height; ++y) {
    const uint8_t* s = im.Row(y);
    uint8_t* d = rows.data() + static_cast<size_t>(y) * static_cast<size_t>(im.width) * 3;
    for (int32_t x = 0; x < im.width; ++x) {
      d[x * 3] = s[x * 3 + 2];
      d[x * 3 + 1] = s[x * 3 + 1];
      d[x * 3 + 2] = s[x * 3];
    }
  }
  std::string bytes;
  if (!EncodePng(im.width, im.height, rows.data(), static_cast<size_t>(im.width) * 3, bytes)) return false;
  return WriteFileAtomically(path, bytes);
}

}  // namespace

bool SaveScreenshot(const std::string& path) {
  // Nothing shown yet: the window is black.
  if (!frontBuffer.HasPicture() && screenWidth > 0 && screenHeight > 0) frontBuffer.Create(screenWidth, screenHeight);
  if (!frontBuffer.HasPicture() || frontBuffer.image.BitCount() != 24) return false;
  // The window's own picture (drawn on it directly), or a movie's video over the game picture, is copied.
  const Surface& window = WindowContents();
  Surface composed;
  if (screenOverlay.shown || &window != &frontBuffer) ComposeDisplayedPicture(window, composed);
  Surface& shown = composed.HasPicture() ? composed : frontBuffer;
  if (EndsWithPng(path)) return WritePng(shown, path);
  return WriteFileAtomically(path, shown.image.EncodeBmp());
}

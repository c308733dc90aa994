// The screen under the system menu, kept and put back.
#include "sysmenu/menu_screen.h"

#include <algorithm>

#include "graphics/composition.h"
#include "graphics/effects.h"
#include "graphics/window_layer.h"
#include "interaction/choices.h"
#include "sysmenu/system_menu.h"
#include "text/message_window.h"

namespace {

// Keeps copies of the displayed picture, the text layer, the coverage map and the window's display
// flags, and writes them back later. The pixels are read from frontBuffer but restored into
// screenBuffer, which is then shown. A picture or layer whose size has changed since is left
// alone, and a surface without a picture is kept as an empty vector.
std::vector<uint8_t> PixelsOf(const Surface& s) {
  if (!s.HasPicture() || s.image.bits == nullptr) return {};
  return std::vector<uint8_t>(s.image.bits, s.image.bits + s.image.imageSize);
}

// Back into a surface of the same size only: a picture that changed its size in between is left as it is.
void PutPixels(Surface& s, const std::vector<uint8_t>& pixels) {
  if (!s.HasPicture() || s.image.bits == nullptr || pixels.size() != static_cast<size_t>(s.image.imageSize)) return;
  std::copy(pixels.begin(), pixels.end(), s.image.bits);
}

void PutLayer(std::vector<uint8_t>& layer, const std::vector<uint8_t>& kept) {
  if (layer.size() == kept.size()) layer = kept;
}

}  // namespace

void SaveMenuScreen(MenuScreen& screen) {
  screen.picture = PixelsOf(frontBuffer);
  screen.textLayer = messageWindow.textLayer;
  screen.coverageMap = messageWindow.coverageMap;
  screen.windowComposed = windowLayer.composed;
  screen.windowShown = messageWindow.windowShown;
  // Saving clears this, so a caller that wants the darkened backdrop must set it afterwards.
  screen.darkened = false;
}

void RestoreMenuScreen(const MenuScreen& screen) {
  PutLayer(messageWindow.textLayer, screen.textLayer);
  PutLayer(messageWindow.coverageMap, screen.coverageMap);
  windowLayer.composed = screen.windowComposed;
  messageWindow.windowShown = screen.windowShown;
  PutPixels(screenBuffer, screen.picture);
  // The far corner is the last pixel: 639, 479 for a picture of 640 by 480.
  if (screenBuffer.HasPicture()) ShowScreenRect(0, 0, screenBuffer.image.width - 1, screenBuffer.image.height - 1);
}

void LeaveMenuScreen(const MenuScreen& screen) {
  RestoreMenuScreen(screen);
  RefreshScreenAtOnce();
}

void ClearMenuText(const MenuScreen& screen) {
  ClearTextLayer();
  if (screen.darkened) {
    ShowMenuBackdrop(systemMenu.settings.backgroundColour);
    return;
  }
  // The window is left out of this one refresh only; the flag gets its former value back straight
  // after.
  const bool composed = windowLayer.composed;
  windowLayer.composed = false;
  RefreshScreenAtOnce();
  windowLayer.composed = composed;
}

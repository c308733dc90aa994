// LoadImage: an image tag into a Surface, from a loose file or an archive member, with masks and filters.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/surface.h"

struct ImageLoadSettings {
  int32_t defaultTransparencyMode = kTransparencyLeftUp;  // `transmode`
  bool jpegMode = false;           // `jpegmode`: a picture not found as .bmp is tried as .jpg
  bool noLoadError = false;        // `noloaderror`: missing or unreadable pictures leave the surface empty
  bool substituteMissing = false;  // the engine's own default pictures: missing ones become 2 x 2 black
};
extern ImageLoadSettings imageLoadSettings;

// Every start-up pass begins with the defaults.
void ResetImageLoadSettings();

// Loads a tag into a surface. A surface already showing exactly this tag only returns to its first cell: that
// is the picture cache, keyed by the surface's tag and dropped whenever the surface is reset, released,
// painted over or loaded with another tag.
void LoadImage(Surface& surface, std::string_view tag);

// Decoders into a surface; each leaves the surface with a drawing context, and a picture when it succeeds.
bool DecodeJpeg(Surface& surface, const uint8_t* data, size_t size);
bool DecodeSpbInto(Surface& surface, const uint8_t* data, size_t size);
// Brightness and colour multiplication over the first cell's columns of a 24-bit picture.
void ApplyBrightness(Surface& surface, int32_t brightness);
void ApplyColourFilter(Surface& surface, int32_t red, int32_t green, int32_t blue);

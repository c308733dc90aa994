// Fuzz target: image tag parsing, text tag parsing and text picture geometry. Tag errors end the engine, so
// here they are thrown and caught; files are never touched.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/image_tag.h"
#include "graphics/text_image.h"
#include "script/error.h"

namespace {
struct TagError {};
void ThrowTagError(std::string_view, std::string_view) { throw TagError{}; }

void ParseAll(std::string_view tag, int depth) {
  ImageTagParts parts;
  ParseImageTag(tag, parts);
  if (parts.isText) {
    Surface surface;
    RenderTextImage(surface, parts.textPart);
    if (surface.HasPicture() && surface.CellWidth() <= 0) __builtin_trap();
  }
  if (parts.cellInterval == -1 && static_cast<int32_t>(parts.cellIntervals.size()) != parts.cellCount) {
    __builtin_trap();  // one time a cell, exactly
  }
  if (!parts.maskTag.empty() && depth < 8) ParseAll(parts.maskTag, depth + 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reportErrorHook = ThrowTagError;
  drawTextPictureGlyphs = nullptr;  // the geometry is what is fuzzed here, not the font rasteriser
  // The engine's tags are NUL-terminated strings: a NUL ends the tag.
  std::string tag(reinterpret_cast<const char*>(data), size);
  tag.resize(std::char_traits<char>::length(tag.c_str()));
  try {
    ParseAll(tag, 0);
  } catch (const TagError&) {
  }
  return 0;
}

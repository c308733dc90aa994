// Fuzz target: image tag parsing, text tag parsing and text picture geometry, then the whole of LoadImage on the
// tag in a folder of small pictures. Tag and load errors end the engine, so here they are thrown and caught.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "graphics/image_loader.h"
#include "graphics/image_tag.h"
#include "graphics/text_image.h"
#include "platform/files.h"
#include "platform/jpeg_decoder.h"
#include "script/error.h"

namespace {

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

const char* const kPictures[] = {"a.bmp", "i.bmp", "s.spb", "j.jpg"};
char pictureFolder[] = "/tmp/quorin-tag-fuzz-XXXXXX";

void RemovePictureFolder() {
  for (const char* name : kPictures) std::remove((std::string(pictureFolder) + "/" + name).c_str());
  ::rmdir(pictureFolder);
}

// A folder with one picture of each kind the tags can name: a.bmp (24 bits), i.bmp (8 bits), s.spb, j.jpg.
void EnterPictureFolder() {
  if (::mkdtemp(pictureFolder) == nullptr || ::chdir(pictureFolder) != 0) std::abort();
  std::atexit(RemovePictureFolder);
  DibImage colour;
  colour.Create(4, 4, 24);
  for (int i = 0; i < colour.imageSize; ++i) colour.bits[i] = static_cast<uint8_t>(i * 37);
  WriteFileAtomically("a.bmp", colour.EncodeBmp());
  DibImage indexed;
  indexed.Create(4, 4, 8);
  WriteFileAtomically("i.bmp", indexed.EncodeBmp());
  const char spb[] = {0, 3, 0, 2, 100, 0x2a, 0x55, 0x10, 0, 0, 0, 0, 0, 0};
  WriteFileAtomically("s.spb", std::string(spb, sizeof spb));
  std::string jpeg;
  EncodeJpegBgr(colour.bits, colour.Stride(), 4, 4, 90, jpeg);
  WriteFileAtomically("j.jpg", jpeg);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (EnterPictureFolder(), true);
  (void)ready;
  drawTextPictureGlyphs = nullptr;  // the geometry is what is fuzzed here, not the font rasteriser
  // The engine's tags are NUL-terminated strings: a NUL ends the tag.
  std::string tag(reinterpret_cast<const char*>(data), size);
  tag.resize(std::char_traits<char>::length(tag.c_str()));
  try {
    ParseAll(tag, 0);
  } catch (const ScriptError&) {
  }
  ResetImageLoadSettings();
  imageLoadSettings.jpegMode = size % 3 == 1;
  imageLoadSettings.noLoadError = size % 3 == 2;
  imageLoadSettings.substituteMissing = size % 5 == 0;
  Surface surface;
  try {
    LoadImage(surface, tag);
    LoadImage(surface, tag);  // the second load is a cache hit, or a reload for mask tags
  } catch (const ScriptError&) {
    return 0;  // the engine would have ended here: a half-loaded surface is never drawn
  }
  if (surface.HasPicture() && surface.CellWidth() <= 0) __builtin_trap();
  return 0;
}

// PNG encoding through libpng, into memory (callers decide how the file is written).
#include "platform/png_writer.h"

#include <png.h>

#include <csetjmp>

namespace {

// Turns rows of RGB bytes into a whole PNG held in a string. EncodePng gives libpng the string as
// its I/O pointer, and AppendBytes adds each piece of output to it as the library produces it. An
// error inside libpng jumps back into EncodePng, which frees its structures and returns false.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp) {}

}  // namespace

bool EncodePng(int32_t width, int32_t height, const uint8_t* rgbRows, size_t rowBytes, std::string& out) {
  if (width <= 0 || height <= 0 || rgbRows == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  out.clear();
  // A libpng error in a later call lands here with a nonzero value; out may then hold part of a
  // picture.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendBytes, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < height; ++y) png_write_row(png, rgbRows + static_cast<size_t>(y) * rowBytes);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

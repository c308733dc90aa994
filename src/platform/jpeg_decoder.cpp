// JPEG decoding with libjpeg-turbo. Its errors unwind through longjmp, so nothing here owns C++ objects.
#include "platform/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// `base` must stay the first member: libjpeg holds only a pointer to it in `info->err`, and
// OnJpegError casts that back to the whole struct to reach `jump`.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

// libjpeg requires that error_exit never returns; the jump lands in the setjmp branch of the
// running decode or encode, which cleans up and returns false.
void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }
void IgnoreJpegMessage(j_common_ptr) {}

}  // namespace

bool DecodeJpegBgr(const uint8_t* data, size_t size, BgrCanvasFactory makeCanvas, void* owner) {
  if (data == nullptr || size == 0) return false;
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnJpegError;
  errors.base.output_message = IgnoreJpegMessage;
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Set between the header and the start: jpeg_read_header fills in the default output format, and
  // jpeg_start_decompress fixes it.
  info.out_color_space = JCS_EXT_BGR;
  // The canvas is asked for before decoding starts: a progressive picture allocates its whole coefficient
  // store there, so a header claiming an enormous size must be refused first. Without scaling the output size
  // is the picture's size.
  BgrCanvas canvas =
      makeCanvas(owner, static_cast<int32_t>(info.image_width), static_cast<int32_t>(info.image_height));
  if (canvas.bits == nullptr) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  // The canvas was sized from the header, so rows of any other size would not match its layout.
  if (info.output_width != info.image_width || info.output_height != info.image_height) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  int32_t height = static_cast<int32_t>(info.image_height);
  while (info.output_scanline < info.output_height) {
    int32_t y = static_cast<int32_t>(info.output_scanline);
    // Rows are stored bottom up: with height 3, scanline 0 goes to stride * 2 and scanline 2 to
    // offset 0. jpeg_read_scanlines advances output_scanline, which ends the loop.
    JSAMPROW row = canvas.bits + static_cast<size_t>(canvas.stride) * (height - 1 - y);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

bool EncodeJpegBgr(const uint8_t* bits, int32_t stride, int32_t width, int32_t height, int quality,
                   std::string& out) {
  out.clear();
  if (bits == nullptr || width <= 0 || height <= 0) return false;
  jpeg_compress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnJpegError;
  errors.base.output_message = IgnoreJpegMessage;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return false;
  }
  jpeg_create_compress(&info);
  // Given a null buffer, the library allocates the output with malloc and grows it as needed;
  // `buffer` and `size` are final only after jpeg_finish_compress, and freeing is left to this
  // function.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_EXT_BGR;
  // The defaults depend on in_color_space, so that comes first; they also reset the quality, so
  // jpeg_set_quality follows.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    int32_t y = static_cast<int32_t>(info.next_scanline);
    // The cast only satisfies JSAMPROW; the compressor reads the row without changing it.
    JSAMPROW row = const_cast<uint8_t*>(bits) + static_cast<size_t>(stride) * (height - 1 - y);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  out.assign(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return true;
}

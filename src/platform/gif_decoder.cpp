// GIF through giflib's record interface, one line at a time, so that no size a header claims is allocated before
// the engine has agreed to the canvas.
#include "platform/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Walks the records of a GIF held in memory until the first image is drawn. giflib pulls its bytes
// through ReadMemory, which keeps its position in the MemoryInput reached by UserData. Extension
// blocks met on the way set the transparent index, so they must be read before the image they
// apply to. The image descriptor then settles the canvas size, makeCanvas supplies the pixels, and
// DrawImage fills them from the decoded lines.
struct MemoryInput {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
};

// Near the end it hands over what is left: with size 10, at 8 and wanted 5 it copies 2 bytes.
// Since at never passes size, the subtraction cannot wrap.
int ReadMemory(GifFileType* gif, GifByteType* out, int wanted) {
  auto* in = static_cast<MemoryInput*>(gif->UserData);
  size_t n = std::min(static_cast<size_t>(std::max(wanted, 0)), in->size - in->at);
  std::memcpy(out, in->data + in->at, n);
  in->at += n;
  return static_cast<int>(n);
}

// The extension blocks before an image: the transparent colour index of a graphics control block, or -1.
bool ReadExtension(GifFileType* gif, int& transparent) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
  while (block != nullptr) {
    // block[0] is the length of the data after it, so 4 is needed to reach block[4]. Bytes 4, 1,
    // 0, 0, 5 give index 5; with the low flag bit clear the result is -1, which no pixel index
    // equals.
    if (code == GRAPHICS_EXT_FUNC_CODE && block[0] >= 4) transparent = (block[1] & 1) ? block[4] : -1;
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

// Draws the image rows (interlaced or not) onto the canvas; a read error ends it where it happened.
void DrawImage(GifFileType* gif, const BgrCanvas& canvas, int32_t canvasWidth, int32_t canvasHeight,
               int transparent) {
  const GifImageDesc& d = gif->Image;
  const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
  if (map == nullptr || d.Width <= 0 || d.Height <= 0) return;
  std::vector<GifPixelType> line(static_cast<size_t>(d.Width));
  // Interlaced rows arrive in four passes: for 10 rows 0 8, then 4, then 2 6, then 1 3 5 7 9.
  static constexpr int kPassStart[] = {0, 4, 2, 1};
  static constexpr int kPassStep[] = {8, 8, 4, 2};
  const int passes = d.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int start = d.Interlace ? kPassStart[pass] : 0;
    const int step = d.Interlace ? kPassStep[pass] : 1;
    for (int row = start; row < d.Height; row += step) {
      // A line is read even when it falls off the canvas, because the lines come in sequence and a
      // skipped read would shift the rows after it.
      if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) return;
      const int64_t y = int64_t{d.Top} + row;
      if (y < 0 || y >= canvasHeight) continue;
      // Rows are stored bottom-up: on a canvas 100 high, y 0 goes to stored row 99.
      uint8_t* out = canvas.bits + static_cast<size_t>(canvas.stride) * static_cast<size_t>(canvasHeight - 1 - y);
      for (int x = 0; x < d.Width; ++x) {
        const int64_t cx = int64_t{d.Left} + x;
        const int index = line[static_cast<size_t>(x)];
        if (cx < 0 || cx >= canvasWidth || index == transparent || index >= map->ColorCount) continue;
        const GifColorType& c = map->Colors[index];
        uint8_t* p = out + cx * 3;
        p[0] = c.Blue, p[1] = c.Green, p[2] = c.Red;
      }
    }
  }
}

}  // namespace

bool DecodeGifBgr(const uint8_t* data, size_t size, BgrCanvasFactory makeCanvas, void* owner) {
  MemoryInput input{data, size};
  int error = 0;
  GifFileType* gif = DGifOpen(&input, ReadMemory, &error);
  if (gif == nullptr) return false;
  bool decoded = false;
  int transparent = -1;
  for (bool more = true; more && !decoded;) {
    GifRecordType record;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR) break;
    switch (record) {
      case EXTENSION_RECORD_TYPE: more = ReadExtension(gif, transparent); break;
      case IMAGE_DESC_RECORD_TYPE: {
        if (DGifGetImageDesc(gif) == GIF_ERROR) {
          // The break leaves only the switch; clearing more is what ends the loop.
          more = false;
          break;
        }
        // If either screen side is 0, both sides are taken from the image.
        const bool screenGiven = gif->SWidth > 0 && gif->SHeight > 0;
        const int32_t width = screenGiven ? gif->SWidth : gif->Image.Width;
        const int32_t height = screenGiven ? gif->SHeight : gif->Image.Height;
        BgrCanvas canvas = width > 0 && height > 0 ? makeCanvas(owner, width, height) : BgrCanvas{};
        if (canvas.bits == nullptr) {
          more = false;
          break;
        }
        DrawImage(gif, canvas, width, height, transparent);
        decoded = true;
        break;
      }
      case TERMINATE_RECORD_TYPE: more = false; break;
      default: break;
    }
  }
  DGifCloseFile(gif, &error);
  return decoded;
}

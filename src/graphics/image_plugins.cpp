// Image plug-ins: `spi` registrations looked up by extension, GetPicture called through the plug-in library
// cache, and its information and pixel blocks read like a BMP held in memory.
#include "graphics/image_plugins.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "archive/archive_set.h"
#include "platform/dynamic_library.h"

namespace {

// GetPicture(input, byte count, 0 = file / 1 = memory, out information block, out pixel block, progress, data).
// The blocks are the plug-in's allocations (malloc); the engine copies them and frees them.
using GetPictureEntry = int32_t (*)(const char* input, int32_t length, uint32_t flags, void** info, void** pixels,
                                    void* progress, int32_t userData);

uint32_t U32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// The colour-table entries a plug-in's header implies: biClrUsed when positive, else by the bit count (2 for
// unusual counts), never more than the bit count allows.
uint32_t TableEntries(uint32_t clrUsed, int32_t bitCount) {
  int32_t implied = PaletteCountFor(bitCount);
  if (implied == 0 && bitCount != 16 && bitCount != 24 && bitCount != 32) implied = 2;
  if (clrUsed > 0 && clrUsed < static_cast<uint32_t>(implied)) return clrUsed;
  return static_cast<uint32_t>(implied);
}

// The blocks as one BMP file image, so that they are read (and checked) exactly like a BMP.
bool ReadPluginBlocks(const uint8_t* info, const uint8_t* pixels, DibImage& out) {
  int32_t width = static_cast<int32_t>(U32(info + 4));
  int32_t height = static_cast<int32_t>(U32(info + 8));
  int32_t bitCount = info[14] | (info[15] << 8);
  if (width <= 0 || width > kMaxImageSide || height == 0 || height < -kMaxImageSide || height > kMaxImageSide) {
    return false;
  }
  int64_t pixelBytes = static_cast<int64_t>(DibStride(width, bitCount)) * (height < 0 ? -height : height);
  if (pixelBytes <= 0 || pixelBytes > kMaxImageBytes) return false;
  uint32_t entries = TableEntries(U32(info + 32), bitCount);
  std::string bmp(kBmpFileHeaderBytes, '\0');
  bmp.append(reinterpret_cast<const char*>(info), kBmpInfoHeaderBytes);
  uint32_t clrUsed = PaletteCountFor(bitCount) > 0 ? entries : 0;
  std::memcpy(&bmp[kBmpFileHeaderBytes + 32], &clrUsed, 4);
  bmp.append(reinterpret_cast<const char*>(info + kBmpInfoHeaderBytes), 4 * static_cast<size_t>(entries));
  bmp.append(reinterpret_cast<const char*>(pixels), static_cast<size_t>(pixelBytes));
  out.LoadMemory(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size());
  return out.HasPicture();
}

}  // namespace

bool FindImagePlugin(std::string_view extension, std::string& pluginPath) {
  for (int i = 0; i < archiveSet.imagePluginCount; ++i) {
    std::string_view entry = archiveSet.imagePlugins[i].view();
    size_t bar = entry.find('|');
    if (bar == std::string_view::npos || entry.substr(bar + 1) != extension) continue;
    pluginPath.assign(entry.substr(0, bar));
    return true;
  }
  return false;
}

bool DecodeWithPlugin(Surface& surface, const std::string& pluginPath, const std::string& filePath,
                      const uint8_t* data, size_t size) {
  surface.Release();
  surface.dc = true;
  auto getPicture = reinterpret_cast<GetPictureEntry>(FindPluginEntry(pluginPath, "GetPicture"));
  if (getPicture == nullptr) return false;
  void* info = nullptr;
  void* pixels = nullptr;
  int32_t result = CallPluginCode([&] {
    return data != nullptr ? getPicture(reinterpret_cast<const char*>(data), static_cast<int32_t>(size), 1, &info,
                                        &pixels, nullptr, 0)
                           : getPicture(filePath.c_str(), 0, 0, &info, &pixels, nullptr, 0);
  });
  bool ok = result == 0 && info != nullptr && pixels != nullptr &&
            ReadPluginBlocks(static_cast<const uint8_t*>(info), static_cast<const uint8_t*>(pixels), surface.image);
  std::free(info);
  std::free(pixels);
  if (!ok) surface.image.Drop();
  return ok;
}

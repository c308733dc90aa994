// DibImage: a device-independent bitmap in memory (bottom-up rows padded to 4 bytes) and its BMP file form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The 14-byte BMP file header, as read from or to be written to a file.
struct BmpFileHeader {
  uint16_t type = 0;
  uint32_t size = 0;
  uint16_t reserved1 = 0;
  uint16_t reserved2 = 0;
  uint32_t pixelOffset = 0;
};

// The 40-byte BMP information header.
struct BmpInfoHeader {
  uint32_t biSize = 40;
  int32_t biWidth = 0;
  int32_t biHeight = 0;
  uint16_t biPlanes = 1;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};

inline constexpr int kBmpFileHeaderBytes = 14;
inline constexpr int kBmpInfoHeaderBytes = 40;
inline constexpr uint32_t kBmpLargestInfoHeader = 1024;  // larger info headers are taken as the first version
// The headers and the largest colour table: what is read of a file before its rows.
inline constexpr size_t kBmpHeadersMaxBytes = kBmpFileHeaderBytes + kBmpLargestInfoHeader + 4 * 256;
// Pictures whose pixel memory would exceed this are refused as unreadable: a header can claim any size.
inline constexpr int64_t kMaxImageBytes = 64 * 1024 * 1024;
// A compressed picture file (JPEG, SPB) is read whole, up to twice the pixel memory a picture may have.
inline constexpr int64_t kMaxPictureFileBytes = 2 * kMaxImageBytes;
inline constexpr int32_t kMaxImageSide = 32767;

// Bytes a row: the row length rounded up to a multiple of 4.
inline int32_t DibStride(int32_t width, int32_t bitCount) {
  return static_cast<int32_t>(((static_cast<int64_t>(bitCount) * width + 31) / 32) * 4);
}
// Colour-table entries implied by the bit count.
int32_t PaletteCountFor(int32_t bitCount);

class DibImage {
public:
  BmpFileHeader fileHeader;
  BmpInfoHeader infoHeader;
  // 40 + 4 x paletteCount bytes: the header followed by the colour table (blue, green, red, 0). Null when the
  // image holds no picture.
  std::unique_ptr<uint8_t[]> info;
  uint8_t* colours = nullptr;
  uint8_t* bits = nullptr;                // first byte of the pixel memory, owned by bitmap
  std::unique_ptr<uint8_t[]> bitmap;      // the pixel memory
  int32_t width = 0;
  int32_t height = 0;
  int32_t imageSize = 0;
  int32_t paletteCount = 0;

  DibImage() = default;
  DibImage(DibImage&&) noexcept = default;
  DibImage& operator=(DibImage&&) noexcept = default;
  DibImage(const DibImage&) = delete;
  DibImage& operator=(const DibImage&) = delete;

  bool HasPicture() const { return info != nullptr; }
  int32_t BitCount() const { return infoHeader.biBitCount; }
  int32_t Stride() const { return DibStride(width, infoHeader.biBitCount); }
  int32_t RowOffset(int32_t y) const { return Stride() * (height - y - 1); }
  uint8_t* Row(int32_t y) { return bits + RowOffset(y); }
  const uint8_t* Row(int32_t y) const { return bits + RowOffset(y); }

  // Drops any previous picture and makes a new all-black one; false (and no picture) when the size is refused.
  bool Create(int32_t newWidth, int32_t newHeight, int32_t bitCount);
  // Deletes the bitmap and the header block.
  void Drop();
  // 1 when loaded (perhaps incompletely or refused as unreadable), 0 when the file does not exist.
  int LoadFile(std::string_view path);
  // Reads a BMP held in memory. A header that claims more than the bytes hold leaves the rest black.
  int LoadMemory(const uint8_t* data, size_t size);
  // Writes a 24-bit or 8-bit picture; a file that cannot be created is silently not written.
  void SaveBmp(const std::string& path);
  // The BMP file form that SaveBmp writes.
  std::string EncodeBmp();
};

// DibImage: creation, BMP reading (from a file or memory) and BMP writing.
#include "graphics/dib_image.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files.h"

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

bool SupportedBitCount(int32_t bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

void ReadHeaders(const uint8_t* data, size_t size, BmpFileHeader& file, BmpInfoHeader& info) {
  uint8_t raw[kBmpFileHeaderBytes + kBmpInfoHeaderBytes] = {};
  std::memcpy(raw, data, size < sizeof raw ? size : sizeof raw);
  file.type = U16(raw);
  file.size = U32(raw + 2);
  file.reserved1 = U16(raw + 6);
  file.reserved2 = U16(raw + 8);
  file.pixelOffset = U32(raw + 10);
  const uint8_t* h = raw + kBmpFileHeaderBytes;
  info.biSize = U32(h);
  info.biWidth = static_cast<int32_t>(U32(h + 4));
  info.biHeight = static_cast<int32_t>(U32(h + 8));
  info.biPlanes = U16(h + 12);
  info.biBitCount = U16(h + 14);
  info.biCompression = U32(h + 16);
  info.biSizeImage = U32(h + 20);
  info.biXPelsPerMeter = static_cast<int32_t>(U32(h + 24));
  info.biYPelsPerMeter = static_cast<int32_t>(U32(h + 28));
  info.biClrUsed = U32(h + 32);
  info.biClrImportant = U32(h + 36);
}

// A negative height marks rows stored top-down; the engine keeps every picture bottom-up.
bool IsTopDown(const BmpInfoHeader& h) { return h.biHeight < 0 && h.biHeight != INT32_MIN; }
int32_t RowCount(const BmpInfoHeader& h) { return IsTopDown(h) ? -h.biHeight : h.biHeight; }

uint32_t StoredColours(const BmpInfoHeader& h) {
  int32_t implied = PaletteCountFor(h.biBitCount);
  return implied == 0 ? 0 : (h.biClrUsed != 0 ? h.biClrUsed : static_cast<uint32_t>(implied));
}

// Newer tools write the larger header versions (108 or 124 bytes); the colour table and the pixels follow the
// header the file has, not the 40 bytes of the first version that the engine keeps.
size_t InfoHeaderBytes(const BmpInfoHeader& h) {
  if (h.biSize > static_cast<uint32_t>(kBmpInfoHeaderBytes) && h.biSize <= kBmpLargestInfoHeader) return h.biSize;
  return kBmpInfoHeaderBytes;
}

// The bytes a BMP file's headers call for: the headers, the colour table and the rows of the picture.
size_t BmpBytesNeeded(const uint8_t* data, size_t size) {
  BmpFileHeader file;
  BmpInfoHeader header;
  ReadHeaders(data, size, file, header);
  size_t table = 4 * static_cast<size_t>(std::min<uint32_t>(StoredColours(header), 256));
  size_t position = kBmpFileHeaderBytes + InfoHeaderBytes(header) + table;
  if (header.biCompression != 0 || !SupportedBitCount(header.biBitCount) || header.biWidth <= 0 ||
      RowCount(header) <= 0) {
    return position;
  }
  int64_t pixels = static_cast<int64_t>(DibStride(header.biWidth, header.biBitCount)) * RowCount(header);
  return pixels > kMaxImageBytes ? position : position + static_cast<size_t>(pixels);
}

void EncodeInfoHeader(std::string& out, const BmpInfoHeader& h) {
  Put32(out, h.biSize);
  Put32(out, static_cast<uint32_t>(h.biWidth));
  Put32(out, static_cast<uint32_t>(h.biHeight));
  Put16(out, h.biPlanes);
  Put16(out, h.biBitCount);
  Put32(out, h.biCompression);
  Put32(out, h.biSizeImage);
  Put32(out, static_cast<uint32_t>(h.biXPelsPerMeter));
  Put32(out, static_cast<uint32_t>(h.biYPelsPerMeter));
  Put32(out, h.biClrUsed);
  Put32(out, h.biClrImportant);
}

}  // namespace

int32_t PaletteCountFor(int32_t bitCount) {
  switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

void DibImage::Drop() {
  bitmap.reset();
  info.reset();
  bits = nullptr;
  colours = nullptr;
  width = 0;
  height = 0;
  imageSize = 0;
  paletteCount = 0;
}

bool DibImage::Create(int32_t newWidth, int32_t newHeight, int32_t bitCount) {
  Drop();
  width = newWidth;
  height = newHeight;
  paletteCount = PaletteCountFor(bitCount);
  infoHeader = BmpInfoHeader{};
  infoHeader.biWidth = newWidth;
  infoHeader.biHeight = newHeight;
  infoHeader.biBitCount = static_cast<uint16_t>(bitCount);
  if (newWidth <= 0 || newHeight <= 0 || newWidth > kMaxImageSide || newHeight > kMaxImageSide ||
      !SupportedBitCount(bitCount)) {
    imageSize = 0;
    return false;
  }
  int64_t bytes = static_cast<int64_t>(DibStride(newWidth, bitCount)) * newHeight;
  if (bytes > kMaxImageBytes) {
    imageSize = 0;
    return false;
  }
  imageSize = static_cast<int32_t>(bytes);
  infoHeader.biSizeImage = static_cast<uint32_t>(imageSize);
  size_t infoBytes = kBmpInfoHeaderBytes + 4 * static_cast<size_t>(paletteCount);
  info = std::make_unique<uint8_t[]>(infoBytes);  // zeroed: the colour table starts black
  std::string header;
  EncodeInfoHeader(header, infoHeader);
  std::memcpy(info.get(), header.data(), kBmpInfoHeaderBytes);
  colours = info.get() + kBmpInfoHeaderBytes;
  // Black; memset rather than value-initialisation, which an instrumented build zeroes a byte at a time.
  bitmap = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(imageSize));
  bits = bitmap.get();
  std::memset(bits, 0, static_cast<size_t>(imageSize));
  return true;
}

int DibImage::LoadFile(std::string_view path) {
  Drop();
  std::string resolved = ResolvePath(path);
  if (resolved.empty()) return 0;
  // Only what the headers call for is read: the headers and colour table first, then the rows they describe.
  std::string bytes(kBmpHeadersMaxBytes, '\0');
  FILE* f = OpenRegularFile(resolved);  // an unreadable file reads as empty: no picture
  size_t got = f == nullptr ? 0 : std::fread(bytes.data(), 1, bytes.size(), f);
  size_t needed = BmpBytesNeeded(reinterpret_cast<const uint8_t*>(bytes.data()), got);
  if (f != nullptr && got == bytes.size() && needed > got) {
    bytes.resize(needed);
    got += std::fread(bytes.data() + got, 1, needed - got, f);
  }
  if (f != nullptr) std::fclose(f);
  LoadMemory(reinterpret_cast<const uint8_t*>(bytes.data()), got);
  return 1;
}

int DibImage::LoadMemory(const uint8_t* data, size_t size) {
  Drop();
  BmpFileHeader file;
  BmpInfoHeader header;
  ReadHeaders(data, size, file, header);
  int32_t bitCount = header.biBitCount;
  bool topDown = IsTopDown(header);
  int32_t rows = RowCount(header);
  int32_t implied = PaletteCountFor(bitCount);
  uint32_t stored = StoredColours(header);
  if (stored > static_cast<uint32_t>(implied)) {
    fileHeader = file;
    infoHeader = header;
    return 1;  // more colours than the bit count allows: the file is invalid
  }
  if (!Create(header.biWidth, rows, bitCount)) {
    fileHeader = file;
    infoHeader = header;
    return 1;
  }
  fileHeader = file;
  // Keep what the file said, with the size fields describing the picture as held in memory.
  header.biHeight = rows;
  header.biSizeImage = static_cast<uint32_t>(imageSize);
  infoHeader = header;
  std::string encoded;
  EncodeInfoHeader(encoded, infoHeader);
  std::memcpy(info.get(), encoded.data(), kBmpInfoHeaderBytes);

  size_t position = kBmpFileHeaderBytes + InfoHeaderBytes(header);
  size_t tableBytes = 4 * static_cast<size_t>(stored);
  if (position < size) std::memcpy(colours, data + position, std::min(tableBytes, size - position));
  position += tableBytes;
  if (header.biCompression != 0) return 1;  // compressed pixels are not decoded: the picture stays black

  int32_t stride = Stride();
  for (int32_t fileRow = 0; fileRow < rows; ++fileRow) {
    size_t start = position + static_cast<size_t>(fileRow) * static_cast<size_t>(stride);
    if (start >= size) break;
    int32_t memoryRow = topDown ? rows - 1 - fileRow : fileRow;
    size_t count = std::min(static_cast<size_t>(stride), size - start);
    std::memcpy(bits + static_cast<size_t>(memoryRow) * stride, data + start, count);
  }
  return 1;
}

std::string DibImage::EncodeBmp() {
  int32_t bitCount = infoHeader.biBitCount;
  uint32_t tableEntries = 0;
  if (bitCount == 8) tableEntries = infoHeader.biClrUsed != 0 ? infoHeader.biClrUsed : 256;
  if (tableEntries > 256) tableEntries = 256;
  uint32_t offset = kBmpFileHeaderBytes + kBmpInfoHeaderBytes + 4 * tableEntries;
  fileHeader.type = 0x4D42;
  fileHeader.reserved1 = 0;
  fileHeader.reserved2 = 0;
  fileHeader.pixelOffset = offset;
  fileHeader.size = offset + static_cast<uint32_t>(imageSize);
  infoHeader.biSize = kBmpInfoHeaderBytes;
  infoHeader.biPlanes = 1;
  infoHeader.biCompression = 0;
  infoHeader.biSizeImage = 0;
  infoHeader.biClrImportant = 0;
  if (bitCount == 24) infoHeader.biClrUsed = 0;

  std::string out;
  out.reserve(offset + static_cast<size_t>(imageSize));
  Put16(out, fileHeader.type);
  Put32(out, fileHeader.size);
  Put16(out, fileHeader.reserved1);
  Put16(out, fileHeader.reserved2);
  Put32(out, fileHeader.pixelOffset);
  EncodeInfoHeader(out, infoHeader);
  if (tableEntries > 0) {
    std::vector<uint8_t> table(4 * tableEntries, 0);
    if (colours != nullptr) std::memcpy(table.data(), colours, 4 * std::min<uint32_t>(tableEntries, paletteCount));
    out.append(reinterpret_cast<const char*>(table.data()), table.size());
  }
  if (bits != nullptr) out.append(reinterpret_cast<const char*>(bits), static_cast<size_t>(imageSize));
  return out;
}

void DibImage::SaveBmp(const std::string& path) {
  // Only the engine's own depths are written; a 1-, 4-, 16- or 32-bit file would need more than this header.
  if (!HasPicture() || (BitCount() != 24 && BitCount() != 8)) return;
  std::string encoded = EncodeBmp();
  std::FILE* f = std::fopen(CreatedFileName(path).c_str(), "wb");
  if (f == nullptr) return;
  std::fwrite(encoded.data(), 1, encoded.size(), f);
  std::fclose(f);
}

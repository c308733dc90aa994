// Test pictures written byte by byte.
#include "picture_files.h"

#include <unistd.h>

#include <climits>
#include <stdexcept>

namespace {
// Low byte first, by shifting, so the output is the same on any host byte order.
void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}
}  // namespace

// Sizes and offsets are computed, the other fields go out unchecked, so a test can describe a
// header that disagrees with its pixels. With the defaults the pixel offset is 14 + 40 + 0 = 54.
std::string BuildBmp(const BmpSpec& spec) {
  std::string out = "BM";
  uint32_t offset = 14 + spec.headerBytes + static_cast<uint32_t>(spec.colourTable.size());
  Put32(out, offset + static_cast<uint32_t>(spec.pixels.size()));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, spec.headerBytes);
  Put32(out, static_cast<uint32_t>(spec.width));
  Put32(out, static_cast<uint32_t>(spec.height));
  Put16(out, 1);
  Put16(out, spec.bitCount);
  Put32(out, spec.compression);
  Put32(out, 0);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, spec.clrUsed);
  Put32(out, 0);
  // The fields above fill 40 bytes, so headerBytes must be at least 40; 108 adds 68 zeros.
  out.append(spec.headerBytes - 40, '\0');
  out.append(spec.colourTable.begin(), spec.colourTable.end());
  out.append(spec.pixels.begin(), spec.pixels.end());
  return out;
}

std::string Bmp24(int32_t width, int32_t height, const std::vector<uint32_t>& topDownRgb) {
  BmpSpec spec;
  spec.width = width;
  spec.height = height;
  // Rows are padded to a multiple of four bytes: width 3 needs 9 and takes 12.
  int32_t stride = (width * 3 + 3) / 4 * 4;
  spec.pixels.assign(static_cast<size_t>(stride) * height, 0);
  for (int32_t y = 0; y < height; ++y) {
    // The file stores the bottom row first, so y = 0 lands in the last stride.
    uint8_t* row = spec.pixels.data() + static_cast<size_t>(stride) * (height - 1 - y);
    for (int32_t x = 0; x < width; ++x) {
      uint32_t rgb = topDownRgb[static_cast<size_t>(y) * width + x];
      row[3 * x] = rgb & 0xff;
      row[3 * x + 1] = (rgb >> 8) & 0xff;
      row[3 * x + 2] = (rgb >> 16) & 0xff;
    }
  }
  return BuildBmp(spec);
}

// used starts at 8, so the first bit opens a byte. Put(5, 3) on an empty writer gives 0xA0; unused
// low bits stay zero.
void BitWriter::Put(uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    if (used == 8) {
      bytes.push_back(0);
      used = 0;
    }
    if ((value >> i) & 1) bytes.back() |= static_cast<uint8_t>(0x80 >> used);
    ++used;
  }
}

std::string BitWriter::Bytes() const { return std::string(bytes.begin(), bytes.end()); }

// The old folder is read before the change, so a throw leaves the current directory as it was.
EnterFolder::EnterFolder(const std::string& dir) {
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) == nullptr || ::chdir(dir.c_str()) != 0) throw std::runtime_error("cannot enter " + dir);
  previous = cwd;
}

// The current directory belongs to the whole process, so nested objects must end in reverse order.
EnterFolder::~EnterFolder() { (void)::chdir(previous.c_str()); }

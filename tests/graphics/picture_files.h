// Test pictures written byte by byte, independently of the engine's own writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Makes a folder the current directory for one test (in-process loads find files relative to it).
class EnterFolder {
public:
  explicit EnterFolder(const std::string& dir);
  ~EnterFolder();
  EnterFolder(const EnterFolder&) = delete;
  EnterFolder& operator=(const EnterFolder&) = delete;

private:
  std::string previous;
};

// A BMP file: headers as given, then the colour table and the pixel bytes exactly as passed.
struct BmpSpec {
  int32_t width = 4;
  int32_t height = 4;
  uint16_t bitCount = 24;
  uint32_t compression = 0;
  uint32_t clrUsed = 0;
  uint32_t headerBytes = 40;         // 108 and 124 are the later header versions; the extra bytes are zero
  std::vector<uint8_t> colourTable;  // 4 bytes an entry
  std::vector<uint8_t> pixels;       // rows as stored in the file
};
std::string BuildBmp(const BmpSpec& spec);

// A 24-bit BMP of w x h from top-down rows of 0xRRGGBB values.
std::string Bmp24(int32_t width, int32_t height, const std::vector<uint32_t>& topDownRgb);

// Writes bits most significant first, as the SPB coding reads them.
class BitWriter {
public:
  void Put(uint32_t value, int count);
  std::string Bytes() const;

private:
  std::vector<uint8_t> bytes;
  int used = 8;
};

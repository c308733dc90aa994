// An image plug-in for the tests: any input not starting with "BAD" becomes a 3 x 2 24-bit picture whose pixels
// all hold the input's first byte as blue, 0x22 green and 0x33 red; the top-left pixel is 0x010203.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {
void Put32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
}  // namespace

extern "C" int32_t GetPicture(const char* buffer, int32_t length, uint32_t flags, void** info, void** pixels,
                              void* progress, int32_t userData) {
  std::string input;
  if ((flags & 7) == 1) {
    input.assign(buffer, static_cast<size_t>(length));
  } else {
    std::ifstream in(buffer, std::ios::binary);
    input.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (input.empty() || input.rfind("BAD", 0) == 0) return 2;
  auto* header = static_cast<uint8_t*>(std::calloc(40, 1));
  Put32(header, 40);
  Put32(header + 4, 3);
  Put32(header + 8, 2);
  header[12] = 1;
  header[14] = 24;
  const int stride = 12;
  auto* rows = static_cast<uint8_t*>(std::calloc(stride * 2, 1));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      uint8_t* p = rows + y * stride + 3 * x;
      p[0] = static_cast<uint8_t>(input[0]), p[1] = 0x22, p[2] = 0x33;
    }
  }
  uint8_t* topLeft = rows + stride;  // rows are bottom-up
  topLeft[0] = 3, topLeft[1] = 2, topLeft[2] = 1;
  *info = header;
  *pixels = rows;
  return 0;
}

// DeflateBytes and InflateBytes over zlib's one-call functions.
#include "platform/deflate.h"

#include <zlib.h>

std::string DeflateBytes(std::string_view bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                static_cast<uLong>(bytes.size()), Z_BEST_SPEED) != Z_OK) {
    return {};
  }
  out.resize(size);
  out.shrink_to_fit();
  return out;
}

bool InflateBytes(std::string_view packed, size_t unpackedSize, std::string& out) {
  out.assign(unpackedSize, '\0');
  if (unpackedSize == 0) return true;
  uLongf size = static_cast<uLongf>(unpackedSize);
  int result = uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size()));
  if (result != Z_OK || size != unpackedSize) {
    out.clear();
    return false;
  }
  return true;
}

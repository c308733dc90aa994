// DeflateBytes and InflateBytes over zlib's one-call functions.
#include "platform/deflate.h"

#include <zlib.h>

std::string DeflateBytes(std::string_view bytes) {
  // A small hash table (memory level 4): setting up the default one costs more than packing a page's bytes. Raw
  // deflate: the bytes never leave memory, so no header or checksum is worth its time.
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 4, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
  out.resize(z.total_out);
  deflateEnd(&z);
  if (!done) return {};
  out.shrink_to_fit();
  return out;
}

bool InflateBytes(std::string_view packed, size_t unpackedSize, std::string& out) {
  out.assign(unpackedSize, '\0');
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  // The whole stream, ending exactly at the length it was packed from: one byte of room more shows a longer one.
  char spare = 0;
  int result = inflate(&z, Z_FINISH);
  if (result == Z_BUF_ERROR && z.avail_out == 0) {
    z.next_out = reinterpret_cast<Bytef*>(&spare);
    z.avail_out = 1;
    result = inflate(&z, Z_FINISH);
  }
  const bool whole = result == Z_STREAM_END && z.total_out == unpackedSize;
  inflateEnd(&z);
  if (!whole) out.clear();
  return whole;
}

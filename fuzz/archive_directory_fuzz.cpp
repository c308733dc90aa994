// Fuzz target: the archive directory reader on arbitrary files, in both formats and every prefix length, and
// the reads that follow a lookup.
#include <cstdint>
#include <cstdio>
#include <string>

#include "archive/archive_directory.h"
#include "archive/lzss.h"

namespace {

struct Totals {
  FILE* file;
  int32_t prefix;
  uint64_t checksum = 0;
};

// Every entry that claims to be in bounds is read back as a lookup would, so a wrong bounds check shows.
bool Visit(const ArchiveDirectoryEntry& entry, void* context) {
  Totals& totals = *static_cast<Totals*>(context);
  totals.checksum += entry.name.size() + entry.type;
  if (!entry.inBounds || entry.storedLength > 1 << 16) return true;
  long resume = std::ftell(totals.file);
  std::string bytes;
  if (std::fseek(totals.file, static_cast<long>(totals.prefix + entry.position), SEEK_SET) == 0) {
    LzssDecodeFromFile(totals.file, entry.storedLength, entry.decodedLength, bytes);
    totals.checksum += bytes.size();
  }
  std::fseek(totals.file, resume, SEEK_SET);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  int32_t prefix = data[0] % 4;
  ArchiveFormat format = data[0] & 4 ? ArchiveFormat::second : ArchiveFormat::qra;
  FILE* file = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "rb");
  if (file == nullptr) return 0;
  Totals totals{file, prefix};
  ReadArchiveDirectory(file, format, prefix, Visit, &totals);
  std::fclose(file);
  return 0;
}

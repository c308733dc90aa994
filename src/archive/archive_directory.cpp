// Archive directory reader: every field is read with a bounds check, so a lying header only ends the listing.
#include "archive/archive_directory.h"

#include <cstdint>
#include <limits>

#include "archive/lzss.h"

namespace {

// Walks an archive's directory front to back, hands each entry to a callback and turns chosen
// entries into members. ReadArchiveDirectory measures the file first, because InBounds judges
// entries against that size, then pulls the fields through one DirectoryReader. The reader's ok
// flag stays false after one failed read and later calls read nothing, so several fields can be
// read before ok is tested once.
struct DirectoryReader {
  FILE* file;
  bool ok = true;

  // Takes 1 to 4 bytes, the most b can hold: 01 02 gives 258. A returned 0 is a real value only
  // while ok still holds.
  uint32_t Number(int bytes) {
    unsigned char b[4];
    if (!ok || std::fread(b, 1, static_cast<size_t>(bytes), file) != static_cast<size_t>(bytes)) {
      ok = false;
      return 0;
    }
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | b[i];
    return value;
  }

  void Name(std::string& name) {
    name.clear();
    while (ok) {
      int c = std::getc(file);
      if (c == EOF || name.size() >= static_cast<size_t>(kMaxMemberNameLength)) {
        ok = false;
      } else if (c == 0) {
        return;
      } else {
        name += static_cast<char>(c);
      }
    }
  }
};

int64_t FileSize(FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  long size = std::ftell(file);
  if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) return -1;
  return size;
}

// The sums are 64-bit, so large header values cannot wrap. Behind a 1-byte prefix, a type 0 entry
// at position 100 with 50 stored and 80 decoded bytes needs a file of 181 bytes; with type 2, 151
// are enough.
bool InBounds(const ArchiveDirectoryEntry& entry, int32_t prefixLength, int64_t fileSize) {
  uint64_t needed = entry.storedLength;
  if (entry.type == 0 && entry.decodedLength > needed) needed = entry.decodedLength;
  uint64_t start = static_cast<uint64_t>(prefixLength) + entry.position;
  constexpr uint64_t kInt32Max = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  return start <= kInt32Max && entry.storedLength <= kInt32Max && entry.decodedLength <= kInt32Max &&
         start + needed <= static_cast<uint64_t>(fileSize);
}

}  // namespace

int32_t ReadArchiveDirectory(FILE* archive, ArchiveFormat format, int32_t prefixLength, ArchiveEntryVisitor visit,
                             void* context) {
  int64_t fileSize = FileSize(archive);
  if (fileSize < 0 || prefixLength < 0 || std::fseek(archive, prefixLength, SEEK_SET) != 0) return 0;
  DirectoryReader reader{archive};
  uint32_t entryCount = reader.Number(2);
  uint32_t dataStart = reader.Number(4);
  int32_t read = 0;
  // One entry object serves the whole loop, so a visitor must copy what it keeps.
  ArchiveDirectoryEntry entry;
  for (uint32_t i = 0; i < entryCount && reader.ok; ++i) {
    reader.Name(entry.name);
    entry.type = format == ArchiveFormat::qra ? static_cast<uint8_t>(reader.Number(1)) : 0;
    uint32_t offset = reader.Number(4);
    entry.storedLength = reader.Number(4);
    entry.decodedLength = format == ArchiveFormat::qra ? reader.Number(4) : entry.storedLength;
    // An entry cut off midway is neither counted nor visited.
    if (!reader.ok) break;
    entry.position = static_cast<uint64_t>(dataStart) + offset;
    entry.inBounds = InBounds(entry, prefixLength, fileSize);
    ++read;
    if (!visit(entry, context)) break;
  }
  return read;
}

ArchiveMember MemberOfEntry(const ArchiveDirectoryEntry& entry, const std::string& archivePath, int32_t prefixLength) {
  uint64_t decoded = entry.decodedLength;
  // 13 stored bytes are 104 bits, or 8 copies of 17 bytes, so a claimed 500 becomes 136.
  if (entry.type == 2 && decoded > LzssMaxDecodedLength(entry.storedLength)) decoded = LzssMaxDecodedLength(entry.storedLength);
  ArchiveMember member;
  member.archivePath = archivePath;
  member.type = entry.type;
  // The narrowing casts keep their values only when inBounds is set, so callers test it first.
  member.offset = static_cast<int32_t>(entry.position);
  member.prefixLength = prefixLength;
  member.storedLength = static_cast<int32_t>(entry.storedLength);
  member.decodedLength = static_cast<int32_t>(decoded);
  return member;
}

// Reading the directories of the engine's two archive formats from an open file, bounded by the file's size.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "archive/resources.h"

// QRA: [prefix] u16 entryCount, u32 dataStart, entries {name NUL, u8 type, u32 offset, u32 stored, u32 decoded}.
// Second format: u16 entryCount, u32 dataStart, entries {name NUL, u32 offset, u32 length}, stored uncoded.
// Numbers are big-endian; positions count from the end of the prefix.
enum class ArchiveFormat { qra, second };

inline constexpr int kMaxMemberNameLength = 4096;  // a longer name is taken as a broken directory

struct ArchiveDirectoryEntry {
  std::string name;  // as stored
  uint8_t type = 0;  // 0 stored, 1 SPB picture, 2 LZSS; always 0 in the second format
  uint64_t position = 0;  // dataStart + offset, from the end of the prefix
  uint32_t storedLength = 0;
  uint32_t decodedLength = 0;
  // The bytes a reader takes (storedLength, and decodedLength for a stored member) lie inside the file and the
  // position fits the engine's 32-bit offsets. Entries that fail this are listed but never found by lookups.
  bool inBounds = false;
};

// Returns false to stop reading.
using ArchiveEntryVisitor = bool (*)(const ArchiveDirectoryEntry& entry, void* context);

// Reads the directory from the start of the file and hands each whole entry to visit, in order. Stops at the
// first read that ends early (a truncated file or a count larger than the entries present). Returns the
// number of entries read.
int32_t ReadArchiveDirectory(FILE* archive, ArchiveFormat format, int32_t prefixLength, ArchiveEntryVisitor visit,
                             void* context);

// The entry as a lookup hands it out. An LZSS member can never decode to more than its stored bits allow, so a
// larger claimed length is cut to that.
ArchiveMember MemberOfEntry(const ArchiveDirectoryEntry& entry, const std::string& archivePath, int32_t prefixLength);

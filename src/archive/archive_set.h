// The archive settings made by the script and the index of every member of the mounted QRA archives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/owned_string.h"

inline constexpr int kPluginRegistrationLimit = 50;
inline constexpr int kExtraArchiveNumber = 10;
inline constexpr int kArchiveNumbers = 11;  // arc.qra, arc1.qra ... arc9.qra, the extra archive

struct ArchiveEntry {
  uint32_t nameOffset;  // into ArchiveIndex::names, folded
  uint32_t nameLength;
  uint8_t archiveNumber;
  uint8_t type;
  int32_t offset;  // dataStart + entry offset, prefix not included
  int32_t storedLength;
  int32_t decodedLength;
  int32_t next;  // the next entry of the same bucket, -1 at the end
};

// Entries in mount order; each bucket chain keeps that order, so the first-mounted equal name is found first.
struct ArchiveIndex {
  std::string names;
  std::vector<ArchiveEntry> entries;
  std::vector<int32_t> buckets;  // a power of two of chain heads, built when mounting ends
};

struct ArchiveSet {
  bool archiveMode = false;  // qra, qr2, qr3: QRA archives are mounted and searched
  bool prefixOneByte = false;   // qr2
  bool prefixTwoBytes = false;  // qr3
  OwnedString archiveDirectory;       // qradir; empty = the game folder
  OwnedString extraArchiveDirectory;  // addqradir; empty = none
  bool mounted = false;
  ArchiveIndex index;
  std::string archivePaths[kArchiveNumbers];  // as found on disk when mounted, empty when not mounted
  OwnedString archivePlugins[kPluginRegistrationLimit];  // arc: "archive|plug-in", lowered
  int archivePluginCount = 0;
  OwnedString imagePlugins[kPluginRegistrationLimit];  // spi: "plug-in|extension", lowered
  int imagePluginCount = 0;
};

extern ArchiveSet archiveSet;

// Bytes A-Z become a-z (second bytes of double-byte characters too) and '/' becomes '\'.
std::string FoldArchiveName(std::string_view name);
// Bytes skipped before the directory: 1 for qr2, plus 2 for qr3.
int32_t ArchivePrefixLength();
// "arc.qra", "arcN.qra" or the extra archive, inside its directory, as the script would write it.
std::string ArchiveFileName(int number);

// Builds the index once; later calls do nothing. Numbered archives stop at the first missing one.
void MountArchives();
// Back to the state before any archive command (tests only: the engine keeps the set for the whole run).
void ClearArchiveSet();

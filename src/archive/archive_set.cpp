// Mounting the QRA archives into the index, and finding a member by its folded name.
#include "archive/archive_set.h"

#include <cstdio>
#include <cstring>

#include "archive/archive_directory.h"
#include "archive/resources.h"
#include "platform/files.h"

// Finds archive members by name in one of two ways, chosen by archiveSet.mounted. Before
// MountArchives has run, a lookup reads the directories from disk until one holds the name;
// afterwards it uses only the hash index in memory. Both ways fold names with FoldArchiveName and
// take the first usable match, numbered archives first and the extra one last, so they must keep
// the same order and the same stopping rule.
ArchiveSet archiveSet;

namespace {

// 32-bit FNV-1a. BuildBuckets and FindInIndex must hash the same folded bytes, or a name is sought
// in the wrong bucket. The unsigned cast keeps double-byte characters independent of the
// signedness of char.
uint32_t HashName(std::string_view folded) {
  uint32_t h = 2166136261u;
  for (char c : folded) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

struct MountContext {
  uint8_t archiveNumber;
};

bool AppendEntry(const ArchiveDirectoryEntry& entry, void* context) {
  // Skipped entries do not stop the reading, so a later entry of the same name can still be
  // indexed.
  if (!entry.inBounds) return true;
  std::string folded = FoldArchiveName(entry.name);
  ArchiveIndex& index = archiveSet.index;
  // Called for its length cut and its 32-bit conversions. The path and prefix are left blank
  // because FindInIndex fills them in.
  ArchiveMember member = MemberOfEntry(entry, std::string(), 0);
  ArchiveEntry e{};
  // Taken before the name is appended, so it marks where the name will start. An offset stays
  // valid when names grows and moves, which a pointer would not.
  e.nameOffset = static_cast<uint32_t>(index.names.size());
  e.nameLength = static_cast<uint32_t>(folded.size());
  e.archiveNumber = static_cast<MountContext*>(context)->archiveNumber;
  e.type = entry.type;
  e.offset = member.offset;
  e.storedLength = member.storedLength;
  e.decodedLength = member.decodedLength;
  e.next = -1;
  index.names += folded;
  index.entries.push_back(e);
  return true;
}

// False when the archive cannot be opened; a broken directory keeps the entries read before the break.
bool MountArchive(int number) {
  std::string path = ResolvePath(ArchiveFileName(number));
  FILE* file = OpenRegularFile(path);
  if (file == nullptr) return false;
  archiveSet.archivePaths[number] = path;
  MountContext context{static_cast<uint8_t>(number)};
  ReadArchiveDirectory(file, ArchiveFormat::qra, ArchivePrefixLength(), AppendEntry, &context);
  std::fclose(file);
  return true;
}

// The bucket count is a power of two so that a mask can replace the modulo, and at least twice the
// entry count to keep chains short: 300 entries give 1024 buckets.
void BuildBuckets(ArchiveIndex& index) {
  size_t count = 256;
  while (count < index.entries.size() * 2) count *= 2;
  index.buckets.assign(count, -1);
  // Pushing at the heads from the last entry back leaves every chain in mount order.
  for (size_t i = index.entries.size(); i-- > 0;) {
    // If entries 3 and 7 share a bucket, 7 is pushed first and 3 then goes in front of it, giving
    // the chain 3, 7.
    ArchiveEntry& e = index.entries[i];
    std::string_view name(index.names.data() + e.nameOffset, e.nameLength);
    int32_t& head = index.buckets[HashName(name) & (count - 1)];
    e.next = head;
    head = static_cast<int32_t>(i);
  }
}

bool FindInIndex(const std::string& folded, ArchiveMember& member) {
  const ArchiveIndex& index = archiveSet.index;
  // Guards the mask below, which would wrap to all ones for a size of 0.
  if (index.buckets.empty()) return false;
  int32_t i = index.buckets[HashName(folded) & (index.buckets.size() - 1)];
  for (; i >= 0; i = index.entries[i].next) {
    const ArchiveEntry& e = index.entries[i];
    // Different names can share a bucket, so the bytes decide. Names lie in the pool without
    // terminators, hence the length test first.
    if (e.nameLength == folded.size() && std::memcmp(index.names.data() + e.nameOffset, folded.data(), e.nameLength) == 0) {
      member.archivePath = archiveSet.archivePaths[e.archiveNumber];
      member.type = e.type;
      member.offset = e.offset;
      member.prefixLength = ArchivePrefixLength();
      member.storedLength = e.storedLength;
      member.decodedLength = e.decodedLength;
      return true;
    }
  }
  return false;
}

// The folded name is borrowed for the length of one scan, while match is a copy because the reader
// reuses its entry.
struct ScanContext {
  const std::string* folded = nullptr;
  bool found = false;
  ArchiveDirectoryEntry match;
};

bool CompareEntry(const ArchiveDirectoryEntry& entry, void* context) {
  ScanContext& scan = *static_cast<ScanContext*>(context);
  if (!entry.inBounds || FoldArchiveName(entry.name) != *scan.folded) return true;
  scan.found = true;
  scan.match = entry;
  return false;
}

// The opened result tells a missing archive from one that merely lacks the name; only the first
// ends the numbered search.
bool ScanArchive(int number, const std::string& folded, ArchiveMember& member, bool& opened) {
  std::string path = ResolvePath(ArchiveFileName(number));
  FILE* file = OpenRegularFile(path);
  opened = file != nullptr;
  if (file == nullptr) return false;
  ScanContext scan;
  scan.folded = &folded;
  ReadArchiveDirectory(file, ArchiveFormat::qra, ArchivePrefixLength(), CompareEntry, &scan);
  std::fclose(file);
  if (scan.found) member = MemberOfEntry(scan.match, path, ArchivePrefixLength());
  return scan.found;
}

// Before the index exists: the directories are read in mount order.
bool FindByScanning(const std::string& folded, ArchiveMember& member) {
  bool opened = false;
  for (int k = 0; k < kExtraArchiveNumber; ++k) {
    if (ScanArchive(k, folded, member, opened)) return true;
    if (!opened) break;
  }
  // The extra archive is tried even when the numbered run ended early.
  return !archiveSet.extraArchiveDirectory.empty() && ScanArchive(kExtraArchiveNumber, folded, member, opened);
}

}  // namespace

// For example, "BG/Title.PNG" becomes "bg\title.png".
std::string FoldArchiveName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    else if (c == '/') c = '\\';
  }
  return out;
}

// The flags add up: a script that uses both qr2 and qr3 gets 3.
int32_t ArchivePrefixLength() { return (archiveSet.prefixOneByte ? 1 : 0) + (archiveSet.prefixTwoBytes ? 2 : 0); }

std::string ArchiveFileName(int number) {
  // Archive 0 and the extra archive share a file name and differ only by directory. Number 3 with
  // directory "data" gives "data\arc3.qra".
  std::string name = number == 0 || number == kExtraArchiveNumber ? "arc.qra" : "arc" + std::to_string(number) + ".qra";
  std::string_view dir = number == kExtraArchiveNumber ? archiveSet.extraArchiveDirectory.view()
                                                       : archiveSet.archiveDirectory.view();
  return dir.empty() ? name : std::string(dir) + "\\" + name;
}

void MountArchives() {
  if (archiveSet.mounted) return;
  archiveSet.mounted = true;
  for (int k = 0; k < kExtraArchiveNumber; ++k) {
    if (!MountArchive(k)) break;
  }
  if (!archiveSet.extraArchiveDirectory.empty()) MountArchive(kExtraArchiveNumber);
  // Must follow the last mount, since entries added later would be in no chain. With no archives
  // it still makes 256 empty buckets, so lookups simply find nothing.
  BuildBuckets(archiveSet.index);
}

void ClearArchiveSet() { archiveSet = ArchiveSet{}; }

bool FindInArchives(std::string_view name, ArchiveMember& member) {
  if (!archiveSet.archiveMode) return false;
  std::string folded = FoldArchiveName(name);
  return archiveSet.mounted ? FindInIndex(folded, member) : FindByScanning(folded, member);
}


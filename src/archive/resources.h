// Resource lookup: every resource the script names is a loose file of the game folder or an archive member.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Where a member lies inside a QRA archive.
struct ArchiveMember {
  std::string archivePath;     // the archive file on disk
  int32_t type = 0;            // 0 stored, 1 SPB-coded picture, 2 LZSS-coded
  int32_t offset = -1;         // from the end of the prefix; readers seek to prefixLength + offset
  int32_t prefixLength = 0;
  int32_t storedLength = 0;
  int32_t decodedLength = 0;
};

// Whether QRA archives are in use (`qra`, `qr2`, `qr3`): picture loading words its messages by it.
bool ArchiveModeOn();
// The member's place, or false when archive lookup is off or the name is in no mounted QRA archive.
bool FindInArchives(std::string_view name, ArchiveMember& member);
// Copies a member of any archive into a new file of the temporary directory; its path goes to tempPath.
bool ExtractResource(std::string_view name, std::string& tempPath);

struct OpenedResource {
  std::string path;        // a readable file, empty when found nowhere
  bool temporary = false;  // the caller deletes it when done
};
// The loose file when one exists (found through ResolvePath), else an extracted temporary copy.
OpenedResource OpenResource(std::string_view name);
// The bytes of a resource, from a loose file or an archive member (decoded); false when found nowhere.
bool ReadResourceBytes(std::string_view name, std::string& bytes);

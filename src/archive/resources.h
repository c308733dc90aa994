// Resource lookup: every resource the script names is a loose file of the game folder or an archive member.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Where a member lies inside a QRA archive.
struct ArchiveMember {
  std::string archivePath;     // the archive file on disk
  int32_t type = 0;            // 0 stored, 1 SPB-coded picture, 2 LZSS-coded
  int32_t offset = -1;         // from the end of the prefix; readers seek to prefixLength + offset
  int32_t prefixLength = 0;
  int32_t storedLength = 0;
  int32_t decodedLength = 0;   // for LZSS never more than the stored bits can produce
};

// The member's place, or false when archive lookup is off or the name is in no mounted QRA archive. Members whose
// bytes would lie past the end of their archive are never found.
bool FindInArchives(std::string_view name, ArchiveMember& member);
// Copies a member of any archive into a new file of the temporary directory; its path goes to tempPath. The file
// name is made from the last component of the request and can never leave the directory. A member coded as an
// SPB picture cannot be extracted: that is reported as an error.
bool ExtractResource(std::string_view name, std::string& tempPath);

struct OpenedResource {
  std::string path;        // a readable file, empty when found nowhere
  bool temporary = false;  // the caller deletes it when done
};
// The loose file when one exists (found through ResolvePath), else an extracted temporary copy.
OpenedResource OpenResource(std::string_view name);
// Whether the resource is a loose file or an archive member, without leaving a copy behind: QRA members are
// only looked up (so an SPB-coded picture is found, not refused as unextractable), members of registered
// archives are extracted and deleted again.
bool ResourceExists(std::string_view name);
// The bytes of a resource, from a loose file or an archive member (decoded); false when found nowhere or larger
// than `limit` bytes.
bool ReadResourceBytes(std::string_view name, std::string& bytes, int64_t limit);

// The archive opened for reading and positioned at the member's first byte (prefix included), or null.
FILE* OpenArchiveMember(const ArchiveMember& member);
// The member's storedLength bytes as they lie in the archive; false when the archive cannot be read whole.
bool ReadStoredMember(const ArchiveMember& member, std::string& bytes);
// The member's bytes as extraction writes them: LZSS decoded, stored bytes copied, nothing for unknown codings.
// False for SPB pictures and when the archive cannot be opened.
bool DecodeArchiveMember(const ArchiveMember& member, std::string& bytes);

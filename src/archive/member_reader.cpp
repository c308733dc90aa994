// Reading a QRA member's bytes: as stored, or decoded as extraction writes them.
#include <cstdio>

#include "archive/lzss.h"
#include "archive/resources.h"
#include "platform/files.h"

// Opens a member's archive, seeks past the prefix to its data, and reads it either raw or decoded.
// OpenArchiveMember hands the open file to its caller, which must close it; null means that
// opening or seeking failed.
FILE* OpenArchiveMember(const ArchiveMember& member) {
  FILE* archive = OpenRegularFile(member.archivePath);
  if (archive != nullptr && std::fseek(archive, member.prefixLength + member.offset, SEEK_SET) != 0) {
    std::fclose(archive);
    return nullptr;
  }
  return archive;
}

// A short file returns false but leaves the bytes that were read in the output. A member of length
// 0 succeeds with no read.
bool ReadStoredMember(const ArchiveMember& member, std::string& bytes) {
  FILE* archive = OpenArchiveMember(member);
  if (archive == nullptr) return false;
  bytes.resize(static_cast<size_t>(member.storedLength));
  size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), archive);
  std::fclose(archive);
  bytes.resize(got);
  return got == static_cast<size_t>(member.storedLength);
}

bool DecodeArchiveMember(const ArchiveMember& member, std::string& bytes) {
  // Pictures are refused before the file is opened, and the output is left untouched.
  if (member.type == 1) return false;
  FILE* archive = OpenArchiveMember(member);
  if (archive == nullptr) return false;
  bytes.clear();
  bool ok = true;
  if (member.type == 2) {
    ok = LzssDecodeFromFile(archive, static_cast<uint32_t>(member.storedLength),
                            static_cast<uint32_t>(member.decodedLength), bytes);
  } else if (member.type == 0) {
    // The decoded length counts here, not the stored one as in ReadStoredMember. A short read
    // still succeeds, with fewer bytes.
    bytes.resize(static_cast<size_t>(member.decodedLength));
    size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), archive);
    bytes.resize(got);
  }
  std::fclose(archive);
  return ok;
}


// An archive plug-in for the tests: one member, "member.txt", whose bytes are the whole archive file.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

// Returns 0 when the member is found and 1 otherwise. Only the four bytes at offset 8 of the
// caller's record are written, and the position put there is the one GetFile accepts.
extern "C" int32_t GetFileInfo(const char* archive, int32_t length, const char* memberName, uint32_t flags,
                               void* fileInfo) {
  if (std::strcmp(memberName, "member.txt") != 0 && std::strcmp(memberName, "dir\\member.txt") != 0) return 1;
  uint32_t position = 1;
  std::memcpy(static_cast<char*>(fileInfo) + 8, &position, sizeof position);
  return 0;
}

extern "C" int32_t GetFile(const char* archive, int32_t position, const char* destination, uint32_t flags,
                           void* progress, int32_t userData) {
  if (position != 1) return 1;
  std::ifstream in(archive, std::ios::binary);
  std::ofstream out(std::string(destination) + "/member.txt", std::ios::binary);
  // Inserting no characters sets the stream's fail bit, so an empty or unreadable archive returns
  // 1.
  out << in.rdbuf();
  return out ? 0 : 1;
}

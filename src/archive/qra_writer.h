// Writing archives: QRA archives (with any prefix length) and the second format, for the author tool and tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct QraMemberSpec {
  std::string name;  // as stored: backslash separators, Shift-JIS bytes
  uint8_t type = 0;  // 0 stored, 1 SPB picture, 2 LZSS
  std::string stored;  // the bytes placed in the data area
  uint32_t decodedLength = 0;
};

// A member stored as is.
QraMemberSpec StoredMember(std::string name, std::string data);
// A member LZSS-coded.
QraMemberSpec LzssMember(std::string name, const std::string& data);
// LZSS-coded when that is smaller, else stored.
QraMemberSpec SmallestMember(std::string name, std::string data);

// The whole archive: prefixLength zero bytes, the directory, then the members' bytes in order. At most 65535
// members (the count is 16 bits).
std::string BuildQraArchive(const std::vector<QraMemberSpec>& members, int prefixLength = 0);

struct PlainMember {
  std::string name;
  std::string data;
};
// The second format: no prefix, no coding; names are stored exactly as given.
std::string BuildSecondArchive(const std::vector<PlainMember>& members);

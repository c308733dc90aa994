// Archive writer. Both formats share the layout: count, data start, directory, data.
#include "archive/qra_writer.h"

#include "archive/lzss_encoder.h"

namespace {

// Builds whole archives in memory from member lists. The directory is assembled first, because the
// data start written ahead of it depends on its size; the members' bytes follow in the same order
// as their entries. PutNumber writes the high byte first, as the directory reader expects.
void PutNumber(std::string& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

QraMemberSpec StoredMember(std::string name, std::string data) {
  // Measured before data is moved away; for a stored member both lengths are equal.
  uint32_t length = static_cast<uint32_t>(data.size());
  return {std::move(name), 0, std::move(data), length};
}

QraMemberSpec LzssMember(std::string name, const std::string& data) {
  return {std::move(name), 2, LzssEncode(data), static_cast<uint32_t>(data.size())};
}

QraMemberSpec SmallestMember(std::string name, std::string data) {
  // The name is copied here because the stored fallback may still need it.
  QraMemberSpec coded = LzssMember(name, data);
  // A tie goes to the stored form: two spaces encode to 13 bits, padded to 2 bytes, so nothing is
  // gained.
  if (coded.stored.size() < data.size()) return coded;
  return StoredMember(std::move(name), std::move(data));
}

std::string BuildQraArchive(const std::vector<QraMemberSpec>& members, int prefixLength) {
  std::string directory;
  uint32_t offset = 0;
  for (const QraMemberSpec& m : members) {
    directory += m.name;
    directory += '\0';
    PutNumber(directory, m.type, 1);
    PutNumber(directory, offset, 4);
    PutNumber(directory, static_cast<uint32_t>(m.stored.size()), 4);
    PutNumber(directory, m.decodedLength, 4);
    offset += static_cast<uint32_t>(m.stored.size());
  }
  std::string out(static_cast<size_t>(prefixLength), '\0');
  PutNumber(out, static_cast<uint32_t>(members.size()), 2);
  // The 6 covers the count and this field but not the prefix, as positions start after it. One
  // member "a" makes a 15-byte directory, so its data starts at 21.
  PutNumber(out, static_cast<uint32_t>(6 + directory.size()), 4);
  out += directory;
  for (const QraMemberSpec& m : members) out += m.stored;
  return out;
}

// Entries here have no type and a single length, so a lone member "a" takes 10 directory bytes and
// its data starts at 16.
std::string BuildSecondArchive(const std::vector<PlainMember>& members) {
  std::string directory;
  uint32_t offset = 0;
  for (const PlainMember& m : members) {
    directory += m.name;
    directory += '\0';
    PutNumber(directory, offset, 4);
    PutNumber(directory, static_cast<uint32_t>(m.data.size()), 4);
    offset += static_cast<uint32_t>(m.data.size());
  }
  std::string out;
  PutNumber(out, static_cast<uint32_t>(members.size()), 2);
  PutNumber(out, static_cast<uint32_t>(6 + directory.size()), 4);
  out += directory;
  for (const PlainMember& m : members) out += m.data;
  return out;
}

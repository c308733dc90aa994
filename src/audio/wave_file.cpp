// The wave parser of the mixing channels.
#include "audio/wave_file.h"

#include <algorithm>
#include <cstring>

namespace {

// Finds the four bytes from `from` onward and returns the offset just after them, or npos. A byte that breaks a
// partial match is tested again as a first letter, so "ffmt " is found.
size_t SkipPast(std::string_view file, size_t from, const char tag[4]) {
  // Falling back to one matched byte is enough because the first letter of "fmt " and of "data"
  // does not occur again within the tag.
  int matched = 0;
  for (size_t i = from; i < file.size(); ++i) {
    if (file[i] != tag[matched]) matched = file[i] == tag[0] ? 1 : 0;
    else ++matched;
    if (matched == 4) return i + 1;
  }
  return std::string_view::npos;
}

uint16_t Le16(const unsigned char* b) { return static_cast<uint16_t>(b[0] | (b[1] << 8)); }
// The top byte is widened to unsigned before its shift, since a value of 128 or more would not fit
// a signed int.
uint32_t Le32(const unsigned char* b) {
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

bool ReadLength(std::string_view file, size_t at, uint32_t& value) {
  // The offset is compared first so that the subtraction cannot wrap below zero.
  if (at > file.size() || file.size() - at < 4) return false;
  value = Le32(reinterpret_cast<const unsigned char*>(file.data() + at));
  return true;
}

void PutLe32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

// The tags are searched for byte by byte, without checking the RIFF header or walking the chunks.
// On failure out may already hold the format.
bool ParseWave(std::string_view file, ParsedWave& out) {
  out = ParsedWave{};
  size_t at = SkipPast(file, 0, "fmt ");
  uint32_t formatLength = 0;
  if (at == std::string_view::npos || !ReadLength(file, at, formatLength)) return false;
  at += 4;
  size_t available = file.size() - at;
  if (formatLength > available) return false;
  WaveFormat& f = out.format;
  f.recordLength = static_cast<int>(std::min<uint32_t>(formatLength, kWaveFormatCapacity));
  std::memcpy(f.record, file.data() + at, f.recordLength);
  // The fields come from the zero-padded copy, so a format chunk of only 14 bytes gives 0 bits per
  // sample instead of bytes of the next chunk.
  f.formatTag = Le16(f.record);
  f.channels = Le16(f.record + 2);
  f.samplesPerSecond = Le32(f.record + 4);
  f.bytesPerSecond = Le32(f.record + 8);
  f.blockAlign = Le16(f.record + 12);
  f.bitsPerSample = Le16(f.record + 14);
  // The declared length is skipped, not the truncated one, so the search for "data" starts after
  // the whole format chunk.
  at += formatLength;
  at = SkipPast(file, at, "data");
  uint32_t dataLength = 0;
  if (at == std::string_view::npos || !ReadLength(file, at, dataLength)) return false;
  out.dataOffset = at + 4;
  // A cut-off file is still accepted: 1000 bytes declared with 600 present gives 600.
  out.dataLength = std::min<size_t>(dataLength, file.size() - out.dataOffset);
  return true;
}

std::string BuildRiffWave(const ParsedWave& wave, std::string_view file) {
  const uint32_t formatLength = static_cast<uint32_t>(wave.format.recordLength);
  const uint32_t dataLength = static_cast<uint32_t>(wave.dataLength);
  std::string riff = "RIFF";
  // The size counts everything after itself, pad bytes included: a 16-byte format and 5 data bytes
  // give 4 + 8 + 16 + 0 + 8 + 5 + 1 = 42.
  PutLe32(riff, 4 + 8 + formatLength + (formatLength & 1) + 8 + dataLength + (dataLength & 1));
  riff += "WAVEfmt ";
  PutLe32(riff, formatLength);
  riff.append(reinterpret_cast<const char*>(wave.format.record), formatLength);
  if (formatLength & 1) riff.push_back('\0');
  riff += "data";
  PutLe32(riff, dataLength);
  // The offset refers to the bytes ParseWave was given, so file must be that same buffer.
  riff.append(file.substr(wave.dataOffset, wave.dataLength));
  if (dataLength & 1) riff.push_back('\0');
  return riff;
}

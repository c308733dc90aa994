// The Standard MIDI File check: chunks, events and the tempo map.
#include "audio/midi_file.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int64_t kMaxTick = INT32_MAX;
constexpr uint32_t kDefaultTempoUs = 500000;  // microseconds per quarter note until a tempo event says otherwise

struct TempoChange {
  int64_t tick;
  uint32_t usPerQuarter;
};

uint32_t ByteAt(std::string_view b, size_t at) { return static_cast<uint8_t>(b[at]); }

uint32_t Be32(std::string_view b, size_t at) {
  return ByteAt(b, at) << 24 | ByteAt(b, at + 1) << 16 | ByteAt(b, at + 2) << 8 | ByteAt(b, at + 3);
}

uint32_t Le32(std::string_view b, size_t at) {
  return ByteAt(b, at) | ByteAt(b, at + 1) << 8 | ByteAt(b, at + 2) << 16 | ByteAt(b, at + 3) << 24;
}

uint16_t Be16(std::string_view b, size_t at) { return static_cast<uint16_t>(ByteAt(b, at) << 8 | ByteAt(b, at + 1)); }

// The payload of the "data" chunk of a RIFF "RMID" file; the bytes unchanged when they are not one.
bool UnwrapRiff(std::string_view bytes, std::string_view& smf) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "RMID") {
    smf = bytes;
    return true;
  }
  size_t pos = 12;
  // A chunk of odd length is padded to an even one; the padding of the last may be missing.
  while (pos + 8 <= bytes.size()) {
    const uint32_t length = Le32(bytes, pos + 4);
    if (length > bytes.size() - pos - 8) return false;
    if (bytes.substr(pos, 4) == "data") {
      smf = bytes.substr(pos + 8, length);
      return true;
    }
    pos += 8 + length + (length & 1);
  }
  return false;
}

// Reads a track's events from `track`; false at the first fault.
class TrackReader {
public:
  TrackReader(std::string_view track, std::vector<TempoChange>& tempos) : t(track), tempos(tempos) {}

  bool Read(int64_t& endTick) {
    int64_t tick = 0;
    uint8_t running = 0;
    while (pos < t.size()) {
      uint32_t delta;
      if (!Number(delta)) return false;
      tick += delta;
      if (tick > kMaxTick || pos >= t.size()) return false;
      uint8_t status = Byte(pos);
      if (status & 0x80) {
        ++pos;
      } else if (running == 0) {
        return false;
      } else {
        status = running;
      }
      bool ended = false;
      if (status < 0xF0) {
        running = status;
        if (!ChannelData(status)) return false;
      } else if (status == 0xF0 || status == 0xF7) {
        uint32_t length;
        if (!Number(length) || !Skip(length)) return false;
      } else if (status == 0xFF) {
        if (!Meta(tick, ended)) return false;
      } else {
        return false;  // system common and real-time messages have no place in a file
      }
      if (ended) break;
    }
    endTick = tick;
    return true;
  }

private:
  uint8_t Byte(size_t at) const { return static_cast<uint8_t>(t[at]); }

  // A variable-length quantity: at most four bytes of seven bits.
  bool Number(uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      if (pos >= t.size()) return false;
      const uint8_t b = Byte(pos++);
      value = value << 7 | (b & 0x7F);
      if (!(b & 0x80)) return true;
    }
    return false;
  }

  bool Skip(uint32_t length) {
    if (length > t.size() - pos) return false;
    pos += length;
    return true;
  }

  bool ChannelData(uint8_t status) {
    const int count = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
    if (static_cast<size_t>(count) > t.size() - pos) return false;
    for (int i = 0; i < count; ++i) {
      if (Byte(pos++) & 0x80) return false;
    }
    return true;
  }

  bool Meta(int64_t tick, bool& ended) {
    if (pos >= t.size()) return false;
    const uint8_t type = Byte(pos++);
    uint32_t length;
    if (!Number(length) || length > t.size() - pos) return false;
    if (type == 0x51) {
      if (length != 3) return false;
      const uint32_t us = ByteAt(t, pos) << 16 | ByteAt(t, pos + 1) << 8 | ByteAt(t, pos + 2);
      if (us == 0) return false;
      tempos.push_back({tick, us});
    }
    pos += length;
    ended = type == 0x2F;
    return true;
  }

  std::string_view t;
  std::vector<TempoChange>& tempos;
  size_t pos = 0;
};

int64_t TicksToUs(int64_t endTick, std::vector<TempoChange>& tempos, int ticksPerQuarter) {
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
  // Microseconds times ticksPerQuarter, summed exactly; one division at the end.
  int64_t scaled = 0;
  int64_t tick = 0;
  uint32_t tempo = kDefaultTempoUs;
  for (const TempoChange& change : tempos) {
    if (change.tick >= endTick) break;
    scaled += (change.tick - tick) * tempo;
    tick = change.tick;
    tempo = change.usPerQuarter;
  }
  scaled += (endTick - tick) * tempo;
  return scaled / ticksPerQuarter;
}

}  // namespace

bool ReadMidiFile(std::string_view bytes, MidiFileInfo& info) {
  info = MidiFileInfo{};
  std::string_view smf;
  if (!UnwrapRiff(bytes, smf)) return false;
  if (smf.size() < 14 || smf.substr(0, 4) != "MThd") return false;
  const uint32_t headerLength = Be32(smf, 4);
  if (headerLength < 6 || headerLength > smf.size() - 8) return false;
  info.smf = smf;
  info.format = Be16(smf, 8);
  info.trackCount = Be16(smf, 10);
  const uint16_t division = Be16(smf, 12);
  if (info.format > 2 || info.trackCount == 0 || division == 0 || (division & 0x8000)) return false;
  info.ticksPerQuarter = division;
  std::vector<TempoChange> tempos;
  size_t pos = 8 + headerLength;
  int found = 0;
  while (found < info.trackCount) {
    if (smf.size() - pos < 8) return false;
    const uint32_t length = Be32(smf, pos + 4);
    if (length > smf.size() - pos - 8) return false;
    // Chunks of other kinds are skipped, as the format asks of readers.
    if (smf.substr(pos, 4) == "MTrk") {
      int64_t endTick = 0;
      if (!TrackReader(smf.substr(pos + 8, length), tempos).Read(endTick)) return false;
      info.endTick = std::max(info.endTick, endTick);
      ++found;
    }
    pos += 8 + length;
  }
  info.lengthUs = TicksToUs(info.endTick, tempos, info.ticksPerQuarter);
  return true;
}

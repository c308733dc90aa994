// RIFF wave files as the mixing channels read them: a search for the format chunk, then for the data chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kWaveFormatCapacity = 146;  // longer format chunks are truncated to this

struct WaveFormat {
  uint16_t formatTag = 0;  // 1 is integer PCM
  uint16_t channels = 0;
  uint32_t samplesPerSecond = 0;
  uint32_t bytesPerSecond = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  unsigned char record[kWaveFormatCapacity] = {};  // the chunk's bytes as stored, zero-padded
  int recordLength = 0;
};

struct ParsedWave {
  WaveFormat format;
  size_t dataOffset = 0;
  size_t dataLength = 0;  // what the file holds of the declared data length
};

// False when no format chunk or no data chunk is found before the end of the bytes.
bool ParseWave(std::string_view file, ParsedWave& out);
// A minimal RIFF file of the parsed format and data, for a codec library to decode.
std::string BuildRiffWave(const ParsedWave& wave, std::string_view file);

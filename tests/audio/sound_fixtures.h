// Sound fixtures made in the test: wave files byte by byte, Ogg Vorbis through the encoder library, and an
// in-process headless sound system on the virtual clock inside a game folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/game_fixture.h"

struct WaveSpec {
  uint16_t formatTag = 1;
  uint16_t channels = 2;
  uint32_t rate = 44100;
  uint16_t bits = 16;
  std::string data;           // the data chunk's bytes
  std::string beforeFormat;   // whole chunks placed between "WAVE" and "fmt "
  std::string formatExtra;    // bytes appended to the 16-byte format record
  bool withData = true;
  int64_t declaredDataLength = -1;  // -1: the real length
};

std::string WaveBytes(const WaveSpec& spec);
std::string Le16(uint16_t v);
std::string Le32(uint32_t v);
// Interleaved 16-bit samples as little-endian bytes.
std::string Pcm16(const std::vector<int16_t>& samples);
// A whole RIFF chunk.
std::string Chunk(const std::string& tag, const std::string& payload);
// Ogg Vorbis of the samples (interleaved, `channels` per frame), quality 0.4.
std::string EncodeOgg(int channels, int rate, const std::vector<int16_t>& samples);
// A 16-bit stereo 44.1 kHz wave of `frames` frames of a constant value.
std::string ConstantWave(int frames, int16_t value);

// The gain of an attenuation as the volume scale defines it: -25 × a hundredths of a decibel, in Q15.
int32_t ExpectedGain(int attenuation);

// A game folder that is the current directory, with the sound system headless on the virtual clock; everything
// is stopped again at the end. Script errors are thrown as ScriptError.
class SoundTestEnvironment {
public:
  SoundTestEnvironment();
  ~SoundTestEnvironment();
  GameFolder folder;
  // Lets virtual time pass as the message pump does.
  void Advance(uint32_t ms);

private:
  std::string previousDir;
};

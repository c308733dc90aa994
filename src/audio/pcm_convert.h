// Conversion of decoded sound into the mixer's format (44,100 Hz, interleaved 16-bit stereo) and the volume table.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr int kMixRate = 44100;

// Linear-interpolating rate converter that keeps its place across blocks of a stream.
struct Resampler {
  int32_t sourceRate = kMixRate;
  uint64_t step = 1ull << 32;   // source frames per output frame, 32.32 fixed point
  uint64_t phase = 1ull << 32;  // position in [previous frame, block...], 32.32 fixed point
  int16_t previous[2] = {0, 0};
};

void StartResampler(Resampler& r, int32_t sourceRate);
// Appends to out the mixer-format frames made from `frames` interleaved 16-bit frames of `channels` channels
// (mono is doubled, channels after the second are dropped).
void ConvertFrames(Resampler& r, const int16_t* in, int frames, int channels, std::vector<int16_t>& out);

// The end of the sound: the frames that fall after its last source frame hold that frame's value.
void FlushResampler(Resampler& r, std::vector<int16_t>& out);

// Integer PCM wave data of 8 (unsigned), 16, 24 or 32 bits to 16-bit samples; false for other widths.
bool WidenPcm(std::string_view data, int bitsPerSample, std::vector<int16_t>& out);

// The Q15 gain of an attenuation: 0 is unity (32768), each step is a quarter decibel, 100 and above is silence.
int32_t GainForAttenuation(int32_t attenuation);

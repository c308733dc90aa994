// Sample-format widening, rate conversion and the attenuation-to-gain table.
#include "audio/pcm_convert.h"

#include <array>
#include <cmath>

namespace {

// Attenuation a is -25 × a hundredths of a decibel: amplitude 10^(-a/80).
const std::array<int32_t, 101> kGainTable = [] {
  std::array<int32_t, 101> table{};
  for (int a = 0; a < 100; ++a) table[a] = static_cast<int32_t>(std::lround(32768.0 * std::pow(10.0, -a / 80.0)));
  // The formula would still give about 1843 here; the last step is forced to true silence. For
  // comparison, attenuation 80 gives 3277, a tenth of unity.
  table[100] = 0;
  return table;
}();

inline void StereoFrame(const int16_t* in, int channels, int16_t& left, int16_t& right) {
  left = in[0];
  right = channels >= 2 ? in[1] : in[0];
}

}  // namespace

int32_t GainForAttenuation(int32_t attenuation) {
  if (attenuation <= 0) return kGainTable[0];
  if (attenuation >= 100) return 0;
  return kGainTable[attenuation];
}

void StartResampler(Resampler& r, int32_t sourceRate) {
  r.sourceRate = sourceRate > 0 ? sourceRate : kMixRate;
  // A 22,050 Hz source gives a step of one half, so each source frame yields two output frames.
  r.step = (static_cast<uint64_t>(r.sourceRate) << 32) / kMixRate;
  // Position 1 is the first frame of the first block; starting at 0 would blend in the zeros held
  // in previous.
  r.phase = 1ull << 32;
  r.previous[0] = r.previous[1] = 0;
}

void ConvertFrames(Resampler& r, const int16_t* in, int frames, int channels, std::vector<int16_t>& out) {
  if (frames <= 0 || channels <= 0) return;
  // At the mixer's own rate the frames are copied and the converter's position is left alone.
  if (r.sourceRate == kMixRate) {
    size_t base = out.size();
    out.resize(base + 2 * static_cast<size_t>(frames));
    int16_t* o = out.data() + base;
    for (int i = 0; i < frames; ++i, in += channels, o += 2) StereoFrame(in, channels, o[0], o[1]);
    return;
  }
  // Position 0 is the last frame of the previous block, position k the block's frame k - 1.
  auto frameAt = [&](uint64_t index, int side) -> int32_t {
    if (index == 0) return r.previous[side];
    const int16_t* f = in + (index - 1) * channels;
    return side == 0 || channels < 2 ? f[0] : f[1];
  };
  const uint64_t limit = static_cast<uint64_t>(frames);
  // Stops before the block's last frame, because interpolating there needs a frame of the next
  // block. Four frames at 22,050 Hz give outputs at positions 1.0 to 3.5, six frames in all.
  while ((r.phase >> 32) < limit) {
    uint64_t index = r.phase >> 32;
    int64_t fraction = static_cast<int64_t>((r.phase & 0xFFFFFFFFu) >> 16);  // 16-bit fraction
    for (int side = 0; side < 2; ++side) {
      int32_t a = frameAt(index, side), b = frameAt(index + 1, side);
      // The difference can reach 65535 and so can the fraction, so the product needs the 64 bits
      // that fraction brings.
      out.push_back(static_cast<int16_t>(a + (((b - a) * fraction) >> 16)));
    }
    r.phase += r.step;
  }
  // The loop left phase at limit or beyond, so this cannot go below zero. The block's last frame
  // becomes position 0 of the next block; in the example above 4.0 becomes 0.0.
  r.phase -= limit << 32;
  StereoFrame(in + (limit - 1) * channels, channels, r.previous[0], r.previous[1]);
}

void FlushResampler(Resampler& r, std::vector<int16_t>& out) {
  if (r.sourceRate == kMixRate) return;
  // Gives what ConvertFrames held back: in the same example two frames, at 0.0 and 0.5, making
  // eight from four. A converter that was never fed stands at position 1 and adds nothing.
  while ((r.phase >> 32) == 0) {
    out.push_back(r.previous[0]);
    out.push_back(r.previous[1]);
    r.phase += r.step;
  }
}

bool WidenPcm(std::string_view data, int bitsPerSample, std::vector<int16_t>& out) {
  const auto* b = reinterpret_cast<const unsigned char*>(data.data());
  const size_t bytes = (bitsPerSample + 7) / 8;
  // Also keeps a width of zero from reaching the division below.
  if (bitsPerSample != 8 && bitsPerSample != 16 && bitsPerSample != 24 && bitsPerSample != 32) return false;
  const size_t count = data.size() / bytes;
  // Replaces what out held, unlike ConvertFrames, which appends. Bytes left over after the last
  // whole sample are dropped.
  out.resize(count);
  for (size_t i = 0; i < count; ++i, b += bytes) {
    // Little-endian samples; the top 16 bits are kept.
    switch (bytes) {
      // Unsigned bytes are centred on 128: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
      case 1: out[i] = static_cast<int16_t>((b[0] - 128) * 256); break;
      case 2: out[i] = static_cast<int16_t>(b[0] | (b[1] << 8)); break;
      default: out[i] = static_cast<int16_t>(b[bytes - 2] | (b[bytes - 1] << 8)); break;
    }
  }
  return true;
}

// Fuzz target: the mixing channels' wave parser, and the conversion of what it finds into mixer frames.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "audio/pcm_convert.h"
#include "audio/wave_file.h"

// Parses the input as a wave file and traps when the data range runs past the input, or when a
// RIFF file rebuilt from the result parses to another data length. PCM input within the accepted
// ranges then goes through widening, resampling and the final flush.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view file(reinterpret_cast<const char*>(data), size);
  ParsedWave wave;
  if (!ParseWave(file, wave)) return 0;
  if (wave.dataOffset + wave.dataLength > file.size()) __builtin_trap();
  std::string riff = BuildRiffWave(wave, file);
  ParsedWave again;
  if (!ParseWave(riff, again) || again.dataLength != wave.dataLength) __builtin_trap();
  const WaveFormat& f = wave.format;
  // A channel count of zero must be turned away here, because the sample count is divided by it
  // below.
  if (f.formatTag != 1 || f.channels < 1 || f.channels > 8 || f.samplesPerSecond < 1000 ||
      f.samplesPerSecond > 384000) {
    return 0;
  }
  std::vector<int16_t> samples;
  if (!WidenPcm(file.substr(wave.dataOffset, wave.dataLength), f.bitsPerSample, samples)) return 0;
  const int frames = static_cast<int>(samples.size() / f.channels);
  if (frames == 0) return 0;
  std::vector<int16_t> out;
  Resampler r;
  StartResampler(r, static_cast<int32_t>(f.samplesPerSecond));
  ConvertFrames(r, samples.data(), frames, f.channels, out);
  FlushResampler(r, out);
  return 0;
}

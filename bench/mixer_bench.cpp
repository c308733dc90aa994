// CPU time of the mixer: one second of output with all 52 channels playing, against one second of real time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <vector>

#include "audio/mix_channels.h"
#include "audio/pcm_convert.h"

namespace {

constexpr int kSecondFrames = kMixRate;
constexpr int kDeviceBlock = 1024;  // what the device asks for per callback

// Every channel gets a distinct looping sound of a few seconds, at a volume that is neither unity nor silence.
void FillAllChannels() {
  for (int ch = 0; ch < kMixChannelCount; ++ch) {
    std::vector<int16_t> samples(2 * static_cast<size_t>(kMixRate) * (2 + ch % 3));
    uint32_t x = 12345u + ch;
    for (int16_t& s : samples) {
      x = x * 1664525u + 1013904223u;
      s = static_cast<int16_t>(x >> 16);
    }
    std::lock_guard<std::mutex> guard(mixChannels.lock);
    mixChannels.buffers[ch].swap(samples);
    mixChannels.loaded[ch] = mixChannels.playing[ch] = mixChannels.looping[ch] = true;
    mixChannels.bufferRunning[ch] = mixChannels.bufferLooping[ch] = true;
    mixChannels.position[ch] = 0;
    mixChannels.gain[ch] = GainForAttenuation(10 + ch % 30);
  }
  mixChannels.initialised = true;
}

void BM_MixOneSecondOf52Channels(benchmark::State& state) {
  FillAllChannels();
  std::vector<int16_t> out(2 * kDeviceBlock);
  const std::clock_t cpuStart = std::clock();
  for (auto _ : state) {
    for (int done = 0; done < kSecondFrames; done += kDeviceBlock) {
      MixSound(out.data(), std::min(kDeviceBlock, kSecondFrames - done));
    }
    benchmark::DoNotOptimize(out.data());
  }
  // CPU seconds per second of sound: the share of one core that real-time playback takes.
  const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  state.counters["fraction_of_real_time"] = cpuSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MixOneSecondOf52Channels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// CPU time of MIDI music: a dense General MIDI arrangement rendered by the synthesizer through the mixer, as
// seconds of music per second of CPU (real-time playback needs 1; the rest is room to spare).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

#include "audio/midi_player.h"
#include "audio/mix_channels.h"
#include "audio/pcm_convert.h"
#include "platform/clock.h"
#include "platform/midi_synth.h"

namespace {

constexpr int kDeviceBlock = 1024;
constexpr int kSecondsPerIteration = 10;
constexpr int kTicksPerQuarter = 480;

std::string Be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string Number(uint32_t v) {
  std::string out(1, static_cast<char>(v & 0x7F));
  while (v >>= 7) out.insert(out.begin(), static_cast<char>(0x80 | (v & 0x7F)));
  return out;
}

struct Event {
  uint32_t tick;
  std::string bytes;
};

std::string Message(int status, int a, int b = -1) {
  std::string m{static_cast<char>(status), static_cast<char>(a)};
  if (b >= 0) m.push_back(static_cast<char>(b));
  return m;
}

void Note(std::vector<Event>& events, int channel, int key, uint32_t at, uint32_t length, int velocity) {
  events.push_back({at, Message(0x90 | channel, key, velocity)});
  events.push_back({at + length, Message(0x80 | channel, key, 64)});
}

// One minute at 120 beats a minute: piano chords each beat, a bass line, an eighth-note melody and a drum kit
// on every eighth (the density of a typical game score); dense adds sustained strings and brass chords.
std::string Arrangement(bool dense) {
  std::vector<Event> events;
  const int programs[] = {48, 0, 61, 33, 73};
  for (int channel = 0; channel < 5; ++channel) events.push_back({0, Message(0xC0 | channel, programs[channel])});
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {62, 65, 69}, {55, 59, 62}};
  const uint32_t beat = kTicksPerQuarter, eighth = beat / 2;
  for (uint32_t b = 0; b < 120; ++b) {
    const int* chord = chords[(b / 4) % 4];
    for (int i = 0; i < 3; ++i) {
      Note(events, 1, chord[i] + 12, b * beat, eighth, 80);
      if (!dense) continue;
      Note(events, 0, chord[i], b * beat, beat, 70);
      Note(events, 2, chord[i] - 12, b * beat, eighth, 60);
    }
    Note(events, 3, chord[0] - 24, b * beat, beat, 90);
    for (uint32_t e = 0; e < 2; ++e) {
      const uint32_t at = b * beat + e * eighth;
      Note(events, 4, 72 + static_cast<int>((b * 2 + e) * 5 % 12), at, eighth, 85);
      Note(events, 9, 42, at, eighth / 2, 70);
      Note(events, 9, e == 0 ? 36 : 38, at, eighth / 2, 100);
    }
  }
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.tick < b.tick; });
  std::string track;
  uint32_t now = 0;
  for (const Event& e : events) {
    track += Number(e.tick - now) + e.bytes;
    now = e.tick;
  }
  track += Number(beat) + std::string("\xFF\x2F\x00", 3);
  return "MThd" + Be32(6) + std::string("\0\0\0\1", 4) + static_cast<char>(kTicksPerQuarter >> 8) +
         static_cast<char>(kTicksPerQuarter & 0xFF) + "MTrk" + Be32(static_cast<uint32_t>(track.size())) + track;
}

void BM_RenderGeneralMidiArrangement(benchmark::State& state) {
  UseVirtualClock(true);  // the mixer without a device: only the benchmark pulls it
  InitMixer();
  char path[] = "/tmp/quorin-bench-XXXXXX.mid";
  const int fd = mkstemps(path, 4);
  const std::string smf = Arrangement(state.range(0) != 0);
  if (fd < 0 || write(fd, smf.data(), smf.size()) != static_cast<ssize_t>(smf.size())) {
    state.SkipWithError("cannot write the MIDI file");
    return;
  }
  close(fd);
  OpenMidiDevice(path, 1);
  std::remove(path);
  if (!midiDevice.open) {
    state.SkipWithError("the synthesizer or its SoundFont cannot be loaded");
    return;
  }
  std::vector<int16_t> out(2 * kDeviceBlock);
  const int frames = kSecondsPerIteration * kMixRate;
  const std::clock_t cpuStart = std::clock();
  int64_t voiceSum = 0, blocks = 0;
  for (auto _ : state) {
    for (int done = 0; done < frames; done += kDeviceBlock) {
      MixSound(out.data(), std::min(kDeviceBlock, frames - done));
      MidiLoopTick();  // the minute of music starts again, as the 30 ms tick would do
      voiceSum += ActiveMidiVoices(midiDevice.synth);
      ++blocks;
    }
    benchmark::DoNotOptimize(out.data());
  }
  const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  state.counters["music_s_per_cpu_s"] = kSecondsPerIteration * static_cast<double>(state.iterations()) / cpuSeconds;
  state.counters["voices"] = static_cast<double>(voiceSum) / static_cast<double>(blocks);
  CloseMidiDevice();
  ShutdownMidi();
}
BENCHMARK(BM_RenderGeneralMidiArrangement)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

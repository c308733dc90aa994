// The mixing channels on generated samples: exact sums, volumes, conversion, ends and loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/mix_channels.h"
#include "audio/sound_system.h"
#include "sound_fixtures.h"

namespace {

// Loads short generated waves into mixing channels, mixes an exact number of frames and compares
// the samples with values worked out here. Output is interleaved stereo, so frame k is at indexes
// 2k and 2k + 1. The channels and sound settings are global, so each test first makes its own
// SoundTestEnvironment. The usual order is load, start, set the volume, mix: starting a channel
// sets its volume from its category and would undo a volume set earlier.
std::vector<int16_t> Mix(int frames) {
  std::vector<int16_t> out(2 * static_cast<size_t>(frames));
  MixSound(out.data(), frames);
  return out;
}

int16_t Clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

// Arithmetic shift of a negative product rounds toward minus infinity.
int32_t Scaled(int32_t sample, int32_t gain) {
  // With a gain of 16384, -7 gives -3.5 and must become -4; a plain cast would cut it to -3.
  return static_cast<int32_t>(std::floor(static_cast<double>(sample) * gain / 32768.0));
}

// A failed assertion here returns only from this helper, and the calling test runs on.
void Load(SoundTestEnvironment& env, int ch, const std::string& name, const std::string& bytes) {
  env.folder.WriteFile(name, bytes);
  ASSERT_TRUE(LoadChannel(ch, name)) << name;
}

TEST(Mixer, SumsChannelsAtTheirVolumesAndClamps) {
  SoundTestEnvironment env;
  // At full volume the third pair sums to 65534 and must clamp to 32767, while the fifth cancels
  // to 0.
  const std::vector<int16_t> a = {1000, -1000, 32767, -32768, 12345, -7, 30000, 20000};
  const std::vector<int16_t> b = {-300, 5, 32767, -32768, -12345, 8, 30000, -20000};
  WaveSpec sa, sb;
  sa.data = Pcm16(a);
  sb.data = Pcm16(b);
  Load(env, 3, "a.wav", WaveBytes(sa));
  Load(env, 4, "b.wav", WaveBytes(sb));
  StartChannel(3, false);
  StartChannel(4, false);
  const int attenuations[][2] = {{0, 0}, {0, 37}, {12, 100}, {100, 100}};
  for (const auto& at : attenuations) {
    // Both sounds are one-shot and four frames long: reload and restart for each pair of volumes.
    Load(env, 3, "a.wav", WaveBytes(sa));
    Load(env, 4, "b.wav", WaveBytes(sb));
    StartChannel(3, false);
    StartChannel(4, false);
    SetChannelVolume(3, at[0]);
    SetChannelVolume(4, at[1]);
    std::vector<int16_t> out = Mix(4);
    for (size_t i = 0; i < a.size(); ++i) {
      // Each sample is scaled and rounded down on its own before the addition; only the sum is
      // clamped. Rounding the sum instead could differ by one.
      int64_t sum = Scaled(a[i], ExpectedGain(at[0])) + Scaled(b[i], ExpectedGain(at[1]));
      EXPECT_EQ(out[i], Clamp16(sum)) << "sample " << i << " attenuations " << at[0] << "," << at[1];
    }
  }
}

TEST(Mixer, VolumeOutsideTheScaleIsClampedToIt) {
  SoundTestEnvironment env;
  // A sample of 20000 leaves room up to 32767, so a gain above full would show in the output
  // instead of being hidden by the clamp.
  Load(env, 5, "c.wav", ConstantWave(8, 20000));
  StartChannel(5, true);
  SetChannelVolume(5, -50);  // chvol 150: louder than full is full
  EXPECT_EQ(Mix(1)[0], 20000);
  SetChannelVolume(5, 250);  // chvol -150: silence
  EXPECT_EQ(Mix(1)[0], 0);
}

// Fields of spec that a case leaves alone keep the WaveSpec defaults, and data holds raw bytes in
// the layout those fields describe.
struct ConversionCase {
  const char* name;
  WaveSpec spec;
  std::vector<int16_t> expected;  // stereo output frames
};

std::vector<ConversionCase> ConversionCases() {
  ConversionCase mono{"mono is doubled", {}, {}};
  mono.spec.channels = 1;
  mono.spec.data = Pcm16({100, -200, 300});
  mono.expected = {100, 100, -200, -200, 300, 300};
  ConversionCase eight{"8-bit samples are widened", {}, {}};
  eight.spec.channels = 1;
  eight.spec.bits = 8;
  // 8-bit samples are unsigned around 0x80: 0x40 is 64 - 128 = -64, widened to -16384. The bytes
  // are listed one by one because a string literal would end at the zero byte.
  eight.spec.data = std::string{'\x80', '\xff', '\x00', '\x40'};
  eight.expected = {0, 0, 127 * 256, 127 * 256, -128 * 256, -128 * 256, -64 * 256, -64 * 256};
  ConversionCase deep{"24-bit samples keep their top 16 bits", {}, {}};
  deep.spec.bits = 24;
  // One stereo frame, low byte first: 11 34 12 is 0x123411 and keeps 0x1234; 22 FE FF is 0xFFFE22
  // and keeps 0xFFFE, which is -2.
  deep.spec.data = std::string{'\x11', '\x34', '\x12', '\x22', '\xfe', '\xff'};
  deep.expected = {0x1234, -2};
  ConversionCase half{"22,050 Hz is interpolated to twice as many frames", {}, {}};
  half.spec.rate = 22050;
  half.spec.channels = 1;
  half.spec.data = Pcm16({0, 1000, -1000, 3});
  // Output frame k lies at source position k / 2: halfway frames are the floor of the midpoint.
  const double src[] = {0, 1000, -1000, 3};
  for (int k = 0; k < 8; ++k) {
    // The frame after the last source frame holds its value.
    double next = k / 2 + 1 < 4 ? src[k / 2 + 1] : src[3];
    // For k = 5 the step from -1000 to 3 is 1003, half of it floors to 501, and the frame is -499.
    double v = (k % 2 == 0) ? src[k / 2] : src[k / 2] + std::floor((next - src[k / 2]) / 2);
    half.expected.push_back(static_cast<int16_t>(v));
    half.expected.push_back(static_cast<int16_t>(v));
  }
  return {mono, eight, deep, half};
}

TEST(Mixer, ConvertsWaveFormatsToStereoAtTheMixRate) {
  SoundTestEnvironment env;
  for (const ConversionCase& c : ConversionCases()) {
    Load(env, 7, "conv.wav", WaveBytes(c.spec));
    StartChannel(7, false);
    SetChannelVolume(7, 0);
    const int frames = static_cast<int>(c.expected.size() / 2);
    std::vector<int16_t> out = Mix(frames + 2);
    std::vector<int16_t> expected = c.expected;
    expected.resize(out.size(), 0);  // silence once the sound has ended
    EXPECT_EQ(out, expected) << c.name;
  }
}

TEST(Mixer, OneShotChannelEndsAndIsReleasedByTheTest) {
  SoundTestEnvironment env;
  Load(env, 2, "e.wav", ConstantWave(100, 1000));
  StartChannel(2, false);
  Mix(99);
  EXPECT_TRUE(IsChannelPlaying(2));
  // These are the 100th and 101st frames, so the sound ends inside this call.
  std::vector<int16_t> out = Mix(2);
  EXPECT_EQ(out[0], Scaled(1000, ExpectedGain(0)));
  EXPECT_EQ(out[2], 0);  // the 101st frame is silent
  EXPECT_FALSE(IsChannelPlaying(2));
  EXPECT_FALSE(mixChannels.loaded[2]);
  // Asking again once the channel is unloaded must give the same answer.
  EXPECT_FALSE(IsChannelPlaying(2));
}

TEST(Mixer, LoopingChannelWrapsAndNeverReportsPlaying) {
  SoundTestEnvironment env;
  WaveSpec spec;
  spec.data = Pcm16({1, 1, 2, 2, 3, 3});
  Load(env, 6, "l.wav", WaveBytes(spec));
  StartChannel(6, true);
  SetChannelVolume(6, 0);
  std::vector<int16_t> out = Mix(7);
  std::vector<int16_t> expected = {1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 1, 1};
  EXPECT_EQ(out, expected);
  // A false result does not mean silence for a looping channel; the loaded flag shows that it is
  // still in use.
  EXPECT_FALSE(IsChannelPlaying(6));
  EXPECT_TRUE(mixChannels.loaded[6]);
}

TEST(Mixer, StartingAPlayingChannelAgainContinuesFromItsPosition) {
  SoundTestEnvironment env;
  WaveSpec spec;
  spec.data = Pcm16({1, 1, 2, 2, 3, 3, 4, 4});
  Load(env, 8, "p.wav", WaveBytes(spec));
  StartChannel(8, false);
  SetChannelVolume(8, 0);
  Mix(2);
  StartChannel(8, false);
  // The second start applied the category volume again, so full volume is set once more.
  SetChannelVolume(8, 0);
  EXPECT_EQ(Mix(2), (std::vector<int16_t>{3, 3, 4, 4}));
}

TEST(Mixer, LoopPartFollowsTheIntroductionWithoutAGap) {
  SoundTestEnvironment env;
  WaveSpec intro, loop;
  intro.data = Pcm16({10, 10, 20, 20, 30, 30});
  loop.data = Pcm16({-1, -1, -2, -2});
  env.folder.WriteFile("intro.wav", WaveBytes(intro));
  env.folder.WriteFile("loop.wav", WaveBytes(loop));
  PlayLoopMusic("intro.wav", "loop.wav");
  // The three introduction frames and three rounds of the two-frame loop come from one call, so
  // the change of sound has to happen in the middle of a buffer.
  EXPECT_EQ(Mix(9), (std::vector<int16_t>{10, 10, 20, 20, 30, 30, -1, -1, -2, -2, -1, -1, -2, -2, -1, -1, -2, -2}));
  StopLoopMusic();
  // With ducking on, the introduction just ends.
  soundSystem.duckingEnabled = 1;
  PlayLoopMusic("intro.wav", "loop.wav");
  // If the loop part followed here, the last two frames would hold -1 and -2.
  EXPECT_EQ(Mix(5), (std::vector<int16_t>{10, 10, 20, 20, 30, 30, 0, 0, 0, 0}));
}

TEST(Mixer, StartingAnEmptyChannelEndsAtOnce) {
  SoundTestEnvironment env;
  // Makes sure that nothing is loaded in the channel before it is started.
  StopChannel(0);
  StartChannel(0, false);
  EXPECT_FALSE(IsChannelPlaying(0));
}

TEST(Mixer, StartAppliesTheCategoryVolume) {
  SoundTestEnvironment env;
  soundSystem.voiceAttenuation = 20;
  soundSystem.seAttenuation = 40;
  Load(env, 0, "v.wav", ConstantWave(4, 10000));
  Load(env, 1, "s.wav", ConstantWave(4, 10000));
  // This full volume must not survive the start below: channel 1 has to come out at the effect
  // attenuation of 40, and channel 0 at the voice attenuation of 20.
  SetChannelVolume(1, 0);
  StartChannel(0, false);
  StartChannel(1, false);
  std::vector<int16_t> out = Mix(1);
  EXPECT_EQ(out[0], Clamp16(Scaled(10000, ExpectedGain(20)) + Scaled(10000, ExpectedGain(40))));
}

}  // namespace

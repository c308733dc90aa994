// Ends, loops, fades, ducking and the loop-music hand-over at their times on the virtual clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "app/run_options.h"
#include "audio/mix_channels.h"
#include "audio/sound_thread.h"
#include "audio/voice_shortcut.h"
#include "audio/sound_system.h"
#include "script/input.h"
#include "platform/clock.h"
#include "sound_fixtures.h"

namespace {


std::string WaveOfMs(int ms) { return ConstantWave(ms * 441 / 10, 1000); }

// The longest stretch, in 5 ms steps, over which `playing` was false.
template <typename Playing>
int LongestPauseMs(SoundTestEnvironment& env, int totalMs, Playing playing) {
  int longest = 0, current = 0;
  for (int t = 0; t < totalMs; t += 5) {
    env.Advance(5);
    current = playing() ? 0 : current + 5;
    longest = std::max(longest, current);
  }
  return longest;
}

TEST(SoundTiming, OneShotChannelEndsAfterItsLength) {
  SoundTestEnvironment env;
  env.folder.WriteFile("e.wav", WaveOfMs(100));
  PlayChannel(1, "e.wav", 0);
  env.Advance(99);
  EXPECT_TRUE(IsChannelPlaying(1));
  env.Advance(2);
  EXPECT_FALSE(IsChannelPlaying(1));
}

TEST(SoundTiming, TickReleasesFinishedChannelsWithinThirtyMilliseconds) {
  SoundTestEnvironment env;
  env.folder.WriteFile("e.wav", WaveOfMs(50));
  PlayChannel(2, "e.wav", 0);
  PlayChannel(49, "e.wav", 0);
  env.Advance(50 + 31);
  EXPECT_FALSE(mixChannels.loaded[2]);
  EXPECT_FALSE(mixChannels.playing[2]);
  // The sweep stops at channel 48; channel 49 waits for a query.
  EXPECT_TRUE(mixChannels.playing[49]);
  EXPECT_FALSE(IsChannelPlaying(49));
}

TEST(SoundTiming, LoopingChannelKeepsPlayingAndStopAllStopsOnlyLoops) {
  SoundTestEnvironment env;
  env.folder.WriteFile("l.wav", WaveOfMs(30));
  env.folder.WriteFile("long.wav", WaveOfMs(2000));
  PlayChannel(3, "l.wav", 1);
  PlayChannel(4, "long.wav", 0);
  env.Advance(500);
  EXPECT_TRUE(mixChannels.loaded[3]);
  EXPECT_TRUE(mixChannels.bufferRunning[3]);
  StopAllSound(true);
  EXPECT_FALSE(mixChannels.loaded[3]);
  EXPECT_TRUE(IsChannelPlaying(4));
}

TEST(SoundTiming, ChannelVolumeZeroSilencesUntilTheNextStart) {
  SoundTestEnvironment env;
  soundSystem.seAttenuation = 30;
  env.folder.WriteFile("l.wav", WaveOfMs(30));
  PlayChannel(1, "l.wav", 1);
  SetChannelVolume(1, 100);
  EXPECT_TRUE(mixChannels.bufferRunning[1]);
  EXPECT_EQ(mixChannels.gain[1], 0);
  StartChannel(1, true);
  EXPECT_EQ(mixChannels.gain[1], ExpectedGain(30));
}

TEST(SoundTiming, LoopMusicHandsOverFromIntroductionToLoopPart) {
  SoundTestEnvironment env;
  env.folder.WriteFile("intro.wav", WaveOfMs(100));
  env.folder.WriteFile("loop.wav", WaveOfMs(50));
  PlayLoopMusic("intro.wav", "loop.wav");
  EXPECT_EQ(soundSystem.loopMusicState, 1);
  env.Advance(95);
  EXPECT_EQ(soundSystem.loopMusicState, 1);
  // The thread looks every 5 ms while the introduction plays.
  env.Advance(10);
  EXPECT_EQ(soundSystem.loopMusicState, 2);
  EXPECT_FALSE(mixChannels.loaded[kLoopIntroChannel]);
  env.Advance(500);
  EXPECT_TRUE(mixChannels.bufferRunning[kLoopPartChannel]);
  StopLoopMusic();
  EXPECT_EQ(soundSystem.loopMusicState, 0);
  EXPECT_FALSE(mixChannels.loaded[kLoopPartChannel]);
}

TEST(SoundTiming, LoopMusicStaysOnItsIntroductionWhileDuckingIsOn) {
  SoundTestEnvironment env;
  env.folder.WriteFile("intro.wav", WaveOfMs(100));
  env.folder.WriteFile("loop.wav", WaveOfMs(50));
  soundSystem.duckingEnabled = 1;
  PlayLoopMusic("intro.wav", "loop.wav");
  env.Advance(300);
  EXPECT_EQ(soundSystem.loopMusicState, 1);
  EXPECT_FALSE(mixChannels.bufferRunning[kLoopPartChannel]);
}

TEST(SoundTiming, MusicDucksUnderAVoiceInStepsOfTwoAndComesBack) {
  SoundTestEnvironment env;
  env.folder.WriteFile("voice.wav", WaveOfMs(600));
  soundSystem.duckingEnabled = 1;
  env.Advance(60);  // an idle thread looks again within 50 ms
  PlayChannel(0, "voice.wav", 0);
  int previous = soundSystem.musicAttenuation;
  int32_t reachedHalfAt = -1;
  const uint32_t start = ClockMs();
  for (int i = 0; i < 50; ++i) {
    env.Advance(10);
    int now = soundSystem.musicAttenuation;
    EXPECT_GE(now, previous);
    EXPECT_LE(now - previous, 2);
    if (now == 50 && reachedHalfAt < 0) reachedHalfAt = static_cast<int32_t>(ClockMs() - start);
    previous = now;
  }
  // 25 steps, each more than 8 ms after the last on a 5 ms pass: 10 ms apart.
  EXPECT_GE(reachedHalfAt, 240);
  EXPECT_LE(reachedHalfAt, 260);
  EXPECT_EQ(soundSystem.musicAttenuation, 50);
  env.Advance(100);  // the voice's last 100 ms
  env.Advance(230);
  EXPECT_GT(soundSystem.musicAttenuation, 0);
  env.Advance(60);
  EXPECT_EQ(soundSystem.musicAttenuation, 0);
}

TEST(SoundTiming, MusicFadeOutBlocksForItsTimeAndAnEighthWhileSkipping) {
  SoundTestEnvironment env;
  env.folder.WriteFile("a.wav", WaveOfMs(3000));
  env.folder.WriteFile("b.wav", WaveOfMs(3000));
  env.folder.WriteFile("short.wav", WaveOfMs(100));
  soundSystem.fadeOutMs = 1000;
  const struct {
    const char* old;
    bool skipping;
    int32_t fadeIn;  // of the new music, after the fade-out
    uint32_t low, high;
  } cases[] = {
      {"a.wav", false, 0, 950, 1100},
      {"a.wav", true, 0, 100, 170},
      // Old looping music that ends during its fade-out is not started again (with a fade-in) inside the fade.
      {"short.wav", false, 200, 1150, 1300},
  };
  for (const auto& c : cases) {
    soundSystem.fadeInMs = 0;
    PlayMusic(c.old, 1);
    soundSystem.fadeInMs = c.fadeIn;
    input.skipMode = c.skipping;
    const uint32_t start = ClockMs();
    PlayMusic("b.wav", 1);
    const uint32_t took = ClockMs() - start;
    input.skipMode = false;
    EXPECT_GE(took, c.low) << c.old << " skipping " << c.skipping;
    EXPECT_LE(took, c.high) << c.old << " skipping " << c.skipping;
    EXPECT_EQ(soundSystem.musicAttenuation, 0);
    EXPECT_EQ(soundSystem.musicName, "b.wav");
  }
  soundSystem.fadeInMs = 0;
}

TEST(SoundTiming, MusicFadeInEndsAtTheSetVolume) {
  SoundTestEnvironment env;
  env.folder.WriteFile("a.wav", WaveOfMs(3000));
  soundSystem.musicAttenuation = 20;
  soundSystem.fadeInMs = 400;
  const uint32_t start = ClockMs();
  PlayMusic("a.wav", 0);
  const uint32_t took = ClockMs() - start;
  EXPECT_GE(took, 380u);
  EXPECT_LE(took, 460u);
  EXPECT_EQ(soundSystem.musicAttenuation, 20);
  EXPECT_EQ(mixChannels.music.gain, ExpectedGain(20));
}

TEST(SoundTiming, MusicLoopsOnTheTickAndAOneShotKeepsItsName) {
  SoundTestEnvironment env;
  env.folder.WriteFile("short.wav", WaveOfMs(100));
  PlayMusic("short.wav", 1);
  // The 30 ms tick restarts it: never silent for longer than one tick.
  EXPECT_LE(LongestPauseMs(env, 450, [] { return mixChannels.music.running; }), 35);
  PlayMusic("short.wav", 0);
  env.Advance(150);
  EXPECT_TRUE(IsMusicFinished());
  EXPECT_EQ(soundSystem.musicName, "short.wav");
}

TEST(SoundTiming, LoopingMusicRestartsWithItsFadeInButNoFadeOut) {
  SoundTestEnvironment env;
  env.folder.WriteFile("short.wav", WaveOfMs(100));
  soundSystem.fadeOutMs = 1000;
  soundSystem.fadeInMs = 100;
  PlayMusic("short.wav", 1);
  // Each restart blocks the pump for the fade-in only: the longest single step shows it.
  uint32_t longestStep = 0;
  for (int i = 0; i < 100; ++i) {
    const uint32_t before = ClockMs();
    env.Advance(5);
    longestStep = std::max(longestStep, ClockMs() - before);
  }
  EXPECT_GE(longestStep, 90u);
  EXPECT_LE(longestStep, 200u);
  EXPECT_EQ(soundSystem.fadeOutMs, 1000);
  EXPECT_EQ(soundSystem.musicName, "short.wav");
  soundSystem.fadeOutMs = 0;
}

TEST(SoundTiming, WaveSlotLoopsAndAVoiceStopsOnAClick) {
  SoundTestEnvironment env;
  env.folder.WriteFile("w.wav", WaveOfMs(60));
  PlayWave("w.wav", 1);
  EXPECT_LE(LongestPauseMs(env, 400, IsWavePlaying), 35);
  StopWave();
  PlayWave("w.wav", 0);
  env.Advance(100);
  EXPECT_FALSE(IsWavePlaying());
  soundSystem.waveIsVoice = true;
  PlayWave("w.wav", 0);
  SoundOnClick();
  EXPECT_FALSE(IsWavePlaying());
  EXPECT_TRUE(soundSystem.waveName.empty());
}

}  // namespace

namespace {

// With a device, the device thread pulls the mixer and the sound thread runs on its own, both on real time.
// SDL's dummy driver stands in for a sound card.
TEST(SoundDevice, DeviceAndSoundThreadWorkOnRealTime) {
  SoundTestEnvironment env;
  // Long enough to be still playing after the first pause on a loaded machine.
  env.folder.WriteFile("voice.wav", WaveOfMs(1500));
  ShutdownMixer();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  UseVirtualClock(false);
  ASSERT_TRUE(InitMixer());
  StartSoundThread();
  soundSystem.duckingEnabled = 1;
  PlayChannel(0, "voice.wav", 0);
  // A loaded machine may be slow to run the thread's first passes: wait for the first step, well inside the voice.
  for (int i = 0; i < 80 && soundSystem.musicAttenuation == 0; ++i) usleep(10 * 1000);
  EXPECT_GT(soundSystem.musicAttenuation, 0);
  for (int i = 0; i < 1000 && (soundSystem.musicAttenuation != 0 || mixChannels.playing[0]); ++i) usleep(10 * 1000);
  EXPECT_EQ(soundSystem.musicAttenuation, 0);
  EXPECT_FALSE(IsChannelPlaying(0));
  soundSystem.duckingEnabled = 0;
  ShutdownMixer();
  UseVirtualClock(true);
  InitMixer();
  StartSoundThread();
}

}  // namespace

namespace {

// Runs the loop-music stop (a fade, on the real clock) while another thread samples the mixer under its lock.
template <typename Sample>
void StopLoopMusicWatchingTheMixer(Sample sample) {
  std::atomic<bool> fading{true};
  std::thread watcher([&] {
    while (fading) {
      {
        std::lock_guard<std::mutex> guard(mixChannels.lock);
        sample();
      }
      usleep(1000);
    }
  });
  StopLoopMusic();
  fading = false;
  watcher.join();
}

// A loop-music fade runs on the real clock here, so another thread can watch the mixer while the script thread
// is inside the fade.
TEST(SoundDevice, LoopMusicFadeNeverStartsTheLoopPart) {
  SoundTestEnvironment env;
  env.folder.WriteFile("intro.wav", WaveOfMs(50));
  env.folder.WriteFile("loop.wav", WaveOfMs(1000));
  UseVirtualClock(false);
  PlayLoopMusic("intro.wav", "loop.wav");
  std::atomic<bool> loopPartRan{false};
  soundSystem.fadeOutMs = 600;  // the introduction ends early in the fade
  const uint32_t start = ClockMs();
  StopLoopMusicWatchingTheMixer([&] {
    if (mixChannels.bufferRunning[kLoopPartChannel]) loopPartRan = true;
  });
  const uint32_t took = ClockMs() - start;
  soundSystem.fadeOutMs = 0;
  UseVirtualClock(true);
  EXPECT_GE(took, 300u);  // long enough for the introduction to end inside the fade
  EXPECT_FALSE(loopPartRan);
  EXPECT_FALSE(mixChannels.loaded[kLoopPartChannel]);
}

// The loop part takes over in the mixer at the frame where the introduction ends, a little before the sound
// thread's hand-over records it; a fade-out that starts in between must fade the part that is heard.
TEST(SoundDevice, LoopMusicFadeFadesTheLoopPartOnceItIsHeard) {
  SoundTestEnvironment env;
  env.folder.WriteFile("intro.wav", WaveOfMs(20));
  env.folder.WriteFile("loop.wav", WaveOfMs(2000));
  UseVirtualClock(false);
  PlayLoopMusic("intro.wav", "loop.wav");
  std::vector<int16_t> scratch(2 * 44100 / 10);
  MixSound(scratch.data(), 44100 / 10);  // past the introduction's end, with no hand-over yet
  ASSERT_EQ(soundSystem.loopMusicState, 1);
  ASSERT_TRUE(mixChannels.bufferRunning[kLoopPartChannel]);
  std::atomic<int32_t> quietest{ExpectedGain(0)};
  soundSystem.fadeOutMs = 400;
  StopLoopMusicWatchingTheMixer([&] {
    if (mixChannels.bufferRunning[kLoopPartChannel]) {
      quietest = std::min<int32_t>(quietest, mixChannels.gain[kLoopPartChannel]);
    }
  });
  soundSystem.fadeOutMs = 0;
  UseVirtualClock(true);
  EXPECT_LT(quietest, ExpectedGain(20));
  EXPECT_FALSE(mixChannels.loaded[kLoopPartChannel]);
}

}  // namespace

namespace {

// A machine without a working sound output: nothing can pull the streamed slots, so they must not count as
// playing, or an automatic-mode voice wait would never end.
TEST(SoundDevice, WithoutAnOutputVoicesCountAsEnded) {
  SoundTestEnvironment env;
  env.folder.WriteFile("voice/hero.wav", WaveOfMs(500));
  env.folder.WriteFile("voice/hero.mp3", WaveOfMs(500));
  ShutdownMixer();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  UseVirtualClock(false);
  ASSERT_FALSE(InitMixer());
  ASSERT_TRUE(PlayVoiceShortcut("vhero"));
  EXPECT_FALSE(IsWavePlaying());
  EXPECT_TRUE(IsVoiceFinished());
  ASSERT_TRUE(PlayVoiceShortcut("mvhero"));
  EXPECT_TRUE(IsVoiceFinished());
  unsetenv("SDL_AUDIODRIVER");
  UseVirtualClock(true);
  InitMixer();
  StartSoundThread();
}

}  // namespace

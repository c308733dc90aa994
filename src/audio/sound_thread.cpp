// SoundThread and the pump's sound step.
#include "audio/sound_thread.h"

#include <chrono>
#include <thread>

#include "audio/mix_channels.h"
#include "audio/pcm_convert.h"
#include "audio/sound_system.h"
#include "platform/clock.h"

LoopMusicLock loopMusicLock;

namespace {

constexpr uint32_t kTickMs = 30;
constexpr uint32_t kBusyPassMs = 5;
constexpr uint32_t kIdlePassMs = 50;
constexpr uint32_t kDuckStepMs = 8;
constexpr int kScratchFrames = 1024;

struct SoundThreadState {
  std::thread thread;
  std::atomic<bool> quit{false};
  bool started = false;
  uint32_t lastDuckMs = 0;
  // Headless schedule on the virtual clock.
  uint64_t mixedFrames = 0;
  uint32_t nextPassMs = 0;
  uint32_t nextTickMs = kTickMs;
  uint32_t lastAdvanceMs = 0;
  bool tickRunning = false;
};
SoundThreadState soundThread;

void DuckingPass(uint32_t nowMs) {
  if (soundSystem.musicFadeRunning) return;
  const int32_t base = soundSystem.musicBaseAttenuation;
  int32_t current = soundSystem.musicAttenuation;
  const bool voice = IsChannelPlaying(0);
  if (nowMs - soundThread.lastDuckMs <= kDuckStepMs) return;
  if (voice && (100 - base) / 2 < 100 - current) {
    current += 2;
    if (100 - current < (100 - base) / 4) current = 100 - (100 - base) / 2;
  } else if (!voice && current != base) {
    current -= 2;
    if (current < base) current = base;
  } else {
    return;
  }
  soundSystem.musicAttenuation = current;
  SetMusicVolume(current);
  soundThread.lastDuckMs = nowMs;
}

void HandOverPass() {
  // In headless runs the pass runs on the script thread, which may be holding the lock in a fade.
  if (loopMusicLock.scriptDepth > 0 && IsVirtualClock()) return;
  // Polled rather than waited for, so a script thread that ends the run while holding the lock can still join
  // this thread.
  while (!loopMusicLock.mutex.try_lock()) {
    if (soundThread.quit) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::lock_guard<std::recursive_mutex> guard(loopMusicLock.mutex, std::adopt_lock);
  if (soundSystem.loopMusicState == 1 && HandOverLoopMusic()) soundSystem.loopMusicState = 2;
}

void ThreadMain() {
  while (!soundThread.quit) {
    bool busy = RunSoundThreadPass(ClockMs());
    std::this_thread::sleep_for(std::chrono::milliseconds(busy ? kBusyPassMs : kIdlePassMs));
  }
}

// Time in which nothing plays is passed over rather than mixed as silence: one frame of a long effect can move
// the virtual clock on by hours.
void MixUntil(uint32_t ms) {
  int16_t scratch[2 * kScratchFrames];
  const uint64_t target = static_cast<uint64_t>(ms) * kMixRate / 1000;
  while (soundThread.mixedFrames < target) {
    if (NothingToMix()) {
      PassSilence(static_cast<int64_t>(target - soundThread.mixedFrames));
      soundThread.mixedFrames = target;
      break;
    }
    int n = static_cast<int>(std::min<uint64_t>(target - soundThread.mixedFrames, kScratchFrames));
    MixSound(scratch, n);
    soundThread.mixedFrames += n;
  }
}

void RunTick() {
  if (soundThread.tickRunning) return;
  soundThread.tickRunning = true;
  SoundTick();
  soundThread.tickRunning = false;
}

}  // namespace

ScopedLoopMusicLock::ScopedLoopMusicLock() {
  loopMusicLock.mutex.lock();
  ++loopMusicLock.scriptDepth;
}

ScopedLoopMusicLock::~ScopedLoopMusicLock() {
  --loopMusicLock.scriptDepth;
  loopMusicLock.mutex.unlock();
}

bool RunSoundThreadPass(uint32_t nowMs) {
  HoldFollowOn(soundSystem.duckingEnabled != 0);
  if (soundSystem.duckingEnabled != 0 && !soundSystem.shuttingDown) {
    DuckingPass(nowMs);
    return true;
  }
  if (soundSystem.loopMusicState == 1) {
    HandOverPass();
    return true;
  }
  return false;
}

void StartSoundThread() {
  if (soundThread.started) return;
  soundThread.started = true;
  soundThread.quit = false;
  soundThread.nextPassMs = ClockMs();
  if (!IsVirtualClock()) soundThread.thread = std::thread(ThreadMain);
}

void StopSoundThread() {
  soundThread.quit = true;
  if (soundThread.thread.joinable()) soundThread.thread.join();
  soundThread.started = false;
}

void AdvanceSound() {
  const uint32_t now = ClockMs();
  if (now < soundThread.lastAdvanceMs) {
    // The clock was started again (a new virtual clock): the schedule starts from here.
    soundThread.mixedFrames = static_cast<uint64_t>(now) * kMixRate / 1000;
    soundThread.nextPassMs = now;
    soundThread.nextTickMs = now + kTickMs;
    soundThread.lastDuckMs = now;
  }
  soundThread.lastAdvanceMs = now;
  if (IsVirtualClock() && mixChannels.initialised) {
    // Everything that happens between two pumps happens at its own virtual time, in order.
    for (;;) {
      const bool passes = soundThread.started && !soundThread.quit;
      uint32_t next = soundThread.nextTickMs;
      if (passes && soundThread.nextPassMs < next) next = soundThread.nextPassMs;
      if (next > now) break;
      MixUntil(next);
      if (passes && soundThread.nextPassMs == next) {
        soundThread.nextPassMs = next + (RunSoundThreadPass(next) ? kBusyPassMs : kIdlePassMs);
      } else {
        soundThread.nextTickMs = next + kTickMs;
        RunTick();
      }
    }
    MixUntil(now);
    return;
  }
  if (now >= soundThread.nextTickMs) {
    soundThread.nextTickMs = now + kTickMs;
    RunTick();
  }
}

void SleepKeepingSound(uint32_t ms) {
  SleepMs(ms);
  const bool tickWasRunning = soundThread.tickRunning;
  soundThread.tickRunning = true;
  AdvanceSound();
  soundThread.tickRunning = tickWasRunning;
}

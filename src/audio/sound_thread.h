// The sound thread: ducking of music under voices and the loop-music hand-over, on a thread of its own with a
// device, or on the virtual clock from the message pump in headless runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

// The loop-music lock shared by the script thread's loop-music operations and the hand-over.
// Recursive, because a fade that holds it pumps messages, and a message may stop the loop music again.
struct LoopMusicLock {
  std::recursive_mutex mutex;
  std::atomic<int> scriptDepth{0};
};
extern LoopMusicLock loopMusicLock;

// Held by the script thread for a scope.
class ScopedLoopMusicLock {
public:
  ScopedLoopMusicLock();
  ~ScopedLoopMusicLock();
  ScopedLoopMusicLock(const ScopedLoopMusicLock&) = delete;
  ScopedLoopMusicLock& operator=(const ScopedLoopMusicLock&) = delete;
};

// One pass of the thread's work at time nowMs; true when the pass did work (the next comes after 5 ms, else 50).
bool RunSoundThreadPass(uint32_t nowMs);
void StartSoundThread();
void StopSoundThread();
// Called by the message pump after its sleep: in headless runs mixes the time that passed and runs the thread's
// passes at their times; in every run, the 30 ms tick when it is due.
void AdvanceSound();
// A sleep of the script thread that handles no window messages (the CD fade): in headless runs the mixer and the
// thread's passes still follow the virtual clock, but the 30 ms tick waits for the next pump.
void SleepKeepingSound(uint32_t ms);

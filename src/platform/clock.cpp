// Real and virtual millisecond clocks.
#include "platform/clock.h"

#include <time.h>

#include <algorithm>
#include <cstdint>

namespace {

// Supplies milliseconds either from the system's monotonic clock or from a virtual counter that
// moves only when SleepMs or PassVirtualTimeForRead advances it. Both keep their state in
// clockState, and UseVirtualClock restarts both at zero while leaving the virtual limit in place.
constexpr uint64_t kNoTime = UINT64_MAX;

struct ClockState {
  bool virtualClock = false;
  uint64_t virtualNow = 0;
  uint64_t virtualLimit = kNoTime;
  uint64_t lastReadAt = kNoTime;  // virtual time of the previous time-dependent read
  uint64_t realStart = 0;
};
ClockState clockState;

uint64_t RealMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

}  // namespace

void UseVirtualClock(bool on) {
  clockState.virtualClock = on;
  clockState.virtualNow = 0;
  clockState.lastReadAt = kNoTime;
  clockState.realStart = RealMs();
}

bool IsVirtualClock() { return clockState.virtualClock; }

void SetVirtualClockLimit(uint64_t ms) { clockState.virtualLimit = ms; }

// The first read at a given virtual time only notes it; another read at that time adds 1 ms, so a
// loop that polls without sleeping still makes progress. Reads starting at 5 leave the clock at 5,
// 6, then 7, until the limit stops it.
bool PassVirtualTimeForRead() {
  if (!clockState.virtualClock) return false;
  bool moved = clockState.lastReadAt == clockState.virtualNow && clockState.virtualNow < clockState.virtualLimit;
  if (moved) ++clockState.virtualNow;
  clockState.lastReadAt = clockState.virtualNow;
  return moved;
}

uint32_t ClockMs() {
  if (clockState.virtualClock) return static_cast<uint32_t>(clockState.virtualNow);
  if (clockState.realStart == 0) clockState.realStart = RealMs();
  return static_cast<uint32_t>(RealMs() - clockState.realStart);
}

uint32_t RealClockMs() {
  if (clockState.realStart == 0) clockState.realStart = RealMs();
  return static_cast<uint32_t>(RealMs() - clockState.realStart);
}

void SleepMs(uint32_t ms) {
  if (clockState.virtualClock) {
    // The min keeps the subtraction from wrapping when the limit lies behind the clock. At 90 with
    // a limit of 100, a sleep of 50 moves only 10.
    uint64_t room = clockState.virtualLimit - std::min(clockState.virtualNow, clockState.virtualLimit);
    clockState.virtualNow += std::min<uint64_t>(ms, room);
    return;
  }
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // An interrupted sleep leaves the remaining time in ts, and the loop sleeps on for that.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

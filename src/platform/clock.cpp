// Real and virtual millisecond clocks.
#include "platform/clock.h"

#include <time.h>

namespace {

struct ClockState {
  bool virtualClock = false;
  uint64_t virtualNow = 0;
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
  clockState.realStart = RealMs();
}

bool IsVirtualClock() { return clockState.virtualClock; }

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
    clockState.virtualNow += ms;
    return;
  }
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

// The 30 ms window timer on the engine clock (virtual in headless runs).
#include "app/window_timer.h"

#include "script/input.h"
#include "platform/clock.h"

namespace {

struct WindowTimer {
  bool running = false;
  uint32_t lastTick = 0;
};
WindowTimer windowTimer;

}  // namespace

void StartWindowTimer() {
  windowTimer.running = true;
  windowTimer.lastTick = ClockMs();
}

void StopWindowTimer() { windowTimer.running = false; }

bool WindowTimerRunning() { return windowTimer.running; }

void PostDueTimerMessage() {
  if (!windowTimer.running || !messageQueue.empty()) return;
  uint32_t now = ClockMs();
  uint32_t elapsed = now - windowTimer.lastTick;
  if (elapsed < kWindowTimerPeriodMs) return;
  // Missed periods are not made up: one message, and the next period counts from the last whole one.
  windowTimer.lastTick += elapsed - elapsed % kWindowTimerPeriodMs;
  PostWindowMessage({MessageKind::Timer, 0, 0, 0, 0});
}

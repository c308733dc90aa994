// WaitForClick, WaitMilliseconds and the plain loops of lrclick and waittimer.
#include "interaction/waits.h"

#include <algorithm>

#include "audio/sound_thread.h"
#include "interaction/wait_hooks.h"
#include "interaction/wait_settings.h"
#include "platform/clock.h"
#include "script/engine_hooks.h"
#include "script/input.h"
#include "script/interpreter.h"
#include "script/right_click.h"
#include "text/click_cursor.h"
#include "text/wait_cursor.h"

namespace {

constexpr uint32_t kClickWaitSleepMs = 5;
constexpr uint32_t kTimedWaitSleepMs = 2;
constexpr uint32_t kSaveGlobalsAfterMs = 1000;

// The sleep of one pass, never past the deadline, so waits on the virtual clock end exactly on time.
uint32_t SleepBefore(uint32_t deadline, uint32_t sleepMs) {
  uint32_t now = ClockMs();
  return now >= deadline ? 0 : std::min(sleepMs, deadline - now);
}

}  // namespace

bool AutomaticModeMayEnd(uint32_t t0, uint32_t now) {
  if (!input.autoMode || !VoiceHasFinished()) return false;
  int64_t delay = waitSettings.automodeTime >= 0
                      ? waitSettings.automodeTime
                      : static_cast<int64_t>(DisplayLineUnits()) * -static_cast<int64_t>(waitSettings.automodeTime);
  return static_cast<int64_t>(now - t0) >= delay;
}

bool AutoclickDue(uint32_t t0, uint32_t now) {
  return waitSettings.autoclickOn && static_cast<int64_t>(now - t0) >= waitSettings.autoclickDelay;
}

namespace {

bool SkipEndsWait() { return IsSkipKeyDown() || input.skipMode; }

enum class ClickWaitEnd { Ended, LeftByRightClick };

// The loop of the click wait; the caller plays the sound and restores the cursor unless the wait was left.
ClickWaitEnd RunClickWaitLoop(bool cursorShown) {
  const uint32_t t0 = ClockMs();
  bool globalsSaved = false;
  for (;;) {
    uint32_t now = ClockMs();
    if (!globalsSaved && now - t0 > kSaveGlobalsAfterMs) {
      SaveGlobalsDuringWait();
      globalsSaved = true;
    }
    if (AutomaticModeMayEnd(t0, now) || AutoclickDue(t0, now)) return ClickWaitEnd::Ended;
    OfferPlayerWait(input.autoMode || waitSettings.autoclickOn);
    bool handled = PumpMessages(kClickWaitSleepMs);
    // A restore asked for from the menu bar leaves the wait as a right-click action does: it redraws the screen.
    if (WaitMustEnd()) return ClickWaitEnd::LeftByRightClick;
    if (!waitSettings.autoclickOn) {
      if (input.clickFlag) {
        input.clickFlag = false;
        return ClickWaitEnd::Ended;
      }
      if (SkipEndsWait()) return ClickWaitEnd::Ended;
    }
    if (cursorShown) {
      if (!waitSettings.autoclickOn && (input.cancelFlag || IsKeyDown(kKeyEscape))) {
        AwaitEscapeRelease();
        input.cancelFlag = false;
        if (input.rightClickMode == 2) {
          rightClick.interruptedWaitWasPage = clickCursors.waitCursorKind == 2;
          HideWaitCursor();
          clickCursors.waitCursorKind = 0;
        }
        RunRightClickAction();
        if (input.rightClickMode == 2 || WaitMustEnd()) return ClickWaitEnd::LeftByRightClick;
      }
      // Only a wheel message of this pass opens the lookback, not one left over from before.
      if (handled && input.lastMessage == MessageKind::Wheel && input.lastParam > 0) OpenLookbackFromWheel();
    }
    AdvanceWaitAnimations();
    if (cursorShown) StepWaitCursor();
  }
}

}  // namespace

void AwaitEscapeRelease() {
  while (IsKeyDown(kKeyEscape)) {
    if (!PumpMessages(0)) PumpMessages(1);  // on the virtual clock time must still pass
  }
}

void WaitForClick() {
  ClearRightClickSubroutineMarker();
  PumpMessages(0);
  RemovePendingClicksAndCharacters();
  input.clickFlag = input.cancelFlag = false;
  if (!waitSettings.autoclickOn && SkipEndsWait()) {
    clickCursors.waitCursorKind = 0;
    return;
  }
  const int32_t kind = clickCursors.waitCursorKind;
  const bool cursorShown = kind != 0;
  if (cursorShown) ShowWaitCursor();
  BeginPlayerWait();
  ClickWaitEnd end = WaitMustEnd() ? ClickWaitEnd::LeftByRightClick : RunClickWaitLoop(cursorShown);
  // A right-click action that left the wait (a subroutine, a reset, a load) has redrawn or will redraw the screen.
  if (end != ClickWaitEnd::LeftByRightClick) {
    if (end == ClickWaitEnd::Ended && !SkipEndsWait()) {
      const OwnedString& sound = kind == 2 ? waitSettings.pageSound : waitSettings.clickSound;
      if (!sound.empty()) PlayWaitSound(sound.view());
    }
    if (cursorShown) HideWaitCursor();
  }
  clickCursors.waitCursorKind = 0;
}

void WaitMilliseconds(int32_t ms, bool clickable) {
  RemovePendingClicksAndCharacters();
  const uint32_t deadline = ClockMs() + static_cast<uint32_t>(std::max(ms, 0));
  if (WaitMustEnd()) return;
  bool enterWasDown = false;
  for (;;) {
    if (PumpMessages(SleepBefore(deadline, kTimedWaitSleepMs))) {
      if (clickable && input.lastMessage == MessageKind::LeftUp) return;
      if (clickable && input.lastMessage != MessageKind::LeftUp && IsSkipKeyDown()) return;
      if (IsKeyDown(kKeyReturn)) enterWasDown = true;
      else if (enterWasDown) return;
    }
    if (clickable && input.skipMode) return;
    AdvanceWaitAnimations();
    if (ClockMs() >= deadline || WaitMustEnd()) return;
  }
}

bool WaitForLeftOrRightClick() {
  input.clickFlag = input.cancelFlag = false;
  BeginPlayerWait();
  bool left = false;
  while (!WaitMustEnd()) {
    OfferPlayerWait(false);
    if (PumpMessages(kClickWaitSleepMs)) {
      if (input.clickFlag) {
        left = true;
        break;
      }
      if (input.cancelFlag) break;
    }
    AdvanceWaitAnimations();
  }
  input.clickFlag = input.cancelFlag = false;
  return left;
}

void WaitUntilClock(uint32_t deadline) {
  PumpMessages(SleepBefore(deadline, kTimedWaitSleepMs));
  while (static_cast<int32_t>(ClockMs() - deadline) < 0 && !WaitMustEnd()) {
    PumpMessages(SleepBefore(deadline, kClickWaitSleepMs));
    AdvanceWaitAnimations();
  }
}

void PassTimeForScriptRead() {
  if (PassVirtualTimeForRead()) AdvanceSound();
}

// Waits. The full waits with their cursors and modes are built with the interaction commands.
#include "interaction/waits.h"

#include "interaction/input.h"
#include "interaction/pump.h"
#include "app/event_runner.h"
#include "platform/clock.h"

void WaitForClick() {
  BeginPlayerWait();
  RemovePendingClicksAndCharacters();
  input.clickFlag = input.cancelFlag = false;
  for (;;) {
    OfferPlayerWait();
    PumpMessages(5);
    if (input.clickFlag || input.skipMode || IsSkipKeyDown()) break;
  }
  input.clickFlag = false;
}

void WaitMilliseconds(int32_t ms, bool clickable) {
  RemovePendingClicksAndCharacters();
  uint32_t deadline = ClockMs() + static_cast<uint32_t>(ms < 0 ? 0 : ms);
  while (static_cast<int32_t>(deadline - ClockMs()) > 0) {
    if (PumpMessages(2) && clickable && input.lastMessage == MessageKind::LeftUp) return;
    if (clickable && (input.skipMode || IsSkipKeyDown())) return;
  }
}

bool IsSkipKeyDown() { return input.windowFocused && input.keyDown[kKeyCtrl]; }

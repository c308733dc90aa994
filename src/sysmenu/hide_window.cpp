// Hiding the message window until the player clicks.
#include "sysmenu/hide_window.h"

#include <algorithm>

#include "graphics/composition.h"
#include "graphics/effects.h"
#include "graphics/scene.h"
#include "graphics/window_layer.h"
#include "interaction/wait_hooks.h"
#include "script/engine_hooks.h"
#include "script/input.h"
#include "script/interpreter.h"
#include "text/message_window.h"

namespace {

// Takes the message window off the screen, waits for a click, Space or Escape, and puts the window
// back. The window's two display flags are saved first, switched off for the redraw and restored
// after the wait; the screen is refreshed and the window effect run both times. Left-button
// messages still in the queue are dropped before the wait, so that it starts fresh.
constexpr uint32_t kPassSleepMs = 5;

bool SpaceOrEscapeDown() { return IsKeyDown(kKeySpace) || IsKeyDown(kKeyEscape); }

void RecomposeWithWindowEffect() {
  RefreshScreen(nullptr);
  RunWindowEffect(nullptr);
}

}  // namespace

void DiscardPendingMessages(bool leftDowns, bool leftUps) {
  std::erase_if(messageQueue, [&](const WindowMessage& m) {
    return (leftDowns && m.kind == MessageKind::LeftDown) || (leftUps && m.kind == MessageKind::LeftUp);
  });
}

void HideMessageWindowUntilClick() {
  const bool composed = windowLayer.composed, shown = messageWindow.windowShown;
  SetWindowChipsVisible(false);
  windowLayer.composed = false;
  messageWindow.windowShown = false;
  composition.menuComposing = true;
  RefreshScreen(nullptr);
  composition.menuComposing = false;
  RunWindowEffect(nullptr);

  DiscardPendingMessages(true, true);
  // A flag still set from earlier would end the wait on its first pass.
  input.clickFlag = input.cancelFlag = false;
  BeginPlayerWait();
  while (!WaitMustEnd()) {
    OfferPlayerWait();
    PumpMessages(kPassSleepMs);
    if (input.clickFlag || input.cancelFlag || SpaceOrEscapeDown()) break;
    AdvanceWaitAnimations();
  }
  // Holding Space or Escape would otherwise act again at once in the wait the window comes back to.
  while (SpaceOrEscapeDown()) {
    // Sleeps for 1 ms only when the pass without a sleep returns false.
    if (!PumpMessages(0)) PumpMessages(1);
  }

  input.clickFlag = input.cancelFlag = false;
  windowLayer.composed = composed;
  messageWindow.windowShown = shown;
  // Only releases are dropped here; a press queued meanwhile stays for the next wait.
  DiscardPendingMessages(false, true);
  SetWindowChipsVisible(true);
  RecomposeWithWindowEffect();
}

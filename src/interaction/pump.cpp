// PumpMessages: platform events, the window timer and scripted events become window messages; one message per
// call is handled.
#include "interaction/pump.h"

#include "app/event_runner.h"
#include "app/menu_commands.h"
#include "app/shutdown.h"
#include "app/window_proc.h"
#include "app/window_timer.h"
#include "audio/sound_thread.h"
#include "interaction/input.h"
#include "platform/clock.h"
#include "platform/window.h"

namespace {

// The engine's accelerator table: a key pressed with Alt becomes a menu command instead of a key message.
struct Accelerator {
  int32_t key;
  int32_t command;
};
const Accelerator kAltAccelerators[] = {
    {kKeyReturn, kMenuToggleFull},
};

void TranslateAccelerator(WindowMessage& m) {
  if (m.kind != MessageKind::KeyDown || !IsKeyDown(kKeyAlt)) return;
  for (const Accelerator& a : kAltAccelerators) {
    if (m.key == a.key) m = {MessageKind::Command, 0, 0, 0, a.command};
  }
}

}  // namespace

bool PumpMessages(uint32_t sleepMs) {
  if (sleepMs) SleepMs(sleepMs);
  AdvanceSound();
  CheckTimeLimit();
  PollPlatformEvents();
  RunDueTimedEvents();
  PostDueTimerMessage();
  if (messageQueue.empty()) return false;
  WindowMessage message = messageQueue.front();
  messageQueue.pop_front();
  TranslateAccelerator(message);
  WindowProcedure(message);
  return true;
}

void OfferPlayerWait(bool waitEndsByItself) { FeedPlayerWait(waitEndsByItself); }

void PassTimeForScriptRead() {
  if (PassVirtualTimeForRead()) AdvanceSound();
}

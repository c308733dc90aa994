// PumpMessages: platform events, the window timer and scripted events become window messages; one message per
// call is handled.
#include "app/pump.h"

#include <vector>

#include "app/event_runner.h"
#include "app/menu_commands.h"
#include "script/run_end.h"
#include "app/window_proc.h"
#include "app/window_timer.h"
#include "audio/sound_thread.h"
#include "script/input.h"
#include "platform/clock.h"
#include "platform/modal_dialog.h"
#include "platform/window.h"

namespace {

constexpr uint32_t kDialogPumpSleepMs = 10;

struct EventMapping {
  PlatformEventKind platform;
  MessageKind message;
};
const EventMapping kEventMappings[] = {
    {PlatformEventKind::MouseMove, MessageKind::MouseMove}, {PlatformEventKind::LeftDown, MessageKind::LeftDown},
    {PlatformEventKind::LeftUp, MessageKind::LeftUp},       {PlatformEventKind::RightDown, MessageKind::RightDown},
    {PlatformEventKind::RightUp, MessageKind::RightUp},     {PlatformEventKind::Wheel, MessageKind::Wheel},
    {PlatformEventKind::KeyDown, MessageKind::KeyDown},     {PlatformEventKind::KeyUp, MessageKind::KeyUp},
    {PlatformEventKind::Char, MessageKind::Char},           {PlatformEventKind::Command, MessageKind::Command},
    {PlatformEventKind::Close, MessageKind::Close},
};

MessageKind MessageKindOf(PlatformEventKind kind) {
  for (const EventMapping& m : kEventMappings) {
    if (m.platform == kind) return m.message;
  }
  return MessageKind::Timer;
}

// The engine's accelerator table: a key pressed with Alt becomes a menu command instead of a key message.
struct Accelerator {
  int32_t key;
  int32_t command;
};
const Accelerator kAltAccelerators[] = {
    {kKeyReturn, kMenuToggleFull},
};

// The window's events become the engine's window messages; focus changes are input state at once.
void TakePlatformEvents() {
  std::vector<PlatformEvent> events;
  PollPlatformEvents(events);
  for (const PlatformEvent& e : events) {
    switch (e.kind) {
      case PlatformEventKind::FocusGained: input.windowFocused = true; continue;
      case PlatformEventKind::FocusLost: input.windowFocused = false; continue;
      default: break;
    }
    PostWindowMessage({MessageKindOf(e.kind), e.x, e.y, e.key, e.param});
  }
}

// While a dialog is open the window reports no input; what it reports besides (focus) is still taken.
void PumpModalDialog() {
  SleepMs(kDialogPumpSleepMs);
  AdvanceSound();
  CheckTimeLimit();
  EndRunOnSignal();
  std::vector<PlatformEvent> events;
  PollPlatformEvents(events);
  for (const PlatformEvent& e : events) {
    if (e.kind == PlatformEventKind::FocusGained) input.windowFocused = true;
    if (e.kind == PlatformEventKind::FocusLost) input.windowFocused = false;
  }
}

void TranslateAccelerator(WindowMessage& m) {
  if (m.kind != MessageKind::KeyDown || !IsKeyDown(kKeyAlt)) return;
  for (const Accelerator& a : kAltAccelerators) {
    if (m.key == a.key) m = {MessageKind::Command, 0, 0, 0, a.command};
  }
}

}  // namespace

bool PumpWindowMessages(uint32_t sleepMs) {
  if (sleepMs) SleepMs(sleepMs);
  AdvanceSound();
  CheckTimeLimit();
  EndRunOnSignal();
  TakePlatformEvents();
  RunDueTimedEvents();
  PostDueTimerMessage();
  if (messageQueue.empty()) return false;
  WindowMessage message = messageQueue.front();
  messageQueue.pop_front();
  TranslateAccelerator(message);
  WindowProcedure(message);
  return true;
}

int RunModalDialog() {
  try {
    while (ModalDialogOpen()) PumpModalDialog();
  } catch (...) {
    CloseModalDialog(kDialogOpen);  // the run ends (a signal, the time limit) with the dialog still up
    throw;
  }
  return ModalDialogAnswer();
}

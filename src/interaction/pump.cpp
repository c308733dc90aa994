// PumpMessages: platform events and scripted events become window messages; one message per call is handled.
#include "interaction/pump.h"

#include "app/event_runner.h"
#include "app/shutdown.h"
#include "app/window_proc.h"
#include "audio/sound_thread.h"
#include "interaction/input.h"
#include "platform/clock.h"
#include "platform/window.h"

bool PumpMessages(uint32_t sleepMs) {
  if (sleepMs) SleepMs(sleepMs);
  AdvanceSound();
  CheckTimeLimit();
  PollPlatformEvents();
  RunDueTimedEvents();
  if (messageQueue.empty()) return false;
  WindowMessage message = messageQueue.front();
  messageQueue.pop_front();
  WindowProcedure(message);
  return true;
}

void OfferPlayerWait() { FeedPlayerWait(); }

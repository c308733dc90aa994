// The end signals' handlers: an atomic note, read by the message pump and before each statement.
#include "platform/end_signals.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace {

struct EndSignals {
  std::atomic<int> pending{0};
  std::atomic<bool> atOnce{false};
  bool installed = false;
};
EndSignals endSignals;

// Async-signal-safe only: atomics, _exit, signal and raise.
void OnEndSignal(int number) {
  if (endSignals.atOnce.load() || endSignals.pending.exchange(number) != 0) {
    // Nothing of the engine's shutdown can run from here: the default action ends the process as the sender meant.
    ::signal(number, SIG_DFL);
    ::raise(number);
    ::_exit(128 + number);
  }
}

}  // namespace

void InstallEndSignalHandlers() {
  if (endSignals.installed) return;
  endSignals.installed = true;
  SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

int PendingEndSignal() { return endSignals.pending.load(std::memory_order_relaxed); }

void EndSignalsEndAtOnce(bool atOnce) { endSignals.atOnce.store(atOnce); }

// The table through which the script core, and the subsystems below interaction, reach the layers above them.
// The host fills it in once at start (app/engine_hooks.cpp); an entry left empty does nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/window.h"

struct EngineHooks {
  // The interpreter loop.
  void (*beforeStatement)() = nullptr;    // traps, the save-point snapshot and read flags, before every statement
  void (*runTextStatement)() = nullptr;   // a tag line or a display line at the cursor
  void (*resetForStart)() = nullptr;      // the subsystems' part of ResetToStart
  bool (*runUnknownCommand)(std::string_view name) = nullptr;  // a name no command has (voice shortcuts)
  void (*resumeInterruptedWait)(bool page) = nullptr;  // `return` from a right-click subroutine
  void (*loadGame)(int32_t slot) = nullptr;  // a game load requested from inside a wait
  void (*takeSavePoint)(int32_t offset) = nullptr;  // the snapshot a save writes, at the start of a page
  // A state the player asked to go back to (a quick load, a page of the history), requested from inside a wait.
  void (*restoreState)(int32_t request) = nullptr;
  // A page that showed text is about to be cleared: the history keeps the state it started from.
  void (*pageShown)() = nullptr;
  // The debug window, while it is open (script/debug_trace.h): a command about to run, a variable read, and the
  // step mode's stop after a command.
  void (*traceStatement)(std::string_view name) = nullptr;
  void (*traceLine)(std::string_view sjis) = nullptr;
  void (*afterTracedCommand)() = nullptr;
  void (*saveFilesKeptAcrossRuns)() = nullptr;  // globals, read flags, settings and logs (a long click wait)

  // The host: the message pump every wait runs, the event file's hand-over points, the text log, message boxes.
  bool (*pumpMessages)(uint32_t sleepMs) = nullptr;
  void (*beginPlayerWait)() = nullptr;
  void (*offerPlayerWait)(bool waitEndsByItself) = nullptr;
  void (*logDisplayedText)(std::string_view sjis) = nullptr;
  bool (*showMessageBox)(std::string_view titleSjis, std::string_view textSjis, MessageBoxButtons buttons,
                         MessageBoxIcon icon) = nullptr;
  bool (*isFullScreen)() = nullptr;

  // What a right click does in a wait for the player (the system menu, above the waits); -1 for the right click
  // itself.
  void (*systemMenu)(int32_t action) = nullptr;

  // The waits of the interaction subsystem, for the printer below it.
  void (*waitForClick)() = nullptr;
  void (*waitMilliseconds)(int32_t ms, bool clickable) = nullptr;

  // The input dialogs (interaction): the event file's next `input` line, whether the event file answers the
  // dialogs (then no window dialog opens), and the host's loop while the window's modal dialog is open.
  bool (*takeInputLine)(std::string& utf8Text) = nullptr;
  bool (*eventsAnswerDialogs)() = nullptr;
  int (*runModalDialog)() = nullptr;
};

extern EngineHooks engineHooks;

// Sleeps sleepMs, then handles at most one message through the window procedure; true when one was handled.
inline bool PumpMessages(uint32_t sleepMs) {
  return engineHooks.pumpMessages != nullptr && engineHooks.pumpMessages(sleepMs);
}
// A wait for the player has begun: the rest of an event file's `wait` line belongs to the wait before it.
inline void BeginPlayerWait() {
  if (engineHooks.beginPlayerWait != nullptr) engineHooks.beginPlayerWait();
}
// Called on every pass of a wait that waits for the player, once its picture is up to date: with an event file,
// carries out the next line when it is due. When no line is left the run ends, unless the wait ends by itself
// (automatic mode, autoclick).
inline void OfferPlayerWait(bool waitEndsByItself = false) {
  if (engineHooks.offerPlayerWait != nullptr) engineHooks.offerPlayerWait(waitEndsByItself);
}
inline bool IsFullScreen() { return engineHooks.isFullScreen != nullptr && engineHooks.isFullScreen(); }
// Title and text are Shift-JIS. Returns true for Yes or OK; without a host, as if answered so.
inline bool ShowMessageBox(std::string_view titleSjis, std::string_view textSjis, MessageBoxButtons buttons,
                           MessageBoxIcon icon = MessageBoxIcon::Information) {
  return engineHooks.showMessageBox == nullptr || engineHooks.showMessageBox(titleSjis, textSjis, buttons, icon);
}

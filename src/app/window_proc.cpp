// Translation of window messages into input flags; menu commands, the timer and the close confirmation.
#include "app/window_proc.h"

#include "app/debug_window.h"
#include "app/menu_actions.h"
#include "app/menu_bar.h"
#include "app/menu_commands.h"
#include "app/player_menu.h"
#include "script/run_end.h"
#include "app/subsystem_hooks.h"
#include "app/window_timer.h"
#include "audio/sound_system.h"
#include "interaction/key_reports.h"
#include "script/engine_hooks.h"
#include "interaction/traps.h"
#include "platform/codepage.h"
#include "platform/end_signals.h"
#include "platform/instance_lock.h"
#include "platform/window.h"
#include "script/interpreter.h"
#include "script/loader.h"

// Routes each window message to a handler that records it in the shared input state, where a later
// message overwrites what an earlier one left. Pointer height and the Alt key also attach or
// detach the menu in full screen. A confirmed close and a pending signal both leave through
// EndRunAsClosed. This flag lets a close skip the question.
bool closeConfirmedByEvent = false;

namespace {

// Clicks fill both pairs. Moves, the wheel and characters overwrite only the lastParam values, so
// the last click position outlives them.
void RecordPosition(const WindowMessage& m) {
  input.lastParam = m.x;
  input.lastParam2 = m.y;
  input.lastClickX = m.x;
  input.lastClickY = m.y;
}

// A click while auto or skip mode runs only ends the mode.
bool EndAutoOrSkip() {
  if (!input.autoMode && !input.skipMode) return false;
  input.autoMode = input.skipMode = false;
  return true;
}

void SetKey(int32_t key, bool down) {
  if (key >= 0 && key < 256) input.keyDown[key] = down;
}

bool MenuCanComeBack() { return menuBar.fullScreen && menuBar.menuDetached && !menuBar.menuRemoved; }

void OnMouseMove(const WindowMessage& m) {
  // A move marked kPostedMenuMove leaves the pointer position alone but still takes part in the
  // menu test below.
  if (m.param != kPostedMenuMove) input.pointerX = m.x, input.pointerY = m.y;
  input.lastParam = m.x, input.lastParam2 = m.y;
  if (!menuBar.fullScreen || menuBar.menuRemoved) return;
  // Each branch also tests the current state, so the window is repainted only when the menu
  // changes.
  if (m.y < kMenuRevealHeight && menuBar.menuDetached) {
    menuBar.menuDetached = false;
    RepaintMainWindow();
  } else if (m.y >= kMenuRevealHeight && !menuBar.menuDetached) {
    menuBar.menuDetached = true;
    RepaintMainWindow();
  }
}

void OnLeftUp(const WindowMessage& m) {
  // Cleared before the early return, or a click that ends auto or skip mode would leave the button
  // recorded as down.
  input.leftButtonDown = false;
  if (EndAutoOrSkip()) return;
  input.clickFlag = true;
  SoundOnClick();
  AnswerLrTrapValue(1);
  RecordPosition(m);
}

void OnRightUp(const WindowMessage& m) {
  if (EndAutoOrSkip()) return;
  input.cancelFlag = true;
  AnswerLrTrapValue(-1);
  RecordPosition(m);
}

// Home and End are the player's: a press (not the repeats of a held key) steps a page.
void OnKeyDown(const WindowMessage& m) {
  // Read before SetKey marks the key as down; afterwards every press would look like a repeat.
  // Keys outside 0 to 255 have no stored state and never count as held.
  const bool held = m.key >= 0 && m.key < 256 && input.keyDown[m.key];
  SetKey(m.key, true);
  if (!held) HandlePlayerKey(m.key);
}

void OnKeyUp(const WindowMessage& m) {
  SetKey(m.key, false);
  if (m.key == kKeyAlt && MenuCanComeBack()) {
    menuBar.menuDetached = false;
    RepaintMainWindow();
  }
}

void OnCharacter(const WindowMessage& m) {
  // Any character ends skip mode. For 'n' the menu command is posted, so it is handled as a later
  // message, after this clearing.
  input.skipMode = false;
  input.lastParam = m.param;
  if (m.param == 'n') PostWindowMessage({MessageKind::Command, 0, 0, 0, kMenuSkip});
  if (m.param == ' ') input.clickFlag = true;
  if (m.param == '\r' && !keyReports.enter) input.clickFlag = true;
  if (m.param == 'd' && script.fromTextFiles) OpenDebugWindow();
}

void OnClose() {
  // The timer stays stopped while the question is open, and a refusal restarts it only if it was
  // running before.
  bool timerWasRunning = WindowTimerRunning();
  StopWindowTimer();
  bool confirmed = closeConfirmedByEvent ||
                   ShowMessageBox(Utf8ToSjis("終了確認"), Utf8ToSjis("終了しますか？"), MessageBoxButtons::YesNo,
                                  MessageBoxIcon::Question);
  // Reset whatever the answer, so one confirmation serves one close request.
  closeConfirmedByEvent = false;
  if (!confirmed) {
    if (timerWasRunning) StartWindowTimer();
    return;
  }
  EndRunAsClosed(kExitGameEnded);
}

}  // namespace

// EndRun comes last because the plug-in hooks, the cleared modes and the lock release must be done
// before the run ends.
void EndRunAsClosed(int status) {
  RunPluginEndHooks();
  input.autoMode = input.skipMode = false;
  ClearPageWaitState();
  ReleaseInstanceLock();
  EndRun(status);  // which shuts the sound down
}

void EndRunOnSignal() {
  // Zero means no signal is pending. Signal 15 ends the run with kExitSignalBase + 15.
  if (int signal = PendingEndSignal()) EndRunAsClosed(kExitSignalBase + signal);
}

void WindowProcedure(const WindowMessage& m) {
  input.lastMessage = m.kind;
  if (m.kind != MessageKind::Timer) KeepScriptCursor();
  switch (m.kind) {
    case MessageKind::MouseMove: OnMouseMove(m); break;
    case MessageKind::LeftDown:
      input.leftButtonDown = true;
      RecordPosition(m);
      break;
    case MessageKind::RightDown: RecordPosition(m); break;
    case MessageKind::LeftUp: OnLeftUp(m); break;
    case MessageKind::RightUp: OnRightUp(m); break;
    case MessageKind::Wheel: input.lastParam = m.param; break;
    // F10 under `getfunction` only has no menu to open; its state is still recorded, since the button wait reads it.
    case MessageKind::KeyDown: OnKeyDown(m); break;
    case MessageKind::KeyUp: OnKeyUp(m); break;
    case MessageKind::Char: OnCharacter(m); break;
    case MessageKind::Command: HandleMenuCommand(m.param); break;
    case MessageKind::Close: OnClose(); break;
    case MessageKind::Timer: PollPlaybackOnTimer(); break;
  }
}

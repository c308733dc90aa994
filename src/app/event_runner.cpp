// The event runner: event lines become the window messages a real window would produce.
#include "app/event_runner.h"

#include <cstdio>

#include "app/menu_commands.h"
#include "app/player_menu.h"
#include "app/run_log.h"
#include "script/run_end.h"
#include "app/window_proc.h"
#include "graphics/screenshot.h"
#include "script/input.h"
#include "platform/clock.h"

namespace {

struct EventRunner {
  bool active = false;
  std::vector<EventLine> lines;
  size_t next = 0;
  uint32_t lastLineTime = 0;  // when the previous line was carried out (a `wait` line: when it ended)
  bool idling = false;        // inside a `wait` line
  uint32_t idleUntil = 0;
  // Held modifiers change the character a key gives, as in a window: none with Alt; with Ctrl only Return,
  // Escape and Tab give theirs; Shift gives capital letters.
  bool altHeld = false;
  bool ctrlHeld = false;
  bool shiftHeld = false;
};
EventRunner runner;

void PostMouse(MessageKind kind, int32_t x, int32_t y) { PostWindowMessage({kind, x, y, 0, 0}); }

int32_t CharacterOfKey(int32_t key) {
  if (runner.altHeld) return 0;
  if (key == kKeyReturn || key == kKeyEscape || key == kKeyTab) return key;
  if (runner.ctrlHeld) return 0;
  if (key >= kKeyA && key < kKeyA + 26) return (runner.shiftHeld ? 'A' : 'a') + (key - kKeyA);
  if (key == kKeySpace || (key >= kKey0 && key < kKey0 + 10 && !runner.shiftHeld)) return key;
  return 0;  // a shifted digit's symbol depends on the keyboard layout
}

void PostKey(int32_t key) {
  PostWindowMessage({MessageKind::KeyDown, 0, 0, key, 0});
  if (int32_t character = CharacterOfKey(key)) PostWindowMessage({MessageKind::Char, 0, 0, key, character});
  PostWindowMessage({MessageKind::KeyUp, 0, 0, key, 0});
}

void CarryOut(const EventLine& e) {
  runner.lastLineTime = ClockMs();
  int32_t x = e.hasPosition ? e.x : input.pointerX;
  int32_t y = e.hasPosition ? e.y : input.pointerY;
  switch (e.kind) {
    case EventKind::Click:
    case EventKind::RightClick: {
      bool left = e.kind == EventKind::Click;
      if (e.hasPosition) PostMouse(MessageKind::MouseMove, x, y);
      PostMouse(left ? MessageKind::LeftDown : MessageKind::RightDown, x, y);
      PostMouse(left ? MessageKind::LeftUp : MessageKind::RightUp, x, y);
      break;
    }
    case EventKind::Move: PostMouse(MessageKind::MouseMove, x, y); break;
    case EventKind::Key: PostKey(e.key); break;
    case EventKind::Hold:
    case EventKind::Release: {
      bool hold = e.kind == EventKind::Hold;
      if (e.key == kKeyAlt) runner.altHeld = hold;
      if (e.key == kKeyCtrl) runner.ctrlHeld = hold;
      if (e.key == kKeyShift) runner.shiftHeld = hold;
      PostWindowMessage({hold ? MessageKind::KeyDown : MessageKind::KeyUp, 0, 0, e.key, 0});
      break;
    }
    case EventKind::Wheel: PostWindowMessage({MessageKind::Wheel, x, y, 0, e.wheel}); break;
    case EventKind::Wait:
      runner.idling = true;
      runner.idleUntil = ClockMs() + static_cast<uint32_t>(e.ms);
      break;
    case EventKind::Menu: {
      int32_t id = MenuCommandForKeyword(e.text);
      if (id < 0) id = PlayerMenuCommandForKeyword(e.text);
      if (id >= 0) PostWindowMessage({MessageKind::Command, 0, 0, 0, id});
      else std::fprintf(stderr, "quorin: event line %d: no menu command %s\n", e.lineNumber, e.text.c_str());
      break;
    }
    case EventKind::Answer:
    case EventKind::Input:
      std::fprintf(stderr, "quorin: event line %d: no box or dialog is open; line skipped\n", e.lineNumber);
      break;
    case EventKind::Shot:
      if (!SaveScreenshot(e.text)) std::fprintf(stderr, "quorin: cannot write the screenshot %s\n", e.text.c_str());
      break;
    case EventKind::Dump:
      if (!WriteVariableDump(e.text)) std::fprintf(stderr, "quorin: cannot write the dump %s\n", e.text.c_str());
      break;
    case EventKind::Quit:
      closeConfirmedByEvent = true;
      PostWindowMessage({MessageKind::Close, 0, 0, 0, 0});
      break;
  }
}

bool NextIsTimed() { return runner.next < runner.lines.size() && runner.lines[runner.next].afterMs >= 0; }

// A `wait` line is carried out until its time has passed; the line after it counts from then.
void EndIdle(uint32_t at) {
  runner.idling = false;
  runner.lastLineTime = at;
}

// True while a `wait` line still holds back the lines after it.
bool StillIdling() {
  if (!runner.idling) return false;
  if (static_cast<int32_t>(ClockMs() - runner.idleUntil) < 0) return true;
  EndIdle(runner.idleUntil);
  return false;
}

}  // namespace

void StartEventRunner(std::vector<EventLine> lines) {
  runner = EventRunner{};
  runner.active = true;
  runner.lines = std::move(lines);
  runner.lastLineTime = ClockMs();
}

bool EventRunnerActive() { return runner.active; }

// The engine moved on to another wait: the rest of a `wait` line is dropped.
void NoteNewPlayerWait() {
  if (runner.idling) EndIdle(ClockMs());
}

void FeedPlayerWait(bool waitEndsByItself) {
  if (!runner.active || StillIdling()) return;
  // Messages of the previous line are still on their way to the wait.
  if (!messageQueue.empty()) return;
  if (NextIsTimed()) return;  // the `after` line fires by itself at its time
  if (runner.next >= runner.lines.size()) {
    if (waitEndsByItself) return;
    EndRun(kExitGameEnded);
  }
  CarryOut(runner.lines[runner.next++]);
}

void RunDueTimedEvents() {
  while (runner.active && !StillIdling() && NextIsTimed()) {
    const EventLine& e = runner.lines[runner.next];
    if (ClockMs() - runner.lastLineTime < static_cast<uint32_t>(e.afterMs)) return;
    ++runner.next;
    CarryOut(e);
  }
}

bool TakeAnswerLine(BoxAnswer& answer) {
  if (!runner.active || runner.next >= runner.lines.size()) return false;
  const EventLine& e = runner.lines[runner.next];
  if (e.kind != EventKind::Answer || e.afterMs >= 0) return false;
  answer = e.answer;
  ++runner.next;
  runner.lastLineTime = ClockMs();
  return true;
}

bool TakeInputLine(std::string& utf8Text) {
  if (!runner.active || runner.next >= runner.lines.size()) return false;
  const EventLine& e = runner.lines[runner.next];
  if (e.kind != EventKind::Input || e.afterMs >= 0) return false;
  utf8Text = e.text;
  ++runner.next;
  runner.lastLineTime = ClockMs();
  return true;
}

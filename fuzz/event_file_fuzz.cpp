// Fuzz target: the event-file parser. What it accepts is written back in the grammar and must parse to the same
// events; what it refuses names a line of the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/event_file.h"
#include "script/input.h"

namespace {

const char* const kKeyWords[] = {"return", "space", "escape", "tab", "up", "down", "left", "right", "pageup",
                                 "pagedown", "home", "end", "insert", "delete"};

// Inverts EventKeyCode for the words by trying each in turn, then works out letters, digits and
// function keys from their offset in a consecutive range: kKeyF1 + 11 gives "f12".
std::string KeyName(int32_t code) {
  for (const char* word : kKeyWords) {
    if (EventKeyCode(word) == code) return word;
  }
  if (code >= kKeyA && code <= kKeyA + 25) return std::string(1, static_cast<char>('a' + (code - kKeyA)));
  if (code >= kKey0 && code <= kKey0 + 9) return std::string(1, static_cast<char>('0' + (code - kKey0)));
  if (code >= kKeyF1 && code <= kKeyF1 + 11) return "f" + std::to_string(code - kKeyF1 + 1);
  __builtin_trap();  // a key code the parser gave has a name
}

std::string ModifierName(int32_t code) {
  if (code == kKeyCtrl) return "ctrl";
  if (code == kKeyAlt) return "alt";
  if (code == kKeyShift) return "shift";
  __builtin_trap();
}

// Brings its own leading space, so an event without a position ends right after its verb.
std::string Position(const EventLine& e) {
  return e.hasPosition ? " " + std::to_string(e.x) + " " + std::to_string(e.y) : std::string();
}

// Rebuilds one line of the grammar without its newline. A negative afterMs means no prefix, while
// 0 is still written as "after 0"; an afterMs of 50 on a click at 3, 4 gives "after 50 click 3 4".
std::string Written(const EventLine& e) {
  std::string line = e.afterMs >= 0 ? "after " + std::to_string(e.afterMs) + " " : std::string();
  switch (e.kind) {
    case EventKind::Click: return line + "click" + Position(e);
    case EventKind::RightClick: return line + "rclick" + Position(e);
    case EventKind::Move: return line + "move" + Position(e);
    case EventKind::Key: return line + "key " + KeyName(e.key);
    case EventKind::Hold: return line + "hold " + ModifierName(e.key);
    case EventKind::Release: return line + "release " + ModifierName(e.key);
    // Only the sign is written, yet Same compares the whole value, so the parser must give one
    // fixed number for each direction.
    case EventKind::Wheel: return line + (e.wheel > 0 ? "wheel up" : "wheel down");
    case EventKind::Wait: return line + "wait " + std::to_string(e.ms);
    case EventKind::Menu: return line + "menu " + e.text;
    case EventKind::Answer: {
      // Indexed by the enumerator's value, so the words must keep the order of the answer type's
      // enumerators.
      const char* words[] = {"yes", "no", "ok", "cancel"};
      return line + "answer " + words[static_cast<int>(e.answer)];
    }
    case EventKind::Input: return line + "input " + e.text;
    case EventKind::Shot: return line + "shot " + e.text;
    case EventKind::Dump: return line + "dump " + e.text;
    case EventKind::Quit: return line + "quit";
  }
  __builtin_trap();
}

// x and y are compared even when hasPosition is false, so the parser must leave the same values in
// them on both parses.
bool Same(const EventLine& a, const EventLine& b) {
  return a.kind == b.kind && a.afterMs == b.afterMs && a.hasPosition == b.hasPosition && a.x == b.x && a.y == b.y &&
         a.key == b.key && a.ms == b.ms && a.wheel == b.wheel && a.answer == b.answer && a.text == b.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  EventParseResult parsed = ParseEventText(text, "f");
  if (!parsed.error.empty()) {
    // A refusal must open with the name handed to ParseEventText and a colon.
    if (parsed.error.rfind("f:", 0) != 0) __builtin_trap();
    return 0;
  }
  std::string again;
  for (const EventLine& e : parsed.lines) again += Written(e) + "\n";
  EventParseResult reparsed = ParseEventText(again, "g");
  // Equal sizes are settled first because the loop below indexes both lists with one counter.
  if (!reparsed.error.empty() || reparsed.lines.size() != parsed.lines.size()) __builtin_trap();
  for (size_t i = 0; i < parsed.lines.size(); ++i) {
    if (!Same(parsed.lines[i], reparsed.lines[i])) __builtin_trap();
  }
  return 0;
}

// Parser of the event-file grammar; every bad line is reported with its line number.
#include "app/event_file.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>

#include "app/menu_commands.h"
#include "app/player_menu.h"
#include "platform/files.h"
#include "script/input.h"

namespace {

// Turns the text of an event file, or of standard input, into a list of event lines for the event
// runner, or into one error text. ReadEventFile loads the bytes under a size limit and hands them
// to ParseEventText, which drops blank and comment lines, peels off an `after MS` prefix and
// passes the rest to ParseEvent. ParseEvent chooses the event kind by the first word and fills the
// fields that kind uses. The first error ends the parse, so callers must look at the error text
// before they use the lines.
struct KeyName {
  const char* name;
  int32_t code;
};

// Letters, digits and function keys are not listed, because EventKeyCode computes their codes.
// Names match exactly, in lower case.
const KeyName kKeyNames[] = {
    {"return", kKeyReturn}, {"space", kKeySpace},   {"escape", kKeyEscape},     {"tab", kKeyTab},
    {"up", kKeyUp},         {"down", kKeyDown},     {"left", kKeyLeft},         {"right", kKeyRight},
    {"pageup", kKeyPageUp}, {"pagedown", kKeyPageDown}, {"home", kKeyHome},     {"end", kKeyEnd},
    {"insert", kKeyInsert}, {"delete", kKeyDelete},
};

// Kept apart from kKeyNames so that `hold` and `release` take these three only, while `key ctrl`
// is an unknown key.
const KeyName kModifierNames[] = {{"ctrl", kKeyCtrl}, {"alt", kKeyAlt}, {"shift", kKeyShift}};

// Accepts a whole decimal word and leaves `out` untouched when it returns false.
bool ParseInt(const std::string& word, int32_t& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  long value = std::strtol(word.c_str(), &end, 10);
  // The whole word must be used up, so `12px` fails. The bound of a billion either way keeps the
  // cast to int32_t exact and also turns away the extreme values strtol gives on overflow.
  if (*end != '\0' || value < -1000000000L || value > 1000000000L) return false;
  out = static_cast<int32_t>(value);
  return true;
}

// Splits at whitespace of every kind, not just at blanks and tabs, so a line can hold characters
// and still give no words.
std::vector<std::string> SplitWords(const std::string& line) {
  std::istringstream in(line);
  // The iterator pair picks the vector's range constructor: the stream is read word by word until
  // it ends.
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The rest of the line after the first word, with surrounding blanks removed.
std::string RestAfterWord(const std::string& line) {
  // The line must hold a word; ParseEvent is reached with such lines only.
  size_t start = line.find_first_not_of(" \t");
  size_t space = line.find_first_of(" \t", start);
  if (space == std::string::npos) return {};
  size_t rest = line.find_first_not_of(" \t", space);
  if (rest == std::string::npos) return {};
  size_t end = line.find_last_not_of(" \t\r");
  // Blanks inside the rest survive, which is why this works on the line and not on split words:
  // `input  two  words ` gives `two  words`.
  return line.substr(rest, end - rest + 1);
}

// Parses one event (without `after`); returns an error text or empty.
std::string ParseEvent(const std::string& line, EventLine& event) {
  // Callers guarantee at least one word, so w[0] exists. On an error the event may be half filled;
  // ParseEventText then returns without adding it to the list.
  std::vector<std::string> w = SplitWords(line);
  const std::string& verb = w[0];
  auto expectCount = [&](size_t lo, size_t hi) { return w.size() >= lo && w.size() <= hi; };
  if (verb == "click" || verb == "rclick") {
    event.kind = verb == "click" ? EventKind::Click : EventKind::RightClick;
    // Without a position hasPosition stays false, and the runner clicks wherever the pointer is at
    // that moment.
    if (w.size() == 1) return {};
    if (w.size() == 3 && ParseInt(w[1], event.x) && ParseInt(w[2], event.y)) {
      event.hasPosition = true;
      return {};
    }
    return verb + " takes no position or X Y";
  }
  if (verb == "move") {
    event.kind = EventKind::Move;
    event.hasPosition = true;
    if (w.size() == 3 && ParseInt(w[1], event.x) && ParseInt(w[2], event.y)) return {};
    return "move takes X Y";
  }
  if (verb == "key") {
    event.kind = EventKind::Key;
    // EventKeyCode's -1 is stored in event.key before the test, but the error return keeps such an
    // event out of the list.
    if (w.size() == 2 && (event.key = EventKeyCode(w[1])) >= 0) return {};
    return "unknown key '" + (w.size() > 1 ? w[1] : std::string()) + "'";
  }
  if (verb == "hold" || verb == "release") {
    event.kind = verb == "hold" ? EventKind::Hold : EventKind::Release;
    if (w.size() == 2) {
      for (const KeyName& k : kModifierNames) {
        if (w[1] == k.name) {
          event.key = k.code;
          return {};
        }
      }
    }
    return verb + " takes ctrl, alt or shift";
  }
  if (verb == "wheel") {
    event.kind = EventKind::Wheel;
    if (w.size() == 2 && (w[1] == "up" || w[1] == "down")) {
      event.wheel = w[1] == "up" ? 120 : -120;
      return {};
    }
    return "wheel takes up or down";
  }
  if (verb == "wait") {
    event.kind = EventKind::Wait;
    // Zero is allowed; a negative time is refused because the runner adds the value to an unsigned
    // clock.
    if (w.size() == 2 && ParseInt(w[1], event.ms) && event.ms >= 0) return {};
    return "wait takes a number of milliseconds";
  }
  if (verb == "menu") {
    event.kind = EventKind::Menu;
    if (!expectCount(2, 2)) return "menu takes one keyword";
    event.text = w[1];
    // toupper is defined only for unsigned char values and EOF, so a byte of a non-ASCII character
    // must lose its sign first.
    for (char& c : event.text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Looked up here only to refuse an unknown keyword before the run starts; the event keeps the
    // text, and the runner looks up the identifier again when it carries the line out.
    if (MenuCommandForKeyword(event.text) < 0 && PlayerMenuCommandForKeyword(event.text) < 0) {
      return "no menu command " + event.text;
    }
    return {};
  }
  if (verb == "answer") {
    event.kind = EventKind::Answer;
    if (w.size() == 2) {
      if (w[1] == "yes") event.answer = BoxAnswer::Yes;
      else if (w[1] == "no") event.answer = BoxAnswer::No;
      else if (w[1] == "ok") event.answer = BoxAnswer::Ok;
      else if (w[1] == "cancel") event.answer = BoxAnswer::Cancel;
      else return "answer takes yes, no, ok or cancel";
      return {};
    }
    return "answer takes yes, no, ok or cancel";
  }
  if (verb == "input") {
    event.kind = EventKind::Input;
    // An empty text is valid here, unlike for `shot` and `dump`: it answers the dialog with
    // nothing typed.
    event.text = RestAfterWord(line);
    return {};
  }
  if (verb == "shot" || verb == "dump") {
    event.kind = verb == "shot" ? EventKind::Shot : EventKind::Dump;
    event.text = RestAfterWord(line);
    if (event.text.empty()) return verb + " takes a file name";
    return {};
  }
  if (verb == "quit") {
    event.kind = EventKind::Quit;
    return w.size() == 1 ? std::string() : "quit takes no argument";
  }
  return "unknown event '" + verb + "'";
}

}  // namespace

// Single characters are tested before function keys, so `f` is the letter and `f5` becomes kKeyF1
// + 4. Numbers outside 1 to 12, upper-case names and modifiers give -1.
int32_t EventKeyCode(const std::string& name) {
  for (const KeyName& k : kKeyNames) {
    if (name == k.name) return k.code;
  }
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return kKeyA + (name[0] - 'a');
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return kKey0 + (name[0] - '0');
  if (name.size() >= 2 && name[0] == 'f') {
    int32_t n = 0;
    if (ParseInt(name.substr(1), n) && n >= 1 && n <= 12) return kKeyF1 + n - 1;
  }
  return -1;
}

EventParseResult ParseEventText(const std::string& text, const std::string& fileName) {
  EventParseResult result;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blank and comment lines are skipped, so the number in a message matches the
    // one an editor shows.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    // A # starts a comment only as the first character after the indent; further on it belongs to
    // the event, as in `input #1`.
    if (first == std::string::npos || line[first] == '#') continue;
    EventLine event{};
    event.lineNumber = number;
    std::string body = line.substr(first);
    std::vector<std::string> w = SplitWords(body);
    if (w.empty()) continue;  // only other blanks (vertical tab, form feed): a blank line
    std::string error;
    if (w[0] == "after") {
      // Three words are needed at least: `after`, the time and a verb. A time of 0 is valid, since
      // only a negative afterMs marks a line as untimed.
      if (w.size() < 3 || !ParseInt(w[1], event.afterMs) || event.afterMs < 0) {
        error = "after takes MS and an event";
      } else {
        // The word `after` holds no digit or sign, so the first match of the number's text is the
        // number itself. From `after 500 click 10 20` this leaves ` click 10 20`, and the next
        // line drops the leading blank. The third word checked above ensures that something
        // remains.
        std::string inner = body.substr(body.find(w[1]) + w[1].size());
        inner = inner.substr(inner.find_first_not_of(" \t"));
        // EventLine has room for one delay only, so a nested `after` could not be represented.
        if (SplitWords(inner)[0] == "after") error = "after cannot hold another after";
        else error = ParseEvent(inner, event);
      }
    } else {
      error = ParseEvent(body, event);
    }
    if (!error.empty()) {
      // Gives messages of the form `events.txt:12: move takes X Y`.
      result.error = fileName + ":" + std::to_string(number) + ": " + error;
      return result;
    }
    result.lines.push_back(event);
  }
  return result;
}

EventParseResult ReadEventFile(const std::string& path) {
  std::string text;
  const std::string tooLarge = " holds more than " + std::to_string(kEventFileLimit >> 20) + " MB of events";
  if (path == "-") {
    // Standard input is read as it comes (a pipe is what it is meant for), but no further than the limit.
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
      // Tested before the append, so the text never grows past the limit; input of exactly the
      // limit is still accepted.
      if (text.size() + n > static_cast<size_t>(kEventFileLimit)) return {{}, "standard input" + tooLarge};
      text.append(buffer, n);
    }
  } else {
    // A named file must be a regular one: a named pipe would hold the run before it starts, with no time limit.
    FileProblem problem = FileProblem::None;
    if (!ReadWholeFile(path, text, kEventFileLimit, &problem)) {
      if (problem == FileProblem::TooLarge) return {{}, path + tooLarge};
      if (problem == FileProblem::Missing || problem == FileProblem::Unreadable) {
        return {{}, path + ": cannot open the event file"};
      }
      // What remains are the problems of a path that is not a regular file, hence the hint to use
      // standard input.
      return {{}, path + " " + FileProblemText(problem) + " (use - to read events from standard input)"};
    }
  }
  return ParseEventText(text, path == "-" ? "standard input" : path);
}

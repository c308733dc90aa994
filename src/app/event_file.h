// The event file of headless and scripted runs: one input event per line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class EventKind : uint8_t {
  Click, RightClick, Move, Key, Hold, Release, Wheel, Wait, Menu, Answer, Input, Shot, Dump, Quit,
};

enum class BoxAnswer : uint8_t { Yes, No, Ok, Cancel };

struct EventLine {
  EventKind kind;
  int lineNumber = 0;
  int32_t afterMs = -1;     // `after MS EVENT`: carried out MS after the previous line, wherever the engine is
  bool hasPosition = false;
  int32_t x = 0;
  int32_t y = 0;
  int32_t key = 0;          // key code (Key, Hold, Release)
  int32_t ms = 0;           // Wait
  int32_t wheel = 0;        // +120 up, -120 down
  BoxAnswer answer = BoxAnswer::Yes;
  std::string text;         // Menu keyword (upper case), Input text (UTF-8), Shot and Dump file
};

struct EventParseResult {
  std::vector<EventLine> lines;
  std::string error;        // empty when the whole file parsed
};

// Far more lines than any test drives; the file is read whole before the run starts.
inline constexpr int64_t kEventFileLimit = int64_t{16} << 20;

EventParseResult ParseEventText(const std::string& text, const std::string& fileName);
// Reads the file ("-" for standard input; a named one must be a regular file) and parses it.
EventParseResult ReadEventFile(const std::string& path);
// The key code of an event-file key name, or -1.
int32_t EventKeyCode(const std::string& name);

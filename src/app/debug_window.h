// The debug window for script authors: while it is open, each command about to run replaces its text with the
// command's place and source line, each variable the readers read adds a line, and the step mode stops after each
// command with a message box. `debuglog` copies the text into "debuglog.txt" in the game folder, and --debug-log
// copies it into the author's file. Headless runs have no window to show, but the window can still be opened: it
// traces and writes its files all the same.
#pragma once

#include <cstdint>
#include <string_view>

// The text box's buffer: what it shows stays within 1007 bytes and the NUL.
inline constexpr int kDebugTextCapacity = 1008;
// The earlier text a trace line is appended to is cut to this many bytes first.
inline constexpr int kDebugTextKept = 999;

struct DebugWindow {
  bool open = false;
  int32_t debugLogToFile = 0;  // `debuglog`: not 0 appends the text to "debuglog.txt"
  char text[kDebugTextCapacity] = {};
  int32_t length = 0;
};

extern DebugWindow debugWindow;

void OpenDebugWindow();
// The run's --debug-log file (nothing when none was named); the debug window is open from the start then.
void OpenDebugLogOfCommandLine();
void CloseDebugLogOfCommandLine();
// The hooks the core calls while the window is open (script/debug_trace.h).
void TraceStatement(std::string_view commandName);
void TraceLine(std::string_view sjis);
void StopAfterTracedCommand();
// `debuglog` is off again at every start-up pass.
void ResetDebugWindowForPass();

// How the window's text is built, with the buffer's bound: the text a command sets, and a line appended to the
// text. Both cut at a character boundary and say how long the result is.
int32_t SetDebugText(char (&text)[kDebugTextCapacity], std::string_view content);
int32_t AppendDebugTextLine(char (&text)[kDebugTextCapacity], int32_t length, std::string_view line);

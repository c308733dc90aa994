// ReportError: the single error path of the engine. The error travels up as a ScriptError to the top of the
// run, which shows it with its script location and ends the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A script or resource error on its way to the top of the run. Title and text are Shift-JIS; `offset` is the
// script position the message points at.
struct ScriptError {
  std::string title;
  std::string text;
  int32_t offset = 0;
};

// Title and text are Shift-JIS, as every string inside the engine.
[[noreturn]] void ReportErrorSjis(std::string_view title, std::string_view text);
// Engine messages written as UTF-8 literals in the source.
[[noreturn]] void ReportError(const char* titleUtf8, const char* textUtf8);
// The format is a UTF-8 engine message; %s arguments are Shift-JIS bytes, %d arguments integers.
[[noreturn]] void ReportErrorF(const char* titleUtf8, const char* formatUtf8, ...);

// The message as the error box shows it: text, a blank line, the location line of `offset` and the excerpt
// before it (Shift-JIS).
std::string BuildErrorMessage(std::string_view text, int32_t offset);

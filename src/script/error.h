// ReportError: the single error path of the engine. Shows the message with its script location and ends the run.
#pragma once

#include <string>
#include <string_view>

// Title and text are Shift-JIS, as every string inside the engine.
[[noreturn]] void ReportErrorSjis(std::string_view title, std::string_view text);
// Engine messages written as UTF-8 literals in the source.
[[noreturn]] void ReportError(const char* titleUtf8, const char* textUtf8);
// The format is a UTF-8 engine message; %s arguments are Shift-JIS bytes, %d arguments integers.
[[noreturn]] void ReportErrorF(const char* titleUtf8, const char* formatUtf8, ...);

// The message as ReportError shows it: text, a blank line, the location line and the excerpt (Shift-JIS).
std::string BuildErrorMessage(std::string_view text);

// Unit tests that exercise one reader alone replace the exit with a throw (never set by the engine).
extern void (*reportErrorHook)(std::string_view titleSjis, std::string_view textSjis);

// What a run writes for its author: the text log and the variable dump.
#pragma once

#include <string>
#include <string_view>

// Opens the text log named on the command line (nothing when none was given).
void OpenTextLog();
// Writes one text handed to the printer (Shift-JIS), converted to UTF-8, as one line.
void LogDisplayedText(std::string_view sjis);
void CloseTextLog();

// The variable dump: numeric, string, then array elements, each not 0 or empty, by ascending number (UTF-8).
std::string FormatVariableDump();
bool WriteVariableDump(const std::string& path);

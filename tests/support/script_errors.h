// In-process tests of readers, parsers and commands: script set-up, command runs, and errors in UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "script/error.h"

struct ScriptErrorText {
  std::string title;  // UTF-8
  std::string text;   // UTF-8
};

ScriptErrorText InUtf8(const ScriptError& error);

// Replaces the script buffer with this UTF-8 text (converted to Shift-JIS) and puts the cursor at 0.
void UseScriptText(const std::string& utf8Text);

// Runs the built-in command `name` on this UTF-8 argument text, as the interpreter does once it has read the name.
void RunBuiltinCommand(std::string_view name, const std::string& utf8Arguments);
// Runs one UTF-8 command line: the name is read from it, then the command reads its arguments.
void RunCommandLine(const std::string& utf8Line);

// In-process tests of readers and parsers: errors are thrown instead of ending the process.
#pragma once

#include <string>
#include <string_view>

struct ScriptErrorThrown {
  std::string title;  // UTF-8
  std::string text;   // UTF-8
};

// While alive, ReportError throws ScriptErrorThrown.
class ThrowOnScriptError {
public:
  ThrowOnScriptError();
  ~ThrowOnScriptError();
};

// Replaces the script buffer with this UTF-8 text (converted to Shift-JIS) and puts the cursor at 0.
void UseScriptText(const std::string& utf8Text);

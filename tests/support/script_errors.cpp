// Script set-up, command runs and error texts for in-process tests.
#include "support/script_errors.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "app/command_families.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/loader.h"

ScriptErrorText InUtf8(const ScriptError& error) { return {SjisToUtf8(error.title), SjisToUtf8(error.text)}; }

void UseScriptText(const std::string& utf8Text) {
  // A fresh buffer drops all state of the previous script. The length below counts Shift-JIS
  // bytes, not those of the UTF-8 text: "あ" is 2, not 3.
  script = ScriptBuffer{};
  script.text = Utf8ToSjis(utf8Text);
  script.length = static_cast<int32_t>(script.text.size());
  script.fromTextFiles = true;
  scriptCursor = 0;
}

void RunBuiltinCommand(std::string_view name, const std::string& utf8Arguments) {
  BuildCommandTable();
  UseScriptText(utf8Arguments);
  CommandHandler handler = FindBuiltinCommand(name);
  // A failed ASSERT returns from this helper only: the handler is not called, but the calling test
  // goes on.
  ASSERT_NE(handler, nullptr) << name;
  handler();
}

void RunCommandLine(const std::string& utf8Line) {
  BuildCommandTable();
  UseScriptText(utf8Line + "\n");
  TokenBuffer name;
  // Reading the name moves the cursor to the arguments, where the handler starts.
  ReadToken(name);
  CommandHandler handler = FindBuiltinCommand(name.view());
  ASSERT_NE(handler, nullptr) << utf8Line;
  handler();
}

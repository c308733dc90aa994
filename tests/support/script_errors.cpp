// Error hook and script set-up for in-process reader tests.
#include "support/script_errors.h"

#include "platform/codepage.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/loader.h"

namespace {
void ThrowError(std::string_view title, std::string_view text) {
  throw ScriptErrorThrown{SjisToUtf8(title), SjisToUtf8(text)};
}
}  // namespace

ThrowOnScriptError::ThrowOnScriptError() { reportErrorHook = ThrowError; }
ThrowOnScriptError::~ThrowOnScriptError() { reportErrorHook = nullptr; }

void UseScriptText(const std::string& utf8Text) {
  script = ScriptBuffer{};
  script.text = Utf8ToSjis(utf8Text);
  script.length = static_cast<int32_t>(script.text.size());
  script.fromTextFiles = true;
  scriptCursor = 0;
}

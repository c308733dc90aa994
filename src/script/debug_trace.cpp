// The argument readers' trace lines.
#include "script/debug_trace.h"

#include <cstdio>
#include <string>

#include "platform/codepage.h"
#include "script/engine_hooks.h"

// The argument readers test debugTrace.active before calling the Trace functions, which do not
// test it again, so a new caller must do the same.
DebugTrace debugTrace;

namespace {

void Report(const std::string& sjis) {
  if (engineHooks.traceLine != nullptr) engineHooks.traceLine(sjis);
}

// The line is formatted from the UTF-8 message and converted as a whole.
void ReportNumber(const char* formatUtf8, int32_t number, int32_t value) {
  char line[160];
  std::snprintf(line, sizeof line, formatUtf8, number, value);
  Report(Utf8ToSjis(line));
}

}  // namespace

// "%%%d" prints a percent sign and then the number: variable 5 holding 12 gives 数字変数%5へアクセス：値12.
void TraceNumericRead(int32_t number, int32_t value) { ReportNumber("数字変数%%%dへアクセス：値%d", number, value); }

void TraceArrayRead(int32_t arrayNumber, int32_t value) {
  ReportNumber("配列変数?%dへアクセス：値%d", arrayNumber, value);
}

void TraceAliasRead(std::string_view name, int32_t value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", value);
  // The name is already Shift-JIS, so only the fixed pieces are converted; converting the joined
  // line would garble it.
  Report(Utf8ToSjis("エイリアス") + std::string(name) + Utf8ToSjis("へアクセス：値") + digits);
}

void TraceStringRead(int32_t number, std::string_view value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", number);
  // The value is joined in unconverted for the same reason.
  Report(Utf8ToSjis("文字列変数$") + digits + Utf8ToSjis("へアクセス：値\"") + std::string(value) + "\"");
}

// The statement trace: the interpreter's per-statement hook writes one line for each command and text it runs.
#include "app/trace.h"

#include <cstdio>
#include <string_view>

#include "app/script_lines.h"
#include "platform/codepage.h"
#include "script/cursor.h"
#include "script/shift_jis.h"

namespace {

constexpr int32_t kTracedTextLimit = 1000;  // bytes of one statement's text

struct TraceLog {
  FILE* file = nullptr;
  bool ownsFile = false;
  ScriptLines lines;
};
TraceLog traceLog;

bool IsConditionalCommand(const char* at) {
  auto word = [&](const char* w, int n) {
    for (int i = 0; i < n; ++i) {
      if (LowerAscii(at[i]) != w[i]) return false;
    }
    char after = at[n];
    return !(IsTokenStart(after) || IsDigit(after));
  };
  return word("if", 2) || word("notif", 5);
}

// The end of the statement at `at`: a command ends at a colon or a semicolon outside a quoted text (if and notif
// take their whole line), text at the end of its line.
int32_t StatementEnd(int32_t at) {
  const char* text = ScriptText();
  const bool command = IsTokenStart(text[at]);
  const bool wholeLine = !command || IsConditionalCommand(text + at);
  int32_t c = at;
  bool quoted = false;
  while (text[c] != '\n' && text[c] != '\0' && c - at < kTracedTextLimit) {
    if (command && text[c] == '"') quoted = !quoted;
    if (command && !quoted && (text[c] == ';' || (text[c] == ':' && !wholeLine))) break;
    c += IsSjisLeadByte(text[c]) && text[c + 1] != '\n' && text[c + 1] != '\0' ? 2 : 1;
  }
  while (c > at && (IsBlank(text[c - 1]) || text[c - 1] == '\r')) --c;
  return c;
}

}  // namespace

bool OpenTrace(const std::string& path) {
  CloseTrace();
  if (path == "-") {
    traceLog.file = stdout;
    return true;
  }
  traceLog.file = std::fopen(path.c_str(), "we");
  traceLog.ownsFile = traceLog.file != nullptr;
  if (traceLog.file != nullptr) std::setvbuf(traceLog.file, nullptr, _IOFBF, 1 << 16);
  return traceLog.file != nullptr;
}

bool TraceOpen() { return traceLog.file != nullptr; }

void TraceStatement() {
  const int32_t at = scriptCursor;
  switch (ByteAt(at)) {
    case '\0':
    case ' ':
    case '\t':
    case '\n':
    case ':':
    case '~':
    case ';':
    case '*':
      return;
    default:
      break;
  }
  if (ScriptLinesStale(traceLog.lines)) BuildScriptLines(traceLog.lines);
  const int32_t end = StatementEnd(at);
  ScriptPlace place = LocateLine(traceLog.lines, at);
  std::string text = SjisToUtf8(std::string_view(ScriptText() + at, static_cast<size_t>(end - at)));
  std::fprintf(traceLog.file, "%s:%d: %s\n", place.file->c_str(), place.line, text.c_str());
}

void CloseTrace() {
  if (traceLog.file == nullptr) return;
  if (traceLog.ownsFile) std::fclose(traceLog.file);
  else std::fflush(traceLog.file);
  traceLog.file = nullptr;
  traceLog.ownsFile = false;
}

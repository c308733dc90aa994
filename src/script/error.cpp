// ReportError: the error with its script position, thrown to the top of the run; the message with the script
// file, line and an excerpt.
#include "script/error.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/codepage.h"
#include "platform/files.h"
#include "script/cursor.h"
#include "script/loader.h"

namespace {

constexpr size_t kExcerptLimit = 2000;

std::string LocationLine(int32_t offset) {
  ScriptLocation where = LocateOffset(offset);
  char line[96];
  // A negative slot means no numbered text file holds the offset, so the packed script is named,
  // or qscript.dat when its name is empty.
  if (where.slot < 0) {
    std::snprintf(line, sizeof line, "%s line:%d\n", script.packedName.empty() ? "qscript.dat" : script.packedName.c_str(),
                  where.line);
    return line;
  }
  char name[16];
  std::snprintf(name, sizeof name, "%d.txt", where.slot);
  // Slot 7 is shown as 7.txt if that file exists when the error is reported, otherwise as 07.txt.
  std::snprintf(line, sizeof line, FileExists(name) ? "%d.txt line:%d\n" : "0%d.txt line:%d\n", where.slot, where.line);
  return line;
}

// The two lines before the error marked '|' and the current line up to the error marked '>'.
std::string Excerpt(int32_t offset) {
  const char* text = script.text.c_str();
  int32_t start = offset;
  int feeds = 0;
  // Walks back to the third line feed and keeps it, so the excerpt opens with a marked line. With
  // the error after d in "a\nb\nc\nd" the result is "\n|b\n|c\n>d"; with fewer feeds it starts at
  // offset 0, unmarked.
  while (start > 0) {
    if (text[start - 1] == '\n' && ++feeds == 3) {
      --start;
      break;
    }
    --start;
  }
  int32_t lastFeed = -1;
  for (int32_t i = start; i < offset; ++i) {
    if (text[i] == '\n') lastFeed = i;
  }
  std::string out;
  for (int32_t i = start; i < offset; ++i) {
    out += text[i];
    if (text[i] == '\n') out += i == lastFeed ? '>' : '|';
  }
  // The front is dropped because the bytes nearest the error matter most.
  if (out.size() > kExcerptLimit) out.erase(0, out.size() - kExcerptLimit);
  return out;
}

}  // namespace

std::string BuildErrorMessage(std::string_view text, int32_t offset) {
  std::string message(text);
  message += "\n\n";
  if (script.length > 0 || script.fromTextFiles) {
    // Clamped because Excerpt indexes the text with this offset unchecked.
    offset = offset < 0 ? 0 : (offset > script.length ? script.length : offset);
    message += LocationLine(offset);
    message += Excerpt(offset);
  }
  return message;
}

void ReportErrorSjis(std::string_view title, std::string_view text) {
  // The position is wherever the cursor stands at the throw, which may be past the start of the
  // argument being refused.
  throw ScriptError{std::string(title), std::string(text), scriptCursor};
}

void ReportError(const char* titleUtf8, const char* textUtf8) {
  ReportErrorSjis(Utf8ToSjis(titleUtf8), Utf8ToSjis(textUtf8));
}

void ReportErrorF(const char* titleUtf8, const char* formatUtf8, ...) {
  // Only the format is converted, before expansion, since %s arguments are already Shift-JIS.
  std::string format = Utf8ToSjis(formatUtf8);
  va_list args;
  va_start(args, formatUtf8);
  char buffer[4096];
  // A longer message is cut to 4095 bytes.
  std::vsnprintf(buffer, sizeof buffer, format.c_str(), args);
  va_end(args);
  ReportErrorSjis(Utf8ToSjis(titleUtf8), buffer);
}

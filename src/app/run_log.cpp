// The text log and the variable dump of the command line.
#include "app/run_log.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/run_options.h"
#include "platform/codepage.h"
#include "script/variables.h"

namespace {

// Writes displayed text to a log as it appears, and formats the script variables as lines of text
// for a dump. The log is one shared handle, and null means no log: LogDisplayedText does nothing
// before OpenTextLog, after CloseTextLog or when the file could not be opened.
FILE* textLog = nullptr;

// Keeps a value on one line; the backslash is doubled so that a real line break and a typed \n
// stay distinct. The input must already be UTF-8: in Shift-JIS the backslash byte can be the
// second half of a character.
void AppendEscaped(std::string& out, std::string_view utf8) {
  for (char c : utf8) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
}

}  // namespace

void OpenTextLog() {
  if (runOptions.textLogFile.empty() || textLog != nullptr) return;
  textLog = std::fopen(runOptions.textLogFile.c_str(), "w");
}

void LogDisplayedText(std::string_view sjis) {
  if (textLog == nullptr) return;
  std::string line = SjisToUtf8(sjis);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), textLog);
  // Flushed line by line, so the log is current even if the run ends abruptly.
  std::fflush(textLog);
}

void CloseTextLog() {
  if (textLog != nullptr) std::fclose(textLog);
  textLog = nullptr;
}

// Zero numbers and empty texts are left out, so a variable missing from the dump holds its default
// value.
std::string FormatVariableDump() {
  std::string out;
  char buffer[64];
  for (int i = 0; i < kVariableCount; ++i) {
    if (variables.numeric[i] == 0) continue;
    std::snprintf(buffer, sizeof buffer, "%%%d=%d\n", i, variables.numeric[i]);
    out += buffer;
  }
  for (int i = 0; i < kVariableCount; ++i) {
    if (variables.text[i].empty()) continue;
    std::snprintf(buffer, sizeof buffer, "$%d=", i);
    // The text goes straight to the output, since the small buffer would cut it short.
    out += buffer;
    AppendEscaped(out, SjisToUtf8(variables.text[i].view()));
    out += '\n';
  }
  std::vector<const ArrayRecord*> arrays;
  for (const ArrayRecord& record : variables.arrays) arrays.push_back(&record);
  // Sorted by number, so the dump does not depend on the order in which the arrays are stored.
  std::sort(arrays.begin(), arrays.end(),
            [](const ArrayRecord* a, const ArrayRecord* b) { return a->arrayNumber < b->arrayNumber; });
  for (const ArrayRecord* record : arrays) {
    for (int32_t flat = 0; flat < record->elementCount; ++flat) {
      if (record->data[static_cast<size_t>(flat)] == 0) continue;
      std::snprintf(buffer, sizeof buffer, "?%d", record->arrayNumber);
      out += buffer;
      // Row-major: peel subscripts off from the last dimension.
      int32_t subscripts[kMaxDimensions];
      int32_t rest = flat;
      for (int32_t d = record->dimensionCount - 1; d >= 0; --d) {
        // maxIndex is the highest subscript, so a dimension's size is one more. With maxIndex 2
        // and 3, flat 7 gives 7 % 4 = 3, then 1 % 3 = 1: [1][3].
        subscripts[d] = rest % (record->maxIndex[d] + 1);
        rest /= record->maxIndex[d] + 1;
      }
      for (int32_t d = 0; d < record->dimensionCount; ++d) {
        std::snprintf(buffer, sizeof buffer, "[%d]", subscripts[d]);
        out += buffer;
      }
      std::snprintf(buffer, sizeof buffer, "=%d\n", record->data[static_cast<size_t>(flat)]);
      out += buffer;
    }
  }
  return out;
}

// Written into the named file itself, as the text log is: the name may be a link or a device such as
// /dev/stdout, which a new file renamed over it would replace.
bool WriteVariableDump(const std::string& path) {
  std::string dump = FormatVariableDump();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool written = std::fwrite(dump.data(), 1, dump.size(), f) == dump.size();
  // The file is closed even after a short write, and a failed close counts as failure because
  // buffered data may be written only then.
  return std::fclose(f) == 0 && written;
}

// INI lookup: sections and keys compared without case, values trimmed and limited.
#include "script/ini_file.h"

#include "platform/files.h"
#include "script/cursor.h"
#include "script/shift_jis.h"

namespace {

constexpr int64_t kIniFileLimit = 16 * 1024 * 1024;

// Carriage returns count as blanks, so lines ending in CR LF compare like those ending in LF. The
// result is a view into the caller's bytes.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (IsBlank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// ASCII letters fold; the second byte of a double-byte character never does, so ア and ャ stay apart.
bool SameName(std::string_view a, std::string_view b) {
  // Folding never changes a length, so unequal sizes settle it early.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (IsSjisLeadByte(a[i]) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (LowerAscii(a[i]) != LowerAscii(b[i])) {
      return false;
    }
  }
  return true;
}

// Removes one pair of matching quotes; a lone quote or a mixed pair stays as it is.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

// ']' (0x5D) can be the second byte of a double-byte character, so the search steps over whole characters.
size_t FindSingleByte(std::string_view s, char wanted) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == wanted) return i;
    if (IsSjisLeadByte(s[i])) ++i;
  }
  return std::string_view::npos;
}

// Cuts between characters: a double-byte character that would cross the limit is dropped whole,
// leaving the value one byte short of it.
std::string_view CutToLimit(std::string_view v) {
  size_t end = 0;
  while (end < v.size()) {
    size_t step = IsSjisLeadByte(v[end]) && end + 1 < v.size() ? 2 : 1;
    if (end + step > kIniValueLimit) break;
    end += step;
  }
  return v.substr(0, end);
}

}  // namespace

// The first matching key wins, and a section that appears twice is searched in both places. When
// nothing matches, value is left untouched.
bool FindIniValue(std::string_view text, std::string_view section, std::string_view key, std::string& value) {
  section = Trim(section);
  key = Trim(key);
  // Left in place, the UTF-8 byte order mark would keep a header on the first line from being
  // recognised.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  bool inSection = false;
  while (!text.empty()) {
    size_t lineEnd = text.find('\n');
    std::string_view line = Trim(text.substr(0, lineEnd));
    // The line is consumed before any continue below, so every pass makes progress.
    text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      size_t close = FindSingleByte(line, ']');
      // For "[Main]" close is 5 and the name takes 4 bytes; without a ']' the rest of the line is
      // the name.
      std::string_view name = line.substr(1, close == std::string_view::npos ? line.npos : close - 1);
      inSection = SameName(Trim(name), section);
      continue;
    }
    // '=' is never the second byte of a Shift-JIS character, so a plain search is enough. "a=b=c"
    // gives key a and value b=c.
    size_t equals = line.find('=');
    if (!inSection || equals == std::string_view::npos || !SameName(Trim(line.substr(0, equals)), key)) continue;
    // Trimming comes before unquoting, so blanks inside quotes survive, and the quotes do not
    // count towards the limit.
    value.assign(CutToLimit(Unquote(Trim(line.substr(equals + 1)))));
    return true;
  }
  return false;
}

// An unreadable file, a missing key and an empty value all return an empty string; FindIniValue
// tells the last two apart.
std::string ReadIniValue(std::string_view fileName, std::string_view section, std::string_view key) {
  std::string text, value;
  if (!ReadWholeFile(fileName, text, kIniFileLimit)) return {};
  FindIniValue(text, section, key, value);
  return value;
}

// The script cursor and the argument readers every command uses to pull its arguments from the script text.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/loader.h"

// The one engine-wide read offset into script.text.
extern int32_t scriptCursor;
// Set while a script is checked without being run (quorin --check): the readers then read without the values
// only a running game has. Variables read as they stand (0 and empty), a division by zero gives 0, arrays need no
// declaration, and a label taken from a string variable is not refused for lacking its '*'.
extern bool readersCheckOnly;

inline constexpr int kTokenCapacity = 256;       // tokens of up to 254 bytes
inline constexpr int kStringItemLimit = 2046;    // a string literal
inline constexpr int kJoinedStringLimit = 2079;  // a joined string (ReadString)

struct TokenBuffer {
  char text[kTokenCapacity];
  int length = 0;
  uint32_t hash = 0;  // FNV-1a of the text, computed while reading, for the command table
  std::string_view view() const { return {text, static_cast<size_t>(length)}; }
};

// A string argument as read from the script; fixed storage, nothing allocated while reading.
struct StringBuffer {
  char text[kJoinedStringLimit + 1];
  int length = 0;
  std::string_view view() const { return {text, static_cast<size_t>(length)}; }
  const char* c_str() const { return text; }
  void Clear() { length = 0, text[0] = '\0'; }
  // Refuses (through ReportError) what would not fit.
  void Set(std::string_view value);
  void Append(std::string_view value);
};

inline const char* ScriptText() { return script.text.c_str(); }
inline char CursorByte() { return script.text.c_str()[scriptCursor]; }
inline char ByteAt(int32_t offset) { return script.text.c_str()[offset]; }

inline void SkipBlanks() {
  const char* text = ScriptText();
  int32_t c = scriptCursor;
  while (text[c] == ' ' || text[c] == '\t') ++c;
  scriptCursor = c;
}
[[noreturn, gnu::cold]] void ReportMissingComma();
inline void ExpectComma() {
  SkipBlanks();
  if (CursorByte() != ',') ReportMissingComma();
  ++scriptCursor;
  SkipBlanks();
}
// Reads an identifier in lower case into out (empty when none) and returns the byte at the cursor afterwards.
char ReadToken(TokenBuffer& out);
int32_t ReadNumberTerm();
int32_t ReadNumber();  // a whole expression (script/expression.cpp)
void ReadStringItem(StringBuffer& out);
void ReadString(StringBuffer& out);
// A label reference; out holds the name without '*'.
void ReadLabel(StringBuffer& out);
// Six hexadecimal characters as 0xRRGGBB.
uint32_t ParseColor(const char* sixChars);
// A colour written literally after '#' at the cursor: checks the '#' with the command's own message.
uint32_t ReadLiteralColor(const char* missingHashTitleUtf8, const char* missingHashTextUtf8);

// Decimal digits at the cursor as one number (at most 18 digits; beyond 32 bits it saturates).
int32_t ReadDecimalDigits();
// A %n or $n operand (blanks skipped first; sign is '%' or '$'): the variable number. Any other first byte reports
// the command's own message.
int32_t ReadVariableOperand(char sign, const char* titleUtf8, const char* textUtf8);
// Reads the variable number of a %n / $n operand (the sign byte already consumed) and checks its range.
int32_t ReadVariableNumber();
// One getparam target at the cursor: its kind ('%', '$', 'i' or 's') and, in `number`, its variable number; any
// other form is refused with getparam's message.
char ReadGetparamTarget(int32_t& number);
// Throws the range error for a variable number outside 0..4095.
void CheckVariableNumber(int32_t number);

inline bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }
inline constexpr uint32_t kNameHashSeed = 2166136261u;
inline uint32_t HashNameStep(uint32_t h, char c) { return (h ^ static_cast<unsigned char>(c)) * 16777619u; }
// True when the byte is a blank (space or tab).
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline bool IsTokenStart(char c) {
  char l = LowerAscii(c);
  return (l >= 'a' && l <= 'z') || l == '_';
}

// The standard string-to-integer conversion: blanks, a sign, digits; no digits give 0. Saturates instead of
// overflowing.
int32_t DecimalPrefixValue(const char* text);

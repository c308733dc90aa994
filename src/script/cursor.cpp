// Argument readers: each reads one kind of argument in place at the script cursor and leaves the cursor behind it.
#include "script/cursor.h"

#include <climits>
#include <cstring>
#include <string>

#include "script/debug_trace.h"
#include "script/play_logs.h"
#include "script/error.h"
#include "script/operand_cache.h"
#include "script/variables.h"

// Byte offset into ScriptText(). The readers share it and pass no position to each other, so a
// caller that wants to reread must save and restore it.
int32_t scriptCursor = 0;
// While set, ReadLabel accepts a string variable whose text is not a label and hands back an empty
// name.
bool readersCheckOnly = false;

namespace {

// Operands nest through %%..., ?n[?m[...]] and conditional strings; a hostile line must not exhaust the stack.
constexpr int kReaderNestingLimit = 100;
int readerNesting = 0;

// Counts one level for as long as the object lives. The limit is tested before the count goes up,
// so level 100 is allowed and level 101 is refused without being counted.
class NestedRead {
public:
  NestedRead() {
    if (readerNesting == kReaderNestingLimit) {
      ReportErrorF("構文エラー", "引数の入れ子が深すぎます（最大%d段）", kReaderNestingLimit);
    }
    ++readerNesting;
  }
  ~NestedRead() { --readerNesting; }
  NestedRead(const NestedRead&) = delete;
  NestedRead& operator=(const NestedRead&) = delete;
};

}  // namespace

// Goes through Append for its length check. The value must not point into this same buffer, since
// memcpy does not allow overlap.
void StringBuffer::Set(std::string_view value) {
  length = 0;
  Append(value);
}

void StringBuffer::Append(std::string_view value) {
  // The limit leaves out the closing NUL: a text of exactly kJoinedStringLimit bytes passes, and
  // the buffer needs one byte more.
  if (length + value.size() > static_cast<size_t>(kJoinedStringLimit)) {
    // Show the start of the text only: the message itself must stay readable.
    std::string head(text, static_cast<size_t>(length));
    head.append(value.substr(0, 64));
    if (head.size() > 64) head.resize(64);
    ReportErrorF("構文エラー", "文字列が長すぎます。:%s", head.c_str());
  }
  std::memcpy(text + length, value.data(), value.size());
  length += static_cast<int>(value.size());
  text[length] = '\0';
}

void ReportMissingComma() { ReportError("構文エラー", "コンマが必要なところにコンマが有りません。"); }

namespace {

// Lower-case form of each byte that may continue a token (letters, '_', digits), else 0.
struct TokenByteTable {
  // The zero entries end the loop in ReadToken, so the buffer's closing NUL stops it without a
  // test of its own.
  char lower[256] = {};
  constexpr TokenByteTable() {
    for (int c = 'a'; c <= 'z'; ++c) lower[c] = static_cast<char>(c), lower[c - 'a' + 'A'] = static_cast<char>(c);
    for (int c = '0'; c <= '9'; ++c) lower[c] = static_cast<char>(c);
    lower[static_cast<int>('_')] = '_';
  }
};
constexpr TokenByteTable kTokenBytes;

}  // namespace

// Returns the byte the cursor ends on, after trailing blanks: "Mov  %1" gives the token "mov" and
// returns '%'. If no token starts here the result is an empty token, not an error, so callers must
// check the text. The hash is taken over the lowered letters, ready for FindBuiltinCommand.
char ReadToken(TokenBuffer& out) {
  SkipBlanks();
  const char* text = ScriptText();
  int32_t c = scriptCursor;
  int n = 0;
  uint32_t hash = kNameHashSeed;
  // A token cannot begin with a digit.
  if (!IsDigit(text[c])) {
    while (char l = kTokenBytes.lower[static_cast<unsigned char>(text[c])]) {
      hash = HashNameStep(hash, l);
      out.text[n++] = l;
      ++c;
      // Tested right after storing, so a token that reaches kTokenCapacity - 1 bytes is refused
      // even if it would end there; the last byte is left for the NUL.
      if (n == kTokenCapacity - 1) {
        out.text[n] = '\0';
        scriptCursor = c;
        ReportErrorF("命令エラー", "長すぎるトークンです:%s", out.text);
      }
    }
  }
  out.text[n] = '\0';
  out.length = n;
  out.hash = hash;
  while (text[c] == ' ' || text[c] == '\t') ++c;
  scriptCursor = c;
  return text[c];
}

// Returns the variable's number, already range-checked, not its value; for commands that store
// into the operand. The caller supplies the error wording.
int32_t ReadVariableOperand(char sign, const char* titleUtf8, const char* textUtf8) {
  SkipBlanks();
  if (CursorByte() != sign) ReportError(titleUtf8, textUtf8);
  ++scriptCursor;
  return ReadVariableNumber();
}

namespace {

[[noreturn, gnu::noinline, gnu::cold]] void NumberTooLong(int32_t start) {
  scriptCursor = start + 19;
  std::string digits(ScriptText() + start, 19);
  ReportErrorF("構文エラー", "数字が長すぎます。:%s", digits.c_str());
}

}  // namespace

// Decimal digits at the cursor, converted as they are read. At most 18 are accepted; 64 bits hold any 19, so
// the length is checked once at the end. Values beyond 32 bits saturate as the standard conversion does.
int32_t ReadDecimalDigits() {
  const char* text = ScriptText();
  const int32_t start = scriptCursor;
  int32_t c = start;
  uint64_t value = 0;
  // Bytes below '0' wrap to huge unsigned values, so one comparison rejects both sides. With no
  // digit at all the result is 0 and the cursor stays put.
  for (unsigned digit; (digit = static_cast<unsigned char>(text[c]) - '0') <= 9; ++c) value = value * 10 + digit;
  if (c - start >= 19) NumberTooLong(start);
  scriptCursor = c;
  // 3000000000 becomes 2147483647.
  return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}


// The readers index the variable tables directly, so a number must pass here before it is used.
void CheckVariableNumber(int32_t number) {
  if (number < 0 || number >= kVariableCount) {
    ReportErrorF("エラー", "変数番号%dは範囲外です（0～%d）", number, kVariableCount - 1);
  }
}

int32_t ReadVariableNumber() {
  const int32_t begin = scriptCursor;
  // The slot is looked up by offset, but its entry counts only if it was stored for exactly this
  // offset.
  CachedOperand& cached = OperandSlot(operandCache.variableNumbers, begin);
  if (cached.offset == begin) {
    scriptCursor = cached.end;
    return cached.payload;
  }
  int32_t number;
  if (IsDigit(CursorByte())) {
    number = ReadDecimalDigits();
    CheckVariableNumber(number);
    // Only a literal number is kept, and only after its range check, so a hit needs no second
    // check. A computed number such as the one in %%3 depends on a variable and must be read each
    // time.
    cached = {begin, scriptCursor, number, true};
    return number;
  } else {
    NestedRead nested;
    // The term may lead back here: in %%3, with variable 3 holding 7, the outer number is 7.
    number = ReadNumberTerm();
  }
  CheckVariableNumber(number);
  return number;
}


// Reads as much of a number as the text starts with: "12abc" gives 12 and an empty text gives 0.
int32_t DecimalPrefixValue(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  int64_t value = 0;
  while (*text >= '0' && *text <= '9') {
    value = value * 10 + (*text++ - '0');
    // Capped at each digit so 64 bits never overflow. The cap is one above INT32_MAX so that a
    // negative text can still reach -2147483648; a positive one is cut back below.
    if (value > static_cast<int64_t>(INT32_MAX) + 1) value = static_cast<int64_t>(INT32_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int32_t>(value);
}

namespace {

[[gnu::noinline]] int32_t ReadArrayTerm() {
  NestedRead nested;
  ++scriptCursor;
  ArrayRef ref = ReadArrayRef(ArrayRefMode::Element);
  int32_t value = GetElement(ref);
  if (debugTrace.active) TraceArrayRead(ref.arrayNumber, value);
  return value;
}

[[gnu::noinline]] int32_t ReadAliasTerm() {
  TokenBuffer token;
  ReadToken(token);
  if (const NumericAlias* alias = FindNumericAlias(token.view())) {
    SkipBlanks();
    if (debugTrace.active) TraceAliasRead(token.view(), alias->value);
    return alias->value;
  }
  ReportError("構文エラー", "数字がくるべきところに数字がありません。");
}

}  // namespace

// Reads a single term, with no arithmetic, chosen by its first byte, and does not check the
// value's range.
int32_t ReadNumberTerm() {
  SkipBlanks();
  char c = CursorByte();
  if (IsDigit(c)) {
    int32_t value = ReadDecimalDigits();
    SkipBlanks();
    return value;
  }
  if (c == '%') {
    ++scriptCursor;
    // %n with a literal n is the common case: no second descent for the number.
    int32_t number = ReadVariableNumber();
    SkipBlanks();
    if (debugTrace.active) [[unlikely]] TraceNumericRead(number, variables.numeric[number]);
    return variables.numeric[number];
  }
  if (c == '?') return ReadArrayTerm();
  if (c == '-') {
    ++scriptCursor;
    int32_t value = ReadDecimalDigits();
    SkipBlanks();
    // Negated as unsigned to stay clear of signed overflow. The digits saturate first, so the
    // lowest result is -2147483647.
    return static_cast<int32_t>(0u - static_cast<uint32_t>(value));
  }
  // The sign is not consumed: the term counts as 0 and the cursor stays on the '+' for the caller.
  if (c == '+') return 0;
  return ReadAliasTerm();
}

namespace {

// Reads the two items of a conditional string and keeps the first when the condition holds.
void ReadConditionalPair(bool holds, StringBuffer& out) {
  // Both items are read whatever the condition, because the cursor has to end behind the second;
  // an error in the unused one is still reported.
  StringBuffer discarded;
  ReadStringItem(holds ? out : discarded);
  ReadStringItem(holds ? discarded : out);
}

}  // namespace

void ReadStringItem(StringBuffer& out) {
  SkipBlanks();
  const char* text = ScriptText();
  char c = text[scriptCursor];
  if (c == '$') {
    ++scriptCursor;
    int32_t number = ReadVariableNumber();
    SkipBlanks();
    if (debugTrace.active) [[unlikely]] TraceStringRead(number, variables.text[number].view());
    out.Set(variables.text[number].view());
    return;
  }
  if (c == '"') {
    int32_t start = ++scriptCursor;
    int32_t end = start;
    // The text is taken byte by byte with no escapes. The second byte of a Shift_JIS character is
    // 0x40 or higher, so it cannot pass for a quote (0x22) or a line feed.
    while (text[end] != '"') {
      if (text[end] == '\n' || text[end] == '\0') {
        scriptCursor = end;
        ReportError("構文エラー", "文字列中に改行が有ります。");
      }
      // The closing quote is tested first, so a string of exactly kStringItemLimit bytes is
      // accepted.
      if (end - start == kStringItemLimit) {
        scriptCursor = end;
        std::string head(text + start, kStringItemLimit + 1);
        ReportErrorF("構文エラー", "文字列が長すぎます。:%s", head.c_str());
      }
      ++end;
    }
    out.Set(std::string_view(text + start, static_cast<size_t>(end - start)));
    scriptCursor = end + 1;
    SkipBlanks();
    return;
  }
  // The round form asks the file log, the square form the label log. ("a.bmp")"x""y" yields x if
  // the log holds a.bmp, else y; no comma stands between the two items.
  if (c == '(' || c == '[') {
    NestedRead nested;
    ++scriptCursor;
    StringBuffer key;
    bool holds;
    if (c == '(') {
      ReadStringItem(key);
      holds = FileLogHolds(key.view());
    } else {
      ReadLabel(key);
      holds = LabelLogHolds(key.view());
    }
    if (CursorByte() != (c == '(' ? ')' : ']')) {
      ReportError("エラー", "ファイル文字列指定は(\"ファイル名\")という形式です。");
    }
    ++scriptCursor;
    ReadConditionalPair(holds, out);
    return;
  }
  TokenBuffer token;
  ReadToken(token);
  if (const StringAlias* alias = FindStringAlias(token.view())) {
    out.Set(alias->value.view());
    SkipBlanks();
    return;
  }
  ReportError("構文エラー", "文字列が来るべきところに文字列がありません。");
}

// The items skip the blanks behind them, which is why a '+' after a space is still seen. Each
// further item needs its own buffer, as ReadStringItem overwrites what it is given.
void ReadString(StringBuffer& out) {
  ReadStringItem(out);
  while (CursorByte() == '+') {
    ++scriptCursor;
    StringBuffer next;
    ReadStringItem(next);
    out.Append(next.view());
  }
}

void ReadLabel(StringBuffer& out) {
  SkipBlanks();
  char c = CursorByte();
  if (c == '*') {
    ++scriptCursor;
    TokenBuffer token;
    ReadToken(token);
    // The name is stored without its star and in lower case, as ReadToken delivers it.
    out.Set(token.view());
    return;
  }
  if (c == '$' || c == '"') {
    StringBuffer value;
    ReadString(value);
    if (readersCheckOnly && c == '$' && (value.length == 0 || value.text[0] != '*')) {
      out.Clear();  // a variable's value is only known while the game runs
      return;
    }
    if (value.length == 0 || value.text[0] != '*') {
      ReportError("実行時エラー",
                  "ラベル名を指定すべきところで文字列が代わりに指定されましたが、文字列の先頭が*ではありません。");
    }
    // Here the star is dropped but the letters keep the case of the string.
    out.Set(value.view().substr(1));
    return;
  }
  ReportError("構文エラー", "ラベル名が来るべきところにラベル名が来ませんでした。");
}

// Six hex digits, first digit highest: "ff8000" gives 16744448. Exactly six bytes are used, and
// what follows them is not looked at.
uint32_t ParseColor(const char* sixChars) {
  uint32_t color = 0;
  for (int i = 0; i < 6; ++i) {
    char c = sixChars[i];
    uint32_t digit;
    if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
    else ReportError("構文エラー", "カラー指定が間違っています。HTMLと同じ形式（例：#75fe1b）で指定してください。");
    color = color * 16 + digit;
  }
  return color;
}

uint32_t ReadLiteralColor(const char* missingHashTitleUtf8, const char* missingHashTextUtf8) {
  SkipBlanks();
  if (CursorByte() != '#') ReportError(missingHashTitleUtf8, missingHashTextUtf8);
  // ParseColor stops at the first bad byte, so it never reads past the line's end.
  uint32_t color = ParseColor(ScriptText() + scriptCursor + 1);
  // One '#' and six digits; blanks behind them are left for the next reader.
  scriptCursor += 7;
  return color;
}

// Commands: arithmetic, random numbers, scaled trigonometry, strings, date, time and the engine version.
#include <climits>
#include <cmath>
#include <ctime>
#include <string>

#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/expression.h"
#include "script/random.h"
#include "script/variables.h"
#include "script/version_info.h"
#include "script/shift_jis.h"

namespace {

// The target `%n` of a command: the `%` must come first; each command has its own message when it does not.
int32_t ReadNumericTarget(const char* errorText) {
  return ReadVariableOperand('%', "構文エラー", errorText);
}

int32_t ReadStringTarget(const char* errorText) {
  return ReadVariableOperand('$', "構文エラー", errorText);
}

// date, time and getversion read the variable number as a whole expression.
int32_t ReadNumericTargetExpression(const char* errorText) {
  SkipBlanks();
  if (CursorByte() != '%') ReportError("構文エラー", errorText);
  // The sign is stepped over by hand because ReadNumber expects to start at the expression itself.
  ++scriptCursor;
  int32_t number = ReadNumber();
  // An expression can yield any 32-bit value, so it is checked before a caller uses it as an
  // index.
  CheckVariableNumber(number);
  return number;
}

// Keeps the low 32 bits, so results computed in 64 bits wrap instead of overflowing a signed type:
// 2147483648 becomes -2147483648.
int32_t Wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }

// var <op>= number, then limits.
template <int32_t (*Op)(int32_t, int32_t)>
void ArithmeticCommand(const char* errorText) {
  int32_t target = ReadNumericTarget(errorText);
  ExpectComma();
  int32_t operand = ReadNumber();
  // The operand has been read in full by now, so an error raised while reading it leaves the
  // variable unchanged.
  variables.numeric[target] = Op(variables.numeric[target], operand);
  ApplyLimits();
}

// Widening one operand makes the whole operation 64-bit. Even the largest product, 2 to the power
// 62, fits before Wrap cuts it down.
int32_t Subtract(int32_t a, int32_t b) { return Wrap(static_cast<int64_t>(a) - b); }
int32_t Multiply(int32_t a, int32_t b) { return Wrap(static_cast<int64_t>(a) * b); }

// Does not use ArithmeticCommand because the target may be of either kind. The sign is kept in c,
// since the cursor moves past it before the kind is needed: numbers are added, strings appended.
void CmdAdd() {
  SkipBlanks();
  char c = CursorByte();
  if (c != '%' && c != '$') ReportError("構文エラー", "addの第一引数は数字／文字変数です。");
  ++scriptCursor;
  int32_t target = ReadVariableNumber();
  ExpectComma();
  if (c == '%') {
    variables.numeric[target] = Wrap(static_cast<int64_t>(variables.numeric[target]) + ReadNumber());
    ApplyLimits();
  } else {
    // The text is read into its own buffer first, so appending a variable to itself does not read
    // from the string being changed.
    StringBuffer value;
    ReadString(value);
    variables.text[target].Append(value.view());
  }
}

void CmdSub() { ArithmeticCommand<Subtract>("subの第一引数は数字変数です。"); }
void CmdMul() { ArithmeticCommand<Multiply>("mulの第一引数は数字変数です。"); }
void CmdDiv() { ArithmeticCommand<DivideOrReport>("divの第一引数は数字変数です。"); }
void CmdMod() { ArithmeticCommand<RemainderOrReport>("modの第一引数は数字変数です。"); }

// The increment of 2147483647 wraps to -2147483648 first, and the limits are then applied to that
// wrapped value.
void StepVariable(const char* errorText, int32_t delta) {
  int32_t target = ReadNumericTarget(errorText);
  variables.numeric[target] = Wrap(static_cast<int64_t>(variables.numeric[target]) + delta);
  ApplyLimits();
}

void CmdInc() { StepVariable("incの引数は数字変数です。", 1); }
void CmdDec() { StepVariable("decの引数は数字変数です。", -1); }

// A range of 0 or less draws nothing and stores 0 (rnd) or the low bound (rnd2).
void CmdRnd() {
  int32_t target = ReadNumericTarget("rndの第一引数は数字変数です。");
  ExpectComma();
  int32_t range = ReadNumber();
  // The range is tested before the remainder, which is undefined for 0. With a range of 6, a draw
  // of 20 stores 2.
  variables.numeric[target] = range > 0 ? DrawRandom() % range : 0;
  ApplyLimits();
}

void CmdRnd2() {
  int32_t target = ReadNumericTarget("rnd2の第一引数は数字変数です。");
  ExpectComma();
  int32_t low = ReadNumber();
  ExpectComma();
  int32_t high = ReadNumber();
  // Both ends are included, so 1 and 6 give a range of 6, and a draw of 20 stores 3. The width is
  // computed in 64 bits because the full 32-bit span is 4294967296 values.
  int64_t range = static_cast<int64_t>(high) - low + 1;
  variables.numeric[target] = range > 0 ? Wrap(low + DrawRandom() % range) : low;
  ApplyLimits();
}

// Degrees to radians with the engine's own value of pi (3.1415927), scaled by 1000 and rounded half away from
// zero. Values beyond 32 bits (tan near odd multiples of 90 degrees) are clamped to the 32-bit range.
template <double (*Function)(double)>
void TrigonometryCommand(const char* errorText) {
  int32_t target = ReadNumericTarget(errorText);
  ExpectComma();
  int32_t degrees = ReadNumber();
  double value = Function(degrees * 0.01745329277777778) * 1000.0;
  // The cast below drops the fraction, so half is added away from zero first: 499.7 becomes 500.2
  // and ends as 500, and -499.7 ends as -500.
  value = value >= 0 ? value + 0.5 : value - 0.5;
  int32_t result;
  // Converting an out-of-range double to an integer is undefined, so the bounds are tested first.
  // They lie one beyond the integer limits because the cast truncates: -2147483648.5 still
  // converts. The negated comparison also catches a NaN.
  if (!(value > static_cast<double>(INT32_MIN) - 1.0)) result = INT32_MIN;
  else if (!(value < static_cast<double>(INT32_MAX) + 1.0)) result = INT32_MAX;
  else result = static_cast<int32_t>(value);
  variables.numeric[target] = result;
  ApplyLimits();
}

// std::sin is a set of overloads; these wrappers give the template one plain function of the exact
// type it takes.
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }

void CmdSin() { TrigonometryCommand<Sin>("sinの第一引数は数字変数です。"); }
void CmdCos() { TrigonometryCommand<Cos>("cosの第一引数は数字変数です。"); }
void CmdTan() { TrigonometryCommand<Tan>("tanの第一引数は数字変数です。"); }

// Decimal digits with a leading '-' when negative; returns the length.
int FormatDecimal(int32_t value, char (&out)[12]) {
  // The negation is done in unsigned arithmetic because -2147483648 has no positive 32-bit
  // counterpart; its magnitude comes out as 2147483648.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char digits[10];
  int n = 0;
  // The loop body runs at least once, so 0 yields "0" rather than an empty text. Digits are
  // produced lowest first and are copied out in reverse below.
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  int length = 0;
  if (value < 0) out[length++] = '-';
  while (n) out[length++] = digits[--n];
  // A sign, ten digits and this NUL fill the 12 bytes exactly.
  out[length] = '\0';
  return length;
}

void CmdItoa() {
  int32_t target = ReadStringTarget("itoaの第一引数は文字変数です。");
  ExpectComma();
  char text[12];
  int length = FormatDecimal(ReadNumber(), text);
  variables.text[target].Assign(std::string_view(text, static_cast<size_t>(length)));
}

// As itoa, with the minus sign and the digits in their full-width forms.
void CmdItoa2() {
  int32_t target = ReadStringTarget("itoa2の第一引数は文字変数です。");
  ExpectComma();
  char text[12];
  int length = FormatDecimal(ReadNumber(), text);
  // At most 11 characters of two bytes each, so 22 bytes are used. The text is not terminated, and
  // its length n goes with it.
  char wide[24];
  int n = 0;
  for (int i = 0; i < length; ++i) {
    if (text[i] == '-') {
      wide[n++] = kSjisFullMinus[0];
      wide[n++] = kSjisFullMinus[1];
    } else {
      wide[n++] = static_cast<char>(kSjisFullDigitLead);
      // Relies on the ten full-width digits having consecutive second bytes under one lead byte.
      wide[n++] = static_cast<char>(kSjisFullDigitZero + (text[i] - '0'));
    }
  }
  variables.text[target].Assign(std::string_view(wide, static_cast<size_t>(n)));
}

void CmdAtoi() {
  int32_t target = ReadNumericTarget("atoiの第一引数は数字変数です。");
  ExpectComma();
  StringBuffer value;
  ReadString(value);
  // Stored without ApplyLimits, as in len, split, cmp, date and time, while the arithmetic
  // commands apply it.
  variables.numeric[target] = DecimalPrefixValue(value.c_str());
}

void CmdLen() {
  int32_t target = ReadNumericTarget("lenの第一引数は数字変数です。");
  ExpectComma();
  StringBuffer value;
  ReadString(value);
  // The length is in bytes, so a double-byte character counts as 2.
  variables.numeric[target] = value.length;
}

// Bytes, not characters. A negative start counts from 0; a negative length or a start beyond the end gives
// the empty string.
void CmdMid() {
  int32_t target = ReadStringTarget("midの第一引数は文字変数です。");
  ExpectComma();
  StringBuffer value;
  ReadString(value);
  ExpectComma();
  int64_t start = ReadNumber();
  ExpectComma();
  int64_t length = ReadNumber();
  // The start is clamped first, so the room left after it is never negative and substr cannot
  // throw. For "abcdef" with start 4 and length 10, the length becomes 2.
  if (start < 0) start = 0;
  if (start > value.length) start = value.length;
  if (length < 0) length = 0;
  if (length > value.length - start) length = value.length - start;
  variables.text[target].Assign(value.view().substr(static_cast<size_t>(start), static_cast<size_t>(length)));
}

// Hands one piece to each listed variable until no comma follows. "a,b,c" split at a comma into
// two variables stores "a" and "b" and drops the rest; variables beyond the last piece get an
// empty piece.
void CmdSplit() {
  StringBuffer source;
  ReadString(source);
  ExpectComma();
  StringBuffer delimiterText;
  ReadString(delimiterText);
  // The length is in bytes, so a single double-byte character is refused as well.
  if (delimiterText.length != 1) ReportError("エラー", "splitの分割文字は一文字です");
  const char delimiter = delimiterText.text[0];
  ExpectComma();
  int read = 0;
  for (;;) {
    SkipBlanks();
    // A double-byte character is taken whole, so neither of its bytes can match the delimiter.
    int begin = read;
    while (read < source.length) {
      if (IsSjisLeadByte(source.text[read]) && read + 1 < source.length) {
        read += 2;
      } else if (source.text[read] == delimiter) {
        break;
      } else {
        ++read;
      }
    }
    std::string_view piece(source.text + begin, static_cast<size_t>(read - begin));
    // Steps over the delimiter. At the end of the source read stays put, which makes each later
    // piece empty.
    if (read < source.length) ++read;

    char kind = CursorByte();
    if (kind != '%' && kind != '$') {
      ReportError("エラー", "splitに指定できるのは数字変数か文字変数です（配列は現在のところ不可）");
    }
    ++scriptCursor;
    int32_t target = ReadVariableNumber();
    if (kind == '$') {
      variables.text[target].Assign(piece);
    } else {
      // The piece is a view into the source with no NUL of its own, so it is copied before it is
      // passed on as a C string.
      std::string digits(piece);
      variables.numeric[target] = DecimalPrefixValue(digits.c_str());
    }
    SkipBlanks();
    if (CursorByte() != ',') return;
    ExpectComma();
  }
}

void CmdCmp() {
  int32_t target = ReadNumericTarget("cmpの第一引数は数字変数です。");
  ExpectComma();
  StringBuffer first;
  ReadString(first);
  ExpectComma();
  StringBuffer second;
  ReadString(second);
  // Bytes are compared as unsigned values, and a prefix sorts first: "ab" against "abc" stores -1.
  // Only the sign of compare is defined, hence the reduction to -1, 0 or 1.
  int order = first.view().compare(second.view());
  variables.numeric[target] = order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Three targets read as `%` followed by an expression, for date and time.
void ReadThreeTargets(const char* const (&errors)[3], int32_t (&targets)[3]) {
  for (int i = 0; i < 3; ++i) {
    if (i > 0) ExpectComma();
    targets[i] = ReadNumericTargetExpression(errors[i]);
  }
}

std::tm LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime returns a pointer to shared storage, so the value is copied at once. If it fails,
  // the fields stay zero.
  if (const std::tm* t = std::localtime(&now)) local = *t;
  return local;
}

void CmdDate() {
  static constexpr const char* kErrors[3] = {"dateの第一引数は数字変数です。", "dateの第ニ引数は数字変数です。",
                                             "dateの第三引数は数字変数です。"};
  int32_t targets[3];
  ReadThreeTargets(kErrors, targets);
  // One reading of the clock, taken after the targets are parsed, serves all three values, so they
  // belong to the same moment.
  std::tm now = LocalNow();
  // tm_year counts from 1900, so 2005 is held as 105 and stored as 5; tm_mon counts from 0.
  variables.numeric[targets[0]] = now.tm_year % 100;
  variables.numeric[targets[1]] = now.tm_mon + 1;
  variables.numeric[targets[2]] = now.tm_mday;
}

void CmdTime() {
  static constexpr const char* kErrors[3] = {"timeの第一引数は数字変数です。", "timeの第ニ引数は数字変数です。",
                                             "timeの第三引数は数字変数です。"};
  int32_t targets[3];
  ReadThreeTargets(kErrors, targets);
  std::tm now = LocalNow();
  variables.numeric[targets[0]] = now.tm_hour;
  variables.numeric[targets[1]] = now.tm_min;
  variables.numeric[targets[2]] = now.tm_sec;
}

void CmdGetversion() {
  int32_t target = ReadNumericTargetExpression("getversionの第一引数は数字変数です。");
  variables.numeric[target] = kEngineVersion;
  ApplyLimits();
}

void CmdVersionstr() {
  StringBuffer first;
  ReadString(first);
  ExpectComma();
  StringBuffer second;
  ReadString(second);
  // Both strings are read before either is set, so an error in the second leaves the old pair in
  // place.
  SetVersionStrings(first.view(), second.view());
}

// The handlers are local to this file and are reached by script name through this table, so a new
// command needs a row here.
const CommandEntry kCommands[] = {
    {"add", CmdAdd},     {"sub", CmdSub},     {"inc", CmdInc},       {"dec", CmdDec},
    {"mul", CmdMul},     {"div", CmdDiv},     {"mod", CmdMod},       {"rnd", CmdRnd},
    {"rnd2", CmdRnd2},   {"sin", CmdSin},     {"cos", CmdCos},       {"tan", CmdTan},
    {"itoa", CmdItoa},   {"itoa2", CmdItoa2}, {"atoi", CmdAtoi},     {"len", CmdLen},
    {"mid", CmdMid},     {"split", CmdSplit}, {"cmp", CmdCmp},       {"date", CmdDate},
    {"time", CmdTime},   {"getversion", CmdGetversion}, {"versionstr", CmdVersionstr},
};

}  // namespace

QUORIN_COMMAND_FAMILY(arithmeticCommands, kCommands);

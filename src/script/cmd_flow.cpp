// Commands: control flow (jumps, subroutines, for loops, if/notif, skip, ~ points, getparam, getret, rgosub).
#include <cstdint>
#include <cstring>

#include "script/input.h"
#include "script/play_logs.h"
#include "script/commands.h"
#include "script/conditions.h"
#include "script/debug_trace.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/interpreter.h"
#include "script/labels.h"
#include "script/right_click.h"
#include "script/statement_cache.h"
#include "script/expression.h"
#include "script/variables.h"
#include "script/engine_hooks.h"
#include "script/shift_jis.h"

RightClickAction rightClick;

void ResetRightClickAction() { rightClick = RightClickAction{}; }

void ClearRightClickSubroutineMarker() { rightClick.subroutineCallMarked = false; }

namespace {

// A for frame is four entries: variable number, end, step, and the loop-body offset negated.
constexpr int32_t kForFrameSize = 4;

struct ForFrame {
  int32_t variable;
  int32_t end;
  int32_t step;
  int32_t bodyOffset;
};

bool TopIsForFrame() {
  return callStack.depth >= kForFrameSize && callStack.entries[callStack.depth - 1] <= 0;
}

// The frame on top; a frame that cannot have come from `for` (stack mixed up by `return *label`) is refused
// instead of writing outside the variables or jumping outside the script.
ForFrame TopForFrame() {
  const int32_t* e = callStack.entries + callStack.depth - kForFrameSize;
  ForFrame frame{e[0], e[1], e[2], -e[3]};
  if (frame.variable < 0 || frame.variable >= kVariableCount || frame.bodyOffset < 0 ||
      frame.bodyOffset > script.length) {
    ReportError("スタックエラー", "for文のスタック情報が壊れています。");
  }
  return frame;
}

// The loop has run out when the value has passed the end in the direction of the step; step 0 never ends it.
bool LoopFinished(int32_t value, int32_t end, int32_t step) {
  return (value > end && step > 0) || (value < end && step < 0);
}

// Statement by statement to the first `next` (nested loops are not counted) and behind it.
void SkipToNext() {
  const char* text = ScriptText();
  for (;;) {
    TokenBuffer token;
    ReadToken(token);
    if (token.view() == "next") return;
    int32_t c = scriptCursor;
    while (text[c] != '\n' && text[c] != ':' && text[c] != '\0') ++c;
    if (text[c] == '\0') {
      scriptCursor = c;
      return;
    }
    scriptCursor = c + 1;
  }
}

void SkipRestOfLine() {
  const char* text = ScriptText();
  // The line feed or the buffer's closing NUL, whichever comes first, found many bytes at a time.
  int32_t c = static_cast<int32_t>(strchrnul(text + scriptCursor, '\n') - text);
  scriptCursor = text[c] == '\n' ? c + 1 : c;
}

void JumpToReadLabel() {
  StringBuffer label;
  ReadLabel(label);
  JumpToLabel(label.view());
}

void CmdGoto() { JumpToReadLabel(); }

void CmdGosub() {
  if (callStack.depth > 999) ReportError("スタックエラー", "gosub文のせいでスタックが溢れました。");
  StringBuffer label;
  ReadLabel(label);
  PushCallStack(scriptCursor);
  JumpToLabel(label.view());
}

void CmdReturn() {
  if (callStack.depth == 0) ReportError("スタックエラー", "returnとgosub文が正しく対応していません。");
  SkipBlanks();
  char c = CursorByte();
  if (c != '\n' && c != ':' && c != ';') {
    StringBuffer label;
    ReadLabel(label);
    --callStack.depth;
    JumpToLabel(label.view());
  } else {
    int32_t offset = PopCallStack();
    if (offset < 0) {
      ReportError("スタックエラー",
                  "おそらくfor文中からreturnしています。for文中からreturnでループの外に出ないようにしてください。");
    }
    if (offset > script.length) ReportError("スタックエラー", "returnの戻り先がスクリプトの範囲外です。");
    scriptCursor = offset;
  }
  if (rightClick.subroutineCallMarked) {
    rightClick.subroutineCallMarked = false;
    if (engineHooks.resumeInterruptedWait != nullptr) engineHooks.resumeInterruptedWait(rightClick.interruptedWaitWasPage);
  }
}

void CmdNoreturn() {
  if (callStack.depth == 0) ReportError("スタックエラー", "noreturnとgosub文が正しく対応していません。");
  --callStack.depth;
}

void CmdRgosub() {
  StringBuffer label;
  ReadLabel(label);
  rightClick.subroutineLabel.Assign(label.view());
  input.rightClickMode = kRightClickSubroutine;
}

[[noreturn]] void WrongForSyntax() {
  ReportError("構文エラー", "for文の書式が違います。for %変数番号=数字 to 数字 (step 数字)です。");
}

void CmdFor() {
  if (callStack.depth > 996) ReportError("スタックエラー", "for文のせいでスタックが溢れました。");
  SkipBlanks();
  if (CursorByte() != '%') WrongForSyntax();
  ++scriptCursor;
  int32_t variable = ReadVariableNumber();
  SkipBlanks();
  if (CursorByte() != '=') WrongForSyntax();
  ++scriptCursor;
  int32_t start = ReadNumber();
  TokenBuffer word;
  ReadToken(word);
  if (word.view() != "to") WrongForSyntax();
  int32_t end = ReadNumber();
  int32_t step = 1;
  SkipBlanks();
  if (CursorByte() == 's') {
    ReadToken(word);
    if (word.view() != "step") WrongForSyntax();
    step = ReadNumber();
  }
  variables.numeric[variable] = start;
  ApplyLimits();
  if (LoopFinished(variables.numeric[variable], end, step)) {
    SkipToNext();
    return;
  }
  PushCallStack(variable);
  PushCallStack(end);
  PushCallStack(step);
  PushCallStack(-scriptCursor);
}

void CmdNext() {
  if (!TopIsForFrame()) ReportError("スタックエラー", "next文とfor文が正しく対応していません。");
  ForFrame frame = TopForFrame();
  int32_t& value = variables.numeric[frame.variable];
  int64_t sum = static_cast<int64_t>(value) + frame.step;
  value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(sum)));
  ApplyLimits();
  // A sum beyond 32 bits has passed every end in the step's direction: the wrapped value must not restart the
  // loop (a loop up to 2147483647 would never end).
  bool overflowed = sum > INT32_MAX || sum < INT32_MIN;
  if (overflowed || LoopFinished(value, frame.end, frame.step)) {
    callStack.depth -= kForFrameSize;
  } else {
    scriptCursor = frame.bodyOffset;
  }
}

void CmdBreak() {
  if (!TopIsForFrame()) ReportError("スタックエラー", "break文とfor文が正しく対応していません。");
  SkipBlanks();
  if (CursorByte() == '*') {
    StringBuffer label;
    ReadLabel(label);
    callStack.depth -= kForFrameSize;
    JumpToLabel(label.view());
    return;
  }
  callStack.depth -= kForFrameSize;
  SkipToNext();
}

[[noreturn]] void WrongCondition() { ReportError("エラー", "if条件式が間違っています。"); }

enum class Comparison { Equal, NotEqual, Greater, GreaterEqual, Less, LessEqual, Previous };

Comparison ReadComparison() {
  SkipBlanks();
  const char* text = ScriptText();
  char c = text[scriptCursor];
  if (c == '\0') WrongCondition();  // nothing follows the buffer's closing NUL
  char next = text[scriptCursor + 1];
  switch (c) {
    case '=':
      scriptCursor += next == '=' ? 2 : 1;
      return Comparison::Equal;
    case '!':
      if (next != '=') {
        ++scriptCursor;
        return Comparison::Previous;
      }
      scriptCursor += 2;
      return Comparison::NotEqual;
    case '<':
      if (next == '>' || next == '=') {
        scriptCursor += 2;
        return next == '>' ? Comparison::NotEqual : Comparison::LessEqual;
      }
      ++scriptCursor;
      return Comparison::Less;
    case '>':
      if (next == '=') {
        scriptCursor += 2;
        return Comparison::GreaterEqual;
      }
      ++scriptCursor;
      return Comparison::Greater;
    default:
      WrongCondition();
  }
}

bool Compare(int order, Comparison op) {
  switch (op) {
    case Comparison::Equal: return order == 0;
    case Comparison::NotEqual: return order != 0;
    case Comparison::Greater: return order > 0;
    case Comparison::GreaterEqual: return order >= 0;
    case Comparison::Less: return order < 0;
    case Comparison::LessEqual: return order <= 0;
    case Comparison::Previous: break;
  }
  return false;
}

}  // namespace

bool ReadCondition(bool previous) {
  SkipBlanks();
  char c = CursorByte();
  // Only the lower-case letters start fchk / lchk: a numeric alias written `Flag` is an operand.
  if (c == 'f' || c == 'l') {
    TokenBuffer word;
    ReadToken(word);
    StringBuffer name;
    if (word.view() == "fchk") {
      if (interpreter.defineMode) ReportError("エラー", "fchk条件式は、定義ブロックでは使えません。");
      ReadString(name);
      return FileLogHolds(name.view());
    }
    if (word.view() == "lchk") {
      if (interpreter.defineMode) ReportError("エラー", "lchk条件式は、定義ブロックでは使えません。");
      ReadLabel(name);
      return LabelLogHolds(name.view());
    }
    WrongCondition();
  }
  if (c == '"' || c == '$') {
    StringBuffer left;
    ReadString(left);
    Comparison op = ReadComparison();
    if (op == Comparison::Previous) return previous;
    StringBuffer right;
    ReadString(right);
    // string_view compares bytes as unsigned, as the standard string comparison does.
    int order = left.view().compare(right.view());
    return Compare(order, op);
  }
  int32_t left = ReadNumber();
  Comparison op = ReadComparison();
  if (op == Comparison::Previous) return previous;
  int32_t right = ReadNumber();
  return Compare(left < right ? -1 : (left > right ? 1 : 0), op);
}

namespace {

// A condition that is one comparison of two lone numbers is kept for the next time the command is met: then
// only the two numbers are looked up.
bool RunKeptCondition(bool skipWhen) {
  const CompiledStatement* c = FindCompiled(scriptCursor, CompiledForm::Condition);
  if (c == nullptr || (c->detail >> 7) != skipWhen) return false;
  const int32_t left = c->a.Value(), right = c->b.Value();
  const bool holds = Compare(left < right ? -1 : (left > right ? 1 : 0), static_cast<Comparison>(c->detail & 0x7F));
  scriptCursor = holds == skipWhen ? c->otherEnd : c->end;
  return true;
}

// The first condition of the line read as two lone numbers and a comparison (else false, the cursor where it was).
bool ReadSimpleCondition(SimpleOperand& left, Comparison& op, SimpleOperand& right) {
  const int32_t start = scriptCursor;
  SkipBlanks();
  char c = CursorByte();
  if (c == 'f' || c == 'l' || c == '"' || c == '$') {
    scriptCursor = start;
    return false;
  }
  CachedOperand read;
  ReadNumber(read);
  if (IsSimple(read)) {
    left = AsSimple(read);
    op = ReadComparison();
    if (op != Comparison::Previous) {
      ReadNumber(read);
      if (IsSimple(read)) {
        right = AsSimple(read);
        return true;
      }
    }
  }
  scriptCursor = start;
  return false;
}

// `if` runs the rest of the line when every condition holds, `notif` when none does; conditions after the
// deciding one are not read.
void RunConditional(bool skipWhen) {
  if (RunKeptCondition(skipWhen)) return;
  const int32_t begin = scriptCursor;
  SimpleOperand left, right;
  Comparison op;
  // While the debug window traces, conditions are neither kept nor run from what was kept (FindCompiled).
  if (!debugTrace.active && ReadSimpleCondition(left, op, right)) {
    const int32_t afterCondition = scriptCursor;
    SkipBlanks();
    if (CursorByte() != '&') {
      const int32_t end = scriptCursor;
      scriptCursor = afterCondition;
      SkipRestOfLine();
      const uint8_t detail = static_cast<uint8_t>(static_cast<uint8_t>(op) | (skipWhen ? 0x80 : 0));
      CompiledAt(begin) = {begin, CompiledForm::Condition, detail, end, scriptCursor, 0, left, right};
      scriptCursor = begin;
      RunKeptCondition(skipWhen);
      return;
    }
    scriptCursor = begin;
  }
  bool previous = false;
  for (;;) {
    bool holds = ReadCondition(previous);
    if (holds == skipWhen) {
      SkipRestOfLine();
      return;
    }
    previous = holds;
    SkipBlanks();
    if (CursorByte() != '&') return;
    ++scriptCursor;
    if (CursorByte() == '&') ++scriptCursor;
  }
}

void CmdIf() { RunConditional(false); }
void CmdNotif() { RunConditional(true); }

[[noreturn]] void SkipOutsideScript() { ReportError("構文エラー", "SKIPがスクリプトの範囲を飛び出しました。"); }

void CmdSkip() {
  int64_t lines = ReadNumber();
  const char* text = ScriptText();
  int32_t c = scriptCursor;
  if (lines > 0) {
    for (int64_t i = 0; i < lines; ++i) {
      while (text[c] != '\n') {
        if (text[c] == '\0') SkipOutsideScript();
        ++c;
      }
      ++c;
    }
  } else if (lines < 0) {
    // The line feed that starts the current line, then one more for each line to go up.
    for (int64_t feeds = -lines + 1; feeds > 0;) {
      if (c == 0) SkipOutsideScript();
      --c;
      if (text[c] == '\n') --feeds;
    }
    ++c;
  }
  scriptCursor = c;
}

// The ~ searches step over double-byte characters whole: the second byte of ミ and many others is the ~ byte,
// and landing there would run the rest of a display line.
void CmdJumpf() {
  const char* text = ScriptText();
  int32_t c = scriptCursor;
  while (text[c] != '~') {
    if (text[c] == '\0') ReportError("エラー", "jumpf命令が~を見つけられませんでした。");
    c += IsSjisLeadByte(text[c]) && text[c + 1] != '\0' ? 2 : 1;
  }
  scriptCursor = c + 1;
}

// Backward, line by line: a line feed is never part of a character, so each line is read from its start.
void CmdJumpb() {
  const char* text = ScriptText();
  int32_t limit = scriptCursor;
  for (;;) {
    int32_t lineStart = limit;
    while (lineStart > 0 && text[lineStart - 1] != '\n') --lineStart;
    int32_t found = -1;
    for (int32_t i = lineStart; i < limit; i += IsSjisLeadByte(text[i]) && i + 1 < limit ? 2 : 1) {
      if (text[i] == '~') found = i;
    }
    if (found >= 0) {
      scriptCursor = found + 1;
      return;
    }
    if (lineStart == 0) ReportError("エラー", "jumpb命令が~を見つけられませんでした。");
    limit = lineStart - 1;
  }
}

void CmdTablegoto() {
  int64_t index = ReadNumber();
  StringBuffer label;
  int64_t count = index <= 0 ? 1 : index + 1;
  for (int64_t i = 0; i < count; ++i) {
    ExpectComma();
    ReadLabel(label);
  }
  JumpToLabel(label.view());
}

// Reads one argument at the caller's position for a getparam target of this kind ('%', '$', 'i' or 's').
void ReadCallerArgument(char kind, int32_t target) {
  SkipBlanks();
  switch (kind) {
    case '%':
      variables.numeric[target] = ReadNumber();
      return;
    case '$': {
      StringBuffer value;
      if (CursorByte() == '*') {
        StringBuffer label;
        ReadLabel(label);
        value.Set("*");
        value.Append(label.view());
      } else {
        ReadString(value);
      }
      variables.text[target].Assign(value.view());
      return;
    }
    case 'i':
      if (CursorByte() != '%') ReportError("エラー", "数字変数があるべきところで数字変数がありません");
      ++scriptCursor;
      variables.numeric[target] = ReadVariableNumber();
      return;
    default:
      if (CursorByte() != '$') ReportError("エラー", "文字変数があるべきところで数字変数がありません");
      ++scriptCursor;
      variables.numeric[target] = ReadVariableNumber();
      return;
  }
}

// The targets are read at getparam's own position and the arguments at the caller's, in turn.
void CmdGetparam() {
  if (callStack.depth == 0 || callStack.entries[callStack.depth - 1] <= 0) {
    ReportError("スタックエラー", "getparamがサブルーチンの外で使われました。");
  }
  int32_t own = scriptCursor;
  int32_t caller = callStack.entries[callStack.depth - 1];
  if (caller > script.length) ReportError("スタックエラー", "returnの戻り先がスクリプトの範囲外です。");
  for (;;) {
    scriptCursor = own;
    int32_t target = 0;
    char kind = ReadGetparamTarget(target);
    own = scriptCursor;
    scriptCursor = caller;
    ReadCallerArgument(kind, target);
    caller = scriptCursor;
    scriptCursor = own;
    SkipBlanks();
    if (CursorByte() != ',') break;
    ExpectComma();
    own = scriptCursor;
    scriptCursor = caller;
    ExpectComma();
    caller = scriptCursor;
    scriptCursor = own;
  }
  callStack.entries[callStack.depth - 1] = caller;
}

void CmdGetret() {
  SkipBlanks();
  char c = CursorByte();
  if (c == '%') {
    ++scriptCursor;
    variables.numeric[ReadVariableNumber()] = resultNumber;
    ApplyLimits();
  } else if (c == '?') {
    ++scriptCursor;
    SetElement(ReadArrayRef(ArrayRefMode::Element), resultNumber);
  } else if (c == '$') {
    ++scriptCursor;
    int32_t number = ReadVariableNumber();
    variables.text[number].Assign(std::string_view(resultString, strnlen(resultString, sizeof resultString)));
  } else {
    ReportError("構文エラー", "getretの第一引数は数字／文字変数／配列です。");
  }
}

const CommandEntry kCommands[] = {
    {"goto", CmdGoto},       {"gosub", CmdGosub},   {"return", CmdReturn},       {"rgosub", CmdRgosub},
    {"noreturn", CmdNoreturn}, {"for", CmdFor},     {"next", CmdNext},           {"break", CmdBreak},
    {"if", CmdIf},           {"notif", CmdNotif},   {"skip", CmdSkip},           {"jumpf", CmdJumpf},
    {"jumpb", CmdJumpb},     {"tablegoto", CmdTablegoto}, {"getparam", CmdGetparam}, {"getret", CmdGetret},
};

}  // namespace

QUORIN_COMMAND_FAMILY(flowCommands, kCommands);

char ReadGetparamTarget(int32_t& number) {
  auto wrong = [] { ReportError("エラー", "getparam指定が間違っています。"); };
  SkipBlanks();
  char kind = CursorByte();
  if (kind == 'i' || kind == 's') {
    ++scriptCursor;
    if (CursorByte() != '%') wrong();
  } else if (kind != '%' && kind != '$') {
    wrong();
  }
  ++scriptCursor;
  number = ReadVariableNumber();
  return kind;
}

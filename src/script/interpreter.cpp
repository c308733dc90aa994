// RunInterpreter and DispatchCommand: one statement at a time from the script cursor.
#include "script/interpreter.h"

#include <algorithm>
#include <cstring>

#include "app/engine_reset.h"
#include "app/run_budget.h"
#include "app/shutdown.h"
#include "audio/voice_shortcut.h"
#include "interaction/traps.h"
#include "persist/logs.h"
#include "persist/read_flags.h"
#include "persist/save_point.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/labels.h"
#include "script/variables.h"
#include "text/lookback.h"
#include "text/message_window.h"
#include "text/printer.h"
#include "text/shift_jis.h"

InterpreterState interpreter;
ResolvedStatements resolvedStatements;
CallStack callStack;
int32_t resultNumber = 0;
char resultString[256] = {};

void PushCallStack(int32_t value) {
  // Callers check their own depth limits first; this guards the table itself.
  if (callStack.depth >= kCallStackCapacity) ReportError("スタックエラー", "スタックが溢れました。");
  callStack.entries[callStack.depth++] = value;
}

int32_t PopCallStack() {
  if (callStack.depth <= 0) ReportError("スタックエラー", "returnとgosub文が正しく対応していません。");
  return callStack.entries[--callStack.depth];
}

void ForgetResolvedStatements() { resolvedStatements = ResolvedStatements{}; }

void ResetInterpreterForPass() {
  ForgetResolvedStatements();
  interpreter.userCommands.clear();
  interpreter.userCommandIndex.clear();
  interpreter.restartRequested = false;
  interpreter.defineEnded = false;
  interpreter.textStarted = false;
  callStack.depth = 0;
}

void ResetToStart() {
  // A reset costs far more than a statement, so a script that resets in a loop would reach the loop's occasional
  // time-limit check only after minutes; checking here is cheap beside the reset itself.
  CheckTimeLimit();
  ResetSubsystemsForStart();
  interpreter.savePointFlag = true;
  interpreter.resetPending = false;
  // A reset from inside a pretextgosub hook must not leave the first line after *start without its hook.
  interpreter.textStarted = false;
  interpreter.lastTagHook = -1;
  ClearLocalVariables();
  JumpToLabel("start");
  callStack.depth = 0;
}

namespace {

// `hash` is the name's hash when the caller has it (a token just read), else 0. Returns the built-in handler
// that ran, if any.
CommandHandler Dispatch(std::string_view name, uint32_t hash) {
  if (interpreter.resetPending) {
    ResetToStart();
    return nullptr;
  }
  bool builtinOnly = !name.empty() && name[0] == '_';
  if (builtinOnly) {
    name.remove_prefix(1);
    hash = 0;
  }
  if (!builtinOnly && !interpreter.userCommandIndex.empty()) {
    auto it = interpreter.userCommandIndex.find(name);
    if (it != interpreter.userCommandIndex.end()) {
      if (callStack.depth > 999) ReportError("スタックエラー", "defsub文のせいでスタックが溢れました。");
      PushCallStack(scriptCursor);
      JumpToLabel(name);
      return nullptr;
    }
  }
  CommandHandler handler = hash != 0 ? FindBuiltinCommand(name, hash) : FindBuiltinCommand(name);
  if (handler != nullptr) {
    handler();
    return handler;
  }
  if (PlayVoiceShortcut(name)) return nullptr;
  std::string shown(name);
  ReportErrorF("構文エラー", "不正な命令\"%s\"です。", shown.c_str());
}

}  // namespace

void DispatchCommand(std::string_view name) { Dispatch(name, 0); }

namespace {

// Enters the pretextgosub subroutine with the cursor saved for its return.
void EnterPretextHook(int32_t returnOffset) {
  PushCallStack(returnOffset);
  JumpToLabel(textHooks.pretextgosubLabel.view());
  interpreter.savePointFlag = false;
  interpreter.textStarted = true;
}

void RunTagLine() {
  if (ByteAt(scriptCursor + 1) == '[') ++scriptCursor;
  int32_t open = scriptCursor;
  int32_t close = open + 1;
  // The second byte of a double-byte character may be 0x5D, which is not the closing bracket.
  while (ByteAt(close) != ']' && ByteAt(close) != '\n' && ByteAt(close) != '\0') {
    close += IsSjisLeadByte(ByteAt(close)) && ByteAt(close + 1) != '\n' && ByteAt(close + 1) != '\0' ? 2 : 1;
  }
  // A hook that returns without gettag comes back to the same tag; stepping over it keeps that from looping forever.
  if (interpreter.textStarted && interpreter.lastTagHook == open) {
    scriptCursor = close;
    while (ByteAt(scriptCursor) == ']') ++scriptCursor;
    interpreter.lastTagHook = -1;
    return;
  }
  interpreter.lastTagHook = open;
  textHooks.currentTag.Assign(std::string_view(ScriptText() + open + 1, static_cast<size_t>(close - open - 1)));
  textHooks.tagPresent = true;
  StoreTag(textHooks.currentTag.view());
  if (callStack.depth > 999) ReportError("スタックエラー", "スタックが溢れました。");
  EnterPretextHook(open);
}

// 【 and the next 】 of the line become [[ and ]] in place; the length of the script does not change.
void RewriteZenkakkoLine() {
  char* text = script.text.data();
  text[scriptCursor] = '[';
  text[scriptCursor + 1] = '[';
  for (int32_t i = scriptCursor + 2; text[i] != '\n' && text[i] != '\0'; ++i) {
    if (static_cast<unsigned char>(text[i]) == 0x81 && static_cast<unsigned char>(text[i + 1]) == 0x7A) {
      text[i] = ']';
      text[i + 1] = ']';
      break;
    }
    if (IsSjisLeadByte(text[i]) && text[i + 1] != '\n' && text[i + 1] != '\0') ++i;
  }
}

struct DisplayLine {
  char text[kDisplayLineLimit + 1];
  int length = 0;
  // For each byte, the script offset of the item it was expanded from (the printer resumes there).
  int32_t source[kDisplayLineLimit + 1];
  int32_t itemStart = 0;
  void Add(const char* bytes, int n) {
    if (length + n > kDisplayLineLimit) {
      ReportErrorF("エラー", "表示文が長すぎます（展開後%dバイトまで）", kDisplayLineLimit);
    }
    std::memcpy(text + length, bytes, static_cast<size_t>(n));
    std::fill_n(source + length, n, itemStart);
    length += n;
  }
  void Add(char c) { Add(&c, 1); }
};

void AppendFullWidthNumber(DisplayLine& line, int32_t value) {
  if (value < 0) line.Add(kSjisFullMinus, 2);
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>(magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  while (n--) {
    char full[2] = {static_cast<char>(kSjisFullDigitLead), static_cast<char>(kSjisFullDigitZero + digits[n])};
    line.Add(full, 2);
  }
}

void RunDisplayLine() {
  const bool atLineStart =
      scriptCursor == 0 || ByteAt(scriptCursor - 1) == '\n' || ByteAt(scriptCursor - 1) == '\r';
  if (!interpreter.textStarted && PretextgosubActive() && atLineStart) {
    if (!interpreter.defineMode && !textHooks.pageHasText && interpreter.savePointFlag) {
      TakeSavePointSnapshot(scriptCursor);
    }
    textHooks.currentTag.Assign({});
    textHooks.tagPresent = false;
    if (callStack.depth > 999) ReportError("スタックエラー", "スタックが溢れました。");
    EnterPretextHook(scriptCursor);
    return;
  }
  if (interpreter.defineMode) ReportError("定義ブロックエラー", "*defineブロックには、表示文はおけません。");
  interpreter.textStarted = false;

  DisplayLine line;
  bool literal = false;
  const bool hookEnds = TextgosubActive();
  for (;;) {
    const char* text = ScriptText();
    char c = text[scriptCursor];
    line.itemStart = scriptCursor;
    if (c == '\n' || c == '\0') break;
    if (IsSjisLeadByte(c) && text[scriptCursor + 1] != '\n' && text[scriptCursor + 1] != '\0') {
      line.Add(text + scriptCursor, 2);
      scriptCursor += 2;
      continue;
    }
    if (c == '{' || c == '}') {
      literal = c == '{';
      line.Add(c);
      ++scriptCursor;
      continue;
    }
    if (literal) {
      line.Add(c);
      ++scriptCursor;
      continue;
    }
    if (hookEnds && (c == '@' || c == '\\')) {
      line.Add(c);
      ++scriptCursor;
      break;
    }
    if (c == '$') {
      StringBuffer value;
      ReadString(value);
      line.Add(value.text, value.length);
      continue;
    }
    if ((c == '%' || c == '?') && !(scriptCursor >= 2 && text[scriptCursor - 2] == '!')) {
      AppendFullWidthNumber(line, ReadNumberTerm());
      continue;
    }
    line.Add(c);
    ++scriptCursor;
  }
  line.itemStart = scriptCursor;  // the waits appended here stand for the line's end
  if (textHooks.linepage) line.Add('\\');
  // The page is judged by the window as it stands now (as the printer's clickstr waits judge it): copies kept by
  // the printer would still hold the previous page's count, or nothing before the first print.
  if (textHooks.linepage2) {
    line.Add(messageWindow.line >= int64_t{messageWindow.lineCount} - printer.pageMargin ? '\\' : '@');
  }
  line.source[line.length] = scriptCursor;
  PrintText(std::string_view(line.text, static_cast<size_t>(line.length)), line.source);
  if (interpreter.resetPending) ResetToStart();
}

}  // namespace

void RunInterpreter(bool defineMode) {
  interpreter.defineMode = defineMode;
  if (defineMode) {
    scriptCursor = 0;  // the label indexer leaves the cursor at the end; a missing *define is reported at the top
    JumpToLabel("define");
    ClearPendingTrapLabels();
    interpreter.defineEnded = false;
  }
  SkipBlanks();
  if (interpreter.restartRequested) return;
  uint32_t statements = 0;
  for (;;) {
    if (interpreter.resetRequested) {
      ResetToStart();
      interpreter.resetRequested = false;
    }
    // A script that never waits never pumps messages; the time limit is still checked now and then, often enough
    // that a loop of costly statements (a large readfile) cannot run on for seconds past it.
    if ((++statements & 0x3FF) == 0) {
      CheckTimeLimit();
      SpendStatementBudget(0x400);
    }
    if (AnyTrapArmed()) CheckTraps();
    if (!defineMode && !textHooks.pageHasText && interpreter.savePointFlag) TakeSavePointSnapshot(scriptCursor);
    NoteStatementRead(scriptCursor);

    const char c = CursorByte();
    switch (c) {
      case '\0':
        ReportError("スクリプトエラー", "ファイルの終端に達しました。");
      case ' ':
      case '\t':
      case '\n':
      case ':':
      case '~':
        ++scriptCursor;
        continue;
      case '*': {
        StringBuffer label;
        ReadLabel(label);
        LogPassedLabel(label.view());
        continue;
      }
      case ';': {
        const char* text = ScriptText();
        int32_t i = scriptCursor;
        while (text[i] != '\n' && text[i] != '\0') ++i;
        scriptCursor = i;
        continue;
      }
      default:
        break;
    }
    if (c == '[' && PretextgosubActive()) {
      RunTagLine();
    } else if (static_cast<unsigned char>(c) == 0x81 && static_cast<unsigned char>(ByteAt(scriptCursor + 1)) == 0x79 &&
               PretextgosubActive() && textHooks.zenkakko) {
      RewriteZenkakkoLine();
      RunTagLine();
    } else if (IsTokenStart(c)) {
      ResolvedStatement& resolved = resolvedStatements.slots[scriptCursor & (kResolvedStatementSlots - 1)];
      // A statement resolved before runs its handler at once; anything Dispatch does before a built-in command
      // (the pending reset, and so on) must be done on this path too.
      if (resolved.offset == scriptCursor && !interpreter.resetPending) {
        scriptCursor = resolved.arguments;
        resolved.handler();
      } else {
        const int32_t statement = scriptCursor;
        TokenBuffer name;
        ReadToken(name);
        const int32_t arguments = scriptCursor;
        if (CommandHandler handler = Dispatch(name.view(), name.hash)) resolved = {statement, arguments, handler};
      }
      if (defineMode && interpreter.defineEnded) return;
      if (interpreter.closing) return;
    } else {
      RunDisplayLine();
    }
    if (interpreter.restartRequested || interpreter.closing) return;
  }
}

// RunInterpreter and DispatchCommand: one statement at a time from the script cursor.
#include "script/interpreter.h"

#include <algorithm>
#include <cstring>

#include "script/commands.h"
#include "script/cursor.h"
#include "script/debug_trace.h"
#include "script/engine_hooks.h"
#include "script/error.h"
#include "script/labels.h"
#include "script/operand_cache.h"
#include "script/read_flags.h"
#include "script/right_click.h"
#include "script/run_end.h"
#include "script/variables.h"

InterpreterState interpreter;
EngineHooks engineHooks;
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

void CallSubroutine(int32_t returnOffset, std::string_view label, const char* overflowTextUtf8) {
  if (callStack.depth > 999) ReportError("スタックエラー", overflowTextUtf8);
  PushCallStack(returnOffset);
  JumpToLabel(label);
}

int32_t InnermostReturn() { return callStack.depth > 0 ? callStack.entries[callStack.depth - 1] : -1; }

void MoveInnermostReturn(int32_t offset) {
  if (callStack.depth > 0) callStack.entries[callStack.depth - 1] = offset;
}

void ForgetResolvedStatements() {
  resolvedStatements = ResolvedStatements{};
  ForgetCachedOperands();
}

void RequestWaitExit(WaitExit reason) { interpreter.waitExit = reason; }

void RequestGameLoad(int32_t slot) {
  interpreter.loadSlotRequested = slot;
  RequestWaitExit(WaitExit::Load);
}

void RequestStateRestore(int32_t request) {
  interpreter.restoreRequested = request;
  RequestWaitExit(WaitExit::Restore);
}

void ResetInterpreterForPass() {
  ForgetResolvedStatements();
  interpreter.userCommands.clear();
  interpreter.userCommandIndex.clear();
  interpreter.restartRequested = false;
  interpreter.defineEnded = false;
  callStack.depth = 0;
}

void ResetToStart() {
  // A reset costs far more than a statement, so a script that resets in a loop would reach the loop's occasional
  // time-limit check only after minutes; checking here is cheap beside the reset itself.
  CheckTimeLimit();
  if (engineHooks.resetForStart != nullptr) engineHooks.resetForStart();
  interpreter.savePointFlag = true;
  interpreter.waitExit = WaitExit::None;
  rightClick.rightClickEnabled = 1;
  ClearLocalVariables();
  JumpToLabel("start");
  callStack.depth = 0;
}

namespace {

// `hash` is the name's hash when the caller has it (a token just read), else 0. Returns the built-in handler
// that ran, if any.
CommandHandler Dispatch(std::string_view name, uint32_t hash) {
  if (debugTrace.active && engineHooks.traceStatement != nullptr) engineHooks.traceStatement(name);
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
  if (engineHooks.runUnknownCommand != nullptr && engineHooks.runUnknownCommand(name)) return nullptr;
  std::string shown(name);
  ReportErrorF("構文エラー", "不正な命令\"%s\"です。", shown.c_str());
}

}  // namespace

void DispatchCommand(std::string_view name) { Dispatch(name, 0); }

namespace {

inline bool IsStatementSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == ':' || c == '~'; }

// What the waits were left for is done before the next statement: a reset, a load, a state the player asked to go
// back to, or nothing more for a right-click subroutine, which has already been entered. The menu bar's reset comes here too.
void ActOnWaitExit() {
  WaitExit exit = interpreter.waitExit;
  interpreter.waitExit = WaitExit::None;
  if (exit == WaitExit::Reset || interpreter.resetRequested) {
    interpreter.resetRequested = false;
    ResetToStart();
  } else if (exit == WaitExit::Load && engineHooks.loadGame != nullptr) {
    engineHooks.loadGame(interpreter.loadSlotRequested);
  } else if (exit == WaitExit::Restore && engineHooks.restoreState != nullptr) {
    engineHooks.restoreState(interpreter.restoreRequested);
  }
}

}  // namespace

void RunInterpreter(bool defineMode) {
  interpreter.defineMode = defineMode;
  if (defineMode) {
    scriptCursor = 0;  // the label indexer leaves the cursor at the end; a missing *define is reported at the top
    JumpToLabel("define");
    interpreter.defineEnded = false;
  }
  SkipBlanks();
  if (interpreter.restartRequested) return;
  uint32_t statements = 0;
  for (;;) {
    if (interpreter.resetRequested || interpreter.waitExit != WaitExit::None) ActOnWaitExit();
    // A script that never waits never pumps messages; the time limit is still checked now and then, often enough
    // that a loop of costly statements (a large readfile) cannot run on for seconds past it.
    if ((++statements & 0x3FF) == 0) {
      CheckTimeLimit();
      SpendStatementBudget(0x400);
    }
    // A run of separators does nothing: it is stepped over at once, each byte marked read as a statement's first
    // byte is, and the per-statement work is done at the statement that follows.
    if (IsStatementSeparator(CursorByte())) {
      const char* text = ScriptText();
      int32_t i = scriptCursor;
      if (ReadFlagsEnabled()) {
        do MarkOffsetRead(i++);
        while (IsStatementSeparator(text[i]));
      } else {
        do ++i;
        while (IsStatementSeparator(text[i]));
      }
      scriptCursor = i;
    }
    if (engineHooks.beforeStatement != nullptr) engineHooks.beforeStatement();

    // A statement resolved before is a built-in command: its handler runs at once. Anything Dispatch does before
    // a built-in command must be done on this path too; while the debug window traces, every command takes the
    // path through Dispatch instead.
    ResolvedStatement& resolved = resolvedStatements.slots[scriptCursor & (kResolvedStatementSlots - 1)];
    if (resolved.offset == scriptCursor && !debugTrace.active) {
      scriptCursor = resolved.arguments;
      resolved.handler();
      // Only a command ends the loop: `game` in the define block, `definereset`.
      if ((defineMode && interpreter.defineEnded) || interpreter.restartRequested) return;
      continue;
    }

    const char c = CursorByte();
    switch (c) {
      case '\0':
        ReportError("スクリプトエラー", "ファイルの終端に達しました。");
      case ' ':
      case '\t':
      case '\n':
      case ':':
      case '~':
        ++scriptCursor;  // (only after a trap's jump: runs of separators are stepped over above)
        continue;
      case '*': {
        StringBuffer label;
        ReadLabel(label);
        LogPassedLabel(label.view());
        continue;
      }
      case ';': {
        const char* text = ScriptText();
        scriptCursor = static_cast<int32_t>(strchrnul(text + scriptCursor, '\n') - text);
        continue;
      }
      default:
        break;
    }
    if (IsTokenStart(c)) {
      const int32_t statement = scriptCursor;
      TokenBuffer name;
      ReadToken(name);
      const int32_t arguments = scriptCursor;
      if (CommandHandler handler = Dispatch(name.view(), name.hash)) resolved = {statement, arguments, handler};
      if (debugTrace.active && engineHooks.afterTracedCommand != nullptr) engineHooks.afterTracedCommand();
      if (defineMode && interpreter.defineEnded) return;
    } else if (engineHooks.runTextStatement != nullptr) {
      engineHooks.runTextStatement();
    } else {
      ++scriptCursor;
    }
    if (interpreter.restartRequested) return;
  }
}

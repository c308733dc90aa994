// The interpreter loop, the command dispatcher, the shared call stack and the reset to the start state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/owned_string.h"

inline constexpr int kCallStackCapacity = 1000;
inline constexpr int kDisplayLineLimit = 499;

// Why the waits in progress must end and hand control back to the interpreter, which acts on it before the next
// statement: a reset, a game load, a right-click subroutine that was entered from inside the wait, or a state the
// player asked for from the menu bar (a quick load, a page stepped back or forward to).
enum class WaitExit : uint8_t { None, Reset, Load, RightClickSubroutine, Restore };

struct InterpreterState {
  bool defineMode = false;
  bool defineEnded = false;       // set by `game`
  bool restartRequested = false;  // set by `definereset`
  // The menu bar's reset: the statement in progress (a wait too) finishes, and the reset is done before the next.
  bool resetRequested = false;
  WaitExit waitExit = WaitExit::None;
  int32_t loadSlotRequested = 0;  // the slot of WaitExit::Load
  int32_t restoreRequested = 0;   // what WaitExit::Restore restores, in the host's numbering
  bool savePointFlag = false;     // set by ResetToStart, cleared when a pretextgosub hook is entered
  // User commands declared with defsub, searched before the built-in commands; names map to declaration order.
  std::vector<OwnedString> userCommands;
  std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>> userCommandIndex;
};

// Statements already resolved to a built-in command, by their offset: the text at an offset does not change
// during a pass, and a built-in name resolves the same way until defsub declares a user command.
struct ResolvedStatement {
  int32_t offset = -1;
  int32_t arguments = 0;  // where the handler starts reading (behind the name and its blanks)
  void (*handler)() = nullptr;
};
inline constexpr int kResolvedStatementSlots = 4096;  // a power of two

struct ResolvedStatements {
  ResolvedStatement slots[kResolvedStatementSlots];
};

struct CallStack {
  int32_t entries[kCallStackCapacity] = {};
  int32_t depth = 0;
};

extern InterpreterState interpreter;
extern ResolvedStatements resolvedStatements;
extern CallStack callStack;
// Results of plug-in calls and of the commands that report through them.
extern int32_t resultNumber;
extern char resultString[256];

void RunInterpreter(bool defineMode);

// The one question every wait loop asks: must it end now?
inline bool WaitMustEnd() { return interpreter.waitExit != WaitExit::None; }
void RequestWaitExit(WaitExit reason);
// The waits end, and the interpreter loads this slot before its next statement.
void RequestGameLoad(int32_t slot);
// The waits end, and the interpreter hands the request to engineHooks.restoreState before its next statement.
void RequestStateRestore(int32_t request);
// Executes one command whose lower-case name has just been read; its arguments follow at the cursor.
void DispatchCommand(std::string_view name);
void ResetToStart();
// Clears the per-pass state of the interpreter (start of every start-up pass).
void ResetInterpreterForPass();

// Forgets every resolved statement and cached operand: the script was indexed anew, or a user command was
// declared.
void ForgetResolvedStatements();

// Call stack operations; the push reports the caller's own overflow message.
void PushCallStack(int32_t value);
int32_t PopCallStack();
// Enters the subroutine at `label`, to come back to `returnOffset`; with more than 999 frames on the stack it
// reports the stack error with the caller's text instead.
void CallSubroutine(int32_t returnOffset, std::string_view label, const char* overflowTextUtf8);
// The return position of the innermost frame (-1 without one; `for` frames hold positions 0 or below), and
// moving it on (what `gettag` and `getparam` read is stepped over).
int32_t InnermostReturn();
void MoveInnermostReturn(int32_t offset);

// The arguments of a command already read once, by the offset where they begin: met there again, the command
// takes them from here instead of reading its text. Only arguments whose meaning cannot change while a script is
// loaded are kept (literal numbers and %n with a literal n, through the operand cache); anything else is read
// every time. Forgotten with the resolved statements when the script is indexed anew.
#pragma once

#include <cstdint>

#include "script/debug_trace.h"
#include "script/operand_cache.h"
#include "script/variables.h"

// The commands that keep their arguments here, so that a slot is never taken for another command's.
enum class CompiledForm : uint8_t { None, NumericAssign, NumericAdd, NumericSubtract, Condition };

struct SimpleOperand {
  int32_t payload = 0;  // the literal, or the variable's number
  bool variable = false;
  int32_t Value() const { return variable ? variables.numeric[payload] : payload; }
};

struct CompiledStatement {
  int32_t offset = -1;  // where the arguments begin
  CompiledForm form = CompiledForm::None;
  uint8_t detail = 0;   // the command's own use (a comparison)
  int32_t end = 0;      // where the arguments end
  int32_t otherEnd = 0; // a second way on (`if` whose condition fails: behind the line)
  int32_t target = 0;   // the numeric variable written
  SimpleOperand a, b;
};

inline constexpr int kCompiledStatementSlots = 4096;  // a power of two

struct CompiledStatements {
  CompiledStatement slots[kCompiledStatementSlots];
};

extern CompiledStatements compiledStatements;

inline CompiledStatement& CompiledAt(int32_t offset) {
  return compiledStatements.slots[offset & (kCompiledStatementSlots - 1)];
}
// The slot's arguments, when it holds them for this command at this offset. While the debug window traces, the
// arguments are read from the text again, so that every variable read is reported.
inline const CompiledStatement* FindCompiled(int32_t offset, CompiledForm form) {
  const CompiledStatement& c = CompiledAt(offset);
  return c.offset == offset && c.form == form && !debugTrace.active ? &c : nullptr;
}

inline bool IsSimple(const CachedOperand& read) { return read.offset >= 0; }
inline SimpleOperand AsSimple(const CachedOperand& read) { return {read.payload, read.variable}; }

// The operands already read, by script offset: a number or a %n read at the same place again needs no second
// pass over the digits. The text at an offset does not change while a script is loaded, so an entry stays true
// until the script is indexed anew.
#pragma once

#include <cstdint>

struct CachedOperand {
  int32_t offset = -1;  // where the read began (before its blanks)
  int32_t end = 0;      // where it ended (after the blanks that follow)
  int32_t payload = 0;  // the literal's value, or the variable's number
  bool variable = false;
};

inline constexpr int kOperandCacheSlots = 8192;  // a power of two

struct OperandCache {
  CachedOperand numbers[kOperandCacheSlots];          // ReadNumber: a literal or %n alone
  CachedOperand variableNumbers[kOperandCacheSlots];  // ReadVariableNumber: the n of %n or $n
};

extern OperandCache operandCache;

inline CachedOperand& OperandSlot(CachedOperand* table, int32_t offset) {
  return table[offset & (kOperandCacheSlots - 1)];
}

void ForgetCachedOperands();

// Traps: a click (or a timer) turns into a jump before the next statement.
#pragma once

#include "script/owned_string.h"

struct TrapState {
  OwnedString trapLabel;
  bool trapRight = false;
  bool trapSkip = false;
  bool trapRightOnly = false;
  int trapState = 0;  // 0 armed, 1 stopped, 2 fired while stopped
  bool timerTrapOn = false;
  OwnedString timerTrapLabel;
  uint32_t timerTrapDeadline = 0;
  int timerTrapState = 0;
};

extern TrapState traps;

inline bool AnyTrapArmed() { return traps.timerTrapOn || !traps.trapLabel.empty(); }
// Before every statement; jumps when a trap fires.
void CheckTraps();
// The define block starts with no pending trap label.
void ClearPendingTrapLabels();

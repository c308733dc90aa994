// Traps: a click (or a timer) turns into a jump before the next statement; `lr_trap_value` reports the next click.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/owned_string.h"

inline constexpr int kTrapArmed = 0;
inline constexpr int kTrapStopped = 1;
inline constexpr int kTrapFiredWhileStopped = 2;

struct TrapState {
  OwnedString trapLabel;
  bool trapRight = false;      // right clicks fire
  bool trapSkip = false;       // skip mode fires
  bool trapRightOnly = false;  // left clicks do not fire
  int trapState = kTrapArmed;
  bool timerTrapOn = false;    // while set, click traps are not examined
  OwnedString timerTrapLabel;
  uint32_t timerTrapDeadline = 0;
  int timerTrapState = kTrapArmed;
  bool lrTrapValueOn = false;
  int32_t lrTrapValueVar = 0;
};

extern TrapState traps;

inline bool AnyTrapArmed() { return traps.timerTrapOn || !traps.trapLabel.empty(); }
// Before every statement; jumps when a trap fires.
void CheckTraps();
// The define block and every reset start with no pending trap label.
void ClearPendingTrapLabels();

// The click trap: arms the label (the timer trap goes off, pending clicks and characters are dropped).
void ArmClickTrap(std::string_view label);
// The timer trap: fires once the clock reaches now + ms.
void ArmTimerTrap(std::string_view label, int32_t ms);
// `resume` of either trap: a trap that fired while stopped jumps now.
void ResumeTrap(OwnedString& label, int& state);

// `lr_trap_value %n`: %n = 0 now, and the next click stores 1 (left) or -1 (right) into it.
void ArmLrTrapValue(int32_t variable);
// The window procedure at a left (1) or right (-1) button release that counts as a click.
void AnswerLrTrapValue(int32_t value);

// Trap checks made by the interpreter loop before each statement, and the arming of traps.
#include "interaction/traps.h"

#include "script/input.h"
#include "platform/clock.h"
#include "script/labels.h"
#include "script/variables.h"

// Holds the one trap record and turns clicks or an expired timer into label jumps. Arming fills in
// a label, CheckTraps tests it before each statement, and firing empties it. A stopped trap only
// records that it fired, and ResumeTrap makes the jump later.
TrapState traps;

namespace {

// A trap fires once: its label is emptied before the jump.
void JumpAndEmpty(OwnedString& label) {
  // The copy keeps the target name once the label is emptied.
  OwnedString target = label;
  label.Assign({});
  JumpToLabel(target.view());
}

bool ClickTrapTriggered() {
  if (!traps.trapRightOnly && TakePendingLeftRelease()) return true;
  if (!traps.trapRightOnly && (input.clickFlag || (traps.trapSkip && input.skipMode))) return true;
  return input.cancelFlag && (traps.trapRight || traps.trapRightOnly);
}

}  // namespace

void CheckTraps() {
  if (traps.timerTrapOn) {
    // The signed difference survives clock wrap: deadline 0xFFFFFFF0 and clock 5 give 21, so the
    // trap is due.
    if (!traps.timerTrapLabel.empty() && static_cast<int32_t>(ClockMs() - traps.timerTrapDeadline) >= 0) {
      if (traps.timerTrapState == kTrapStopped) traps.timerTrapState = kTrapFiredWhileStopped;
      else if (traps.timerTrapState == kTrapArmed) JumpAndEmpty(traps.timerTrapLabel);
    }
    return;
  }
  if (traps.trapLabel.empty() || !ClickTrapTriggered() || traps.trapState == kTrapFiredWhileStopped) return;
  // Consumes the click even for a stopped trap, so a later wait does not see it as well.
  input.clickFlag = input.cancelFlag = false;
  if (traps.trapState == kTrapStopped) {
    traps.trapState = kTrapFiredWhileStopped;
    return;
  }
  JumpAndEmpty(traps.trapLabel);
}

void ClearPendingTrapLabels() {
  traps.trapLabel.Assign({});
  traps.timerTrapLabel.Assign({});
}

void ArmClickTrap(std::string_view label) {
  traps.trapLabel.Assign(label);
  traps.timerTrapOn = false;
  traps.trapState = kTrapArmed;
  RemovePendingClicksAndCharacters();
}

void ArmTimerTrap(std::string_view label, int32_t ms) {
  traps.timerTrapOn = true;
  traps.timerTrapLabel.Assign(label);
  traps.timerTrapState = kTrapArmed;
  traps.timerTrapDeadline = ClockMs() + static_cast<uint32_t>(ms);
}

// The state returns to armed even when nothing fired in the meantime.
void ResumeTrap(OwnedString& label, int& state) {
  if (state == kTrapFiredWhileStopped && !label.empty()) JumpAndEmpty(label);
  state = kTrapArmed;
}

void ArmLrTrapValue(int32_t variable) {
  traps.lrTrapValueVar = variable;
  traps.lrTrapValueOn = true;
  variables.numeric[variable] = 0;
  ApplyLimits();
}

// Answers once per arming; later releases leave the variable alone.
void AnswerLrTrapValue(int32_t value) {
  if (!traps.lrTrapValueOn) return;
  traps.lrTrapValueOn = false;
  variables.numeric[traps.lrTrapValueVar] = value;
  ApplyLimits();
}

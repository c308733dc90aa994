// Trap checks made by the interpreter loop before each statement.
#include "interaction/traps.h"

#include "interaction/input.h"
#include "platform/clock.h"
#include "script/labels.h"

TrapState traps;

void CheckTraps() {
  if (traps.timerTrapOn) {
    if (!traps.timerTrapLabel.empty() && ClockMs() >= traps.timerTrapDeadline) {
      if (traps.timerTrapState == 1) {
        traps.timerTrapState = 2;
      } else if (traps.timerTrapState == 0) {
        OwnedString label = traps.timerTrapLabel;
        traps.timerTrapLabel.Assign({});
        JumpToLabel(label.view());
      }
    }
    return;
  }
  if (traps.trapLabel.empty()) return;
  bool fires = (!traps.trapRightOnly && TakePendingLeftRelease()) ||
               (!traps.trapRightOnly && (input.clickFlag || (traps.trapSkip && input.skipMode))) ||
               (input.cancelFlag && (traps.trapRight || traps.trapRightOnly));
  if (!fires || traps.trapState == 2) return;
  input.clickFlag = input.cancelFlag = false;
  if (traps.trapState == 1) {
    traps.trapState = 2;
    return;
  }
  OwnedString label = traps.trapLabel;
  traps.trapLabel.Assign({});
  JumpToLabel(label.view());
}

void ClearPendingTrapLabels() {
  traps.trapLabel.Assign({});
  traps.timerTrapLabel.Assign({});
}

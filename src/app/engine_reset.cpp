// Cross-subsystem resets. Subsystems add their own reset call at its place in these lists.
#include "app/engine_reset.h"

#include "interaction/input.h"
#include "interaction/traps.h"
#include "persist/logs.h"
#include "script/right_click.h"
#include "text/printer.h"

void ResetSubsystemsForPass() {
  textHooks = TextHooks{};
  traps = TrapState{};
  playLogs.fileLogOn = false;
  playLogs.labelLogOn = false;
  ResetRightClickAction();
}

void ResetSubsystemsForStart() {
  textHooks.pageHasText = false;
  textHooks.linesOnPage = 0;
  ClearPendingTrapLabels();
}

void StartGameFromDefine() {}

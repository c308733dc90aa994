// Cross-subsystem resets. Subsystems add their own reset call at its place in these lists.
#include "app/engine_reset.h"

#include "archive/archive_set.h"
#include "interaction/input.h"
#include "interaction/traps.h"
#include "persist/logs.h"
#include "text/printer.h"

void ResetSubsystemsForPass() {
  textHooks = TextHooks{};
  traps = TrapState{};
  playLogs.fileLogOn = false;
  playLogs.labelLogOn = false;
}

void ResetSubsystemsForStart() {
  if (archiveSet.archiveMode) MountArchives();
  textHooks.pageHasText = false;
  textHooks.linesOnPage = 0;
  ClearPendingTrapLabels();
}

void StartGameFromDefine() {}

// The wait settings record and the menu's switches of skip and automatic mode.
#include "interaction/wait_settings.h"

#include "script/input.h"
#include "script/read_flags.h"
#include "script/cursor.h"

WaitSettings waitSettings;

void ResetWaitSettings() { waitSettings = WaitSettings{}; }

void SwitchSkipModeOn() {
  // Without read flags (no `kidokuskip`) nothing limits skipping, as for the interpreter's own check.
  if (waitSettings.kidokuStops && ReadFlagsEnabled() && !IsOffsetRead(scriptCursor)) return;
  input.skipMode = true;
}

void SwitchAutoModeOn() {
  if (waitSettings.automodeAllowed) input.autoMode = true;
}

void NoteStatementRead(int32_t offset) {
  if (!ReadFlagsEnabled()) return;
  if (waitSettings.kidokuStops && !IsOffsetRead(offset)) input.skipMode = false;
  MarkOffsetRead(offset);
}

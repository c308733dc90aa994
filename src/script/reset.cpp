// The script core's pass reset.
#include "script/reset.h"

#include "script/interpreter.h"
#include "script/play_logs.h"
#include "script/right_click.h"
#include "script/variables.h"

// Puts declarations and switches back; the names already logged are not cleared here, only the
// logging stops.
void ResetScriptForPass() {
  ResetInterpreterForPass();
  ResetVariableDeclarations();
  ResetRightClickAction();
  playLogs.fileLogOn = false;
  playLogs.labelLogOn = false;
}

// The script core's part of the engine's two resets: the start of a start-up pass and the start of play.
#pragma once

// The define block's declarations and switches (user commands, variable declarations and aliases, the
// right-click subroutine, the logs' switches) back to the engine defaults.
void ResetScriptForPass();

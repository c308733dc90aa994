// The interaction subsystem's part of the engine's two resets.
#pragma once

// The define block's wait, trap, key and choice settings back to the engine defaults.
void ResetInteractionForPass();
// ResetToStart: no pending trap, no buttons.
void ResetInteractionForStart();

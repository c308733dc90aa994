// The text subsystem's part of the engine's two resets.
#pragma once

// The define block's text settings (window, printer, hooks, lookback) back to the engine defaults.
void ResetTextForPass();
// ResetToStart: an empty page in the default window, no lookback, the default click cursors.
void ResetTextForStart();

// The graphics subsystem's part of the engine's two resets.
#pragma once

// The define block's picture settings back to the engine defaults.
void ResetGraphicsForPass();
// ResetToStart: an empty scene on a black screen.
void ResetGraphicsForStart();

// The resets that span subsystems: each subsystem's own reset is called from here, in the engine's order.
#pragma once

// The start of every start-up pass: the engine defaults of every subsystem.
void ResetSubsystemsForPass();
// ResetToStart: the play state of every subsystem back to its start values.
void ResetSubsystemsForStart();
// The `game` command: the window and menu work and the plug-ins' start hooks.
void StartGameFromDefine();

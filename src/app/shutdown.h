// The end of every run: what is written on the way out.
#pragma once

struct ScriptError;

// Shows a script error as the engine reports it: stderr always, a box when there is a window to own it.
void ShowScriptError(const ScriptError& error);
// Runs the shutdown (variable dump, screenshot, files kept across runs, temporary directory) once and returns
// the exit status to end the process with.
int FinishRun(int exitStatus);

// The end of every run: what is written on the way out, then the process exit with its status.
#pragma once

// Runs the shutdown (variable dump, screenshot, files kept across runs, temporary directory) and exits.
[[noreturn]] void EndEngine(int exitStatus);
// Set only by a harness that runs the engine many times in one process (the script fuzz target): called after
// the shutdown in place of the exit, it must not return (it throws to the harness).
extern void (*endEngineHook)(int exitStatus);
// Ends the run with status 4 once engine time has passed --time-limit.
void CheckTimeLimit();

// The end of every run: what is written on the way out, then the process exit with its status.
#pragma once

// Runs the shutdown (variable dump, screenshot, files kept across runs, temporary directory) and exits.
[[noreturn]] void EndEngine(int exitStatus);
// Ends the run with status 4 once engine time has passed --time-limit.
void CheckTimeLimit();

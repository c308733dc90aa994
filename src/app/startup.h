// RunEngine: the one-time start-up and the start-up passes (load, index, define block, play).
#pragma once

// Runs the game until it ends (by `end`, a closed window, an error, the time limit or the event file) and
// returns the exit status once everything that must be kept is written.
int RunEngine();

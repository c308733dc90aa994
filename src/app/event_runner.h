// Carries out the lines of the event file: at the engine's waits for the player, or timed (`after`).
#pragma once

#include <string>
#include <vector>

#include "app/event_file.h"

void StartEventRunner(std::vector<EventLine> lines);
// True when the run is driven by an event file (always in headless runs: no file means no events).
bool EventRunnerActive();
// A wait for the player has begun: the rest of a `wait` line belongs to the wait before it and is dropped.
void NoteNewPlayerWait();
// At a wait for the player whose picture is up to date: carries out the next line when it is due; ends the run
// with status 0 when no line is left, unless the wait ends by itself (automatic mode, autoclick).
void FeedPlayerWait(bool waitEndsByItself);
// At every message pump: carries out an `after` line whose time has come.
void RunDueTimedEvents();
// A message box takes the next line when it is an `answer`.
bool TakeAnswerLine(BoxAnswer& answer);
// An input dialog takes the next line when it is an `input`.
bool TakeInputLine(std::string& utf8Text);

// The save-point snapshot: the state at the start of the page being read, refreshed at every save point, which
// every save writes. Saving never gathers state of its own.
//
// Every statement at the start of a page is a save point, and a page may start with long loops of commands, so
// a save point takes at once only what its statement can change in a way that running it again would not repeat
// (the call stack, the save-point flags). The rest is taken when the snapshot comes to count: before the first
// statement that is no save point (the page got text, or save points went off), when a wait for the player
// begins, and when a save writes it. A statement that makes the snapshot count changes nothing else that running
// it again from its start would not set again (text colours, inline assignments).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "persist/state_record.h"

struct StateSnapshot {
  StateRecord record;
  int32_t snapshotPosition = -1;  // the script offset it was taken at; -1 while none has been taken this pass
  uint64_t generation = 0;        // counts the snapshots taken: the page history tells a new one by it
  // The trailer is gathered at the first save after a snapshot and reused by later saves of the same snapshot.
  bool trailerAppended = false;
  StateTrailer trailer;
  // A save point whose record is still to be completed, and what was taken of it at once.
  bool pending = false;
  std::vector<int32_t> pendingCallStack;
  bool pendingSavePointsOff = false;
  bool pendingTextStarted = false;
};

extern StateSnapshot stateSnapshot;

// Takes the whole snapshot now, for the script cursor.
void TakeSnapshot();
// A save point of the interpreter at `offset`.
void NoteSavePoint(int32_t offset);
// Completes a pending snapshot (nothing when none is pending).
inline bool SavePointPending() { return stateSnapshot.pending; }
void CompleteSavePoint();
// The engine's state as the record holds it (the cells and opacities of the pictures as they are now).
void CaptureState(StateRecord& r);
// The slot file's bytes: the record and the trailer; false while no snapshot exists.
bool BuildSlotBytes(std::string& out);

// The script position as the trailer stores it: line feeds before it, and colons from it back to its line's start
// (the byte at the offset included).
void ScriptPositionToLineColon(int32_t offset, int32_t& line, int32_t& statement);
// The offset just behind `line` line feeds and then `statement` colons of the line; -1 when the script has no
// such line or the line no such colon.
int32_t LineColonToScriptPosition(int32_t line, int32_t statement);

// The save-point snapshot: the state at the start of the page being read, refreshed at every save point, which
// every save writes. Saving never gathers state of its own.
#pragma once

#include <cstdint>
#include <string>

#include "persist/state_record.h"

struct StateSnapshot {
  StateRecord record;
  int32_t snapshotPosition = -1;  // the script offset it was taken at; -1 while none has been taken this pass
  // The trailer is gathered at the first save after a snapshot and reused by later saves of the same snapshot.
  bool trailerAppended = false;
  StateTrailer trailer;
};

extern StateSnapshot stateSnapshot;

// Refreshes the snapshot for the script cursor.
void TakeSnapshot();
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

// The interpreter's save point: the snapshot a save writes, refreshed at the start of every page.
#include "persist/save_point.h"

#include "persist/snapshot.h"

// Both callers pass the script cursor, where the snapshot is taken.
void TakeSavePointSnapshot(int32_t) { TakeSnapshot(); }

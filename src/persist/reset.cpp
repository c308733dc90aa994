// The persistence subsystem's pass reset.
#include "persist/reset.h"

#include "persist/define_switches.h"
#include "persist/page_history.h"
#include "persist/save_location.h"
#include "persist/snapshot.h"

// Clears per-pass state through its owners' resets and direct writes; saveLocation keeps its
// folder and directory name, losing just the set-by-script mark.
void ResetPersistForPass() {
  ResetDefineSwitches();
  stateSnapshot.snapshotPosition = -1;
  stateSnapshot.trailerAppended = false;
  stateSnapshot.pending = false;
  ResetPageHistory();
  saveLocation.saveDirectorySetByScript = false;
}

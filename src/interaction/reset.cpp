// The interaction subsystem's resets.
#include "interaction/reset.h"

#include "interaction/buttons.h"
#include "interaction/choices.h"
#include "interaction/key_reports.h"
#include "interaction/traps.h"
#include "interaction/wait_settings.h"

// The pass reset replaces the whole trap record, while the start reset only empties the two labels
// and keeps the trap flags.
void ResetInteractionForPass() {
  traps = TrapState{};
  ResetWaitSettings();
  ResetKeyReports();
  ResetChoicesForPass();
}

void ResetInteractionForStart() {
  ClearPendingTrapLabels();
  ResetButtons();
}

// The host state and the reset of its define-block switches.
#include "app/host_state.h"

#include "script/input.h"

HostState host;

void ResetHostSwitches() {
  input.skipKeyNeedsAlt = false;
}

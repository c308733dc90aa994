// The host state and the reset of its define-block switches.
#include "app/host_state.h"

#include "interaction/input.h"

HostState host;

void ResetHostSwitches() {
  host.useWheel = false;
  host.useEscSpc = false;
  input.skipKeyNeedsAlt = false;
}

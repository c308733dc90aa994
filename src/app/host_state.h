// The host shell's engine-wide state: configuration switches and the define-block window switches.
#pragma once

struct HostState {
  bool debugMarker = false;  // the debug marker file lies in the game folder
};

extern HostState host;

// The switches a start-up pass starts from (the configuration read once at start is kept).
void ResetHostSwitches();

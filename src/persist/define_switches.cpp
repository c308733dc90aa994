// The define-block switches of the persistence and save-menu work.
#include "persist/define_switches.h"

DefineSwitches defineSwitches;

void ResetDefineSwitches() { defineSwitches = DefineSwitches{}; }

// The persistence subsystem's part of the start of a start-up pass.
#pragma once

// The define block's switches back to their defaults; the snapshot of the pass before is forgotten (its script
// positions belong to the script as it was).
void ResetPersistForPass();

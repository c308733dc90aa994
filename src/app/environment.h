// The player's settings kept in the environment file: gathered from the host's menu, the window, the sound and the
// waits when the files kept across runs are written, and applied after the define block of every pass.
#pragma once

#include "persist/kept_files.h"

EnvironmentSettings GatherEnvironment();
// Reads the environment file, stores its values and carries out the menu commands that stand for the others.
void ApplyEnvironment();

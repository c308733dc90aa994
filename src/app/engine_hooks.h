// The host's side of script/engine_hooks.h.
#pragma once

// Connects every hook of the table to the subsystem that carries it out. Called once at start, before anything
// runs (and by in-process tests and benchmarks that drive the engine's parts).
void InstallEngineHooks();

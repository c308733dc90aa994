// In-process tests drive the engine's parts as the engine does: with every hook of the core connected.
#include "app/engine_hooks.h"

namespace {
const bool installed = (InstallEngineHooks(), true);
}  // namespace

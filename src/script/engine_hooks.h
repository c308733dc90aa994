// The table through which the script core reaches the layers above it. The host fills it in once at start; an
// entry left empty does nothing.
#pragma once

#include <cstdint>

struct EngineHooks {
  // A game load requested from inside a wait, carried out before the next statement.
  void (*loadGame)(int32_t slot) = nullptr;
};

extern EngineHooks engineHooks;

// The plug-in interface's state for the whole run: the layer table, the busy flag and the end of the run.
#pragma once

#include <cstdint>
#include <string_view>

#include "quorin/plugin.h"
#include "script/owned_string.h"

inline constexpr int kLayerCount = QUOR_LAYER_COUNT;

struct PluginLayer {
  int32_t timerInterval = 0;  // ms between Timer calls; 0 (or below) = none
  uint32_t lastTimerTick = 0;
  int32_t suppressed = 0;  // not drawn while an effect part runs; nothing sets it
  QuorLayerInitializeEntry initialize = nullptr;
  QuorLayerFinalizeEntry finalize = nullptr;
  QuorLayerTimerEntry timer = nullptr;
  QuorLayerDrawEntry draw = nullptr;
  QuorLayerMessageEntry message = nullptr;
  OwnedString arguments;
};

// Lives for the whole run: no pass or reset touches it, and saves do not hold it.
struct PluginState {
  PluginLayer layers[kLayerCount];
  // Set while a command plug-in runs: what it shows in the window stays until it returns.
  bool busy = false;
  // Set once the layers' Finalize entries are being called: the engine is shutting down.
  bool shuttingDown = false;
  // Set once they have been called: the run is over and exported functions do nothing.
  bool exportsClosed = false;
};
extern PluginState plugins;

// Hooks of the host that the exported functions use.
struct PluginHostHooks {
  // The position of a face name (Shift-JIS) in the window menu's font list, or -1.
  int32_t (*fontListIndex)(std::string_view sjisName) = nullptr;
};
extern PluginHostHooks pluginHostHooks;

// Connects the composition's plug-in sprites, their timers and the sound press conversion to the plug-in
// interface.
void InstallPluginHooks();

// The plug-in interface's state, and the hooks by which the layers below reach it.
#include <type_traits>

#include "audio/sound_system.h"
#include "graphics/composition.h"
#include "graphics/effect_plugin.h"
#include "graphics/effects.h"
#include "graphics/scene.h"
#include "platform/dynamic_library.h"
#include "plugin/handles.h"
#include "plugin/layers.h"
#include "plugin/plugin_state.h"

PluginState plugins;
PluginHostHooks pluginHostHooks;

extern const void* const kExportedFunctions[];

namespace {

SoundPressExpand FindSoundPressExpand(std::string_view libraryName) {
  return reinterpret_cast<SoundPressExpand>(FindPluginEntry(libraryName, QUOR_ENTRY_SOUND_PRESS));
}

// Effect plug-ins get the same drawing contexts as the exported functions give.
void* ContextOfBuffer(Surface& buffer) {
  if (&buffer == &frontBuffer) return DisplayContext();
  return &buffer == &screenBuffer ? SceneContext() : nullptr;
}

}  // namespace

void InstallPluginHooks() {
  static_assert(std::is_same_v<SoundPressExpand, QuorSoundPressEntry>);
  // Referring to the table links the exported functions into the executable.
  if (kExportedFunctions[0] == nullptr) return;
  pluginSpriteDrawHook = DrawPluginSprite;
  pluginSpriteTimerHook = RunPluginSpriteTimer;
  findSoundPressExpand = FindSoundPressExpand;
  pluginContextHook = ContextOfBuffer;
}

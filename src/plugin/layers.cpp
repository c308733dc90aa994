// Layer plug-ins: the layer table's entries, their calls from the composition and the waits, and their life cycle.
#include "plugin/layers.h"

#include <exception>
#include <string>

#include "graphics/dirty_rect.h"
#include "graphics/effects.h"
#include "graphics/scene.h"
#include "platform/dynamic_library.h"
#include "plugin/plugin_state.h"
#include "plugin/plugin_text.h"
#include "script/error.h"
#include "script/interpreter.h"

namespace {

// Ties plug-in libraries to numbered layers and makes every call into them: messages, start,
// drawing, timers and shutdown. AttachLayer fills a slot of plugins.layers, and the drawing and
// timer functions reach the same slot from a sprite number through the sprite's tag. Entry
// pointers may be null, so each is tested before use, and the calls run inside CallPluginCode.
// Once FinalizeLayers has set exportsClosed, drawing and timers no longer enter plug-in code.
template <typename Entry>
Entry LayerEntry(void* library, const char* name) {
  return reinterpret_cast<Entry>(FindLibraryEntry(library, name));
}

PluginLayer* LayerOfSprite(int32_t sprite) {
  if (sprite < 0 || sprite >= kSpriteCount) return nullptr;
  int32_t n = LayerOfTag(scene.sprites[sprite].tag);
  return n < 0 ? nullptr : &plugins.layers[n];
}

}  // namespace

// The limit is tested after each digit, so a long run of digits returns -1 before n can overflow.
// "*31" gives 31, "*32" gives -1 and "*07" gives 7.
int32_t LayerOfTag(std::string_view tag) {
  if (tag.size() < 2 || tag[0] != '*') return -1;
  int32_t n = 0;
  for (char c : tag.substr(1)) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
    if (n >= kLayerCount) return -1;
  }
  return n;
}

// n indexes the table unchecked. Attaching again replaces the entries, interval and arguments but
// leaves lastTimerTick as it was.
void AttachLayer(int32_t n, int32_t timerInterval, std::string_view spec) {
  PluginSpec parts = SplitPluginSpec(spec);
  void* library = FindCachedLibrary(parts.library);
  PluginLayer& layer = plugins.layers[n];
  layer.timerInterval = timerInterval;
  layer.initialize = LayerEntry<QuorLayerInitializeEntry>(library, QUOR_ENTRY_LAYER_INITIALIZE);
  layer.finalize = LayerEntry<QuorLayerFinalizeEntry>(library, QUOR_ENTRY_LAYER_FINALIZE);
  layer.draw = LayerEntry<QuorLayerDrawEntry>(library, QUOR_ENTRY_LAYER_DRAW);
  layer.timer = LayerEntry<QuorLayerTimerEntry>(library, QUOR_ENTRY_LAYER_TIMER);
  layer.message = LayerEntry<QuorLayerMessageEntry>(library, QUOR_ENTRY_LAYER_MESSAGE);
  layer.arguments.Assign(parts.arguments);
}

void SendLayerMessage(int32_t n, std::string_view message) {
  QuorLayerMessageEntry entry = plugins.layers[n].message;
  if (entry == nullptr) ReportError("エラー", "そのレイヤにはメッセージ関数がありません。");
  std::string text(message);
  int result = 0;
  {
    // The inner block ends the scratch buffer's life before the redraw is requested, so
    // resultString already holds the plug-in's answer by then.
    ResultStringScratch answer;
    result = CallPluginCode([&] { return entry(text.data(), &resultNumber, answer.data()); });
  }
  if (result != 0) DirtyWholeScreen();
}

void InitializeLayers() {
  for (PluginLayer& layer : plugins.layers) {
    QuorLayerInitializeEntry entry = layer.initialize;
    if (entry == nullptr) continue;
    // The entry takes a writable pointer, so it gets a copy and the stored arguments stay as they
    // were.
    std::string arguments(layer.arguments.view());
    CallPluginCode([&] { entry(arguments.data()); });
  }
}

void FinalizeLayers() {
  if (plugins.shuttingDown) return;
  // Set before the loop, so a Finalize entry that leads back here returns at once instead of
  // starting a second round.
  plugins.shuttingDown = true;
  // Every layer is finalised even when one of them ends with an error; the first one is raised afterwards.
  std::exception_ptr first;
  for (PluginLayer& layer : plugins.layers) {
    QuorLayerFinalizeEntry entry = layer.finalize;
    if (entry == nullptr) continue;
    try {
      CallPluginCode([&] { entry(); });
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  // Set after the loop, because the entries may still use the exported functions, and before the
  // rethrow, so that an error cannot skip it.
  plugins.exportsClosed = true;
  if (first) std::rethrow_exception(first);
}

void DrawPluginSprite(int32_t sprite, Surface& target, const DirtyRect& clip) {
  PluginLayer* layer = LayerOfSprite(sprite);
  if (layer == nullptr || layer->draw == nullptr || plugins.exportsClosed) return;
  if (layer->suppressed && effectSettings.effectPartRunning) return;
  // The entry receives only pixels and a rectangle, with no word of the format, so other depths
  // are not passed on.
  if (!target.HasPicture() || target.image.BitCount() != 24) return;
  QuorLayerDrawEntry entry = layer->draw;
  QuorRect rect{clip.left, clip.top, clip.right, clip.bottom};
  CallPluginCode([&] { entry(target.image.bits, &rect); });
}

bool RunPluginSpriteTimer(int32_t sprite, uint32_t now) {
  PluginLayer* layer = LayerOfSprite(sprite);
  if (layer == nullptr || layer->timerInterval <= 0 || plugins.exportsClosed) return false;
  // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms. The
  // interval must be exceeded, so 100 fires at 101.
  if (static_cast<uint32_t>(now - layer->lastTimerTick) <= static_cast<uint32_t>(layer->timerInterval)) return false;
  layer->lastTimerTick = now;
  QuorLayerTimerEntry entry = layer->timer;
  if (entry == nullptr) return false;
  return CallPluginCode([&] { return entry(); }) != 0;
}

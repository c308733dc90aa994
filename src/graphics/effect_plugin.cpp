// The plug-in effect: the library's "Effect" entry is called, then the rectangle is shown as it stands.
#include "graphics/effect_plugin.h"

#include <string>

#include "graphics/composition.h"
#include "graphics/effect_frames.h"
#include "graphics/effect_timing.h"
#include "graphics/effects.h"
#include "platform/dynamic_library.h"
#include "script/error.h"

// While this is null, the plug-in receives the addresses of the Surface objects themselves.
void* (*pluginContextHook)(Surface& buffer) = nullptr;

void RunPluginEffect(const DirtyRect& r, int32_t duration, std::string_view spec, bool skipping) {
  // Only the first slash separates: "x/a/b" gives library "x" and parameters "a/b". Without a
  // slash the whole spec is the library and the parameters are empty.
  size_t slash = spec.find('/');
  std::string library(spec.substr(0, slash));
  std::string parameters(slash == std::string_view::npos ? std::string_view() : spec.substr(slash + 1));
  if (effectSettings.effectSpeed == 1) duration /= 2;
  // Both reductions can apply: 1600 becomes 800 at speed 1, then 100 when skipping.
  if (skipping) duration /= 8;  // with effectcut set the caller shows the change at once instead
  auto entry = reinterpret_cast<PluginEffectEntry>(FindPluginEntry(library, "Effect"));
  if (entry == nullptr) ReportError("エラー", "エフェクトに指定したDLLが不正です");
  PluginEffectRect rect{r.left, r.top, r.right, r.bottom};
  void* front = pluginContextHook != nullptr ? pluginContextHook(frontBuffer) : &frontBuffer;
  void* screen = pluginContextHook != nullptr ? pluginContextHook(screenBuffer) : &screenBuffer;
  CallPluginCode([&] {
    entry(front, front, screen, frontBuffer.image.bits, screenBuffer.image.bits, &rect, parameters.c_str(), duration);
  });
  // Whatever the plug-in left in frontBuffer, a comb of step 1 copies every row of the rectangle
  // from screenBuffer, so the finished picture is what gets presented. Only then is the dirty
  // rectangle cleared.
  if (r.left <= r.right && r.top <= r.bottom) CopyRowComb(frontBuffer.image, screenBuffer.image, r, r.top, 1);
  PresentSurface(frontBuffer);
  ClearDirtyRect();
  PauseMs(effectSettings.effectBlank);
}

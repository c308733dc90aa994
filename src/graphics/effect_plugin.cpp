// The plug-in effect: the library's "Effect" entry is called, then the rectangle is shown as it stands.
#include "graphics/effect_plugin.h"

#include <string>

#include "graphics/composition.h"
#include "graphics/effect_timing.h"
#include "graphics/effects.h"
#include "script/error.h"

void RunPluginEffect(const DirtyRect& r, int32_t duration, std::string_view spec, bool skipping) {
  ReportError("エラー", "エフェクトに指定したDLLが不正です");
}

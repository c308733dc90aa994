// exec_dll: a command plug-in's QuorPlugInMain, called once with a copy of its arguments and the result values.
#include "plugin/command_plugin.h"

#include <string>

#include "graphics/effects.h"
#include "platform/dynamic_library.h"
#include "plugin/handles.h"
#include "plugin/plugin_state.h"
#include "plugin/plugin_text.h"
#include "script/error.h"
#include "script/interpreter.h"

namespace {

// The busy flag is cleared however the call ends.
class BusyWhileRunning {
public:
  BusyWhileRunning() { plugins.busy = true; }
  ~BusyWhileRunning() { plugins.busy = false; }
  BusyWhileRunning(const BusyWhileRunning&) = delete;
  BusyWhileRunning& operator=(const BusyWhileRunning&) = delete;
};

}  // namespace

void RunCommandPlugin(std::string_view spec) {
  PluginSpec parts = SplitPluginSpec(spec);
  auto entry = reinterpret_cast<QuorPlugInMainEntry>(FindPluginEntry(parts.library, QUOR_ENTRY_COMMAND));
  if (entry == nullptr) ReportError("エラー", "exec_dllへのDLL指定が不正です");
  int result = 0;
  {
    ResultStringScratch answer;
    BusyWhileRunning busy;
    result = CallPluginCode([&] {
      return entry(InstanceHandle(), WindowHandle(), parts.arguments.data(), &resultNumber, answer.data());
    });
  }
  if (result == 1) RepaintWindow();
}

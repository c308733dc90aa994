// Shutdown: every way the engine ends passes through here exactly once.
#include "app/shutdown.h"

#include <cstdio>

#include "app/debug_window.h"
#include "app/event_runner.h"
#include "app/message_box.h"
#include "app/run_log.h"
#include "app/run_options.h"
#include "app/trace.h"
#include "app/subsystem_hooks.h"
#include "audio/sound_system.h"
#include "graphics/screenshot.h"
#include "platform/codepage.h"
#include "platform/instance_lock.h"
#include "platform/speech.h"
#include "platform/temp_dir.h"
#include "platform/window.h"
#include "app/csv_file.h"
#include "script/error.h"
#include "script/run_end.h"

namespace {

// A step of the shutdown that fails with a script error is reported and the shutdown goes on: the rest of what
// must be written is still written.
template <typename Step>
void RunShutdownStep(Step step) {
  try {
    step();
  } catch (const ScriptError& error) {
    std::fprintf(stderr, "%s\n%s\n", SjisToUtf8(error.title).c_str(), SjisToUtf8(error.text).c_str());
  } catch (const RunEnded&) {
  }
}

}  // namespace

void ShowScriptError(const ScriptError& error) {
  // The game may be started again while the box is still open.
  ReleaseInstanceLock();
  std::string titleUtf8 = SjisToUtf8(error.title);
  std::string messageUtf8 = SjisToUtf8(BuildErrorMessage(error.text, error.offset));
  std::fprintf(stderr, "%s\n%s\n", titleUtf8.c_str(), messageUtf8.c_str());
  std::fflush(stderr);
  if (runOptions.headless || EventRunnerActive()) return;
  try {
    ShowWindowMessageBox(titleUtf8, messageUtf8, MessageBoxButtons::Ok, MessageBoxIcon::Stop);
  } catch (const RunEnded&) {
    // A signal (or the time limit) while the box is up only closes it: the run ends with the error's status.
  } catch (const ScriptError&) {
  }
}

int FinishRun(int exitStatus) {
  if (exitStatus == kExitTimeLimit) {
    std::fprintf(stderr, "quorin: time limit of %lld ms reached\n", static_cast<long long>(runOptions.timeLimitMs));
  }
  // Every way the run ends finalises the layer plug-ins once (those that end through `end` or a confirmed close
  // have done so already).
  RunShutdownStep(RunPluginEndHooks);
  RunShutdownStep([] {
    if (!runOptions.dumpVarsFile.empty() && !WriteVariableDump(runOptions.dumpVarsFile)) {
      std::fprintf(stderr, "quorin: cannot write the variable dump %s\n", runOptions.dumpVarsFile.c_str());
    }
  });
  RunShutdownStep([] {
    if (!runOptions.screenshotFile.empty() && !SaveScreenshot(runOptions.screenshotFile)) {
      std::fprintf(stderr, "quorin: cannot write the screenshot %s\n", runOptions.screenshotFile.c_str());
    }
  });
  RunShutdownStep(CloseCsvFile);  // a temporary copy is deleted, a written file flushed
  RunShutdownStep(SaveFilesKeptAcrossRuns);
  RunShutdownStep(ShutdownSound);
  RunShutdownStep(CloseTextLog);
  RunShutdownStep(CloseSpeech);
  RunShutdownStep(CloseTrace);
  RunShutdownStep(CloseDebugLogOfCommandLine);
  // Leaves desktop full screen too, so the desktop is never left covered.
  CloseMainWindow();
  ReleaseInstanceLock();
  RemoveEngineTempDir();
  std::fflush(nullptr);
  return exitStatus;
}

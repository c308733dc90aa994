// Shutdown: every way the engine ends passes through here exactly once.
#include "app/shutdown.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "app/run_log.h"
#include "app/run_options.h"
#include "app/subsystem_hooks.h"
#include "audio/sound_system.h"
#include "graphics/screenshot.h"
#include "platform/clock.h"
#include "platform/instance_lock.h"
#include "platform/temp_dir.h"
#include "platform/window.h"
#include "script/csv_file.h"

namespace {
bool shuttingDown = false;

void LeaveToHarness(int exitStatus) {
  if (endEngineHook == nullptr) return;
  shuttingDown = false;
  endEngineHook(exitStatus);
}
}  // namespace

void (*endEngineHook)(int exitStatus) = nullptr;

void EndEngine(int exitStatus) {
  // An error raised while shutting down must not start a second shutdown.
  if (shuttingDown) {
    std::fflush(nullptr);
    LeaveToHarness(exitStatus);
    _exit(exitStatus);
  }
  shuttingDown = true;
  if (!runOptions.dumpVarsFile.empty() && !WriteVariableDump(runOptions.dumpVarsFile)) {
    std::fprintf(stderr, "quorin: cannot write the variable dump %s\n", runOptions.dumpVarsFile.c_str());
  }
  if (!runOptions.screenshotFile.empty() && !SaveScreenshot(runOptions.screenshotFile)) {
    std::fprintf(stderr, "quorin: cannot write the screenshot %s\n", runOptions.screenshotFile.c_str());
  }
  CloseCsvFile();  // a temporary copy is deleted, a written file flushed
  SaveFilesKeptAcrossRuns();
  ShutdownSound();
  CloseTextLog();
  // Leaves desktop full screen too, so the desktop is never left covered.
  CloseMainWindow();
  ReleaseInstanceLock();
  RemoveEngineTempDir();
  std::fflush(nullptr);
  LeaveToHarness(exitStatus);
  std::exit(exitStatus);
}

void CheckTimeLimit() {
  if (runOptions.timeLimitMs < 0) return;
  // On the virtual clock a script that never waits would run forever: real time counts there too.
  bool reached = static_cast<int64_t>(ClockMs()) >= runOptions.timeLimitMs ||
                 (IsVirtualClock() && static_cast<int64_t>(RealClockMs()) >= runOptions.timeLimitMs);
  if (reached) {
    std::fprintf(stderr, "quorin: time limit of %lld ms reached\n", static_cast<long long>(runOptions.timeLimitMs));
    EndEngine(4);
  }
}

// The start-up loop: every pass reloads the script and runs the define block, then plays from *start.
#include "app/startup.h"

#include <cstdio>
#include <cstdlib>

#include "app/engine_reset.h"
#include "app/run_log.h"
#include "app/run_options.h"
#include "app/shutdown.h"
#include "graphics/composition.h"
#include "persist/read_flags.h"
#include "platform/clock.h"
#include "platform/temp_dir.h"
#include "platform/window.h"
#include "script/commands.h"
#include "script/interpreter.h"
#include "script/labels.h"
#include "script/loader.h"
#include "script/variables.h"

namespace {

void RunStartupPass() {
  ResetSubsystemsForPass();
  ResetInterpreterForPass();
  ResetVariableDeclarations();
  if (LoadScript()) ResizeMainWindow(screenWidth, screenHeight);
  CreateScreenSurfaces();
  PrepareReadFlags(script.length);
  ClearLocalVariables();
  ClearGlobalVariables();
  BuildLabelIndex();
  RunInterpreter(true);
  while (!interpreter.restartRequested) {
    ResetToStart();
    SleepMs(5);
    RunInterpreter(false);
  }
}

}  // namespace

void RunEngine() {
  BuildCommandTable();
  if (!CreateEngineTempDir()) {
    std::fprintf(stderr, "quorin: cannot create a private temporary directory\n");
    EndEngine(1);
  }
  OpenTextLog();
  if (!OpenMainWindow(screenWidth, screenHeight)) {
    std::fprintf(stderr, "quorin: cannot open a window (use --headless to run without one)\n");
    EndEngine(1);
  }
  for (;;) RunStartupPass();
}

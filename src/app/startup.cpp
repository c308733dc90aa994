// The start-up loop: the one-time start-up, then passes that reload the script, run the define block and play
// from *start until `definereset` asks for the next pass.
#include "app/startup.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/config_file.h"
#include "app/debug_window.h"
#include "app/engine_hooks.h"
#include "app/engine_reset.h"
#include "app/host_state.h"
#include "app/menu_actions.h"
#include "app/menu_bar.h"
#include "app/player_menu.h"
#include "app/run_log.h"
#include "app/run_options.h"
#include "app/shutdown.h"
#include "app/subsystem_hooks.h"
#include "app/window_timer.h"
#include "audio/sound_capture.h"
#include "persist/save_location.h"
#include "persist/save_slots.h"
#include "build_settings.h"
#include "graphics/composition.h"
#include "platform/speech.h"
#include "script/engine_hooks.h"
#include "script/read_flags.h"
#include "interaction/traps.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/end_signals.h"
#include "platform/files.h"
#include "platform/instance_lock.h"
#include "platform/temp_dir.h"
#include "platform/window.h"
#include "app/command_families.h"
#include "script/commands.h"
#include "script/error.h"
#include "script/interpreter.h"
#include "script/labels.h"
#include "script/loader.h"
#include "script/random.h"
#include "script/run_end.h"
#include "script/variables.h"

namespace {

constexpr const char* kInstanceLockName = "MutexDesu2";
constexpr uint32_t kShowWindowPauseMs = 500;
constexpr uint32_t kPlayLoopPauseMs = 5;

// A headless run has no window and no sound device: it takes no such lock, so that many run at once (its save
// location is locked instead).
void RefuseSecondInstance() {
  if (runOptions.headless) return;
  switch (AcquireInstanceLock(kInstanceLockName)) {
    case InstanceLockResult::Acquired: return;
    case InstanceLockResult::Unavailable:
      std::fprintf(stderr, "quorin: cannot use the single-instance lock file; running without it\n");
      return;
    case InstanceLockResult::HeldByAnother: break;
  }
  ShowMessageBox(Utf8ToSjis("起動エラー"), Utf8ToSjis("同時に二つ実行しないでください"), MessageBoxButtons::Ok,
                 MessageBoxIcon::Stop);
  EndRun(kExitCannotStart);
}

// The picture is 24-bit: a desktop of 256 colours or fewer cannot show it.
void RefuseLowColourDisplay() {
  int bits = DisplayBitsPerPixel();
  if (bits == 0 || bits > 8) return;
  ShowMessageBox(Utf8ToSjis("起動エラー"), Utf8ToSjis("このプログラムの実行にはハイカラー以上の環境が必要です。"),
                 MessageBoxButtons::Ok, MessageBoxIcon::Information);
  EndRun(kExitCannotStart);
}

// The game folder's name, the window's caption until the script sets one.
std::string GameFolderName() {
  char path[PATH_MAX];
  if (::getcwd(path, sizeof path) == nullptr) return "Quorin";
  std::string folder = path;
  size_t slash = folder.find_last_of('/');
  std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
  return name.empty() ? "Quorin" : name;
}

void OpenWindowUnlessHeadless() {
  if (runOptions.headless) return;
  std::string failure;
  if (!OpenMainWindow(screenWidth, screenHeight, runOptions.scale, failure)) {
    std::fprintf(stderr, "quorin: cannot open a window: %s; use --headless to run without one\n", failure.c_str());
    EndRun(kExitScriptError);
  }
  SetWindowCaptionUtf8(GameFolderName());
}

// Without one of the files a script is read from, the first pass would only report a missing *define label.
void RefuseFolderWithoutScript() {
  if (FileExists("qscript.dat") || FileExists("qscript.zat")) return;
  for (int slot = 0; slot < 100; ++slot) {
    if (FileExists(std::to_string(slot) + ".txt") || (slot < 10 && FileExists("0" + std::to_string(slot) + ".txt"))) {
      return;
    }
  }
  char path[PATH_MAX];
  std::string folder = ::getcwd(path, sizeof path) != nullptr ? path : ".";
  ReportErrorF("起動エラー",
               "スクリプトが見つかりません。%s には 0.txt～99.txt も qscript.dat も qscript.zat もありません。",
               Utf8ToSjis(folder).c_str());
}

// Self-voicing speaks into the log when one is given; else a window speaks through the desktop, and a headless
// run, which has no sound device, says nothing.
void OpenSpeechOutput() {
  if (!runOptions.speechLogFile.empty()) {
    if (SetSpeechOutput(SpeechOutput::Log, runOptions.speechLogFile)) return;
    std::fprintf(stderr, "quorin: cannot write the speech log %s\n", runOptions.speechLogFile.c_str());
  }
  SetSpeechOutput(runOptions.headless ? SpeechOutput::Nowhere : SpeechOutput::Desktop);
}

void StartOnce() {
  RefuseSecondInstance();
  ChooseSaveLocation(runOptions.saveDir);
  BuildCommandTable();
  if (!CreateEngineTempDir()) {
    std::fprintf(stderr, "quorin: cannot create a private temporary directory\n");
    EndRun(kExitScriptError);
  }
  OpenTextLog();
  OpenSpeechOutput();
  StartPlayerMenu();
  BuildDefaultMenu();
  OpenWindowUnlessHeadless();
  OpenDebugLogOfCommandLine();
  RefuseFolderWithoutScript();
  RefuseLowColourDisplay();
  SeedScriptRandom(ClockMs());
  // (The sound output is the sound subsystem's, opened with its own start.)
  if (!runOptions.audioOutFile.empty() && !StartSoundCapture(runOptions.audioOutFile)) {
    std::fprintf(stderr, "quorin: cannot write the sound output %s\n", runOptions.audioOutFile.c_str());
  }
  InitialiseVolumeMixer();
  ReadConfigFile();
  host.debugMarker = FileExists(build_settings::debugMarker);
  interpreter.restartRequested = false;
}

void ShowWindowForPlay(bool firstPass) {
  if (firstPass && runOptions.fullscreen) EnterFullScreen();
  // The pause lets a newly shown window settle; a headless run has none, and its event times start with play.
  if (MainWindowOpen()) {
    ShowMainWindow();
    RepaintMainWindow();
    SleepMs(kShowWindowPauseMs);
  }
  StartWindowTimer();
}

void RunStartupPass(bool restart) {
  // The text defaults (prohibition sets, default font) are the text subsystem's part of the pass reset.
  ReadSaveDirectoryFromEnvironment();
  ResetSubsystemsForPass();
  SeedScriptRandom(ClockMs());
  StopAllMediaPlayback();
  ResetSaveLoadCaptions();
  if (LoadScript()) ResizeMainWindow(screenWidth, screenHeight);
  PrepareReadFlags(script.length);
  CreateScreenSurfaces();
  ClearLocalVariables();
  LoadGlobalVariables();
  // (The alias tables were emptied with the other declarations above.)
  if (restart && !menuBar.menuRemoved && !menuBar.fullScreen) {
    menuBar.menuDetached = false;
    ResizeMainWindow(screenWidth, screenHeight);
  }
  interpreter.restartRequested = false;
  menuBar.resetmenuThisPass = false;
  BuildLabelIndex();
  ClearPendingTrapLabels();
  RunInterpreter(true);
  ChooseDefaultFontIfNone();
  if (!menuBar.menuCustom && !menuBar.menuRemoved && MainWindowOpen()) EnsureFontList();
  LoadPlayLogs();
  LoadDefaultLookbackArrows();
  LoadEnvironmentSettings();
  ShowWindowForPlay(!restart);
  while (!interpreter.restartRequested) {
    ResetToStart();
    SleepMs(kPlayLoopPauseMs);
    CheckTimeLimit();  // a script that restarts without ever waiting still meets --time-limit
    RunInterpreter(false);
  }
  // A define block that restarts at once never reaches play or a wait: this pump keeps the window closable and
  // lets --time-limit end such a run.
  PumpMessages(0);
  StopWindowTimer();
  script.text.clear();
  script.length = 0;
}

// `errorsave`: the game is kept in its slot before the error ends the run.
void SaveGameBeforeError() {
  try {
    SaveSlotForError();
  } catch (const ScriptError&) {
  } catch (const RunEnded&) {
  }
}

}  // namespace

int RunEngine() {
  int status = kExitGameEnded;
  try {
    InstallEndSignalHandlers();
    InstallEngineHooks();
    SetTimeLimit(runOptions.timeLimitMs);
    StartOnce();
    for (bool restart = false;; restart = true) RunStartupPass(restart);
  } catch (const ScriptError& error) {
    SaveGameBeforeError();
    ShowScriptError(error);
    status = kExitScriptError;
  } catch (const RunEnded& end) {
    status = end.status;
  }
  return FinishRun(status);
}

// Fills in the table by which the script core and the subsystems below interaction reach the layers above them.
#include "app/engine_hooks.h"

#include "app/engine_reset.h"
#include "app/event_runner.h"
#include "app/menu_bar.h"
#include "app/message_box.h"
#include "app/pump.h"
#include "app/run_log.h"
#include "app/window_proc.h"
#include "audio/voice_shortcut.h"
#include "graphics/window_layer.h"
#include "interaction/traps.h"
#include "interaction/wait_settings.h"
#include "interaction/waits.h"
#include "persist/save_point.h"
#include "script/cursor.h"
#include "script/engine_hooks.h"
#include "script/interpreter.h"
#include "script/read_flags.h"
#include "text/display_line.h"
#include "text/message_window.h"
#include "text/printer.h"

namespace {

void BeforeStatement() {
  // A script that never waits never pumps: a signal is still heard between its statements.
  EndRunOnSignal();
  if (AnyTrapArmed()) CheckTraps();
  if (!interpreter.defineMode && !textHooks.pageHasText && interpreter.savePointFlag) {
    TakeSavePointSnapshot(scriptCursor);
  }
  if (ReadFlagsEnabled()) NoteStatementRead(scriptCursor);
}

void EraseWindowForSceneChange() { EraseMessageWindow(); }

bool IsFullScreenNow() { return menuBar.fullScreen; }

// The wait that a right-click subroutine interrupted is shown again by printing its wait character.
void ResumeInterruptedWait(bool page) { PrintText(page ? "\\" : "@"); }

}  // namespace

void InstallEngineHooks() {
  engineHooks.beforeStatement = BeforeStatement;
  engineHooks.runTextStatement = RunTextStatement;
  engineHooks.resetForStart = ResetSubsystemsForStart;
  engineHooks.runUnknownCommand = PlayVoiceShortcut;
  engineHooks.resumeInterruptedWait = ResumeInterruptedWait;
  engineHooks.takeSavePoint = TakeSavePointSnapshot;
  engineHooks.pumpMessages = PumpWindowMessages;
  engineHooks.beginPlayerWait = NoteNewPlayerWait;
  engineHooks.offerPlayerWait = FeedPlayerWait;
  engineHooks.logDisplayedText = LogDisplayedText;
  engineHooks.showMessageBox = ShowHostMessageBox;
  engineHooks.isFullScreen = IsFullScreenNow;
  engineHooks.waitForClick = WaitForClick;
  engineHooks.waitMilliseconds = WaitMilliseconds;
  windowLayerHooks.draw = DrawWindowLayer;
  windowLayerHooks.erase = EraseWindowForSceneChange;
  windowLayerHooks.font = CurrentWindowFont;
  windowLayerHooks.reloadFrame = ReloadFramePicture;
}
